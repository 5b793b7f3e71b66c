#pragma once
// The matrix type of the signal functions: M<double>, a real or complex matrix of doubles,
// stored by columns and indexed from 1, held as a value (copies are explicit in cost, moves
// are free). M<T> for other T is a list (cell array) of values, e.g. M<M<double>>.
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "mlib/MatrixError.h"

namespace mlib {

using cplx = std::complex<double>;

template <class T>
class M;
class Idx;
class Mr;
class Sr;

// The "all" index (":"), spelled c_p in the signal functions.
struct AllIndex {};
inline constexpr AllIndex c_p{};

[[noreturn]] void throwIndexError(long long index, long long size);
[[noreturn]] void throwSizeError(const char* what);
// Size of an element-wise result of a and b with a 1 x 1 operand expanded; false when they
// do not conform.
bool expandedShape(const M<double>& a, const M<double>& b, int& rows, int& cols);
// "<fn>: nonconformant arguments (AxB vs CxD)".
[[noreturn]] void throwNonconformant(const char* fn, const M<double>& a, const M<double>& b);
// Errors on a negative dimension or more than INT_MAX elements (numel() is an int).
void checkMatrixSize(long long rows, long long cols);
// A number other than int used as an element position: x(2.5) or x(2^32 + 1) is an error,
// never a truncated or wrapped position.
int elementPosition(double v);
template <class N>
concept OtherNumber = std::is_arithmetic_v<N> && !std::is_same_v<N, int> && !std::is_same_v<N, bool>;
// The integer case stays a compare and a cast, as element access runs in inner loops.
template <OtherNumber N>
int elementPosition(N v)
{
    if constexpr (std::is_integral_v<N>) {
        if constexpr (std::is_signed_v<N>) {
            if (static_cast<long long>(v) < 1)
                return 0;
        }
        if (static_cast<unsigned long long>(v) > 2147483647ULL)
            return elementPosition(static_cast<double>(v));   // the error
        return static_cast<int>(v);
    } else {
        return elementPosition(static_cast<double>(v));
    }
}

template <>
class M<double> {
public:
    // ---- construction -------------------------------------------------------------------
    M() = default;                                   // empty 0 x 0
    M(double v) : rows_(1), cols_(1), re_(1, v) {}   // NOLINT: a number is a 1 x 1 matrix
    M(int v) : M(static_cast<double>(v)) {}          // NOLINT
    M(cplx v);                                       // NOLINT
    M(int rows, int cols);                           // zeros
    M(int rows, int cols, double fill);
    M(const M&) = default;
    M(M&&) noexcept;
    M& operator=(const M&) = default;
    M& operator=(M&&) noexcept;
    ~M() = default;

    static M fromRow(std::vector<double> values);
    static M fromCol(std::vector<double> values);
    // Takes the columns-first data as it stands; im may be empty (real matrix).
    static M fromData(int rows, int cols, std::vector<double> re, std::vector<double> im = {});

    // ---- shape --------------------------------------------------------------------------
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int numel() const { return rows_ * cols_; }
    int length() const { return numel() == 0 ? 0 : (rows_ > cols_ ? rows_ : cols_); }
    bool isempty() const { return numel() == 0; }
    bool isscalar() const { return rows_ == 1 && cols_ == 1; }
    bool isvector() const { return (rows_ == 1 || cols_ == 1) && numel() >= 1; }
    bool iscomplex() const { return !im_.empty(); }
    bool isreal() const { return im_.empty(); }
    // 0/1 results of comparisons and logical operators; as an index they select by mask.
    bool islogical() const { return logical_; }
    void setLogical(bool on) { logical_ = on; }

    // Changes the shape; the elements keep their column order (count must match).
    void reshapeInPlace(int rows, int cols);
    // Resizes keeping elements at their (row, col) places, new ones zero.
    void resize(int rows, int cols);
    // Makes the matrix complex (imaginary parts zero) / drops the imaginary parts when all zero.
    void makeComplex();
    void dropZeroImag();
    void clear() { *this = M(); }

    // ---- raw data (columns first) -----------------------------------------------------
    double* re() { return re_.data(); }
    const double* re() const { return re_.data(); }
    double* im() { return im_.empty() ? nullptr : im_.data(); }
    const double* im() const { return im_.empty() ? nullptr : im_.data(); }
    std::vector<double>& reVec() { return re_; }
    const std::vector<double>& reVec() const { return re_; }
    std::vector<double>& imVec() { return im_; }
    const std::vector<double>& imVec() const { return im_; }

    // ---- element access (1-based, checked) ----------------------------------------------
    double& operator()(int i)
    {
        if (static_cast<unsigned>(i - 1) >= static_cast<unsigned>(re_.size()))
            throwIndexError(i, numel());
        return re_[i - 1];
    }
    const double& operator()(int i) const
    {
        if (static_cast<unsigned>(i - 1) >= static_cast<unsigned>(re_.size()))
            throwIndexError(i, numel());
        return re_[i - 1];
    }
    double& operator()(int r, int c)
    {
        if (static_cast<unsigned>(r - 1) >= static_cast<unsigned>(rows_) ||
            static_cast<unsigned>(c - 1) >= static_cast<unsigned>(cols_))
            throwIndexError(static_cast<long long>(c - 1) * rows_ + r, numel());
        return re_[static_cast<size_t>(c - 1) * rows_ + (r - 1)];
    }
    const double& operator()(int r, int c) const
    {
        if (static_cast<unsigned>(r - 1) >= static_cast<unsigned>(rows_) ||
            static_cast<unsigned>(c - 1) >= static_cast<unsigned>(cols_))
            throwIndexError(static_cast<long long>(c - 1) * rows_ + r, numel());
        return re_[static_cast<size_t>(c - 1) * rows_ + (r - 1)];
    }
    template <OtherNumber N>
    double& operator()(N i) { return (*this)(elementPosition(i)); }
    template <OtherNumber N>
    const double& operator()(N i) const { return (*this)(elementPosition(i)); }
    template <class R, class C>
        requires(OtherNumber<R> || OtherNumber<C>) && std::is_arithmetic_v<R> && std::is_arithmetic_v<C>
    double& operator()(R r, C c)
    {
        return (*this)(elementPosition(r), elementPosition(c));
    }
    template <class R, class C>
        requires(OtherNumber<R> || OtherNumber<C>) && std::is_arithmetic_v<R> && std::is_arithmetic_v<C>
    const double& operator()(R r, C c) const
    {
        return (*this)(elementPosition(r), elementPosition(c));
    }
    // Imaginary part of element i (0 for a real matrix).
    double imag(int i) const;
    cplx c(int i) const;
    cplx c(int r, int col) const;
    void setc(int i, cplx v);
    void setc(int r, int col, cplx v);
    // The value of a 1 x 1 matrix (its real part); throws on any other size.
    double scalar() const;

    // Element references that may grow the matrix one past its end, and take complex values.
    Sr r(int i);
    Sr r(int row, int col);

    // ---- sub-matrices ----------------------------------------------------------------------
    // Index vectors (1-based), 0/1 masks, ranges and c_p; reading gives a new matrix,
    // assigning through Mr sets, grows, or deletes (assigning the empty matrix).
    M operator()(const Idx& i) const;
    M operator()(const Idx& r, const Idx& c) const;
    Mr operator()(const Idx& i);
    Mr operator()(const Idx& r, const Idx& c);
    M get(const Idx& i) const;
    M get(const Idx& r, const Idx& c) const;
    void set(const Idx& i, const M& v);
    void set(const Idx& r, const Idx& c, const M& v);
    void erase(const Idx& i);
    void erase(const Idx& r, const Idx& c);

    // Compound assignment (element-wise, scalar expansion).
    M& operator+=(const M& b);
    M& operator-=(const M& b);

private:
    friend class Mr;
    int rows_ = 0;
    int cols_ = 0;
    bool logical_ = false;
    std::vector<double> re_;
    std::vector<double> im_;
};

// An index: one number, an index vector or 0/1 mask (a matrix), a range, or all (c_p).
// Holds a matrix by reference when given an lvalue and shares a temporary one between copies
// (x(x > 0) = 0 hands its Idx to an Mr), so large masks are never copied.
class Idx {
public:
    enum class Kind { Scalar, Range, All, Matrix };
    Idx(int i) : kind_(Kind::Scalar), first_(i), last_(i) {}          // NOLINT
    // Wider integers must not wrap into a valid index.
    Idx(long i) : Idx(elementPosition(i)) {}            // NOLINT
    Idx(long long i) : Idx(elementPosition(i)) {}       // NOLINT
    Idx(unsigned i) : Idx(elementPosition(i)) {}        // NOLINT
    Idx(unsigned long i) : Idx(elementPosition(i)) {}   // NOLINT
    Idx(double i);                                                    // NOLINT
    Idx(AllIndex) : kind_(Kind::All) {}                               // NOLINT
    Idx(const M<double>& m) : kind_(Kind::Matrix), ptr_(&m) {}        // NOLINT
    Idx(M<double>&& m);                                               // NOLINT
    Idx(const Idx&) = default;
    Idx(Idx&&) noexcept = default;
    Idx& operator=(const Idx&) = delete;

    // first..last step 1 (empty when last < first).
    static Idx range(int first, int last);

    Kind kind() const { return kind_; }
    const M<double>& matrix() const { return *ptr_; }
    // The 0-based positions selected in a dimension of the given extent. With allowGrow,
    // positions beyond the extent are accepted (for assignment).
    void resolve(long long extent, std::vector<long long>& out, bool allowGrow) const;
    // Whether the index selects by 0/1 mask in a dimension of the given extent.
    bool isMask(long long extent) const;

private:
    Kind kind_;
    int first_ = 0;
    int last_ = -1;
    const M<double>* ptr_ = nullptr;
    std::shared_ptr<const M<double>> own_;
};

// Assignable sub-matrix reference: x(idx) = v sets (scalar expansion), grows, or deletes
// when v is empty; reading converts to a new matrix.
class Mr {
public:
    Mr(M<double>& m, Idx i) : m_(m), i_(std::move(i)), j_(c_p), two_(false) {}
    Mr(M<double>& m, Idx i, Idx j) : m_(m), i_(std::move(i)), j_(std::move(j)), two_(true) {}
    Mr& operator=(const M<double>& v);
    Mr& operator=(const Mr& v) { return *this = static_cast<M<double>>(v); }
    Mr& operator=(double v) { return *this = M<double>(v); }
    operator M<double>() const;   // NOLINT
    M<double> value() const { return *this; }

private:
    M<double>& m_;
    Idx i_;
    Idx j_;
    bool two_;
};

// Element reference that can grow the matrix and take complex values.
class Sr {
public:
    Sr(M<double>& m, int i) : m_(m), i_(i), j_(0) {}
    Sr(M<double>& m, int i, int j) : m_(m), i_(i), j_(j) {}
    Sr& operator=(double v) { return assign(M<double>(v)); }
    Sr& operator=(cplx v) { return assign(M<double>(v)); }
    Sr& operator=(const Sr& v) { return *this = v.c(); }
    operator double() const;   // NOLINT
    cplx c() const;

private:
    Sr& assign(const M<double>& v);

    M<double>& m_;
    int i_;
    int j_;   // 0: linear
};

// A list of values (cell array): 1-based, stored by columns; br() grows on assignment.
template <class T>
class M {
public:
    M() = default;
    M(int rows, int cols) : rows_(rows), cols_(cols), d_((checkMatrixSize(rows, cols), static_cast<size_t>(rows) * cols)) {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int numel() const { return rows_ * cols_; }
    int length() const { return numel() == 0 ? 0 : (rows_ > cols_ ? rows_ : cols_); }
    bool isempty() const { return numel() == 0; }

    const T& operator()(int i) const
    {
        if (i < 1 || i > numel())
            throwIndexError(i, numel());
        return d_[i - 1];
    }
    T& operator()(int i)
    {
        if (i < 1 || i > numel())
            throwIndexError(i, numel());
        return d_[i - 1];
    }
    const T& operator()(int r, int c) const
    {
        if (r < 1 || r > rows_ || c < 1 || c > cols_)
            throwIndexError(static_cast<long long>(c - 1) * rows_ + r, numel());
        return d_[static_cast<size_t>(c - 1) * rows_ + (r - 1)];
    }
    T& operator()(int r, int c)
    {
        if (r < 1 || r > rows_ || c < 1 || c > cols_)
            throwIndexError(static_cast<long long>(c - 1) * rows_ + r, numel());
        return d_[static_cast<size_t>(c - 1) * rows_ + (r - 1)];
    }
    // Brace indexing: grows a list (a row when empty, else along its vector direction).
    T& br(int i)
    {
        if (i < 1)
            throwIndexError(i, numel());
        if (i > numel()) {
            if (numel() == 0 || rows_ == 1)
                resize(1, i);
            else if (cols_ == 1)
                resize(i, 1);
            else
                throwIndexError(i, numel());
        }
        return d_[i - 1];
    }
    T& br(int r, int c)
    {
        if (r < 1 || c < 1)
            throwIndexError(static_cast<long long>(c - 1) * rows_ + r, numel());
        if (r > rows_ || c > cols_)
            resize(r > rows_ ? r : rows_, c > cols_ ? c : cols_);
        return d_[static_cast<size_t>(c - 1) * rows_ + (r - 1)];
    }
    const T& br(int i) const { return (*this)(i); }
    const T& br(int r, int c) const { return (*this)(r, c); }

    void resize(int rows, int cols)
    {
        checkMatrixSize(rows, cols);
        std::vector<T> n(static_cast<size_t>(rows) * cols);
        for (int c = 0; c < cols && c < cols_; ++c)
            for (int r = 0; r < rows && r < rows_; ++r)
                n[static_cast<size_t>(c) * rows + r] = std::move(d_[static_cast<size_t>(c) * rows_ + r]);
        d_ = std::move(n);
        rows_ = rows;
        cols_ = cols;
    }

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> d_;
};

// ---- constants -----------------------------------------------------------------------------
inline constexpr double pi = 3.14159265358979323846;
inline constexpr double eps = 2.220446049250313e-16;
inline constexpr double Inf = __builtin_inf();
inline constexpr double NaN = __builtin_nan("");
inline const M<double> i{cplx(0.0, 1.0)};
inline const M<double> j{cplx(0.0, 1.0)};
inline const M<double> nop_M{};

// ---- concatenation -------------------------------------------------------------------------
// BR(a, b, semi, c, d) is [a b; c d]: arguments side by side, semi starts a new row.
struct SemiTag {};
inline constexpr SemiTag semi{};

M<double> horzcat(const std::vector<const M<double>*>& parts);
M<double> vertcat(const std::vector<const M<double>*>& parts);
M<double> horzcat(const M<double>& a, const M<double>& b);
M<double> vertcat(const M<double>& a, const M<double>& b);

namespace detail {
struct BrItem {
    const M<double>* m = nullptr;
    M<double> own;
    bool semi = false;
    BrItem(const M<double>& x) : m(&x) {}          // NOLINT
    BrItem(M<double>&& x) : own(std::move(x)) {}   // NOLINT
    BrItem(double x) : own(x) {}                   // NOLINT
    BrItem(int x) : own(x) {}                      // NOLINT
    BrItem(cplx x) : own(x) {}                     // NOLINT
    BrItem(Mr x) : own(M<double>(x)) {}            // NOLINT
    BrItem(SemiTag) : semi(true) {}                // NOLINT
    const M<double>& get() const { return m ? *m : own; }
};
M<double> bracket(const BrItem* items, size_t n);
}  // namespace detail

template <class... A>
M<double> BR(A&&... a)
{
    detail::BrItem items[] = {detail::BrItem(std::forward<A>(a))...};
    return detail::bracket(items, sizeof...(A));
}

// ---- text -----------------------------------------------------------------------------------
// A text is a row of character codes.
M<double> TM(const std::string& text);
M<double> TM(const char* text);
std::string Mstr(const M<double>& m);
// error() with the runtime's text type, as the system's code passes texts made by sprintf or
// abcdchk; an empty text does nothing.
void error(const M<double>& text);

}  // namespace mlib
