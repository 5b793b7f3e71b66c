// The level search over monotone curves, against indices counted by hand.
#include <gtest/gtest.h>

#include <vector>

#include "mlib/LevelBisection.h"

TEST(LevelBisection, LastSampleAtOrAboveALevelOnAFallingDecay)
{
    const std::vector<double> decay = {0, -3, -6, -9, -12};
    struct Case {
        double level;
        long len;
        long expected;   // 1-based
    };
    const Case cases[] = {
        {-5, 5, 2},     // between samples: the last one above
        {-6, 5, 3},     // equal counts as reached
        {-1, 5, 1},     // only the first sample, which is never tested
        {-20, 5, 5},    // reached all along: the last sample
        {-20, 4, 4},    // a shorter curve stops at its own end
        {-20, 1, 1},
        {-20, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mlib::lastReached(decay.data(), c.len, [&](double v) { return v >= c.level; }), c.expected)
            << "level " << c.level << ", length " << c.len;
}

TEST(LevelBisection, LastGridPointAtOrBelowALevelOnARisingGrid)
{
    const std::vector<double> grid = {1, 2, 4, 8, 16, 32};
    for (const auto& [level, expected] : std::vector<std::pair<double, long>>{{5, 3}, {8, 4}, {100, 6}, {0.5, 1}})
        EXPECT_EQ(mlib::lastReached(grid.data(), 6, [&](double v) { return v <= level; }), expected) << level;
}
