// Where the harmonics of an exponential sweep are removed from its periodic response: a 1 s sweep
// from 20 Hz to 24 kHz at 48 kHz puts harmonic k T ln k / ln(1200) seconds before the linear
// impulse, the 2nd 4692.6 samples before it, the highest in the band (k = 1200) the whole sweep,
// 48000 samples, before it. What lies from there up to half the 2nd harmonic's advance before
// the impulse (ceil(2346.3) = 2347 samples) is set to zero; the impulse, what rings just before
// it and the decay the settings expect after it stay.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/SweepHarmonics.h"

TEST(SweepHarmonics, TheHarmonicsOfAnExponentialSweepLieItsLogarithmicTimeBeforeTheResponse)
{
    EXPECT_NEAR(HarmonicAdvanceSeconds(2, 1.0, 20.0, 24000.0), std::log(2.0) / std::log(1200.0), 1e-15);
    EXPECT_NEAR(HarmonicAdvanceSeconds(1200, 2.0, 20.0, 24000.0), 2.0, 1e-12);
    EXPECT_EQ(HarmonicAdvanceSeconds(2, 1.0, 20.0, 20.0), 0.0);
    EXPECT_EQ(HarmonicAdvanceSeconds(2, 0.0, 20.0, 24000.0), 0.0);
}

TEST(SweepHarmonics, WhatLiesBeforeTheLinearImpulseGoesUpToHalfTheSecondHarmonicsAdvance)
{
    constexpr int kLength = 65536;
    struct Case {
        const char* name;
        int impulse;            // where the linear impulse is
        double f2;
        double keepSeconds;
        int removedFrom;        // the first sample removed, counted back from the impulse (0: none)
        int removedTo;          // the last one
    };
    const Case cases[] = {
        {"impulse near the start: the harmonics wrap to the end", 137, 24000.0, 0.3, 48000, 2348},
        {"impulse late in the period", 60000, 24000.0, 0.3, 48000, 2348},
        // The tail the settings expect (1.2 s, 57600 samples) leaves 7936 samples before the impulse.
        {"a long decay is not cut", 137, 24000.0, 1.2, 7936, 2348},
        {"a decay longer than the period leaves everything", 137, 24000.0, 1.5, 0, 0},
        {"a sweep that does not rise has no harmonics before it", 137, 20.0, 0.3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything 1 but the impulse, so that every sample tells whether it was removed.
        std::vector<double> h(kLength, 0.001);
        h[c.impulse] = 1.0;
        const int removed = RemoveSweepHarmonics(h.data(), kLength, 48000.0, 1.0, 20.0, c.f2, c.keepSeconds);
        EXPECT_EQ(removed, c.removedFrom == 0 ? 0 : c.removedFrom - c.removedTo + 1);
        int first = 0, last = 0, count = 0;
        for (int back = 1; back < kLength; ++back)
            if (h[static_cast<size_t>((c.impulse - back + kLength) % kLength)] == 0.0) {
                first = first == 0 ? back : first;
                last = back;
                ++count;
            }
        EXPECT_EQ(first == 0 ? 0 : last, c.removedFrom);
        EXPECT_EQ(first, c.removedTo);
        EXPECT_EQ(count, removed) << "the removed samples are one stretch";
        EXPECT_EQ(h[static_cast<size_t>(c.impulse)], 1.0);
    }
}
