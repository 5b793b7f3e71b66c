// Decay times by line fits between level pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/dectime.h"

using namespace mlib;

namespace {

// A straight decay of -0.01 dB per sample, 0 dB at the first sample, down to `endDb`.
M<double> straight(double endDb)
{
    const int n = static_cast<int>(std::round(-endDb / 0.01)) + 1;
    M<double> d(n, 1);
    for (int k = 1; k <= n; ++k)
        d(k) = -0.01 * (k - 1);
    return d;
}

}  // namespace

TEST(dectime, StraightDecayGivesItsSlopeWithFullCorrelation)
{
    // -0.01 dB per sample at 1000 Hz is 60 dB in 6 s.
    const M<double> d = straight(-50);
    ASSERT_EQ(d.numel(), 5001);
    M<double> rho;
    const M<double> T = dectime(d, 1000, BR(0, -5, -5, 3), BR(-10, -Inf, -50, -20), rho);
    ASSERT_EQ(T.rows(), 4);
    ASSERT_EQ(T.cols(), 1);
    ASSERT_EQ(rho.rows(), 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(T(k), 6, 1e-9) << k;
        EXPECT_NEAR(rho(k), -1, 1e-12) << k;
    }
    // A curve that ends above -35 dB is fitted to its end, as is a lower level beyond its end.
    const M<double> shortD = straight(-20);
    const M<double> T2 = dectime(shortD, 1000, BR(-5, -5), BR(-Inf, -60), rho);
    EXPECT_NEAR(T2(1), 6, 1e-9);
    EXPECT_NEAR(T2(2), 6, 1e-9);
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(dectime, FitRangesFollowTheLevels)
{
    // Slope -0.01 dB per sample down to -35 dB (sample 3501), then -0.05: a T30 fit runs from
    // -5 dB (sample 501) to sample 3502, one past -35 dB, and so sees one steep sample; a fit
    // from 0 to -10 dB sees none.
    M<double> d(5001, 1);
    for (int k = 1; k <= 5001; ++k)
        d(k) = k <= 3501 ? -0.01 * (k - 1) : -35 - 0.05 * (k - 3501);
    M<double> rho;
    const M<double> T = dectime(d, 1000, BR(0, -5), BR(-10, -Inf), rho);
    EXPECT_NEAR(T(1), 6, 1e-9);
    // Least squares over x = 0..3001 (samples 501..3502) with the last value 0.04 dB lower.
    const double xmean = 1500.5;
    double sxx = 0;
    for (int x = 0; x < 3002; ++x)
        sxx += (x - xmean) * (x - xmean);
    const double slope = -0.01 + (-0.04) * (3001 - xmean) / sxx;
    EXPECT_NEAR(T(2), -60 / (1000 * slope), 1e-9);
    EXPECT_LT(T(2), 6);
}

TEST(dectime, DegenerateRangesGiveNaN)
{
    const M<double> d = straight(-20);
    M<double> rho;
    // An upper level at or below the curve's end starts the fit at its last sample.
    const M<double> T = dectime(d, 1000, BR(-20, -25), BR(-30, -30), rho);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(std::isnan(T(k))) << k;
        EXPECT_TRUE(std::isnan(rho(k))) << k;
    }
    // No pairs at all.
    const M<double> none = dectime(d, 1000, M<double>(1, 0), M<double>(1, 0), rho);
    EXPECT_EQ(none.rows(), 0);
    EXPECT_EQ(none.cols(), 1);
    EXPECT_EQ(rho.rows(), 0);
    EXPECT_EQ(rho.cols(), 1);
}
