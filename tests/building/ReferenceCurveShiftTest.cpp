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
    // A sum that rounds to 32 ends the downward search even above 32.
    auto down = [](int c) { return c == 0 ? 50.0 : 32.4; };
    EXPECT_EQ(ReferenceCurveShift(down, +1), 1);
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
    EXPECT_EQ(ReferenceCurveShift([](int c) { return c <= -900 ? 32.0 : 0.0; }, +1), -900);
}
