// The frequency-response plot type: third-octave sums with their total, the loudness types,
// reflection and absorption, the sweep band, guidelines and the resolution marker.
#include <gtest/gtest.h>

#include <cmath>

#include "FrequencyTestSupport.h"
#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "plot/CRealFreqMarker.h"

using namespace mlib;
using plotfakes::FrequencyFixture;

namespace {

// The spectrum of this column is 1 at every bin, so each frequency-domain result computed from it
// starts from a flat response.
M<double> UnitImpulse(int n)
{
    M<double> x(n, 1, 0.0);
    x(1) = 1.0;
    return x;
}

}  // namespace

TEST(FrequencyResponse, ThirdOctaveSumsAverageToZeroWithTheirTotalAt31500)
{
    // Unit impulse, 65536 points, Fast third octaves, "Set average to 0 dB" over 0 ... fs/2:
    // the 34 bands average 0 dB, and the last point is their power sum in the output's unit.
    for (int yAxis : {0, 1, 2}) {
        // A new fixture for each y axis keeps the plot's averages counter at the single average
        // checked at the end of the loop.
        FrequencyFixture fx;
        fx.SetSamples(UnitImpulse(65536));
        FreqResponseSettings& fr = fx.view.settings.freqResponse;
        fr.type = 4;
        fr.typeFast = 1;
        fr.shiftType = 4;
        fr.yAxis = yAxis;
        fx.view.settings.guidelines.freqMin = 0;
        fx.view.settings.guidelines.freqMax = 24000;
        M<double> f, H;
        CPlotCalculator calculator;
        ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
        // The 34 bands are followed by one more point, the total, which sits at 31500 Hz.
        ASSERT_EQ(f.numel(), 35);
        EXPECT_DOUBLE_EQ(f(1), 10.0);
        EXPECT_DOUBLE_EQ(f(35), 31500.0);
        double meanDb = 0, total = 0;
        for (int i = 1; i <= 34; ++i) {
            const double v = H(i);
            // y axis 0 already holds dB, 1 holds amplitudes (20 log10) and 2 holds powers (10
            // log10); all three are brought to dB for the mean.
            const double db = yAxis == 0 ? v : yAxis == 1 ? 20 * std::log10(v) : 10 * std::log10(v);
            meanDb += db / 34;
            // Each band is summed as power: 10^(dB/10), amplitude squared, or the power as it
            // stands.
            total += yAxis == 0 ? std::pow(10.0, v / 10) : yAxis == 1 ? v * v : v;
        }
        EXPECT_NEAR(meanDb, 0.0, 0.01) << yAxis;
        // The power sum is converted back to the curve's own unit. If all 34 bands were exactly 0
        // dB, this would be 34 in power, sqrt(34) ≈ 5.83 in amplitude and 10 log10(34) ≈ 15.31 dB.
        const double expected = yAxis == 0 ? 10 * std::log10(total) : yAxis == 1 ? std::sqrt(total) : total;
        // The tolerance is relative, so it is equally tight for dB, amplitude and power.
        EXPECT_NEAR(H(35), expected, 1e-9 * std::abs(expected)) << yAxis;
        EXPECT_EQ(fx.plot.averages, 1);
    }
}

TEST(FrequencyResponse, LoudnessTypesTakeTheSpectrumPathWhateverTheBandMethod)
{
    CPlotCalculator calculator;
    // These are declared outside the loops, so the last pass of each type, the sweep, is what the
    // comparison after the loops uses.
    M<double> f5, H5, f6, H6;
    // A sweep's band is one of frequencies: the loudness of a sweep from 20 Hz keeps every
    // critical band (0.1 to 24 Bark), none cut at "20".
    for (const bool sweep : {false, true}) {
        for (int type : {5, 6}) {
            SCOPED_TRACE(sweep ? "sweep" : "plain");
            FrequencyFixture fx;
            if (sweep) {
                fx.SetMode("Sweep");
                fx.record.sweepStart = 20;
                fx.record.sweepEnd = 20000;
            }
            // One second of a 1 kHz tone at amplitude 0.1 and 48 kHz.
            M<double> x(48000, 1, 0.0);
            for (int k = 0; k < 48000; ++k)
                x(k + 1) = 0.1 * std::sin(2 * pi * 1000.0 * k / 48000.0);
            fx.SetSamples(x);
            fx.view.settings.freqDomain.fftSize = 65536;
            fx.view.settings.freqResponse.type = type;
            fx.view.settings.freqResponse.typeFast = 0;   // IEC
            QueuedPrompts prompts;
            M<double>& f = type == 5 ? f5 : f6;
            M<double>& H = type == 5 ? H5 : H6;
            ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
            // No prompt may have been raised while computing either loudness type.
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
            // 0.1 to 24 Bark in steps of 0.1 gives (24 − 0.1) / 0.1 + 1 = 240 points.
            ASSERT_EQ(f.numel(), 240);
            ASSERT_EQ(H.numel(), 240);
            EXPECT_DOUBLE_EQ(f(1), 0.1);
            EXPECT_DOUBLE_EQ(f(240), 24.0);
        }
    }
    double difference = 0;
    for (int i = 1; i <= 240; ++i)
        difference += std::abs(H5(i) - H6(i));
    // The two loudness types must give different curves, so the test fails if both end up on the
    // same computation.
    EXPECT_GT(difference, 0.0);
}

TEST(FrequencyResponse, ReflectionAndAbsorptionFromTheIncidenceAngle)
{
    // H = 2 everywhere and theta = 60 degrees: H cos(theta) = 1, so R = 0 and 1 - R = 1.
    for (int type : {8, 9}) {
        FrequencyFixture fx;
        M<double> x(1024, 1, 0.0);
        // An impulse of height 2 gives H = 2 at every bin.
        x(1) = 2.0;
        fx.SetSamples(x);
        fx.view.settings.freqDomain.fftSize = 1024;
        fx.view.settings.freqResponse.type = type;
        fx.view.settings.freqResponse.yAxis = 1;
        // The incidence angle is read from the view's comment text.
        fx.view.comment = "Sample theta = 60, x";
        M<double> f, H;
        CPlotCalculator calculator;
        ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
        for (int i = 1; i <= H.numel(); ++i)
            ASSERT_NEAR(H(i), type == 8 ? 0.0 : 1.0, 1e-6) << i;
        fx.view.haveComment = false;
        // With no comment there is no angle, and the plot is refused.
        EXPECT_FALSE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
    }
}

TEST(FrequencyResponse, SweepBandAndDroppedDC)
{
    // A "Sweep" channel from 100 Hz: no point at or below 100 Hz; the 0 Hz point goes first.
    FrequencyFixture fx;
    fx.SetMode("Sweep");
    fx.record.sweepStart = 100;
    fx.record.sweepEnd = 20000;
    // A 4800-sample window at 48 kHz puts the bins 10 Hz apart, so the 100 Hz bin is the last one
    // excluded and 110 Hz comes first.
    fx.SetSamples(UnitImpulse(4800));
    fx.view.settings.freqDomain.fftSize = 4800;
    M<double> f, H;
    CPlotCalculator calculator;
    ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
    EXPECT_DOUBLE_EQ(f(1), 110.0);
    // A sweep start above fs/2 = 24000 Hz leaves no valid band, so the calculation fails with one
    // prompt.
    fx.record.sweepStart = 30000;
    fx.SetSamples(UnitImpulse(4800));
    QueuedPrompts prompts;
    EXPECT_FALSE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Error in computing upper/lower sweep frequency range.");
}

TEST(FrequencyResponse, GuidelinesOverTheBandCutAtHalfTheSamplingRate)
{
    FrequencyFixture fx;
    // The samples only set the rate, 48 kHz, whose half is the 24000 Hz cap the band is held to.
    fx.SetSamples(UnitImpulse(64));
    fx.view.settings.freqResponse.guidelines = true;
    fx.view.settings.guidelines.freqMin = 1000;
    fx.view.settings.guidelines.freqMax = 30000;
    fx.view.settings.guidelines.enabled[5] = true;
    fx.view.settings.guidelines.enabled[6] = true;
    const M<double> f = M<double>::fromRow({500, 1000, 5000, 20000, 24000});
    const M<double> H = M<double>::fromRow({9, 1, -3, 2, 7});
    CPlotCalculator calculator;
    ASSERT_TRUE(calculator.AddFrequencyCurve(f, H, &fx.measurement, 0, 0, -1, fx.view, fx.plot));
    // The band 1000 ... 24000 Hz (the top cut at fs/2, the bin at 24000 outside): 1, -3, 2.
    const double expected[7] = {2, -3, 0, 2.5, -2.5, 5, -5};
    ASSERT_EQ(fx.plot.guidelines.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_NEAR(fx.plot.guidelines[k].second.level, expected[k], 1e-12) << k;
        EXPECT_EQ(fx.plot.guidelines[k].second.fmin, 1000);
        // The requested 30000 Hz is reported as 24000.
        EXPECT_EQ(fx.plot.guidelines[k].second.fmax, 24000);
    }
    fx.view.settings.freqResponse.guidelines = false;
    // With guidelines turned off, adding the curve again leaves the plot with none.
    ASSERT_TRUE(calculator.AddFrequencyCurve(f, H, &fx.measurement, 0, 0, -1, fx.view, fx.plot));
    EXPECT_TRUE(fx.plot.guidelines.empty());
}

TEST(FrequencyResolutionMarker, ThickAndThinPartsNearTheTop)
{
    // 48 kHz and a 4800-sample window: df = 10 Hz; curves from -60 to 0 dB put it at -3 dB.
    FrequencyFixture fx;
    fx.SetSamples(UnitImpulse(4800));
    fx.view.settings.freqDomain.addLineIndicatingFreqResolution = true;
    fx.view.rangeMin = -60;
    fx.view.rangeMax = 0;
    CPlotCalculator calculator;
    ASSERT_TRUE(calculator.AddFrequencyCurve(M<double>::fromRow({10, 20}), M<double>::fromRow({0, -60}),
                                             &fx.measurement, 0, 0, -1, fx.view, fx.plot));
    const auto* thick = fx.plot.FindShape(CRealFreqMarker::kThickName);
    const auto* thin = fx.plot.FindShape(CRealFreqMarker::kThinName);
    ASSERT_TRUE(thick && thin);
    // The thick part ends at the 10 Hz resolution, and the thin part carries on from there to 30
    // Hz.
    EXPECT_DOUBLE_EQ(thick->x0, 0.101);
    EXPECT_DOUBLE_EQ(thick->x1, 10.0);
    EXPECT_DOUBLE_EQ(thin->x0, 10.0);
    EXPECT_DOUBLE_EQ(thin->x1, 30.0);
    EXPECT_EQ(thick->width, 3);
    EXPECT_EQ(thin->width, 0);
    EXPECT_DOUBLE_EQ(thick->y, -3.0);
    EXPECT_EQ(fx.plot.shapes.size(), 2u);   // drawn again: moved, not doubled
    ASSERT_TRUE(calculator.AddFrequencyCurve(M<double>::fromRow({10, 20}), M<double>::fromRow({0, -60}),
                                             &fx.measurement, 0, 0, -1, fx.view, fx.plot));
    EXPECT_EQ(fx.plot.shapes.size(), 2u);

    // An empty window or no channel removes it.
    fx.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = -1;
    // An upper window limit of −1 means an empty window: the update reports failure and removes
    // both shapes.
    EXPECT_FALSE(fx.plot.marker.Update());
    EXPECT_TRUE(fx.plot.shapes.empty());
    fx.view.settings.freqDomain.addLineIndicatingFreqResolution = false;
    // The window is restored to all 4800 samples, so the empty marker afterwards comes from the
    // disabled option alone.
    fx.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = 4799;
    ASSERT_TRUE(calculator.AddFrequencyCurve(M<double>::fromRow({10, 20}), M<double>::fromRow({0, -60}),
                                             &fx.measurement, 0, 0, -1, fx.view, fx.plot));
    EXPECT_TRUE(fx.plot.shapes.empty());
}
