/*
 * Designs Butterworth filters. The unit-cutoff prototype from buttap goes into state space and is
 * moved to the requested type and edges by the lp2 transforms. For digital designs it is then
 * mapped by bilinear at the internal rate 2, after the edges are prewarped to match. The number of
 * results picks the form returned: the model itself, poles and gain from ss2zp with zeros from
 * ButterZeros, or the poly denominator with a numerator from ButterNumerator, scaled for unit gain
 * through the double-double DelayPolynomialAt.
 */
#include "dsp/Butterworth.h"

#include <cmath>
#include <string>
#include <vector>

#include "dsp/Bilinear.h"
#include "dsp/FrequencyTransforms.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

using MList = M<M<double>>;

std::string lowerWord(const M<double>& word)
{
    return Mstr(lower(word));
}

// Order as a count: an empty or non-positive n gives 0, and a fraction is truncated, so 2.7 gives
// 2.
int count(const M<double>& n)
{
    const double v = n.isempty() ? 0.0 : n.scalar();
    return v > 0.0 ? static_cast<int>(v) : 0;
}

// The column e of 2n alternating signs +1, -1, +1, ...
M<double> alternatingSigns(int n)
{
    M<double> e(2 * n, 1);
    for (int k = 0; k < 2 * n; ++k)
        e.re()[k] = (k % 2 == 0) ? 1.0 : -1.0;
    return e;
}

M<double> repeated(double value, int n)
{
    return M<double>(n, 1, value);
}

// The digital edge or centre frequency (radians per sample) of a prewarped analog one.
double digitalFrequency(const M<double>& Wn)
{
    // Inverse of the prewarping in butterDesign, w = 2 atan(u/4): u = 4 maps back to pi/2, the
    // image of the edge 0.5.
    return 2.0 * std::atan2(Wn.scalar(), 4.0);
}

// The state-space design shared by the three result forms; nargout picks the form.
void butterDesign(const M<double>& n, const M<double>& WnIn, const MList& options, int nargout, M<double>& num,
                  M<double>& den, M<double>* z, M<double>* p)
{
    M<double> analog, errStr;
    const M<double> btypeM = iirchk(WnIn, options, analog, errStr);
    error(Mstr(errStr));
    if (n.scalar() > 500)
        error("Filter order too large.");
    const int btype = static_cast<int>(btypeM.scalar());
    const bool isAnalog = analog.scalar() != 0.0;

    // Prewarping to the analog edges of a design at the internal sampling rate fs = 2.
    const double fs = 2.0;
    // At fs = 2 this is u = 4 tan(pi Wn / 2): the edge 0.5 becomes 4 rad/s, which the bilinear
    // transform below returns to exactly that digital edge.
    M<double> u = isAnalog ? WnIn : (2.0 * fs) * tan(M<double>(pi) * WnIn / fs);

    M<double> Bw, Wn;
    if (btype == 1 || btype == 3) {
        Wn = u;
    } else {
        // Band types are shifted with a bandwidth and a geometric centre: prewarped edges 1 and 4
        // give Bw = 3 and Wn = 2.
        Bw = M<double>(u(2) - u(1));
        Wn = M<double>(std::sqrt(u(1) * u(2)));
    }

    M<double> pp, kk;
    const M<double> zz = buttap(n, pp, kk);
    M<double> b, c, d;
    M<double> a = zp2ss(zz, pp, kk, b, c, d);

    M<double> at, bt, ct, dt;
    switch (btype) {
    case 1: at = lp2lp(a, b, c, d, Wn, bt, ct, dt); break;
    case 2: at = lp2bp(a, b, c, d, Wn, Bw, bt, ct, dt); break;
    case 3: at = lp2hp(a, b, c, d, Wn, bt, ct, dt); break;
    default: at = lp2bs(a, b, c, d, Wn, Bw, bt, ct, dt); break;
    }
    a = std::move(at);
    b = std::move(bt);
    c = std::move(ct);
    d = std::move(dt);

    if (!isAnalog) {
        M<double> ad = bilinear(a, b, c, d, M<double>(fs), bt, ct, dt);
        a = std::move(ad);
        b = std::move(bt);
        c = std::move(ct);
        d = std::move(dt);
    }

    if (nargout == 4) {
        num = std::move(a);
        den = std::move(b);
        *z = std::move(c);
        *p = std::move(d);
    } else if (nargout == 3) {
        // Poles and gain come from the state-space model; the zeros are taken from ButterZeros
        // instead.
        M<double> poles, gain;
        ss2zp(a, b, c, d, M<double>(1), poles, gain);
        num = ButterZeros(btypeM, n, Wn, Bw, analog);
        den = std::move(poles);
        *z = std::move(gain);
    } else {
        den = poly(a);
        num = ButterNumerator(btypeM, n, Wn, Bw, analog, den);
    }
}

}  // namespace

M<double> butter(const M<double>& n, const M<double>& Wn, const MList& options, M<double>& den)
{
    MLIB_FUNCTION("butter");
    M<double> num;
    butterDesign(n, Wn, options, 2, num, den, nullptr, nullptr);
    return num;
}

M<double> butter(const M<double>& n, const M<double>& Wn, const MList& options, M<double>& p, M<double>& k)
{
    MLIB_FUNCTION("butter");
    M<double> zeros_;
    butterDesign(n, Wn, options, 3, zeros_, p, &k, nullptr);
    return zeros_;
}

M<double> butter(const M<double>& n, const M<double>& Wn, const MList& options, M<double>& b, M<double>& c,
                 M<double>& d)
{
    MLIB_FUNCTION("butter");
    M<double> a;
    butterDesign(n, Wn, options, 4, a, b, &c, &d);
    return a;
}

M<double> iirchk(const M<double>& Wn, const MList& options, M<double>& analog, M<double>& errStr)
{
    MLIB_FUNCTION("iirchk");
    const int nargin = 1 + options.numel();
    errStr = TM("");
    analog = M<double>(0.0);
    M<double> btype(1.0);

    // Without a type word, the element count of Wn decides: one element gives low-pass, two give
    // band-pass.
    if (Wn.numel() == 1) {
        btype = M<double>(1.0);
    } else if (Wn.numel() == 2) {
        btype = M<double>(2.0);
    } else {
        errStr = TM("Wn must be a one or two element vector.");
        return btype;
    }
    if (options.numel() > 2) {
        errStr = TM("Too many input arguments.");
        return btype;
    }

    std::vector<std::string> words;
    for (int k = 1; k <= options.numel(); ++k)
        words.push_back(lowerWord(options(k)));
    if (!words.empty()) {
        // The domain word is recognised only in last place; two words with no domain word last are
        // rejected.
        if (words.back() == "s") {
            analog = M<double>(1.0);
            words.pop_back();
        } else if (words.back() == "z") {
            analog = M<double>(0.0);
            words.pop_back();
        } else if (words.size() == 2) {
            errStr = TM("Analog flag must be either 'z' or 's'.");
            return btype;
        }
    }

    if (words.size() == 1) {
        const std::string& w = words.front();
        if (w == "low") {
            btype = M<double>(1.0);
        } else if (w == "bandpass") {
            btype = M<double>(2.0);
        } else if (w == "high") {
            btype = M<double>(3.0);
        } else if (w == "stop") {
            btype = M<double>(4.0);
        } else {
            // nargin 2 means a single word, which may have been meant as either kind, so its
            // message lists both; with two words it can only be a type.
            if (nargin == 2)
                errStr = TM(std::string("Option string must be one of 'high', 'stop',") +
                            " 'low', 'bandpass', 'z' or 's'.");
            else
                errStr = TM(std::string("Filter type must be one of 'high', 'stop',") + " 'low', or 'bandpass'.");
            return btype;
        }
        // An explicit type must agree with the number of edges, so 'high' with two elements is
        // refused.
        const int type = static_cast<int>(btype.scalar());
        const int nWn = Wn.numel();
        if (type == 1 && nWn != 1)
            errStr = TM("For the 'low' filter option, Wn must have 1 element.");
        else if (type == 2 && nWn != 2)
            errStr = TM("For the 'bandpass' filter option, Wn must have 2 elements.");
        else if (type == 3 && nWn != 1)
            errStr = TM("For the 'high' filter option, Wn must have 1 element.");
        else if (type == 4 && nWn != 2)
            errStr = TM("For the 'stop' filter option, Wn must have 2 elements.");
    }
    return btype;
}

M<double> buttap(const M<double>& n, M<double>& p, M<double>& k)
{
    MLIB_FUNCTION("buttap");
    const double order = n.scalar();
    // m = 1, 3, ..., order - 1 gives one conjugate pair each: order 4 gives m = [1 3] and four
    // poles, and order 3 gives m = [1], one pair plus the real pole -1.
    const M<double> m = colon(1.0, 2.0, order - 1.0);
    const int pairs = m.numel();
    const bool odd = std::fmod(order, 2.0) == 1.0;
    p = M<double>(2 * pairs + (odd ? 1 : 0), 1);
    p.makeComplex();
    for (int q = 0; q < pairs; ++q) {
        // The angle pi m / (2 order) + pi/2 puts each pole on the unit circle in the left
        // half-plane: order 3 with m = 1 gives 2 pi/3, about -0.5 + 0.866j.
        const cplx pole = std::exp(cplx(0.0, pi * m.re()[q] / (2.0 * order) + pi / 2.0));
        p.setc(2 * q + 1, pole);
        p.setc(2 * q + 2, std::conj(pole));
    }
    if (odd)
        p.setc(p.numel(), cplx(-1.0, 0.0));
    cplx product(1.0, 0.0);
    for (int q = 1; q <= p.numel(); ++q)
        product *= -p.c(q);
    p.dropZeroImag();
    // Every pole has magnitude 1 and pairs with its conjugate, the odd one being -1, so the
    // product of the -p is 1 up to rounding.
    k = M<double>(product.real());
    return M<double>();
}

M<double> ButterZeros(const M<double>& btype, const M<double>& n, const M<double>& Wn, const M<double>& /*Bw*/,
                      const M<double>& analog)
{
    MLIB_FUNCTION("ButterZeros");
    const int type = static_cast<int>(btype.scalar());
    const int order = count(n);
    // Analog zeros: none for low-pass, order zeros at s = 0 for band-pass and high-pass, and the
    // pairs +-j Wn for band-stop.
    if (analog.scalar() != 0.0) {
        switch (type) {
        case 1: return M<double>(0, 1);
        case 2:
        case 3: return repeated(0.0, order);
        default: return cplx(0.0, 1.0) * Wn.scalar() * alternatingSigns(order);
        }
    }
    // Digital zeros: -1 for low-pass, +1 for high-pass, both for band-pass, and the pairs e^(+-jw)
    // at the centre w for band-stop.
    const double w = digitalFrequency(Wn);
    switch (type) {
    case 1: return repeated(-1.0, order);
    case 2: return vertcat(repeated(1.0, order), repeated(-1.0, order));
    case 3: return repeated(1.0, order);
    default: {
        const M<double> e = alternatingSigns(order);
        M<double> z(e.numel(), 1);
        z.makeComplex();
        for (int q = 1; q <= e.numel(); ++q)
            z.setc(q, std::exp(cplx(0.0, w * e(q))));
        return z;
    }
    }
}

M<double> ButterNumerator(const M<double>& btype, const M<double>& n, const M<double>& Wn, const M<double>& Bw,
                          const M<double>& analog, const M<double>& den)
{
    MLIB_FUNCTION("ButterNumerator");
    const int type = static_cast<int>(btype.scalar());
    const int order = count(n);
    M<double> b;
    if (analog.scalar() != 0.0) {
        switch (type) {
        case 1: {
            b = zeros(1, order + 1);
            // The constant put here cancels in the scaling below, which makes b the constant
            // den(0) and so gives unit gain at zero frequency.
            b(order + 1) = std::pow(n.scalar(), -n.scalar());
            const M<double> s0(cplx(0.0, -0.0));
            b = b * polyval(den, s0) / polyval(b, s0);
            break;
        }
        case 2: {
            b = zeros(1, 2 * order + 1);
            // This is the s^order term; scaling at s0 = -j Wn gives b(s0) = den(s0), which is unit
            // gain at the band centre.
            b(order + 1) = std::pow(Bw.scalar(), order);
            const M<double> s0(cplx(0.0, -Wn.scalar()));
            b = b * polyval(den, s0) / polyval(b, s0);
            break;
        }
        case 3:
            b = zeros(1, order + 1);
            b(1) = 1.0;
            b = b * den(1) / b(1);
            break;
        default: {
            b = poly(cplx(0.0, 1.0) * Wn.scalar() * alternatingSigns(order));
            const M<double> s0(0.0);
            b = b * polyval(den, s0) / polyval(b, s0);
            break;
        }
        }
        return real(b);
    }

    const double wc = digitalFrequency(Wn);
    M<double> r;
    double w = 0.0;
    // Each type fixes its zeros and the frequency w where the gain is set to 1: 0 for low-pass and
    // band-stop, the centre for band-pass, and pi for high-pass.
    switch (type) {
    case 1: r = repeated(-1.0, order); break;
    case 2:
        r = vertcat(repeated(1.0, order), repeated(-1.0, order));
        w = wc;
        break;
    case 3:
        r = repeated(1.0, order);
        w = pi;
        break;
    default: r = ButterZeros(btype, n, Wn, Bw, analog); break;
    }
    b = poly(r);
    // For a first-order low-pass with den = [1 a], b = [1 1] sums to 2 at w = 0, so the scale (1 +
    // a)/2 gives gain 1 there.
    return real(b * M<double>(UnitGainScale(DelayPolynomialAt(den, w) / DelayPolynomialAt(b, w))));
}

namespace {

// A double-double number: hi + lo with |lo| at most half an ulp of hi.
struct DD {
    double hi = 0.0, lo = 0.0;
};

// Error-free sum: s is the rounded a + b and the second part is its rounding error, so the two add
// exactly to a + b barring overflow.
DD TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DD Add(DD a, DD b)
{
    DD s = TwoSum(a.hi, b.hi);
    s.lo += a.lo + b.lo;
    return TwoSum(s.hi, s.lo);
}

DD Mul(DD a, double b)
{
    const double p = a.hi * b;
    const double e = std::fma(a.hi, b, -p);
    return TwoSum(p, e + a.lo * b);
}

DD Neg(DD a)
{
    return {-a.hi, -a.lo};
}

}  // namespace

// For example, ratio = -2 + 0.1j gives about -2.0025, and 2 - 0.1j gives about 2.0025.
double UnitGainScale(cplx ratio)
{
    // Coefficients rounded to doubles bend a narrow band's response and turn its phase at the
    // reference frequency; the magnitude is what must be 1 there, with the sign of the exact design.
    return ratio.real() < 0 ? -std::abs(ratio) : std::abs(ratio);
}

cplx DelayPolynomialAt(const M<double>& c, double w)
{
    // Horner in z = e^(-jw) from the highest delay down.
    const double zr = std::cos(w), zi = -std::sin(w);
    // Horner starts from zero and takes the last coefficient first: for c = [1 1] at w = 0, the
    // pass on q = 2 gives 1 and the pass on q = 1 gives 1 * 1 + 1 = 2.
    DD pr, pi_;
    for (int q = c.numel(); q >= 1; --q) {
        const cplx ck = c.c(q);
        const DD nr = Add(Mul(pr, zr), Neg(Mul(pi_, zi)));
        const DD ni = Add(Mul(pr, zi), Mul(pi_, zr));
        pr = Add(nr, DD{ck.real(), 0.0});
        pi_ = Add(ni, DD{ck.imag(), 0.0});
    }
    return {pr.hi + pr.lo, pi_.hi + pi_.lo};
}
