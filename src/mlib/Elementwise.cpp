/*
 * Elementwise functions on M<double> matrices that may carry an imaginary part. Each function
 * hands its per-element work to one helper: unary picks realMap or complexMap by whether x is
 * real, and unaryDomain covers functions whose real results exist only on part of the line. test
 * builds logical masks, and binaryReal applies a real two-argument function with scalar expansion.
 * The complex paths end in dropZeroImag, so a result whose imaginary parts are all zero comes back
 * real.
 */
#include "mlib/Elementwise.h"
#include "mlib/InPlace.h"

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace mlib {

namespace {

// These turn the natural log's imaginary part pi into base 10 and base 2: log10(-100) = 2 + (pi/ln
// 10)i, about 2 + 1.364i.
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;

template <class FR>
M<double> realMap(const M<double>& x, FR fr)
{
    M<double> out(x.rows(), x.cols());
    const double* p = x.re();
    double* o = out.re();
    const size_t n = static_cast<size_t>(x.numel());
    for (size_t k = 0; k < n; ++k)
        o[k] = fr(p[k]);
    return out;
}

template <class FC>
M<double> complexMap(const M<double>& x, FC fc)
{
    M<double> out(x.rows(), x.cols());
    out.makeComplex();
    const double* pr = x.re();
    const double* pi_ = x.im();
    double* o = out.re();
    double* oi = out.im();
    const size_t n = static_cast<size_t>(x.numel());
    for (size_t k = 0; k < n; ++k) {
        // A real x has no imaginary vector, so its elements enter fc as (re, 0).
        const cplx z = fc(cplx(pr[k], pi_ ? pi_[k] : 0.0));
        o[k] = z.real();
        oi[k] = z.imag();
    }
    out.dropZeroImag();
    return out;
}

// A function with a real and a complex meaning.
template <class FR, class FC>
M<double> unary(const M<double>& x, FR fr, FC fc)
{
    return x.isreal() ? realMap(x, fr) : complexMap(x, fc);
}

// A function whose real domain is a part of the real line: a real argument with any element
// outside it gives a complex result, whose elements inside the domain still come from the real
// function (so they equal what a real call gives), and the others from outside(v).
template <class FR, class D, class FO, class FC>
M<double> unaryDomain(const M<double>& x, FR fr, D inDomain, FO outside, FC fc)
{
    if (x.iscomplex())
        return complexMap(x, fc);
    const double* p = x.re();
    const size_t n = static_cast<size_t>(x.numel());
    // first stops at the first element outside the domain; with none the all-real path runs, so
    // sqrt([4 9]) stays real while sqrt([4 -9]) becomes complex with 3i in its second place.
    size_t first = 0;
    while (first < n && inDomain(p[first]))
        ++first;
    if (first == n)
        return realMap(x, fr);
    M<double> out(x.rows(), x.cols());
    out.makeComplex();
    double* o = out.re();
    double* oi = out.im();
    for (size_t k = 0; k < n; ++k) {
        if (inDomain(p[k])) {
            o[k] = fr(p[k]);
        } else {
            const cplx z = outside(p[k]);
            o[k] = z.real();
            oi[k] = z.imag();
        }
    }
    out.dropZeroImag();
    return out;
}

template <class F>
M<double> test(const M<double>& x, F f)
{
    M<double> out(x.rows(), x.cols());
    const double* pr = x.re();
    const double* pi_ = x.im();
    double* o = out.re();
    const size_t n = static_cast<size_t>(x.numel());
    for (size_t k = 0; k < n; ++k)
        o[k] = f(pr[k], pi_ ? pi_[k] : 0.0) ? 1.0 : 0.0;
    out.setLogical(true);
    return out;
}

// Real binary function with scalar expansion.
template <class F>
M<double> binaryReal(const M<double>& a, const M<double>& b, F f, const char* name)
{
    if (a.iscomplex() || b.iscomplex())
        error(std::string(name) + ": not defined for complex numbers");
    int rows, cols;
    if (!expandedShape(a, b, rows, cols))
        throwNonconformant(name, a, b);
    M<double> out(rows, cols);
    const size_t n = static_cast<size_t>(rows) * cols;
    // A one-element operand is read with stride 0, so every output element reuses its single
    // value: rem([7 8 9], 2) reads b[0] three times.
    const size_t sa = a.numel() == 1 ? 0 : 1, sb = b.numel() == 1 ? 0 : 1;
    const double* pa = a.re();
    const double* pb = b.re();
    double* o = out.re();
    for (size_t k = 0; k < n; ++k)
        o[k] = f(pa[k * sa], pb[k * sb]);
    return out;
}

// Nearest integer, halves up (the snapping test of rem and mod).
double nint(double x) { return std::isfinite(x) ? std::floor(x + 0.5) : x; }

// x - y*r(x/y) for r = floor (mod) or trunc (rem). When y is not an integer, a quotient within
// a relative eps of an integer is that integer: the remainder of 0.3 by 0.1 is 0, not 0.1 less
// a rounding error. A zero result takes the sign of signOf (y for mod, x for rem).
template <class R>
double remainderOf(double x, double y, R r, bool floored)
{
    double v;
    const double q = x / y;
    // With y = 0.1, q = 0.3/0.1 = 2.9999999999999996 and nint(q) = 3, a relative gap near 1.5e-16,
    // below eps, so v snaps to 0; an integer y never snaps: rem(7, 2) = 7 - 2*3 = 1.
    if (nint(y) != y && std::fabs((q - nint(q)) / nint(q)) < eps) {
        v = 0.0;
    } else {
        // Keeps the product from extended precision, so results match on every target.
        volatile double t = y * r(q);
        v = x - t;
    }
    // copysign matters most for zeros: rem(-6, 3) computes -6 - 3*(-2) = 0 and returns -0.
    if (x != y)
        v = std::copysign(v, floored ? y : x);
    return v;
}

// Direction of z on the unit circle, z/|z|: signC(3+4i) = 0.6+0.8i; a zero z gives 0 instead of
// dividing by zero.
cplx signC(cplx z)
{
    const double a = std::abs(z);
    return a == 0.0 ? cplx(0.0, 0.0) : z / a;
}

}  // namespace

// ---- complex parts ------------------------------------------------------------------------------

M<double> abs(const M<double>& x)
{
    if (x.isreal())
        return realMap(x, [](double v) { return std::fabs(v); });
    M<double> out(x.rows(), x.cols());
    const double* pr = x.re();
    const double* pi_ = x.im();
    double* o = out.re();
    // hypot keeps huge parts from overflowing when squared: hypot(3e200, 4e200) = 5e200.
    for (size_t k = 0, n = static_cast<size_t>(x.numel()); k < n; ++k)
        o[k] = std::hypot(pr[k], pi_[k]);
    return out;
}

M<double> abs_inplace(M<double>&& x)
{
    // Takes over x's storage: moduli overwrite the real parts in place, the imaginary vector is
    // emptied, and the logical flag is cleared so abs of a logical input is numeric.
    M<double> out = std::move(x);
    double* o = out.re();
    const double* pi_ = out.im();
    const size_t n = static_cast<size_t>(out.numel());
    if (pi_) {
        for (size_t k = 0; k < n; ++k)
            o[k] = std::hypot(o[k], pi_[k]);
        out.imVec() = std::vector<double>();
    } else {
        for (size_t k = 0; k < n; ++k)
            o[k] = std::fabs(o[k]);
    }
    out.setLogical(false);
    return out;
}

M<double> angle(const M<double>& x)
{
    M<double> out(x.rows(), x.cols());
    const double* pr = x.re();
    const double* pi_ = x.im();
    double* o = out.re();
    // A real element gets 0 when positive and pi when negative: atan2(0, -2) = pi.
    for (size_t k = 0, n = static_cast<size_t>(x.numel()); k < n; ++k)
        o[k] = std::atan2(pi_ ? pi_[k] : 0.0, pr[k]);
    return out;
}

M<double> conj(const M<double>& x)
{
    M<double> out = x;
    out.setLogical(false);
    // A real x has no imaginary values, so it comes back with its real parts unchanged, only no
    // longer logical.
    for (double& v : out.imVec())
        v = -v;
    return out;
}

M<double> real(const M<double>& x)
{
    // Copies the real parts alone, whatever the imaginary part held.
    return M<double>::fromData(x.rows(), x.cols(), x.reVec());
}

M<double> imag(const M<double>& x)
{
    if (x.isreal())
        return M<double>(x.rows(), x.cols());
    return M<double>::fromData(x.rows(), x.cols(), x.imVec());
}

// ---- powers, exponentials, logarithms ---------------------------------------------------------

M<double> msqrt(const M<double>& x)
{
    // The domain test !(v < 0.0) puts NaN and -0 inside, so they stay on the real path: sqrt(NaN)
    // keeps the matrix real.
    return unaryDomain(
        x, [](double v) { return std::sqrt(v); }, [](double v) { return !(v < 0.0); },
        [](double v) { return cplx(0.0, std::sqrt(-v)); }, [](cplx z) { return std::sqrt(z); });
}

M<double> sqrt(const M<double>& x) { return msqrt(x); }

M<double> exp(const M<double>& x)
{
    return unary(x, [](double v) { return std::exp(v); }, [](cplx z) { return std::exp(z); });
}

M<double> log(const M<double>& x)
{
    // Zero is inside the domain, so log(0) is a real -Inf; log(-e) gives 1 + pi i from the outside
    // branch.
    return unaryDomain(
        x, [](double v) { return std::log(v); }, [](double v) { return !(v < 0.0); },
        [](double v) { return cplx(std::log(-v), pi); }, [](cplx z) { return std::log(z); });
}

M<double> log10(const M<double>& x)
{
    return unaryDomain(
        x, [](double v) { return std::log10(v); }, [](double v) { return !(v < 0.0); },
        [](double v) { return cplx(std::log10(-v), pi / kLn10); }, [](cplx z) { return std::log10(z); });
}

M<double> log2(const M<double>& x)
{
    // std::complex has no log2, so complex input divides the natural log by ln 2; a real -8 takes
    // the outside branch and gives 3 + (pi/ln 2)i, about 3 + 4.532i.
    return unaryDomain(
        x, [](double v) { return std::log2(v); }, [](double v) { return !(v < 0.0); },
        [](double v) { return cplx(std::log2(-v), pi / kLn2); },
        [](cplx z) { return std::log(z) / kLn2; });
}

// ---- trigonometric and hyperbolic --------------------------------------------------------------

M<double> sin(const M<double>& x)
{
    return unary(x, [](double v) { return std::sin(v); }, [](cplx z) { return std::sin(z); });
}

M<double> cos(const M<double>& x)
{
    return unary(x, [](double v) { return std::cos(v); }, [](cplx z) { return std::cos(z); });
}

M<double> tan(const M<double>& x)
{
    return unary(x, [](double v) { return std::tan(v); }, [](cplx z) { return std::tan(z); });
}

// Outside [-1, 1] the real argument follows asin(x) = -i*log(i*x + sqrt(1 - x^2)) with the
// principal square root: asin(2) = pi/2 - 1.317i, asin(-2) = -pi/2 + 1.317i.
M<double> asin(const M<double>& x)
{
    // Only |v| > 1 leaves the domain; NaN and ±1 stay on the real path.
    return unaryDomain(
        x, [](double v) { return std::asin(v); }, [](double v) { return !(std::fabs(v) > 1.0); },
        [](double v) {
            const double s = v > 0.0 ? 1.0 : -1.0;
            return cplx(s * pi / 2.0, -s * std::acosh(std::fabs(v)));
        },
        [](cplx z) { return std::asin(z); });
}

// acos(x) = -i*log(x + i*sqrt(1 - x^2)): acos(2) = 1.317i, acos(-2) = pi - 1.317i.
M<double> acos(const M<double>& x)
{
    return unaryDomain(
        x, [](double v) { return std::acos(v); }, [](double v) { return !(std::fabs(v) > 1.0); },
        [](double v) {
            // Above 1 the result is purely imaginary; below -1 it is pi minus that: acos(-3) = pi
            // - acosh(3)i, about 3.142 - 1.763i.
            return v > 0.0 ? cplx(0.0, std::acosh(v)) : cplx(pi, -std::acosh(-v));
        },
        [](cplx z) { return std::acos(z); });
}

M<double> atan(const M<double>& x)
{
    return unary(x, [](double v) { return std::atan(v); }, [](cplx z) { return std::atan(z); });
}

M<double> atan2(const M<double>& y, const M<double>& x)
{
    // y comes first, as atan2 reads it: atan2(1, 0) = pi/2.
    return binaryReal(y, x, [](double a, double b) { return std::atan2(a, b); }, "atan2");
}

M<double> sinh(const M<double>& x)
{
    return unary(x, [](double v) { return std::sinh(v); }, [](cplx z) { return std::sinh(z); });
}

M<double> cosh(const M<double>& x)
{
    return unary(x, [](double v) { return std::cosh(v); }, [](cplx z) { return std::cosh(z); });
}

M<double> tanh(const M<double>& x)
{
    return unary(x, [](double v) { return std::tanh(v); }, [](cplx z) { return std::tanh(z); });
}

// ---- rounding and remainders -------------------------------------------------------------------

M<double> round(const M<double>& x)
{
    // std::round takes halves away from zero: round(-2.5) = -3; the complex branch rounds each
    // part on its own.
    return unary(
        x, [](double v) { return std::round(v); },
        [](cplx z) { return cplx(std::round(z.real()), std::round(z.imag())); });
}

M<double> fix(const M<double>& x)
{
    return unary(
        x, [](double v) { return std::trunc(v); },
        [](cplx z) { return cplx(std::trunc(z.real()), std::trunc(z.imag())); });
}

M<double> floor(const M<double>& x)
{
    return unary(
        x, [](double v) { return std::floor(v); },
        [](cplx z) { return cplx(std::floor(z.real()), std::floor(z.imag())); });
}

M<double> ceil(const M<double>& x)
{
    return unary(
        x, [](double v) { return std::ceil(v); },
        [](cplx z) { return cplx(std::ceil(z.real()), std::ceil(z.imag())); });
}

M<double> rem(const M<double>& x, const M<double>& y)
{
    return binaryReal(
        x, y,
        [](double a, double b) {
            // A zero divisor gives NaN here, while mod below returns x itself: mod(5, 0) = 5.
            if (b == 0.0)
                return NaN;
            // trunc gives rem the sign of x: rem(-7, 3) = -7 - 3*(-2) = -1, where mod's floor
            // gives mod(-7, 3) = -7 - 3*(-3) = 2.
            return remainderOf(a, b, [](double q) { return std::trunc(q); }, false);
        },
        "rem");
}

M<double> mod(const M<double>& x, const M<double>& y)
{
    return binaryReal(
        x, y,
        [](double a, double b) {
            if (b == 0.0)
                return a;
            return remainderOf(a, b, [](double q) { return std::floor(q); }, true);
        },
        "mod");
}

M<double> sign(const M<double>& x)
{
    // NaN fails all three comparisons and comes back as itself; -0 equals 0 and gives +0.
    return unary(
        x, [](double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : (v == 0.0 ? 0.0 : v)); },
        [](cplx z) { return signC(z); });
}

// ---- tests --------------------------------------------------------------------------------------

M<double> isnan(const M<double>& x)
{
    // A complex element counts as NaN when either part is; a real x supplies 0 for the imaginary
    // part.
    return test(x, [](double r, double i) { return std::isnan(r) || std::isnan(i); });
}

M<double> isinf(const M<double>& x)
{
    return test(x, [](double r, double i) { return std::isinf(r) || std::isinf(i); });
}

M<double> isfinite(const M<double>& x)
{
    // Finite means both parts finite, so 1 + Inf i gives 0.
    return test(x, [](double r, double i) { return std::isfinite(r) && std::isfinite(i); });
}

M<double> finite(const M<double>& x) { return isfinite(x); }

}  // namespace mlib
