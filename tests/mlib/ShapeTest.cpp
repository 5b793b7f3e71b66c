// Building matrices and their shapes: zeros/ones/eye, ranges (colon against Octave's counts),
// diagonals, reshape, repmat, flips, permute, size queries, isequal and nextpow2.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Gives the elements in reVec's column-major order.
std::vector<double> values(const M<double>& m) { return m.reVec(); }

void expectShape(const M<double>& m, int rows, int cols, const std::string& what = "")
{
    EXPECT_EQ(m.rows(), rows) << what;
    EXPECT_EQ(m.cols(), cols) << what;
}

}  // namespace

TEST(Shape, ConstructorsTakeCountsOrASizeVector)
{
    // A single count gives a square matrix. eye(2, 3), read column-major, is [1 0 0; 0 1 0].
    expectShape(zeros(3), 3, 3);
    expectShape(ones(2, 4), 2, 4);
    EXPECT_EQ(values(ones(1, 3)), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(values(eye(2, 3)), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(values(eye(2)), (std::vector<double>{1, 0, 0, 1}));
    // zeros(size(x)), eye(size(a)): the size given as a matrix.
    const M<double> x(4, 2);
    expectShape(zeros(size(x)), 4, 2);
    expectShape(eye(size(x)), 4, 2);
    expectShape(ones(M<double>(2), M<double>(5)), 2, 5);
    // A negative count is 0, as Octave takes it.
    expectShape(zeros(-2, 3), 0, 3);
    // A single negative count gives 0 x 0.
    expectShape(ones(M<double>(-1)), 0, 0);
    // A non-integer count, a NaN count or a size vector of three elements raises MatrixError.
    EXPECT_THROW(zeros(M<double>(2.5)), MatrixError);
    EXPECT_THROW(ones(M<double>(NaN), M<double>(1)), MatrixError);
    EXPECT_THROW(zeros(BR(1, 2, 3)), MatrixError);
}

TEST(Shape, ColonCountsAsOctaveDoes)
{
    struct Case {
        double a, step, b;
        int count;
        double first, last;
    };
    // Octave 7.3 values (tools/mlib_reduce_refs.m).
    const Case cases[] = {
        {0, 0.33333333333333331, 3, 10, 0, 3},
        {0, 0.10000000000000001, 0.29999999999999999, 4, 0, 0.29999999999999999},
        {-1, 0.20000000000000001, 1, 11, -1, 1},
        {1, 0.10000000000000001, 1.5, 6, 1, 1.5},
        {0, 0.10000000000000001, 1, 11, 0, 1},
        {1, -0.10000000000000001, 0, 11, 1, 0},
        {-0.29999999999999999, 0.10000000000000001, 0.29999999999999999, 7, -0.29999999999999999, 0.29999999999999999},
        {1, 2, 6, 3, 1, 5},
        {1, 1, 10, 10, 1, 10},
        {1.5, 1, 4, 3, 1.5, 3.5},
        {10, -3, 0, 4, 10, 1},
        {0, 0.01, 1, 101, 0, 1},
        {5, 1, 5, 1, 5, 5},
        {0, 0.001, 0.10000000000000001, 101, 0, 0.10000000000000001},
        // The second value passes the limit by a rounding error: one element only.
        {-0.39000000000000001, -0.017999999999999999, -0.40799999999999997, 1, -0.39000000000000001,
         -0.39000000000000001},
        {0, Inf, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const M<double> r = colon(c.a, c.step, c.b);
        const std::string what = std::to_string(c.a) + ":" + std::to_string(c.step) + ":" + std::to_string(c.b);
        expectShape(r, 1, c.count, what);
        // r(1) and r(numel) are 1-based linear indices.
        EXPECT_EQ(r(1), c.first) << what;
        EXPECT_EQ(r(r.numel()), c.last) << what;
    }
    // Inner elements are a + k*step, not a running sum.
    EXPECT_EQ(values(colon(-0.3, 0.1, 0.3)),
              (std::vector<double>{-0.29999999999999999, -0.19999999999999998, -0.099999999999999978,
                                   5.5511151231257827e-17, 0.10000000000000003, 0.20000000000000001,
                                   0.29999999999999999}));
    EXPECT_EQ(values(colon(0, 1.0 / 3, 3)),
              (std::vector<double>{0, 0.33333333333333331, 0.66666666666666663, 1, 1.3333333333333333,
                                   1.6666666666666665, 2, 2.333333333333333, 2.6666666666666665, 3}));
    // Two arguments use step 1, so 1.5:4 gives 1.5, 2.5, 3.5.
    EXPECT_EQ(values(colon(2, 5)), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(values(colon(M<double>(1.5), M<double>(4))), (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST(Shape, ColonEdgeCases)
{
    // No element: a 1 x 0 row (also for a zero step).
    expectShape(colon(1, 0), 1, 0);
    // A zero step, a step pointing away from the limit, or an infinite limit the other way gives
    // no element; an empty start does too.
    expectShape(colon(1, 0, 5), 1, 0);
    expectShape(colon(1, -1, 5), 1, 0);
    expectShape(colon(5, 1, -Inf), 1, 0);
    expectShape(colon(nop_M, M<double>(3)), 1, 0);
    // A NaN start or limit yields a NaN element rather than an empty row.
    EXPECT_TRUE(std::isnan(colon(NaN, 3)(1)));
    EXPECT_TRUE(std::isnan(colon(1, 1, NaN)(1)));
    // The unbounded range 1:Inf raises MatrixError.
    EXPECT_THROW(colon(1, Inf), MatrixError);
}

TEST(Shape, DiagonalsBothWays)
{
    // A vector builds a square matrix. Offset 1 makes it 3 x 3, with 1 at (1, 2) and 2 at (2, 3),
    // column-major positions 4 and 8.
    EXPECT_EQ(values(diag(BR(1, 2))), (std::vector<double>{1, 0, 0, 2}));
    const M<double> up = diag(BR(1, 2), 1);
    expectShape(up, 3, 3);
    EXPECT_EQ(values(up), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 2, 0}));
    // A negative offset places the values below the diagonal.
    const M<double> down = diag(transpose(BR(7, 8)), -1);
    EXPECT_EQ(down(2, 1), 7);
    EXPECT_EQ(down(3, 2), 8);
    const M<double> a = BR(1, 2, 3, semi, 4, 5, 6);
    // A matrix gives its diagonal as a column: [1; 5], with offset 1 [2; 6] and offset -1 [4]. An
    // offset past the matrix gives 0 x 1.
    const M<double> d0 = diag(a);
    expectShape(d0, 2, 1);
    EXPECT_EQ(values(d0), (std::vector<double>{1, 5}));
    EXPECT_EQ(values(diag(a, 1)), (std::vector<double>{2, 6}));
    EXPECT_EQ(values(diag(a, -1)), (std::vector<double>{4}));
    expectShape(diag(a, 5), 0, 1);
    expectShape(diag(nop_M), 0, 0);
    EXPECT_EQ(diag(M<double>(5)).scalar(), 5);
    // The real 3 is stored as 3 + 0i beside the complex entry.
    const M<double> dz = diag(BR(cplx(1, 2), 3));
    EXPECT_EQ(dz.c(1, 1), cplx(1, 2));
    EXPECT_EQ(dz.c(2, 2), cplx(3, 0));
    EXPECT_EQ(diag(dz).c(1), cplx(1, 2));
}

TEST(Shape, ReshapeKeepsColumnOrder)
{
    const M<double> v = colon(1, 6);
    // Column-major order fills r as [1 3 5; 2 4 6].
    const M<double> r = reshape(v, 2, 3);
    expectShape(r, 2, 3);
    EXPECT_EQ(r(2, 1), 2);
    EXPECT_EQ(r(1, 3), 5);
    // An empty size is inferred: 6 / 2 = 3 rows.
    expectShape(reshape(v, nop_M, M<double>(2)), 3, 2);   // reshape(v, [], 2)
    expectShape(reshape(v, M<double>(6), nop_M), 6, 1);
    expectShape(reshape(v, BR(3, 2)), 3, 2);
    // 4 × 2 ≠ 6, 6 elements not divisible by 4, and two empty sizes all raise MatrixError.
    EXPECT_THROW(reshape(v, 4, 2), MatrixError);
    EXPECT_THROW(reshape(v, M<double>(4), nop_M), MatrixError);
    EXPECT_THROW(reshape(v, nop_M, nop_M), MatrixError);
    // A matrix given up to reshape keeps its storage: no copy of large data.
    M<double> big(1000, 4);
    const double* data = big.re();
    // The moved-from matrix hands over its buffer, so the result's re() pointer is the same.
    const M<double> col = reshape(std::move(big), 4000, 1);
    EXPECT_EQ(col.re(), data);
    const M<double> z = reshape(BR(cplx(1, 1), 2, 3, 4), 2, 2);
    EXPECT_EQ(z.c(1, 1), cplx(1, 1));
}

TEST(Shape, RepmatTilesBlocks)
{
    const M<double> a = BR(1, 2, semi, 3, 4);
    const M<double> t = repmat(a, 2, 3);
    expectShape(t, 4, 6);
    // Each tile repeats a, so element (r, c) maps back through (r - 1) % 2 + 1; t(3, 5) equals
    // a(1, 1).
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(t(r, c), a((r - 1) % 2 + 1, (c - 1) % 2 + 1)) << r << "," << c;
    // A size vector [3 1] or a single count 2 (tiling 2 x 2) also work; a zero or negative count
    // gives 0 rows.
    expectShape(repmat(a, BR(3, 1)), 6, 2);
    expectShape(repmat(a, M<double>(2)), 4, 4);
    expectShape(repmat(BR(1, 2), 0, 2), 0, 4);
    expectShape(repmat(BR(1, 2), -1, 2), 0, 4);
    const M<double> z = repmat(M<double>(cplx(0, 1)), 1, 3);
    EXPECT_EQ(z.c(3), cplx(0, 1));
}

TEST(Shape, FlipsAndPermutations)
{
    const M<double> a = BR(1, 2, 3, semi, 4, 5, 6);
    // flipud(a) is [4 5 6; 1 2 3] and fliplr(a) is [3 2 1; 6 5 4], both read column-major.
    EXPECT_EQ(values(flipud(a)), (std::vector<double>{4, 1, 5, 2, 6, 3}));
    EXPECT_EQ(values(fliplr(a)), (std::vector<double>{3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(values(fliplr(BR(1, 2, 3, 4, 5))), (std::vector<double>{5, 4, 3, 2, 1}));
    const M<double> z = BR(cplx(1, 1), cplx(2, -1));
    // transpose leaves 2 - i unconjugated here.
    EXPECT_EQ(flipud(transpose(z)).c(1), cplx(2, -1));
    // [2 1] transposes without conjugating; [1 2] leaves the matrix as it is.
    const M<double> p = permute(z, BR(2, 1));
    expectShape(p, 2, 1);
    EXPECT_EQ(p.c(1), cplx(1, 1));
    EXPECT_EQ(values(permute(a, BR(1, 2))), values(a));
    // ipermute undoes permute given the same order.
    EXPECT_EQ(values(ipermute(permute(a, BR(2, 1)), BR(2, 1))), values(a));
    // ipermute accepts a trailing 3 on a 2-D matrix. A repeated dimension, the order [3 1 2] and a
    // single-element order each raise MatrixError.
    expectShape(ipermute(a, BR(2, 1, 3)), 3, 2);
    EXPECT_THROW(permute(a, BR(1, 1)), MatrixError);
    EXPECT_THROW(permute(a, BR(3, 1, 2)), MatrixError);
    EXPECT_THROW(permute(a, M<double>(1)), MatrixError);
}

TEST(Shape, SizeQueries)
{
    const M<double> a(3, 5);
    EXPECT_EQ(values(size(a)), (std::vector<double>{3, 5}));
    EXPECT_EQ(size(a, 1).scalar(), 3);
    EXPECT_EQ(size(a, 2).scalar(), 5);
    // Dimensions beyond 2 are 1; dimension 0 raises MatrixError.
    EXPECT_EQ(size(a, 3).scalar(), 1);
    EXPECT_THROW(size(a, 0), MatrixError);
    M<double> cols;
    // The column count comes back through the second argument.
    const M<double> rows = size(a, cols);   // [rows, cols] = size(a)
    EXPECT_EQ(rows.scalar(), 3);
    EXPECT_EQ(cols.scalar(), 5);
    // length is the larger dimension, but 0 when either dimension is 0.
    EXPECT_EQ(length(a).scalar(), 5);
    EXPECT_EQ(length(M<double>(0, 7)).scalar(), 0);
    EXPECT_EQ(numel(a).scalar(), 15);
    const M<double> e = isempty(M<double>(0, 3));
    EXPECT_TRUE(e.islogical());
    EXPECT_EQ(e.scalar(), 1);
    EXPECT_EQ(isempty(a).scalar(), 0);
}

TEST(Shape, IsequalComparesSizesAndValues)
{
    struct Case {
        M<double> a, b;
        bool equal;
    };
    // NaN makes two matrices unequal, and shape matters even when the values match. Conjugates
    // differ, a real 1 equals 1 + 0i, a logical result equals the same numeric values, and texts
    // compare character by character.
    const Case cases[] = {
        {BR(1, 2), BR(1, 2), true},
        {BR(1, NaN), BR(1, NaN), false},            // NaN equals nothing
        {BR(1, 2), transpose(BR(1, 2)), false},     // same values, other shape
        {nop_M, M<double>(0, 3), false},
        {nop_M, nop_M, true},
        {M<double>(1), M<double>(cplx(1, 0)), true},
        {M<double>(cplx(1, 2)), M<double>(cplx(1, -2)), false},
        {BR(0, 1) == BR(0, 1), BR(1, 1), true},     // logical and numeric alike
        {TM("abc"), TM("abc"), true},
        {TM("abc"), TM("abd"), false},
    };
    for (const Case& c : cases) {
        const M<double> r = isequal(c.a, c.b);
        EXPECT_TRUE(r.islogical());
        // Mstr prints both inputs when a case fails.
        EXPECT_EQ(r.scalar() != 0, c.equal) << Mstr(c.a) << " vs " << Mstr(c.b);
    }
    // With three inputs, all of them must match.
    EXPECT_EQ(isequal(BR(1, 2), BR(1, 2), BR(1, 2)).scalar(), 1);
    EXPECT_EQ(isequal(BR(1, 2), BR(1, 2), BR(1, 3)).scalar(), 0);
}

TEST(Shape, Nextpow2IsExactAtPowersOfTwo)
{
    // Octave 7.3: nextpow2([0 1 2 3 1023 1024 1025 -5 0.3 0.5 1e-300 Inf NaN]).
    const M<double> x = BR(0, 1, 2, 3, 1023, 1024, 1025, -5, 0.3, 0.5, 1e-300, Inf, NaN);
    const M<double> n = nextpow2(x);
    expectShape(n, 1, 13);
    // NaN is left out of this list and checked on its own, because EXPECT_EQ never matches NaN.
    // Powers of two are exact: 1024 gives 10 and 1025 gives 11. 0 gives 0, -5 goes by its
    // magnitude (2^3 = 8), and 0.3 and 0.5 both give -1.
    const std::vector<double> expected = {0, 0, 1, 2, 10, 10, 11, 3, -1, -1, -996, Inf};
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(n.reVec()[k], expected[k]) << "element " << k + 1;
    EXPECT_TRUE(std::isnan(n(13)));
    EXPECT_EQ(nextpow2(M<double>(16777216)).scalar(), 24);   // 2^24, the largest MLS length
    // One past 2^24 moves up to 25.
    EXPECT_EQ(nextpow2(M<double>(16777217)).scalar(), 25);
}
