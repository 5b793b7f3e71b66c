/*
 * Builds filled, identity and range matrices, then reshapes, tiles, flips, permutes and queries
 * them, all stored column-major so that element (r, c) of an m-row matrix sits at c*m + r. The
 * matrix-argument overloads turn their sizes into ints through sizeValue and sizeVector, which
 * reject non-whole values and clamp negatives to 0, then call the int forms. colon counts its
 * elements with a tolerant floor, moves the count by one where the endpoint comparison calls for
 * it, and pins the last value to the limit. Complex matrices carry a separate imaginary array,
 * which each copying routine handles alongside the real one.
 */
#include "mlib/Shape.h"

#include "mlib/Ops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace mlib {

namespace {

// A size given as a number: a whole number (negative counts as 0).
int sizeValue(double v, const char* fn)
{
    // NaN fails the first test and fractions the second; +Inf lies above the int range and errors,
    // while -Inf is whole and negative and so becomes 0, as -3 does.
    if (std::isnan(v) || v != std::floor(v) || v > std::numeric_limits<int>::max())
        error(std::string(fn) + ": size must be a whole number");
    return v < 0.0 ? 0 : static_cast<int>(v);
}

int sizeValue(const M<double>& v, const char* fn)
{
    // Exactly one real element is accepted; an empty or longer matrix errors instead of giving up
    // its first element.
    if (v.numel() != 1 || v.iscomplex())
        error(std::string(fn) + ": a size must be a real scalar");
    return sizeValue(v.re()[0], fn);
}

// A size vector: a scalar n means n x n, [m n] means m x n.
void sizeVector(const M<double>& sz, int& m, int& n, const char* fn)
{
    // Example: [4] gives 4 x 4 and [2 5] gives 2 x 5; an empty or three-element vector errors.
    if (sz.iscomplex() || sz.numel() < 1 || sz.numel() > 2)
        error(std::string(fn) + ": the size must be a scalar or a vector [rows cols]");
    m = sizeValue(sz.re()[0], fn);
    n = sz.numel() == 2 ? sizeValue(sz.re()[1], fn) : m;
}

// The int overloads arrive here unchecked, so negative counts are clamped here, e.g. zeros(-2, 3)
// is 0 x 3.
M<double> filled(int m, int n, double v) { return M<double>(std::max(m, 0), std::max(n, 0), v); }

M<double> identity(int m, int n)
{
    M<double> out(std::max(m, 0), std::max(n, 0));
    const int k = std::min(out.rows(), out.cols());
    for (int d = 0; d < k; ++d)
        out.re()[static_cast<size_t>(d) * out.rows() + d] = 1.0;
    return out;
}

// Tolerant floor and equality for counting range elements (Hagerty's FL5 function): a count
// that rounding put a hair below a whole number is taken as that number.
double tfloor(double x, double ct)
{
    // Example with x = 3.9999999999999996 and ct = 3 eps: t1 becomes ct*4, about 2.7e-15, floor(x
    // + t1) is 4, and 4 - x is below rmax (about 0.5), so 4 is returned; for x = 4.3 the floor
    // gives 4 and 4 - 4.3 is below rmax, so 4 as usual.
    double q = 1.0;
    if (x < 0.0)
        q = 1.0 - ct;
    const double rmax = q / (2.0 - ct);
    double t1 = 1.0 + std::floor(x);
    t1 = (ct / q) * (t1 < 0.0 ? -t1 : t1);
    t1 = std::min(rmax, t1);
    t1 = std::max(ct, t1);
    t1 = std::floor(x + t1);
    if (x <= 0.0 || (t1 - x) < rmax)
        return t1;
    return t1 - 1.0;
}

bool teq(double u, double v, double ct)
{
    // A relative test: u and v count as equal when they differ by less than ct times the larger
    // magnitude.
    const double tu = std::fabs(u), tv = std::fabs(v);
    return std::fabs(u - v) < std::max(tu, tv) * ct;
}

M<double> emptyRow() { return M<double>(1, 0); }

// A filled matrix whose size is given as a size vector, or as two scalars; errors name fn.
M<double> filledOfSize(const M<double>& sz, double value, const char* fn)
{
    int m, n;
    sizeVector(sz, m, n, fn);
    return filled(m, n, value);
}

M<double> filledOfSizes(const M<double>& m, const M<double>& n, double value, const char* fn)
{
    return filled(sizeValue(m, fn), sizeValue(n, fn), value);
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

M<double> zeros(int n) { return filled(n, n, 0.0); }
M<double> zeros(int m, int n) { return filled(m, n, 0.0); }
M<double> zeros(const M<double>& sz) { return filledOfSize(sz, 0.0, "zeros"); }
M<double> zeros(const M<double>& m, const M<double>& n) { return filledOfSizes(m, n, 0.0, "zeros"); }

M<double> ones(int n) { return filled(n, n, 1.0); }
M<double> ones(int m, int n) { return filled(m, n, 1.0); }
M<double> ones(const M<double>& sz) { return filledOfSize(sz, 1.0, "ones"); }
M<double> ones(const M<double>& m, const M<double>& n) { return filledOfSizes(m, n, 1.0, "ones"); }

M<double> eye(int n) { return identity(n, n); }
M<double> eye(int m, int n) { return identity(m, n); }
M<double> eye(const M<double>& sz)
{
    int m, n;
    sizeVector(sz, m, n, "eye");
    return identity(m, n);
}
M<double> eye(const M<double>& m, const M<double>& n)
{
    return identity(sizeValue(m, "eye"), sizeValue(n, "eye"));
}

M<double> colon(double a, double b) { return colon(a, 1.0, b); }

M<double> colon(double base, double inc, double limit)
{
    // NaN in any bound yields a scalar NaN rather than an error.
    if (std::isnan(base) || std::isnan(inc) || std::isnan(limit))
        return M<double>(NaN);
    if (inc == 0.0 || (inc > 0.0 && base > limit) || (inc < 0.0 && base < limit))
        return emptyRow();
    // When the second value already passes the limit there is one element, whatever the
    // rounding of the count below would say.
    if ((limit <= base && base + inc < limit) || (limit >= base && base + inc > limit))
        return M<double>(base);
    // At least two elements remain at this point, so an infinite bound or step would make the
    // count unbounded; 1:Inf:5, for instance, already returned 1 above.
    if (!std::isfinite(base) || !std::isfinite(inc) || !std::isfinite(limit))
        error("colon: range has an infinite number of elements");
    const double ct = 3.0 * eps;
    // (limit - base + inc) / inc is the element count before rounding; a quotient such as
    // 3.9999999999999996 is taken as 4 by tfloor.
    const double tmp = tfloor((limit - base + inc) / inc, ct);
    // The negated test also catches a NaN count, and the bound keeps n within the int column count
    // used below.
    if (!(tmp < static_cast<double>(std::numeric_limits<int>::max()) - 1.0))
        error("colon: range has too many elements");
    long long n = tmp > 0.0 ? static_cast<long long>(tmp) : 0;
    // The last value we would stop on decides: a count that rounding put one off is mended.
    if (!teq(base + static_cast<double>(n - 1) * inc, limit, ct)) {
        if (teq(base + static_cast<double>(n - 2) * inc, limit, ct))
            --n;
        else if (teq(base + static_cast<double>(n) * inc, limit, ct))
            ++n;
    }
    if (n <= 0)
        return emptyRow();
    M<double> out(1, static_cast<int>(n));
    double* o = out.re();
    o[0] = base;
    // Interior elements come from base + k*inc rather than repeated addition, so rounding does not
    // build up.
    for (long long k = 1; k < n - 1; ++k)
        o[k] = base + static_cast<double>(k) * inc;
    if (n > 1) {
        // The last value never passes the limit.
        double last = base + static_cast<double>(n - 1) * inc;
        // For 0:0.1:0.3 the computed last value 0.30000000000000004 is at or past the limit and is
        // replaced by 0.3 exactly.
        if ((inc > 0.0 && last >= limit) || (inc < 0.0 && last <= limit))
            last = limit;
        // With a whole base and step the last value is forced to be whole, undoing any drift in
        // the multiplication.
        if (base == std::round(base) && inc == std::round(inc))
            last = std::round(last);
        o[n - 1] = last;
    }
    return out;
}

M<double> colon(const M<double>& a, const M<double>& b)
{
    // Only the first element of each argument is used, and an empty bound gives a 1 x 0 row.
    if (a.isempty() || b.isempty())
        return emptyRow();
    return colon(a.re()[0], 1.0, b.re()[0]);
}

M<double> colon(const M<double>& a, const M<double>& step, const M<double>& b)
{
    if (a.isempty() || step.isempty() || b.isempty())
        return emptyRow();
    return colon(a.re()[0], step.re()[0], b.re()[0]);
}

// ---- diagonals, shape changes, copies ---------------------------------------------------------------

M<double> diag(const M<double>& x, int k)
{
    const bool cx = x.iscomplex();
    // A 0 x 0 input gives 0 x 0 for any k; 1 x 0 and 0 x 1 inputs go to the vector branch below.
    if (x.rows() == 0 && x.cols() == 0)
        return M<double>();
    if (x.rows() == 1 || x.cols() == 1) {
        const int len = x.numel();
        const int ak = k < 0 ? -k : k;
        const int n = len + ak;
        // An empty vector with k = 0 gives 0 x 0; with k = 2 it gives 2 x 2 zeros.
        if (len == 0 && k == 0)
            return M<double>();
        M<double> out(n, n);
        if (cx)
            out.makeComplex();
        // Example: diag([a b], 1) gives n = 3, r0 = 0 and c0 = 1, which places a at (0,1) and b at
        // (1,2).
        const int r0 = k < 0 ? ak : 0, c0 = k > 0 ? ak : 0;
        for (int e = 0; e < len; ++e) {
            const size_t at = static_cast<size_t>(c0 + e) * n + (r0 + e);
            out.re()[at] = x.re()[e];
            if (cx)
                out.im()[at] = x.im()[e];
        }
        return out;
    }
    const int r0 = k < 0 ? -k : 0, c0 = k > 0 ? k : 0;
    // Example: for a 3 x 2 matrix and k = -1, r0 = 1 and len = min(2, 2) = 2; for k = 5 the
    // minimum is negative and the max makes len 0, so the result is 0 x 1.
    const int len = std::max(0, std::min(x.rows() - r0, x.cols() - c0));
    M<double> out(len, 1);
    if (cx)
        out.makeComplex();
    for (int e = 0; e < len; ++e) {
        const size_t at = static_cast<size_t>(c0 + e) * x.rows() + (r0 + e);
        out.re()[e] = x.re()[at];
        if (cx)
            out.im()[e] = x.im()[at];
    }
    return out;
}

M<double> reshape(M<double> x, int m, int n)
{
    if (m < 0 || n < 0)
        error("reshape: size must be non-negative");
    // The product is taken in long long so that a large m * n cannot overflow before the compare.
    if (static_cast<long long>(m) * n != x.numel())
        error("reshape: can't reshape " + std::to_string(x.rows()) + "x" + std::to_string(x.cols()) +
              " array to " + std::to_string(m) + "x" + std::to_string(n) + " array");
    x.reshapeInPlace(m, n);
    // The result is always numeric, even when x was logical.
    x.setLogical(false);
    return x;
}

M<double> reshape(M<double> x, const M<double>& m, const M<double>& n)
{
    if (m.isempty() && n.isempty())
        error("reshape: only one size may be left empty");
    if (m.isempty() || n.isempty()) {
        const int known = sizeValue(m.isempty() ? n : m, "reshape");
        // known == 0 is rejected before the modulo and the division. Example: 12 elements with m
        // empty and n = 3 give other = 4 and a 4 x 3 result.
        if (known == 0 || x.numel() % known != 0)
            error("reshape: the element count " + std::to_string(x.numel()) + " is not divisible by " +
                  std::to_string(known));
        const int other = x.numel() / known;
        return m.isempty() ? reshape(std::move(x), other, known) : reshape(std::move(x), known, other);
    }
    return reshape(std::move(x), sizeValue(m, "reshape"), sizeValue(n, "reshape"));
}

M<double> reshape(M<double> x, const M<double>& sz)
{
    if (sz.numel() != 2 || sz.iscomplex())
        error("reshape: the size must be a vector [rows cols]");
    return reshape(std::move(x), sizeValue(sz.re()[0], "reshape"), sizeValue(sz.re()[1], "reshape"));
}

M<double> repmat(const M<double>& x, int m, int n)
{
    m = std::max(m, 0);
    n = std::max(n, 0);
    const int r = x.rows(), c = x.cols();
    // The element count is formed in long long, so an oversized result errors instead of wrapping
    // the int sizes R and C.
    if (static_cast<long long>(r) * m * c * n > std::numeric_limits<int>::max())
        error("repmat: result too large");
    const int R = r * m, C = c * n;
    M<double> out(R, C);
    const bool cx = x.iscomplex();
    if (cx)
        out.makeComplex();
    // An empty result, including one with m or n clamped to 0, returns before any copying.
    if (out.isempty())
        return out;
    // Build the first block column (x repeated down), then copy it across.
    for (int cc = 0; cc < c; ++cc)
        for (int t = 0; t < m; ++t) {
            // Column cc of x goes to rows t*r through t*r + r - 1 of column cc of out, which fills
            // the first c columns.
            const size_t src = static_cast<size_t>(cc) * r;
            const size_t dst = static_cast<size_t>(cc) * R + static_cast<size_t>(t) * r;
            std::copy_n(x.re() + src, r, out.re() + dst);
            if (cx)
                std::copy_n(x.im() + src, r, out.im() + dst);
        }
    // In column-major storage the first c columns form one contiguous block of R*c values, copied
    // whole for each further tile across. Example: a 2 x 3 matrix tiled 2 by 2 gives R = 4, C = 6
    // and a block of 12 values.
    const size_t block = static_cast<size_t>(R) * c;
    for (int t = 1; t < n; ++t) {
        std::copy_n(out.re(), block, out.re() + t * block);
        if (cx)
            std::copy_n(out.im(), block, out.im() + t * block);
    }
    return out;
}

M<double> repmat(const M<double>& x, const M<double>& m, const M<double>& n)
{
    return repmat(x, sizeValue(m, "repmat"), sizeValue(n, "repmat"));
}

M<double> repmat(const M<double>& x, const M<double>& mn)
{
    int m, n;
    sizeVector(mn, m, n, "repmat");
    return repmat(x, m, n);
}

M<double> flipud(const M<double>& x)
{
    M<double> out = x;
    const int r = x.rows();
    // Each column is contiguous, so reversing it in place flips the rows.
    for (int c = 0; c < x.cols(); ++c) {
        const size_t at = static_cast<size_t>(c) * r;
        std::reverse(out.re() + at, out.re() + at + r);
        if (out.iscomplex())
            std::reverse(out.im() + at, out.im() + at + r);
    }
    return out;
}

M<double> fliplr(const M<double>& x)
{
    M<double> out = x;
    const int r = x.rows(), cols = x.cols();
    // Only the first half of the columns is swapped with its mirror; in an odd count the middle
    // column stays put.
    for (int c = 0; c < cols / 2; ++c) {
        const size_t a = static_cast<size_t>(c) * r, b = static_cast<size_t>(cols - 1 - c) * r;
        std::swap_ranges(out.re() + a, out.re() + a + r, out.re() + b);
        if (out.iscomplex())
            std::swap_ranges(out.im() + a, out.im() + a + r, out.im() + b);
    }
    return out;
}

namespace {
// True when the order swaps the two dimensions; checks that it is a permutation that leaves
// dimensions 3 and on in their places.
bool swapsDims(const M<double>& order, const char* fn)
{
    if (order.iscomplex() || order.numel() < 2)
        error(std::string(fn) + ": the order must name both dimensions of the matrix");
    const double* p = order.re();
    // Entries from the third onward must equal their own 1-based position, so [2 1 3] passes and
    // [1 2 4] errors.
    for (int k = 2; k < order.numel(); ++k)
        if (p[k] != k + 1)
            error(std::string(fn) + ": a matrix has two dimensions; only [1 2] and [2 1] are possible");
    if (p[0] == 1 && p[1] == 2)
        return false;
    if (p[0] == 2 && p[1] == 1)
        return true;
    error(std::string(fn) + ": the order is not a permutation of the dimensions");
    return false;
}
}  // namespace

M<double> permute(const M<double>& x, const M<double>& order)
{
    return swapsDims(order, "permute") ? transpose(x) : x;
}

M<double> ipermute(const M<double>& x, const M<double>& order)
{
    // Both orders of two dimensions are their own inverse.
    return swapsDims(order, "ipermute") ? transpose(x) : x;
}

// ---- shape queries ---------------------------------------------------------------------------------

M<double> size(const M<double>& x)
{
    return M<double>::fromData(1, 2, {static_cast<double>(x.rows()), static_cast<double>(x.cols())});
}

M<double> size(const M<double>& x, int dim)
{
    if (dim < 1)
        error("size: requested dimension DIM (= " + std::to_string(dim) + ") out of range");
    // Any dimension above 2 has size 1.
    return M<double>(dim == 1 ? x.rows() : dim == 2 ? x.cols() : 1);
}

M<double> size(const M<double>& x, M<double>& cols)
{
    cols = M<double>(x.cols());
    return M<double>(x.rows());
}

M<double> length(const M<double>& x) { return M<double>(x.length()); }

M<double> numel(const M<double>& x) { return M<double>(x.numel()); }

M<double> isempty(const M<double>& x)
{
    M<double> out(x.isempty() ? 1.0 : 0.0);
    out.setLogical(true);
    return out;
}

M<double> isequal(const M<double>& a, const M<double>& b)
{
    // Sizes are compared first; the loops stop at the first differing element, and NaN never
    // compares equal.
    bool eq = a.rows() == b.rows() && a.cols() == b.cols();
    const size_t n = static_cast<size_t>(a.numel());
    const double* ar = a.re();
    const double* br = b.re();
    for (size_t k = 0; eq && k < n; ++k)
        eq = ar[k] == br[k];
    if (eq && (a.iscomplex() || b.iscomplex())) {
        const double* ai = a.im();
        const double* bi = b.im();
        for (size_t k = 0; eq && k < n; ++k)
            eq = (ai ? ai[k] : 0.0) == (bi ? bi[k] : 0.0);
    }
    M<double> out(eq ? 1.0 : 0.0);
    out.setLogical(true);
    return out;
}

M<double> isequal(const M<double>& a, const M<double>& b, const M<double>& c)
{
    // Both comparisons are made against a, so all three must match.
    M<double> out(isequal(a, b).re()[0] != 0.0 && isequal(a, c).re()[0] != 0.0 ? 1.0 : 0.0);
    out.setLogical(true);
    return out;
}

M<double> nextpow2(const M<double>& x)
{
    if (x.iscomplex())
        error("nextpow2: X must be real");
    M<double> out(x.rows(), x.cols());
    const double* p = x.re();
    double* o = out.re();
    for (size_t k = 0, n = static_cast<size_t>(x.numel()); k < n; ++k) {
        // The magnitude is used, so a negative value gives the same result as its absolute value.
        const double v = std::fabs(p[k]);
        if (!std::isfinite(v)) {
            o[k] = v;   // Inf and NaN pass through
            continue;
        }
        int e = 0;
        const double f = std::frexp(v, &e);   // v = f * 2^e, f in [0.5, 1)
        // Example: 8 is 0.5 * 2^4, so the exact power gives 4 - 1 = 3; 5 is 0.625 * 2^3, which
        // also gives 3.
        o[k] = f == 0.5 ? e - 1 : e;
        // Zero is set to 0 explicitly rather than left to frexp's exponent.
        if (v == 0.0)
            o[k] = 0.0;
    }
    return out;
}

}  // namespace mlib
