// The room-acoustics plot type over a captured racpar: which column of the result table is drawn,
// the points blanked for too small a decay range, single values as one bar, and the lower plot's
// refusal of parameters that need two responses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "PlotFakes.h"

using mlib::M;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The y value a drawn point gets when it is blanked; NaN results and points below the decay-range
// limit both become this instead of 0.
constexpr double kGap = -1000000.1;

// Stores each character as its code, the form labels take in racpar's table.
M<double> Text(const char* s)
{
    std::vector<double> codes;
    for (const char* p = s; *p; ++p)
        codes.push_back(static_cast<unsigned char>(*p));
    return M<double>::fromRow(codes);
}

// racpar's table: r[m], F[Hz], snr[dB], then (with the decay-range column) edr[dB] and the parameter.
M<M<double>> Table(const char* label, std::vector<double> values, std::vector<double> edr, bool withEdr = true)
{
    // With the decay-range column present it takes column 4 and pushes the parameter to column 5;
    // without it the parameter is column 4.
    const int cols = withEdr ? 5 : 4;
    M<M<double>> pars(4, cols);
    pars(1, 1) = Text("r[m]");
    pars(2, 1) = M<double>(7.154);
    pars(1, 2) = Text("F[Hz]");
    pars(2, 2) = M<double>::fromRow({125, 250, 500});
    pars(1, 3) = Text("snr[dB]");
    pars(2, 3) = M<double>::fromRow({60, 60, 60});
    int k = 4;
    if (withEdr) {
        pars(1, 4) = Text("edr[dB]");
        pars(2, 4) = M<double>::fromRow(edr);
        pars(3, 4) = M<double>::fromRow({1, 0});
        k = 5;
    }
    pars(1, k) = Text(label);
    pars(2, k) = M<double>::fromRow(values);
    pars(3, k) = M<double>::fromRow({2, 35});
    // Cell (4,1) carries the sampling frequency first, as in the driver's captured table.
    pars(4, 1) = M<double>::fromRow({48000, 100, 0, 0, 0});
    return pars;
}

struct PlotRun {
    plotfakes::FakeView view;
    plotfakes::FakePlot plot;
    QueuedPrompts prompts;
    CMeasurement measurement{plotfakes::FakeDocument()};
    M<M<double>> table;
    int calls = 0;

    PlotRun()
    {
        CChannelInfo record;
        record.samplingFrequency = 48000;
        record.version = 4;
        record.length = 10;
        std::vector<float> samples(10, 0.0f);
        samples[0] = 1;
        const float* channels[] = {samples.data()};
        measurement.SetChannels(1, channels, &record, false, GUID());
        view.timeData = M<double>(10, 1);
        view.timeData(1) = 1;
        view.settings.calculation.displayBeforeCalculating = false;
    }
    bool Run(int series = -1)
    {
        CPlotCalculator calculator;
        // Ignores its inputs, reports zero error and warning codes, and returns whatever table the
        // test has put in place.
        RacparFunction racpar = [this](const M<double>&, const M<double>&, const M<double>&, const M<double>&,
                                       const M<double>&, const M<double>&, const M<double>&, const M<double>&,
                                       M<double>& e, M<double>& w, const RoomAcStartDetection&, RoomAcProgress*) {
            ++calls;
            e = M<double>(0.0);
            w = M<double>(0.0);
            return table;
        };
        return calculator.PlotRoomAcoustics(plot, 6, &measurement, 0, series, view, racpar);
    }
};

class LowerPlot : public plotfakes::FakePlot {
public:
    // Returning 1 makes the calculator treat this plot as the lower one.
    int PlotIndex() override { return 1; }
};

}  // namespace

TEST(PlotRoomAcoustics, TheParameterFollowsTheDecayRangeColumn)
{
    PlotRun run;
    run.table = Table("T30[s]", {1.0, kNaN, 0.5}, {40, 45, 50});
    ASSERT_TRUE(run.Run());
    ASSERT_EQ(run.plot.curves.size(), 1u);
    const plotfakes::Curve& c = run.plot.curves[0];
    EXPECT_EQ(c.x.numel(), 3);
    EXPECT_EQ(c.x(2), 250);
    EXPECT_EQ(c.y(1), 1.0);
    // The NaN at 250 Hz is drawn as a gap, while the finite values are copied as they are.
    EXPECT_EQ(c.y(2), kGap);   // not a number: a gap, not a zero
    EXPECT_EQ(c.y(3), 0.5);
    EXPECT_EQ(run.view.settings.roomAcPlot.yTitle, "T30[s]");
    EXPECT_TRUE(run.prompts.asked().empty()) << run.prompts.askedTexts();

    // Without the decay-range column the parameter is column 4.
    run.table = Table("EDT[s]", {2.0, 2.1, 2.2}, {}, false);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.view.settings.roomAcPlot.yTitle, "EDT[s]");
    EXPECT_EQ(run.plot.curves.back().y(3), 2.2);
}

TEST(PlotRoomAcoustics, PointsBelowTheDecayRangeLimitAreGaps)
{
    PlotRun run;
    RoomAcPlotSettings& s = run.view.settings.roomAcPlot;
    s.dontPlot = true;
    // With the limit at 35, the 125 Hz point (edr 30) is blanked, and 40 and 50 pass.
    s.dontPlotSnrLimit = 35;
    run.table = Table("T30[s]", {1.0, 0.9, 0.5}, {30, 40, 50});
    ASSERT_TRUE(run.Run());
    const M<double>& y = run.plot.curves.back().y;
    EXPECT_EQ(y(1), kGap);
    EXPECT_EQ(y(2), 0.9);
    EXPECT_EQ(y(3), 0.5);

    run.table = Table("T30[s]", {1.0, 0.9, 0.5}, {30, 30, 30});
    // When every point falls below the limit, the call returns false, prompts and adds no curve;
    // the count stays at 1 from the first run.
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text.Left(50), "Room acoustics parameter could not be calculated.\n");
    EXPECT_EQ(run.plot.curves.size(), 1u);

    // Without truncation compensation there is no decay range to test.
    run.prompts.clear();
    run.view.settings.calculation.truncationCompensation = false;
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.plot.curves.back().y(1), 1.0);
}

TEST(PlotRoomAcoustics, SingleValuesAreOneBarBesideTheSeries)
{
    PlotRun run;
    run.view.settings.roomAcPlot.plotType = 16;   // STI
    M<M<double>> t = Table("STI", {0.62}, {}, false);
    t(2, 2) = M<double>(1000.0);
    run.table = t;
    ASSERT_TRUE(run.Run(2));
    const plotfakes::Curve& c = run.plot.curves.back();
    ASSERT_EQ(c.x.numel(), 1);
    // The single STI value is drawn as one bar of curve type 1, at x = 3 for series 2.
    EXPECT_EQ(c.x(1), 3);
    EXPECT_EQ(c.curveType, 1);
    EXPECT_NEAR(c.y(1), 0.62, 1e-12);
    // A table without a parameter column cannot be plotted.
    M<M<double>> small(3, 3);
    run.table = small;
    run.prompts.clear();
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text, "The room acoustics parameter could not be plotted.");
}

TEST(PlotRoomAcoustics, TheLowerPlotRefusesParametersOfTwoResponses)
{
    PlotRun run;
    LowerPlot lower;
    run.view.settings.roomAcPlot.plotType = 9;   // LF
    run.view.settings.calculation.microphoneType = 1;
    CPlotCalculator calculator;
    // LF on the lower plot with microphone type 1 returns true but prompts, draws nothing and
    // leaves microphoneType unchanged.
    EXPECT_TRUE(calculator.PlotRoomAcoustics(lower, 6, &run.measurement, 0, -1, run.view));
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text.Left(57), "It is not supported to use Room Acoustics Parameters as p");
    EXPECT_TRUE(lower.curves.empty());
    EXPECT_EQ(run.view.settings.calculation.microphoneType, 1);
}
