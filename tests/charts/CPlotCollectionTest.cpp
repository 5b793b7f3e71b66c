// The eight plots of a window: showing, the active plot, guideline series, and the charts bound
// to a window's controls.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "FakePlotHooks.h"
#include "chart/ChartEventSink.h"
#include "framework/CDataExchange.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWnd.h"
#include "framework/QtTestApp.h"

using namespace charts_test;

namespace {

// ShowPlots clears every plot at or past the shown count, not only the ones it newly hides. All
// eight plots get a series, yet after showing 3, plots 3 to 7 hold none, and a request for 12 is
// capped at the eight plots.
TEST(CPlotCollection, ShowingFewerPlotsEmptiesTheHiddenOnes)
{
    PlotFixture f;
    f.plots.ShowPlots(5);
    for (int i = 0; i < 8; ++i)
        f.Plot(i).Chart().AddSeries(0);
    f.plots.ShowPlots(3);
    EXPECT_EQ(f.plots.GetShownCount(), 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.Plot(i).Chart().SeriesCount(), i < 3 ? 1 : 0) << i;
    f.plots.ShowPlots(12);
    EXPECT_EQ(f.plots.GetShownCount(), 8);
}

// An out-of-range index falls back to 0 (asking for 9 returns 0), while GetPlot(8) gives null
// instead of clamping. IsPlotTypeAbsent is expected to look at plots below its first argument:
// plot 2 of type 2 is found when the bound is 3 but not when it is 2.
TEST(CPlotCollection, ActiveIndexStaysInRange)
{
    PlotFixture f;
    EXPECT_EQ(f.plots.GetCount(), 8);
    EXPECT_EQ(f.plots.SetActiveIndex(9), 0);
    EXPECT_EQ(f.plots.SetActiveIndex(5), 5);
    EXPECT_EQ(f.plots.GetActivePlot(), f.plots.GetPlot(5));
    EXPECT_EQ(f.plots.GetPlot(8), nullptr);
    EXPECT_TRUE(f.plots.IsPlotTypeAbsent(3, 2));
    f.Plot(2).SetPlotInfoType(2);
    EXPECT_FALSE(f.plots.IsPlotTypeAbsent(3, 2));
    EXPECT_TRUE(f.plots.IsPlotTypeAbsent(2, 2));
}

TEST(CPlotCollection, AGuidelineOfOneNameIsDrawnOnce)
{
    PlotFixture f;
    // Two guidelines of one name on plot 1 leave a single shape series holding the second call's
    // values (x0 200, y1 -6). The last argument true removes it, returning false and leaving no
    // series.
    ASSERT_TRUE(f.plots.AddGuidelineSeries("GuidelineAvgGain", 1, 100, 10000, -3, 0xFF, 2, 1, false));
    ASSERT_TRUE(f.plots.AddGuidelineSeries("GuidelineAvgGain", 1, 200, 5000, -6, 0xFF, 2, 1, false));
    const ChartModel& c = f.Plot(1).Chart();
    ASSERT_EQ(c.SeriesCount(), 1);
    const ChartSeries& s = *c.Series(0);
    EXPECT_EQ(s.kind, ChartSeries::Shape);
    EXPECT_EQ(s.shapeStyle, 3);
    EXPECT_EQ(s.pen.width, 3);
    EXPECT_EQ(s.shapeX0, 200);
    EXPECT_EQ(s.shapeY1, -6);
    EXPECT_FALSE(f.plots.AddGuidelineSeries("GuidelineAvgGain", 1, 0, 0, 0, 0, 0, 0, true));
    EXPECT_EQ(c.SeriesCount(), 0);
}

// The window: a panel whose template holds the eight charts, bound by its data exchange.
struct Window : CDialog {
    // Left null until the test wires it; the data exchange then skips the collection.
    CPlotCollection* plots = nullptr;
    Window() : CDialog(7002)
    {
        // Eight chart controls with ids 10000 to 10007, one per plot, sit in a single row of
        // template 7002.
        std::vector<DlgItem> charts;
        for (int i = 0; i < 8; ++i)
            charts.push_back(rc::CONTROL(10000 + i, "TChart"));
        CDialogTemplate::Register(CDialogTemplate(7002, "Plots", {rc::ROW(charts)}, WS_CHILD));
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // The base exchange runs first, then the collection binds each chart control to its plot.
        if (plots)
            plots->DoDataExchange(pDX);
    }
};

// Collects the chart events the widget reports, dropping AfterDraw ones so that only events caused
// by input such as the click remain.
struct Recorder : ChartEventSink {
    std::vector<ChartEvent> events;
    void OnChartEvent(const ChartEvent& e, ChartCanvas*) override
    {
        if (e.kind != ChartEvent::AfterDraw)
            events.push_back(e);
    }
};

TEST(CPlotCollection, ChartsBoundByDataExchangeDrawThePlotsAndReportTheirId)
{
    ChartWidget::RegisterWindowClass();
    Window window;
    FakePlotHooks hooks;
    CPlotCollection plots(&window, &hooks);
    // The hooks, the window and the collection point at each other before Create, so the charts
    // can be bound through Window::DoDataExchange when the window is built.
    hooks.collection = &plots;
    window.plots = &plots;
    ASSERT_TRUE(window.Create());
    window.m_hWnd->resize(1600, 500);
    window.m_hWnd->show();
    plots.ShowPlots(4);
    EXPECT_EQ(plots.GetVisibleCount(), 4);
    CPlot& p = *plots.GetPlot(3);
    ChartWidget* w = p.GetChartCtrl().Widget();
    ASSERT_NE(w, nullptr);
    // Plot 3 is bound to control 10003, which is 10000 plus its index, and its widget draws that
    // plot's own model.
    EXPECT_EQ(w->ControlId(), 10003);
    EXPECT_EQ(&w->Model(), &p.Chart());
    // A curve added to the plot is what the widget draws.
    ASSERT_TRUE(p.AddCurve(mlib::M<double>::fromCol({1, 2, 3}), mlib::M<double>::fromCol({1, 4, 9}), nullptr, 0, 0, -1));
    p.Chart().autoRepaint = true;
    p.Chart().Repaint();
    // The one curve gives one graph in the widget once the model repaints.
    EXPECT_EQ(w->graphCount(), 1);
    Recorder sink;
    p.GetChartCtrl().SetEventSink(&sink);
    // A click in the middle of the widget must report an event carrying the control id of its
    // plot, 10003.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.front().id, 10003);
}

}  // namespace
