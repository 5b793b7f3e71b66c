// Weightings, band levels by time-domain filtering, weighted band sums and the free measurement
// number of a one-point-per-measurement chart.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "FrequencyTestSupport.h"
#include "platform/PromptService.h"
#include "plot/BandLevels.h"
#include "plot/CPlotCalculator.h"
#include "plot/FrequencyWeighting.h"

using namespace mlib;
using plotfakes::FrequencyFixture;

TEST(FrequencyWeighting, TablesAreTheStandardsClosedFormsRounded)
{
    // Each data row holds a frequency and its A, B and C weights; rows are matched to bands by
    // their order, so the row count must equal kWeightedBandCount.
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/plot/frequency_weightings.txt");
    ASSERT_TRUE(in.good());
    std::string header;
    std::getline(in, header);
    double f, a, b, c;
    int band = 0;
    while (in >> f >> a >> b >> c) {
        EXPECT_DOUBLE_EQ(FrequencyWeighting('A', band), a) << f;
        EXPECT_DOUBLE_EQ(FrequencyWeighting('B', band), b) << f;
        EXPECT_DOUBLE_EQ(FrequencyWeighting('C', band), c) << f;
        ++band;
    }
    EXPECT_EQ(band, kWeightedBandCount);
    // An unknown letter and band 34 both give 0 rather than failing.
    EXPECT_EQ(FrequencyWeighting('Z', 20), 0.0);
    EXPECT_EQ(FrequencyWeighting('A', 34), 0.0);
}

namespace {

// A 1 kHz tone of 1 Pa amplitude, one second at 48 kHz, on a calibrated stationary channel.
struct ToneFixture : FrequencyFixture {
    explicit ToneFixture(const char* unit)
    {
        SetUnit(unit);
        SetMode("Stationary");
        // The 48000 samples of sin(2 pi 1000 k / 48000) make exactly 1000 whole periods, so the
        // record ends on a complete cycle.
        M<double> x(48000, 1);
        for (int k = 0; k < 48000; ++k)
            x(k + 1) = std::sin(2 * pi * 1000.0 * k / 48000.0);
        SetSamples(x);
        view.settings.freqDomain.scope.transferFunctionsInScope = true;
        view.settings.freqResponse.type = 4;
        view.settings.freqResponse.typeFast = 0;
    }
    double Band(const M<double>& f, const M<double>& H, double fc)
    {
        // Takes the first frequency within 2 % of fc, e.g. 980 to 1020 Hz for 1000 Hz, and records
        // a test failure, returning 0, if there is none.
        for (int i = 1; i <= f.numel(); ++i)
            if (std::abs(f(i) - fc) < 0.02 * fc)
                return H(i);
        ADD_FAILURE() << "no band at " << fc;
        return 0;
    }
};

}  // namespace

TEST(BandLevels, CalibratedToneOnTheTimeDomainBandPath)
{
    ToneFixture pa("Pres. [Pa]");
    M<double> f, H;
    CPlotCalculator calculator;
    ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &pa.measurement, 0, pa.view, pa.plot));
    // 1 Pa amplitude is 0.7071 Pa RMS: 90.97 dB re 20 uPa.
    const double level = pa.Band(f, H, 1000);
    // sqrt(0.5) / 2e-5 is 35355, and 20 log10 of that is 90.97.
    EXPECT_NEAR(level, 20 * std::log10(std::sqrt(0.5) / 2e-5), 0.05);
    // The 800 Hz and 1250 Hz bands must lie at least 15 dB lower, which shows the tone stays in
    // its own band.
    EXPECT_LE(pa.Band(f, H, 800), level - 15);
    EXPECT_LE(pa.Band(f, H, 1250), level - 15);

    // "[Volts]" subtracts 20 log10(0.775) instead: 2.214 dB more than the uncalibrated level.
    ToneFixture volts("[Volts]");
    ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &volts.measurement, 0, volts.view, volts.plot));
    // 20 log10(0.7071) is -3.01 dB; adding 2.214 dB gives about -0.80 dB.
    EXPECT_NEAR(volts.Band(f, H, 1000), 20 * std::log10(std::sqrt(0.5)) - 20 * std::log10(0.775), 0.05);
    EXPECT_NEAR(-20 * std::log10(0.775), 2.214, 0.001);
}

TEST(BandLevels, StationaryWindowStopsAtTheLastSample)
{
    ToneFixture pa("Pres. [Pa]");
    M<double> f1, H1, f2, H2;
    ASSERT_TRUE(OctaveBandLevels(H1, f1, 0, true, &pa.measurement, pa.view));
    // An upper limit of 100000 samples lies past the 48000 recorded, so the window ends at the
    // last sample and every level stays the same.
    pa.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = 100000;
    ASSERT_TRUE(OctaveBandLevels(H2, f2, 0, true, &pa.measurement, pa.view));
    ASSERT_EQ(H1.numel(), H2.numel());
    for (int i = 1; i <= H1.numel(); ++i)
        EXPECT_DOUBLE_EQ(H1(i), H2(i));
}

TEST(BandSumLevel, WeightsOfTheBandAndTheRangeMessage)
{
    // A cosine on bin 43 (31.49 Hz) of a 65536-point record leaks into no other bin: all its
    // power lies in the 31.5 Hz band, so each weighted sum is the plain one plus that band's weight.
    FrequencyFixture fx;
    M<double> x(65536, 1);
    for (int k = 0; k < 65536; ++k)
        x(k + 1) = std::cos(2 * pi * 43 * k / 65536.0);
    fx.SetSamples(x);
    double plain = 0, weighted = 0;
    M<double> f;
    fx.view.settings.parameterPlot.type = 2;
    // Type 2 gives the plain sum, and the returned band frequencies run from 31.5 Hz to 5000 Hz.
    ASSERT_EQ(ComputeBandSumLevel(plain, f, 0, &fx.measurement, fx.view), 1);
    EXPECT_DOUBLE_EQ(f(1), 31.5);
    EXPECT_DOUBLE_EQ(f(f.numel()), 5000);
    EXPECT_FALSE(fx.view.settings.freqDomain.scope.transferFunctionsInScope);   // put back
    struct Case {
        int type;
        double weight;
    };
    // Each weighted type shifts the sum by the weight of the 31.5 Hz band alone, because no other
    // band holds any power; type 0 adds nothing.
    for (const Case c : {Case{3, -39.4}, Case{4, -17.1}, Case{5, -3.0}, Case{0, 0.0}}) {
        fx.view.settings.parameterPlot.type = c.type;
        ASSERT_EQ(ComputeBandSumLevel(weighted, f, 0, &fx.measurement, fx.view), 1);
        EXPECT_NEAR(weighted - plain, c.weight, 1e-6) << c.type;
    }

    // QueuedPrompts records the range message instead of showing a box, so the test can read its
    // text.
    QueuedPrompts prompts;
    fx.view.settings.parameterPlot.octStart = "5000";
    fx.view.settings.parameterPlot.octEnd = "31.5";
    // A start above the end returns 0 and raises the message once.
    EXPECT_EQ(ComputeBandSumLevel(weighted, f, 0, &fx.measurement, fx.view), 0);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Error. The frequency range is too limited. Increase the frequency range.");
}

TEST(FirstFreeMeasurementNumber, GapsAndFullRuns)
{
    struct Case {
        std::vector<double> xs;
        int expected;
    };
    // Curve x values are taken as measurement numbers; here 2.7 and 1.2 fill 1 and 2, giving 3,
    // which fits taking the whole part of each.
    const Case cases[] = {{{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{}, 1}, {{2.7, 1.2}, 3}};
    for (const Case& c : cases) {
        plotfakes::FakePlot plot;
        for (double x : c.xs)
            plot.curves.push_back({M<double>(x), M<double>(0.0)});
        // A two-point curve is added to each plot and must not count as a measurement.
        plot.curves.push_back({M<double>::fromRow({1, 2}), M<double>::fromRow({0, 0})});   // not one point
        EXPECT_EQ(FirstFreeMeasurementNumber(plot), c.expected);
    }
}
