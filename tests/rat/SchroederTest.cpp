// Schroeder decay curve of the time-data plot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/Schroeder.h"
#include "rat/decay.h"

using namespace mlib;

namespace {

constexpr double kFs = 48000;

// Decaying Gaussian noise (60 dB per second) over steady noise 60 dB down: 2 s.
M<double> response()
{
    const int n = static_cast<int>(2 * kFs);
    randn("state", 21);
    const M<double> g = randn(n, 1);
    const M<double> w = randn(n, 1);
    M<double> h(n, 1);
    for (int k = 1; k <= n; ++k)
        h(k) = g(k) * std::pow(10.0, -3.0 * (k - 1) / kFs) + 1e-3 * w(k);
    return h;
}

struct Plot {
    double filtering = 0, type = 0, freq = 1000, octDiv = 1;
    int bandChoice = 0;
    bool autoTrunc = true, compensation = true;
    int margin = 0;
    double first = 1;
};

M<double> schroeder(const M<double>& h, const Plot& p)
{
    M<double> s = Schroeder(h, kFs, p.first, p.filtering, p.type, p.freq, p.octDiv, 0, p.margin, p.bandChoice,
                            p.autoTrunc, p.compensation);
    EXPECT_EQ(errstack::depth(), 0);
    return s;
}

// The curve that the decay analysis gives for the squared response with these choices.
M<double> expected(const M<double>& h, double decopt, double first, bool lf, int margin)
{
    M<double> sq(h.numel(), 1);
    for (int k = 1; k <= h.numel(); ++k)
        sq(k) = h(k) * h(k);
    M<double> limit, rest, restt, etot;
    const M<double> d = decay(sq, kFs, decopt, first, lf ? 1.0 : 0.0, margin, limit, rest, restt, etot);
    const int lead = static_cast<int>(first) - 1;
    M<double> out(lead + d.numel(), 1);
    for (int k = 1; k <= d.numel(); ++k)
        out(lead + k) = d(k) - 10 * std::log10(etot(1));
    for (int k = 1; k <= lead; ++k)
        out(k) = out(lead + 1);
    return out;
}

bool same(const M<double>& a, const M<double>& b)
{
    if (a.numel() != b.numel())
        return false;
    for (int k = 1; k <= a.numel(); ++k)
        if (std::fabs(a(k) - b(k)) > 1e-9)
            return false;
    return true;
}

}  // namespace

TEST(Schroeder, LowFrequencyFlagFollowsThePlotFilter)
{
    const M<double> h = response();
    // The fixture separates the two searches, so each case shows which one ran.
    ASSERT_FALSE(same(expected(h, 0, 1, true, 0), expected(h, 0, 1, false, 0)));
    struct Case {
        double filtering, type, freq, octDiv;
        int bandChoice;
        bool lf;
    };
    const std::vector<Case> cases = {
        {0, 0, 50, 1, 0, false},      // filtering off
        {1, 0, 63, 1, 0, true},       // band-pass at 63 Hz
        {1, 0, 125, 1, 0, false},
        {1, 2, 100, 1.0 / 3, 0, true},   // low-pass up to 125 Hz with a narrow band
        {1, 2, 100, 1, 0, false},
        {1, 3, 50, 1, 0, false},      // high-pass never
        {1, 4, 62.5, 1, 0, true},     // room-acoustic octaves below 125 Hz
        {1, 4, 125, 1, 0, false},
        {1, 4, 200, 1.0 / 3, 3, true},   // room-acoustic third octaves below 250 Hz
        {1, 4, 250, 1.0 / 3, 3, false},
        {1, 4, 62.5, 1, 1, false},    // Low-Mid-High never
    };
    for (const Case& c : cases) {
        Plot p;
        p.filtering = c.filtering;
        p.type = c.type;
        p.freq = c.freq;
        p.octDiv = c.octDiv;
        p.bandChoice = c.bandChoice;
        EXPECT_TRUE(same(schroeder(h, p), expected(h, 0, 1, c.lf, 0)))
            << "type " << c.type << " at " << c.freq << " Hz, band choice " << c.bandChoice;
    }
}

TEST(Schroeder, TruncationChoicesAndLevels)
{
    const M<double> h = response();
    Plot p;
    p.autoTrunc = false;
    p.compensation = true;
    const M<double> whole = schroeder(h, p);
    ASSERT_EQ(whole.numel(), h.numel());
    double total = 0;
    for (int k = 1; k <= h.numel(); ++k)
        total += h(k) * h(k);
    // The 0 dB start of the decay curve is shifted by the level of the total energy: down by
    // 10 log10(etot).
    EXPECT_NEAR(whole(1), -10 * std::log10(total), 1e-9);

    p.autoTrunc = true;
    p.compensation = false;
    EXPECT_TRUE(same(schroeder(h, p), expected(h, 1, 1, false, 0)));
    p.compensation = true;
    p.margin = 5;
    EXPECT_TRUE(same(schroeder(h, p), expected(h, 0, 1, false, 5)));
}

TEST(Schroeder, SamplesBeforeTheStartRepeatItsValue)
{
    const M<double> h = response();
    Plot p;
    p.autoTrunc = false;
    p.first = 101;
    const M<double> s = schroeder(h, p);
    ASSERT_EQ(s.rows(), h.numel());
    ASSERT_EQ(s.cols(), 1);
    for (int k = 1; k <= 100; ++k)
        EXPECT_EQ(s(k), s(101));
    double tail = 0;
    for (int k = 101; k <= h.numel(); ++k)
        tail += h(k) * h(k);
    EXPECT_NEAR(s(101), -10 * std::log10(tail), 1e-9);
    // A row gives the same column.
    EXPECT_TRUE(same(Schroeder(transpose(h), kFs, 101, 0, 0, 0, 1, 0, 0, 0, false, true), s));
}

TEST(Schroeder, NoDecayGivesNaN)
{
    randn("state", 3);
    const M<double> noise = randn(48000, 1);
    const M<double> s = schroeder(noise, Plot());
    ASSERT_EQ(s.numel(), 1);
    EXPECT_TRUE(std::isnan(s(1)));
    EXPECT_THROW(Schroeder(M<double>(10, 2), kFs, 1, 0, 0, 0, 1, 0, 0, 0, true, true), MatrixError);
}
