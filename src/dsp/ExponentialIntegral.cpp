/*
 * Evaluates E1 element by element by sorting the inputs into two packed groups by a polynomial
 * bound on the imaginary part, running each group through its own iteration and scattering the
 * results back to their original positions. The sine integral reuses this on purely imaginary
 * arguments. The helpers hold no state between calls.
 */
#include "dsp/ExponentialIntegral.h"

#include <cmath>
#include <complex>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The region polynomial, highest power first: series where |imag x| <= p(real x).
const double kRegion[] = {-3.60269362633602e-09, -4.81953845214096e-07, -2.56949832211593e-05,
                          -0.000697379085953419, -0.0101957352984579,   -0.078118635592482,
                          -0.301243289276271,    -0.777380732573553,    8.26766195236648};
const double kEgamma = 0.577215664901533;

double regionPolynomial(double x)
{
    // Horner's rule over kRegion, highest power first.
    double v = 0.0;
    for (double c : kRegion)
        v = v * x + c;
    return v;
}

// Every element of a region iterates until the slowest one has converged, as the vectorised
// form does; the values of the fast ones still change by the later (negligible) terms.
void series(const std::vector<cplx>& xk, std::vector<cplx>& yk)
{
    const size_t n = xk.size();
    yk.resize(n);
    std::vector<cplx> pterm(xk), term(xk);
    for (size_t q = 0; q < n; ++q)
        yk[q] = -kEgamma - std::log(xk[q]);
    double j = 1.0;
    for (;;) {
        bool any = false;
        for (size_t q = 0; q < n && !any; ++q)
            any = std::abs(term[q]) > eps * std::abs(yk[q]);
        if (!any)
            break;
        for (size_t q = 0; q < n; ++q)
            yk[q] += term[q];
        j += 1.0;
        for (size_t q = 0; q < n; ++q) {
            // pterm holds (-1)^(j-1) x^j / j!, and term divides it once more by j.
            pterm[q] = -xk[q] * pterm[q] / j;
            term[q] = pterm[q] / j;
        }
    }
}

void continuedFraction(const std::vector<cplx>& xk, std::vector<cplx>& yk)
{
    const size_t n = xk.size();
    const double order = 1.0;
    // oldf starts at Inf so the first convergence test fails and at least one pair of steps runs;
    // f starts at 1 / x.
    std::vector<cplx> am2(n, 0.0), bm2(n, 1.0), am1(n, 1.0), bm1(xk), f(n), oldf(n, cplx(Inf, 0.0));
    for (size_t q = 0; q < n; ++q)
        f[q] = am1[q] / bm1[q];
    double j = 2.0;
    auto step = [&](bool even) {
        for (size_t q = 0; q < n; ++q) {
            cplx a, b;
            if (even) {
                const double alpha = order - 1.0 + j / 2.0;
                a = am1[q] + alpha * am2[q];
                b = bm1[q] + alpha * bm2[q];
            } else {
                const double alpha = (j - 1.0) / 2.0;
                const cplx beta = xk[q];
                a = beta * am1[q] + alpha * am2[q];
                b = beta * bm1[q] + alpha * bm2[q];
            }
            // Dividing all four convergents by b keeps bm1 at 1, so the current approximant is
            // read from am1 directly.
            am2[q] = am1[q] / b;
            bm2[q] = bm1[q] / b;
            am1[q] = a / b;
            bm1[q] = 1.0;
            oldf[q] = f[q];
            f[q] = am1[q];
        }
        j += 1.0;
    };
    for (;;) {
        bool any = false;
        for (size_t q = 0; q < n && !any; ++q) {
            // Iteration stops once every element changed by no more than 10 eps relative to its
            // value over one pair of steps.
            any = std::abs(f[q] - oldf[q]) > 10.0 * eps * std::abs(f[q]);
        }
        if (!any)
            break;
        step(true);
        step(false);
    }
    yk.resize(n);
    for (size_t q = 0; q < n; ++q) {
        yk[q] = std::exp(-xk[q]) * f[q];
        // Only on the negative real axis is -i pi added, giving the imaginary part the header
        // describes.
        if (xk[q].real() < 0.0 && xk[q].imag() == 0.0)
            yk[q] -= cplx(0.0, pi);
    }
}

}  // namespace

M<double> expint(const M<double>& x)
{
    MLIB_FUNCTION("expint");
    const int n = x.numel();
    std::vector<cplx> y(static_cast<size_t>(n));
    std::vector<size_t> idxSeries, idxFraction;
    std::vector<cplx> xs, xf;
    for (int k = 0; k < n; ++k) {
        const cplx v = x.c(k + 1);
        // Elements whose imaginary part lies within the polynomial's value at their real part go
        // to the series; the rest go to the continued fraction.
        if (std::abs(v.imag()) <= regionPolynomial(v.real())) {
            idxSeries.push_back(static_cast<size_t>(k));
            xs.push_back(v);
        } else {
            idxFraction.push_back(static_cast<size_t>(k));
            xf.push_back(v);
        }
    }
    std::vector<cplx> ys, yf;
    if (!xs.empty())
        series(xs, ys);
    if (!xf.empty())
        continuedFraction(xf, yf);
    for (size_t q = 0; q < idxSeries.size(); ++q)
        y[idxSeries[q]] = ys[q];
    for (size_t q = 0; q < idxFraction.size(); ++q)
        y[idxFraction[q]] = yf[q];

    M<double> out(x.rows(), x.cols());
    out.makeComplex();
    for (int k = 0; k < n; ++k) {
        out.re()[k] = y[k].real();
        out.im()[k] = y[k].imag();
    }
    out.dropZeroImag();
    return out;
}

M<double> FirlsSineIntegral(const M<double>& x)
{
    MLIB_FUNCTION("FirlsSineIntegral");
    const int n = x.numel();
    std::vector<double> v(static_cast<size_t>(n));
    std::vector<bool> negative(static_cast<size_t>(n));
    // Zeros are left out of expint, whose value at 0 is Inf; their elements of y are never written
    // here.
    std::vector<int> nonzero;
    for (int k = 0; k < n; ++k) {
        v[k] = x.re()[k];
        negative[k] = v[k] < 0.0;
        if (negative[k])
            v[k] = -v[k];
        if (v[k] != 0.0)
            nonzero.push_back(k);
    }
    M<double> ix(static_cast<int>(nonzero.size()), 1);
    ix.makeComplex();
    for (size_t q = 0; q < nonzero.size(); ++q)
        ix.im()[q] = v[nonzero[q]];
    const M<double> e = expint(ix);
    M<double> y(x.rows(), x.cols());
    for (size_t q = 0; q < nonzero.size(); ++q)
        y.re()[nonzero[q]] = e.imag(static_cast<int>(q) + 1) + pi / 2.0;
    for (int k = 0; k < n; ++k)
        if (negative[k])
            y.re()[k] = -y.re()[k];
    return y;
}
