/*
 * Implements the operators of M<double>. Element-wise arithmetic, comparisons and logical
 * operations all go through three local templates. Each template fixes the result shape, reads a 1
 * x 1 operand with a zero stride, and takes either a real fast path or a complex path. Matrix
 * products pass the column-major storage to Eigen, division by a non-scalar goes to mrdivide, and
 * mpower builds integer powers by repeated squaring. The rvalue overloads of + and - reuse the
 * left operand's storage when shape and type allow it, and the compound assignments rely on that
 * reuse.
 */
#include "mlib/Ops.h"
#include "mlib/InPlace.h"

#include "mlib/EigenBridge.h"
#include <cmath>

namespace mlib {

namespace {

// Result size of an element-wise operation with scalar expansion.
void binaryShape(const M<double>& a, const M<double>& b, int& rows, int& cols, const char* what)
{
    // Any operand pair that expandedShape rejects raises the size error named by what; otherwise
    // rows and cols give the size of every element-wise result below.
    if (!expandedShape(a, b, rows, cols))
        throwSizeError(what);
}

// Applies fr to real element pairs or fc to complex ones. A 1 x 1 operand gets stride 0, so k * sa
// keeps reading its single element: for a = 2 (1 x 1) and a 2 x 3 b, sa = 0, sb = 1 and o[k] =
// fr(ar[0], br[k]) for k = 0..5. complexNeeded forces the complex path for real inputs, which
// power needs for negative bases.
template <class FR, class FC>
M<double> binary(const M<double>& a, const M<double>& b, FR fr, FC fc, const char* what,
                 bool complexNeeded = false)
{
    int rows, cols;
    binaryShape(a, b, rows, cols, what);
    M<double> out(rows, cols);
    const size_t n = static_cast<size_t>(rows) * cols;
    const size_t sa = a.numel() == 1 ? 0 : 1, sb = b.numel() == 1 ? 0 : 1;
    const double* ar = a.re();
    const double* br = b.re();
    double* o = out.re();
    if (a.isreal() && b.isreal() && !complexNeeded) {
        // The unstrided loop serves the common case where neither operand is expanded.
        if (sa && sb)
            for (size_t k = 0; k < n; ++k)
                o[k] = fr(ar[k], br[k]);
        else
            for (size_t k = 0; k < n; ++k)
                o[k] = fr(ar[k * sa], br[k * sb]);
        return out;
    }
    out.makeComplex();
    const double* ai = a.im();
    const double* bi = b.im();
    double* oi = out.im();
    for (size_t k = 0; k < n; ++k) {
        // A real operand has no imaginary array (im() is null), so its imaginary part is read as
        // 0.
        const cplx x(ar[k * sa], ai ? ai[k * sa] : 0.0);
        const cplx y(br[k * sb], bi ? bi[k * sb] : 0.0);
        const cplx z = fc(x, y);
        o[k] = z.real();
        oi[k] = z.imag();
    }
    out.dropZeroImag();
    return out;
}

// Evaluates f on the real parts with the same zero-stride expansion as binary and marks the result
// logical. With bothParts set and either operand complex, an element is true only when f holds for
// the real parts and also for the imaginary parts, a missing array reading as 0. Only == asks for
// this, so ordering comparisons look at real parts alone.
template <class F>
M<double> compare(const M<double>& a, const M<double>& b, F f, const char* what, bool bothParts = false)
{
    int rows, cols;
    binaryShape(a, b, rows, cols, what);
    M<double> out(rows, cols);
    const size_t n = static_cast<size_t>(rows) * cols;
    const size_t sa = a.numel() == 1 ? 0 : 1, sb = b.numel() == 1 ? 0 : 1;
    const double* ar = a.re();
    const double* br = b.re();
    const double* ai = a.im();
    const double* bi = b.im();
    double* o = out.re();
    for (size_t k = 0; k < n; ++k) {
        bool v = f(ar[k * sa], br[k * sb]);
        if (bothParts && (ai || bi))
            v = f(ar[k * sa], br[k * sb]) && f(ai ? ai[k * sa] : 0.0, bi ? bi[k * sb] : 0.0);
        o[k] = v ? 1.0 : 0.0;
    }
    out.setLogical(true);
    return out;
}

// An element is true when either part is non-zero; NaN != 0.0 holds, so NaN is true here.
bool truth(const M<double>& a, size_t k)
{
    return a.re()[k] != 0.0 || (a.im() && a.im()[k] != 0.0);
}

// Combines the truth values of the expanded element pairs with f; k * sa maps every output
// position back to the single element of a 1 x 1 operand.
template <class F>
M<double> logical(const M<double>& a, const M<double>& b, F f, const char* what)
{
    int rows, cols;
    binaryShape(a, b, rows, cols, what);
    M<double> out(rows, cols);
    const size_t n = static_cast<size_t>(rows) * cols;
    const size_t sa = a.numel() == 1 ? 0 : 1, sb = b.numel() == 1 ? 0 : 1;
    for (size_t k = 0; k < n; ++k)
        out.re()[k] = f(truth(a, k * sa), truth(b, k * sb)) ? 1.0 : 0.0;
    out.setLogical(true);
    return out;
}

using EMat = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;
const auto toComplex = detail::toComplexEigen;
const auto fromComplex = detail::fromComplexEigen;

}  // namespace

M<double> operator+(const M<double>& a, const M<double>& b)
{
    return binary(a, b, [](double x, double y) { return x + y; }, [](cplx x, cplx y) { return x + y; }, "plus");
}

M<double> operator-(const M<double>& a, const M<double>& b)
{
    return binary(a, b, [](double x, double y) { return x - y; }, [](cplx x, cplx y) { return x - y; }, "minus");
}

// Adds into a's buffer only when both operands are real, have equal shape and a is not logical,
// since a logical a would carry its flag onto a numeric sum. A 1 x 1 b or a complex operand needs
// the general path. The cast selects the copying overload, so this is no recursion.
M<double> operator+(M<double>&& a, const M<double>& b)
{
    if (a.isreal() && b.isreal() && a.rows() == b.rows() && a.cols() == b.cols() && !a.islogical()) {
        double* o = a.re();
        const double* p = b.re();
        for (int k = 0, n = a.numel(); k < n; ++k)
            o[k] += p[k];
        return std::move(a);
    }
    return static_cast<const M<double>&>(a) + b;
}

// Same conditions as the in-place +, subtracting b's elements from a's buffer.
M<double> operator-(M<double>&& a, const M<double>& b)
{
    if (a.isreal() && b.isreal() && a.rows() == b.rows() && a.cols() == b.cols() && !a.islogical()) {
        double* o = a.re();
        const double* p = b.re();
        for (int k = 0, n = a.numel(); k < n; ++k)
            o[k] -= p[k];
        return std::move(a);
    }
    return static_cast<const M<double>&>(a) - b;
}

// Negation gives a numeric result even for a logical input, so the flag is cleared before both
// parts change sign.
M<double> operator-(const M<double>& a)
{
    M<double> out = a;
    out.setLogical(false);
    for (double& v : out.reVec())
        v = -v;
    for (double& v : out.imVec())
        v = -v;
    return out;
}

// Clears the logical flag, so true/false values come back as ordinary numbers.
M<double> operator+(const M<double>& a)
{
    M<double> out = a;
    out.setLogical(false);
    return out;
}

// Moving *this into the rvalue overload lets a += b reuse this matrix's storage whenever that
// overload can work in place.
M<double>& M<double>::operator+=(const M<double>& b)
{
    *this = std::move(*this) + b;
    return *this;
}

M<double>& M<double>::operator-=(const M<double>& b)
{
    *this = std::move(*this) - b;
    return *this;
}

// A 1 x 1 operand makes this an element-wise product. For real operands Eigen maps the
// column-major buffers and writes A * B straight into out; noalias holds because out is a new
// matrix distinct from both inputs.
M<double> operator*(const M<double>& a, const M<double>& b)
{
    if (a.numel() == 1 || b.numel() == 1)
        return times(a, b);
    if (a.cols() != b.rows())
        error("Inner matrix dimensions must agree");
    if (a.isreal() && b.isreal()) {
        M<double> out(a.rows(), b.cols());
        Eigen::Map<const EMat> A(a.re(), a.rows(), a.cols());
        Eigen::Map<const EMat> B(b.re(), b.rows(), b.cols());
        Eigen::Map<EMat> C(out.re(), out.rows(), out.cols());
        C.noalias() = A * B;
        return out;
    }
    return fromComplex(toComplex(a) * toComplex(b));
}

// A 1 x 1 divisor divides element by element; any other divisor means matrix right division.
M<double> operator/(const M<double>& a, const M<double>& b)
{
    if (b.numel() == 1)
        return rdivide(a, b);
    return mrdivide(a, b);
}

M<double> times(const M<double>& a, const M<double>& b)
{
    return binary(a, b, [](double x, double y) { return x * y; }, [](cplx x, cplx y) { return x * y; }, "times");
}

M<double> rdivide(const M<double>& a, const M<double>& b)
{
    return binary(
        a, b, [](double x, double y) { return x / y; },
        [](cplx x, cplx y) {
            // Division by a real number keeps infinities and signed zeros as the real case does.
            if (y.imag() == 0.0)
                return cplx(x.real() / y.real(), x.imag() / y.real());
            return x / y;
        },
        "rdivide");
}

M<double> ldivide(const M<double>& a, const M<double>& b) { return rdivide(b, a); }

// needComplex is decided over whole arrays, not per pair. For a = [-1 4] and b = [2 0.5] there is
// a negative base and a fractional exponent, so every pair runs through the complex lambda, even
// though (-1)^2 and 4^0.5 are real. Infinite exponents do not count as fractional.
M<double> power(const M<double>& a, const M<double>& b)
{
    // A negative base to a non-integer power has a complex result.
    bool needComplex = false;
    if (a.isreal() && b.isreal()) {
        const size_t na = a.numel(), nb = b.numel();
        bool anyNeg = false, anyFrac = false;
        for (size_t k = 0; k < na; ++k)
            anyNeg = anyNeg || a.re()[k] < 0.0;
        for (size_t k = 0; k < nb; ++k)
            anyFrac = anyFrac || (b.re()[k] != std::floor(b.re()[k]) && std::isfinite(b.re()[k]));
        needComplex = anyNeg && anyFrac;
    }
    return binary(
        a, b, [](double x, double y) { return std::pow(x, y); },
        [](cplx x, cplx y) {
            // Keeps real base and exponent on the real pow when the base is non-negative or the
            // exponent is integral, so (-2)^3 stays exactly -8.
            if (y.imag() == 0.0 && x.imag() == 0.0 && (x.real() >= 0.0 || y.real() == std::floor(y.real())))
                return cplx(std::pow(x.real(), y.real()), 0.0);
            // With a complex base, an integral exponent below 1024 in magnitude uses the std::pow
            // overload taking an int; all other cases use the general complex pow.
            if (y.imag() == 0.0 && y.real() == std::floor(y.real()) && std::fabs(y.real()) < 1024)
                return std::pow(x, static_cast<int>(y.real()));
            return std::pow(x, y);
        },
        "power", needComplex);
}

M<double> mpower(const M<double>& a, const M<double>& b)
{
    if (a.numel() == 1 && b.numel() == 1)
        return power(a, b);
    if (b.numel() != 1 || b.iscomplex() || a.rows() != a.cols())
        error("Matrix must be square and the power a scalar");
    const double p = b.re()[0];
    if (p != std::floor(p))
        error("mpower: only integer powers of a matrix are supported");
    long long n = static_cast<long long>(std::fabs(p));
    M<double> base = p < 0 ? mldivide(a, [&] {
        M<double> e(a.rows(), a.cols());
        for (int k = 1; k <= a.rows(); ++k)
            e(k, k) = 1.0;
        return e;
    }()) : a;
    M<double> result(a.rows(), a.cols());
    for (int k = 1; k <= a.rows(); ++k)
        result(k, k) = 1.0;
    while (n > 0) {
        if (n & 1)
            result = result * base;
        n >>= 1;
        // Skips the squaring after the last bit, which would only waste a matrix product.
        if (n)
            base = base * base;
    }
    return result;
}

M<double> operator==(const M<double>& a, const M<double>& b)
{
    return compare(a, b, [](double x, double y) { return x == y; }, "eq", true);
}

// != negates ==, so a comparison with NaN yields 1 here while every other comparison yields 0; the
// logical flag comes from the == result.
M<double> operator!=(const M<double>& a, const M<double>& b)
{
    M<double> e = a == b;
    for (double& v : e.reVec())
        v = v != 0.0 ? 0.0 : 1.0;
    return e;
}

M<double> operator<(const M<double>& a, const M<double>& b)
{
    return compare(a, b, [](double x, double y) { return x < y; }, "lt");
}

M<double> operator<=(const M<double>& a, const M<double>& b)
{
    return compare(a, b, [](double x, double y) { return x <= y; }, "le");
}

M<double> operator>(const M<double>& a, const M<double>& b)
{
    return compare(a, b, [](double x, double y) { return x > y; }, "gt");
}

M<double> operator>=(const M<double>& a, const M<double>& b)
{
    return compare(a, b, [](double x, double y) { return x >= y; }, "ge");
}

M<double> operator&(const M<double>& a, const M<double>& b)
{
    return logical(a, b, [](bool x, bool y) { return x && y; }, "and");
}

M<double> operator|(const M<double>& a, const M<double>& b)
{
    return logical(a, b, [](bool x, bool y) { return x || y; }, "or");
}

M<double> xor_(const M<double>& a, const M<double>& b)
{
    return logical(a, b, [](bool x, bool y) { return x != y; }, "xor");
}

// Non-zero elements, NaN included through truth, become 0 and zeros become 1; the result is
// logical with a's shape.
M<double> operator!(const M<double>& a)
{
    M<double> out(a.rows(), a.cols());
    for (int k = 0; k < a.numel(); ++k)
        out.re()[k] = truth(a, static_cast<size_t>(k)) ? 0.0 : 1.0;
    out.setLogical(true);
    return out;
}

M<double> transpose(const M<double>& a)
{
    // A vector keeps its element order: one copy, not a zeroed array written over.
    if (a.rows() == 1 || a.cols() == 1) {
        M<double> out = a;
        out.reshapeInPlace(a.cols(), a.rows());
        return out;
    }
    M<double> out(a.cols(), a.rows());
    if (a.iscomplex())
        out.makeComplex();
    const int r = a.rows(), c = a.cols();
    // Element (rr, cc) of a sits at cc * r + rr and lands in column rr, row cc of out, whose
    // columns have length c: index rr * c + cc. For a 2 x 3 a, a(2,1) at index 1 goes to index 3,
    // which is out(1,2).
    for (int cc = 0; cc < c; ++cc)
        for (int rr = 0; rr < r; ++rr) {
            out.re()[static_cast<size_t>(rr) * c + cc] = a.re()[static_cast<size_t>(cc) * r + rr];
            if (a.iscomplex())
                out.im()[static_cast<size_t>(rr) * c + cc] = a.im()[static_cast<size_t>(cc) * r + rr];
        }
    out.setLogical(a.islogical());
    return out;
}

// Moves a vector into the result without copying its data; a matrix still needs the rearranging
// copy.
M<double> transpose_inplace(M<double>&& a)
{
    if (a.rows() == 1 || a.cols() == 1) {
        M<double> out = std::move(a);
        out.reshapeInPlace(out.cols(), out.rows());
        return out;
    }
    return transpose(static_cast<const M<double>&>(a));
}

// Negates the imaginary parts after transposing; a real matrix gives the same result as transpose.
M<double> ctranspose(const M<double>& a)
{
    M<double> out = transpose(a);
    for (double& v : out.imVec())
        v = -v;
    return out;
}

// An empty matrix is false even though it holds no zeros; otherwise every element must pass truth,
// so NaN counts as true.
bool istrue(const M<double>& a)
{
    if (a.isempty())
        return false;
    for (size_t k = 0; k < static_cast<size_t>(a.numel()); ++k)
        if (!truth(a, k))
            return false;
    return true;
}

}  // namespace mlib
