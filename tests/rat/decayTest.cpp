// Schroeder decay with noise truncation and tail compensation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/decay.h"
#include "rat/dectime.h"

using namespace mlib;

namespace {

constexpr double kFs = 48000;

struct Decay {
    M<double> d, limit, rest, restt, etot;
    Decay(const M<double>& r, double decopt, double first, double lfflag, double margin)
    {
        d = decay(r, kFs, decopt, first, lfflag, margin, limit, rest, restt, etot);
        EXPECT_EQ(errstack::depth(), 0);
    }
    bool allNaN() const
    {
        for (const M<double>* m : {&d, &limit, &rest, &restt, &etot})
            if (m->numel() != 1 || !std::isnan((*m)(1)))
                return false;
        return true;
    }
};

// Energy of a noise-free exponential decay: T seconds per 60 dB.
M<double> exponentialEnergy(double T, double seconds)
{
    const int n = static_cast<int>(seconds * kFs);
    const double q = std::pow(10.0, -6.0 / (T * kFs));
    M<double> r(n, 1);
    for (int k = 1; k <= n; ++k)
        r(k) = std::pow(q, k - 1);
    return r;
}

// Squared samples of Gaussian noise decaying by 60 dB in T seconds, plus steady noise whose
// energy per sample lies floorDb below the decay's initial energy per sample.
M<double> noisyDecayEnergy(double T, double seconds, double floorDb, int seed)
{
    const int n = static_cast<int>(seconds * kFs);
    randn("state", seed);
    const M<double> g = randn(n, 1);
    const M<double> w = randn(n, 1);
    const double nf = std::pow(10.0, floorDb / 20);
    M<double> r(n, 1);
    for (int k = 1; k <= n; ++k) {
        const double env = std::pow(10.0, -3.0 * (k - 1) / (T * kFs));
        const double h = g(k) * env + nf * w(k);
        r(k) = h * h;
    }
    return r;
}

double t30(const M<double>& d)
{
    M<double> rho;
    return dectime(d, kFs, -5.0, -35.0, rho)(1);
}

bool neverRises(const M<double>& d)
{
    for (int k = 2; k <= d.numel(); ++k)
        if (d(k) > d(k - 1))
            return false;
    return true;
}

}  // namespace

TEST(decay, WithoutTruncationIsTheBackwardIntegralOfTheWholeSignal)
{
    const double T = 1;
    const M<double> r = exponentialEnergy(T, 2);
    const int len = r.numel();
    const double q = std::pow(10.0, -6.0 / (T * kFs));
    for (const int first : {1, 4801}) {
        const Decay res(r, 2, first, 0, 0);
        ASSERT_EQ(res.d.numel(), len - first + 1);
        EXPECT_EQ(res.limit(1), len);
        EXPECT_EQ(res.rest(1), 0);
        EXPECT_EQ(res.restt(1), 0);
        // Sum of q^(k-1) for k = n .. len, in closed form.
        auto tail = [&](int n) { return (std::pow(q, n - 1) - std::pow(q, len)) / (1 - q); };
        EXPECT_NEAR(res.etot(1), tail(first), 1e-9 * tail(first));
        EXPECT_EQ(res.d(1), 0);
        for (int n = first; n <= len; n += 997)
            EXPECT_NEAR(res.d(n - first + 1), 10 * std::log10(tail(n) / tail(first)), 1e-7) << n;
        EXPECT_TRUE(neverRises(res.d));
    }
    // The straight part: T30 of the exact line.
    const Decay res(r, 2, 1, 0, 0);
    EXPECT_NEAR(t30(res.d), T, 0.005 * T);
    EXPECT_NEAR(res.d(48001), -60, 1e-4);
}

TEST(decay, TruncationAndCompensationRecoverTheDecayAboveANoiseFloor)
{
    for (const int seed : {1, 2, 3}) {
        const M<double> r = noisyDecayEnergy(1, 3, -60, seed);
        for (const double lf : {0.0, 1.0}) {
            const Decay comp(r, 0, 1, lf, 0);
            ASSERT_FALSE(std::isnan(comp.limit(1))) << seed;
            // The line meets the noise floor near 1 s.
            EXPECT_GT(comp.limit(1), 0.8 * kFs) << seed;
            EXPECT_LT(comp.limit(1), 1.2 * kFs) << seed;
            EXPECT_EQ(comp.d.numel(), comp.limit(1));
            EXPECT_NEAR(t30(comp.d), 1.0, 0.02) << "seed " << seed << " lfflag " << lf;
            EXPECT_GE(comp.rest(1), eps);
            EXPECT_GE(comp.restt(1), eps);
            // The tail starts after the cut, so its centre of gravity lies beyond it.
            EXPECT_GT(comp.restt(1) / comp.rest(1), (comp.limit(1) + 1) / kFs);
            EXPECT_EQ(comp.d(1), 0);
            EXPECT_TRUE(neverRises(comp.d));

            // Without compensation: the same cut, no tail.
            const Decay cut(r, 1, 1, lf, 0);
            EXPECT_EQ(cut.limit(1), comp.limit(1));
            EXPECT_EQ(cut.rest(1), 0);
            EXPECT_EQ(cut.restt(1), 0);
            EXPECT_LT(cut.etot(1), comp.etot(1));
            EXPECT_NEAR(comp.etot(1) - cut.etot(1), comp.rest(1), 1e-9 * comp.etot(1));
        }
    }
}

TEST(decay, SilenceBeforeTheStartIsNoObstacle)
{
    // 0.1 s of exact zeros before the response (a delay): the silent intervals lie before the
    // loudest one, where the search never looks.
    const M<double> r = noisyDecayEnergy(1, 3, -60, 2);
    const int delay = static_cast<int>(0.1 * kFs);
    M<double> delayed(r.numel() + delay, 1);
    for (int k = 1; k <= r.numel(); ++k)
        delayed(delay + k) = r(k);
    const Decay res(delayed, 0, delay + 1, 0, 0);
    ASSERT_FALSE(res.allNaN());
    EXPECT_NEAR(t30(res.d), 1.0, 0.02);
    EXPECT_GT(res.limit(1), delay + 0.8 * kFs);
}

TEST(decay, NoiseMarginMovesTheCut)
{
    const M<double> r = noisyDecayEnergy(1, 3, -60, 7);
    const Decay m0(r, 1, 1, 0, 0);
    const Decay m5(r, 1, 1, 0, 5);
    const Decay mneg(r, 1, 1, 0, -5);
    ASSERT_FALSE(std::isnan(m0.limit(1)));
    // 5 dB at 60 dB/s is about 83 ms, 4000 samples.
    EXPECT_LT(m5.limit(1), m0.limit(1) - 3000);
    EXPECT_GT(mneg.limit(1), m0.limit(1) + 3000);
}

TEST(decay, TheStartCutsTheIntegral)
{
    const M<double> r = noisyDecayEnergy(1, 3, -60, 1);
    const Decay whole(r, 1, 1, 0, 0);
    const Decay late(r, 1, 2401, 0, 0);
    EXPECT_EQ(late.limit(1), whole.limit(1));
    ASSERT_EQ(late.d.numel(), whole.d.numel() - 2400);
    double sum = 0;
    for (int k = 2401; k <= whole.limit(1); ++k)
        sum += r(k);
    EXPECT_NEAR(late.etot(1), sum, 1e-9 * sum);
}

TEST(decay, NoUsableDecayGivesNaN)
{
    const int n = static_cast<int>(2 * kFs);
    randn("state", 11);
    const M<double> g = randn(n, 1);
    M<double> noise(n, 1), silence(n, 1), flat(n, 1, 1e-3);
    for (int k = 1; k <= n; ++k)
        noise(k) = g(k) * g(k);

    // A decay that ends in digital silence, and one with a silent gap inside it.
    M<double> silentTail = noisyDecayEnergy(1, 2, -200, 3);
    for (int k = static_cast<int>(0.8 * kFs); k <= n; ++k)
        silentTail(k) = 0;
    M<double> gap = noisyDecayEnergy(1, 3, -60, 3);
    for (int k = static_cast<int>(0.2 * kFs); k <= static_cast<int>(0.45 * kFs); ++k)
        gap(k) = 0;

    struct Case {
        const char* what;
        const M<double>* r;
        double first;
    };
    const M<double> decaying = noisyDecayEnergy(1, 3, -60, 1);
    const std::vector<Case> cases = {
        {"noise only", &noise, 1},     {"digital silence", &silence, 1}, {"constant energy", &flat, 1},
        {"silent tail", &silentTail, 1}, {"silent gap", &gap, 1},       {"start after the cut", &decaying, 100000},
    };
    for (const Case& c : cases)
        for (const double opt : {0.0, 1.0})
            EXPECT_TRUE(Decay(*c.r, opt, c.first, 0, 0).allNaN()) << c.what << " decopt " << opt;

    const M<double> tiny = M<double>::fromCol({1, 0.5, 0.25});
    EXPECT_TRUE(Decay(tiny, 0, 1, 0, 0).allNaN());
    // Without truncation only a start at or after the end gives up.
    EXPECT_TRUE(Decay(decaying, 2, decaying.numel(), 0, 0).allNaN());
    EXPECT_FALSE(Decay(decaying, 2, decaying.numel() - 1, 0, 0).allNaN());
}

TEST(decay, ThreeOutputFormMatchesTheFullForm)
{
    const M<double> r = noisyDecayEnergy(1, 3, -60, 5);
    const Decay full(r, 0, 1, 0, 0);
    M<double> limit, rest;
    const M<double> d = decay(r, kFs, 0, 1, 0, 0, limit, rest);
    EXPECT_TRUE(isequal(d, full.d)(1));
    EXPECT_EQ(limit(1), full.limit(1));
    EXPECT_EQ(rest(1), full.rest(1));
}

TEST(decay, BadArgumentsRaiseErrors)
{
    const M<double> r = exponentialEnergy(1, 0.5);
    M<double> limit, rest;
    EXPECT_THROW(decay(r, kFs, 2, 0, 0, 0, limit, rest), MatrixError);
    EXPECT_THROW(decay(r, kFs, 2, NaN, 0, 0, limit, rest), MatrixError);
    EXPECT_THROW(decay(r, BR(kFs, kFs), 2, 1, 0, 0, limit, rest), MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}
