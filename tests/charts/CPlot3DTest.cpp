// The 3-D plots on the chart: one line series per slice, or one 3-D series with the painter,
// depth labels, the layout fallback and a cancelled computation that draws nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FakePlotHooks.h"
#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "chart/ui/ChartWidget.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "framework/QtTestApp.h"
#include "plot/PlotViewServices.h"
#include "platform/PromptService.h"

using namespace charts_test;
using mlib::M;

namespace {

// The view's settings and one decaying 1 kHz resonance (5 ms) as every form of time data.
class Services : public PlotViewServices {
public:
    // The settings Settings() hands to the plot; each test changes them before it calls
    // Compute3DPlot.
    PlotViewSettings settings;
    // The single-column signal that every time-data getter returns, 4800 samples long.
    M<double> x;
    // Keeps the last position the computation reported, so that IsCancelled can stop the
    // computation at a chosen step.
    struct Progress : PlotProgress {
        int cancelAt = -1, pos = -1;
        void SetRange(int, int) override {}
        void SetPos(int p) override { pos = p; }
        void SetText(const CString&) override {}
        // With cancelAt -1 this never cancels. With cancelAt 3, positions 0 to 2 go on and the
        // first report of 3 or more cancels.
        bool IsCancelled() override { return cancelAt >= 0 && pos >= cancelAt; }
    } progress;
    // BeginProgress adds one and EndProgress takes one away. A count of 0 after a computation
    // shows that each progress begun was also ended, cancelled runs included.
    int open = 0;

    Services() : x(4800, 1)
    {
        // M is indexed from 1, hence k + 1. At 48 kHz a 1 kHz sine takes 48 samples per cycle, and
        // exp(-k / 240) falls by a factor of e over 240 samples, which is 5 ms.
        for (int k = 0; k < 4800; ++k)
            x(k + 1) = std::exp(-k / 240.0) * std::sin(2 * M_PI * 1000.0 * k / 48000.0);
        // 4799 is the last sample index, so the time window takes the whole signal.
        settings.freqDomain.timeWindow.windowUpperLimitSamples = 4799;
        settings.freqDomain.fftSize = 4096;
        WaterfallSettings& w = settings.waterfall;
        w.mode = 1;
        // A shift of 48 samples is one cycle of the sine, so each slice starts at the same phase
        // and differs from the one before only by the decay.
        w.shiftSlices = "48";
        w.cyclesCSD = 10;
        w.constantFFTSize = true;
        w.xAxis = 0;
        w.zAxis = 0;
    }
    PlotViewSettings& Settings() override { return settings; }
    // Copies the stored signal into d. The processed, windowed and plot forms below all forward
    // here, so every form of time data is the same resonance.
    bool GetTimeData(CMeasurement*, int, M<double>& d) override
    {
        d = x;
        return true;
    }
    bool GetProcessedTimeData(CMeasurement* m, int c, M<double>& d) override { return GetTimeData(m, c, d); }
    bool GetWindowedTimeData(CMeasurement* m, int c, M<double>& d) override { return GetTimeData(m, c, d); }
    bool GetPlotTimeData(CMeasurement* m, int c, M<double>& d) override { return GetTimeData(m, c, d); }
    bool DivideByFreqReference(M<double>&, M<double>&, CMeasurement*, int, int, bool) override { return false; }
    bool FilterTimeData(M<double>&, M<double>&, M<double>&, double, int) override { return false; }
    void RefreshPlotsOfType(int, bool) override {}
    bool GetCompensationFile(CString&, int, bool) override { return false; }
    bool GetActivePlotChannelComment(CString&) override { return false; }
    void SetHarmonicWindows(const std::vector<HarmonicWindow>&, bool) override {}
    bool RunHarmonicDistortionDialog() override { return false; }
    void CheckSetupModified() override {}
    CMeasurement* GetActivePlotChannel(int&) override { return nullptr; }
    bool GetSeriesValueRange(double&, double&) override { return false; }
    // Hands out the same Progress object each time, so a cancel point set on services.progress
    // reaches any computation that asks for one.
    PlotProgress* BeginProgress(const CString&) override
    {
        ++open;
        return &progress;
    }
    void EndProgress() override { --open; }
};

struct Fixture : PlotFixture {
    Services services;
    // One channel at 48 kHz with 4800 samples, the length of the signal above.
    std::unique_ptr<CMeasurement> m = MakeMeasurement(1, TestGuid(), 48000.0f, 4800);
    // Pointing the hooks at these services makes the plot read the settings and time data above.
    Fixture() { hooks.services = &services; }
};

}  // namespace

TEST(CPlot3D, SeparateLinesOnePerSliceWithDepthLabels)
{
    Fixture f;
    ChartModel& chart = f.Plot().Chart();
    chart.RemoveAllSeries();
    ASSERT_TRUE(f.Plot().Compute3DPlot(f.m.get(), 0, 0, -1));
    ASSERT_EQ(chart.SeriesCount(), 10);
    // Labels on every (10 + 8) / 8 = 2nd slice, in samples; the rest blank.
    EXPECT_EQ(chart.Series(0)->title, "  0");
    EXPECT_EQ(chart.Series(1)->title, " ");
    EXPECT_EQ(chart.Series(2)->title, " 96");
    // Slice k lies 1.737 k dB below slice 0.
    EXPECT_NEAR(chart.Series(4)->YValue(50) - chart.Series(0)->YValue(50), -4 * 1.7372, 0.01);
    EXPECT_EQ(f.services.open, 0);
    // The lines stand one behind the other along the depth axis.
    EXPECT_EQ(chart.painter3D, &ObliqueProjectionPainter::Instance());
    // The axes frame the front face and span the slices' data: the frequency axis ends where
    // the slices end, the level axis holds every level and no more.
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    // Gathers the extremes over every point of every slice for the axis checks below.
    for (int i = 0; i < chart.SeriesCount(); ++i)
        for (int k = 0; k < chart.Series(i)->Count(); ++k) {
            xmin = std::min(xmin, chart.Series(i)->XValue(k));
            xmax = std::max(xmax, chart.Series(i)->XValue(k));
            ymin = std::min(ymin, chart.Series(i)->YValue(k));
            ymax = std::max(ymax, chart.Series(i)->YValue(k));
        }
    double lo = 0, hi = 0;
    // AxisRange writes the axis's current limits through the two pointers.
    chart.AxisRange(ChartAxis::Bottom, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, xmin);
    EXPECT_DOUBLE_EQ(hi, xmax);
    chart.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, ymin);
    EXPECT_DOUBLE_EQ(hi, ymax);
}

TEST(CPlot3D, WaterfallLayoutIsOneThreeDimensionalSeries)
{
    Fixture f;
    f.services.settings.waterfall.layoutMode = 1;
    // The waterfall's own FFT size is text, like shiftSlices, and is set to match the view's 1024.
    f.services.settings.waterfall.fftSize = "1024";
    f.services.settings.freqDomain.fftSize = 1024;
    ChartModel& chart = f.Plot().Chart();
    chart.RemoveAllSeries();
    ASSERT_TRUE(f.Plot().Compute3DPlot(f.m.get(), 0, 0, -1));
    ASSERT_EQ(chart.SeriesCount(), 1);
    const ChartSeries& s = *chart.Series(0);
    EXPECT_EQ(s.kind, ChartSeries::Points3D);
    // All slices go into this one series, so with 10 slices of equal length the count is a
    // multiple of 10.
    EXPECT_EQ(s.Count() % 10, 0);
    // Depth is given in samples here: the last slice starts 9 shifts of 48 in, at 432.
    EXPECT_DOUBLE_EQ(s.ZValue(s.Count() - 1), 9 * 48.0);
    EXPECT_NE(chart.painter3D, nullptr);
    EXPECT_TRUE(chart.view3D.enabled);
}

TEST(CPlot3D, TooManyPointsFallBackToLinesAndCancelDrawsNothing)
{
    Fixture f;
    f.services.settings.waterfall.layoutMode = 2;   // 2049 points per slice
    ChartModel& chart = f.Plot().Chart();
    chart.RemoveAllSeries();
    {
        // The prompt queue lives only in this block, so the cancelled run below meets none of its
        // expectations.
        QueuedPrompts prompts;
        ASSERT_TRUE(f.Plot().Compute3DPlot(f.m.get(), 0, 0, -1));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_NE(prompts.asked()[0].text.Find("Separate lines Waterfall"), -1);
    }
    // The fallback built one line series per slice, as the separate-lines layout does.
    EXPECT_EQ(chart.SeriesCount(), 10);
    chart.RemoveAllSeries();
    f.services.progress.cancelAt = 3;
    // Cancelling makes the computation fail and leaves the chart empty, with its progress still
    // ended.
    EXPECT_FALSE(f.Plot().Compute3DPlot(f.m.get(), 0, 0, -1));
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_EQ(f.services.open, 0);
}

TEST(CPlot3D, Screenshot)
{
    // The variable is a file name prefix: with "shot" the loop writes shot0.png to shot3.png, one
    // picture per layout.
    const char* path = std::getenv("TAVELO_SCREENSHOT");
    if (!path || !*path)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT to a file name to save pictures of the four layouts";
    for (int layout : {0, 1, 2, 3}) {
        Fixture f;
        f.services.settings.waterfall.layoutMode = layout;
        f.services.settings.waterfall.mode = 1;
        f.services.settings.waterfall.shiftSlices = "24";
        f.services.settings.waterfall.cyclesCSD = 20;
        f.services.settings.freqDomain.fftSize = 1024;
        f.services.settings.waterfall.reference = false;
        f.services.settings.waterfall.shiftType = 1;
        f.services.settings.waterfall.xAxis = layout == 3 ? 0 : 1;
        f.services.settings.waterfall.zAxis = 1;
        f.services.settings.waterfall.floorType = 1;
        f.services.settings.waterfall.floor = -60;
        ChartModel& chart = f.Plot().Chart();
        chart.RemoveAllSeries();
        ASSERT_TRUE(f.Plot().Compute3DPlot(f.m.get(), 0, 0, -1));
        ChartWidget widget;
        widget.resize(800, 500);
        // The computed chart's content moves into the widget's model and its 3-D painter is set
        // there too, so the widget draws what Compute3DPlot built.
        widget.Model().TakeContentFrom(chart);
        widget.Model().painter3D = chart.painter3D;
        for (int i = 0; i < widget.Model().SeriesCount(); ++i)
            widget.Model().Series(i)->color = 0x2040C0;
        widget.Model().Axis(4)->title = "Frequency [Hz]";
        widget.Model().Axis(1)->title = "Level [dB]";
        widget.Rebuild();
        const QImage image = widget.grab().toImage();
        ASSERT_TRUE(image.save(QString::fromUtf8(path) + QString::number(layout) + ".png"));
    }
}
