#include "skardel/dectime.h"

#include <algorithm>
#include <cmath>

#include "mlib/MatrixError.h"
#include "skardel/LevelBisection.h"

namespace skardel {

using mlib::M;

namespace {

constexpr double kDefaultEndLevel = -35.0;   // where a fit "to the end" stops on a long curve

long fallIndex(const double* dec, long len, double c)
{
    return lastReached(dec, len, [c](double v) { return c <= v; });
}

}  // namespace

M<double> fallfind(const M<double>& dec, const M<double>& c)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/dectime");
    if (dec.isempty())
        mlib::error("fallfind: the decay curve is empty");
    return M<double>(static_cast<double>(fallIndex(dec.re(), dec.numel(), c.scalar())));
}

M<double> dectime(const M<double>& dec, const M<double>& fs, const M<double>& from, const M<double>& to)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/dectime");
    const long n = from.numel();
    if (to.numel() != n)
        mlib::error("dectime: the level vectors differ in length");
    M<double> T(static_cast<int>(n), 1, mlib::NaN);
    if (n == 0)
        return T;
    const long len = dec.numel();
    if (len == 0)
        mlib::error("dectime: the decay curve is empty");
    const double* d = dec.re();
    const double rate = fs.scalar();
    const double last = d[len - 1];

    for (long i = 0; i < n; ++i) {
        const double upper = from.re()[i];
        double lower = to.re()[i];
        // A range whose lower level is not below its upper one has no decay to fit.
        if (!std::isinf(lower) && lower >= upper)
            continue;
        const long start = fallIndex(d, len, upper);
        if (std::isinf(lower))
            lower = std::max(last, kDefaultEndLevel);
        else if (lower < last)
            lower = last;
        const long stop = std::min(fallIndex(d, len, lower) + 1, len);
        if (stop < start)
            continue;   // the curve reaches the lower level first: it rises again

        // Least-squares slope over the sample times start-1 .. stop-1 (time 0 at the first value).
        const double N = static_cast<double>(stop - start + 1);
        const double xmean = (static_cast<double>(start - 1) + static_cast<double>(stop - 1)) / 2.0;
        double sy = 0.0, sxy = 0.0, sxx = 0.0;
        for (long k = start; k <= stop; ++k) {
            const double t = static_cast<double>(k - 1);
            const double y = d[k - 1];
            sy += y;
            sxy += y * t;
            sxx += t * t;
        }
        const double ymean = sy / N;
        const double a = rate * (sxy - N * xmean * ymean) / (sxx - N * xmean * xmean);
        T(static_cast<int>(i + 1)) = -60.0 / a;
    }
    return T;
}

}  // namespace skardel
