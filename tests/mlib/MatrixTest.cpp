// The matrix type itself: indexing, growth, deletion, masks, concatenation, errors.
#include <gtest/gtest.h>

#include "mlib/mlib.h"

using namespace mlib;

namespace {
std::vector<double> values(const M<double>& m) { return m.reVec(); }
}  // namespace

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
