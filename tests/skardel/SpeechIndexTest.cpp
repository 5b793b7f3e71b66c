// The library's speech transmission index: modulation transfer from the envelope spectrum of
// the seven bands 125 Hz .. 8 kHz. References: the modulation transfer of an exponential decay,
// 1 / sqrt(1 + (2 pi F T / 13.8)^2), and the index of a single impulse (1).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SyntheticResponse.h"
#include "mlib/M.h"
#include "skardel/SpeechIndex.h"

using mlib::M;
using skardel::SpeechIndex;

namespace {

const M<double> kOctaves = M<double>::fromRow({62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000});

// Energy envelope of an exponential decay of T seconds, `seconds` long.
M<double> exponentialEnvelope(double T, double fs, double seconds)
{
    const int n = static_cast<int>(seconds * fs);
    std::vector<double> e(static_cast<size_t>(n));
    const double k = 6.0 * std::log(10.0) / T;
    for (int i = 0; i < n; ++i)
        e[static_cast<size_t>(i)] = std::exp(-k * i / fs);
    return M<double>::fromCol(e);
}

}  // namespace

TEST(SkardelRisefind, BisectionOnARisingVector)
{
    const M<double> v = M<double>::fromRow({0.0, 1.0, 2.0, 3.0});
    struct Case {
        double c, expected;
    } cases[] = {{2.5, 3}, {3.0, 4}, {-1.0, 1}, {0.0, 1}, {1.0, 2}, {9.0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(skardel::risefind(v, M<double>(c.c)).scalar(), c.expected) << "value " << c.c;
}

TEST(SkardelSpeechIndex, BandsAndTransformLength)
{
    const SpeechIndex full(kOctaves, 65536, 48000.0);
    ASSERT_TRUE(full.active());
    EXPECT_EQ(full.fftLength(), 65536);
    EXPECT_FALSE(full.usesBand(1));
    for (int band = 2; band <= 8; ++band)
        EXPECT_TRUE(full.usesBand(band));
    EXPECT_FALSE(full.usesBand(9));
    // One second at 48 kHz needs 48000 points: 65536, also for a shorter response.
    EXPECT_EQ(SpeechIndex(kOctaves, 30000, 48000.0).fftLength(), 65536);
    EXPECT_EQ(SpeechIndex(kOctaves, 70000, 48000.0).fftLength(), 131072);

    // Without the 8 kHz band (22.05 kHz) or the 125 Hz band there is no index.
    EXPECT_FALSE(SpeechIndex(M<double>::fromRow({62.5, 125, 250, 500, 1000, 2000, 4000}), 40000, 22050.0).active());
    EXPECT_FALSE(SpeechIndex(M<double>::fromRow({250, 500, 1000, 2000, 4000, 8000}), 40000, 48000.0).active());
    // Exactly 125 Hz .. 8 kHz is enough.
    const SpeechIndex seven(M<double>::fromRow({125, 250, 500, 1000, 2000, 4000, 8000}), 40000, 48000.0);
    EXPECT_TRUE(seven.active());
    EXPECT_TRUE(seven.usesBand(1));
    EXPECT_TRUE(seven.usesBand(7));
}

TEST(SkardelSpeechIndex, SingleImpulseGivesOne)
{
    SpeechIndex sti(kOctaves, 48000, 48000.0);
    M<double> e(1000, 1);
    e(17) = 3.5;
    for (int band = 2; band <= 8; ++band)
        sti.addBand(band, e);
    for (int k = 1; k <= sti.mtf().numel(); ++k)
        EXPECT_NEAR(sti.mtf()(k), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(sti.index(), 1.0);
}

TEST(SkardelSpeechIndex, ExponentialDecayFollowsTheClosedForm)
{
    const double FM[14] = {0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
    for (double T : {0.5, 1.0, 2.0}) {
        const double fs = 8000.0;   // the envelope alone: the rate only sets the bin spacing
        const M<double> e = exponentialEnvelope(T, fs, 4.0 * T);
        SpeechIndex sti(kOctaves, e.numel(), fs);
        for (int band = 2; band <= 8; ++band)
            sti.addBand(band, e);
        const skardel_test::ExponentialDecay ref{T};
        for (int row = 1; row <= 7; ++row)
            for (int i = 1; i <= 14; ++i)
                EXPECT_NEAR(sti.mtf()(row, i), ref.mtf(FM[i - 1]), 3e-3) << "T " << T << " F " << FM[i - 1];
        EXPECT_NEAR(sti.index(), ref.sti(), 2e-3) << "T " << T;
    }
}

TEST(SkardelSpeechIndex, MissingBandMakesTheIndexNaN)
{
    SpeechIndex sti(kOctaves, 48000, 48000.0);
    const M<double> e = exponentialEnvelope(1.0, 48000.0, 1.0);
    for (int band = 2; band <= 7; ++band)
        sti.addBand(band, e);
    EXPECT_TRUE(std::isnan(sti.index()));
    sti.addBand(8, e);
    EXPECT_FALSE(std::isnan(sti.index()));
}
