/*
 * Fits a least-squares line to a decay curve between each pair of levels and converts its slope
 * into the time the line takes to fall 60 dB. All range limits come from one fallfind call. Its
 * column holds the n upper levels followed by the n adjusted lower levels, so cross(i) and cross(n
 * + i) bound the same fit.
 */
#include "rat/dectime.h"

#include <algorithm>
#include <cmath>

#include "mlib/MatrixError.h"
#include "rat/fallfind.h"

using mlib::M;

M<double> dectime(const M<double>& dec, const M<double>& fs, const M<double>& from, const M<double>& to,
                  M<double>& rho)
{
    MLIB_FUNCTION("dectime");
    if (fs.numel() != 1)
        mlib::error("dectime: fs must be a scalar");
    if (from.numel() != to.numel())
        mlib::error("dectime: from and to must have the same length");
    const int declen = dec.numel();
    const int n = from.numel();
    M<double> T(n, 1, mlib::NaN);
    rho = M<double>(n, 1, mlib::NaN);
    if (n == 0)
        return T;
    if (declen == 0)
        mlib::error("dectime: the decay curve is empty");
    const double* d = dec.re();
    const double last = d[declen - 1];

    // Upper levels first, then the lower ones moved into the curve's range: one bisection call.
    M<double> levels(2 * n, 1);
    for (int k = 1; k <= n; ++k) {
        double lower = to(k);
        // An infinite lower level becomes -35 dB, or the curve's end if that lies higher; e.g. an
        // end at -28 dB gives -28.
        if (std::isinf(lower))
            lower = std::max(last, -35.0);
        if (lower < last)
            lower = last;
        levels(k) = from(k);
        levels(n + k) = lower;
    }
    const M<double> cross = fallfind(dec, levels);

    const double fsv = fs(1);
    for (int i = 1; i <= n; ++i) {
        const int start = static_cast<int>(cross(i));
        // One sample past the last one at or above the lower level, capped at the curve's end;
        // when start equals stop, sxx is 0 and both T and rho come out NaN.
        const int stop = std::min(static_cast<int>(cross(n + i)) + 1, declen);
        // Sample times counted from the curve's first sample; centred sums give the same line
        // as raw ones without their cancellation over long ranges.
        const double N = stop - start + 1;
        const double xmean = (static_cast<double>(start - 1) + static_cast<double>(stop - 1)) / 2;
        double ysum = 0;
        for (int k = start; k <= stop; ++k)
            ysum += d[k - 1];
        const double ymean = ysum / N;
        double sxy = 0, sxx = 0, syy = 0;
        for (int k = start; k <= stop; ++k) {
            const double x = static_cast<double>(k - 1) - xmean;
            const double y = d[k - 1] - ymean;
            sxy += x * y;
            sxx += x * x;
            syy += y * y;
        }
        const double a = sxy / sxx;   // dB per sample
        // E.g. a = -0.001 dB per sample at 48000 Hz is -48 dB per second, so T = -60 / -48 = 1.25
        // s.
        T(i) = -60 / (fsv * a);
        // a * sqrt(sxx / syy) equals sxy / sqrt(sxx * syy), the correlation coefficient.
        rho(i) = a * std::sqrt(sxx / syy);
    }
    return T;
}
