// Strength reference energy per octave band.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RatTestData.h"
#include "mlib/mlib.h"
#include "rat/ComputeStrengthOctCorr.h"

using namespace mlib;

namespace {

constexpr double kFs = 48000;

// Relative agreement to expect per octave band. The 62.5 and 125 Hz band filters put their
// poles so near z = 1 that their direct form amplifies rounding: coefficients equal to 1e-14,
// or the same signal scaled, change their output energy by up to percents (two runtimes
// filtering the same coefficients differ by hundredths of a percent). From 250 Hz up the
// results agree closely.
double relTol(int band, double low) { return band <= 2 ? low : band == 3 ? 1e-5 : 1e-6; }
constexpr int kFirst = 481;

// The fixture of the reference script: silence, a unit peak at sample 481, then decaying noise
// from a small linear congruential generator; 24000 samples.
M<double> loudspeakerResponse()
{
    const int n = 24000;
    M<double> r(n, 1);
    r(kFirst) = 1;
    double x = 1;
    for (int m = 1; m <= n - kFirst; ++m) {
        x = std::fmod(75 * x + 74, 65537);
        r(kFirst + m) = (x / 65537 - 0.5) * std::exp(-m / (0.05 * kFs));
    }
    return r;
}

struct Strength {
    M<double> Eref, FC, errcode;
    Strength(const M<double>& r, const M<double>& options, bool autoDetect = true)
    {
        ComputeStrengthOctCorr(r, kFs, options, 30, false, autoDetect, Eref, FC, errcode);
        EXPECT_EQ(errstack::depth(), 0);
    }
};

}  // namespace

TEST(ComputeStrengthOctCorr, ReferenceEnergiesPerOctaveBand)
{
    // Rows: window type, temperature, given distance, then Eref of the nine octave bands
    // (Octave's butter and filter over the same windowed, distance-scaled response).
    const auto ref = readRatTable("strength_eref.txt");
    ASSERT_EQ(ref.size(), 5u);
    const M<double> r = loudspeakerResponse();
    for (const auto& row : ref) {
        const Strength s(r, BR(row[0], row[1], row[2]));
        EXPECT_EQ(s.errcode(1), 0);
        ASSERT_EQ(s.FC.numel(), 9);
        ASSERT_EQ(s.Eref.rows(), 1);
        ASSERT_EQ(s.Eref.cols(), 9);
        // The two lowest bands to 0.2 dB.
        for (int k = 1; k <= 9; ++k) {
            EXPECT_NEAR(s.Eref(k), row[2 + k], relTol(k, 0.05) * row[2 + k])
                << "window " << row[0] << " temperature " << row[1] << " distance " << row[2] << " band " << k;
        }
    }
}

TEST(ComputeStrengthOctCorr, DistanceScalesTheEnergy)
{
    const M<double> r = loudspeakerResponse();
    const Strength at10(r, BR(0, 20, 10));
    const Strength at5(r, BR(0, 20, 5));
    for (int k = 1; k <= 9; ++k)
        EXPECT_NEAR(10 * std::log10(at5.Eref(k) / at10.Eref(k)), -6.0206, k <= 2 ? 0.05 : 1e-4) << k;
    // The distance from the arrival time: 480 samples at 343.4 m/s (20 deg C) is 3.434 m; at
    // 0 deg C 331.4 m/s gives 3.314 m.
    const Strength byDelay20(r, BR(0, 20, 0));
    const Strength byDelay0(r, BR(0, 0, 0));
    for (int k = 1; k <= 9; ++k) {
        EXPECT_NEAR(byDelay20.Eref(k) / at10.Eref(k), 0.3434 * 0.3434, relTol(k, 1e-2) * 0.3434 * 0.3434) << k;
        EXPECT_NEAR(byDelay0.Eref(k) / at10.Eref(k), 0.3314 * 0.3314, relTol(k, 1e-2) * 0.3314 * 0.3314) << k;
    }
    // Without start detection the start is sample 1: no delay, no distance, no energy.
    const Strength noDetect(r, BR(0, 20, 0), false);
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(noDetect.Eref(k), 0);
}

TEST(ComputeStrengthOctCorr, StartNotFound)
{
    // A single sample far below the machine epsilon in energy never reaches the threshold.
    M<double> r(4800, 1);
    r(100) = 1e-10;
    const Strength s(r, BR(1, 20, 0));
    EXPECT_EQ(s.errcode(1), 1);
    ASSERT_EQ(s.FC.numel(), 9);
    for (int k = 1; k <= 9; ++k)
        EXPECT_TRUE(std::isnan(s.Eref(k)));
}

TEST(ComputeStrengthOctCorr, BadWindowsAreErrors)
{
    const M<double> r = loudspeakerResponse();
    M<double> Eref, FC, errcode;
    EXPECT_THROW(ComputeStrengthOctCorr(r, kFs, BR(3, 20, 10), 30, false, true, Eref, FC, errcode), MatrixError);
    // The 50 ms window reaches past the end of a response that starts 10 ms before it ends.
    M<double> shortR(2000, 1);
    shortR(1500) = 1;
    EXPECT_THROW(ComputeStrengthOctCorr(shortR, kFs, BR(1, 20, 10), 30, false, true, Eref, FC, errcode),
                 MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}
