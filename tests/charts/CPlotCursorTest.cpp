// Tools, cursors and the marker; the point under a cursor and the level-at-cursor values.
#include <gtest/gtest.h>

#include "FakePlotHooks.h"

using namespace charts_test;
using mlib::M;

namespace {

// Ties go to the higher index: 3 is as far from 2 as from 4 and gives 2, and 1.5 gives 1. Values
// outside the list clamp to the ends (0 gives 0, 9 gives 2), and a one-element or empty list gives
// 0.
TEST(CPlotCursor, NearestValueIndex)
{
    const std::vector<double> v{1, 2, 4};
    struct Case {
        double x;
        int index;
    } cases[] = {{3, 2}, {2.4, 1}, {2, 1}, {0, 0}, {9, 2}, {1.5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CPlot::FindNearestValueIndex(v, c.x), c.index) << c.x;
    EXPECT_EQ(CPlot::FindNearestValueIndex({5}, 100), 0);
    EXPECT_EQ(CPlot::FindNearestValueIndex({}, 1), 0);
}

TEST(CPlotCursor, CursorNumbersCountCursorToolsOnly)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    ChartModel& c = p.Chart();
    c.AddTool(ChartTool::Picture);
    c.AddTool(ChartTool::Cursor);
    c.AddTool(ChartTool::Cursor);
    // Cursor numbers skip the picture tool at index 0. Number -1 is the first cursor (tool 1) and
    // 0 is the second (tool 2); a number with no cursor behind it gives -1.
    EXPECT_EQ(p.FindCursorTool(-1), 1);
    EXPECT_EQ(p.FindCursorTool(0), 2);
    EXPECT_EQ(p.FindCursorTool(1), -1);
    EXPECT_EQ(p.FindCursorTool(-2), -1);
    EXPECT_EQ(p.FindPictureToolIndex(), 0);
    // Toggling removes every cursor, then adds one.
    p.ToggleTool(ChartTool::Cursor);
    EXPECT_EQ(c.ToolCount(), 1);
    p.ToggleTool(ChartTool::Cursor);
    // After the second toggle, the one new cursor sits after the picture tool, at index 1.
    EXPECT_EQ(p.FindCursorToolIndex(), 1);
}

// The marker is the second cursor. It is added only when the first cursor follows the mouse, and
// it comes with style 2, pen width 3 and no mouse following.
TEST(CPlotCursor, MarkerComesOnlyBesideAFollowingCursor)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    EXPECT_FALSE(p.OnMarkerCommand());   // no cursor
    p.ToggleTool(ChartTool::Cursor);
    p.Chart().Tool(0)->followMouse = true;
    EXPECT_TRUE(p.OnMarkerCommand());
    const ChartTool& m = *p.Chart().Tool(p.FindCursorTool(0));
    EXPECT_EQ(m.style, 2);
    EXPECT_EQ(m.pen.width, 3);
    EXPECT_FALSE(m.followMouse);
    EXPECT_FALSE(p.OnMarkerCommand());   // the second command removes it
    EXPECT_EQ(p.FindCursorTool(0), -1);
    // Not on a waterfall.
    p.SetPlotInfoType(7);
    EXPECT_FALSE(p.AddMarker());
}

TEST(CPlotCursor, AttachingBeforeAnyPositionLeavesTheMarker)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    ChartModel& c = p.Chart();
    c.AddSeries(0);
    c.AddTool(ChartTool::Cursor);
    const int marker = c.AddTool(ChartTool::Cursor);
    c.Tool(marker)->x = 42;
    // The first cursor takes series 0, x 5 and mouse following. The marker takes the series too
    // but keeps x 42, since no position has been stored for it yet.
    p.AttachCursorTool(0, 0, true, 5, 6);
    EXPECT_EQ(c.Tool(0)->series, 0);
    EXPECT_EQ(c.Tool(0)->x, 5);
    EXPECT_TRUE(c.Tool(0)->followMouse);
    EXPECT_EQ(c.Tool(marker)->series, 0);
    EXPECT_EQ(c.Tool(marker)->x, 42);
    // Once stored, the marker goes back to its position.
    p.SetCursorPosition(0, 17);
    p.AttachCursorTool(0, 0, false, 0, 0);
    EXPECT_EQ(c.Tool(marker)->x, 17);
    // A right-button or shifted mouse-up leaves it alone; a left one ends its drag.
    c.Tool(marker)->active = true;
    p.OnMouseUp(2, 0, 0, 0);
    p.OnMouseUp(1, 1, 0, 0);
    EXPECT_TRUE(c.Tool(marker)->active);
    p.OnMouseUp(1, 0, 0, 0);
    EXPECT_FALSE(c.Tool(marker)->active);
}

// The point is read at the marker's x from the curve that the hooks route to cursor 0.
TEST(CPlotCursor, CursorPointOfTheRoutedCurve)
{
    PlotFixture f;
    auto m = MakeMeasurement(1, TestGuid());
    CPlot& p = f.Plot();
    p.ToggleTool(ChartTool::Cursor);
    p.Chart().Tool(0)->followMouse = true;
    p.AddMarker();
    // No routed curve yet: (0, 0).
    EXPECT_EQ(p.GetCursorPoint(0), std::make_pair(0.0, 0.0));
    f.hooks.routed[0] = CChannelRef(m.get(), 0);
    // An empty curve is no point either.
    ASSERT_TRUE(p.AddCurve(M<double>(), M<double>(), m.get(), 0, 0, -1));
    EXPECT_EQ(p.GetCursorPoint(0), std::make_pair(0.0, 0.0));
    ASSERT_TRUE(p.AddCurve(M<double>::fromCol({10, 20, 40}), M<double>::fromCol({1, 2, 3}), m.get(), 0, 0, -1));
    p.Chart().Tool(p.FindCursorTool(0))->x = 31;
    // With the marker at x 31, the nearest of 10, 20 and 40 is 40 (9 away against 11). The point
    // is therefore (40, 3), taken from the second, non-empty curve added for channel 0.
    EXPECT_EQ(p.GetCursorPoint(0), std::make_pair(40.0, 3.0));
}

TEST(CPlotCursor, LevelAtCursorReadsEachCurveAtItsOwnX)
{
    PlotFixture f;
    f.hooks.parameter.type = 13;
    f.plots.ShowPlots(2);
    // Plot 1, set to type 10, is where the levels are expected to appear; plot 0 is made active
    // before the cursor moves.
    f.Plot(1).SetPlotInfoType(10);
    f.plots.SetActiveIndex(0);
    auto m = MakeMeasurement(4, TestGuid());
    CPlot& p = f.Plot(0);
    p.ToggleTool(ChartTool::Cursor);
    p.Chart().Tool(0)->followMouse = true;
    p.AddMarker();
    // Three curves with different x lists; at x = 100 they read -2, 1 and 4.
    ASSERT_TRUE(p.AddCurve(M<double>::fromCol({50, 100}), M<double>::fromCol({9, -2}), m.get(), 0, 0, -1));
    ASSERT_TRUE(p.AddCurve(M<double>::fromCol({100, 200, 300}), M<double>::fromCol({1, 7, 7}), m.get(), 1, 0, -1));
    ASSERT_TRUE(p.AddCurve(M<double>::fromCol({10, 20, 99, 150}), M<double>::fromCol({0, 0, 4, 0}), m.get(), 2, 0, -1));
    f.hooks.routed[0] = CChannelRef(m.get(), 0);
    p.Chart().Tool(p.FindCursorTool(0))->x = 100;
    // Moving the cursor reads each curve at its own nearest x: 100 gives -2 in the first curve and
    // 1 in the second, and 99 gives 4 in the third.
    p.OnCursorMoved(0, false, true);
    const ChartModel& levels = f.Plot(1).Chart();
    ASSERT_EQ(levels.SeriesCount(), 1);
    const ChartSeries& s = *levels.Series(0);
    ASSERT_EQ(s.Count(), 3);
    // The expected levels are these readings divided by 4, the largest of them in magnitude: -2/4
    // = -0.5, 1/4 = 0.25 and 4/4 = 1.
    EXPECT_DOUBLE_EQ(s.YValue(0), -0.5);
    EXPECT_DOUBLE_EQ(s.YValue(1), 0.25);
    EXPECT_DOUBLE_EQ(s.YValue(2), 1.0);
    // The cursor's x goes to the hooks as the marker frequency and appears in text block 22 with
    // two decimals.
    EXPECT_EQ(f.hooks.parameter.markerFrequency, 100);
    EXPECT_EQ(levels.TextBlock(22)->lines, std::vector<CString>{"Level @ 100.00 Hz"});
    EXPECT_EQ(f.plots.GetActiveIndex(), 0);   // the remembered plot is active again
    // All curves at zero stay zero.
    auto z = MakeMeasurement(1, GUID::Create());
    p.EraseAllCurves();
    ASSERT_TRUE(p.AddCurve(M<double>::fromCol({100}), M<double>::fromCol({0}), z.get(), 0, 0, -1));
    p.OnCursorMoved(0, false, true);
    EXPECT_EQ(f.Plot(1).Chart().Series(0)->YValue(0), 0.0);
}

}  // namespace
