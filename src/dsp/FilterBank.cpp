/*
 * Designs a bank of band-pass filters, one row of b and a per centre frequency, and screens each
 * band. BPFilterCoeffs rejects the whole bank when any upper edge passes half the sampling rate,
 * then passes the same arguments to desoctfb. desoctfb designs each band with bpbutter and keeps
 * it only when isStableDenominator accepts the denominator and every numerator coefficient is
 * finite; a failing band becomes a NaN row.
 */
#include "dsp/FilterBank.h"

#include <algorithm>
#include <cmath>

#include "dsp/BandpassButterworth.h"
#include "mlib/mlib.h"

using namespace mlib;

// Coefficients that are not finite (edges far outside the band the design is made for) count as
// unstable too.
bool isStableDenominator(const M<double>& den)
{
    for (int k = 1; k <= den.numel(); ++k)
        if (!std::isfinite(den(k)))
            return false;
    // Reached only after the finiteness loop, so roots never sees a NaN or infinite coefficient.
    const M<double> r = roots(den);
    for (int k = 1; k <= r.numel(); ++k)
        if (std::abs(r.c(k)) >= 1.0)
            return false;
    return true;
}

M<double> desoctfb(const M<double>& fs, const M<double>& fc, const M<double>& frac, const M<double>& fb_order,
                   M<double>& a)
{
    MLIB_FUNCTION("desoctfb");
    const int nrOfFilters = std::max(1, fc.numel());
    double order = fb_order.scalar();
    // fmod gives 1 for an odd order, so 3 becomes 4 while 4 stays 4; the rows hold order + 1
    // coefficients and bpbutter is asked for order / 2.
    order += std::fmod(order, 2.0);
    const int cols = static_cast<int>(order) + 1;

    M<double> b(nrOfFilters, cols, NaN);
    a = b;
    const double step = std::pow(2.0, frac.scalar() / 2.0);
    const double rate = fs.scalar();

    for (int i = 1; i <= nrOfFilters; ++i) {
        if (!fc.isempty() && fc(i) != 0.0) {
            // Edges are normalised to half the sampling rate: fs 48000, fc 1000 and frac 1 give
            // step 1.414, wl 0.0295 and wh 0.0589.
            const double wl = 2.0 * fc(i) / step / rate;
            const double wh = 2.0 * fc(i) * step / rate;
            M<double> den;
            const M<double> num = bpbutter(M<double>(order / 2.0), M<double>::fromRow({wl, wh}), den);
            // A gain that is not finite makes the band as unusable as an unstable denominator.
            bool ok = isStableDenominator(den);
            for (int k = 1; ok && k <= num.numel(); ++k)
                ok = std::isfinite(num(k));
            for (int k = 1; k <= cols; ++k) {
                b(i, k) = ok ? num(k) : NaN;
                a(i, k) = ok ? den(k) : NaN;
            }
        } else {
            for (int k = 1; k <= cols; ++k) {
                b(i, k) = k == 1 ? 1.0 : 0.0;
                a(i, k) = b(i, k);
            }
        }
    }
    return b;
}

M<double> BPFilterCoeffs(const M<double>& fs, const M<double>& FC, const M<double>& OctDiv, const M<double>& FB_ORDER,
                         M<double>& a, M<double>& error_)
{
    MLIB_FUNCTION("BPFilterCoeffs");
    // Cleared first, so the early return with code 1 leaves a empty instead of holding the
    // caller's old value.
    a = M<double>();
    const double step = std::pow(2.0, OctDiv.scalar() / 2.0);
    // Every band must fit below half the sampling rate, not only all of them together.
    for (int k = 1; k <= FC.numel(); ++k) {
        if (FC(k) * step > fs.scalar() / 2.0) {
            error_ = M<double>(1.0);
            return M<double>();
        }
    }
    M<double> b = desoctfb(fs, FC, OctDiv, FB_ORDER, a);
    if (b.isempty() || a.isempty()) {
        error_ = M<double>(2.0);
        return b;
    }
    error_ = M<double>(std::isnan(a(1)) || std::isnan(b(1)) ? 2.0 : 0.0);
    return b;
}
