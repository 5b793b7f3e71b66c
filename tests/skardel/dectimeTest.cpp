// Decay times: least-squares lines between two levels of a decay curve, extrapolated to 60 dB.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/M.h"
#include "skardel/dectime.h"

using mlib::M;
using skardel::dectime;
using skardel::fallfind;

namespace {

// A straight decay of 1 / divisor dB per sample (a whole divisor keeps every level k / divisor
// exact), n samples from `start` dB.
M<double> line(int n, double divisor, double start = 0.0)
{
    std::vector<double> d(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        d[static_cast<size_t>(k)] = start - k / divisor;
    return M<double>::fromCol(d);
}

double one(const M<double>& curve, double fs, double from, double to)
{
    return dectime(curve, M<double>(fs), M<double>(from), M<double>(to)).scalar();
}

}  // namespace

TEST(SkardelDectime, StraightDecayGivesItsSlope)
{
    // -0.01 dB per sample at 1000 Hz is -10 dB/s: 6 s for every range on the line.
    const M<double> curve = line(5001, 100.0);   // 0 .. -50 dB
    const M<double> T = dectime(curve, M<double>(1000.0), M<double>::fromCol({0.0, -5.0, -15.0}),
                                M<double>::fromCol({-10.0, -mlib::Inf, -40.0}));
    ASSERT_EQ(T.rows(), 3);
    ASSERT_EQ(T.cols(), 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(T(i), 6.0, 1e-9) << "range " << i;
    // The same line at 48 kHz decays 48 times as fast.
    EXPECT_NEAR(one(curve, 48000.0, 0.0, -10.0), 6.0 / 48.0, 1e-11);
}

TEST(SkardelDectime, FitRangeEndsAtMinus35OrTheCurvesEnd)
{
    // Steep first 5 dB (0.5 dB per sample), then -0.01 dB per sample. From -5 dB down to
    // -Inf the fit must hold only points of the straight part: -5 dB (sample 11) to the first
    // sample below -35 dB.
    std::vector<double> d;
    for (int k = 0; k <= 10; ++k)
        d.push_back(-k / 2.0);
    for (int k = 1; k <= 4500; ++k)
        d.push_back(-5.0 - k / 100.0);
    const M<double> curve = M<double>::fromCol(d);
    EXPECT_EQ(fallfind(curve, M<double>(-5.0)).scalar(), 11.0);
    EXPECT_EQ(fallfind(curve, M<double>(-35.0)).scalar(), 3011.0);
    EXPECT_NEAR(one(curve, 1000.0, -5.0, -mlib::Inf), 6.0, 1e-9);
    // From 0 dB the steep start enters the fit and shortens the time.
    EXPECT_LT(one(curve, 1000.0, 0.0, -10.0), 5.9);

    // On a curve that ends at -20 dB the range -5 .. -Inf runs to the last sample.
    const M<double> shortCurve = line(2001, 100.0);
    EXPECT_NEAR(one(shortCurve, 1000.0, -5.0, -mlib::Inf), 6.0, 1e-9);
    // A finite lower level below the end is moved up to the end.
    EXPECT_NEAR(one(shortCurve, 1000.0, -5.0, -30.0), 6.0, 1e-9);
}

TEST(SkardelDectime, RangesThatCannotBeFittedAreNaN)
{
    const M<double> curve = line(2001, 100.0);   // 0 .. -20 dB
    struct Case {
        const char* what;
        double from, to;
    } cases[] = {
        {"upper level at the last value: one sample", -20.0, -mlib::Inf},
        {"upper level below the whole curve", -30.0, -40.0},
        {"user range given the wrong way round", -25.0, -5.0},
        {"user range of no width", -10.0, -10.0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::isnan(one(curve, 1000.0, c.from, c.to))) << c.what;

    // An upper level above the whole curve starts at the first sample.
    EXPECT_NEAR(one(curve, 1000.0, 3.0, -10.0), one(curve, 1000.0, 0.0, -10.0), 1e-12);
    // A curve that does not fall: a slope of 0 gives minus infinity, a rising one a negative time.
    const M<double> flat(50, 1, -1.0);
    EXPECT_EQ(one(flat, 1000.0, 0.0, -10.0), -mlib::Inf);
}

TEST(SkardelDectime, NoPairsGiveAnEmptyColumn)
{
    const M<double> T = dectime(line(100, 10.0), M<double>(1000.0), M<double>(0, 1), M<double>(0, 1));
    EXPECT_EQ(T.rows(), 0);
    EXPECT_EQ(T.cols(), 1);
}

TEST(SkardelFallfind, BisectionOnAFallingCurve)
{
    const M<double> d = M<double>::fromCol({0.0, -1.0, -2.0, -3.0, -4.0});
    struct Case {
        double c, expected;
    } cases[] = {
        {-2.0, 3}, {-2.5, 3}, {0.0, 1}, {1.0, 1}, {-4.0, 5}, {-9.0, 5}, {NAN, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fallfind(d, M<double>(c.c)).scalar(), c.expected) << "level " << c.c;
}
