// The forms that take their argument's storage give exactly the results of the copying forms,
// whatever the argument: real or complex, row, column or matrix; a storage that cannot hold the
// result is not written.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mlib/InPlace.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

void expectSame(const M<double>& actual, const M<double>& expected)
{
    ASSERT_EQ(actual.rows(), expected.rows());
    ASSERT_EQ(actual.cols(), expected.cols());
    ASSERT_EQ(actual.iscomplex(), expected.iscomplex());
    EXPECT_EQ(actual.islogical(), expected.islogical());
    EXPECT_EQ(actual.reVec(), expected.reVec());
    EXPECT_EQ(actual.imVec(), expected.imVec());
}

M<double> complexOf(const M<double>& re, const M<double>& im)
{
    M<double> z = re;
    z.makeComplex();
    for (int k = 0; k < z.numel(); ++k)
        z.im()[k] = im.re()[k];
    return z;
}

}  // namespace

TEST(InPlace, AbsAndTransposeEqualTheCopyingForms)
{
    const M<double> row = BR(3, -4, 0.1, -1e300, 0);
    const M<double> matrix = BR(1, -2, 3, semi, -4, 5, -6);
    const M<double> cases[] = {row, transpose(row), matrix, complexOf(row, BR(4, 3, -0.2, 1e300, -0.0)),
                               complexOf(matrix, BR(0.5, 0, -1, 2, 3, -7)), row > 0.0, M<double>()};
    for (const M<double>& x : cases) {
        SCOPED_TRACE(::testing::PrintToString(x.rows()) + "x" + ::testing::PrintToString(x.cols()));
        expectSame(abs_inplace(M<double>(x)), abs(x));
        expectSame(transpose_inplace(M<double>(x)), transpose(x));
    }
}

TEST(InPlace, SplineIntoASpentArrayEqualsTheSpline)
{
    // A cubic is its own not-a-knot spline: the values are known besides being equal.
    const M<double> x = BR(0, 1, 2.5, 3, 4.5);
    M<double> y = x;
    for (int k = 1; k <= y.numel(); ++k)
        y(k) = x(k) * x(k) * x(k) - 2 * x(k);
    const M<double> xi = BR(-1, 0.5, 2, 3.7, 6);
    const M<double> expected = spline(x, y, xi);
    for (int k = 1; k <= xi.numel(); ++k)
        EXPECT_NEAR(expected(k), xi(k) * xi(k) * xi(k) - 2 * xi(k), 1e-9);

    struct Case {
        const char* what;
        M<double> storage;
    };
    const Case cases[] = {{"a column of the right count", M<double>(5, 1, 7.0)},
                          {"too short", M<double>(1, 3, 7.0)},
                          {"complex", complexOf(M<double>(1, 5, 7.0), M<double>(1, 5, 1.0))},
                          {"empty", M<double>()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSame(spline_into(x, y, xi, M<double>(c.storage)), expected);
    }
    // Complex data, and xi given as its own storage: still the spline.
    const M<double> yz = complexOf(y, y * 2.0);
    expectSame(spline_into(x, yz, xi, M<double>(1, 5)), spline(x, yz, xi));
    M<double> self = xi;
    expectSame(spline_into(x, y, self, std::move(self)), expected);
}
