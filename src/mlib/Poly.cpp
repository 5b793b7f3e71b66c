/*
 * Handles polynomials stored as coefficient rows in descending powers. poly multiplies out linear
 * factors, taken from a vector of roots or from the eigenvalues of a square matrix. roots strips
 * zero coefficients and takes the eigenvalues of a companion matrix. polyval evaluates by Horner's
 * scheme. Real inputs stay in double arithmetic; complex ones go through std::complex vectors from
 * complexValues.
 */
#include "mlib/Poly.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mlib/LinAlg.h"

namespace mlib {

namespace {

bool isVectorOrEmpty(const M<double>& x)
{
    return x.isempty() || x.rows() == 1 || x.cols() == 1;
}

// A real matrix has no imaginary array, so its values get imaginary part 0.
std::vector<cplx> complexValues(const M<double>& x)
{
    std::vector<cplx> v(static_cast<size_t>(x.numel()));
    for (int k = 0; k < x.numel(); ++k)
        v[k] = cplx(x.re()[k], x.im() ? x.im()[k] : 0.0);
    return v;
}

// True when the non-real values pair up as exact conjugates (a polynomial with such roots
// has real coefficients, and rounding must not leave imaginary dust on them).
bool conjugatePairs(const std::vector<cplx>& v)
{
    // Real values are skipped. For v = {1+2i, 1-2i, 3}, pos and neg both hold {1+2i}, so the test
    // passes. Sorting both lists by real then imaginary part lets pairs listed in any order match.
    // Equality is exact, so roots that are conjugate only up to rounding give false.
    std::vector<cplx> pos, neg;
    for (const cplx& z : v) {
        if (z.imag() > 0)
            pos.push_back(z);
        else if (z.imag() < 0)
            neg.push_back(std::conj(z));
    }
    if (pos.size() != neg.size())
        return false;
    const auto less = [](const cplx& a, const cplx& b) {
        return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
    };
    std::sort(pos.begin(), pos.end(), less);
    std::sort(neg.begin(), neg.end(), less);
    return pos == neg;
}

}  // namespace

M<double> poly(const M<double>& x)
{
    MLIB_FUNCTION("poly");
    if (x.isempty())
        return M<double>(1.0);
    M<double> r;
    if (x.rows() == 1 || x.cols() == 1)
        r = x;
    else if (x.rows() == x.cols())
        r = eig(x);
    else
        error("poly: input must be a vector or a square matrix");

    const int n = r.numel();
    M<double> y(1, n + 1);
    y.re()[0] = 1.0;
    if (r.isreal()) {
        double* c = y.re();
        const double* v = r.re();
        // Each root multiplies the coefficients by (s - v[k]). m runs downward so that c[m - 1]
        // still holds its old value when c[m] is updated. Roots [2 3]: [1 0 0] becomes [1 -2 0],
        // then c[2] = 0 - 3*(-2) = 6 and c[1] = -2 - 3 = -5, giving [1 -5 6].
        for (int k = 0; k < n; ++k)
            for (int m = k + 1; m >= 1; --m)
                c[m] -= v[k] * c[m - 1];
        return y;
    }
    const std::vector<cplx> v = complexValues(r);
    std::vector<cplx> c(static_cast<size_t>(n) + 1, cplx(0.0));
    c[0] = 1.0;
    for (int k = 0; k < n; ++k)
        for (int m = k + 1; m >= 1; --m)
            c[m] -= v[k] * c[m - 1];
    // A real input matrix whose eigenvalues came out complex, or exactly paired conjugate roots,
    // keep only the real parts, so no imaginary rounding residue remains.
    const bool real = x.isreal() || conjugatePairs(v);
    if (!real)
        y.makeComplex();
    for (int m = 0; m <= n; ++m) {
        y.re()[m] = c[m].real();
        if (!real)
            y.im()[m] = c[m].imag();
    }
    return y;
}

M<double> roots(const M<double>& p)
{
    MLIB_FUNCTION("roots");
    if (!isVectorOrEmpty(p))
        error("roots: input must be a vector");
    const int n = p.numel();
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(p.re()[k]) || (p.im() && !std::isfinite(p.im()[k])))
            error("roots: inputs must not contain Inf or NaN");
    const std::vector<cplx> v = complexValues(p);
    // Leading zero coefficients do not change the roots. Each trailing zero is a factor s, that is
    // a root at 0. For p = [0 1 -3 2 0]: first = 1, last = 3, order = 2, trailing = 1.
    int first = 0, last = n - 1;
    while (first < n && v[first] == 0.0)
        ++first;
    if (first == n)
        return M<double>();
    while (v[last] == 0.0)
        --last;
    const int trailing = n - 1 - last;   // roots at 0
    const int order = last - first;       // degree after stripping
    // r is zero-filled, so the trailing roots at 0 take its last entries once the eigenvalues are
    // copied in front.
    M<double> r(order + trailing, 1);
    if (order > 0) {
        // Companion matrix: first row -p(2:end)/p(1), ones below the diagonal.
        M<double> a(order, order);
        if (p.iscomplex())
            a.makeComplex();
        // Column c gets -p(first+1+c)/p(first) in row 0 (index c * order) and a 1 in row c + 1,
        // the subdiagonal. For p = [1 -3 2] this gives [3 -2; 1 0], whose eigenvalues are 1 and 2.
        for (int c = 0; c < order; ++c) {
            const cplx q = -v[first + 1 + c] / v[first];
            a.re()[static_cast<size_t>(c) * order] = q.real();
            if (a.im())
                a.im()[static_cast<size_t>(c) * order] = q.imag();
            if (c + 1 < order)
                a.re()[static_cast<size_t>(c) * order + c + 1] = 1.0;
        }
        const M<double> e = eig(a);
        if (e.iscomplex())
            r.makeComplex();
        std::copy(e.re(), e.re() + order, r.re());
        if (e.iscomplex())
            std::copy(e.im(), e.im() + order, r.im());
    }
    return r;
}

M<double> polyval(const M<double>& p, const M<double>& x)
{
    MLIB_FUNCTION("polyval");
    if (!isVectorOrEmpty(p))
        error("polyval: P must be a vector");
    const int np = p.numel();
    const int nx = x.numel();
    M<double> y(x.rows(), x.cols());
    // An empty p evaluates to zero everywhere, which the zero-filled y already holds.
    if (np == 0)
        return y;
    if (p.isreal() && x.isreal()) {
        const double* c = p.re();
        const double* xv = x.re();
        double* out = y.re();
        // Horner's scheme for p = [1 -5 6] at s = 2: acc runs 1, then 1*2 - 5 = -3, then -3*2 + 6
        // = 0.
        for (int k = 0; k < nx; ++k) {
            const double s = xv[k];
            double acc = c[0];
            for (int m = 1; m < np; ++m)
                acc = acc * s + c[m];
            out[k] = acc;
        }
        return y;
    }
    const std::vector<cplx> c = complexValues(p);
    y.makeComplex();
    for (int k = 0; k < nx; ++k) {
        const cplx s(x.re()[k], x.im() ? x.im()[k] : 0.0);
        cplx acc = c[0];
        for (int m = 1; m < np; ++m)
            acc = acc * s + c[m];
        y.re()[k] = acc.real();
        y.im()[k] = acc.imag();
    }
    y.dropZeroImag();
    return y;
}

}  // namespace mlib
