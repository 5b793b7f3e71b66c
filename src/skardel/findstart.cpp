#include "skardel/findstart.h"

#include <cmath>

#include "mlib/MatrixError.h"

namespace skardel {

using mlib::M;

namespace {
constexpr double DETECT = 0.25;     // threshold position between noise (0) and peak (1), in dB
constexpr double NWIN = 1.0 / 3.0;  // fraction of the response, from its end, that is noise
}

M<double> findstart(const M<double>& r)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/findstart");
    const double* x = r.re();
    const long n = r.numel();
    const long nwin = std::lround(NWIN * n);   // halves away from zero
    if (nwin < 1)
        return M<double>(mlib::NaN);

    // Energies are formed on the fly: the response may be long and is read only.
    double noisepeak = -mlib::Inf, peak = -mlib::Inf;
    for (long k = 0; k < n; ++k) {
        const double e = x[k] * x[k];
        if (e > peak)
            peak = e;
        if (k >= n - nwin && e > noisepeak)
            noisepeak = e;
    }
    if (noisepeak == 0.0)
        noisepeak = mlib::eps;
    const double threshold = noisepeak * std::pow(peak / noisepeak, DETECT);
    for (long k = 0; k < n; ++k)
        if (x[k] * x[k] >= threshold)
            return M<double>(static_cast<double>(k + 1));
    return M<double>(mlib::NaN);
}

}  // namespace skardel
