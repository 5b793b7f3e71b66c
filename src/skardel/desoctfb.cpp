/*
 * Designs one fractional-octave Butterworth band-pass per centre frequency, returning numerator
 * rows and setting the denominator rows in a. Each band's edges are the centre frequency divided
 * and multiplied by 2^(frac/2), normalised to half the sampling rate. A zero frequency gets a
 * pass-through row; a non-finite or unstable design keeps its rows NaN.
 */
#include "skardel/desoctfb.h"

#include <cmath>

#include "dsp/BandpassButterworth.h"
#include "mlib/Elementwise.h"
#include "mlib/MatrixError.h"
#include "mlib/Poly.h"

namespace skardel {

using mlib::M;

namespace {

bool allFinite(const M<double>& x)
{
    for (int k = 0; k < x.numel(); ++k)
        if (!std::isfinite(x.re()[k]) || (x.im() && !std::isfinite(x.im()[k])))
            return false;
    return true;
}

// Any root of the denominator on or outside the unit circle.
bool unstable(const M<double>& den)
{
    const M<double> p = mlib::abs(mlib::roots(den));
    for (int k = 0; k < p.numel(); ++k)
        if (p.re()[k] >= 1.0)
            return true;
    return false;
}

}  // namespace

M<double> desoctfb(const M<double>& fs, const M<double>& fc, const M<double>& frac, const M<double>& fb_order,
                   M<double>& a)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/desoctfb");
    const int nr_of_filters = fc.numel();
    const double rate = fs.scalar();
    double order = fb_order.scalar();
    // Example: order 5 becomes 6, giving 7 coefficients per row; order 4 stays 4.
    order += std::fmod(order, 2.0);   // rem: an odd order is raised to the next even one
    if (!(order >= 2.0 && order <= 64.0) || order != std::floor(order))
        mlib::error("desoctfb: the filter order must be a whole number from 1 to 64");
    const int ncoef = static_cast<int>(order) + 1;

    M<double> b(nr_of_filters, ncoef, mlib::NaN);
    a = b;
    // Example: frac 1, fc 1000 Hz, fs 48000 Hz gives step √2, wl ≈ 0.0295 and wh ≈ 0.0589.
    const double step = std::pow(2.0, frac.scalar() / 2.0);
    for (int i = 1; i <= nr_of_filters; ++i) {
        const double f = fc(i);
        if (f != 0.0) {
            const double wl = ((2.0 * f) / step) / rate;
            const double wh = ((2.0 * f) * step) / rate;
            M<double> den;
            // Half the order is asked for, since a band-pass of that prototype order has order + 1
            // coefficients, as checked next.
            const M<double> num = bpbutter(M<double>(order / 2.0), mlib::M<double>::fromRow({wl, wh}), den);
            if (num.numel() != ncoef || den.numel() != ncoef)
                mlib::error("desoctfb: the band-pass design has the wrong length");
            if (allFinite(num) && allFinite(den) && !unstable(den)) {
                for (int k = 1; k <= ncoef; ++k) {
                    b(i, k) = num(k);
                    a(i, k) = den(k);
                }
            }
        } else {
            // b = a = [1 0 … 0] lets filter() return the input unchanged.
            b(i, 1) = 1.0;
            a(i, 1) = 1.0;
            for (int k = 2; k <= ncoef; ++k) {
                b(i, k) = 0.0;
                a(i, k) = 0.0;
            }
        }
    }
    return b;
}

}  // namespace skardel
