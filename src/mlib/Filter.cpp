#include "mlib/Filter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace mlib {

namespace {

// Columns of len elements, or one row vector along its length.
struct Layout {
    size_t len;
    int count;
};

Layout layoutOf(const M<double>& x)
{
    if (x.rows() == 1 && x.cols() != 1)
        return {static_cast<size_t>(x.cols()), 1};
    return {static_cast<size_t>(x.rows()), x.cols()};
}

// ---- filter ---------------------------------------------------------------------------------

// Direct form II transposed with N delays, N fixed and the update unrolled so that the state
// stays in registers (twice as fast as a loop over a state array): the loop runs once per
// sample of every measured channel, 16.7 M samples each. In gives sample k of the input, Out
// takes sample k of the output; both are inlined, so a plain array costs no more than before.
template <int N, class In, class Out>
void df2tFixed(const double* b, const double* a, In in, Out out, size_t len)
{
    double z[N + 1] = {};
    for (size_t k = 0; k < len; ++k) {
        const double xk = in(k);
        const double yk = b[0] * xk + z[0];
#pragma GCC unroll 32
        for (int j = 0; j < N; ++j)
            z[j] = b[j + 1] * xk + z[j + 1] - a[j + 1] * yk;
        out(k, yk);
    }
}

template <class T, class In, class Out>
void df2tAny(const T* b, const T* a, int order, In in, Out out, size_t len)
{
    std::vector<T> z(static_cast<size_t>(order) + 1, T(0));
    for (size_t k = 0; k < len; ++k) {
        const T xk = in(k);
        const T yk = b[0] * xk + z[0];
        for (int j = 0; j < order; ++j)
            z[j] = b[j + 1] * xk + z[j + 1] - a[j + 1] * yk;
        out(k, yk);
    }
}

// The real filter over any input and output, its order chosen at run time.
template <class In, class Out, int... I>
void df2tDispatch(const double* b, const double* a, int order, In in, Out out, size_t len,
                  std::integer_sequence<int, I...>)
{
    bool done = false;
    ((order == I ? (df2tFixed<I>(b, a, in, out, len), done = true) : false) || ...);
    if (!done)
        df2tAny<double>(b, a, order, in, out, len);
}

template <class In, class Out>
void df2tReal(const double* b, const double* a, int order, In in, Out out, size_t len)
{
    df2tDispatch(b, a, order, in, out, len, std::make_integer_sequence<int, 17>());
}

void df2tReal(const double* b, const double* a, int order, const double* x, double* y, size_t len)
{
    df2tReal(b, a, order, [x](size_t k) { return x[k]; }, [y](size_t k, double v) { y[k] = v; }, len);
}

// b and a divided by a(1), both as long as the longer one: the coefficients the kernels take.
void normalise(const M<double>& b, const M<double>& a, std::vector<double>& bn, std::vector<double>& an)
{
    const int nb = b.numel(), na = a.numel();
    const size_t taps = static_cast<size_t>(std::max(na, nb));
    const double a0 = a.re()[0];
    bn.assign(taps, 0.0);
    an.assign(taps, 0.0);
    for (int k = 0; k < nb; ++k)
        bn[k] = b.re()[k] / a0;
    for (int k = 0; k < na; ++k)
        an[k] = a.re()[k] / a0;
}

void checkCoefficients(const M<double>& v, const char* name)
{
    if (!v.isvector())
        error(std::string("filter: ") + name + " must be a non-empty vector");
}

}  // namespace

M<double> filter(const M<double>& b, const M<double>& a, const M<double>& x)
{
    checkCoefficients(b, "B");
    checkCoefficients(a, "A");
    const cplx a0 = a.c(1);
    if (a0 == 0.0)
        error("filter: the first element of A must be nonzero");

    const int nb = b.numel(), na = a.numel();
    const int order = std::max(na, nb) - 1;
    const size_t taps = static_cast<size_t>(order) + 1;
    const Layout L = layoutOf(x);
    M<double> y(x.rows(), x.cols());

    if (b.isreal() && a.isreal()) {
        std::vector<double> bn, an;
        normalise(b, a, bn, an);
        // Real coefficients filter the real and imaginary parts of the data apart.
        for (int c = 0; c < L.count; ++c) {
            const size_t off = static_cast<size_t>(c) * L.len;
            df2tReal(bn.data(), an.data(), order, x.re() + off, y.re() + off, L.len);
        }
        if (x.iscomplex()) {
            y.makeComplex();
            for (int c = 0; c < L.count; ++c) {
                const size_t off = static_cast<size_t>(c) * L.len;
                df2tReal(bn.data(), an.data(), order, x.im() + off, y.im() + off, L.len);
            }
            y.dropZeroImag();
        }
        return y;
    }

    std::vector<cplx> bn(taps, 0.0), an(taps, 0.0), xc(L.len), yc(L.len);
    for (int k = 0; k < nb; ++k)
        bn[k] = b.c(k + 1) / a0;
    for (int k = 0; k < na; ++k)
        an[k] = a.c(k + 1) / a0;
    y.makeComplex();
    for (int c = 0; c < L.count; ++c) {
        const size_t off = static_cast<size_t>(c) * L.len;
        for (size_t k = 0; k < L.len; ++k)
            xc[k] = cplx(x.re()[off + k], x.im() ? x.im()[off + k] : 0.0);
        df2tAny(bn.data(), an.data(), order, [&xc](size_t k) { return xc[k]; },
                [&yc](size_t k, cplx v) { yc[k] = v; }, L.len);
        for (size_t k = 0; k < L.len; ++k) {
            y.re()[off + k] = yc[k].real();
            y.im()[off + k] = yc[k].imag();
        }
    }
    y.dropZeroImag();
    return y;
}

double filterEnergy(const M<double>& b, const M<double>& a, const double* x, size_t len, size_t zeros, double scale,
                    const double* weight)
{
    checkCoefficients(b, "B");
    checkCoefficients(a, "A");
    if (!b.isreal() || !a.isreal())
        error("filterEnergy: the coefficients must be real");
    if (a.re()[0] == 0.0)
        error("filterEnergy: the first element of A must be nonzero");
    std::vector<double> bn, an;
    normalise(b, a, bn, an);
    const int order = static_cast<int>(bn.size()) - 1;
    // The input as filter() would see it: the scaled, weighted samples (as they would have been
    // copied), then the zeros; the squares summed in the order filter()'s output is summed.
    auto in = [=](size_t k) { return k >= len ? 0.0 : weight ? scale * x[k] * weight[k] : x[k]; };
    double sum = 0.0;
    df2tReal(bn.data(), an.data(), order, in, [&sum](size_t, double y) { sum += y * y; }, len + zeros);
    return sum;
}

// ---- upfirdn --------------------------------------------------------------------------------

namespace {

long long positiveInteger(const M<double>& v, const char* name)
{
    const double d = v.isscalar() && v.isreal() ? v.re()[0] : 0.0;
    if (!(d >= 1.0) || d != std::floor(d) || d > static_cast<double>(INT_MAX))
        error(std::string("upfirdn: ") + name + " must be a positive integer");
    return static_cast<long long>(d);
}

// y(m) += sign * sum over k of h(k) x((m q - k) / p), for the k where m q - k is a multiple of p
// that falls on a sample of x: the up-sampled zeros are never multiplied.
void upfirdnAdd(const double* x, long long lx, const double* h, long long lh, long long p, long long q,
                double sign, double* y, long long ly)
{
    for (long long m = 0; m < ly; ++m) {
        const long long t = m * q;
        long long k = std::max(t % p, t - (lx - 1) * p);
        const long long kEnd = std::min(lh - 1, t);
        double acc = 0.0;
        for (; k <= kEnd; k += p)
            acc += h[k] * x[(t - k) / p];
        y[m] += sign * acc;
    }
}

}  // namespace

M<double> upfirdn(const M<double>& x, const M<double>& h, const M<double>& pArg, const M<double>& qArg)
{
    const long long p = positiveInteger(pArg, "P");
    const long long q = positiveInteger(qArg, "Q");
    if (!h.isvector())
        error("upfirdn: H must be a non-empty vector");
    const bool row = x.rows() == 1 && x.cols() > 1;
    const long long lx = row ? x.cols() : x.rows();
    const int count = row ? 1 : x.cols();
    const long long lh = h.numel();
    const long long ly = lx == 0 ? 0 : ((lx - 1) * p + lh + q - 1) / q;
    if (ly * std::max(count, 1) > INT_MAX)
        error("upfirdn: the result is too large");
    M<double> y = row ? M<double>(1, static_cast<int>(ly)) : M<double>(static_cast<int>(ly), count);
    if (ly == 0)
        return y;
    const bool cx = x.iscomplex(), ch = h.iscomplex();
    if (cx || ch)
        y.makeComplex();
    for (int c = 0; c < count; ++c) {
        const double* xr = x.re() + static_cast<size_t>(c) * lx;
        const double* xi = cx ? x.im() + static_cast<size_t>(c) * lx : nullptr;
        double* yr = y.re() + static_cast<size_t>(c) * ly;
        double* yi = y.im() ? y.im() + static_cast<size_t>(c) * ly : nullptr;
        upfirdnAdd(xr, lx, h.re(), lh, p, q, 1.0, yr, ly);
        if (cx) {
            upfirdnAdd(xi, lx, h.re(), lh, p, q, 1.0, yi, ly);
            if (ch)
                upfirdnAdd(xi, lx, h.im(), lh, p, q, -1.0, yr, ly);
        }
        if (ch)
            upfirdnAdd(xr, lx, h.im(), lh, p, q, 1.0, yi, ly);
    }
    y.dropZeroImag();
    return y;
}

// ---- unwrap ---------------------------------------------------------------------------------

M<double> unwrap(const M<double>& x) { return unwrap(x, nop_M); }

M<double> unwrap(const M<double>& x, const M<double>& tolArg)
{
    if (x.iscomplex())
        error("unwrap: X must be real");
    double tol = pi;
    if (!tolArg.isempty()) {
        if (!tolArg.isscalar() || tolArg.iscomplex())
            error("unwrap: TOL must be a real scalar");
        tol = std::fabs(tolArg.re()[0]);
    }
    const double range = 2.0 * pi;
    const Layout L = layoutOf(x);
    M<double> y = x;
    for (int c = 0; c < L.count; ++c) {
        const double* xs = x.re() + static_cast<size_t>(c) * L.len;
        double* ys = y.re() + static_cast<size_t>(c) * L.len;
        double shift = 0.0;
        for (size_t k = 1; k < L.len; ++k) {
            const double d = xs[k - 1] - xs[k];
            const double dir = (d > tol ? 1.0 : 0.0) - (d < -tol ? 1.0 : 0.0);
            // Written as a product so that a NaN difference poisons the shift (0 * NaN).
            shift += std::round(std::fabs(d) / range) * range * dir;
            ys[k] = xs[k] + shift;
        }
    }
    return y;
}

}  // namespace mlib
