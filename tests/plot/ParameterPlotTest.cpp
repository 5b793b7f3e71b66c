// The parameter plot type: the number each type gives against its analytic value, where the point
// goes (measurement number, one curve per channel), the polarity decision and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "PlotFakes.h"

using mlib::M;

namespace {

// A plot whose curves can be refilled, appended to and retitled, as the chart does.
class GrowingPlot : public plotfakes::FakePlot {
public:
    std::vector<CString> titles;
    void AddCurve(const M<double>& x, const M<double>& y, CMeasurement* m, int ch, int type, int series) override
    {
        if (series >= 0 && series < static_cast<int>(curves.size())) {
            curves[series].x = x;
            curves[series].y = y;
            return;
        }
        FakePlot::AddCurve(x, y, m, ch, type, series);
        titles.emplace_back();
    }
    void AppendPoint(int index, double x, double y) override
    {
        Append(curves[index].x, x);
        Append(curves[index].y, y);
    }
    void ClearSeriesPoints(int index) override
    {
        curves[index].x = M<double>();
        curves[index].y = M<double>();
    }
    void SetSeriesTitle(int index, const CString& t) override { titles[index] = t; }

private:
    static void Append(M<double>& v, double value)
    {
        std::vector<double> all(v.re(), v.re() + v.numel());
        all.push_back(value);
        v = M<double>::fromRow(all);
    }
};

class Services : public plotfakes::FakeView {
public:
    int voltageReference = 0;
    bool replotting = false;
    int GetVoltageReference() override { return voltageReference; }
    bool IsReplotting() override { return replotting; }
};

struct ParameterRun {
    Services view;
    GrowingPlot plot;
    QueuedPrompts prompts;
    CMeasurement measurement{plotfakes::FakeDocument()};

    explicit ParameterRun(const std::vector<double>& samples, int channels = 1)
    {
        std::vector<CChannelInfo> records(channels);
        std::vector<std::vector<float>> data(channels, std::vector<float>(samples.begin(), samples.end()));
        std::vector<const float*> pointers;
        for (int c = 0; c < channels; ++c) {
            records[c].samplingFrequency = 48000;
            records[c].version = 4;
            records[c].length = static_cast<int>(samples.size());
            pointers.push_back(data[c].data());
        }
        measurement.SetChannels(channels, pointers.data(), records.data(), false, GUID());
        view.timeData = M<double>::fromCol(samples);
        view.fs = 48000;
    }
    bool Plot(int type, int channel = 0, int series = -1)
    {
        view.settings.parameterPlot.type = type;
        CPlotCalculator calculator;
        return calculator.PlotParameter(plot, 0, &measurement, channel, series, view);
    }
    double LastY() const { return plot.curves.back().y(plot.curves.back().y.numel()); }
};

// 480 samples: ten whole periods of a sine of amplitude a over an offset.
std::vector<double> Sine(double a, double offset)
{
    std::vector<double> s(480);
    for (int n = 0; n < 480; ++n)
        s[n] = offset + a * std::sin(2 * M_PI * n / 48.0);
    return s;
}

}  // namespace

TEST(ParameterPlot, RmsEnergyAndDelayOfKnownSignals)
{
    // RMS and energy leave the offset out: a/sqrt(2) and 10 log10(N a^2 / 2).
    ParameterRun run(Sine(0.5, 0.3));
    ASSERT_TRUE(run.Plot(0));
    EXPECT_NEAR(run.LastY(), 0.5 / std::sqrt(2.0), 1e-12);
    ASSERT_TRUE(run.Plot(1));
    const double dBV = 10 * std::log10(480 * 0.25 / 2);
    EXPECT_NEAR(run.LastY(), dBV, 1e-9);
    run.view.voltageReference = 1;
    ASSERT_TRUE(run.Plot(1));
    EXPECT_NEAR(run.LastY(), dBV + 2.2185, 1e-9);
    EXPECT_TRUE(run.prompts.asked().empty()) << run.prompts.askedTexts();

    // The delay is the absolute peak's place in the time window's unit: sample 100 at 48 kHz.
    std::vector<double> impulse(400, 0.0);
    impulse[100] = -0.9;
    impulse[50] = 0.5;
    ParameterRun delay(impulse);
    delay.view.settings.freqDomain.timeWindow.valuesUnit = 0;
    ASSERT_TRUE(delay.Plot(6));
    EXPECT_DOUBLE_EQ(delay.LastY(), 100);
    delay.view.settings.freqDomain.timeWindow.valuesUnit = 1;
    ASSERT_TRUE(delay.Plot(6));
    EXPECT_NEAR(delay.LastY(), 100 / 48.0, 1e-9);
}

TEST(ParameterPlot, PolarityDecidesOnlyWhenPeakAndTroughDiffer)
{
    const struct {
        double peak, trough;
        int limit, polarity;
    } cases[] = {{0.8, -0.2, 50, 1}, {0.2, -0.8, 50, -1}, {0.8, -0.6, 50, 0}, {0.8, -0.2, 10, 0},
                 {0.5, -0.5, 100, -1}, {0.0, 0.0, 50, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PolarityOf(c.peak, c.trough, c.limit), c.polarity) << c.peak << " " << c.trough << " " << c.limit;

    // Through the plot: the windowed samples' extremes, the polarity as the point and its mark.
    std::vector<double> s(100, 0.0);
    s[10] = 0.8;
    s[20] = -0.2;
    ParameterRun run(s);
    run.view.settings.parameterPlot.polarityLimit = 50;
    run.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = 99;
    ASSERT_TRUE(run.Plot(12));
    EXPECT_EQ(run.LastY(), 1);
    ParameterRun silence(std::vector<double>(100, 0.0));
    silence.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = 99;
    ASSERT_TRUE(silence.Plot(12));
    EXPECT_EQ(silence.LastY(), 0);
}

TEST(ParameterPlot, PointsGoToMeasurementNumbersOrToTheirChannelsCurve)
{
    ParameterRun run(Sine(0.5, 0), 3);
    // One curve per point, each at the first free measurement number; a re-plot keeps its place.
    ASSERT_TRUE(run.Plot(0));
    ASSERT_TRUE(run.Plot(0));
    ASSERT_EQ(run.plot.curves.size(), 2u);
    EXPECT_EQ(run.plot.curves[0].x(1), 1);
    EXPECT_EQ(run.plot.curves[1].x(1), 2);
    ASSERT_TRUE(run.Plot(0, 0, 4));
    EXPECT_EQ(run.plot.curves.back().x(1), 5);

    // Same channel to same curve: channel 3 first gets two empty curves before its own.
    ParameterRun same(Sine(0.5, 0), 3);
    same.view.settings.parameterPlot.channelToSameCurve = true;
    ASSERT_TRUE(same.Plot(0, 2));
    ASSERT_EQ(same.plot.curves.size(), 3u);
    EXPECT_EQ(same.plot.titles, (std::vector<CString>{"Empty Ch. 1", "Empty Ch. 2", "Channel 3"}));
    EXPECT_TRUE(same.plot.curves[0].x.isempty());
    EXPECT_EQ(same.plot.curves[2].x(1), 1);
    ASSERT_TRUE(same.Plot(0, 2));
    ASSERT_EQ(same.plot.curves.size(), 3u);
    EXPECT_EQ(same.plot.curves[2].x.numel(), 2);
    EXPECT_EQ(same.plot.curves[2].x(2), 2);
    // Channel 1 then refills its empty curve.
    ASSERT_TRUE(same.Plot(0, 0));
    EXPECT_EQ(same.plot.curves[0].x.numel(), 1);
    EXPECT_EQ(same.plot.titles[0], "Channel 1");
}

TEST(ParameterPlot, MarkerOutsideTheResponseIsRefused)
{
    std::vector<double> impulse(1024, 0.0);
    impulse[0] = 1;
    ParameterRun run(impulse);
    run.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = 1023;
    run.view.settings.freqDomain.fftSize = 1024;
    for (double marker : {30000.0, 0.0, -5.0}) {
        run.view.settings.parameterPlot.markerFrequency = marker;
        EXPECT_FALSE(run.Plot(13)) << marker;
        EXPECT_TRUE(run.plot.curves.empty());
        ASSERT_EQ(run.prompts.asked().size(), 1u) << marker << run.prompts.askedTexts();
        EXPECT_EQ(run.prompts.asked()[0].text, "The marker frequency is outside the frequency range of the measurement.");
        run.prompts.clear();
    }
    // Inside the range the flat response of the impulse gives the square root of its magnitude,
    // the same at every frequency; the scope flag and zero padding are back as they were.
    run.view.settings.parameterPlot.markerFrequency = 1000;
    ASSERT_TRUE(run.Plot(13));
    const double at1k = run.LastY();
    run.view.settings.parameterPlot.markerFrequency = 15000;
    ASSERT_TRUE(run.Plot(13));
    EXPECT_NEAR(run.LastY(), at1k, 1e-9 * at1k);
    EXPECT_FALSE(run.view.settings.freqDomain.scope.transferFunctionsInScope);
    EXPECT_EQ(run.view.settings.freqDomain.fftSizeMode, 0);
}
