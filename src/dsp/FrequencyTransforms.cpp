/*
 * Turns an analog low-pass prototype into a low-pass, high-pass, band-pass or band-stop filter.
 * Each public function names one Kind and calls transform, which checks the model's sizes and
 * builds the new state-space matrices case by case. The transfer-function overloads convert num
 * and den with tf2ss first, then rebuild the numerator from the transformed model and take
 * poly(at) as the denominator.
 */
#include "dsp/FrequencyTransforms.h"

#include "dsp/TransmissionZeros.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

enum class Kind { LowPass, HighPass, BandPass, BandStop };

// A column numerator or denominator is taken as the row of its elements.
M<double> asRow(const M<double>& v)
{
    // reshape and transpose turn an n x 1 column into a 1 x n row; anything with more than one
    // column passes unchanged.
    return v.cols() == 1 ? transpose(reshape(v, v.numel(), 1)) : v;
}

// The transformation itself, on a model whose sizes were checked.
M<double> transform(Kind kind, const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                    const M<double>& wo, const M<double>& bw, M<double>& bt, M<double>& ct, M<double>& dt)
{
    error(Mstr(abcdchk(a, b, c, d)));
    // The number of states is taken from c, as the sizes were read (b first, then c).
    const int nb = b.cols();
    const int mc = c.rows(), ma = c.cols();
    const double w = wo.scalar();
    switch (kind) {
    case Kind::LowPass:
        // Substituting s / wo for s scales a and b by wo; c and d stay.
        bt = w * b;
        ct = c;
        dt = d;
        return w * a;
    case Kind::HighPass: {
        // s is replaced by wo / s, giving at = wo a^-1, bt = -wo a^-1 b, ct = c a^-1 and dt = d -
        // c a^-1 b, so a must be invertible.
        const M<double> ca = c / a;   // c a^-1
        bt = -w * mldivide(a, b);
        dt = d - ca * b;
        ct = ca;
        return w * inv(a);
    }
    case Kind::BandPass: {
        // q is the centre over the bandwidth (wo 10 and bw 2 give 5); at is wo times [a/q I; -I
        // 0], so 2 states become 4, with b driving only the first half and c reading only it.
        const double q = w / bw.scalar();
        bt = w * vertcat(b / q, zeros(ma, nb));
        ct = horzcat(c, zeros(mc, ma));
        dt = d;
        return w * BR(a / q, eye(ma), semi, -eye(ma), zeros(ma));
    }
    case Kind::BandStop: {
        const double q = w / bw.scalar();
        // Combines the high-pass inversion with the band-pass doubling: (wo / q) a^-1 in the
        // top-left block and the feed-through d - c a^-1 b.
        const M<double> ca = c / a;
        bt = -vertcat((w / q) * mldivide(a, b), zeros(ma, nb));
        ct = horzcat(ca, zeros(mc, ma));
        dt = d - ca * b;
        return BR((w / q) * inv(a), w * eye(ma), semi, -w * eye(ma), zeros(ma));
    }
    }
    return M<double>();
}

// The transfer-function form: to state space, transform, and back to coefficients.
M<double> transformTf(Kind kind, const M<double>& numIn, const M<double>& denIn, const M<double>& wo,
                      const M<double>& bw, M<double>& denOut)
{
    M<double> b, c, d;
    const M<double> a = tf2ss(asRow(numIn), asRow(denIn), b, c, d);
    M<double> bt, ct, dt;
    const M<double> at = transform(kind, a, b, c, d, wo, bw, bt, ct, dt);
    if (kind == Kind::BandStop) {
        denOut = poly(at);
        // For one input and one output, det(sI - A + BC) = det(sI - A)(1 + C(sI - A)^-1 B), so
        // this is the numerator of C(sI - A)^-1 B + D over det(sI - A), found without computing
        // zeros.
        return poly(at - bt * ct) + (dt - 1.0) * denOut;
    }
    M<double> k;
    // tzero returns the zeros and the gain k that scales their monic polynomial.
    const M<double> z = tzero(at, bt, ct, dt, k);
    denOut = poly(at);
    return k * poly(z);
}

}  // namespace

M<double> lp2lp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, const M<double>& wo,
                M<double>& bt, M<double>& ct, M<double>& dt)
{
    MLIB_FUNCTION("lp2lp");
    return transform(Kind::LowPass, a, b, c, d, wo, M<double>(), bt, ct, dt);
}

M<double> lp2hp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, const M<double>& wo,
                M<double>& bt, M<double>& ct, M<double>& dt)
{
    MLIB_FUNCTION("lp2hp");
    return transform(Kind::HighPass, a, b, c, d, wo, M<double>(), bt, ct, dt);
}

M<double> lp2bp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, const M<double>& wo,
                const M<double>& bw, M<double>& bt, M<double>& ct, M<double>& dt)
{
    MLIB_FUNCTION("lp2bp");
    return transform(Kind::BandPass, a, b, c, d, wo, bw, bt, ct, dt);
}

M<double> lp2bs(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, const M<double>& wo,
                const M<double>& bw, M<double>& bt, M<double>& ct, M<double>& dt)
{
    MLIB_FUNCTION("lp2bs");
    return transform(Kind::BandStop, a, b, c, d, wo, bw, bt, ct, dt);
}

M<double> lp2lp(const M<double>& num, const M<double>& den, const M<double>& wo, M<double>& denOut)
{
    MLIB_FUNCTION("lp2lp");
    return transformTf(Kind::LowPass, num, den, wo, M<double>(), denOut);
}

M<double> lp2hp(const M<double>& num, const M<double>& den, const M<double>& wo, M<double>& denOut)
{
    MLIB_FUNCTION("lp2hp");
    return transformTf(Kind::HighPass, num, den, wo, M<double>(), denOut);
}

M<double> lp2bp(const M<double>& num, const M<double>& den, const M<double>& wo, const M<double>& bw,
                M<double>& denOut)
{
    MLIB_FUNCTION("lp2bp");
    return transformTf(Kind::BandPass, num, den, wo, bw, denOut);
}

M<double> lp2bs(const M<double>& num, const M<double>& den, const M<double>& wo, const M<double>& bw,
                M<double>& denOut)
{
    MLIB_FUNCTION("lp2bs");
    return transformTf(Kind::BandStop, num, den, wo, bw, denOut);
}
