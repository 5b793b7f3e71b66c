// Polynomials: roots, poly and polyval against values made with Octave
// (tools/mlib_linalg_refs.m) and analytic cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SameSet.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

using C = std::complex<double>;

// Reads elements 1 to numel as complex numbers, so the conjugate-pair search can scan them in one
// list.
std::vector<C> complexValues(const M<double>& m)
{
    std::vector<C> v;
    for (int k = 1; k <= m.numel(); ++k)
        v.push_back(m.c(k));
    return v;
}

// Builds a 1-by-n row and sets each element from v with 1-based indexes, to give complex input to
// roots, poly and polyval.
M<double> complexRow(const std::vector<C>& v)
{
    M<double> m(1, static_cast<int>(v.size()));
    for (size_t k = 0; k < v.size(); ++k)
        m.setc(static_cast<int>(k) + 1, v[k]);
    return m;
}

// The tolerance is relative for coefficients above 1 in magnitude and absolute below that, so tol
// 0 demands exact coefficients.
void expectRow(const M<double>& actual, const std::vector<double>& expected, double tol)
{
    ASSERT_EQ(actual.rows(), 1);
    ASSERT_EQ(actual.numel(), static_cast<int>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual(static_cast<int>(k) + 1), expected[k], tol * std::max(1.0, std::abs(expected[k])))
            << "coefficient " << k + 1;
}

// p lists coefficients from the highest power down, as {1, -6, 11, -6} with roots 3, 2 and 1
// shows.
struct RootsCase {
    std::vector<double> p;
    std::vector<C> roots;
    double tol;
};

}  // namespace

TEST(Poly, RootsMatchReference)
{
    // In {0, 0, 1, -3, 2, 0, 0} the leading zeros are dropped and the two trailing zeros give two
    // roots at 0. The remaining x^2 - 3x + 2 gives 2 and 1. The x^2 case has tolerance 0, so its
    // zero roots must be exact.
    const std::vector<RootsCase> cases = {
        {{1, -6, 11, -6}, {{3, 0}, {2, 0}, {1, 0}}, 1e-13},
        {{1, 0, 1}, {{0, 1}, {0, -1}}, 1e-14},
        {{0, 0, 1, -3, 2, 0, 0}, {{2, 0}, {1, 0}, {0, 0}, {0, 0}}, 1e-14},
        {{1, 2, 3, 4, 5},
         {{-1.2878154795576484, 0.85789675832849133},
          {-1.2878154795576484, -0.85789675832849133},
          {0.2878154795576478, 1.416093080171908},
          {0.2878154795576478, -1.416093080171908}},
         1e-13},
        {{2, -3}, {{1.5, 0}}, 1e-15},
        {{1, 0, 0}, {{0, 0}, {0, 0}}, 0},
        {{1, -10, 35, -50, 24}, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}, 1e-12},
        // poly(1:8): the roots are ill-conditioned, the reference itself is off by 1e-11.
        {{1, -36, 546, -4536, 22449, -67284, 118124, -109584, 40320},
         {{8, 0}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}},
         1e-9},
        // Roots 1e6 apart: needs a balanced companion matrix.
        {{1, -1000000, 1}, {{999999.99999899999, 0}, {1.0000000000010001e-06, 0}}, 1e-15},
        // Denominator of a digital 4th-order Butterworth band-pass, butter(4, [0.1 0.2]).
        {{1, -6.4777476172602366, 18.971043205195262, -32.736105486042284, 36.367302341526567, -26.625997505186689,
          12.55107407454128, -3.4868616589593224, 0.43826514226197988},
         {{0.75881736748885731, 0.53087208822011833},
          {0.75881736748885731, -0.53087208822011833},
          {0.91052671096974347, 0.30055956534396266},
          {0.91052671096974347, -0.30055956534396266},
          {0.74708816285844792, 0.3980361551421388},
          {0.74708816285844792, -0.3980361551421388},
          {0.82244156731307472, 0.31504863891678342},
          {0.82244156731307472, -0.31504863891678342}},
         1e-10},
        {{1, 0, 0, 0, 0, 0, -1},
         {{-1, 0},
          {-0.5, 0.86602540378443865},
          {-0.5, -0.86602540378443865},
          {0.5, 0.86602540378443865},
          {0.5, -0.86602540378443865},
          {1, 0}},
         1e-14},
        // poly([1e-8 1e-4 1 1e4 1e8]): without balancing the companion matrix the large roots
        // lose five digits.
        {{1, -100010001.00010002, 1000100020002.0002, -1000100020002, 100010001.00010002, -1},
         {{99999999.99999994, 0},
          {9999.9999999999854, 0},
          {0.99999999999999922, 0},
          {9.9999999999566311e-09, 0},
          {0.00010000000000000431, 0}},
         1e-12},
    };
    for (const RootsCase& c : cases) {
        // The loop has no other label, so the coefficient count and first root show which case
        // failed.
        SCOPED_TRACE(testing::Message() << "case with " << c.p.size() << " coefficients, first root " << c.roots[0]);
        const M<double> r = roots(M<double>::fromRow(c.p));
        EXPECT_EQ(r.cols(), 1);
        expectSameSet(r, c.roots, c.tol);
        // A real polynomial has real roots or exact conjugate pairs.
        std::vector<C> v = complexValues(r);
        for (const C& z : v) {
            // std::find compares exactly, so each conjugate must be present bit for bit, not
            // merely within the tolerance.
            if (z.imag() != 0) {
                EXPECT_NE(std::find(v.begin(), v.end(), std::conj(z)), v.end()) << z;
            }
        }
    }
}

TEST(Poly, RootsOfComplexCoefficients)
{
    // Coefficients 1, -1-2i, 3+i, -2i give three roots with no conjugate pairing.
    const M<double> r = roots(complexRow({{1, 0}, {-1, -2}, {3, 1}, {0, -2}}));
    expectSameSet(r,
                  {{0.5394221023293464, 2.7465426275504572},
                   {0.40158710142243526, -1.2770326114156889},
                   {0.058990796248217771, 0.53048998386523061}},
                  1e-13);
}

TEST(Poly, RootsEdgeCases)
{
    EXPECT_TRUE(roots(M<double>()).isempty());
    EXPECT_TRUE(roots(BR(0, 0)).isempty());
    // A nonzero constant has no roots, and the result is a 0-by-1 column.
    const M<double> constant = roots(M<double>(5.0));
    EXPECT_EQ(constant.rows(), 0);
    EXPECT_EQ(constant.cols(), 1);
    // Trailing zeros are roots at 0 even for a constant leading part.
    const M<double> z = roots(BR(0, 3, 0));
    ASSERT_EQ(z.numel(), 1);
    EXPECT_EQ(z(1), 0.0);
    // A column works as a row.
    expectSameSet(roots(transpose(BR(1, -3, 2))), {{2, 0}, {1, 0}}, 1e-15);

    EXPECT_THROW(roots(BR(1, 2, semi, 3, 4)), MatrixError);
    EXPECT_THROW(roots(BR(1, NaN, 2)), MatrixError);
    EXPECT_THROW(roots(BR(1, Inf)), MatrixError);
}

TEST(Poly, PolyOfRoots)
{
    // Tolerance 0: the coefficients of (x-1)(x-2)(x-3) must come out exact.
    M<double> y = poly(BR(1, 2, 3));
    EXPECT_TRUE(y.isreal());
    expectRow(y, {1, -6, 11, -6}, 0);

    // Conjugate pairs give real coefficients with no imaginary residue.
    y = poly(complexRow({{1, 2}, {1, -2}, {3, 0}}));
    EXPECT_TRUE(y.isreal());
    expectRow(y, {1, -5, 11, -15}, 1e-15);

    // Unpaired complex roots keep complex coefficients: (x - i)(x - 2) = x^2 - (2 + i)x + 2i.
    y = poly(complexRow({{0, 1}, {2, 0}}));
    ASSERT_TRUE(y.iscomplex());
    const std::vector<C> expected = {{1, 0}, {-2, -1}, {0, 2}};
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(y.c(k), expected[k - 1]);

    // An empty root list gives the constant 1, and the single root -4 gives x + 4.
    EXPECT_EQ(poly(M<double>()).numel(), 1);
    EXPECT_EQ(poly(M<double>())(1), 1.0);
    expectRow(poly(M<double>(-4.0)), {1, 4}, 0);
    // The roots of a polynomial give it back.
    expectRow(poly(roots(BR(2, -4, -22, 24))), {1, -2, -11, 12}, 1e-13);
}

TEST(Poly, CharacteristicPolynomialOfMatrix)
{
    // The trace is 5 and the determinant -2, so the polynomial is x^2 - 5x - 2. The reference
    // holds the rounded -1.9999999999999998.
    expectRow(poly(BR(1, 2, semi, 3, 4)), {1, -5, -1.9999999999999998}, 1e-14);
    expectRow(poly(BR(2, -1, 0, semi, 1, 3, 4, semi, 0.5, -2, 1)),
              {1, -6.0000000000000018, 20.000000000000007, -21.000000000000007}, 1e-13);
    // The companion matrix of (x-1)(x-2)(x-3)(x-4).
    const M<double> a = BR(0, 1, 0, 0, semi, 0, 0, 1, 0, semi, 0, 0, 0, 1, semi, -24, 50, -35, 10);
    const M<double> y = poly(a);
    EXPECT_TRUE(y.isreal());
    expectRow(y, {1, -10, 35, -50, 24}, 1e-12);
    // A 2-by-3 matrix has no characteristic polynomial and is rejected.
    EXPECT_THROW(poly(BR(1, 2, 3, semi, 4, 5, 6)), MatrixError);
}

TEST(Poly, PolyvalTakesMatricesAndComplexValues)
{
    const M<double> p = BR(3, -2, 1, 5);
    // p is 3x^3 - 2x^2 + x + 5. At -2.5 it gives -46.875 - 12.5 - 2.5 + 5 = -56.875, and at 1e3 it
    // gives 3e9 - 2e6 + 1005 = 2998001005.
    const M<double> y = polyval(p, BR(0, 1, -2.5, semi, 4, 1e3, -1e-3));
    ASSERT_EQ(y.rows(), 2);
    ASSERT_EQ(y.cols(), 3);
    const std::vector<std::vector<double>> expected = {{5, 7, -56.875}, {169, 2998001005, 4.998997997}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_NEAR(y(r, c), expected[r - 1][c - 1], 1e-15 * std::abs(expected[r - 1][c - 1]));

    // At 1+2i: (1+2i)^2 = -3+4i and (1+2i)^3 = -11-2i, so -33-6i + 6-8i + 1+2i + 5 = -21-12i.
    const M<double> yc = polyval(p, complexRow({{1, 2}, {0, -0.5}}));
    EXPECT_EQ(yc.c(1), C(-21, -12));
    EXPECT_EQ(yc.c(2), C(5.5, -0.125));

    // p is i x^2 + 2x - 3, so at 2 it gives 4i + 4 - 3 = 1+4i.
    const M<double> ypc = polyval(complexRow({{0, 1}, {2, 0}, {-3, 0}}), BR(2, -1));
    EXPECT_EQ(ypc.c(1), C(1, 4));
    EXPECT_EQ(ypc.c(2), C(-5, 1));

    // An empty polynomial evaluates to zeros shaped like x, and an empty x gives an empty result.
    const M<double> none = polyval(M<double>(), BR(1, 2, 3));
    EXPECT_EQ(none.reVec(), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(polyval(p, M<double>()).isempty());
    // A matrix of coefficients is rejected.
    EXPECT_THROW(polyval(BR(1, 2, semi, 3, 4), M<double>(1.0)), MatrixError);
}
