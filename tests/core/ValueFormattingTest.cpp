// Display rounding and formatting at each boundary of the magnitude ranges, both signs. The
// expected texts come from tools/value_formatting_reference.py (C printf semantics).
#include <gtest/gtest.h>

#include <cmath>

#include "core/ValueFormatting.h"

// The cases mark each range boundary: below 0.01 the value prints as it is, [0.01, 1) gets four
// decimals, [1, 100) three, [100, 1000) two, [1000, 10000) one, [10000, 100000) none, and from
// 100000 exponent form, so 12.3456 becomes "12.346".
TEST(ValueFormatting, AutoFormatFollowsTheMagnitude)
{
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0.005, "0.005"},        {-0.005, "-0.005"},      {0.00999, "0.00999"},    {-0.00999, "-0.00999"},
        {0.01, "0.0100"},        {-0.01, "-0.0100"},      {0.5, "0.5000"},         {-0.5, "-0.5000"},
        {0.999, "0.9990"},       {-0.999, "-0.9990"},     {1.0, "1.000"},          {-1.0, "-1.000"},
        {12.3456, "12.346"},     {-12.3456, "-12.346"},   {99.99, "99.990"},       {-99.99, "-99.990"},
        {100.0, "100.00"},       {-100.0, "-100.00"},     {250.0, "250.00"},       {-250.0, "-250.00"},
        {999.9, "999.90"},       {-999.9, "-999.90"},     {1000.0, "1000.0"},      {-1000.0, "-1000.0"},
        {9999.9, "9999.9"},      {-9999.9, "-9999.9"},    {10000.0, "10000"},      {-10000.0, "-10000"},
        {99999.0, "99999"},      {-99999.0, "-99999"},    {100000.0, "1e+05"},     {-100000.0, "-1e+05"},
        {123456.0, "1.235e+05"}, {-123456.0, "-1.235e+05"}, {0.0, "   0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValueAuto(c.x), c.text) << c.x;
    // NaN, like zero, comes out padded to four characters.
    EXPECT_EQ(FormatValueAuto(std::nan("")), " nan");
}

TEST(ValueFormatting, DecimalsChooseTheFormatAndOthersGiveOne)
{
    struct Case {
        int decimals;
        const char* text;
    };
    // Width 4: " 3.1" is padded to four characters.
    const Case cases[] = {{-1, " 3.1"}, {0, "   3"}, {1, " 3.1"}, {2, "3.14"}, {3, "3.142"},
                          {4, "3.1416"}, {5, " 3.1"}, {7, " 3.1"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatValueDecimals(3.14159, c.decimals), c.text) << c.decimals;
    EXPECT_EQ(FormatValueDecimals(-2.5, 0), "  -2") << "half-way cases round to even, as printf does";
}

TEST(ValueFormatting, RoundingCutsTowardsZeroByMagnitude)
{
    struct Case {
        double x;
        double expected;
    };
    // The cut depends on magnitude: three decimals for 2.71828 and 123456.7891, four for
    // 0.0123456, six for 0.00012345, and 1e-07 becomes zero; EXPECT_DOUBLE_EQ allows a few ULPs of
    // difference.
    const Case cases[] = {
        {2.71828, 2.718},   {-2.71828, -2.718}, {1.0, 1.0},       {1.0005, 1.0},
        {0.0123456, 0.0123}, {-0.0123456, -0.0123}, {0.001, 0.001}, {0.00012345, 0.00012299999999999998},
        {-0.00012345, -0.00012299999999999998}, {1e-07, 0.0}, {123456.7891, 123456.789},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundForDisplay(c.x), c.expected) << c.x;
    // Exact equality is used here because the value must come back unchanged.
    EXPECT_EQ(RoundForDisplay(1e300), 1e300) << "too large for a 64-bit cut: left as it is";
}
