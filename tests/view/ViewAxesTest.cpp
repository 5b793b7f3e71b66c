// The chart operations of the plot window's layout and axis commands, on the view's real plots:
// round values of a log axis limit, grid lines and minor ticks kept per plot, log axes, clipping
// and reference curves moved to the front.
#include <gtest/gtest.h>

#include <vector>

#include "charts/CPlot.h"
#include "framework/QtTestApp.h"
#include "view/CTaveloView.h"

namespace {

// Looks up plot n through the view's plot list, so n must name a plot the view holds; every test
// below reaches its chart through here.
ChartModel& chartOf(CTaveloView& view, int n) { return view.Plots().GetPlot(n)->Chart(); }

}  // namespace

// Expected values read off the table of round values 0.001, 0.01, 0.1, 1, 10, 20, 100, 1000,
// 10000, 20000, 21000 ... 25000, 30000, 40000 ... 100000, 1e6, 1e7.
TEST(NextRoundAxisValue, StepsThroughTheRoundValues)
{
    struct Case {
        double value;
        bool up;
        double expected;
    };
    // Each case is value, direction, expected result. The table has no entry between 100 and 1000,
    // so 150 up gives 1000; at either end of the table a value outside it stays put going outward,
    // so 0.0005 down and 5e7 up return their input.
    const Case cases[] = {
        {20000, true, 21000},   {30000, false, 25000}, {0.0005, true, 0.001}, {5e7, true, 5e7},
        {5e7, false, 1e7},      {0.0005, false, 0.0005}, {150, true, 1000},   {150, false, 100},
        {1, true, 10},          {1, false, 0.1},       {30000, true, 40000},  {15, true, 20},
        {15, false, 10},        {0.001, false, 0.001}, {1e7, true, 1e7},      {1e7, false, 1e6},
        {22500, true, 23000},   {22500, false, 22000}, {0.001, true, 0.01},   {100000, true, 1e6},
    };
    // The failure message names the input and direction, since the same call covers both
    // directions.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NextRoundAxisValue(c.value, c.up), c.expected) << c.value << (c.up ? " up" : " down");
}

TEST(ViewAxes, GridLinesComeBackOnEveryPlot)
{
    CTaveloView view;
    // All eight plots are checked, so the saved grid state has to be kept separately for each
    // plot.
    for (int n = 0; n < 8; ++n) {
        ChartModel& chart = chartOf(view, n);
        // A plot whose bottom grid was off before keeps it off after the grid lines return.
        chart.Axis(ChartAxis::Bottom)->gridVisible = false;
        // Saving comes before hiding, so what is stored is the state the plot had beforehand,
        // including the bottom grid switched off.
        view.SaveGridlines(n);
        view.HideGridlines(n);
        for (int axis : {ChartAxis::Left, ChartAxis::Bottom, ChartAxis::Depth})
            EXPECT_FALSE(chart.Axis(axis)->gridVisible) << n << " axis " << axis;
        // Restoring brings back each axis's saved flag rather than switching every grid on, which
        // is why the bottom grid stays off.
        view.RestoreGridlines(n);
        EXPECT_TRUE(chart.Axis(ChartAxis::Left)->gridVisible) << n;
        EXPECT_TRUE(chart.Axis(ChartAxis::Depth)->gridVisible) << n;
        EXPECT_FALSE(chart.Axis(ChartAxis::Bottom)->gridVisible) << n;
    }
}

TEST(ViewAxes, MinorTicksFollowTheLogFlagAndComeBackOnLinearAxes)
{
    CTaveloView view;
    for (int n : {0, 1, 5, 7}) {
        ChartModel& chart = chartOf(view, n);
        chart.Axis(ChartAxis::Bottom)->minorTickCount = 4;
        chart.Axis(ChartAxis::Left)->minorTickCount = 1;
        // The counts are saved while every axis is still linear, so 4 on the bottom and 1 on the
        // left are what a linear axis returns to.
        view.SaveMinorTickCounts(n);
        chart.Axis(ChartAxis::Bottom)->logarithmic = true;
        // Only the axis flagged logarithmic takes the fixed count of 8; the linear left axis keeps
        // its own count of 1.
        view.SetLogAxisMinorTicks(n);
        EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->minorTickCount, 8) << n;
        EXPECT_EQ(chart.Axis(ChartAxis::Left)->minorTickCount, 1) << n;
        chart.Axis(ChartAxis::Bottom)->logarithmic = false;
        // Once the bottom axis is linear again it takes its saved count of 4, not a default.
        view.SetLogAxisMinorTicks(n);
        EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->minorTickCount, 4) << n;
        chart.Axis(ChartAxis::Left)->minorTickCount = 9;
        // Restoring overwrites the later change to 9 with the saved 1.
        view.RestoreMinorTickCounts(n);
        EXPECT_EQ(chart.Axis(ChartAxis::Left)->minorTickCount, 1) << n;
    }
}

TEST(ViewAxes, LogAxisGetsARangeItCanShow)
{
    struct Case {
        double min, max;
        bool log, minimumOne, fixRange;
        double expMin, expMax;
        bool expAutomatic;
    };
    // Fields are min, max, log, minimumOne, fixRange, then the expected min, max and automatic
    // flag. A minimum of zero or below becomes 1 when minimumOne is set and 0.01 when it is not; a
    // maximum that then sits below the minimum, such as 0.5 or 0.005, becomes 10. A range that is
    // already positive, or a linear axis, keeps its limits.
    const Case cases[] = {
        {0, 0.5, true, true, false, 1, 10, false},      {-1, 100, true, false, true, 0.01, 100, false},
        {0, 0.005, true, false, true, 0.01, 10, false}, {2, 5, true, true, true, 2, 5, false},
        {-3, 5, false, true, true, -3, 5, false},
    };
    CTaveloView view;
    CPlot& plot = *view.Plots().GetPlot(2);
    // The same axis is reused, so its logarithmic flag carries from one case to the next; each
    // case resets only the limits and automatic.
    for (const Case& c : cases) {
        ChartAxis& a = *plot.Chart().Axis(ChartAxis::Bottom);
        a.minimum = c.min;
        a.maximum = c.max;
        a.automatic = false;
        view.SetAxisLogarithmic(plot, ChartAxis::Bottom, c.log, c.minimumOne, c.fixRange);
        EXPECT_EQ(a.logarithmic, c.log);
        EXPECT_DOUBLE_EQ(a.minimum, c.expMin) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(a.maximum, c.expMax) << c.min << " " << c.max;
        EXPECT_EQ(a.automatic, c.expAutomatic) << c.min << " " << c.max;
    }
    // An automatic axis over a spectrum from 0 Hz: the fixed log range keeps the top it showed.
    ChartModel& chart = plot.Chart();
    // The points run from 0 Hz to 24000 Hz, and 0 cannot be shown on a log axis.
    ChartSeries* s = chart.Series(chart.AddSeries(ChartSeries::Line));
    for (double f : {0.0, 12000.0, 24000.0})
        s->AddXY(f, 1);
    ChartAxis& a = *chart.Axis(ChartAxis::Bottom);
    a.logarithmic = false;
    a.automatic = true;
    // The stored 0..1 limits are stale on an automatic axis; the expected top of 24000 comes from
    // the series data, not from this maximum.
    a.minimum = 0;
    a.maximum = 1;
    view.SetAxisLogarithmic(plot, ChartAxis::Bottom, true, true, true);
    EXPECT_TRUE(a.logarithmic);
    EXPECT_FALSE(a.automatic);
    EXPECT_DOUBLE_EQ(a.minimum, 1);
    EXPECT_DOUBLE_EQ(a.maximum, 24000);
    // Without fixing, the axis stays automatic.
    a.logarithmic = false;
    a.automatic = true;
    // With fixRange false the axis turns logarithmic but leaves automatic scaling on.
    view.SetAxisLogarithmic(plot, ChartAxis::Bottom, true, true, false);
    EXPECT_TRUE(a.automatic);
}

TEST(ViewAxes, ReferenceCurvesMoveToTheFrontAndTheOthersKeepTheirOrder)
{
    // The last order uses a lowercase "ref", which the expected results treat as an ordinary
    // series, so the title match is case-sensitive.
    const std::vector<std::vector<CString>> orders = {
        {"A", "Ref", "Ref", "B", "C"}, {"Ref", "A", "B", "Ref", "C"}, {"A", "B", "C", "Ref", "Ref"},
        {"Ref", "Ref", "A", "B", "C"}, {"A", "ref", "Ref", "B", "C"}};
    for (const auto& titles : orders) {
        ChartModel chart;
        for (size_t i = 0; i < titles.size(); ++i) {
            ChartSeries* s = chart.Series(chart.AddSeries(ChartSeries::Line));
            s->title = titles[i];
            // The name records the original index, so the later point check can confirm each
            // series kept its own data.
            s->name = CString::Formatted("s%d", static_cast<int>(i));
            s->AddXY(static_cast<double>(i), 0);
        }
        // Called on a bare chart model, without a view instance.
        CTaveloView::MoveSeriesFirst(chart, "Ref");
        int refs = 0;
        for (const CString& t : titles)
            refs += t == "Ref" ? 1 : 0;
        std::vector<CString> others;
        for (const CString& t : titles)
            if (t != "Ref")
                others.push_back(t);
        ASSERT_EQ(chart.SeriesCount(), 5);
        for (int i = 0; i < refs; ++i)
            EXPECT_EQ(chart.Series(i)->title, "Ref") << i;
        for (int i = refs; i < 5; ++i) {
            EXPECT_EQ(chart.Series(i)->title, others[static_cast<size_t>(i - refs)]) << i;
            // The points travel with their series.
            const int original = std::stoi(chart.Series(i)->name.str().substr(1));
            EXPECT_DOUBLE_EQ(chart.Series(i)->XValues().at(0), original);
        }
        // The move must leave automatic repainting switched on.
        EXPECT_TRUE(chart.autoRepaint);
    }
}

TEST(ViewAxes, SeriesAreClippedToTheAxesExceptIn3D)
{
    CTaveloView bare;
    // Without chart windows there is nothing to clip.
    bare.ClipSeriesToAxes(0);
    // A view that was never created holds no chart windows, so no clip flag is added at all.
    EXPECT_EQ(chartOf(bare, 0).flags.count("ClipPoints"), 0u);

    CTaveloView view;
    view.Create(nullptr);
    view.GetSafeHwnd()->resize(800, 500);
    view.OnInitialUpdate();
    ChartModel& chart = chartOf(view, 0);
    // With a plot rect of 10, 20, 300, 200, the clip rect is expected to grow by one pixel on the
    // left and on both the top and bottom values, giving 9, 21, 300, 201.
    chart.SetPlotRect({10, 20, 300, 200});
    view.ClipSeriesToAxes(0);
    EXPECT_EQ(chart.flags["ClipPoints"], 0);
    const ChartModel::Rect r = view.GetSeriesClipRect(0);
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.top, 21);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 201);
    // With the 3D view on, the series are not clipped to the axes, and the flag is set to 1
    // instead.
    chart.view3D.enabled = true;
    view.ClipSeriesToAxes(0);
    EXPECT_EQ(chart.flags["ClipPoints"], 1);
}
