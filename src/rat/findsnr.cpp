/*
 * Estimates a signal-to-noise ratio per column by comparing the mean of the whole column with the
 * mean of a window at its end. findsnr sums each column and passes the total to findsnrWithTotal,
 * which does the rest.
 */
#include "rat/findsnr.h"

#include <cmath>

#include "mlib/MatrixError.h"

using mlib::M;

double findsnrWithTotal(const double* col, int len, double total, double nwin)
{
    // E.g. nwin 0.1 over 1000 rows takes the last 100 rows as noise; N of 0 leaves noise as 0 / 0,
    // which is NaN.
    const int N = static_cast<int>(std::round(nwin * len));
    double noise = 0;
    for (int k = len - N; k < len; ++k)
        noise += col[k];
    total /= len;
    noise /= N;
    return (total - noise) / noise;
}

M<double> findsnr(const M<double>& r, const M<double>& nwin)
{
    MLIB_FUNCTION("findsnr");
    if (nwin.numel() != 1 || !(nwin(1) >= 0 && nwin(1) <= 1))
        mlib::error("findsnr: nwin must be a fraction between 0 and 1");
    const int len = r.rows();
    M<double> snr(1, r.cols());
    for (int c = 1; c <= r.cols(); ++c) {
        const double* col = r.re() + static_cast<size_t>(c - 1) * len;
        double total = 0;
        for (int k = 0; k < len; ++k)
            total += col[k];
        snr(c) = findsnrWithTotal(col, len, total, nwin(1));
    }
    return snr;
}
