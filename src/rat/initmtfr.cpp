/*
 * Places the 2 kHz RASTI modulation frequencies on the bin grid built by initmtf, in the same way
 * initmtf places FM. It returns the index of that band within FC.
 */
#include "rat/initmtfr.h"

#include "mlib/MatrixError.h"
#include "mlib/Ops.h"
#include "mlib/Reduce.h"
#include "rat/risefind.h"

using mlib::M;

M<double> initmtfr(const M<double>& FC, const M<double>& FCRASTI, const M<double>& f, const M<double>& FMR2,
                   const M<double>& DFM, M<double>& FMR2in, M<double>& dFMr, M<double>& MTFR)
{
    MLIB_FUNCTION("initmtfr");
    if (FCRASTI.numel() < 2)
        mlib::error("initmtfr: FCRASTI needs two bands");
    if (DFM.numel() != 1)
        mlib::error("initmtfr: DFM must be a scalar");
    // An exact comparison: a band centre that differs from FCRASTI(2) only by rounding gives an
    // empty result.
    M<double> fcRASTIi = mlib::find(FC == M<double>(FCRASTI(2)));
    FMR2in = risefind(f, FMR2);
    dFMr = M<double>(FMR2.numel(), 1);
    for (int k = 1; k <= FMR2.numel(); ++k)
        dFMr(k) = (FMR2(k) - f(static_cast<int>(FMR2in(k)))) / DFM(1);
    MTFR = M<double>(1, FMR2.numel(), mlib::NaN);
    return fcRASTIi;
}
