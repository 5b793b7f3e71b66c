#include <gtest/gtest.h>

#include <cmath>

#include "mlib/mlib.h"
#include "plot/FrequencyAxis.h"

using namespace mlib;

namespace {
M<double> Row(std::vector<double> v) { return M<double>::fromRow(std::move(v)); }
}

TEST(FreqIndexRange, BandEdgesOnAGrid)
{
    const M<double> f = Row({0, 10, 20, 30, 40, 50});
    struct Case { float lo, hi; int first, last; };
    const Case cases[] = {
        {15, 35, 3, 4},    // 20 and 30 inside, 40 above
        {20, 30, 3, 3},    // hi equal to f(first + 1) is outside: last = first
        {-5, 100, 1, 6},   // lo below everything
        {70, 80, 6, 6},    // lo above everything: first = last = n
        {0, 0, 1, 1},      // a band at DC alone
    };
    for (const Case& c : cases) {
        int first = -1, last = -1;
        FreqIndexRange(first, last, f, c.lo, c.hi);
        EXPECT_EQ(first, c.first) << c.lo << " " << c.hi;
        EXPECT_EQ(last, c.last) << c.lo << " " << c.hi;
    }
}

TEST(ValueAtFrequency, SplineReproducesACubicAndStopsAtTheEnds)
{
    // A not-a-knot spline through a cubic is that cubic, so the values are known exactly.
    std::vector<double> xv, yv;
    for (int k = 0; k < 100; ++k) {
        const double x = k * 10.0;
        xv.push_back(x);
        yv.push_back(1e-6 * x * x * x - 0.002 * x * x + x - 3.0);
    }
    const M<double> x = Row(xv), y = Row(yv);
    auto cubic = [](double v) { return 1e-6 * v * v * v - 0.002 * v * v + v - 3.0; };
    const double fs = 2000.0;   // fs / 2 = 1000, above the last frequency 990
    for (double xi : {3.0, 505.0, 985.0, 995.0, 1000.0}) {
        const M<double> v = ValueAtFrequency(x, y, M<double>(xi), M<double>(fs));
        EXPECT_NEAR(v.scalar(), cubic(xi), 1e-7) << xi;
    }
    // Only a frequency above half the sampling rate gives 0.
    EXPECT_EQ(ValueAtFrequency(x, y, M<double>(1000.5), M<double>(fs)).scalar(), 0.0);
}

TEST(PositiveHalfSpectrum, KeepsTheRequestedShare)
{
    struct Case { int N; bool skipDC; double fraction; int bins; double firstF; };
    const Case cases[] = {
        {8, false, 1.0, 5, 0.0},     // 0 .. fs/2
        {8, false, 0.1, 3, 0.0},     // at least 3 bins
        {8, true, 1.0, 4, 100.0},    // DC dropped
        {9, false, 1.0, 5, 0.0},     // odd N: floor(N / 2) + 1
        {2, false, 1.0, 2, 0.0},     // a two-bin slice keeps its 2 bins, no read past the end
        {1, false, 1.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        M<double> H(c.N, 1);
        for (int k = 1; k <= c.N; ++k)
            H(k) = k;
        M<double> f;
        PositiveHalfSpectrum(H, f, M<double>(800.0), c.skipDC, c.fraction);
        ASSERT_EQ(H.length(), c.bins) << c.N;
        ASSERT_EQ(f.length(), c.bins) << c.N;
        EXPECT_DOUBLE_EQ(f(1), c.firstF);
        EXPECT_DOUBLE_EQ(H(1), c.skipDC ? 2.0 : 1.0);
        EXPECT_DOUBLE_EQ(f(c.bins), (c.bins - (c.skipDC ? 0 : 1)) * 800.0 / c.N);
    }
}

TEST(TrimToFrequencyBand, BoundsAreExclusive)
{
    M<double> f = Row({100, 200, 300, 400, 500});
    M<double> H = Row({1, 2, 3, 4, 5});
    // Harmonic 2 halves the frequencies: 50 .. 250; top = 90 % of 250 = 225; fmin 100 excluded.
    ASSERT_TRUE(TrimToFrequencyBand(f, H, 2, 100.0f, 90.0f));
    EXPECT_EQ(f.length(), 2);
    EXPECT_DOUBLE_EQ(f(1), 150.0);
    EXPECT_DOUBLE_EQ(f(2), 200.0);
    EXPECT_DOUBLE_EQ(H(1), 3.0);

    M<double> g = Row({100, 200, 300});
    M<double> G = Row({1, 2, 3});
    EXPECT_FALSE(TrimToFrequencyBand(g, G, 1, 400.0f, 100.0f));
    EXPECT_EQ(G.length(), 3);
}
