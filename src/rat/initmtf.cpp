/*
 * Sets up the FFT grid on which modulation transfer values are sampled. It picks an FFT length
 * that covers both the response and the required resolution, and builds bin frequencies up to one
 * bin past the highest modulation frequency. It then locates each modulation frequency between two
 * bins. It also selects the analysis bands spanning the STI bands and returns an all-NaN MTF.
 */
#include "rat/initmtf.h"

#include <algorithm>
#include <cmath>

#include "mlib/MatrixError.h"
#include "mlib/Ops.h"
#include "mlib/Shape.h"
#include "rat/risefind.h"

using mlib::M;

M<double> initmtf(const M<double>& FC, const M<double>& FCSTI, const M<double>& ir_length, const M<double>& fs,
                  const M<double>& DFM_MIN, const M<double>& FM, M<double>& N_fft, M<double>& DFM, M<double>& f,
                  M<double>& FMin, M<double>& dFMs, M<double>& MTF)
{
    MLIB_FUNCTION("initmtf");
    if (FCSTI.isempty() || FM.isempty())
        mlib::error("initmtf: FCSTI and FM must not be empty");
    if (ir_length.numel() != 1 || fs.numel() != 1 || DFM_MIN.numel() != 1)
        mlib::error("initmtf: ir_length, fs and DFM_MIN must be scalars");

    // The bands from the last one at or below the lowest STI band to the first at or above the
    // highest.
    int lo = 0, hi = 0;
    const double fcLow = FCSTI(1), fcHigh = FCSTI(FCSTI.numel());
    for (int k = 1; k <= FC.numel(); ++k) {
        // lo keeps moving up to the last band at or below fcLow, while hi stays fixed at the first
        // band reaching fcHigh.
        if (FC(k) <= fcLow)
            lo = k;
        if (hi == 0 && FC(k) >= fcHigh)
            hi = k;
    }
    M<double> fcSTIi = (lo > 0 && hi > 0) ? mlib::colon(lo, hi) : M<double>(1, 0);

    // E.g. fs 48000 and DFM_MIN 0.25 need 192000 samples; with a shorter response N_fft is 262144,
    // giving DFM of about 0.183 Hz.
    const double span = std::max(ir_length(1), fs(1) / DFM_MIN(1));
    N_fft = mlib::power(M<double>(2.0), mlib::nextpow2(M<double>(span)));
    DFM = fs(1) / N_fft(1);
    const double fmLast = FM(FM.numel());
    f = mlib::colon(M<double>(0.0), DFM, M<double>(fmLast + DFM(1)));
    FMin = risefind(f, FM);
    dFMs = M<double>(FM.numel(), 1);
    for (int k = 1; k <= FM.numel(); ++k)
        dFMs(k) = (FM(k) - f(static_cast<int>(FMin(k)))) / DFM(1);
    MTF = M<double>(FCSTI.numel(), FM.numel(), mlib::NaN);
    return fcSTIi;
}
