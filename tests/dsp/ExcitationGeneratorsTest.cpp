// Sine tables, sweeps, the position of a harmonic's response in a deconvolved sweep, and the
// next power of two.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ReferenceFiles.h"
#include "dsp/ExcitationGenerators.h"

TEST(NextPow2Exponent, IsTheCeilingOfTheBinaryLogarithm)
{
    const struct {
        int n, e;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {1000, 10}, {1024, 10}, {1025, 11}, {65536, 16}, {16777215, 24}, {16777216, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPow2Exponent(c.n), c.e) << c.n;
}

TEST(SineTable, StartsAtThePeakFromHalfTheSamplingRateOn)
{
    const double A = 3.0;
    std::vector<double> t(6);
    SineTable(A, 6, 24000.0, 48000.0, t.data());
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(t[static_cast<size_t>(i)], i % 2 == 0 ? A : -A, 1e-8) << i;
    SineTable(A, 6, 12000.0, 48000.0, t.data());
    const double quarter[] = {0, A, 0, -A, 0, A};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(t[static_cast<size_t>(i)], quarter[i], 1e-8) << i;
    std::vector<double> s(1000);
    SineTable(1.0, 1000, 997.0, 48000.0, s.data());
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(s[static_cast<size_t>(i)], std::sin(2 * std::numbers::pi * 997.0 * i / 48000.0), 1e-6) << i;
}

TEST(GenerateSineSweep, SamplesMatchOctaveAndTheTailEndsOnTheLastSignChange)
{
    const double A = 32767, fs = 48000, f1 = 20, f2 = 20000, T = 0.05;
    for (bool exponential : {true, false}) {
        const std::vector<double> ref = dspref::read(exponential ? "sweep_exp" : "sweep_lin");
        const int N = static_cast<int>(ref.size());
        ASSERT_EQ(N, 2400);
        std::vector<int> out(static_cast<size_t>(N) + 2, 12345);
        GenerateSineSweep(out.data(), exponential, f1, f2, T, A, fs, false, false);
        EXPECT_EQ(out[static_cast<size_t>(N)], 12345) << "writes N samples only";
        // The samples after the last sign change of the reference are cleared.
        int last = N - 1;
        const bool positive = ref[static_cast<size_t>(last)] > 0;
        while (last >= 0 && (ref[static_cast<size_t>(last)] > 0) == positive)
            --last;
        ASSERT_GT(last, N / 2);
        for (int i = 0; i < N; ++i) {
            if (i <= last)
                ASSERT_NEAR(out[static_cast<size_t>(i)], ref[static_cast<size_t>(i)], 1.0) << "sample " << i;
            else
                ASSERT_EQ(out[static_cast<size_t>(i)], 0) << "sample " << i;
        }
        // The taper fades the ends and leaves the middle; nothing is cut.
        std::vector<int> tapered(static_cast<size_t>(N));
        GenerateSineSweep(tapered.data(), exponential, f1, f2, T, A, fs, true, false);
        for (int i = 0; i < N; ++i) {
            const double w = std::exp(-std::pow((i - N / 2.0) / (0.4375 * N), 12));
            ASSERT_LE(std::abs(tapered[static_cast<size_t>(i)]), std::abs(ref[static_cast<size_t>(i)]) * w + 1.0) << i;
        }
        EXPECT_NEAR(tapered[static_cast<size_t>(N / 2)], ref[static_cast<size_t>(N / 2)], 1.0);
        EXPECT_LT(std::abs(tapered[static_cast<size_t>(N - 3)]), 0.01 * A);
    }
}

TEST(GenerateSineSweep, WholePeriodsKeepAllSamplesAndEndNearAZeroCrossing)
{
    const double A = 10000, fs = 48000, f1 = 100, f2 = 1000, T = 0.0517;
    const int N = static_cast<int>(T * fs + 0.5);
    std::vector<int> out(static_cast<size_t>(N));
    GenerateSineSweep(out.data(), false, f1, f2, T, A, fs, false, true);
    // The phase reaches a whole period just after the last sample: the last sample lies within
    // one sample step (at most about f2 / fs of a period) below the crossing.
    EXPECT_LE(std::abs(out[static_cast<size_t>(N - 1)]), A * std::sin(2 * std::numbers::pi * 1.01 * f2 / fs));
    EXPECT_LT(out[static_cast<size_t>(N - 1)], 0) << "a rising sine ends just below its crossing";
    int nonZeroTail = 0;
    for (int i = N - 5; i < N; ++i)
        nonZeroTail += out[static_cast<size_t>(i)] != 0;
    EXPECT_GE(nonZeroTail, 4);
}

TEST(GenerateSineSweep, ZeroLengthWritesNothing)
{
    std::vector<int> out(4, 7);
    GenerateSineSweep(out.data(), true, 20, 20000, 0.00001, 1000, 1000, false, false);
    GenerateSineSweep(out.data(), false, 20, 200, 0.0, 1000, 1000, false, true);
    EXPECT_EQ(out, std::vector<int>(4, 7));
}

TEST(SweepFrequencyToSample, PlacesHarmonicsBeforeTheMainImpulse)
{
    EXPECT_EQ(SweepFrequencyToSample(2, 20, 20000, 1.0, 65536, 48000, 0, false), 60721);
    EXPECT_EQ(SweepFrequencyToSample(2, 20, 20000, 1.0, 65536, 48000, 100, true), 100 + 4815);
    // An end frequency above fs/2 counts as fs/2.
    EXPECT_EQ(SweepFrequencyToSample(2, 20, 30000, 1.0, 65536, 48000, 0, false),
              SweepFrequencyToSample(2, 20, 24000, 1.0, 65536, 48000, 0, false));
    // The main impulse itself: start + length, clamped to the last sample; backward: start.
    EXPECT_EQ(SweepFrequencyToSample(1, 20, 20000, 1.0, 65536, 48000, 10, false), 65535);
    EXPECT_EQ(SweepFrequencyToSample(1, 20, 20000, 1.0, 65536, 48000, 10, true), 10);
}
