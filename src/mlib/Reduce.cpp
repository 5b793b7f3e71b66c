/*
 * Computes reductions, running sums and products, differences, extremes, logical tests, sorting,
 * gradients and norms along the rows or columns of an M<double>. The work is done on slices.
 * lengthAlong and sliceCount give the slice length and count. walk visits the data in storage
 * order and reports slice and position, and at maps a slice position back to a linear index. A dim
 * above 2 makes every element its own slice of length one. The public overloads check dim, pick
 * the default dimension and treat the 0 x 0 cases, then call the shared helpers.
 */
#include "mlib/Reduce.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace mlib {

namespace {

// ---- dimensions ---------------------------------------------------------------------------------

int defaultDim(const M<double>& x)
{
    // Picks the first dimension whose length is not 1: a 1 x 5 row reduces along 2, while a 1 x 1
    // scalar and a 0 x 0 matrix reduce along 1.
    if (x.rows() != 1)
        return 1;
    if (x.cols() != 1)
        return 2;
    return 1;
}

void checkDim(int dim, const char* fn)
{
    // Only dim < 1 is rejected; larger dims are legal and act as singleton dimensions.
    if (dim < 1)
        error(std::string(fn) + ": DIM must be a valid dimension");
}

bool isEmpty00(const M<double>& x) { return x.rows() == 0 && x.cols() == 0; }

// Length along dim, and the number of slices along it.
int lengthAlong(const M<double>& x, int dim) { return dim == 1 ? x.rows() : dim == 2 ? x.cols() : 1; }
int sliceCount(const M<double>& x, int dim) { return dim == 1 ? x.cols() : dim == 2 ? x.rows() : x.numel(); }

// Shape of a reduction's result: the dimension shrinks to one value.
void reducedShape(const M<double>& x, int dim, int& r, int& c)
{
    // A dim above 2 keeps both sizes, so a reduction along 3 has x's shape.
    r = dim == 1 ? 1 : x.rows();
    c = dim == 2 ? 1 : x.cols();
}

// Visits every element in memory order as f(slice, linear index, position along dim). Within
// a slice the positions come in increasing order, so a running reduction per slice sees its
// elements in order while the data is read once, front to back (also along dimension 2).
template <class F>
void walk(const M<double>& x, int dim, F f)
{
    const int rows = x.rows(), cols = x.cols();
    if (dim == 1) {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                f(c, static_cast<size_t>(c) * rows + r, r);
    } else if (dim == 2) {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                f(r, static_cast<size_t>(c) * rows + r, c);
    } else {
        for (int k = 0, n = x.numel(); k < n; ++k)
            f(k, static_cast<size_t>(k), 0);
    }
}

// Position of element p of slice s (0-based) in the data.
size_t at(const M<double>& x, int dim, int s, int p)
{
    // For dim 1, slice s is column s and p its row. For dim 2, slice s is row s and p its column,
    // one full column of rows elements apart.
    if (dim == 1)
        return static_cast<size_t>(s) * x.rows() + p;
    if (dim == 2)
        return static_cast<size_t>(p) * x.rows() + s;
    return static_cast<size_t>(s);
}

M<double> logicalScalar(bool v)
{
    M<double> out(v ? 1.0 : 0.0);
    out.setLogical(true);
    return out;
}

// ---- sums and products --------------------------------------------------------------------------

M<double> sumAlong(const M<double>& x, int dim)
{
    // out starts at zero, so a slice of length 0 sums to 0: a 0 x 3 summed along 1 gives 1 x 3
    // zeros. Imaginary parts are summed in a second pass.
    int r, c;
    reducedShape(x, dim, r, c);
    M<double> out(r, c);
    double* o = out.re();
    const double* p = x.re();
    walk(x, dim, [&](int s, size_t k, int) { o[s] += p[k]; });
    if (x.iscomplex()) {
        out.makeComplex();
        double* oi = out.im();
        const double* pi_ = x.im();
        walk(x, dim, [&](int s, size_t k, int) { oi[s] += pi_[k]; });
        out.dropZeroImag();
    }
    return out;
}

M<double> prodAlong(const M<double>& x, int dim)
{
    int r, c;
    reducedShape(x, dim, r, c);
    // Products start from 1, so an empty slice multiplies to 1.
    M<double> out(r, c, 1.0);
    double* o = out.re();
    const double* p = x.re();
    if (x.isreal()) {
        walk(x, dim, [&](int s, size_t k, int) { o[s] *= p[k]; });
        return out;
    }
    out.makeComplex();
    double* oi = out.im();
    const double* pi_ = x.im();
    // Complex steps are multiplied as whole numbers, because each step mixes both parts.
    walk(x, dim, [&](int s, size_t k, int) {
        const cplx z = cplx(o[s], oi[s]) * cplx(p[k], pi_[k]);
        o[s] = z.real();
        oi[s] = z.imag();
    });
    out.dropZeroImag();
    return out;
}

template <bool Product>
M<double> cumulative(const M<double>& x, int dim)
{
    M<double> out(x.rows(), x.cols());
    if (x.iscomplex())
        out.makeComplex();
    const int count = sliceCount(x, dim);
    double* o = out.re();
    const double* p = x.re();
    if (x.isreal()) {
        // Keeps one running accumulator per slice. walk hands each slice its elements in order, so
        // o[k] receives the sum or product up to and including k: a column [1 2 3] gets 1, 3, 6
        // from cumsum.
        std::vector<double> a(static_cast<size_t>(count), Product ? 1.0 : 0.0);
        walk(x, dim, [&](int s, size_t k, int) {
            if (Product)
                a[s] *= p[k];
            else
                a[s] += p[k];
            o[k] = a[s];
        });
        return out;
    }
    double* oi = out.im();
    const double* pi_ = x.im();
    std::vector<cplx> acc(static_cast<size_t>(count), Product ? cplx(1.0, 0.0) : cplx(0.0, 0.0));
    walk(x, dim, [&](int s, size_t k, int) {
        if (Product)
            acc[s] *= cplx(p[k], pi_[k]);
        else
            acc[s] += cplx(p[k], pi_[k]);
        o[k] = acc[s].real();
        oi[k] = acc[s].imag();
    });
    out.dropZeroImag();
    return out;
}

// One first-order difference along dim 1 or 2.
M<double> diffOnce(const M<double>& x, int dim)
{
    const int rows = x.rows(), cols = x.cols();
    const bool cx = x.iscomplex();
    if (dim == 1) {
        // A column of length 0 or 1 gives 0 rows, never a negative size.
        const int nr = std::max(rows - 1, 0);
        M<double> out(nr, cols);
        if (cx)
            out.makeComplex();
        for (int c = 0; c < cols; ++c) {
            const double* p = x.re() + static_cast<size_t>(c) * rows;
            double* o = out.re() + static_cast<size_t>(c) * nr;
            for (int r = 0; r < nr; ++r)
                o[r] = p[r + 1] - p[r];
            if (cx) {
                const double* pi_ = x.im() + static_cast<size_t>(c) * rows;
                double* oi = out.im() + static_cast<size_t>(c) * nr;
                for (int r = 0; r < nr; ++r)
                    oi[r] = pi_[r + 1] - pi_[r];
            }
        }
        return out;
    }
    const int nc = std::max(cols - 1, 0);
    M<double> out(rows, nc);
    if (cx)
        out.makeComplex();
    // Along dim 2 the output keeps x's row count, so its linear index k matches x's element in the
    // same row and column, and the element one column to the right is k + rows. For a 2 x 3 x,
    // out[0] = x[2] - x[0], which is x(1,2) - x(1,1).
    const size_t n = static_cast<size_t>(rows) * nc;
    for (size_t k = 0; k < n; ++k)
        out.re()[k] = x.re()[k + rows] - x.re()[k];
    if (cx)
        for (size_t k = 0; k < n; ++k)
            out.im()[k] = x.im()[k + rows] - x.im()[k];
    return out;
}

// ---- extremes -----------------------------------------------------------------------------------

bool isnanC(double re, double im) { return std::isnan(re) || std::isnan(im); }

// Ordering of complex values: magnitude, then phase angle.
struct CKey {
    // Complex ordering key: magnitude first, then the atan2 angle, so 1 and -1 + 0i tie on
    // magnitude and -1 (angle pi) counts as larger.
    double abs;
    double arg;
};
CKey ckey(double re, double im) { return {std::hypot(re, im), std::atan2(im, re)}; }
bool greaterC(const CKey& a, const CKey& b) { return a.abs > b.abs || (a.abs == b.abs && a.arg > b.arg); }
bool lessC(const CKey& a, const CKey& b) { return a.abs < b.abs || (a.abs == b.abs && a.arg < b.arg); }

template <bool IsMax>
M<double> extremeAlong(const M<double>& x, int dim, M<double>* index)
{
    const int n = lengthAlong(x, dim);
    int r, c;
    reducedShape(x, dim, r, c);
    if (n == 0) {
        // Nothing to pick from: the dimension stays empty.
        if (dim == 1)
            r = 0;
        else
            c = 0;
    }
    M<double> out(r, c);
    const int count = out.numel();
    // found marks slices that have met a non-NaN value. A slice of only NaNs keeps the NaN written
    // by the fill and reports index 1. Strict comparisons keep the first of equal values, so
    // max([3 5 5]) gives 5 at index 2.
    std::vector<int> pos(static_cast<size_t>(count), 0);
    std::vector<char> found(static_cast<size_t>(count), 0);
    double* o = out.re();
    const double* p = x.re();
    if (count > 0 && x.isreal()) {
        std::fill(o, o + count, NaN);
        walk(x, dim, [&](int s, size_t k, int q) {
            const double v = p[k];
            if (std::isnan(v))
                return;
            if (!found[s] || (IsMax ? v > o[s] : v < o[s])) {
                o[s] = v;
                pos[s] = q;
                found[s] = 1;
            }
        });
    } else if (count > 0) {
        out.makeComplex();
        double* oi = out.im();
        const double* pi_ = x.im();
        std::fill(o, o + count, NaN);
        // best caches the winner's key, so it is not recomputed at each comparison.
        std::vector<CKey> best(static_cast<size_t>(count));
        walk(x, dim, [&](int s, size_t k, int q) {
            if (isnanC(p[k], pi_[k]))
                return;
            const CKey key = ckey(p[k], pi_[k]);
            if (!found[s] || (IsMax ? greaterC(key, best[s]) : lessC(key, best[s]))) {
                best[s] = key;
                o[s] = p[k];
                oi[s] = pi_[k];
                pos[s] = q;
                found[s] = 1;
            }
        });
        out.dropZeroImag();
    }
    // The picked values are x's own, so a logical x gives a logical result.
    out.setLogical(x.islogical());
    // index holds 1-based positions along dim, with the shape of the result.
    if (index) {
        M<double> idx(out.rows(), out.cols());
        for (int s = 0; s < count; ++s)
            idx.re()[s] = pos[s] + 1.0;
        *index = std::move(idx);
    }
    return out;
}

// Computes the element-wise max or min of two expanded operands. For reals, max(NaN, 2) and max(2,
// NaN) are both 2, two NaNs give NaN, and equal values keep a's element. The result is logical
// only when both inputs are. Complex pairs compare by magnitude, then by angle, under the same NaN
// rule.
template <bool IsMax>
M<double> extremePair(const M<double>& a, const M<double>& b, const char* fn)
{
    int rows, cols;
    if (!expandedShape(a, b, rows, cols))
        throwNonconformant(fn, a, b);
    M<double> out(rows, cols);
    const size_t n = static_cast<size_t>(rows) * cols;
    const size_t sa = a.numel() == 1 ? 0 : 1, sb = b.numel() == 1 ? 0 : 1;
    const double* ar = a.re();
    const double* br = b.re();
    double* o = out.re();
    if (a.isreal() && b.isreal()) {
        for (size_t k = 0; k < n; ++k) {
            const double x = ar[k * sa], y = br[k * sb];
            // A NaN loses against a number; ties keep the first argument.
            o[k] = std::isnan(y) ? x : std::isnan(x) ? y : (IsMax ? (y > x ? y : x) : (y < x ? y : x));
        }
        out.setLogical(a.islogical() && b.islogical());
        return out;
    }
    out.makeComplex();
    double* oi = out.im();
    const double* ai = a.im();
    const double* bi = b.im();
    for (size_t k = 0; k < n; ++k) {
        const double xr = ar[k * sa], xi = ai ? ai[k * sa] : 0.0;
        const double yr = br[k * sb], yi = bi ? bi[k * sb] : 0.0;
        bool takeY;
        if (isnanC(yr, yi))
            takeY = false;
        else if (isnanC(xr, xi))
            takeY = true;
        else
            takeY = IsMax ? greaterC(ckey(yr, yi), ckey(xr, xi)) : lessC(ckey(yr, yi), ckey(xr, xi));
        o[k] = takeY ? yr : xr;
        oi[k] = takeY ? yi : xi;
    }
    out.dropZeroImag();
    return out;
}

void checkEmptySecond(const M<double>& empty, const char* fn)
{
    // The placeholder second argument must be empty in every dim or index overload, and it is
    // checked before dim.
    if (!empty.isempty())
        error(std::string(fn) + ": the second argument must be empty when a dimension or an index output is "
                                "asked for");
}

// ---- logical reductions -------------------------------------------------------------------------

template <bool Any>
M<double> anyAll(const M<double>& x, int dim)
{
    // any starts each slice at false and sets it on a non-NaN non-zero element. all starts at true
    // and clears it on an exact zero, so NaN counts as true there. Empty slices therefore give
    // false for any and true for all.
    int r, c;
    reducedShape(x, dim, r, c);
    M<double> out(r, c, Any ? 0.0 : 1.0);
    double* o = out.re();
    const double* p = x.re();
    const double* pi_ = x.im();
    walk(x, dim, [&](int s, size_t k, int) {
        const double re = p[k], im = pi_ ? pi_[k] : 0.0;
        if (Any) {
            // NaN is not taken as true.
            if (!isnanC(re, im) && (re != 0.0 || im != 0.0))
                o[s] = 1.0;
        } else if (re == 0.0 && im == 0.0) {
            o[s] = 0.0;
        }
    });
    out.setLogical(true);
    return out;
}

// ---- sorting --------------------------------------------------------------------------------------

// Sorts one slice of n values (gathered in buf with their positions), NaN last, stable.
void sortSlice(std::vector<std::pair<double, int>>& buf)
{
    // stable_partition moves NaNs to the end in their original order, and stable_sort keeps equal
    // values in order. So [3 NaN 1 3] sorts to [1 3 3 NaN] with indices [3 1 4 2].
    auto mid = std::stable_partition(buf.begin(), buf.end(), [](const auto& e) { return !std::isnan(e.first); });
    std::stable_sort(buf.begin(), mid, [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Keeps each value with its precomputed key and original position, so sorting never recomputes
// hypot and atan2.
struct CEntry {
    double re, im;
    CKey key;
    int pos;
};

void sortSliceC(std::vector<CEntry>& buf)
{
    auto mid = std::stable_partition(buf.begin(), buf.end(), [](const CEntry& e) { return !isnanC(e.re, e.im); });
    std::stable_sort(buf.begin(), mid, [](const CEntry& a, const CEntry& b) { return lessC(a.key, b.key); });
}

M<double> sortAlong(const M<double>& x, int dim, M<double>* index)
{
    M<double> out(x.rows(), x.cols());
    M<double> idx;
    if (index)
        idx = M<double>(x.rows(), x.cols());
    const int n = lengthAlong(x, dim), count = sliceCount(x, dim);
    if (x.isreal()) {
        // Each slice is gathered into buf with 0-based positions, sorted, then scattered back
        // through at; index receives the original positions plus 1.
        std::vector<std::pair<double, int>> buf(static_cast<size_t>(n));
        for (int s = 0; s < count; ++s) {
            for (int q = 0; q < n; ++q)
                buf[q] = {x.re()[at(x, dim, s, q)], q};
            sortSlice(buf);
            for (int q = 0; q < n; ++q) {
                const size_t k = at(x, dim, s, q);
                out.re()[k] = buf[q].first;
                if (index)
                    idx.re()[k] = buf[q].second + 1.0;
            }
        }
    } else {
        out.makeComplex();
        std::vector<CEntry> buf(static_cast<size_t>(n));
        for (int s = 0; s < count; ++s) {
            for (int q = 0; q < n; ++q) {
                const size_t k = at(x, dim, s, q);
                buf[q] = {x.re()[k], x.im()[k], ckey(x.re()[k], x.im()[k]), q};
            }
            sortSliceC(buf);
            for (int q = 0; q < n; ++q) {
                const size_t k = at(x, dim, s, q);
                out.re()[k] = buf[q].re;
                out.im()[k] = buf[q].im;
                if (index)
                    idx.re()[k] = buf[q].pos + 1.0;
            }
        }
        out.dropZeroImag();
    }
    if (index)
        *index = std::move(idx);
    return out;
}

// ---- gradient -----------------------------------------------------------------------------------

// Coordinates of the n points of one direction: a scalar spacing h gives h*(0..n-1) (so the
// divisors are formed as differences of coordinates, as Octave forms them).
std::vector<double> coordinates(const M<double>& h, int n, const char* what)
{
    if (h.iscomplex())
        error("gradient: spacing must be real");
    std::vector<double> xs(static_cast<size_t>(n));
    // A 1 x 1 h is always a spacing, even when n is 1; a longer h must list exactly n coordinates.
    if (h.numel() == 1) {
        for (int k = 0; k < n; ++k)
            xs[k] = h.re()[0] * k;
    } else if (h.numel() == n) {
        std::copy_n(h.re(), n, xs.begin());
    } else {
        error(std::string("gradient: the ") + what + " spacing must be a scalar or a vector of " +
              std::to_string(n) + " coordinates");
    }
    return xs;
}

// Gradient of the values v[0], v[stride], ... (n of them) into g with the same stride.
void gradientLine(const double* v, double* g, int n, size_t stride, const std::vector<double>& xs)
{
    // The ends use one-sided differences and interior points centred ones over the span of their
    // two neighbours. v = [1 4 9] with xs = [0 1 2] gives g = [3 4 5]. A single point has gradient
    // 0, and an empty line writes nothing.
    if (n < 2) {
        if (n == 1)
            g[0] = 0.0;
        return;
    }
    g[0] = (v[stride] - v[0]) / (xs[1] - xs[0]);
    const double dl = xs[n - 1] - xs[n - 2];
    g[(n - 1) * stride] = v[(n - 1) * stride] / dl - v[(n - 2) * stride] / dl;
    for (int k = 1; k < n - 1; ++k)
        g[k * stride] = (v[(k + 1) * stride] - v[(k - 1) * stride]) / (xs[k + 1] - xs[k - 1]);
}

// Gradient along dim (1: down the columns, 2: along the rows) of every slice, real and imaginary
// parts alike.
M<double> gradientAlong(const M<double>& y, int dim, const std::vector<double>& xs)
{
    M<double> out(y.rows(), y.cols());
    if (y.iscomplex())
        out.makeComplex();
    const int n = lengthAlong(y, dim), count = sliceCount(y, dim);
    // Along dim 1 the neighbours are adjacent in memory; along dim 2 they are rows elements apart.
    // Each slice starts at its position 0 from at.
    const size_t stride = dim == 1 ? 1 : static_cast<size_t>(y.rows());
    for (int s = 0; s < count; ++s) {
        const size_t start = at(y, dim, s, 0);
        gradientLine(y.re() + start, out.re() + start, n, stride, xs);
        if (y.iscomplex())
            gradientLine(y.im() + start, out.im() + start, n, stride, xs);
    }
    out.dropZeroImag();
    return out;
}

// ---- norms --------------------------------------------------------------------------------------

double magnitude(const M<double>& x, size_t k)
{
    // hypot keeps re^2 + im^2 from overflowing or underflowing.
    return x.im() ? std::hypot(x.re()[k], x.im()[k]) : std::fabs(x.re()[k]);
}

// Scaled sums keep squares and powers of large or tiny values from overflowing.
double vectorNorm(const M<double>& x, double p)
{
    const size_t n = static_cast<size_t>(x.numel());
    if (n == 0)
        return 0.0;
    if (p == 2.0) {
        // scl is the largest magnitude seen so far and sum is the sum of squares divided by scl^2.
        // A new maximum rescales sum before adding its own 1. For [3 4]: after 3, scl = 3 and sum
        // = 1; after 4, sum = (3/4)^2 + 1 = 1.5625 and scl = 4, so the norm is 4 * sqrt(1.5625) =
        // 5. Real and imaginary parts enter separately, matching |z|^2 = re^2 + im^2, and an
        // all-zero x gives 0.
        double scl = 0.0, sum = 1.0;
        auto acc = [&](double t) {
            t = std::fabs(t);
            if (scl == t) {
                sum += 1.0;
            } else if (scl < t) {
                sum *= (scl / t) * (scl / t);
                sum += 1.0;
                scl = t;
            } else if (t != 0.0) {
                sum += (t / scl) * (t / scl);
            }
        };
        for (size_t k = 0; k < n; ++k) {
            acc(x.re()[k]);
            if (x.im())
                acc(x.im()[k]);
        }
        return scl * std::sqrt(sum);
    }
    if (p == 1.0) {
        double s = 0.0;
        for (size_t k = 0; k < n; ++k)
            s += magnitude(x, k);
        return s;
    }
    if (std::isinf(p)) {
        // Inf takes the largest magnitude and -Inf the smallest; any NaN gives NaN.
        double m = p > 0 ? 0.0 : Inf;
        for (size_t k = 0; k < n; ++k) {
            const double t = magnitude(x, k);
            if (std::isnan(t))
                return NaN;
            m = p > 0 ? std::max(m, t) : std::min(m, t);
        }
        return m;
    }
    if (p == 0.0) {
        // p = 0 counts the non-zero elements; NaN counts as non-zero.
        double c = 0.0;
        for (size_t k = 0; k < n; ++k)
            c += magnitude(x, k) != 0.0 ? 1.0 : 0.0;
        return c;
    }
    if (std::isnan(p))
        error("norm: P must be a number");
    if (p > 0.0) {
        // Scaled by the largest magnitude, so that no power overflows.
        double scl = 0.0, sum = 1.0;
        for (size_t k = 0; k < n; ++k) {
            const double t = magnitude(x, k);
            if (scl == t) {
                sum += 1.0;
            } else if (scl < t) {
                sum *= std::pow(scl / t, p);
                sum += 1.0;
                scl = t;
            } else if (t != 0.0) {
                sum += std::pow(t / scl, p);
            }
        }
        return scl * std::pow(sum, 1.0 / p);
    }
    // A negative p: (sum |x|^p)^(1/p), scaled by the smallest magnitude; a zero element gives 0.
    double small = Inf;
    for (size_t k = 0; k < n; ++k) {
        const double t = magnitude(x, k);
        if (std::isnan(t))
            return NaN;
        small = std::min(small, t);
    }
    // A zero magnitude makes the sum of negative powers infinite and the norm 0. If every
    // magnitude is Inf, the result is Inf, returned before Inf/Inf could form NaN.
    if (small == 0.0 || std::isinf(small))
        return small;
    double sum = 0.0;
    for (size_t k = 0; k < n; ++k)
        sum += std::pow(magnitude(x, k) / small, p);
    return small * std::pow(sum, 1.0 / p);
}

double largestSingularValue(const M<double>& x)
{
    // NaN and Inf are settled before the decomposition: any NaN gives NaN, otherwise any Inf gives
    // Inf.
    bool inf = false;
    for (size_t k = 0, n = static_cast<size_t>(x.numel()); k < n; ++k) {
        const double t = magnitude(x, k);
        if (std::isnan(t))
            return NaN;
        inf = inf || std::isinf(t);
    }
    if (inf)
        return Inf;
    if (x.isreal()) {
        Eigen::Map<const Eigen::MatrixXd> a(x.re(), x.rows(), x.cols());
        Eigen::BDCSVD<Eigen::MatrixXd> svd(a);
        // Eigen returns the singular values in decreasing order, so the first is the largest; a
        // matrix without singular values gives 0.
        return svd.singularValues().size() ? svd.singularValues()(0) : 0.0;
    }
    Eigen::MatrixXcd a(x.rows(), x.cols());
    for (int k = 0; k < x.numel(); ++k)
        a.data()[k] = cplx(x.re()[k], x.im()[k]);
    Eigen::BDCSVD<Eigen::MatrixXcd> svd(a);
    return svd.singularValues().size() ? svd.singularValues()(0) : 0.0;
}

double matrixNorm(const M<double>& x, double p)
{
    const int rows = x.rows(), cols = x.cols();
    // p = 1 is the largest column sum of magnitudes and p = Inf the largest row sum. NaN sums are
    // tested explicitly, because std::max(m, NaN) returns m and would hide them.
    if (p == 1.0 || std::isinf(p)) {
        if (std::isinf(p) && p < 0)
            error("norm: -Inf is a norm of vectors only");
        const bool byCol = p == 1.0;
        std::vector<double> s(static_cast<size_t>(byCol ? cols : rows), 0.0);
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                s[byCol ? c : r] += magnitude(x, static_cast<size_t>(c) * rows + r);
        double m = 0.0;
        for (double v : s) {
            if (std::isnan(v))
                return NaN;
            m = std::max(m, v);
        }
        return m;
    }
    if (p == 2.0)
        return largestSingularValue(x);
    error("norm: a matrix norm must be 1, 2, Inf or \"fro\"");
    return NaN;
}

bool isVectorShape(const M<double>& x) { return x.rows() == 1 || x.cols() == 1; }

}  // namespace

// ---- sums and products ------------------------------------------------------------------------------

M<double> sum(const M<double>& x)
{
    // A 0 x 0 matrix sums to the scalar 0, while other empties follow their shape: a 0 x 3 reduces
    // along 1 to 1 x 3 zeros.
    if (isEmpty00(x))
        return M<double>(0.0);
    return sumAlong(x, defaultDim(x));
}

M<double> sum(const M<double>& x, int dim)
{
    checkDim(dim, "sum");
    return sumAlong(x, dim);
}

M<double> prod(const M<double>& x)
{
    // A 0 x 0 matrix multiplies to the scalar 1.
    if (isEmpty00(x))
        return M<double>(1.0);
    return prodAlong(x, defaultDim(x));
}

M<double> prod(const M<double>& x, int dim)
{
    checkDim(dim, "prod");
    return prodAlong(x, dim);
}

M<double> cumsum(const M<double>& x) { return cumulative<false>(x, defaultDim(x)); }

M<double> cumsum(const M<double>& x, int dim)
{
    checkDim(dim, "cumsum");
    return cumulative<false>(x, dim);
}

M<double> cumprod(const M<double>& x) { return cumulative<true>(x, defaultDim(x)); }

M<double> cumprod(const M<double>& x, int dim)
{
    checkDim(dim, "cumprod");
    return cumulative<true>(x, dim);
}

M<double> diff(const M<double>& x, int order)
{
    const int dim = defaultDim(x);
    // Only a 1 x 1 x has length 1 along its default dimension, and it gets the 0 x 0 matrix. With
    // an explicit dim it would give 0 x 1 or 1 x 0.
    if (order > 0 && lengthAlong(x, dim) == 1)
        return M<double>();   // a scalar has no differences
    return diff(x, order, dim);
}

M<double> diff(const M<double>& x, int order, int dim)
{
    if (order < 0)
        error("diff: order K must be non-negative");
    checkDim(dim, "diff");
    if (dim > 2)
        error("diff: a matrix has only dimensions 1 and 2");
    if (order == 0)
        return x;
    M<double> out = diffOnce(x, dim);
    // The loop stops once the dimension is used up, so a high order gives a length-0 result rather
    // than failing.
    for (int k = 1; k < order && lengthAlong(out, dim) > 0; ++k)
        out = diffOnce(out, dim);
    return out;
}

// ---- statistics -------------------------------------------------------------------------------------

M<double> mean(const M<double>& x)
{
    // A 0 x 0 mean is NaN; another empty, such as 0 x 3, gives 0 / 0 = NaN in each of its 1 x 3
    // entries.
    if (isEmpty00(x))
        return M<double>(NaN);
    return mean(x, defaultDim(x));
}

M<double> mean(const M<double>& x, int dim)
{
    checkDim(dim, "mean");
    M<double> s = sumAlong(x, dim);
    // Both parts are divided by the slice length; a length of 0 turns the zero sums into NaN.
    const double n = lengthAlong(x, dim);
    for (double& v : s.reVec())
        v /= n;
    for (double& v : s.imVec())
        v /= n;
    return s;
}

M<double> stdM(const M<double>& x) { return stdM(x, 0); }

M<double> stdM(const M<double>& x, int opt)
{
    if (isEmpty00(x)) {
        // The normalisation is checked even when the 0 x 0 shortcut returns NaN.
        if (opt != 0 && opt != 1)
            error("stdM: normalization OPT must be 0 or 1");
        return M<double>(NaN);
    }
    return stdM(x, opt, defaultDim(x));
}

M<double> stdM(const M<double>& x, int opt, int dim)
{
    if (opt != 0 && opt != 1)
        error("stdM: normalization OPT must be 0 or 1");
    checkDim(dim, "stdM");
    const int n = lengthAlong(x, dim);
    int r, c;
    reducedShape(x, dim, r, c);
    M<double> out(r, c);
    // A slice of one value returns zeros before opt 0 could divide by n - 1 = 0.
    if (n == 1)
        return out;   // one value spreads by 0
    const M<double> m = mean(x, dim);
    double* o = out.re();
    const double* p = x.re();
    const double* mr = m.re();
    if (x.isreal()) {
        walk(x, dim, [&](int s, size_t k, int) {
            const double d = p[k] - mr[s];
            o[s] += d * d;
        });
    } else {
        const double* pi_ = x.im();
        const double* mi = m.im();
        walk(x, dim, [&](int s, size_t k, int) {
            const double dr = p[k] - mr[s], di = pi_[k] - (mi ? mi[s] : 0.0);
            // For complex data the squared deviation is |x - mean|^2, so the result is real.
            o[s] += dr * dr + di * di;
        });
    }
    // opt 0 divides by n - 1 and opt 1 by n. For [1 3] the mean is 2 and the squared deviations
    // sum to 2, giving sqrt(2) and 1. Empty slices give NaN.
    const double div = opt == 0 ? n - 1.0 : static_cast<double>(n);
    for (double& v : out.reVec())
        v = n == 0 ? NaN : std::sqrt(v / div);
    return out;
}

// ---- extremes -----------------------------------------------------------------------------------------

M<double> max(const M<double>& x) { return extremeAlong<true>(x, defaultDim(x), nullptr); }

M<double> max(const M<double>& a, const M<double>& b) { return extremePair<true>(a, b, "max"); }

M<double> max(const M<double>& x, const M<double>& empty, int dim)
{
    checkEmptySecond(empty, "max");
    checkDim(dim, "max");
    return extremeAlong<true>(x, dim, nullptr);
}

M<double> max(const M<double>& x, const M<double>& empty, M<double>& index)
{
    checkEmptySecond(empty, "max");
    return extremeAlong<true>(x, defaultDim(x), &index);
}

M<double> max(const M<double>& x, const M<double>& empty, int dim, M<double>& index)
{
    checkEmptySecond(empty, "max");
    checkDim(dim, "max");
    return extremeAlong<true>(x, dim, &index);
}

M<double> min(const M<double>& x) { return extremeAlong<false>(x, defaultDim(x), nullptr); }

M<double> min(const M<double>& a, const M<double>& b) { return extremePair<false>(a, b, "min"); }

M<double> min(const M<double>& x, const M<double>& empty, int dim)
{
    checkEmptySecond(empty, "min");
    checkDim(dim, "min");
    return extremeAlong<false>(x, dim, nullptr);
}

M<double> min(const M<double>& x, const M<double>& empty, M<double>& index)
{
    checkEmptySecond(empty, "min");
    return extremeAlong<false>(x, defaultDim(x), &index);
}

M<double> min(const M<double>& x, const M<double>& empty, int dim, M<double>& index)
{
    checkEmptySecond(empty, "min");
    checkDim(dim, "min");
    return extremeAlong<false>(x, dim, &index);
}

// ---- logical reductions -------------------------------------------------------------------------------

M<double> any(const M<double>& x)
{
    // A 0 x 0 input gives a logical false scalar, where other empties reduce slice by slice.
    if (isEmpty00(x))
        return logicalScalar(false);
    return anyAll<true>(x, defaultDim(x));
}

M<double> any(const M<double>& x, int dim)
{
    checkDim(dim, "any");
    return anyAll<true>(x, dim);
}

M<double> all(const M<double>& x)
{
    // A 0 x 0 input gives a logical true scalar.
    if (isEmpty00(x))
        return logicalScalar(true);
    return anyAll<false>(x, defaultDim(x));
}

M<double> all(const M<double>& x, int dim)
{
    checkDim(dim, "all");
    return anyAll<false>(x, dim);
}

// ---- searching and sorting -----------------------------------------------------------------------------

M<double> find(const M<double>& x) { return find(x, std::numeric_limits<int>::max()); }

M<double> find(const M<double>& x, int k)
{
    // k caps the number of indices. The first pass counts up to k non-zero elements so the vector
    // is reserved once; the second collects their 1-based linear indices. A 1 x n row with n not 1
    // gives a row, a 0 x 0 input or a 1 x 1 zero gives 0 x 0, and any other input a column.
    // find([0 5 0 7], 1) is 2.
    if (k < 0)
        error("find: N must be a non-negative integer");
    const size_t n = static_cast<size_t>(x.numel());
    const double* p = x.re();
    const double* pi_ = x.im();
    auto nonzero = [&](size_t e) { return p[e] != 0.0 || (pi_ && pi_[e] != 0.0); };
    size_t cnt = 0;
    for (size_t e = 0; e < n && cnt < static_cast<size_t>(k); ++e)
        cnt += nonzero(e) ? 1 : 0;
    std::vector<double> idx;
    idx.reserve(cnt);
    for (size_t e = 0; e < n && idx.size() < cnt; ++e)
        if (nonzero(e))
            idx.push_back(static_cast<double>(e + 1));
    const int m = static_cast<int>(idx.size());
    if (x.rows() == 1 && x.cols() != 1)
        return M<double>::fromData(1, m, std::move(idx));
    if (isEmpty00(x) || (x.numel() == 1 && m == 0))
        return M<double>();
    return M<double>::fromData(m, 1, std::move(idx));
}

M<double> sort(const M<double>& x) { return sortAlong(x, defaultDim(x), nullptr); }

M<double> sort(const M<double>& x, int dim)
{
    checkDim(dim, "sort");
    return sortAlong(x, dim, nullptr);
}

M<double> sort(const M<double>& x, M<double>& index) { return sortAlong(x, defaultDim(x), &index); }

M<double> sort(const M<double>& x, int dim, M<double>& index)
{
    checkDim(dim, "sort");
    return sortAlong(x, dim, &index);
}

// ---- derivatives ------------------------------------------------------------------------------------------

M<double> gradient(const M<double>& y) { return gradient(y, M<double>(1.0)); }

M<double> gradient(const M<double>& y, const M<double>& h)
{
    // A vector is differentiated along its length with h as its spacing; a matrix along its rows,
    // with h spacing the columns.
    if (y.rows() == 1 || y.cols() == 1) {
        const int dim = y.rows() == 1 ? 2 : 1;
        return gradientAlong(y, dim, coordinates(h, y.length(), "x"));
    }
    return gradientAlong(y, 2, coordinates(h, y.cols(), "x"));
}

M<double> gradient(const M<double>& m, const M<double>& hx, const M<double>& hy, M<double>& dy)
{
    if (m.rows() == 1 || m.cols() == 1) {
        // A vector has one direction, along its length; the second one is zero.
        M<double> dx = gradient(m, hx);
        dy = M<double>(m.rows(), m.cols());
        return dx;
    }
    // dx runs along the rows with hx spacing the columns; dy runs down the columns with hy spacing
    // the rows.
    M<double> dx = gradientAlong(m, 2, coordinates(hx, m.cols(), "x"));
    dy = gradientAlong(m, 1, coordinates(hy, m.rows(), "y"));
    return dx;
}

// ---- norms ------------------------------------------------------------------------------------------------

M<double> norm(const M<double>& x) { return norm(x, 2.0); }

M<double> norm(const M<double>& x, double p)
{
    // An empty matrix has norm 0. A vector, 1 x 1 included, takes every p through vectorNorm;
    // other matrices accept only 1, 2 and Inf.
    if (x.isempty())
        return M<double>(0.0);
    if (isVectorShape(x))
        return M<double>(vectorNorm(x, p));
    return M<double>(matrixNorm(x, p));
}

M<double> norm(const M<double>& x, int p) { return norm(x, static_cast<double>(p)); }

M<double> norm(const M<double>& x, const std::string& type)
{
    // Type names are compared in lower case, so "Inf" and "FRO" are accepted; "fro" treats vectors
    // and matrices alike.
    std::string t;
    for (char ch : type)
        t.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    if (t == "fro")
        return M<double>(vectorNorm(x, 2.0));   // all elements as one vector
    if (t == "inf")
        return norm(x, Inf);
    if (t == "-inf")
        return norm(x, -Inf);
    error("norm: unknown norm type \"" + type + "\"");
    return M<double>();
}

// A null type becomes the empty string, which is then reported as an unknown norm type.
M<double> norm(const M<double>& x, const char* type) { return norm(x, std::string(type ? type : "")); }

M<double> norm(const M<double>& x, const M<double>& p)
{
    // A 1 x 1 p is taken as a numeric order; any other p goes to the text overload through Mstr.
    if (p.numel() == 1)
        return norm(x, p.re()[0]);
    return norm(x, Mstr(p));
}

}  // namespace mlib
