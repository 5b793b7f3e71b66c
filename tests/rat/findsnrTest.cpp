// Signal-to-noise ratio of band-filtered impulse responses.
#include <gtest/gtest.h>

#include <cmath>

#include "mlib/mlib.h"
#include "rat/findsnr.h"

using namespace mlib;

TEST(findsnr, RatioOfTheMeanToTheTailNoise)
{
    // Rows 901 .. 1000 form the noise window of 1000 rows; the columns differ in their tails.
    M<double> r(1000, 2, 1.0);
    // Ten percent of 1000 rows is the last 100. Column 1 then has a mean of (900 + 10) / 1000 =
    // 0.91 and tail noise of 0.1, giving 8.1.
    for (int k = 901; k <= 1000; ++k) {
        r(k, 1) = 0.1;
        r(k, 2) = 0.5;
    }
    const M<double> snr = findsnr(r, 0.1);
    ASSERT_EQ(snr.rows(), 1);
    ASSERT_EQ(snr.cols(), 2);
    EXPECT_NEAR(snr(1), (0.91 - 0.1) / 0.1, 1e-12);
    EXPECT_NEAR(snr(2), (0.95 - 0.5) / 0.5, 1e-12);
    // A constant signal has the same mean overall and in its tail, so the ratio is 0.
    EXPECT_EQ(findsnr(M<double>(50, 1, 1.0), 0.1)(1), 0);
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(findsnr, NoiseWindowRoundsHalfAway)
{
    // 1005 rows: round(100.5) = 101 rows, 905 .. 1005.
    M<double> r(1005, 1, 1.0);
    r(905) = 2;
    for (int k = 906; k <= 1005; ++k)
        r(k) = 0.5;
    const double noise = (2 + 100 * 0.5) / 101;
    const double total = (904 + 2 + 50) / 1005.0;
    EXPECT_NEAR(findsnr(r, 0.1)(1), (total - noise) / noise, 1e-12);
}

TEST(findsnr, SilentNoiseAndEmptyWindows)
{
    M<double> r(100, 1, 0.0);
    r(1) = 1;
    // A zero tail under a nonzero mean gives infinity; all zeros give 0/0; four rows round to an
    // empty window.
    EXPECT_TRUE(std::isinf(findsnr(r, 0.1)(1)));
    EXPECT_TRUE(std::isnan(findsnr(M<double>(100, 1, 0.0), 0.1)(1)));
    EXPECT_TRUE(std::isnan(findsnr(M<double>(4, 1, 1.0), 0.1)(1)));
    // A noise fraction above 1 throws.
    EXPECT_THROW(findsnr(r, 1.5), MatrixError);
}
