/*
 * Tests CPlotCalculator::PlotTimeData and the helpers GetTimeAxisUnit and EnergyInBins against a
 * fake view and a fake plot that record curves, limit tests, window-line calls and sampling-rate
 * checks. Each test builds a Fixture whose measurement has channel 0 at 48000 Hz. It then fills
 * the view's time data and one timeData settings entry, and calls Plot with that entry's index. A
 * QueuedPrompts created inside the test captures every prompt raised during the run, so the tests
 * can check both their count and their text. Filter banks are not designed here: they are handed
 * in through the view's a, b and fc matrices, with one row of a and b and one entry of fc per
 * band.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlotFakes.h"
#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"

using namespace mlib;
using plotfakes::FakePlot;
using plotfakes::FakeView;

namespace {

// Holds a fake view, a fake plot and a measurement together. The constructor sets channel 0 to
// 48000 Hz, the rate every time conversion in these tests assumes.
struct Fixture {
    FakeView view;
    FakePlot plot;
    CMeasurement measurement{plotfakes::FakeDocument()};
    Fixture() { measurement.GetChannelInfo(0).samplingFrequency = 48000; }
    // Each call uses a fresh CPlotCalculator on plot 3 of channel 0, so only what the fakes
    // recorded carries over between calls. kind selects the timeData settings entry that is passed
    // in, and the series index is -1 unless a test gives one.
    bool Plot(int kind, int seriesIndex = -1)
    {
        CPlotCalculator calculator;
        return calculator.PlotTimeData(plot, 3, &measurement, 0, seriesIndex, view, view.settings.timeData[kind]);
    }
};

// Column of a^k for k = 0..n-1, stored 1-based so h(1) = 1; for example Decay(3, 0.5) gives 1,
// 0.5, 0.25.
M<double> Decay(int n, double a)
{
    M<double> h(n, 1);
    for (int k = 0; k < n; ++k)
        h(k + 1) = std::pow(a, k);
    return h;
}

// Three pass-through bands, the middle one unstable (NaN rows, as the design marks it).
void ThreeBandsMiddleUnstable(FakeView& view)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // fromData fills column by column, so rows 1 and 3 are [1 0 0] and row 2 is all NaN. With b
    // equal to a, each outer band passes the data through unchanged.
    view.a = M<double>::fromData(3, 3, {1, nan, 1, 0, nan, 0, 0, nan, 0});
    view.b = view.a;
    // The centre frequencies supply the curve titles " (125 Hz)" and " (4000 Hz)" and the 1000 Hz
    // named in the unstable-filter prompt.
    view.fc = M<double>::fromRow({125, 1000, 4000});
}

}  // namespace

TEST(GetTimeAxisUnit, UnitsAndLabels)
{
    // factor is the multiplier from a sample index to the axis unit at fs = 48000 and a speed of
    // sound of 344. For example, one sample is 344/48000 ≈ 0.00717 m.
    struct Case { int axis; double factor; const char* label; };
    const Case cases[] = {{0, 1.0, "[samples]"}, {1, 1000.0 / 48000, "[ms]"}, {2, 344.0 / 48000, "[meters]"},
                          {3, 344.0 / 0.3048 / 48000, "[feet]"}, {7, 344.0 / 48000, "[meters]"}};
    for (const Case& c : cases) {
        CString label;
        EXPECT_DOUBLE_EQ(GetTimeAxisUnit(c.axis, &label, 48000, 344), c.factor);
        EXPECT_EQ(label, c.label);
    }
}

TEST(PlotTimeData, ImpulseResponseInFeetIsTheSamples)
{
    QueuedPrompts prompts;
    Fixture fx;
    // A slowly decaying sine. Settings entry 0 with a linear y axis and no processing should hand
    // these samples to the curve unchanged.
    fx.view.timeData = M<double>(48000, 1);
    for (int k = 1; k <= 48000; ++k)
        fx.view.timeData(k) = std::sin(0.001 * k) * std::exp(-1e-4 * k);
    TimeDataSettings& s = fx.view.settings.timeData[0];
    s.xAxis = 3;
    s.yAxis = 1;   // linear
    ASSERT_TRUE(fx.Plot(0));
    ASSERT_EQ(fx.plot.curves.size(), 1u);
    const plotfakes::Curve& c = fx.plot.curves[0];
    EXPECT_EQ(c.name, "Normal");
    EXPECT_EQ(c.title, "");
    EXPECT_EQ(c.curveType, 3);
    ASSERT_EQ(c.x.numel(), 48000);
    EXPECT_NEAR(c.x(48000), 1128.5854, 5e-5);
    // x(k) = (k-1)·344/0.3048/48000, so the first point sits at 0 and the last one is 47999 steps
    // later.
    EXPECT_NEAR(c.x(48000), 47999 * 344 / 0.3048 / 48000, 1e-9);
    for (int k = 1; k <= 48000; ++k)
        ASSERT_EQ(c.y(k), fx.view.timeData(k));
    // On the feet axis the run does one limit test, binds the window lines once and performs no
    // sampling-rate check.
    ASSERT_EQ(fx.plot.limitTests.size(), 1u);
    EXPECT_EQ(fx.plot.windowLinesBound, 1);
    EXPECT_EQ(fx.plot.samplingRateChecks, 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // On the samples axis with FFT-window display off, the same plot does run the sampling-rate
    // check and removes the window lines instead of binding them.
    s.xAxis = 0;
    fx.view.settings.timeData[0].displayFFTWin = false;
    ASSERT_TRUE(fx.Plot(0));
    EXPECT_EQ(fx.plot.samplingRateChecks, 1);
    EXPECT_EQ(fx.plot.windowLinesRemoved, 1);
}

TEST(PlotTimeData, MissingDataAndStart)
{
    Fixture fx;
    {
        QueuedPrompts prompts;
        CPlotCalculator calculator;
        // A null measurement makes the call return false without any prompt; only a view reporting
        // no data produces the "Could not find any measurement." prompt.
        EXPECT_FALSE(calculator.PlotTimeData(fx.plot, 0, nullptr, 0, -1, fx.view, fx.view.settings.timeData[0]));
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        fx.view.haveData = false;
        EXPECT_FALSE(fx.Plot(0));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, "Could not find any measurement.");
    }
    {
        QueuedPrompts prompts;
        fx.view.haveData = true;
        fx.view.timeData = M<double>(1000, 1, 0.0);   // the only sample above the noise is the last
        fx.view.timeData(1000) = 1.0;
        // Settings entry 3 runs start detection. Because every sample before the last is zero, no
        // start is found: the call returns false, prompts once and draws no curve.
        EXPECT_FALSE(fx.Plot(3));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text,
                  "Error! The start of the time data was not detected. Please check that your time data has a well "
                  "defined start.");
        EXPECT_TRUE(fx.plot.curves.empty());
    }
}

TEST(PlotTimeData, EnergyInBinsNeedsFourHundredSamples)
{
    // 400 samples is the shortest length that plots here. At 399 the call still returns true, but
    // it prompts about the bin length and leaves the plot without curves or limit tests.
    for (int n : {399, 400}) {
        QueuedPrompts prompts;
        Fixture fx;
        fx.view.timeData = M<double>(n, 1, 1.0);
        fx.view.settings.timeData[0].processType = 6;
        fx.view.settings.timeData[0].yAxis = 1;
        EXPECT_TRUE(fx.Plot(0));
        if (n == 399) {
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text,
                      "The bin length is too large for the length of the time data. Increase the bin length from the "
                      "plot type settings.");
            EXPECT_TRUE(fx.plot.curves.empty());
            EXPECT_TRUE(fx.plot.limitTests.empty());
        } else {
            ASSERT_EQ(fx.plot.curves.size(), 1u);
            EXPECT_EQ(fx.plot.curves[0].y.numel(), 400);
            EXPECT_NEAR(fx.plot.curves[0].y(200), std::sqrt(201.0) / 200, 1e-15);   // a full bin of ones
            // Sample 1 sees bin positions -100..100, of which only 0..100 hold data, so 101 ones
            // are summed and y(1) = √101/200.
            EXPECT_NEAR(fx.plot.curves[0].y(1), std::sqrt(101.0) / 200, 1e-15);     // half outside the data
        }
    }
}

TEST(EnergyInBins, RunningSumMatchesTheDirectSumOverAHundredDecibelDecay)
{
    const int n = 200000;
    // a = 10^(-5/n), so a^n = 1e-5, which is 100 dB down in amplitude by the last sample.
    const M<double> x = Decay(n, std::pow(10.0, -5.0 / n));   // 100 dB in amplitude
    const M<double> y = EnergyInBins(x);
    // Only every 997th index is checked, which keeps the 201-term direct sums cheap while still
    // reaching both ends of the decay.
    for (int i = 0; i < n; i += 997) {
        double direct = 0.0;
        for (int k = i - 100; k <= i + 100; ++k)
            if (k >= 0 && k < n)
                direct += x(k + 1) * x(k + 1);
        direct = std::sqrt(direct) / 200.0;
        // The tolerance is relative, so late samples, whose energy is 1e-10 of the first, must
        // still agree to about 12 digits.
        ASSERT_NEAR(y(i + 1), direct, 1e-12 * direct) << i;
    }
}

TEST(PlotTimeData, CumulativeEnergy)
{
    Fixture fx;
    fx.view.timeData = M<double>::fromCol({1, -2, 3, 0.5});
    // Process type 5 accumulates squared samples: 1, 1+4, 1+4+9, then 14 + 0.25 = 14.25.
    fx.view.settings.timeData[0].processType = 5;
    fx.view.settings.timeData[0].yAxis = 1;
    ASSERT_TRUE(fx.Plot(0));
    const M<double>& y = fx.plot.curves.at(0).y;
    EXPECT_DOUBLE_EQ(y(1), 1.0);
    EXPECT_DOUBLE_EQ(y(4), 14.25);
}

TEST(PlotTimeData, EnergyTimeCurveHammingTexts)
{
    QueuedPrompts prompts;
    Fixture fx;
    fx.view.timeData = Decay(4800, 0.999);
    TimeDataSettings& s = fx.view.settings.timeData[2];
    s.schEtcSpecial = 3;
    s.filtering = true;   // Hamming mode filters inside the energy-time curve, not here
    // The filter texts come from entry 0's filter even though entry 2 is plotted. Both the title
    // and the name are built from its centre frequency and octave strings.
    FilterSettings& f = fx.view.settings.timeData[0].filter;
    f.type = 0;
    f.bpBsCenterFreq = "1000";
    f.octave = "1/3";
    // Although the band matrices are set, this mode draws a single curve, adds no band titles and
    // raises no prompt.
    ThreeBandsMiddleUnstable(fx.view);
    ASSERT_TRUE(fx.Plot(2));
    ASSERT_EQ(fx.plot.curves.size(), 1u);
    EXPECT_EQ(fx.plot.curves[0].title, " (Hamming, 1000 Hz, 1/3 oct.)");
    EXPECT_EQ(fx.plot.curves[0].name, "Hamming1000Hz1/3Oct");
    EXPECT_TRUE(fx.plot.bandTitles.empty());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(PlotTimeData, UnstableMiddleBandIsSkipped)
{
    for (int kind : {0, 3}) {
        QueuedPrompts prompts;
        Fixture fx;
        // a = 10^(-3/24000), so the amplitude falls by 60 dB over the 24000 samples.
        fx.view.timeData = Decay(24000, std::pow(10.0, -3.0 / 24000));
        fx.view.settings.timeData[kind].filtering = true;
        fx.view.settings.timeData[kind].removeDC = false;
        fx.view.settings.calculation.autoTruncation = false;
        ThreeBandsMiddleUnstable(fx.view);
        // Both kinds skip the NaN band with one prompt and draw the outer two bands. The prompt
        // prints the frequency with one decimal, as in "1000.0".
        ASSERT_TRUE(fx.Plot(kind)) << kind;
        ASSERT_EQ(prompts.asked().size(), 1u) << kind << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text,
                  "Was not able to generate a stable filter for 1000.0 Hz\nThis may be because the sampling "
                  "frequency is too low to give the required bandwidth");
        ASSERT_EQ(fx.plot.curves.size(), 2u) << kind;
        EXPECT_EQ(fx.plot.curves[0].title, " (125 Hz)");
        EXPECT_EQ(fx.plot.curves[1].title, " (4000 Hz)");
        // The second curve keeps its band's position in the bank (index 2) rather than being
        // renumbered after the skipped band.
        EXPECT_EQ(fx.plot.curves[1].band, 2);
        // The limit test sees the last curve drawn.
        ASSERT_EQ(fx.plot.limitTests.size(), 1u);
        EXPECT_EQ(fx.plot.limitTests[0].second(1), fx.plot.curves[1].y(1));
    }
}

TEST(PlotTimeData, SchroederCurveOfAnExponentialDecay)
{
    QueuedPrompts prompts;
    Fixture fx;
    // T = 0.5 s: the energy falls 60 dB in 24000 samples.
    const int N = 48000;
    const double a = std::pow(10.0, -3.0 / 24000);
    fx.view.timeData = Decay(N, a);
    fx.view.settings.timeData[3].removeDC = false;
    fx.view.settings.calculation.autoTruncation = false;
    ASSERT_TRUE(fx.Plot(3));
    ASSERT_EQ(fx.plot.curves.size(), 1u);
    const M<double>& y = fx.plot.curves[0].y;
    const double a2N = std::pow(a, 2.0 * N);
    // The curve is offset by the total energy, sum of a^2k = (1 - a^2N) / (1 - a^2).
    const double offset = 10 * std::log10((1 - a2N) / (1 - a * a));
    int checked = 0;
    for (int k = 0; k < y.numel(); ++k) {
        const double expected = 10 * std::log10((std::pow(a, 2.0 * k) - a2N) / (1 - a2N));
        // The comparison stops at -50 dB, which is reached at a^(2k) = 1e-5, that is k = 20000.
        // That is why the count at the end only has to exceed 19000.
        if (expected < -50)
            break;
        ASSERT_NEAR(y(k + 1) + offset, expected, 1e-6) << k;
        ++checked;
    }
    EXPECT_GT(checked, 19000);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(PlotTimeData, FilterDirectionAndIndependentBands)
{
    // Band 1 delays by one sample, band 2 doubles: forward shows the delay, backward only the
    // advance, forward/reverse neither (and the gain twice); band 2 never sees band 1's filter.
    struct Case { int direction; int peak1; double gain2; };
    // These cases show bpBsType 0 moving band 1's impulse from sample 50 to 51, type 2 moving it
    // to 49, and type 1 leaving it at 50 while band 2's gain of 2 is applied twice to give 4.
    const Case cases[] = {{0, 51, 2.0}, {1, 50, 4.0}, {2, 49, 2.0}};
    for (const Case& c : cases) {
        QueuedPrompts prompts;
        Fixture fx;
        fx.view.timeData = M<double>(200, 1, 0.0);
        fx.view.timeData(50) = 1.0;
        TimeDataSettings& s = fx.view.settings.timeData[0];
        s.filtering = true;
        s.yAxis = 1;
        s.filter.bpBsType = c.direction;
        // Row 1 (b = [0 1], a = [1 0]) is a one-sample delay and row 2 (b = [2 0], a = [1 0]) is a
        // gain of 2.
        fx.view.b = M<double>::fromData(2, 2, {0, 2, 1, 0});   // rows [0 1] and [2 0]
        fx.view.a = M<double>::fromData(2, 2, {1, 1, 0, 0});   // rows [1 0] and [1 0]
        fx.view.fc = M<double>::fromRow({500, 2000});
        ASSERT_TRUE(fx.Plot(0));
        ASSERT_EQ(fx.plot.curves.size(), 2u);
        const M<double>& y1 = fx.plot.curves[0].y;
        const M<double>& y2 = fx.plot.curves[1].y;
        EXPECT_EQ(y1(c.peak1), 1.0) << c.direction;
        EXPECT_EQ(y2(50), c.gain2) << c.direction;
        EXPECT_EQ(fx.plot.curves[1].title, " (2000 Hz)");
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    }
}
