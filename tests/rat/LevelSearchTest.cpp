// Level search on falling and rising curves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/fallfind.h"
#include "rat/risefind.h"

using namespace mlib;

namespace {

std::vector<double> values(const M<double>& m) { return m.reVec(); }

}  // namespace

TEST(fallfind, LastSampleAtOrAboveEachLevel)
{
    const M<double> curve = BR(0, -1, -2, -3, -4);
    EXPECT_EQ(values(fallfind(curve, BR(0, -2.5, -10, 1))), (std::vector<double>{1, 3, 5, 1}));
    // A sample equal to the level counts as reached; a NaN level stays at the start.
    EXPECT_EQ(values(fallfind(curve, BR(-2, -3, -0.5, NaN))), (std::vector<double>{3, 4, 1, 1}));
    // A flat curve: the end test comes last.
    EXPECT_EQ(values(fallfind(BR(-1, -1, -1), BR(-1, 0, -2))), (std::vector<double>{3, 1, 3}));
    // A long curve against a direct search.
    M<double> longCurve(1, 10001);
    for (int k = 1; k <= 10001; ++k)
        longCurve(k) = -0.01 * (k - 1);
    EXPECT_EQ(values(fallfind(longCurve, BR(-5, -35.005, -99.99))), (std::vector<double>{501, 3501, 9999}));
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(risefind, LastSampleAtOrBelowEachLevel)
{
    const M<double> grid = BR(0, 0.5, 1, 1.5, 2);
    EXPECT_EQ(values(risefind(grid, BR(0.63, 1, 3, -1))), (std::vector<double>{2, 3, 5, 1}));
    EXPECT_EQ(values(risefind(grid, NaN)), std::vector<double>{1});
}

TEST(LevelSearch, ShapesAndShortCurves)
{
    const M<double> curve = BR(0, -1, -2);
    const M<double> col = fallfind(curve, transpose(BR(-0.5, -1.5)));
    EXPECT_EQ(col.rows(), 2);
    EXPECT_EQ(col.cols(), 1);
    const M<double> row = risefind(transpose(curve), BR(-0.5, -1.5));
    EXPECT_EQ(row.rows(), 1);
    EXPECT_EQ(row.cols(), 2);
    EXPECT_EQ(values(fallfind(M<double>(-3.0), BR(5, -3, -9))), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(values(risefind(M<double>(-3.0), BR(5, -3, -9))), (std::vector<double>{1, 1, 1}));
    EXPECT_THROW(fallfind(M<double>(), 1), MatrixError);
}
