#include "rat/risefind.h"

#include "mlib/MatrixError.h"

using mlib::M;

M<double> risefind(const M<double>& x, const M<double>& c)
{
    MLIB_FUNCTION("risefind");
    const int len = x.numel();
    const double* xp = x.re();
    M<double> cindex(c.rows(), c.cols(), mlib::NaN);
    for (int k = 1; k <= c.numel(); ++k) {
        const double level = c(k);
        int base = 1, m = len;
        while (m > 1) {
            const int half = m / 2;
            if (level >= xp[base + half - 1]) {
                base += half;
                m -= half;
            } else {
                m = half;
            }
        }
        cindex(k) = base;
    }
    return cindex;
}
