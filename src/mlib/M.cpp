/*
 * Implements the column-major double matrix with an optional imaginary part (an empty im_ means
 * real) and a logical flag, together with its index type Idx, the reference proxies Mr and Sr,
 * concatenation and text conversion. Every indexed read, assignment and deletion first has
 * Idx::resolve turn a scalar, range, colon, index matrix or mask into zero-based positions, then
 * works on those positions in the columns-first data. Assignments that reach past the end grow the
 * matrix through resize before writing, and makeComplex is called whenever a complex value
 * arrives, so im_ always has the length of re_ when present. Bracket expressions build each row
 * with horzcat and stack the rows with vertcat.
 */
#include "mlib/M.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mlib/HugePages.h"

namespace mlib {

// The message gives the 1-based index and the extent, e.g. "(index 5, size 4)"; the throw after
// error() only keeps the function from returning normally.
void throwIndexError(long long index, long long size)
{
    error("Index exceeds matrix dimensions (index " + std::to_string(index) + ", size " +
          std::to_string(size) + ")");
    throw MatrixError("Index exceeds matrix dimensions", errstack::top());   // not reached
}

void throwSizeError(const char* what)
{
    error(std::string("Matrix dimensions must agree in ") + what);
    throw MatrixError("Matrix dimensions must agree", errstack::top());   // not reached
}

// Shape of an elementwise result with scalar expansion: a 1 x 1 operand takes the other's shape (1
// x 1 with 3 x 2 gives 3 x 2, two scalars give 1 x 1); two non-scalars must match exactly, else
// false and rows and cols are left untouched.
bool expandedShape(const M<double>& a, const M<double>& b, int& rows, int& cols)
{
    const M<double>& shape = a.numel() == 1 ? b : a;
    if (a.numel() != 1 && b.numel() != 1 && (a.rows() != b.rows() || a.cols() != b.cols()))
        return false;
    rows = shape.rows();
    cols = shape.cols();
    return true;
}

void throwNonconformant(const char* fn, const M<double>& a, const M<double>& b)
{
    // The message names the function and both sizes, e.g. "plus: nonconformant arguments (2x3 vs
    // 3x2)".
    error(std::string(fn) + ": nonconformant arguments (" + std::to_string(a.rows()) + "x" +
          std::to_string(a.cols()) + " vs " + std::to_string(b.rows()) + "x" + std::to_string(b.cols()) + ")");
    throw MatrixError("nonconformant arguments", errstack::top());   // not reached
}

void checkMatrixSize(long long rows, long long cols)
{
    if (rows < 0 || cols < 0)
        error("Negative matrix dimension");
    // The product is taken in long long, where two int extents cannot overflow, so a size whose
    // element count would not fit in an int numel is caught here.
    if (rows * cols > std::numeric_limits<int>::max())
        error("Matrix too large");
}

int elementPosition(double v)
{
    // NaN fails the floor comparison as well, so the isnan test only states it outright; Inf
    // passes it and is stopped by the range test below.
    if (v != std::floor(v) || std::isnan(v))
        error("Subscript indices must either be real positive integers or logicals");
    if (v > std::numeric_limits<int>::max())
        error("Index exceeds the largest matrix size (" + std::to_string(std::numeric_limits<int>::max()) +
              " elements)");
    // Zero and negative values map to 0 so that the caller's k < 1 test raises the subscript error
    // rather than this function.
    return v < 1.0 ? 0 : static_cast<int>(v);   // 0 and below fail the index check
}

// ---- construction -------------------------------------------------------------------------

M<double>::M(cplx v) : rows_(1), cols_(1), re_(1, v.real()), im_(1, v.imag()) {}

// Zero-filled; the size check happens in the delegated constructor.
M<double>::M(int rows, int cols) : M(rows, cols, 0.0) {}

M<double>::M(int rows, int cols, double fill)
{
    // Checked before anything is stored, so a negative or oversized request never reaches the
    // reservation below.
    checkMatrixSize(rows, cols);
    rows_ = rows;
    cols_ = cols;
    // A long response's storage is backed by huge pages before its first touch.
    re_.reserve(static_cast<size_t>(rows) * cols);
    AdviseHugePages(re_.data(), re_.capacity() * sizeof(double));
    re_.assign(static_cast<size_t>(rows) * cols, fill);
}

// The source is left as a valid 0 x 0 real, non-logical matrix, so its dimensions keep agreeing
// with its (now empty) data.
M<double>::M(M&& o) noexcept
    : rows_(o.rows_), cols_(o.cols_), logical_(o.logical_), re_(std::move(o.re_)), im_(std::move(o.im_))
{
    o.rows_ = o.cols_ = 0;
    o.logical_ = false;
    o.re_.clear();
    o.im_.clear();
}

M<double>& M<double>::operator=(M&& o) noexcept
{
    // The guard matters: without it a self-move would clear the data it had just moved into
    // itself.
    if (this != &o) {
        rows_ = o.rows_;
        cols_ = o.cols_;
        logical_ = o.logical_;
        re_ = std::move(o.re_);
        im_ = std::move(o.im_);
        o.rows_ = o.cols_ = 0;
        o.logical_ = false;
        o.re_.clear();
        o.im_.clear();
    }
    return *this;
}

M<double> M<double>::fromRow(std::vector<double> values)
{
    const int n = static_cast<int>(values.size());
    // An empty vector gives 0 x 0, not 1 x 0.
    return fromData(n == 0 ? 0 : 1, n, std::move(values));
}

M<double> M<double>::fromCol(std::vector<double> values)
{
    const int n = static_cast<int>(values.size());
    return fromData(n, n == 0 ? 0 : 1, std::move(values));
}

M<double> M<double>::fromData(int rows, int cols, std::vector<double> re, std::vector<double> im)
{
    checkMatrixSize(rows, cols);
    const size_t n = static_cast<size_t>(rows) * cols;
    // im may be empty (a real matrix) or exactly rows * cols long; any other length raises.
    if (re.size() != n || (!im.empty() && im.size() != n))
        error("fromData: data size does not match the dimensions");
    M m;
    m.rows_ = rows;
    m.cols_ = cols;
    m.re_ = std::move(re);
    m.im_ = std::move(im);
    return m;
}

// ---- shape ------------------------------------------------------------------------------------

void M<double>::reshapeInPlace(int rows, int cols)
{
    checkMatrixSize(rows, cols);
    // Only the dimensions change; the columns-first data keeps its order, so a 2 x 3 reshaped to 3
    // x 2 reads the same sequence.
    if (static_cast<long long>(rows) * cols != numel())
        error("To RESHAPE the number of elements must not change");
    rows_ = rows;
    cols_ = cols;
}

void M<double>::resize(int rows, int cols)
{
    checkMatrixSize(rows, cols);
    if (rows == rows_ && cols == cols_)
        return;
    // New elements are zero and elements outside the new size are dropped.
    if (rows == rows_ || rows_ == 0 || (cols_ <= 1 && rows >= rows_)) {
        // The old elements keep their places in the columns-first data (same column height,
        // no data, or one column growing), so it only grows or shrinks at the end; a growing
        // column vector then costs amortised O(1) per element.
        re_.resize(static_cast<size_t>(rows) * cols, 0.0);
        if (!im_.empty())
            im_.resize(re_.size(), 0.0);
    } else {
        // Otherwise the overlapping rr x cc block is copied column by column into fresh storage;
        // e.g. 2 x 2 to 3 x 2 moves old positions 2 and 3 (column 2) to 3 and 4, leaving position
        // 2 zero.
        auto move = [&](std::vector<double>& v) {
            std::vector<double> n(static_cast<size_t>(rows) * cols, 0.0);
            const int rr = std::min(rows, rows_), cc = std::min(cols, cols_);
            for (int c = 0; c < cc; ++c)
                std::copy_n(v.begin() + static_cast<size_t>(c) * rows_, rr, n.begin() + static_cast<size_t>(c) * rows);
            v = std::move(n);
        };
        move(re_);
        if (!im_.empty())
            move(im_);
    }
    rows_ = rows;
    cols_ = cols;
}

void M<double>::makeComplex()
{
    // Already complex: nothing changes, the existing imaginary parts are kept.
    if (im_.empty()) {
        im_.reserve(re_.size());
        AdviseHugePages(im_.data(), im_.capacity() * sizeof(double));
        im_.assign(re_.size(), 0.0);
    }
    // An empty complex matrix stays marked as real; nothing to keep.
}

void M<double>::dropZeroImag()
{
    // Returns the matrix to real when every imaginary part compares equal to zero (-0.0 included).
    if (!im_.empty() && std::all_of(im_.begin(), im_.end(), [](double v) { return v == 0.0; }))
        im_.clear();
}

// ---- elements -----------------------------------------------------------------------------------

double M<double>::imag(int i) const
{
    (void)(*this)(i);
    // i is 1-based; a real matrix reports 0 as its imaginary part.
    return im_.empty() ? 0.0 : im_[i - 1];
}

cplx M<double>::c(int i) const
{
    const double r = (*this)(i);
    return {r, im_.empty() ? 0.0 : im_[i - 1]};
}

// The imaginary part uses the same columns-first offset, (col - 1) * rows_ + (r - 1): in a 3 x 2
// matrix (2, 2) is offset 4.
cplx M<double>::c(int r, int col) const
{
    const double v = (*this)(r, col);
    return {v, im_.empty() ? 0.0 : im_[static_cast<size_t>(col - 1) * rows_ + (r - 1)]};
}

void M<double>::setc(int i, cplx v)
{
    (*this)(i) = v.real();
    // Only a nonzero imaginary part creates imaginary storage: writing a zero into a real matrix
    // leaves it real, while in a complex matrix the zero overwrites the old value.
    if (v.imag() != 0.0)
        makeComplex();
    if (!im_.empty())
        im_[i - 1] = v.imag();
}

void M<double>::setc(int r, int col, cplx v)
{
    (*this)(r, col) = v.real();
    if (v.imag() != 0.0)
        makeComplex();
    if (!im_.empty())
        im_[static_cast<size_t>(col - 1) * rows_ + (r - 1)] = v.imag();
}

double M<double>::scalar() const
{
    if (numel() != 1)
        error("A scalar was expected (size " + std::to_string(rows_) + "x" + std::to_string(cols_) + ")");
    // Only the real part of the single element is returned.
    return re_[0];
}

// Proxies through which a single element can be assigned as well as read.
Sr M<double>::r(int i) { return Sr(*this, i); }
Sr M<double>::r(int row, int col) { return Sr(*this, row, col); }

// ---- indices --------------------------------------------------------------------------------------

Idx::Idx(double i) : kind_(Kind::Scalar)
{
    // NaN fails the equality, so it is rejected here along with fractions and magnitudes beyond
    // int; zero and negative values pass and are rejected when the index is resolved.
    if (!(i == std::floor(i)) || std::fabs(i) > 2147483647.0)
        error("Subscript indices must either be real positive integers or logicals");
    first_ = last_ = static_cast<int>(i);
}

// The index matrix is moved into a shared pointer, so copies of this Idx share one matrix and ptr_
// stays valid as long as any of them lives.
Idx::Idx(M<double>&& m) : kind_(Kind::Matrix), own_(std::make_shared<const M<double>>(std::move(m)))
{
    ptr_ = own_.get();
}


// Built through the scalar constructor and then retagged; the range is inclusive, and last < first
// selects nothing when resolved.
Idx Idx::range(int first, int last)
{
    Idx x(first);
    x.kind_ = Kind::Range;
    x.last_ = last;
    return x;
}

bool Idx::isMask(long long extent) const
{
    // Scalars, ranges and colons are never masks; a logical matrix is always one, whatever its
    // size.
    if (kind_ != Kind::Matrix)
        return false;
    const M<double>& m = matrix();
    if (m.islogical())
        return true;
    // An index of 0/1 values the size of the dimension that contains a 0 cannot be an index
    // vector (0 is no index), so it is taken as a mask, as the original runtime did.
    if (m.numel() != extent || m.numel() == 0)
        return false;
    // E.g. for an extent of 3, [1 0 1] is a mask selecting positions 1 and 3, while [1 1 1] holds
    // no 0 and stays an index vector selecting position 1 three times.
    bool zero = false;
    for (int k = 0; k < m.numel(); ++k) {
        const double v = m.reVec()[k];
        if (v != 0.0 && v != 1.0)
            return false;
        zero = zero || v == 0.0;
    }
    return zero;
}

void Idx::resolve(long long extent, std::vector<long long>& out, bool allowGrow) const
{
    // Positions come out zero-based, in the order the index gives them, with duplicates kept;
    // allowGrow lets assignments name positions past the extent.
    out.clear();
    auto check = [&](long long k) {
        if (k < 1)
            error("Subscript indices must either be real positive integers or logicals");
        if (k > extent && !allowGrow)
            throwIndexError(k, extent);
        out.push_back(k - 1);
    };
    switch (kind_) {
    case Kind::Scalar:
        check(first_);
        break;
    case Kind::Range:
        if (last_ >= first_) {
            // Counted in long long so a range up to the int maximum cannot overflow the count.
            out.reserve(static_cast<size_t>(static_cast<long long>(last_) - first_ + 1));
            for (long long k = first_; k <= last_; ++k)
                check(k);
        }
        break;
    case Kind::All:
        out.resize(static_cast<size_t>(extent));
        for (long long k = 0; k < extent; ++k)
            out[k] = k;
        break;
    case Kind::Matrix: {
        const M<double>& m = matrix();
        const std::vector<double>& v = m.reVec();
        // A mask yields the positions of its nonzero entries.
        if (isMask(extent)) {
            // A longer mask may select past the end only where the assignment grows.
            if (m.numel() > extent && !allowGrow) {
                // The first nonzero entry past the extent is reported with its 1-based position.
                for (long long k = extent; k < m.numel(); ++k)
                    if (v[k] != 0.0)
                        throwIndexError(k + 1, extent);
            }
            for (long long k = 0; k < m.numel(); ++k)
                if (v[k] != 0.0)
                    out.push_back(k);
        } else {
            out.reserve(v.size());
            for (double d : v) {
                // Range-checked before the conversion: Inf, NaN or 1e12 must not wrap into a
                // valid position (nor grow the matrix by a wrapped size).
                if (!(d >= 1.0))
                    error("Subscript indices must either be real positive integers or logicals");
                check(elementPosition(d));
            }
        }
        break;
    }
    }
}

namespace {

// Shape of x(i) for linear indexing, as Octave gives it: a vector (not 1 x 1) indexed by a
// vector keeps its own orientation; otherwise the result has the index's shape. x(c_p) is a
// column. A mask stands for the positions it selects: a row mask for a row of them, a 1 x 1
// mask for 1 x 1 or 0 x 0, any other mask for a column.
void linearResultShape(const M<double>& x, const Idx& i, size_t n, int& rows, int& cols)
{
    // Defaults describe a row of n positions, which is what a range gives before the vector rule
    // below.
    const int cnt = static_cast<int>(n);
    int ir = 1, ic = cnt;
    switch (i.kind()) {
    case Idx::Kind::All:
        rows = cnt;
        cols = 1;
        return;
    case Idx::Kind::Scalar:
        rows = cols = 1;
        return;
    case Idx::Kind::Range:
        break;
    case Idx::Kind::Matrix: {
        const M<double>& m = i.matrix();
        // A numeric index keeps its own shape; a 1 x 1 mask gives 1 x 1 for one selection or 0 x 0
        // for none.
        if (!i.isMask(x.numel())) {
            ir = m.rows();
            ic = m.cols();
        } else if (m.numel() == 1) {
            ir = ic = cnt;
        } else if (m.rows() != 1) {
            ir = cnt;
            ic = 1;
        }
        break;
    }
    }
    // A 1 x 1 matrix is not treated as a vector here, so x(i) of a scalar takes the index's shape.
    const bool xVec = (x.rows() == 1 || x.cols() == 1) && x.numel() != 1;
    const bool iVec = ir == 1 || ic == 1;
    // E.g. a 1 x 5 row indexed by the column [1; 2] gives a 1 x 2 row, while a 3 x 3 matrix
    // indexed by a 2 x 2 index gives 2 x 2.
    if (xVec && iVec) {
        rows = x.rows() == 1 ? 1 : cnt;
        cols = x.rows() == 1 ? cnt : 1;
    } else {
        rows = ir;
        cols = ic;
    }
}

}  // namespace

M<double> M<double>::get(const Idx& i) const
{
    std::vector<long long> k;
    // Reading never grows, so any position past numel() raises.
    i.resolve(numel(), k, false);
    int r, c;
    linearResultShape(*this, i, k.size(), r, c);
    M out;
    out.rows_ = r;
    out.cols_ = c;
    out.logical_ = logical_;
    out.re_.resize(k.size());
    for (size_t n = 0; n < k.size(); ++n)
        out.re_[n] = re_[k[n]];
    // The imaginary part is copied even if every selected value is real, so the result stays
    // complex.
    if (!im_.empty()) {
        out.im_.resize(k.size());
        for (size_t n = 0; n < k.size(); ++n)
            out.im_[n] = im_[k[n]];
    }
    return out;
}

M<double> M<double>::get(const Idx& ri, const Idx& ci) const
{
    std::vector<long long> rk, ck;
    ri.resolve(rows_, rk, false);
    ci.resolve(cols_, ck, false);
    // The result is built columns-first: each selected column in turn, with the selected rows
    // inside it.
    M out(static_cast<int>(rk.size()), static_cast<int>(ck.size()));
    out.logical_ = logical_;
    const bool cx = !im_.empty();
    if (cx)
        out.im_.resize(out.re_.size());
    size_t n = 0;
    for (long long c : ck) {
        const size_t base = static_cast<size_t>(c) * rows_;
        for (long long r : rk) {
            out.re_[n] = re_[base + r];
            if (cx)
                out.im_[n] = im_[base + r];
            ++n;
        }
    }
    return out;
}

M<double> M<double>::operator()(const Idx& i) const { return get(i); }
M<double> M<double>::operator()(const Idx& r, const Idx& c) const { return get(r, c); }
Mr M<double>::operator()(const Idx& i) { return Mr(*this, i); }
Mr M<double>::operator()(const Idx& r, const Idx& c) { return Mr(*this, r, c); }

void M<double>::set(const Idx& i, const M& v)
{
    if (&v == this) {   // x(i) = x: growth would change the value while it is read
        const M copy = v;
        set(i, copy);
        return;
    }
    // x(i) = [] deletes the selected elements instead of assigning.
    if (v.isempty()) {
        erase(i);
        return;
    }
    std::vector<long long> k;
    i.resolve(numel(), k, true);
    // A 1 x 1 value is broadcast to every position; any other value must supply exactly one
    // element per position.
    if (v.numel() != 1 && static_cast<size_t>(v.numel()) != k.size())
        error("In an assignment A(I) = B, the number of elements in B and I must be the same");
    long long maxk = -1;
    for (long long x : k)
        maxk = std::max(maxk, x);
    // E.g. a 1 x 3 row given x(5) = 7 becomes 1 x 5 with x(4) = 0; a 1 x 1 or 0 x 0 matrix also
    // grows as a row, a column as a column.
    if (maxk >= numel()) {
        // Empty or row matrices grow as rows, columns as columns; anything else is ambiguous.
        const int need = static_cast<int>(maxk + 1);
        if (rows_ <= 1)
            resize(1, need);
        else if (cols_ == 1)
            resize(need, 1);
        else
            error("In an assignment A(I) = B, a matrix A cannot be resized");
    }
    // Done after any growth so the imaginary part is created at the new length.
    if (v.iscomplex())
        makeComplex();
    const bool one = v.numel() == 1;
    for (size_t n = 0; n < k.size(); ++n) {
        re_[k[n]] = one ? v.re_[0] : v.re_[n];
        if (!im_.empty())
            im_[k[n]] = v.im_.empty() ? 0.0 : (one ? v.im_[0] : v.im_[n]);
    }
    // The result stays logical only if both target and value are logical.
    logical_ = logical_ && v.logical_;
}

void M<double>::set(const Idx& ri, const Idx& ci, const M& v)
{
    if (&v == this) {
        const M copy = v;
        set(ri, ci, copy);
        return;
    }
    if (v.isempty()) {
        erase(ri, ci);
        return;
    }
    std::vector<long long> rk, ck;
    ri.resolve(rows_, rk, true);
    ci.resolve(cols_, ck, true);
    // Assigning into an empty dimension with c_p takes the extent from the value: 1 for a
    // scalar, the value's own shape under two colons, else what the other index leaves.
    const bool rowsFromValue = ri.kind() == Idx::Kind::All && rows_ == 0;
    const bool colsFromValue = ci.kind() == Idx::Kind::All && cols_ == 0;
    // E.g. x = [] with x(:, 1) = [1; 2; 3]: the column index leaves one position, so the rows come
    // from the value as 3 / 1 = 3, and x becomes 3 x 1.
    auto extentFromValue = [&](const std::vector<long long>& other, bool otherFromValue, int own) {
        if (v.numel() == 1)
            return 1;
        if (otherFromValue)
            return own;
        return other.empty() ? 0 : static_cast<int>(static_cast<size_t>(v.numel()) / other.size());
    };
    const int valueRows = rowsFromValue ? extentFromValue(ck, colsFromValue, v.rows()) : 0;
    const int valueCols = colsFromValue ? extentFromValue(rk, rowsFromValue, v.cols()) : 0;
    for (int r = 0; r < valueRows; ++r)
        rk.push_back(r);
    for (int c = 0; c < valueCols; ++c)
        ck.push_back(c);
    const size_t cnt = rk.size() * ck.size();
    if (v.numel() != 1 && static_cast<size_t>(v.numel()) != cnt)
        error("In an assignment A(I,J) = B, the number of elements in B and I,J must be the same");
    // Starting from the current last positions makes the resize below never shrink either
    // dimension, and it grows both dimensions in one step.
    long long maxr = rows_ - 1, maxc = cols_ - 1;
    for (long long x : rk)
        maxr = std::max(maxr, x);
    for (long long x : ck)
        maxc = std::max(maxc, x);
    if (maxr >= rows_ || maxc >= cols_)
        resize(static_cast<int>(maxr + 1), static_cast<int>(maxc + 1));
    if (v.iscomplex())
        makeComplex();
    const bool one = v.numel() == 1;
    size_t n = 0;
    for (long long c : ck) {
        const size_t base = static_cast<size_t>(c) * rows_;
        for (long long r : rk) {
            re_[base + r] = one ? v.re_[0] : v.re_[n];
            if (!im_.empty())
                im_[base + r] = v.im_.empty() ? 0.0 : (one ? v.im_[0] : v.im_[n]);
            ++n;
        }
    }
    logical_ = logical_ && v.logical_;
}

void M<double>::erase(const Idx& i)
{
    std::vector<long long> k;
    i.resolve(numel(), k, false);
    // The positions are resolved first so that an index past the end still raises.
    if (i.kind() == Idx::Kind::All) {   // x(:) = [] leaves 0 x 0 whatever the shape
        rows_ = cols_ = 0;
        re_.clear();
        im_.clear();
        return;
    }
    // Nothing selected: the matrix, shape included, is unchanged.
    if (k.empty())
        return;
    // Positions are marked, so duplicates in the index delete an element only once.
    std::vector<char> del(static_cast<size_t>(numel()), 0);
    for (long long x : k)
        del[x] = 1;
    size_t w = 0;
    for (size_t r = 0; r < re_.size(); ++r) {
        if (!del[r]) {
            re_[w] = re_[r];
            if (!im_.empty())
                im_[w] = im_[r];
            ++w;
        }
    }
    re_.resize(w);
    if (!im_.empty())
        im_.resize(w);
    const int n = static_cast<int>(w);
    // A column vector stays a column; anything else, a matrix included, becomes a row, e.g.
    // deleting element 2 of a 2 x 3 matrix gives 1 x 5.
    if (cols_ == 1 && rows_ != 1) {
        rows_ = n;
    } else {
        rows_ = 1;
        cols_ = n;
    }
}

void M<double>::erase(const Idx& ri, const Idx& ci)
{
    std::vector<long long> rk, ck;
    ri.resolve(rows_, rk, false);
    ci.resolve(cols_, ck, false);
    if (rk.empty() || ck.empty())
        return;
    // One index must cover its whole dimension: c_p itself first (x(:,:) = [] removes the
    // rows, x(:,1:n) = [] the columns), else any index that selects every position.
    auto covers = [](const std::vector<long long>& k, int extent) {
        std::vector<char> seen(static_cast<size_t>(extent), 0);
        for (long long x : k)
            seen[x] = 1;
        return std::find(seen.begin(), seen.end(), 0) == seen.end();
    };
    std::vector<char> keepR(rows_, 1), keepC(cols_, 1);
    // With both indices colons this branch removes every row, leaving 0 x cols.
    if (ci.kind() == Idx::Kind::All) {
        for (long long r : rk)
            keepR[r] = 0;
    } else if (ri.kind() == Idx::Kind::All) {
        for (long long c : ck)
            keepC[c] = 0;
    } else if (covers(rk, rows_)) {
        for (long long c : ck)
            keepC[c] = 0;
    } else if (covers(ck, cols_)) {
        for (long long r : rk)
            keepR[r] = 0;
    } else {
        error("A null assignment can have only one non-colon index");
    }
    const int nr = static_cast<int>(std::count(keepR.begin(), keepR.end(), 1));
    const int nc = static_cast<int>(std::count(keepC.begin(), keepC.end(), 1));
    // The kept rows and columns are copied in order into a fresh matrix that replaces this one.
    M out(nr, nc);
    out.logical_ = logical_;
    if (!im_.empty())
        out.im_.assign(out.re_.size(), 0.0);
    size_t w = 0;
    for (int c = 0; c < cols_; ++c) {
        if (!keepC[c])
            continue;
        for (int r = 0; r < rows_; ++r) {
            if (!keepR[r])
                continue;
            out.re_[w] = re_[static_cast<size_t>(c) * rows_ + r];
            if (!im_.empty())
                out.im_[w] = im_[static_cast<size_t>(c) * rows_ + r];
            ++w;
        }
    }
    *this = std::move(out);
}

// ---- references ----------------------------------------------------------------------------------

Mr& Mr::operator=(const M<double>& v)
{
    // The proxy remembers whether it was made with one index or two and forwards assignment to the
    // matching set.
    if (two_)
        m_.set(i_, j_, v);
    else
        m_.set(i_, v);
    return *this;
}

Mr::operator M<double>() const { return two_ ? m_.get(i_, j_) : m_.get(i_); }

Sr& Sr::assign(const M<double>& v)
{
    // Element indices are 1-based, so a column index of 0 marks the one-index form.
    if (j_ == 0)
        m_.set(Idx(i_), v);
    else
        m_.set(Idx(i_), Idx(j_), v);
    return *this;
}

Sr::operator double() const
{
    // Reading through a const reference picks the const operator(), which returns a value instead
    // of another proxy.
    const M<double>& m = m_;
    return j_ == 0 ? m(i_) : m(i_, j_);
}

cplx Sr::c() const { return j_ == 0 ? m_.c(i_) : m_.c(i_, j_); }

// ---- concatenation ------------------------------------------------------------------------------

M<double> horzcat(const std::vector<const M<double>*>& parts)
{
    int rows = -1;
    long long cols = 0;   // summed wide: the check below must see an overflowing total
    bool cx = false;
    // Empty parts are skipped whatever their shape, so zeros(0, 3) next to a 2 x 2 part does not
    // break the row check.
    for (const M<double>* p : parts) {
        if (p->isempty())
            continue;
        if (rows < 0)
            rows = p->rows();
        else if (p->rows() != rows)
            throwSizeError("horizontal concatenation");
        cols += p->cols();
        cx = cx || p->iscomplex();
    }
    // All parts empty: the result is 0 x 0.
    if (rows < 0)
        return M<double>();
    checkMatrixSize(rows, cols);
    std::vector<double> re, im;
    re.reserve(static_cast<size_t>(rows) * cols);
    // Columns-first data makes horizontal concatenation a plain append of each part's data.
    for (const M<double>* p : parts)
        if (!p->isempty())
            re.insert(re.end(), p->reVec().begin(), p->reVec().end());
    if (cx) {
        im.reserve(re.size());
        for (const M<double>* p : parts) {
            if (p->isempty())
                continue;
            if (p->iscomplex())
                im.insert(im.end(), p->imVec().begin(), p->imVec().end());
            else
                im.insert(im.end(), static_cast<size_t>(p->numel()), 0.0);
        }
    }
    return M<double>::fromData(rows, static_cast<int>(cols), std::move(re), std::move(im));
}

M<double> vertcat(const std::vector<const M<double>*>& parts)
{
    int cols = -1;
    long long rows = 0;
    bool cx = false;
    for (const M<double>* p : parts) {
        if (p->isempty())
            continue;
        if (cols < 0)
            cols = p->cols();
        else if (p->cols() != cols)
            throwSizeError("vertical concatenation");
        rows += p->rows();
        cx = cx || p->iscomplex();
    }
    // As in horzcat, empty parts are skipped and all-empty input gives 0 x 0.
    if (cols < 0)
        return M<double>();
    checkMatrixSize(rows, cols);
    M<double> out(static_cast<int>(rows), cols);
    if (cx)
        out.makeComplex();
    int r0 = 0;
    for (const M<double>* p : parts) {
        if (p->isempty())
            continue;
        for (int c = 0; c < cols; ++c) {
            const size_t src = static_cast<size_t>(c) * p->rows();
            // Column c of the result starts at c * rows and this part's rows begin r0 further
            // down; e.g. a 1 x 2 over a 2 x 2 gives rows = 3, and column 2 of the second part
            // lands at 3 + 1 = 4.
            const size_t dst = static_cast<size_t>(c) * static_cast<size_t>(rows) + r0;
            std::copy_n(p->re() + src, p->rows(), out.re() + dst);
            // A real part leaves the zeros that makeComplex put in place.
            if (cx && p->iscomplex())
                std::copy_n(p->im() + src, p->rows(), out.im() + dst);
        }
        r0 += p->rows();
    }
    return out;
}

M<double> horzcat(const M<double>& a, const M<double>& b) { return horzcat({&a, &b}); }
M<double> vertcat(const M<double>& a, const M<double>& b) { return vertcat({&a, &b}); }

namespace detail {
M<double> bracket(const BrItem* items, size_t n)
{
    std::vector<M<double>> rowMats;
    std::vector<const M<double>*> row;
    // Items flagged semi separate rows; the extra pass at k == n closes the last row, so [a b; c]
    // becomes horzcat(a, b) stacked over horzcat(c).
    for (size_t k = 0; k <= n; ++k) {
        if (k == n || items[k].semi) {
            rowMats.push_back(horzcat(row));
            row.clear();
        } else {
            // The row holds pointers to the items' values, which must stay alive until horzcat has
            // copied them.
            row.push_back(&items[k].get());
        }
    }
    // A single row is returned as it is, without passing through vertcat.
    if (rowMats.size() == 1)
        return std::move(rowMats[0]);
    // The pointers are taken only after all rows are pushed, so no reallocation of rowMats can
    // invalidate them; an empty row (e.g. from a trailing semicolon) is then skipped by vertcat.
    std::vector<const M<double>*> ptrs;
    for (const M<double>& m : rowMats)
        ptrs.push_back(&m);
    return vertcat(ptrs);
}
}  // namespace detail

// ---- text -------------------------------------------------------------------------------------

M<double> TM(const std::string& text)
{
    std::vector<double> v(text.size());
    // Each byte becomes its unsigned code 0 to 255, so characters above 127 do not turn negative.
    for (size_t k = 0; k < text.size(); ++k)
        v[k] = static_cast<unsigned char>(text[k]);
    if (v.empty())
        return M<double>(0, 0);
    return M<double>::fromRow(std::move(v));
}

// A null pointer is treated as empty text.
M<double> TM(const char* text) { return TM(std::string(text ? text : "")); }

std::string Mstr(const M<double>& m)
{
    std::string s;
    s.reserve(static_cast<size_t>(m.numel()));
    // A text matrix of several rows reads row by row.
    for (int r = 1; r <= m.rows(); ++r)
        for (int c = 1; c <= m.cols(); ++c) {
            // The value is truncated toward zero before it becomes a character.
            const double v = m(r, c);
            // Out of int range the conversion is undefined: such a value is no character.
            s.push_back(std::fabs(v) < 2147483648.0 ? static_cast<char>(static_cast<int>(v)) : '?');
        }
    return s;
}

void error(const M<double>& text)
{
    // Empty text raises nothing; otherwise the text is passed on as the message.
    if (!text.isempty())
        error(Mstr(text));
}

}  // namespace mlib
