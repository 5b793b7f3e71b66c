#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlotFakes.h"
#include "core/CMeasFileIO.h"
#include "mlib/mlib.h"
#include "plot/DistortionPlusNoise.h"

using namespace mlib;

namespace {

M<double> Tones(int n, double a3)
{
    M<double> x(n, 1);
    for (int k = 0; k < n; ++k)
        x(k + 1) = std::sin(2 * M_PI * 1000.0 * k / 48000.0) + a3 * std::sin(2 * M_PI * 3000.0 * k / 48000.0);
    return x;
}

double Thdn(const M<double>& x)
{
    plotfakes::FakeView view;
    view.timeData = x;
    CMeasurement m(plotfakes::FakeDocument());
    m.GetChannelInfo(0).samplingFrequency = 48000;
    return DistortionPlusNoise(0, &m, &view, 1000.0f);
}

}  // namespace

TEST(DistortionPlusNoise, KnownMixturesAndSilence)
{
    // A third harmonic at 1 % of the fundamental's amplitude is 1 % of the total RMS within
    // 0.005 % (sqrt(1 + 1e-4)); the 0.33-octave band passes the fundamental alone.
    EXPECT_NEAR(Thdn(Tones(24000, 0.01)), 1.0, 0.02);
    // A pure tone leaves the method's floor: the band's small phase turn at 1 kHz over a
    // window of 291.67 periods, below 0.02 %.
    EXPECT_LT(Thdn(Tones(24000, 0.0)), 0.02);
    EXPECT_TRUE(std::isnan(Thdn(M<double>(24000, 1, 0.0))));
    plotfakes::FakeView view;
    view.haveData = false;
    CMeasurement m(plotfakes::FakeDocument());
    EXPECT_TRUE(std::isnan(DistortionPlusNoise(0, &m, &view, 1000.0f)));
}

TEST(BandRmsLevel, DropsTheGuardSamplesAtBothEnds)
{
    // 10000 samples: skip 2000 drops samples 1..1999 and 9001..10000 (1-based).
    M<double> x(10000, 1, 1.0);
    for (int k = 1; k <= 1999; ++k)
        x(k) = 100.0;
    for (int k = 8001; k <= 10000; ++k)
        x(k) = 100.0;
    EXPECT_DOUBLE_EQ(BandRmsLevel(x, 48000, 1000, 0, 6, 2000), 1.0);
    x(2000) = 3.0;   // the first sample kept
    EXPECT_GT(BandRmsLevel(x, 48000, 1000, 0, 6, 2000), 1.0);

    // skip 0 counts as 1; nothing left gives NaN.
    EXPECT_DOUBLE_EQ(BandRmsLevel(M<double>::fromCol({2, 2, 2}), 48000, 1000, 0, 6, 0), 2.0);
    EXPECT_TRUE(std::isnan(BandRmsLevel(M<double>::fromCol({2, 2, 2}), 48000, 1000, 0, 6, 2)));
}

TEST(DistortionPlusNoise, SixteenBitSineFile)
{
    std::vector<float> samples;
    CChannelInfo record;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(CString(TAVELO_TEST_DATA) + "/plot/sine1k_16bit.wav", samples, 0,
                                                 record, comment));
    ASSERT_EQ(samples.size(), 24000u);
    CMeasurement m(plotfakes::FakeDocument());
    const float* channels[] = {samples.data()};
    ASSERT_TRUE(m.SetChannels(1, channels, &record, false, GUID()));
    plotfakes::FakeView view;
    view.timeData = m.GetData(0);
    const double thdn = DistortionPlusNoise(0, &m, &view, 1000.0f);
    EXPECT_LT(thdn, 0.02);
    EXPECT_GE(thdn, 0.0);   // the band filter's gain at f0 may exceed the quantisation noise
}

// A pure tone at the band's centre: the band holds all the energy, and the filter's rounding
// can leave a little more in the band than in total. Then total² − band² is a tiny negative
// number: the ratio is 0 % (−∞ dB on the plot), never the NaN its square root would give.
TEST(DistortionPlusNoise, ABandHoldingAllTheEnergyGivesZeroNotNaN)
{
    const struct {
        double f0;
        int n;
    } tones[] = {{1000, 48000}, {997, 24000}, {1001, 24000}, {250, 24000}, {4000, 48000}};
    int overshoots = 0;
    for (const auto& t : tones) {
        M<double> x(t.n, 1);
        for (int k = 0; k < t.n; ++k)
            x(k + 1) = std::sin(2 * M_PI * t.f0 * k / 48000.0);
        const int skip = std::min(static_cast<int>(0.2 * t.n), 5000);
        const double band = BandRmsLevel(x, 48000, t.f0, 0.33, 6, skip);
        const double total = BandRmsLevel(x, 48000, t.f0, 0, 6, skip);

        plotfakes::FakeView view;
        view.timeData = x;
        CMeasurement m(plotfakes::FakeDocument());
        m.GetChannelInfo(0).samplingFrequency = 48000;
        const double thdn = DistortionPlusNoise(0, &m, &view, static_cast<float>(t.f0));
        ASSERT_FALSE(std::isnan(thdn)) << t.f0 << " Hz, " << t.n;
        if (band > total) {
            ++overshoots;
            EXPECT_EQ(thdn, 0.0) << t.f0 << " Hz, " << t.n;
        } else {
            EXPECT_LT(thdn, 0.05) << t.f0 << " Hz, " << t.n;   // a pure tone's floor
        }
    }
    // The table must hold the case it is about.
    EXPECT_GE(overshoots, 1);
}
