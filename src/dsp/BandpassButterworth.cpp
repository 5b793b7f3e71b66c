/*
 * Designs a digital Butterworth band-pass filter. bpbutter places the analog low-pass prototype
 * poles. BpbutterStateSpace turns them into a state-space model chained from first- and
 * second-order sections. bpbutter then applies the low-pass to band-pass transform to the state
 * matrix and a bilinear transform, takes the denominator as its characteristic polynomial, and
 * scales a numerator with zeros at +1 and -1 to unit gain at the centre.
 */
#include "dsp/BandpassButterworth.h"

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/Butterworth.h"
#include "dsp/ComplexPairs.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The finite elements of v, as a column.
M<double> finiteColumn(const M<double>& v)
{
    // An empty input gives 0-by-1, so the counts and parity tests later see zero.
    if (v.isempty())
        return M<double>(0, 1);
    M<double> f = v(find(finite(v)));
    return reshape(std::move(f), f.numel(), 1);
}

// A second-order section's scaling: t = diag([1, 1/wn]) with wn the root of the product of
// the pole magnitudes (1 when that is 0).
double sectionScale(const M<double>& poles)
{
    // Example: poles -0.6±0.8j have magnitude 1 each, so wn is 1 and t is the identity.
    double wn = std::sqrt(std::abs(poles.c(1)) * std::abs(poles.c(2)));
    return wn == 0.0 ? 1.0 : wn;
}

// Appends the section (a1, b1, c1, d1) in series behind the model (a, b, c, d).
void appendSection(M<double>& a, M<double>& b, M<double>& c, M<double>& d, const M<double>& a1, const M<double>& b1,
                   const M<double>& c1, const M<double>& d1)
{
    const int ma1 = a.rows(), na2 = a1.cols();
    // Series connection: the new section is driven by the previous output c*x + d*u, hence the
    // b1*c block and the b1*d input.
    a = BR(a, zeros(ma1, na2), semi, b1 * c, a1);
    b = vertcat(b, b1 * d);
    c = horzcat(d1 * c, c1);
    d = d1 * d;
}

M<double> pair(const M<double>& v, int first)
{
    return v(Idx::range(first, first + 1));
}

}  // namespace

M<double> BpbutterStateSpace(const M<double>& zIn, const M<double>& pIn, const M<double>& k, M<double>& b,
                             M<double>& c, M<double>& d)
{
    MLIB_FUNCTION("BpbutterStateSpace");
    M<double> p = finiteColumn(pIn);
    M<double> z = finiteColumn(zIn);
    int np = p.numel();
    int nz = z.numel();

    if (!z.isempty())
        z = cplxpair(z, M<double>(1e6 * nz * norm(z).scalar() * eps + eps));
    // cplxpair puts conjugates next to each other with the real values last. The eps term keeps
    // the tolerance above zero when all values are zero.
    p = cplxpair(p, M<double>(1e6 * np * (np ? norm(p).scalar() : 0.0) * eps + eps));

    M<double> a;
    b = M<double>(0, 1);
    c = M<double>(1, 0);
    d = M<double>(1.0);

    // The real pole and real zero at the ends form a first-order section, so the loops below see
    // even counts.
    if (np % 2 == 1 && nz % 2 == 1) {
        a = M<double>(p.c(np));
        b = M<double>(1.0);
        c = M<double>(p.c(np) - z.c(nz));
        d = M<double>(1.0);
        --np;
        --nz;
    }
    if (np % 2 == 1) {
        a = M<double>(p.c(np).real());
        b = M<double>(1.0);
        c = M<double>(1.0);
        d = M<double>(0.0);
        --np;
    }
    // A leftover zero takes the last remaining pole pair.
    if (nz % 2 == 1) {
        // One zero with two poles.
        const M<double> num = real(poly(M<double>(z.c(nz))));
        const M<double> two = pair(p, np - 1);
        const M<double> den = real(poly(two));
        const double wn = sectionScale(two);
        const M<double> t = diag(M<double>::fromRow({1.0, 1.0 / wn}));
        // Companion form [-a1 -a2; 1 0], balanced by the similarity transform t.
        a = mldivide(t, BR(-den(2), -den(3), semi, 1.0, 0.0)) * t;
        b = mldivide(t, M<double>::fromCol({1.0, 0.0}));
        c = BR(1.0, num(2)) * t;
        d = M<double>(0.0);
        --nz;
        np -= 2;
    }

    int i = 1;
    while (i < nz) {
        // Two zeros and two poles.
        const M<double> num = real(poly(pair(z, i)));
        const M<double> two = pair(p, i);
        const M<double> den = real(poly(two));
        const double wn = sectionScale(two);
        const M<double> t = diag(M<double>::fromRow({1.0, 1.0 / wn}));
        const M<double> a1 = mldivide(t, BR(-den(2), -den(3), semi, 1.0, 0.0)) * t;
        const M<double> b1 = mldivide(t, M<double>::fromCol({1.0, 0.0}));
        // Both polynomials are monic and d1 is 1, so the output row holds num minus den.
        const M<double> c1 = BR(num(2) - den(2), num(3) - den(3)) * t;
        appendSection(a, b, c, d, a1, b1, c1, M<double>(1.0));
        i += 2;
    }
    // The remaining pole pairs have no zeros, so these sections are strictly proper (d1 0).
    while (i < np) {
        // Two poles.
        const M<double> two = pair(p, i);
        const M<double> den = real(poly(two));
        const double wn = sectionScale(two);
        const M<double> t = diag(M<double>::fromRow({1.0, 1.0 / wn}));
        const M<double> a1 = mldivide(t, BR(-den(2), -den(3), semi, 1.0, 0.0)) * t;
        const M<double> b1 = mldivide(t, M<double>::fromCol({1.0, 0.0}));
        const M<double> c1 = BR(0.0, 1.0) * t;
        appendSection(a, b, c, d, a1, b1, c1, M<double>(0.0));
        i += 2;
    }
    // The gain k scales only the output equation.
    c = c * k;
    d = d * k;
    return a;
}

M<double> bpbutter(const M<double>& n, const M<double>& Wn, M<double>& den)
{
    MLIB_FUNCTION("bpbutter");
    const double fs = 2.0;
    const double order = n.scalar();
    // With fs 2, Wn is relative to Nyquist and u is prewarped. Example: Wn [0.25 0.5] gives u1 ≈
    // 1.657, u2 4, Bw ≈ 2.343 and Wc ≈ 2.574.
    const double u1 = 2.0 * fs * std::tan(pi * Wn(1) / fs);
    const double u2 = 2.0 * fs * std::tan(pi * Wn(2) / fs);
    const double Bw = u2 - u1;
    const double Wc = std::sqrt(u1 * u2);

    // The analog prototype: conjugate pairs on the left half of the unit circle, -1 for odd n.
    const M<double> m = colon(1.0, 2.0, order - 1.0);
    const bool odd = std::fmod(order, 2.0) == 1.0;
    M<double> p(2 * m.numel() + (odd ? 1 : 0), 1);
    p.makeComplex();
    for (int q = 0; q < m.numel(); ++q) {
        // Example: n 3 gives m = 1 and poles exp(j2π/3) = -0.5±0.866j, plus -1.
        const cplx pole = std::exp(cplx(0.0, pi * m.re()[q] / (2.0 * order) + pi / 2.0));
        p.setc(2 * q + 1, pole);
        p.setc(2 * q + 2, std::conj(pole));
    }
    if (odd)
        p.setc(p.numel(), cplx(-1.0, 0.0));
    // The product of -p is the constant term of the prototype polynomial, so it fixes the DC gain
    // at 1; for n 3 it is 1.
    cplx product(1.0);
    for (int q = 1; q <= p.numel(); ++q)
        product *= -p.c(q);
    p.dropZeroImag();

    M<double> b, c, d;
    M<double> a = BpbutterStateSpace(M<double>(), p, M<double>(product.real()), b, c, d);
    const int ma = c.cols();

    // Band-pass transform of the state matrix, then the bilinear transform at fs = 2.
    const double q = Wc / Bw;
    // The block [A/q I; -I 0] times Wc doubles the state count to 2n.
    a = Wc * BR(a / q, eye(ma), semi, -eye(ma), zeros(ma));
    const double t = 1.0 / fs;
    const M<double> I = eye(a.rows());
    // Bilinear transform (I - A t/2)⁻¹(I + A t/2) with t 1/2.
    a = mldivide(I - a * (t / 2.0), I + a * (t / 2.0));
    den = poly(a);

    // Zeros at +1 and -1, n times each; the gain is 1 at the digital centre frequency.
    const double w = 2.0 * std::atan2(Wc, 4.0);
    const int nz = order > 0 ? static_cast<int>(order) : 0;
    const M<double> zerosCol = vertcat(M<double>(nz, 1, 1.0), M<double>(nz, 1, -1.0));
    const M<double> numPoly = poly(zerosCol);
    const cplx kb = DelayPolynomialAt(numPoly, w);
    const cplx kd = DelayPolynomialAt(den, w);
    return numPoly * M<double>(UnitGainScale(kd / kb));
}
