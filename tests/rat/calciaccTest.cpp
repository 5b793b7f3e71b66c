// Interaural cross-correlation coefficient.
#include <gtest/gtest.h>

#include <cmath>

#include "mlib/mlib.h"
#include "rat/calciacc.h"

using namespace mlib;

namespace {

// A decaying noise burst of n samples followed by `silence` zeros.
M<double> burst(int n, int silence, int seed)
{
    // Reseeding with a fixed seed makes each call with the same seed return the same noise, so
    // every assertion below sees fixed data.
    randn("state", seed);
    const M<double> g = randn(n, 1);
    // The rows after the burst stay zero, which gives delayed() room to shift the burst by up to
    // `silence` samples without losing any of it.
    M<double> x(n + silence, 1);
    for (int k = 1; k <= n; ++k)
        x(k) = g(k) * std::exp(-k / 300.0);
    return x;
}

// [zeros(tau); [left right]; zeros(tau)].
M<double> padded(const M<double>& left, const M<double>& right, int tau)
{
    const int n = left.numel();
    // Both channels sit between tau zero rows at each end, so a shift of up to tau rows between
    // them never runs past the data.
    M<double> t(n + 2 * tau, 2);
    for (int k = 1; k <= n; ++k) {
        t(tau + k, 1) = left(k);
        t(tau + k, 2) = right(k);
    }
    return t;
}

M<double> delayed(const M<double>& x, int d)
{
    M<double> y(x.numel(), 1);
    // Shifts x down by d rows; the first d rows stay zero and the last d samples are dropped.
    for (int k = 1 + d; k <= x.numel(); ++k)
        y(k) = x(k - d);
    return y;
}

}  // namespace

TEST(calciacc, IdenticalOrInvertedChannelsCorrelateFully)
{
    const int tau = 48;
    const M<double> x = burst(2000, 100, 1);
    EXPECT_NEAR(calciacc(padded(x, x, tau), tau)(1), 1.0, 1e-12);
    // Expecting 1 for the inverted and the quarter-scaled copy shows that the result ignores both
    // sign and level.
    EXPECT_NEAR(calciacc(padded(x, -x, tau), tau)(1), 1.0, 1e-12);
    EXPECT_NEAR(calciacc(padded(x, 0.25 * x, tau), tau)(1), 1.0, 1e-12);
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(calciacc, IndependentNoiseHardlyCorrelates)
{
    const int tau = 48;
    for (const int seed : {1, 2, 3}) {
        randn("state", seed);
        const M<double> left = randn(4000, 1);
        const M<double> right = randn(4000, 1);
        const double iacc = calciacc(padded(left, right, tau), tau)(1);
        // Independent noise still gives a small positive value, because it correlates a little by
        // chance at some lag.
        EXPECT_GT(iacc, 0) << seed;
        EXPECT_LT(iacc, 0.1) << seed;
    }
}

TEST(calciacc, DelaysWithinTheLagRangeAreFound)
{
    const int tau = 48;
    const M<double> x = burst(1000, 200, 4);
    for (const int d : {1, 20, 48})
        EXPECT_NEAR(calciacc(padded(x, delayed(x, d), tau), tau)(1), 1.0, 1e-12) << d;
    // Outside the lag range only the noise's own correlation is left.
    EXPECT_LT(calciacc(padded(x, delayed(x, 60), tau), tau)(1), 0.3);
    // 1018 + 2 * 3 = 1024 rows: a power of two is its own transform length, still exact.
    const M<double> y = burst(1000, 18, 5);
    EXPECT_NEAR(calciacc(padded(y, delayed(y, 3), 3), 3)(1), 1.0, 1e-12);
}

TEST(calciacc, SilentChannelIsNotFinite)
{
    const int tau = 10;
    const M<double> x = burst(500, 0, 6);
    // The all-zero right channel leaves nothing to normalize by, so the coefficient cannot be
    // finite.
    const double v = calciacc(padded(x, M<double>(500, 1), tau), tau)(1);
    EXPECT_FALSE(std::isfinite(v));
}

TEST(calciacc, NeedsTwoColumns)
{
    EXPECT_THROW(calciacc(M<double>(100, 1), 5), MatrixError);
    // A negative lag range is rejected just as a one-column input is.
    EXPECT_THROW(calciacc(M<double>(100, 2), -1), MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}
