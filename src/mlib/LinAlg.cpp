#include "mlib/LinAlg.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "mlib/EigenBridge.h"
#include "mlib/Ops.h"
#include "mlib/Runtime.h"

namespace mlib {

namespace {
using detail::CMat;
const auto toEigen = detail::toComplexEigen;
const auto fromEigen = detail::fromComplexEigen;

using RMat = Eigen::MatrixXd;

bool allFinite(const M<double>& a)
{
    for (int k = 0; k < a.numel(); ++k)
        if (!std::isfinite(a.re()[k]) || (a.im() && !std::isfinite(a.im()[k])))
            return false;
    return true;
}

// Exactly symmetric (real) or Hermitian (complex): those take the symmetric solver, whose
// values are real and sorted, as the reference runtime's are.
bool isHermitian(const M<double>& a)
{
    const int n = a.rows();
    const double* re = a.re();
    const double* im = a.im();
    for (int c = 0; c < n; ++c)
        for (int r = c; r < n; ++r) {
            const size_t rc = static_cast<size_t>(c) * n + r, cr = static_cast<size_t>(r) * n + c;
            if (re[rc] != re[cr])
                return false;
            if (im && im[rc] != -im[cr])
                return false;
        }
    return true;
}

// Diagonal balancing by powers of 2 (Parlett and Reinsch): makes the norms of each row and
// its column comparable, so that the eigenvalues of badly scaled matrices (companion matrices
// of polynomials with a wide spread of roots) come out accurately. Scaling by powers of 2 is
// exact. Returns the scale d of the similarity d^-1 a d.
template <class Mat>
Eigen::VectorXd balance(Mat& a)
{
    const Eigen::Index n = a.rows();
    Eigen::VectorXd scale = Eigen::VectorXd::Ones(n);
    constexpr double radix = 2.0;
    const double sfmin1 = std::numeric_limits<double>::min() / (eps / 2);
    const double sfmax1 = 1.0 / sfmin1;
    const double sfmin2 = sfmin1 * radix;
    const double sfmax2 = 1.0 / sfmin2;
    bool changed = true;
    for (int sweep = 0; changed && sweep < 100; ++sweep) {   // the bound only guards against cycling
        changed = false;
        for (Eigen::Index i = 0; i < n; ++i) {
            double c = 0.0, r = 0.0, ca = 0.0, ra = 0.0;
            for (Eigen::Index k = 0; k < n; ++k) {
                const double ac = std::abs(a(k, i)), ar = std::abs(a(i, k));
                ca = std::max(ca, ac);
                ra = std::max(ra, ar);
                if (k != i) {
                    c += ac * ac;
                    r += ar * ar;
                }
            }
            c = std::sqrt(c);
            r = std::sqrt(r);
            if (c == 0.0 || r == 0.0)
                continue;
            double g = r / radix, f = 1.0;
            const double s = c + r;
            while (c < g && std::max({f, c, ca}) < sfmax2 && std::min({r, g, ra}) > sfmin2) {
                f *= radix;
                c *= radix;
                ca *= radix;
                r /= radix;
                g /= radix;
                ra /= radix;
            }
            g = c / radix;
            while (g >= r && std::max(r, ra) < sfmax2 && std::min({f, c, g, ca}) > sfmin2) {
                f /= radix;
                c /= radix;
                g /= radix;
                ca /= radix;
                r *= radix;
                ra *= radix;
            }
            if (c + r >= 0.95 * s)
                continue;
            if (f < 1.0 && scale(i) < 1.0 && f * scale(i) <= sfmin1)
                continue;
            if (f > 1.0 && scale(i) > 1.0 && scale(i) >= sfmax1 / f)
                continue;
            scale(i) *= f;
            a.row(i) /= f;
            a.col(i) *= f;
            changed = true;
        }
    }
    return scale;
}

void warnSingular(double rcond)
{
    if (rcond > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "matrix singular to machine precision, rcond = %g", rcond);
        warning(text);
    } else {
        warning("matrix singular to machine precision");
    }
}

// The reciprocal condition estimate of a matrix from its LU factors (0 for an exactly zero
// pivot, NaN for NaN elements).
template <class Mat>
double luCondition(const Eigen::PartialPivLU<Mat>& lu)
{
    using Scalar = typename Mat::Scalar;
    if ((lu.matrixLU().diagonal().array() == Scalar(0)).any())
        return 0.0;
    return lu.rcond();
}

// a \ b as the reference runtime solves it: a square system by LU with partial pivoting; one
// that is singular to machine precision (with a warning) and any non-square one in the
// least-squares sense, with the solution of least norm.
template <class Mat, class Rhs>
Mat solveSystem(const Mat& a, const Rhs& b)
{
    if (a.rows() == a.cols()) {
        const Eigen::PartialPivLU<Mat> lu(a);
        const double rcond = luCondition(lu);
        if (rcond >= eps)
            return lu.solve(b);
        warnSingular(rcond);
    }
    return a.completeOrthogonalDecomposition().solve(b);
}

// The inverse from the LU factors, with a warning when it is badly conditioned; false, with the
// warning, for a matrix singular to machine precision (rcond + 1 == 1).
template <class Mat>
bool luInverse(const Mat& a, Mat& inverse)
{
    const Eigen::PartialPivLU<Mat> lu(a);
    const double rcond = luCondition(lu);
    if (rcond + 1.0 == 1.0) {
        warnSingular(rcond);
        return false;
    }
    if (rcond < eps)
        warnSingular(rcond);
    inverse = lu.inverse();
    return true;
}

M<double> fromReal(const RMat& x)
{
    M<double> out(static_cast<int>(x.rows()), static_cast<int>(x.cols()));
    Eigen::Map<RMat>(out.re(), x.rows(), x.cols()) = x;
    return out;
}

M<double> columnOf(const Eigen::VectorXcd& v)
{
    M<double> out(static_cast<int>(v.size()), 1);
    out.makeComplex();
    for (Eigen::Index k = 0; k < v.size(); ++k) {
        out.re()[k] = v(k).real();
        out.im()[k] = v(k).imag();
    }
    out.dropZeroImag();
    return out;
}

M<double> columnOf(const Eigen::VectorXd& v)
{
    return M<double>::fromData(static_cast<int>(v.size()), 1, std::vector<double>(v.data(), v.data() + v.size()));
}

M<double> diagonalOf(const M<double>& values)
{
    const int n = values.numel();
    M<double> d(n, n);
    if (values.iscomplex())
        d.makeComplex();
    for (int k = 0; k < n; ++k) {
        d.re()[static_cast<size_t>(k) * n + k] = values.re()[k];
        if (values.iscomplex())
            d.im()[static_cast<size_t>(k) * n + k] = values.im()[k];
    }
    return d;
}

// Balances a general matrix and solves it with the solver (real or complex); the vectors, when
// wanted, are still those of the balanced matrix. Returns the balancing scale.
template <class Solver, class Mat>
Eigen::VectorXd balancedEigen(Mat b, bool wantV, Eigen::VectorXcd& values, CMat& vectors)
{
    Eigen::VectorXd scale = balance(b);
    Solver es(b, wantV);
    if (es.info() != Eigen::Success)
        error("eig: the eigenvalue iteration did not converge");
    values = es.eigenvalues();
    if (wantV)
        vectors = es.eigenvectors();
    return scale;
}

// Eigenvalues and, when vectors is given, unit-norm eigenvectors of a square matrix.
M<double> eigen(const M<double>& a, M<double>* vectors)
{
    if (a.rows() != a.cols())
        error("eig: argument must be a square matrix");
    if (!allFinite(a))
        error("eig: matrix contains Inf or NaN values");
    const int n = a.rows();
    const bool wantV = vectors != nullptr;
    const auto opt = wantV ? Eigen::ComputeEigenvectors : Eigen::EigenvaluesOnly;
    if (n == 0) {
        if (wantV)
            *vectors = M<double>();
        return M<double>(0, 1);
    }
    if (isHermitian(a)) {
        if (a.isreal()) {
            Eigen::SelfAdjointEigenSolver<RMat> es(Eigen::Map<const RMat>(a.re(), n, n), opt);
            if (es.info() != Eigen::Success)
                error("eig: the eigenvalue iteration did not converge");
            if (wantV)
                *vectors = fromReal(es.eigenvectors());
            return columnOf(Eigen::VectorXd(es.eigenvalues()));
        }
        Eigen::SelfAdjointEigenSolver<CMat> es(toEigen(a), opt);
        if (es.info() != Eigen::Success)
            error("eig: the eigenvalue iteration did not converge");
        if (wantV)
            *vectors = fromEigen(es.eigenvectors());
        return columnOf(Eigen::VectorXd(es.eigenvalues()));
    }
    // General matrix: balance, solve, undo the scaling on the vectors and renormalise them.
    Eigen::VectorXd scale;
    Eigen::VectorXcd values;
    CMat v;
    if (a.isreal())
        scale = balancedEigen<Eigen::EigenSolver<RMat>>(RMat(Eigen::Map<const RMat>(a.re(), n, n)), wantV, values, v);
    else
        scale = balancedEigen<Eigen::ComplexEigenSolver<CMat>>(toEigen(a), wantV, values, v);
    if (wantV) {
        v = scale.asDiagonal() * v;
        for (Eigen::Index c = 0; c < v.cols(); ++c) {
            const double norm = v.col(c).norm();
            if (norm > 0.0)
                v.col(c) /= norm;
        }
        *vectors = fromEigen(v);
    }
    return columnOf(values);
}
}  // namespace

M<double> mldivide(const M<double>& a, const M<double>& b)
{
    if (a.numel() == 1)
        return rdivide(b, a);
    if (a.rows() != b.rows())
        error("Matrix dimensions must agree");
    if (a.isempty() || b.isempty())
        return M<double>(a.cols(), b.cols());
    if (a.isreal() && b.isreal()) {
        return fromReal(solveSystem(RMat(Eigen::Map<const RMat>(a.re(), a.rows(), a.cols())),
                                    Eigen::Map<const RMat>(b.re(), b.rows(), b.cols())));
    }
    return fromEigen(solveSystem(toEigen(a), toEigen(b)));
}

M<double> mrdivide(const M<double>& a, const M<double>& b)
{
    if (b.numel() == 1)
        return rdivide(a, b);
    return transpose(mldivide(transpose(b), transpose(a)));
}

M<double> inv(const M<double>& a)
{
    if (a.rows() != a.cols())
        error("inverse: argument must be a square matrix");
    const int n = a.rows();
    if (n == 0)
        return M<double>();
    const M<double> singular(n, n, Inf);
    if (!allFinite(a)) {
        warnSingular(0.0);
        return singular;
    }
    // Singular to machine precision: every element Inf, with the warning.
    if (a.isreal()) {
        RMat x;
        return luInverse(RMat(Eigen::Map<const RMat>(a.re(), n, n)), x) ? fromReal(x) : singular;
    }
    CMat x;
    return luInverse(toEigen(a), x) ? fromEigen(x) : singular;
}

M<double> eig(const M<double>& a)
{
    return eigen(a, nullptr);
}

M<double> eig(const M<double>& a, M<double>& d)
{
    M<double> v;
    d = diagonalOf(eigen(a, &v));
    return v;
}

}  // namespace mlib
