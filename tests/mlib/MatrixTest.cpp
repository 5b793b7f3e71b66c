// The matrix type itself: indexing, growth, deletion, masks, concatenation, errors.
#include <gtest/gtest.h>

#include "mlib/mlib.h"

using namespace mlib;

namespace {
std::vector<double> values(const M<double>& m) { return m.reVec(); }

TEST(Matrix, ElementIndexingIsOneBasedAndColumnMajor)
{
    const M<double> a = BR(1, 2, 3, semi, 4, 5, 6);
    ASSERT_EQ(a.rows(), 2);
    ASSERT_EQ(a.cols(), 3);
    EXPECT_EQ(a(1), 1);
    EXPECT_EQ(a(2), 4);   // down the first column
    EXPECT_EQ(a(2, 3), 6);
    EXPECT_EQ(a.length(), 3);
    EXPECT_THROW(a(0), MatrixError);
    EXPECT_THROW(a(7), MatrixError);
    EXPECT_THROW(a(3, 1), MatrixError);
}

TEST(Matrix, DeletionByAssigningTheEmptyMatrix)
{
    M<double> x = BR(1, 2, 3, 4, 5);
    x(Idx::range(2, 3)) = nop_M;
    EXPECT_EQ(values(x), (std::vector<double>{1, 4, 5}));
    EXPECT_EQ(x.rows(), 1);

    M<double> col = transpose(BR(1, 2, 3, 4));
    col(BR(1, 4)) = nop_M;
    EXPECT_EQ(col.rows(), 2);
    EXPECT_EQ(col.cols(), 1);

    M<double> m = BR(1, 2, 3, semi, 4, 5, 6);
    m(c_p, 2) = nop_M;
    EXPECT_EQ(m.cols(), 2);
    EXPECT_EQ(values(m), (std::vector<double>{1, 4, 3, 6}));
    EXPECT_THROW(m(Idx(1), Idx(1)) = nop_M, MatrixError);   // only whole rows or columns
    m(1, c_p) = nop_M;
    EXPECT_EQ(values(m), (std::vector<double>{4, 6}));
}

TEST(Matrix, AssignmentGrowsOnePastTheEnd)
{
    M<double> x;
    x.r(1) = 7.0;
    x.r(2) = 8.0;
    EXPECT_EQ(x.rows(), 1);
    EXPECT_EQ(values(x), (std::vector<double>{7, 8}));
    M<double> c = transpose(BR(1, 2));
    c.r(3) = 9.0;
    EXPECT_EQ(c.rows(), 3);
    M<double> m(2, 2);
    m.r(3, 3) = 1.0;   // a matrix grows by (row, column), new elements zero
    EXPECT_EQ(m.rows(), 3);
    EXPECT_EQ(m(3, 3), 1);
    EXPECT_EQ(m(1, 3), 0);
    EXPECT_THROW(m.r(20) = 1.0, MatrixError);   // linear growth of a matrix is ambiguous
}

TEST(Matrix, MasksAndIndexVectors)
{
    M<double> x = BR(5, -1, 3, -7);
    const M<double> neg = x < 0;
    EXPECT_TRUE(neg.islogical());
    EXPECT_EQ(values(x(neg)), (std::vector<double>{-1, -7}));
    x(neg) = 0.0;
    EXPECT_EQ(values(x), (std::vector<double>{5, 0, 3, 0}));
    // An index vector of ones is an index vector, not a mask.
    const M<double> ones3 = BR(1, 1, 1);
    EXPECT_EQ(values(BR(4, 5, 6)(ones3)), (std::vector<double>{4, 4, 4}));
    // A plain 0/1 vector with a zero can only be a mask.
    EXPECT_EQ(values(BR(4, 5, 6)(BR(1, 0, 1))), (std::vector<double>{4, 6}));
    // A column indexed by a row stays a column.
    const M<double> col = transpose(BR(1, 2, 3));
    EXPECT_EQ(col(BR(3, 1)).cols(), 1);
    EXPECT_THROW(col(BR(4)), MatrixError);
    EXPECT_THROW(col(M<double>(1.5)), MatrixError);
}

// Linear indexing and linear deletion against Octave (tools/mlib_index_refs.m): the index
// (values, shape, logical or not) applied to x, and the shape and values that result.
struct LinearCase {
    const char* x;   // r = 1:4, c = (1:4)', m = magic(3), s = 7
    std::vector<double> idx;
    int ir, ic;
    bool logical;
    int rows, cols;
    std::vector<double> want;
};

M<double> namedMatrix(const std::string& name)
{
    if (name == "r")
        return BR(1, 2, 3, 4);
    if (name == "c")
        return transpose(BR(1, 2, 3, 4));
    if (name == "m")
        return BR(8, 1, 6, semi, 3, 5, 7, semi, 4, 9, 2);
    return M<double>(7.0);
}

M<double> indexOf(const LinearCase& t)
{
    M<double> i = M<double>::fromData(t.ir, t.ic, t.idx);
    i.setLogical(t.logical);
    return i;
}

std::string describe(const LinearCase& t)
{
    std::string s = std::string(t.x) + "([";
    for (double v : t.idx)
        s += std::to_string(static_cast<int>(v)) + " ";
    return s + "] " + std::to_string(t.ir) + "x" + std::to_string(t.ic) + (t.logical ? " logical)" : ")");
}

}  // namespace

TEST(Matrix, LinearIndexResultShapesFollowOctave)
{
    const std::vector<LinearCase> cases = {
    {"r", {2, 3}, 1, 2, false, 1, 2, {2, 3}},
    {"r", {2, 3}, 2, 1, false, 1, 2, {2, 3}},
    {"c", {2, 3}, 1, 2, false, 2, 1, {2, 3}},
    {"m", {2, 3}, 1, 2, false, 1, 2, {3, 4}},
    {"m", {2, 3}, 2, 1, false, 2, 1, {3, 4}},
    {"m", {1, 3, 2, 4}, 2, 2, false, 2, 2, {8, 4, 3, 1}},
    {"r", {1, 3, 2, 4}, 2, 2, false, 2, 2, {1, 3, 2, 4}},
    {"s", {1, 1, 1}, 1, 3, false, 1, 3, {7, 7, 7}},
    {"s", {1, 1}, 2, 1, false, 2, 1, {7, 7}},
    {"r", {1, 0, 1, 1}, 1, 4, true, 1, 3, {1, 3, 4}},
    {"r", {1, 0, 1, 1}, 4, 1, true, 1, 3, {1, 3, 4}},
    {"c", {1, 0, 1, 1}, 1, 4, true, 3, 1, {1, 3, 4}},
    {"m", {1, 0, 1, 1}, 1, 4, true, 1, 3, {8, 4, 1}},
    {"m", {1, 0, 1, 1}, 4, 1, true, 3, 1, {8, 4, 1}},
    {"m", {1, 0, 0, 0, 1, 1, 1, 1, 0}, 3, 3, true, 5, 1, {8, 5, 9, 6, 7}},
    {"m", {0, 0, 0, 0, 0, 1, 0, 0, 0}, 3, 3, true, 1, 1, {9}},
    {"r", {1, 1, 0, 1}, 2, 2, true, 1, 3, {1, 2, 4}},
    {"r", {}, 0, 0, false, 0, 0, {}},
    {"m", {}, 0, 0, false, 0, 0, {}},
    {"r", {}, 1, 0, false, 1, 0, {}},
    {"m", {}, 1, 0, false, 1, 0, {}},
    {"m", {}, 0, 1, false, 0, 1, {}},
    {"r", {0, 0, 0, 0}, 1, 4, true, 1, 0, {}},
    {"m", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 3, true, 0, 1, {}},
    {"m", {0, 0}, 1, 2, true, 1, 0, {}},
    {"s", {1}, 1, 1, true, 1, 1, {7}},
    {"s", {0}, 1, 1, true, 0, 0, {}},
    {"m", {}, 0, 0, true, 0, 1, {}},
    };
    for (const LinearCase& t : cases) {
        SCOPED_TRACE(describe(t));
        const M<double> x = namedMatrix(t.x);
        const M<double> y = x(indexOf(t));
        EXPECT_EQ(y.rows(), t.rows);
        EXPECT_EQ(y.cols(), t.cols);
        EXPECT_EQ(values(y), t.want);
    }
    // Ranges and c_p: a range is a row index; x(:) is a column, also of an empty x.
    const M<double> col = namedMatrix("c");
    EXPECT_EQ(col(Idx::range(1, 0)).rows(), 0);
    EXPECT_EQ(col(Idx::range(1, 0)).cols(), 1);
    EXPECT_EQ(M<double>(namedMatrix("m")(Idx::range(1, 0))).rows(), 1);
    EXPECT_EQ(nop_M(c_p).rows(), 0);
    EXPECT_EQ(nop_M(c_p).cols(), 1);
}

TEST(Matrix, LinearDeletionShapesFollowOctave)
{
    // Several elements deleted from a matrix leave a row (Octave 7 gives a column for some
    // index forms and a row for others; the row is what the system's code was written for).
    const std::vector<LinearCase> cases = {
    {"r", {2, 3}, 1, 2, false, 1, 2, {1, 4}},
    {"c", {1, 4}, 1, 2, false, 2, 1, {2, 3}},
    {"m", {1}, 1, 1, false, 1, 8, {3, 4, 1, 5, 9, 6, 7, 2}},
    {"s", {1}, 1, 1, false, 1, 0, {}},
    {"r", {1, 2, 3, 4}, 1, 4, false, 1, 0, {}},
    {"c", {1, 2, 3, 4}, 1, 4, false, 0, 1, {}},
    {"r", {1, 0, 1, 0}, 1, 4, true, 1, 2, {2, 4}},
    {"m", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 3, true, 3, 3, {8, 3, 4, 1, 5, 9, 6, 7, 2}},
    {"m", {}, 0, 0, false, 3, 3, {8, 3, 4, 1, 5, 9, 6, 7, 2}},
    };
    for (const LinearCase& t : cases) {
        SCOPED_TRACE(describe(t));
        M<double> x = namedMatrix(t.x);
        x(indexOf(t)) = nop_M;
        EXPECT_EQ(x.rows(), t.rows);
        EXPECT_EQ(x.cols(), t.cols);
        EXPECT_EQ(values(x), t.want);
    }
    for (const char* name : {"r", "c", "m", "s"}) {   // x(:) = [] leaves 0 x 0
        M<double> x = namedMatrix(name);
        x(c_p) = nop_M;
        EXPECT_EQ(x.rows(), 0) << name;
        EXPECT_EQ(x.cols(), 0) << name;
    }
    M<double> r = namedMatrix("r");
    EXPECT_THROW(r(Idx(5)) = nop_M, MatrixError);
}

TEST(Matrix, DeletingWholeRowsOrColumnsFollowsOctave)
{
    const M<double> m = namedMatrix("m");
    M<double> x = m;
    x(c_p, c_p) = nop_M;   // two colons remove the rows
    EXPECT_EQ(x.rows(), 0);
    EXPECT_EQ(x.cols(), 3);
    x = m;
    x(c_p, Idx::range(1, 3)) = nop_M;
    EXPECT_EQ(x.rows(), 3);
    EXPECT_EQ(x.cols(), 0);
    x = m;
    x(c_p, BR(2, 2)) = nop_M;   // a repeated index deletes once
    EXPECT_EQ(values(x), (std::vector<double>{8, 3, 4, 6, 7, 2}));
    x = BR(1, 2, 3);
    x(1, c_p) = nop_M;
    EXPECT_EQ(x.rows(), 0);
    EXPECT_EQ(x.cols(), 3);
    x = m;
    // Three row positions that do not cover the three rows are no whole column.
    EXPECT_THROW(x(BR(1, 1, 1), 2) = nop_M, MatrixError);
    EXPECT_EQ(values(x), values(m));
    x(Idx::range(1, 0), 2) = nop_M;   // deleting nothing changes nothing
    EXPECT_EQ(values(x), values(m));
}

TEST(Matrix, AssignmentThroughItsOwnValueOrIndex)
{
    M<double> x = BR(1, 2, 3);
    x(Idx::range(2, 4)) = x;   // grows while the value is the matrix itself
    EXPECT_EQ(values(x), (std::vector<double>{1, 1, 2, 3}));
    x = BR(1, 2, 3);
    x.set(Idx::range(2, 4), x);
    EXPECT_EQ(values(x), (std::vector<double>{1, 1, 2, 3}));
    x = BR(3, 1, 2);
    x(x) = x;   // the index is the target as well
    EXPECT_EQ(values(x), (std::vector<double>{1, 2, 3}));
    x = BR(1, 2, 3);
    x(x) = BR(9, 8, 7);
    EXPECT_EQ(values(x), (std::vector<double>{9, 8, 7}));
    M<double> m = BR(1, 2, semi, 3, 4);
    m(c_p, 3) = m(c_p, 1);
    m.set(c_p, 1, m(c_p, 2));
    EXPECT_EQ(values(m), (std::vector<double>{2, 4, 2, 4, 1, 3}));
    x = BR(1, 2, 3);
    x(x > 1) = x(x > 1) * 10;
    EXPECT_EQ(values(x), (std::vector<double>{1, 20, 30}));
}

TEST(Matrix, IndicesThatCannotBePositionsAreErrors)
{
    M<double> x = BR(1, 2);
    const M<double> cx = x;
    for (double bad : {Inf, -Inf, NaN, 1e12, -1e300, 0.0, 2.5}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(cx(BR(bad)), MatrixError);
        EXPECT_THROW(x(BR(bad)) = 1.0, MatrixError);
        EXPECT_EQ(x.numel(), 2);
    }
    // 2^32 + 1 must not wrap to position 1.
    EXPECT_THROW(cx(4294967297LL), MatrixError);
    EXPECT_THROW(cx(4294967297UL), MatrixError);
    EXPECT_THROW(x(4294967298LL) = 5.0, MatrixError);
    EXPECT_EQ(values(x), (std::vector<double>{1, 2}));
    EXPECT_EQ(cx(Idx(static_cast<size_t>(2))).scalar(), 2);
    EXPECT_THROW(cx(Idx(-1L)), MatrixError);
    EXPECT_THROW(cx(Idx(4294967297LL)), MatrixError);
    // Element access by other numbers: checked, never truncated.
    EXPECT_EQ(cx(2.0), 2);
    EXPECT_EQ(cx(static_cast<size_t>(2)), 2);
    EXPECT_EQ(cx(1L, 2.0), 2);
    EXPECT_THROW(cx(1.5), MatrixError);
    EXPECT_THROW(cx(1, 2.5), MatrixError);
    EXPECT_THROW(x(NaN) = 1.0, MatrixError);
    EXPECT_THROW(M<double>(70000, 70000), MatrixError);   // more than INT_MAX elements
    EXPECT_THROW((M<M<double>>(-1, 2)), MatrixError);
    EXPECT_THROW((M<M<double>>(70000, 70000)), MatrixError);
    M<M<double>> list;
    EXPECT_THROW(list.br(70000, 70000), MatrixError);
    EXPECT_EQ(Mstr(BR(65, NaN, 1e300)), "A??");
}

TEST(Matrix, GrowthOfEmptyAndComplexMatrices)
{
    M<double> x;
    x(c_p, Idx::range(1, 2)) = 5.0;   // a scalar under c_p makes one row
    EXPECT_EQ(x.rows(), 1);
    EXPECT_EQ(values(x), (std::vector<double>{5, 5}));
    x = M<double>();
    x(Idx::range(1, 2), c_p) = 5.0;
    EXPECT_EQ(x.rows(), 2);
    EXPECT_EQ(x.cols(), 1);
    x = M<double>();
    x(c_p, c_p) = BR(1, 2, semi, 3, 4);   // two colons take the value's shape
    EXPECT_EQ(x.rows(), 2);
    EXPECT_EQ(values(x), (std::vector<double>{1, 3, 2, 4}));
    x = M<double>();
    x(c_p, 2) = transpose(BR(1, 2));
    EXPECT_EQ(values(x), (std::vector<double>{0, 0, 1, 2}));
    x = M<double>(3, 0);   // neither a row nor a column: linear growth is ambiguous
    EXPECT_THROW(x(Idx(2)) = 1.0, MatrixError);
    x = M<double>(0, 3);
    x(Idx(2)) = 1.0;
    EXPECT_EQ(x.rows(), 1);
    EXPECT_EQ(values(x), (std::vector<double>{0, 1}));

    // A longer logical mask grows the matrix where it selects past the end.
    x = BR(1, 2, 3);
    M<double> mask = BR(0, 0, 0, 1);
    mask.setLogical(true);
    x(mask) = 5.0;
    EXPECT_EQ(values(x), (std::vector<double>{1, 2, 3, 5}));
    const M<double> three = BR(1, 2, 3);
    EXPECT_THROW(three(mask), MatrixError);   // reading stops at the end

    // Complex matrices grow with zero imaginary parts in the new places.
    M<double> z = transpose(BR(1, cplx(2, 1)));
    z(Idx(4)) = 3.0;
    EXPECT_EQ(z.rows(), 4);
    EXPECT_EQ(z.imVec(), (std::vector<double>{0, 1, 0, 0}));
    M<double> w = BR(1, 2, semi, 3, 4) + i;
    w.r(3, 3) = 5.0;
    EXPECT_EQ(values(w), (std::vector<double>{1, 3, 0, 2, 4, 0, 0, 0, 5}));
    EXPECT_EQ(w.imVec(), (std::vector<double>{1, 1, 0, 1, 1, 0, 0, 0, 0}));
    M<double> r = BR(1, 2, 3);
    r.r(5) = cplx(0, 2);
    EXPECT_EQ(values(r), (std::vector<double>{1, 2, 3, 0, 0}));
    EXPECT_EQ(r.imVec(), (std::vector<double>{0, 0, 0, 0, 2}));
    // A column vector grows in place element by element.
    M<double> col = M<double>::fromCol({1, 2});
    for (int k = 3; k <= 1000; ++k)
        col.r(k) = k;
    EXPECT_EQ(col.rows(), 1000);
    EXPECT_EQ(col(1000), 1000);
    EXPECT_EQ(col(1), 1);
}

TEST(Matrix, IndexingKeepsAMaskAMask)
{
    M<double> x = BR(4, 5, 6);
    const M<double> all = x > 0;
    // all(1:3) is still a mask, so it selects x(1:3) and not x(1) three times.
    EXPECT_EQ(values(x(all(Idx::range(1, 3)))), (std::vector<double>{4, 5, 6}));
    EXPECT_TRUE(all(c_p, Idx::range(1, 2)).islogical());
    M<double> m = all;
    m(Idx(2)) = 0.0;   // a number makes it numeric
    EXPECT_FALSE(m.islogical());
    m = all;
    m(Idx(2)) = M<double>(1.0) < 5.0;
    EXPECT_TRUE(m.islogical());
}

TEST(Matrix, ConcatenationChecksSizes)
{
    const M<double> a = BR(1, 2);
    const M<double> b = BR(a, 3, semi, 4, 5, 6);
    EXPECT_EQ(b.rows(), 2);
    EXPECT_EQ(values(b), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(BR(nop_M, a).numel(), 2);   // empty parts vanish
    EXPECT_THROW(BR(a, semi, 1), MatrixError);
}

TEST(Matrix, ComplexValuesSurviveIndexingAndArithmetic)
{
    M<double> z = BR(1, 2, 3);
    z.r(2) = cplx(0, 1);
    EXPECT_TRUE(z.iscomplex());
    EXPECT_EQ(z.c(2), cplx(0, 1));
    const M<double> w = z * i;
    EXPECT_EQ(w.c(2), cplx(-1, 0));
    EXPECT_EQ(ctranspose(z).c(2), cplx(0, -1));
    EXPECT_TRUE((z - z).isreal());   // an all-zero imaginary part is dropped
}

TEST(Matrix, ArithmeticExpandsScalarsOnly)
{
    const M<double> a = BR(1, 2, 3);
    EXPECT_EQ(values(a + 1), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(values(2 * a), (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(values(rdivide(a, 0) ), (std::vector<double>{Inf, Inf, Inf}));
    EXPECT_THROW(a + BR(1, 2), MatrixError);
    EXPECT_THROW(a * a, MatrixError);
    const M<double> p = a * transpose(a);
    EXPECT_EQ(p.scalar(), 14);
    EXPECT_FALSE(istrue(BR(NaN) == BR(NaN)));
    EXPECT_TRUE(istrue(BR(1, 2) < BR(2, 3)));
    EXPECT_FALSE(istrue(nop_M));
    const M<double> sq = power(M<double>(-4), 0.5);
    EXPECT_NEAR(sq.c(1).imag(), 2.0, 1e-15);
}

TEST(Matrix, SolvesLinearSystems)
{
    const M<double> A = BR(2, 1, semi, 1, 3);
    const M<double> b = transpose(BR(3, 5));
    const M<double> x = mldivide(A, b);
    EXPECT_NEAR(x(1), 0.8, 1e-14);
    EXPECT_NEAR(x(2), 1.4, 1e-14);
    const M<double> y = transpose(b) / A;
    EXPECT_NEAR(y(1), 0.8, 1e-14);
    EXPECT_EQ(mpower(A, 2)(1, 1), 5);
}

TEST(Matrix, ErrorsNameTheRunningFunctionAndEmptyTextDoesNothing)
{
    EXPECT_NO_THROW(error(""));
    try {
        MLIB_FUNCTION("MLS_fht");
        error("bad order");
        FAIL();
    } catch (const MatrixError& e) {
        EXPECT_STREQ(e.what(), "bad order");
        EXPECT_EQ(e.function(), "MLS_fht");
    }
    EXPECT_EQ(errstack::depth(), 0);
    for (int k = 0; k < 300; ++k)   // wraps instead of overflowing
        errstack::push("deep");
    EXPECT_LE(errstack::depth(), 256);
    for (int k = 0; k < 300; ++k)
        errstack::pop();
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(Matrix, CellListsGrowThroughBraces)
{
    M<M<double>> pars;
    pars.br(2, 3) = BR(1, 2);
    EXPECT_EQ(pars.rows(), 2);
    EXPECT_EQ(pars.cols(), 3);
    EXPECT_EQ(pars(2, 3).numel(), 2);
    EXPECT_TRUE(pars(1, 1).isempty());
    EXPECT_THROW(pars(3, 1), MatrixError);
    EXPECT_EQ(Mstr(TM("abc")), "abc");
}

TEST(Matrix, TraceFlagReportsEntryAndExitOfSignalFunctions)
{
    mt_set_default_error_flags(kTraceFlag, 0);
    testing::internal::CaptureStderr();
    {
        MLIB_FUNCTION("MLS_fht");
    }
    mt_set_default_error_flags(0, kTraceFlag);
    {
        MLIB_FUNCTION("quiet");
    }
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "+ MLS_fht\n- MLS_fht\n");
    EXPECT_THROW(error(TM("from a text matrix")), MatrixError);
    EXPECT_NO_THROW(error(nop_M));
}
