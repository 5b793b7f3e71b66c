// Start detection of impulse responses.
#include <gtest/gtest.h>

#include <cmath>

#include "ReferenceTable.h"
#include "dsp/ImpulseStart.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Energy 1e-6 noise at every 7th sample of the last third, a peak of energy 1 at 200 and a
// rise before it whose samples have the energies 10^-5 .. 10^-1.
M<double> response()
{
    M<double> r = zeros(900, 1);
    for (int k = 601; k <= 900; k += 7)
        r(k) = 1e-3;
    for (int q = 0; q < 5; ++q)
        r(150 + 10 * q) = std::sqrt(std::pow(10.0, -5.0 + q));
    r(200) = -1.0;
    return r;
}

}  // namespace

TEST(Findstart, AutomaticThresholdQuarterWayUpFromTheNoise)
{
    M<double> r = zeros(300, 1);
    r(10) = 1.0;
    EXPECT_EQ(findstart(r, 0.0, false, true).scalar(), 10.0);   // noise 0 becomes eps

    // Noise peak 1e-6, maximum 1: threshold 10^-4.5, so the first sample of energy 1e-4.
    EXPECT_EQ(findstart(response(), 0.0, false, true).scalar(), 160.0);
}

TEST(Findstart, ManualThresholdWhenTheRatioAllowsIt)
{
    EXPECT_EQ(findstart(response(), 20.0, true, true).scalar(), 180.0);   // 10^-2
    EXPECT_EQ(findstart(response(), 70.0, true, true).scalar(), 160.0);   // ratio 1e6 < 1e7: automatic
}

TEST(Findstart, NoDetectionOrNothingToFind)
{
    EXPECT_EQ(findstart(response(), 0.0, false, false).scalar(), 1.0);
    EXPECT_TRUE(std::isnan(findstart(M<double>::fromCol({NaN, NaN, NaN}), 0.0, false, true).scalar()));
    EXPECT_TRUE(std::isnan(findstart(M<double>(), 0.0, false, true).scalar()));
}

TEST(Findstart, ShortDataKeepsItsNoiseWindowInside)
{
    // Fewer than 3 samples: the noise window is the last sample, never before the first.
    EXPECT_EQ(findstart(M<double>(0.5), 0.0, false, true).scalar(), 1.0);
    EXPECT_EQ(findstart(M<double>::fromCol({1.0, 0.0}), 0.0, false, true).scalar(), 1.0);
    // The peak is its own noise: threshold 1, reached at the second sample.
    EXPECT_EQ(findstart(M<double>::fromCol({0.001, 1.0}), 0.0, false, true).scalar(), 2.0);
}

TEST(FindImpulseStartIndex, HandsTheSamplesToTheEngine)
{
    const M<double> x = M<double>::fromCol({0.0, 0.5, -2.0, 0.25});
    int seenN = 0;
    double seenPeak = 0.0;
    int peak = -1;
    const int result = FindImpulseStartIndex(x, peak, [&](const double* v, int n, int& peakIndex) {
        seenN = n;
        seenPeak = v[2];
        peakIndex = 2;
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(peak, 2);
    EXPECT_EQ(seenN, 4);
    EXPECT_EQ(seenPeak, -2.0);
    EXPECT_EQ(FindImpulseStartIndex(x, peak, ImpulseStartDetector()), -3);
}
