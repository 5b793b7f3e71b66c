/*
 * Maps each level of c to the 1-based index lastReached gives for the samples of x at or below it;
 * cindex keeps c's shape.
 */
#include "rat/risefind.h"

#include "mlib/MatrixError.h"
#include "rat/LevelBisection.h"

using mlib::M;

M<double> risefind(const M<double>& x, const M<double>& c)
{
    MLIB_FUNCTION("risefind");
    const int len = x.numel();
    const double* xp = x.re();
    M<double> cindex(c.rows(), c.cols(), mlib::NaN);
    for (int k = 1; k <= c.numel(); ++k) {
        const double level = c(k);
        cindex(k) = static_cast<double>(lastReached(xp, len, [level](double v) { return level >= v; }));
    }
    return cindex;
}
