// The whole-decibel shift search of the ISO 717 ratings, on sums given directly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "building/ReferenceCurveShift.h"

namespace {
const double kInf = std::numeric_limits<double>::infinity();
}

TEST(ReferenceCurveShift, BothDirections)
{
    // Sum 8 per dB of shift away from favourable, 40 at c = 0 (favourable: c grows).
    auto linear = [](int c) { return std::max(0.0, 40.0 - 8.0 * c); };
    EXPECT_EQ(ReferenceCurveShift(linear, +1), 1);   // 32 at c = 1
    // The same sums with favourable c falling.
    auto mirrored = [](int c) { return std::max(0.0, 40.0 + 8.0 * c); };
    EXPECT_EQ(ReferenceCurveShift(mirrored, -1), -1);
    // Upward: 28 at c = 0, 36.5 at c = -1 rounds to 37: step back to 0.
    auto up = [](int c) { return c == 0 ? 28.0 : 28.0 - 8.5 * c; };
    EXPECT_EQ(ReferenceCurveShift(up, +1), 0);
    // Sums above 32.0 that round to 32 are still too much, from either side.
    auto down = [](int c) { return c <= 1 ? 50.0 - c * 17.6 : 16.4; };   // 32.4 at c = 1
    EXPECT_EQ(ReferenceCurveShift(down, +1), 2);
    EXPECT_EQ(ReferenceCurveShift([](int c) { return c == 0 ? 32.4 : 16.4; }, +1), 1);
    // Upward past a sum that rounds to 32 while a later step still fits: 31.6, then 31.9.
    auto slow = [](int c) { return c == 0 ? 20.0 : c == -1 ? 31.6 : c == -2 ? 31.9 : 40.0; };
    EXPECT_EQ(ReferenceCurveShift(slow, +1), -2);
    // Exactly 32 in binary-rounded steps of 0.1 fits.
    auto tenths = [](int c) {
        double s = 0;
        for (int k = 0; k < 320; ++k)
            s += 0.1;
        return c == 0 ? s : c > 0 ? 0.0 : 99.0;
    };
    EXPECT_EQ(ReferenceCurveShift(tenths, +1), 0);
}

// Sums that never cross 32 would shift the curve for ever: no shift, NaN.
TEST(ReferenceCurveShift, SearchWithoutEndGivesNaN)
{
    int calls = 0;
    auto never = [&calls](int) {
        ++calls;
        return 0.0;
    };
    EXPECT_TRUE(std::isnan(ReferenceCurveShift(never, +1)));
    EXPECT_LE(calls, kMaxReferenceShift + 2);
    EXPECT_TRUE(std::isnan(ReferenceCurveShift([](int) { return kInf; }, -1)));
    // Far but reachable shifts are still found.
    EXPECT_EQ(ReferenceCurveShift([](int c) { return c <= -900 ? 33.0 : 0.0; }, +1), -899);
    EXPECT_EQ(ReferenceCurveShift([](int c) { return c < 900 ? 33.0 : 0.0; }, +1), 900);
}
