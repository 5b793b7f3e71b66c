// Eigenvalues and inverses against values made with Octave (tools/mlib_linalg_refs.m) and
// the defining identities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SameSet.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

using C = std::complex<double>;

// Every entry is written through setc as a complex value; dropZeroImag then lets the all-real
// tables come out as real matrices, which the symmetric test relies on when it asserts a real
// result and the general test relies on when it asks for exact conjugate pairs.
M<double> fromRows(const std::vector<std::vector<C>>& rows)
{
    // The column count comes from the first row, so the table must be non-empty and every row as
    // long as the first.
    M<double> m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            m.setc(static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
    m.dropZeroImag();
    return m;
}

// Eigenvalues come as one column, in the solver's order.
void expectEigenvalues(const M<double>& actual, const std::vector<C>& expected, double tol)
{
    // An eigenvalue result must be a single column; expectSameSet then matches values as a set, so
    // the solver's order does not matter.
    ASSERT_EQ(actual.cols(), 1);
    expectSameSet(actual, expected, tol);
}

// Largest element of |a - b|.
double maxDiff(const M<double>& a, const M<double>& b)
{
    EXPECT_EQ(a.rows(), b.rows());
    EXPECT_EQ(a.cols(), b.cols());
    double worst = 0;
    // The loop is bounded by both element counts, so a shape mismatch that the two checks above
    // have already reported cannot read past the end of either matrix.
    for (int k = 1; k <= a.numel() && k <= b.numel(); ++k)
        worst = std::max(worst, std::abs(a.c(k) - b.c(k)));
    return worst;
}

M<double> identity(int n)
{
    M<double> e(n, n);
    for (int k = 1; k <= n; ++k)
        e(k, k) = 1;
    return e;
}

const std::vector<std::vector<C>> kSymmetric = {{4, 1, -2, 2}, {1, 2, 0, 1}, {-2, 0, 3, -2}, {2, 1, -2, -1}};
const std::vector<std::vector<C>> kGeneral = {{1, 2, 3, 4}, {-2, 1, 0, 5}, {3, -1, 2, 0}, {0, 4, -3, 1}};
const std::vector<std::vector<C>> kBadlyScaled = {{1, 1e6, 0}, {1e-6, 2, 1e6}, {0, 1e-6, 3}};
const std::vector<std::vector<C>> kHermitian = {{2, {1, -1}}, {{1, 1}, 3}};
const std::vector<std::vector<C>> kComplex = {{{1, 1}, 2}, {-1, {0, 3}}};

}  // namespace

TEST(LinAlg, EigOfSymmetricMatrixIsRealAndAscending)
{
    const M<double> e = eig(fromRows(kSymmetric));
    ASSERT_TRUE(e.isreal());
    const std::vector<double> expected = {-2.1975169774394243, 1.0843644637732177, 2.2685314064312414,
                                          6.8446211072349659};
    ASSERT_EQ(e.numel(), 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(e(k), expected[k - 1], 1e-14 * 7);

    const M<double> h = eig(fromRows(kHermitian));
    ASSERT_TRUE(h.isreal());
    EXPECT_NEAR(h(1), 1, 1e-14);
    EXPECT_NEAR(h(2), 4, 1e-14);
}

TEST(LinAlg, EigOfGeneralMatrices)
{
    const M<double> g = eig(fromRows(kGeneral));
    expectEigenvalues(g,
                  {{-3.6697550467991107, 0},
                   {-1.5276631233180933, 0},
                   {5.0987090850586041, 2.3232009588035876},
                   {5.0987090850586041, -2.3232009588035876}},
                  1e-13);
    // Real matrices give exact conjugate pairs.
    for (int k = 1; k <= g.numel(); ++k) {
        // Real eigenvalues are skipped because they would match themselves; only those with a
        // nonzero imaginary part need a partner.
        if (g.c(k).imag() == 0)
            continue;
        bool paired = false;
        for (int q = 1; q <= g.numel(); ++q)
            paired = paired || g.c(q) == std::conj(g.c(k));
        EXPECT_TRUE(paired) << g.c(k);
    }
    // Eigenvalues spread over 12 orders of magnitude in the entries: balancing keeps them exact.
    expectEigenvalues(eig(fromRows(kBadlyScaled)), {{0.26794919243112281, 0}, {2, 0}, {3.7320508075688763, 0}}, 1e-13);
    expectEigenvalues(eig(fromRows(kComplex)),
                  {{0.79679536526022932, 0.31533757421851605}, {0.20320463473977035, 3.6846624257814833}}, 1e-14);
}

TEST(LinAlg, EigVectorsSatisfyTheDefinition)
{
    // Every table goes through the two-output form, in which eig fills d and returns the vectors.
    for (const auto& rows : {kSymmetric, kGeneral, kBadlyScaled, kHermitian, kComplex}) {
        const M<double> a = fromRows(rows);
        M<double> d;
        const M<double> v = eig(a, d);
        const int n = a.rows();
        ASSERT_EQ(v.rows(), n);
        ASSERT_EQ(v.cols(), n);
        ASSERT_EQ(d.rows(), n);
        ASSERT_EQ(d.cols(), n);
        // The bound grows with size and magnitude: for kBadlyScaled, scale is 1e6 and n is 3, so
        // the allowed residual is 1e-14 * 3 * 1e6 = 3e-8.
        double scale = 0;
        for (int k = 1; k <= a.numel(); ++k)
            scale = std::max(scale, std::abs(a.c(k)));
        EXPECT_LE(maxDiff(a * v, v * d), 1e-14 * n * scale) << "a v = v d";
        for (int c = 1; c <= n; ++c) {
            double norm2 = 0;
            for (int r = 1; r <= n; ++r)
                norm2 += std::norm(v.c(r, c));
            // Each column of v must have unit 2-norm, summed over complex magnitudes.
            EXPECT_NEAR(norm2, 1.0, 1e-14);
            for (int r = 1; r <= n; ++r) {
                if (r != c) {
                    // d must be exactly diagonal; any off-diagonal residue fails.
                    EXPECT_EQ(d.c(r, c), C(0));
                }
            }
        }
        // The diagonal of d holds the values eig gives.
        const M<double> e = eig(a);
        // The diagonal must equal eig(a) exactly and in the same order, so both call forms have to
        // produce identical values.
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(d.c(k, k), e.c(k));
    }
    // The symmetric case is exact to rounding.
    const M<double> s = fromRows(kSymmetric);
    M<double> d;
    const M<double> v = eig(s, d);
    EXPECT_LE(maxDiff(s * v, v * d), 1e-13);
    // For the symmetric table, v must also be orthonormal, so transpose(v) * v is the identity.
    EXPECT_LE(maxDiff(transpose(v) * v, identity(4)), 1e-14);
}

TEST(LinAlg, EigArguments)
{
    // An empty input still gives the one-column shape: 0 x 1.
    const M<double> empty = eig(M<double>());
    EXPECT_EQ(empty.rows(), 0);
    EXPECT_EQ(empty.cols(), 1);
    EXPECT_EQ(eig(M<double>(-2.5))(1), -2.5);
    // Non-square input, and input holding NaN or Inf, are errors rather than NaN results.
    EXPECT_THROW(eig(BR(1, 2, 3, semi, 4, 5, 6)), MatrixError);
    EXPECT_THROW(eig(BR(1, NaN, semi, 0, 1)), MatrixError);
    EXPECT_THROW(eig(BR(1, Inf, semi, 0, 1)), MatrixError);
}

TEST(LinAlg, InverseMatchesReference)
{
    const M<double> a = BR(4, -2, 1, semi, 3, 6, -4, semi, 2, 1, 8);
    const M<double> expected = BR(0.19771863117870722, 0.064638783269961975, 0.0076045627376425864, semi,
                                  -0.12167300380228138, 0.11406844106463879, 0.07224334600760457, semi,
                                  -0.034220532319391643, -0.030418250950570346, 0.1140684410646388);
    // The product check guards the identity itself, independent of the reference values.
    EXPECT_LE(maxDiff(inv(a), expected), 1e-16);
    EXPECT_LE(maxDiff(a * inv(a), identity(3)), 1e-15);

    const M<double> ac = fromRows({{{1, 1}, 2}, {3, {4, -2}}});
    const M<double> ic = inv(ac);
    ASSERT_TRUE(ic.iscomplex());
    // Octave's values by columns.
    const std::vector<C> byColumns = {{-1, -2}, {0, 1.5}, {0, 1}, {0.5, -0.5}};
    // c(k) walks in column-major order, so byColumns lists column 1 and then column 2.
    for (int k = 1; k <= 4; ++k)
        EXPECT_LE(std::abs(ic.c(k) - byColumns[k - 1]), 1e-15);

    // A scalar inverts to its reciprocal, and an empty input stays empty.
    EXPECT_EQ(inv(M<double>(4.0))(1), 0.25);
    EXPECT_TRUE(inv(M<double>()).isempty());
}

TEST(LinAlg, InverseOfSingularMatrixIsInf)
{
    // As the reference runtime: no error, every element Inf (callers invert singular state matrices).
    for (const M<double>& a :
         {BR(1, 2, semi, 2, 4), BR(1, 2, semi, 3, 6 + 1e-15), M<double>(0.0), BR(NaN, 1, semi, 1, 1), M<double>(3, 3)}) {
        // Each singular case keeps its shape and is filled with Inf.
        const M<double> x = inv(a);
        ASSERT_EQ(x.rows(), a.rows());
        ASSERT_EQ(x.cols(), a.cols());
        for (int k = 1; k <= x.numel(); ++k)
            EXPECT_EQ(x(k), Inf);
    }
    // Badly conditioned but not singular: computed, not replaced.
    const M<double> tiny = inv(BR(1e-300, 0, semi, 0, 1e-300));
    // Entries of 1e-300 still count as invertible: the diagonal becomes 1e300 and the off-diagonal
    // stays zero.
    EXPECT_DOUBLE_EQ(tiny(1, 1), 1e300);
    EXPECT_EQ(tiny(1, 2), 0.0);
    EXPECT_THROW(inv(BR(1, 2, 3)), MatrixError);
}

TEST(LinAlg, SingularAndNonSquareSystemsGiveLeastNormSolutions)
{
    struct Case {
        M<double> a, b, x;
    };
    // Octave's results (values rounded to the exact ones they approximate).
    const std::vector<Case> cases = {
        {BR(1, 1), M<double>(2.0), BR(1, semi, 1)},
        {BR(1, 2, semi, 2, 4), BR(1, semi, 2), BR(0.2, semi, 0.4)},
        {BR(1, 1, semi, 1, 1), BR(1, 2, semi, 3, 4), BR(1, 1.5, semi, 1, 1.5)},
        {BR(2, 1, semi, 1, 3, semi, 1, 1), BR(1, semi, 2, semi, 3), BR(17.0 / 30, semi, 0.6)},
        {BR(1, 2, semi, 3, 6 + 1e-15), BR(1, semi, 2), BR(0.14, semi, 0.28)},
    };
    // Worked case: [1 2; 2 4] x = [1; 2] has every solution on x1 + 2 x2 = 1, and the shortest one
    // is (1, 2)/5 = (0.2, 0.4).
    for (const Case& t : cases)
        EXPECT_LE(maxDiff(mldivide(t.a, t.b), t.x), 1e-14);

    // With warnings on, lastwarn keeps the latest text, and both mldivide and inv on a singular
    // matrix must set the same message.
    warning("on");
    mldivide(BR(1, 2, semi, 2, 4), BR(1, semi, 2));
    EXPECT_EQ(Mstr(lastwarn()), "matrix singular to machine precision");
    // This matrix is the near-singular case that the previous test expects to invert to all Inf;
    // it must warn as well.
    inv(BR(1, 2, semi, 3, 6 + 1e-15));
    EXPECT_EQ(Mstr(lastwarn()), "matrix singular to machine precision");
    // Empty systems.
    const M<double> e = mldivide(M<double>(0, 3), M<double>(0, 2));
    EXPECT_EQ(e.rows(), 3);
    EXPECT_EQ(e.cols(), 2);
}
