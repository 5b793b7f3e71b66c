/*
 * Finds, for each level, the last sample of a never-rising curve at or above it; the two ends are
 * settled by direct tests and only the remaining levels go to bisection.
 */
#include "rat/fallfind.h"

#include <cmath>

#include "mlib/MatrixError.h"
#include "rat/LevelBisection.h"

using mlib::M;

M<double> fallfind(const M<double>& x, const M<double>& c)
{
    MLIB_FUNCTION("fallfind");
    const int len = x.numel();
    if (len == 0)
        mlib::error("fallfind: the curve is empty");
    const double* xp = x.re();
    M<double> cindex(c.rows(), c.cols(), mlib::NaN);
    for (int k = 1; k <= c.numel(); ++k) {
        const double level = c(k);
        if (level >= xp[0])
            cindex(k) = 1;
        if (level <= xp[len - 1])
            cindex(k) = len;
        if (!std::isnan(cindex(k)))
            continue;
        // Samples at or above the level satisfy the predicate, and the returned 1-based index is
        // stored as the result.
        cindex(k) = static_cast<double>(lastReached(xp, len, [level](double v) { return level <= v; }));
    }
    return cindex;
}
