// Reductions, running sums, differences, extremes, searches, sorting, gradients and norms:
// values against Octave 7.3 (tools/mlib_reduce_refs.m) and analytic cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Returns the elements in reVec order, which the expected lists show is column-major: kA reads 1,
// 4, 2, 5, 3, 6.
std::vector<double> values(const M<double>& m) { return m.reVec(); }

// The label is streamed after both checks, so a table-driven loop reports which case broke.
void expectShape(const M<double>& m, int rows, int cols, const std::string& what = "")
{
    EXPECT_EQ(m.rows(), rows) << what;
    EXPECT_EQ(m.cols(), cols) << what;
}

// Element by element within a few units in the last place; NaN matches NaN.
void expectValues(const M<double>& m, const std::vector<double>& expected, const std::string& what = "")
{
    // An ASSERT here returns from this helper on a count mismatch, so the loop never indexes past
    // either vector; the calling test goes on to its next case.
    ASSERT_EQ(static_cast<size_t>(m.numel()), expected.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k) {
        const double a = m.reVec()[k], e = expected[k];
        // NaN needs isnan because NaN never equals itself. Infinities and zero are compared
        // exactly because a band of 4 eps times |e| is infinite or zero there. Any other value may
        // differ by 4 eps relative, e.g. 10 eps for e = 2.5.
        if (std::isnan(e))
            EXPECT_TRUE(std::isnan(a)) << what << " element " << k + 1 << ": " << a;
        else if (std::isinf(e) || e == 0.0)
            EXPECT_EQ(a, e) << what << " element " << k + 1;
        else
            EXPECT_NEAR(a, e, 4 * eps * std::fabs(e)) << what << " element " << k + 1;
    }
}

// Lets table cases write a row as a plain vector of doubles.
M<double> row(std::vector<double> v) { return M<double>::fromRow(std::move(v)); }

// kA is [1 2 3; 4 5 6], with semi ending a row; several tests reduce it along each dimension.
const M<double> kA = BR(1, 2, 3, semi, 4, 5, 6);

}  // namespace

TEST(Reduce, SumsAndProductsAlongEachDimension)
{
    // Each result is computed while the table is built, so a call that throws fails the whole test
    // before any case is checked.
    struct Case {
        const char* what;
        M<double> result;
        int rows, cols;
        std::vector<double> expected;
    };
    // Default reductions run down the columns of a matrix but along the length of a row; dimension
    // 3 leaves each element alone, so sum(kA, 3) is kA. Worked: prod(kA, 2) for row 2 is 4*5*6 =
    // 120, and cumsum(kA, 2) is [1 3 6; 4 9 15], read column-major as 1, 4, 3, 9, 6, 15. A single
    // NaN makes the whole sum or product NaN.
    const Case cases[] = {
        {"sum", sum(kA), 1, 3, {5, 7, 9}},
        {"sum 2", sum(kA, 2), 2, 1, {6, 15}},
        {"sum 3", sum(kA, 3), 2, 3, {1, 4, 2, 5, 3, 6}},
        {"sum row", sum(BR(1, 2, 3)), 1, 1, {6}},   // a row reduces along its length
        {"sum col", sum(transpose(BR(1, 2, 3))), 1, 1, {6}},
        {"prod", prod(kA), 1, 3, {4, 10, 18}},
        {"prod 2", prod(kA, 2), 2, 1, {6, 120}},
        {"mean", mean(kA), 1, 3, {2.5, 3.5, 4.5}},
        {"mean 2", mean(kA, 2), 2, 1, {2, 5}},
        {"cumsum", cumsum(kA), 2, 3, {1, 5, 2, 7, 3, 9}},
        {"cumsum 2", cumsum(kA, 2), 2, 3, {1, 4, 3, 9, 6, 15}},
        {"cumsum row", cumsum(BR(1, 2, 3)), 1, 3, {1, 3, 6}},
        {"cumprod", cumprod(kA), 2, 3, {1, 4, 2, 10, 3, 18}},
        {"cumprod 2", cumprod(kA, 2), 2, 3, {1, 4, 2, 20, 6, 120}},
        {"sum NaN", sum(BR(1, NaN, 2)), 1, 1, {NaN}},
        {"prod NaN", prod(BR(1, NaN)), 1, 1, {NaN}},
    };
    for (const Case& c : cases) {
        expectShape(c.result, c.rows, c.cols, c.what);
        expectValues(c.result, c.expected, c.what);
    }
    // Dimension 0 raises MatrixError.
    EXPECT_THROW(sum(kA, 0), MatrixError);
}

TEST(Reduce, EmptyMatricesFollowOctave)
{
    struct Case {
        const char* what;
        M<double> result;
        int rows, cols;
        std::vector<double> expected;
    };
    // e03 has no rows, e30 no columns and e10 is a 1 x 0 row; nop_M is the 0 x 0 empty in the "[]"
    // cases.
    const M<double> e03(0, 3), e30(3, 0), e10(1, 0);
    // Empty sums give 0 and empty products 1, mean and stdM of nothing give NaN, any is false and
    // all is true. A 0 x 0 input reduces to 1 x 1 for these but stays 0 x 0 for max, cumsum and
    // sort. 0 x 3 reduces down its empty columns to a 1 x 3 row and 3 x 0 to 1 x 0, while 1 x 0
    // counts as a row, so sum takes it to a scalar and max gives 1 x 0.
    const Case cases[] = {
        {"sum []", sum(nop_M), 1, 1, {0}},
        {"prod []", prod(nop_M), 1, 1, {1}},
        {"mean []", mean(nop_M), 1, 1, {NaN}},
        {"stdM []", stdM(nop_M), 1, 1, {NaN}},
        {"any []", any(nop_M), 1, 1, {0}},
        {"all []", all(nop_M), 1, 1, {1}},
        {"max []", max(nop_M), 0, 0, {}},
        {"cumsum []", cumsum(nop_M), 0, 0, {}},
        {"sort []", sort(nop_M), 0, 0, {}},
        {"sum 0x3", sum(e03), 1, 3, {0, 0, 0}},
        {"prod 0x3", prod(e03), 1, 3, {1, 1, 1}},
        {"sum 3x0", sum(e30), 1, 0, {}},
        {"sum 1x0", sum(e10), 1, 1, {0}},
        {"max 0x3", max(e03), 0, 3, {}},
        {"max 3x0", max(e30), 1, 0, {}},
        {"max 1x0", max(e10), 1, 0, {}},
        {"any 0x3", any(e03), 1, 3, {0, 0, 0}},
        {"all 0x3", all(e03), 1, 3, {1, 1, 1}},
        {"cumsum 0x3", cumsum(e03), 0, 3, {}},
        {"stdM 0x3", stdM(e03), 1, 3, {NaN, NaN, NaN}},
    };
    for (const Case& c : cases) {
        expectShape(c.result, c.rows, c.cols, c.what);
        expectValues(c.result, c.expected, c.what);
    }
}

TEST(Reduce, ComplexSumsProductsAndSpread)
{
    // z is [1+2i, 3-i, -2+0.5i]; the sum is 2 + 1.5i.
    const M<double> z = BR(cplx(1, 2), cplx(3, -1), cplx(-2, 0.5));
    EXPECT_EQ(sum(z).c(1), cplx(2, 1.5));
    // (1+2i)(3-i) = 5+5i, and (5+5i)(-2+0.5i) = -12.5-7.5i.
    EXPECT_EQ(prod(z).c(1), cplx(-12.5, -7.5));
    const cplx m = mean(z).c(1);
    // The real part 2/3 is not exact in binary, so it gets a tolerance; the imaginary part 1.5/3 =
    // 0.5 is exact.
    EXPECT_NEAR(m.real(), 0.66666666666666663, 1e-15);
    EXPECT_EQ(m.imag(), 0.5);
    const M<double> c = cumsum(z);
    EXPECT_EQ(c.c(2), cplx(4, 1));
    EXPECT_EQ(c.c(3), cplx(2, 1.5));
    // The spread of complex values is real: deviations from the mean 2/3+0.5i have squared
    // magnitudes 1/9+2.25, 49/9+2.25 and 64/9, summing to 17.1667; over n - 1 = 2 that is 8.5833,
    // whose root is 2.9297.
    const M<double> s = stdM(z);
    EXPECT_TRUE(s.isreal());
    EXPECT_NEAR(s.scalar(), 2.9297326385411577, 4 * eps * 3);
    // The imaginary parts cancel and the result reports itself as real.
    EXPECT_TRUE(sum(BR(cplx(1, 1), cplx(1, -1))).isreal());
}

TEST(Reduce, StandardDeviation)
{
    // d has mean 5 and squared deviations summing to 32: 32/8 = 4 gives 2 with flag 1, while 32/7
    // gives 2.138 with the default.
    const M<double> d = BR(2, 4, 4, 4, 5, 5, 7, 9);
    // Octave: std(d) = 2.1380899352993952 (n - 1), std(d, 1) = 2 (n).
    EXPECT_NEAR(stdM(d).scalar(), 2.1380899352993952, 1e-15);
    EXPECT_EQ(stdM(d, 1).scalar(), 2);
    // Each column of kA differs by 3, so the deviations are ±1.5 and the squares sum to 4.5; over
    // n - 1 = 1 that gives sqrt(4.5), and over n = 2 it gives 1.5. Each row 1, 2, 3 has squares
    // summing to 2, over 2 giving 1.
    expectValues(stdM(kA), {2.1213203435596424, 2.1213203435596424, 2.1213203435596424}, "columns");
    expectValues(stdM(kA, 0, 2), {1, 1}, "rows");
    expectValues(stdM(kA, 1), {1.5, 1.5, 1.5}, "by n");
    // A single value has spread 0, not the NaN of 0/0.
    EXPECT_EQ(stdM(M<double>(5)).scalar(), 0);
    // A normalisation flag of 2 raises MatrixError.
    EXPECT_THROW(stdM(d, 2), MatrixError);
}

TEST(Reduce, MaxMinSkipNaNAndTakeTheFirstIndex)
{
    struct Case {
        std::vector<double> x;
        double max, imax, min, imin;
    };
    // Ties give the first index ({3, 5, 5} has its max at 2). NaN is skipped, even beside -Inf,
    // and an all-NaN input gives NaN at index 1.
    const Case cases[] = {
        {{3, 5, 5}, 5, 2, 3, 1},
        {{NaN, 1}, 1, 2, 1, 2},
        {{NaN, NaN}, NaN, 1, NaN, 1},
        {{2, -1, -1, 7}, 7, 4, -1, 2},
        {{1, NaN, 3, 3, NaN}, 3, 3, 1, 1},
        {{-Inf, NaN, -Inf}, -Inf, 1, -Inf, 1},
        {{4}, 4, 1, 4, 1},
    };
    for (const Case& c : cases) {
        const M<double> x = row(c.x);
        M<double> imax, imin;
        // nop_M as the second argument means there is no second operand; the third receives the
        // index, as in Octave's [m, i] = max(x, [], ...).
        const M<double> mx = max(x, nop_M, imax), mn = min(x, nop_M, imin);
        expectValues(mx, {c.max}, "max");
        expectValues(imax, {c.imax}, "max index");
        expectValues(mn, {c.min}, "min");
        expectValues(imin, {c.imin}, "min index");
        expectValues(max(x), {c.max}, "max without index");
        // A column gives the same.
        expectValues(min(transpose(x)), {c.min}, "min of a column");
    }
}

TEST(Reduce, MaxMinByColumnsAndAlongRows)
{
    // Octave: B = [3 NaN 1; 3 7 NaN; 1 7 NaN].
    const M<double> b = BR(3, NaN, 1, semi, 3, 7, NaN, semi, 1, 7, NaN);
    M<double> k;
    // By columns: [3 3 1] gives max 3 at 1, [NaN 7 7] gives 7 at 2, and [1 NaN NaN] gives 1 at 1.
    expectValues(max(b, nop_M, k), {3, 7, 1}, "max");
    expectValues(k, {1, 2, 1}, "max index");
    expectValues(min(b, nop_M, k), {1, 7, 1}, "min");
    expectValues(k, {3, 2, 1}, "min index");
    // The dimension 2 comes before the index output. Row 2 [3 7 NaN] gives 7 at 2 and row 3 [1 7
    // NaN] gives 7 at 2; the row minima are 1 at 3, 3 at 1 and 1 at 1.
    const M<double> m2 = max(b, nop_M, 2, k);
    expectShape(m2, 3, 1);
    expectValues(m2, {3, 7, 7}, "max along rows");
    expectValues(k, {1, 2, 2}, "max index along rows");
    expectValues(min(b, nop_M, 2, k), {1, 3, 1}, "min along rows");
    expectValues(k, {3, 1, 1}, "min index along rows");
    expectValues(max(b, nop_M, 2), {3, 7, 7}, "without index");
    // Beyond dimension 2 every element stands alone.
    const M<double> m3 = max(kA, nop_M, 3, k);
    EXPECT_EQ(values(m3), values(kA));
    EXPECT_EQ(values(k), (std::vector<double>(6, 1.0)));
    EXPECT_THROW(max(kA, BR(1, 2), 2), MatrixError);   // the second argument must be empty
}

TEST(Reduce, MaxMinOfComplexValuesByMagnitudeThenAngle)
{
    M<double> k;
    // Equal magnitudes: the larger angle is the larger value.
    const M<double> z = BR(cplx(1, 1), cplx(-1, -1), cplx(1, -1), cplx(NaN, 0));
    EXPECT_EQ(max(z, nop_M, k).c(1), cplx(1, 1));
    EXPECT_EQ(k.scalar(), 1);
    EXPECT_EQ(min(z, nop_M, k).c(1), cplx(-1, -1));
    EXPECT_EQ(k.scalar(), 2);
    // The angles are 0, pi, pi/2 and -pi/2, so the largest is -2 and the smallest -2i.
    const M<double> w = BR(2, -2, cplx(0, 2), cplx(0, -2));
    max(w, nop_M, k);
    EXPECT_EQ(k.scalar(), 2);   // -2 has the angle pi
    min(w, nop_M, k);
    EXPECT_EQ(k.scalar(), 4);
}

TEST(Reduce, TwoArgumentMaxMinWorkElementByElement)
{
    // Where one input is NaN the other value is taken; two NaNs give NaN.
    expectValues(max(BR(1, NaN, 3, NaN), BR(2, 2, NaN, NaN)), {2, 2, 3, NaN}, "max");
    expectValues(min(BR(1, NaN, 3, NaN), BR(2, 2, NaN, NaN)), {1, 2, 3, NaN}, "min");
    const M<double> b = BR(3, NaN, 1, semi, 3, 7, NaN, semi, 1, 7, NaN);
    // The scalar 2 is expanded against every element. Read column-major, b is 3, 3, 1, NaN, 7, 7,
    // 1, NaN, NaN, so the result is 3, 3, 2, 2, 7, 7, 2, 2, 2.
    const M<double> m = max(b, 2);
    expectShape(m, 3, 3);
    expectValues(m, {3, 3, 2, 2, 7, 7, 2, 2, 2}, "scalar expansion");
    // Unequal sizes, neither of them scalar, raise MatrixError, and so does an empty second
    // operand given without a dimension.
    EXPECT_THROW(max(BR(1, 2, 3), BR(1, 2)), MatrixError);
    EXPECT_THROW(min(BR(1, 2, 3), nop_M), MatrixError);
    // Two named matrices are two inputs: neither is taken for an output.
    M<double> start = 3, start0 = 5;
    // start is reassigned to the larger value 5, and start0 still holds 5 afterwards.
    start = max(start, start0);
    EXPECT_EQ(start.scalar(), 5);
    EXPECT_EQ(start0.scalar(), 5);
    M<double> stop = 9, limit = 7;
    EXPECT_EQ(min(stop, limit).scalar(), 7);
    EXPECT_EQ(limit.scalar(), 7);
    // Magnitudes decide: |3i| = 3 beats |-2| = 2, so the complex value survives.
    EXPECT_EQ(max(M<double>(cplx(0, 3)), -2).c(1), cplx(0, 3));
}

TEST(Reduce, AnyAllIgnoreNaN)
{
    const M<double> a = any(BR(0, NaN));
    EXPECT_TRUE(a.islogical());
    EXPECT_EQ(a.scalar(), 0);   // NaN is not true for any ...
    EXPECT_EQ(all(BR(1, NaN)).scalar(), 1);   // ... nor false for all
    // m is [0 1 0; 0 2 3]. Its columns [0 0], [1 2] and [0 3] give any 0 1 1 and all 0 1 0; each
    // row holds both a zero and a nonzero, so any is 1 1 and all is 0 0.
    const M<double> m = BR(0, 1, 0, semi, 0, 2, 3);
    EXPECT_EQ(values(any(m)), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(values(all(m)), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(values(any(m, 2)), (std::vector<double>{1, 1}));
    EXPECT_EQ(values(all(m, 2)), (std::vector<double>{0, 0}));
    // A purely imaginary value counts as nonzero.
    EXPECT_EQ(any(M<double>(cplx(0, 1))).scalar(), 1);
    EXPECT_EQ(any(BR(0, 0, 1)).scalar(), 1);   // a row along its length
}

TEST(Reduce, FindGivesAscendingLinearIndices)
{
    // Read column-major, f is 0, 3, 2, 0, 0, NaN, so the nonzeros sit at 2, 3 and 6.
    const M<double> f = BR(0, 2, 0, semi, 3, 0, NaN);
    const M<double> k = find(f);
    expectShape(k, 3, 1);
    EXPECT_EQ(values(k), (std::vector<double>{2, 3, 6}));   // NaN is not zero
    // The second argument caps the result at the first 2 indices; a cap of 0 on a row gives 1 x 0.
    EXPECT_EQ(values(find(f, 2)), (std::vector<double>{2, 3}));
    const M<double> r = find(BR(0, 1, 0, 1));
    expectShape(r, 1, 2);   // a row gives a row
    EXPECT_EQ(values(r), (std::vector<double>{2, 4}));
    expectShape(find(transpose(BR(0, 1, 1))), 2, 1);
    expectShape(find(BR(0, 1, 1), 0), 1, 0);
    EXPECT_EQ(find(M<double>(cplx(0, 1))).scalar(), 1);
    struct Shape {
        M<double> x;
        int rows, cols;
    };
    // Octave 7.3's shapes of empty results.
    const Shape shapes[] = {
        {M<double>(0), 0, 0}, {nop_M, 0, 0}, {M<double>(1, 3), 1, 0},
        {M<double>(3, 1), 0, 1}, {M<double>(2, 2), 0, 1}, {M<double>(2, 0), 0, 1}, {M<double>(1, 0), 1, 0},
    };
    // Each input here is expected to yield no index. A scalar or 0 x 0 gives 0 x 0, a row gives 1
    // x 0, and the columns and matrices give 0 x 1.
    for (const Shape& s : shapes)
        expectShape(find(s.x), s.rows, s.cols, std::to_string(s.x.rows()) + "x" + std::to_string(s.x.cols()));
    // A negative cap raises MatrixError.
    EXPECT_THROW(find(f, -1), MatrixError);
}

TEST(Reduce, SortIsStableWithNaNLast)
{
    M<double> k;
    // Equal values keep their input order: the 1s come from 3 then 6, the 3s from 1 then 4, and
    // the NaNs from 2 then 5 go last.
    const M<double> s = sort(BR(3, NaN, 1, 3, NaN, 1), k);
    expectValues(s, {1, 1, 3, 3, NaN, NaN}, "values");
    EXPECT_EQ(values(k), (std::vector<double>{3, 6, 1, 4, 2, 5}));
    // By columns, and along rows.
    const M<double> c = sort(BR(2, 1, semi, 1, 2, semi, 2, 0), k);
    EXPECT_EQ(values(c), (std::vector<double>{1, 2, 2, 0, 1, 2}));
    EXPECT_EQ(values(k), (std::vector<double>{2, 1, 3, 3, 1, 2}));
    // The rows [2 1 2] and [1 1 0] sort to [1 2 2] and [0 1 1], with indices [2 1 3] and [3 1 2],
    // compared here column-major.
    const M<double> r = sort(BR(2, 1, 2, semi, 1, 1, 0), 2, k);
    EXPECT_EQ(values(r), (std::vector<double>{1, 0, 2, 1, 2, 1}));
    EXPECT_EQ(values(k), (std::vector<double>{2, 3, 1, 1, 3, 2}));
    EXPECT_EQ(values(sort(transpose(BR(3, 1, 2)))), (std::vector<double>{1, 2, 3}));
    // Complex values by magnitude, then angle.
    const M<double> z = sort(BR(cplx(1, 1), cplx(-1, -1), cplx(1, -1), NaN, 0, -1), k);
    EXPECT_EQ(values(k), (std::vector<double>{5, 6, 2, 3, 1, 4}));
    EXPECT_EQ(z.c(3), cplx(-1, -1));
    EXPECT_EQ(z.c(5), cplx(1, 1));
}

TEST(Reduce, DifferencesOfAnyOrder)
{
    // v holds the squares 1 to 36, so the first differences are the odd numbers, the second
    // differences are 2 and the third are 0.
    const M<double> v = BR(1, 4, 9, 16, 25, 36);
    EXPECT_EQ(values(diff(v)), (std::vector<double>{3, 5, 7, 9, 11}));
    EXPECT_EQ(values(diff(v, 2)), (std::vector<double>{2, 2, 2, 2}));
    EXPECT_EQ(values(diff(v, 3)), (std::vector<double>{0, 0, 0}));
    // Six differences of six elements leave a 1 x 0 row.
    expectShape(diff(v, 6), 1, 0);
    // c is [1 2 4; 3 5 9; 6 6 6]. Down the columns diff(c) is [2 3 5; 3 1 -3]; along the rows it
    // is [1 2; 2 4; 0 0].
    const M<double> c = BR(1, 2, 4, semi, 3, 5, 9, semi, 6, 6, 6);
    const M<double> d1 = diff(c);
    expectShape(d1, 2, 3);
    EXPECT_EQ(values(d1), (std::vector<double>{2, 3, 3, 1, 5, -3}));
    EXPECT_EQ(values(diff(c, 1, 2)), (std::vector<double>{1, 2, 0, 2, 4, 0}));
    // Second order along the rows: [1 2] gives 1, [2 4] gives 2 and [0 0] gives 0.
    const M<double> d22 = diff(c, 2, 2);
    expectShape(d22, 3, 1);
    EXPECT_EQ(values(d22), (std::vector<double>{1, 2, 0}));
    expectShape(diff(c, 2, 1), 1, 3);
    // A scalar has no difference and gives 0 x 0. Order 0 returns the input, and a negative order
    // raises MatrixError.
    expectShape(diff(M<double>(5)), 0, 0);
    EXPECT_EQ(values(diff(v, 0)), values(v));
    EXPECT_EQ(diff(BR(cplx(1, 1), cplx(3, -1))).c(1), cplx(2, -2));
    EXPECT_THROW(diff(v, -1), MatrixError);
}

TEST(Reduce, GradientCentralInsideOneSidedAtTheEnds)
{
    const M<double> g = BR(1, 4, 9, 16, 25);
    // g holds squares. The ends take one-sided differences 4 - 1 = 3 and 25 - 16 = 9; inside they
    // are (9 - 1)/2 = 4, (16 - 4)/2 = 6 and (25 - 9)/2 = 8.
    EXPECT_EQ(values(gradient(g)), (std::vector<double>{3, 4, 6, 8, 9}));
    // A scalar spacing divides each value: 3/0.1 = 30.
    expectValues(gradient(g, 0.1), {30, 40, 60, 80, 90}, "spacing 0.1");
    // With coordinates 0, 1, 3, 4, 7, the inner points divide by the span between their
    // neighbours: (9 - 1)/3 = 2.667, (16 - 4)/3 = 4 and (25 - 9)/4 = 4.
    expectValues(gradient(g, BR(0, 1, 3, 4, 7)), {3, 2.6666666666666665, 4, 4, 3.0000000000000009}, "coordinates");
    const M<double> gc = gradient(transpose(g));
    expectShape(gc, 5, 1);
    EXPECT_EQ(values(gc), (std::vector<double>{3, 4, 6, 8, 9}));
    EXPECT_EQ(gradient(M<double>(5)).scalar(), 0);
    // A matrix: x along the rows, y down the columns (Octave's [dx, dy] = gradient(G)).
    const M<double> G = BR(1, 2, 4, semi, 4, 8, 7, semi, 9, 1, 0, semi, 2, 2, 5);
    M<double> dy;
    // The second and third arguments are the x and y spacings; dy is filled through the last
    // argument.
    const M<double> dx = gradient(G, 1, 1, dy);
    expectValues(dx, {1, 4, -8, 0, 1.5, 1.5, -4.5, 1.5, 2, -1, -1, 3}, "dx");
    expectValues(dy, {3, 4, -1, -7, 6, -0.5, -3, 1, 3, -2, -1, 5}, "dy");
    EXPECT_EQ(values(gradient(G)), values(dx));
    // Spacing 0.5 doubles dx. The y coordinates 0, 1, 3, 6 make the first column of dy 3, 8/3,
    // -2/5 and -7/3.
    const M<double> dx2 = gradient(G, 0.5, BR(0, 1, 3, 6), dy);
    expectValues(dx2, {2, 8, -16, 0, 3, 3, -9, 3, 4, -2, -2, 6}, "dx spacing 0.5");
    expectValues(dy,
                 {3, 2.6666666666666665, -0.40000000000000002, -2.3333333333333335, 6, -0.33333333333333331,
                  -1.2, 0.33333333333333331, 3, -1.3333333333333333, -0.40000000000000002, 1.6666666666666667},
                 "dy coordinates");
    const M<double> dxv = gradient(g, 1, 1, dy);   // a vector: one direction only
    EXPECT_EQ(values(dxv), (std::vector<double>{3, 4, 6, 8, 9}));
    EXPECT_EQ(values(dy), (std::vector<double>(5, 0.0)));
    // A coordinate vector whose count differs from the values raises MatrixError.
    EXPECT_THROW(gradient(g, BR(0, 1, 2)), MatrixError);   // coordinates of the wrong count
}

TEST(Reduce, VectorAndMatrixNorms)
{
    // For v = [3 -4 12 -1], the 1-norm is 20 and the 2-norm sqrt(170); Inf and -Inf pick the
    // largest and smallest magnitudes, 12 and 1, and p = 0 counts the 4 nonzeros.
    const M<double> v = BR(3, -4, 12, -1);
    struct Case {
        const char* what;
        M<double> result;
        double expected;
    };
    // For n, the 1-norm is the largest column sum of magnitudes, 3 + 6 + 10 = 19; Inf is the
    // largest row sum, 7 + 8 + 10 = 25; fro is the root of the sum of squares, sqrt(304).
    const M<double> n = BR(1, -2, 3, semi, 4, 5, -6, semi, -7, 8, 10);
    // |3+4i| = 5 and |1-i| = sqrt 2, so the complex cases give sqrt(27) and 5 + sqrt 2. Squaring
    // 1e200 would exceed the double range, so the finite expected value sqrt 2 × 1e200 needs the
    // norm to avoid forming those squares directly.
    const Case cases[] = {
        {"v 1", norm(v, 1), 20},
        {"v 2", norm(v), 13.038404810405298},
        {"v Inf", norm(v, Inf), 12},
        {"v -Inf", norm(v, -Inf), 1},
        {"v 3", norm(v, 3), 12.209291497467941},
        {"v 0.5", norm(v, 0.5), 67.176914536239764},
        {"v 0", norm(v, 0), 4},
        // (1/9 + 1/16 + 1/144 + 1)^(-1/2), from the definition.
        {"v -2", norm(v, -2), 1.0 / std::sqrt(1.0 / 9 + 1.0 / 16 + 1.0 / 144 + 1.0)},
        {"v fro", norm(v, "fro"), 13.038404810405298},
        {"v inf text", norm(v, TM("inf")), 12},
        {"column", norm(transpose(v)), 13.038404810405298},
        {"complex 2", norm(BR(cplx(3, 4), cplx(1, -1))), 5.196152422706632},
        {"complex 1", norm(BR(cplx(3, 4), cplx(1, -1)), 1), 6.4142135623730949},
        {"N 1", norm(n, 1), 19},
        {"N 2", norm(n), 15.137627272703272},
        {"N Inf", norm(n, Inf), 25},
        {"N fro", norm(n, std::string("fro")), 17.435595774162696},
        {"N fro text", norm(n, TM("fro")), 17.435595774162696},
        {"3x2 2", norm(BR(1, 2, semi, 3, 4, semi, 5, 6), 2), 9.5255180915651074},
        {"complex matrix 2", norm(BR(cplx(1, 1), 2, semi, cplx(0, -1), cplx(3, -2))), 4.2572336563355266},
        {"no overflow", norm(BR(1e200, 1e200)), 1.414213562373095e+200},
        {"empty", norm(nop_M), 0},
        {"NaN", norm(BR(1, NaN)), NaN},
        {"matrix NaN", norm(BR(1, NaN, semi, 1, 1)), NaN},
    };
    // Every case is a scalar compared within 8 eps relative; NaN expectations use isnan instead.
    for (const Case& c : cases) {
        const double r = c.result.scalar();
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(r)) << c.what;
        else
            EXPECT_NEAR(r, c.expected, 8 * eps * std::fabs(c.expected)) << c.what;
    }
    // A matrix with p = 3 or -Inf, and an unknown text such as "max", raise MatrixError.
    EXPECT_THROW(norm(n, 3), MatrixError);
    EXPECT_THROW(norm(n, -Inf), MatrixError);
    EXPECT_THROW(norm(v, "max"), MatrixError);
}
