// The plot view's chart events on a real view: legend clicks that follow a channel through every
// window, zoom and scroll marking the setup, presses and the chart timer (popup counting, cursor
// dragging, the 3-D animation), the splitter between the first two plots and the name stamp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"
#include "NeutralPlotViewHost.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

class EventsHost : public NeutralPlotViewHost {
public:
    EventsHost() { Install(this); }
    ~EventsHost() override { Install(&Shared()); }
    bool popupOption = true;
    std::vector<std::array<int, 3>> popups;
    bool ShowPopupOnRightClick() override { return popupOption; }
    void ShowPopupMenu(int menu, int x, int y) override { popups.push_back({menu, x, y}); }
};

CMeasurement* addMeasurement(CTaveloDoc& doc, int channels)
{
    CMeasurement* m = doc.AddMeasurement();
    std::vector<CChannelInfo> records(static_cast<size_t>(channels));
    std::vector<std::vector<float>> samples(static_cast<size_t>(channels), std::vector<float>(64, 0.0f));
    std::vector<const float*> pointers;
    for (int c = 0; c < channels; ++c) {
        records[static_cast<size_t>(c)].SetDefaults();
        records[static_cast<size_t>(c)].length = 64;
        records[static_cast<size_t>(c)].samplingFrequency = 48000;
        records[static_cast<size_t>(c)].channelIndex = c;
        pointers.push_back(samples[static_cast<size_t>(c)].data());
    }
    EXPECT_TRUE(m->SetChannels(channels, pointers.data(), records.data(), false, GUID()));
    return m;
}

// The index of the new curve series.
int addCurve(CPlot& plot, CMeasurement* m, int channel)
{
    const int index = plot.Chart().SeriesCount();
    EXPECT_TRUE(plot.AddCurve(mlib::M<double>::fromCol({20.0, 200.0, 2000.0}), mlib::M<double>::fromCol({1.0, 2.0, 3.0}),
                              m, channel, 6, -1));
    return index;
}

// A pointer message to a widget with the buttons held after it.
void send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class ViewEventsTest : public ::testing::Test {
protected:
    void SetUp() override { view = makeView(2); }
    std::unique_ptr<CTaveloView> makeView(int plots, int width = 1000, int height = 600)
    {
        auto v = std::make_unique<CTaveloView>();
        v->SetDocument(&doc);
        v->PlotTypeSettings().m_nPlotCountChoice = plots - 1;
        v->Create(nullptr);
        v->GetSafeHwnd()->resize(width, height);
        v->GetSafeHwnd()->show();
        v->OnInitialUpdate();
        QApplication::processEvents();
        return v;
    }
    void fire(CTaveloView& v, int kind, int plot, int button = 0, int shift = 0)
    {
        ChartEvent e;
        e.kind = kind;
        e.id = 10000 + plot;
        e.button = button;
        e.shift = shift;
        v.OnChartEvent(e, nullptr);
    }
    // Resizes the view's client and lays the plots out again.
    void resizeClient(CTaveloView& v, int width, int height)
    {
        v.GetSafeHwnd()->resize(width, height);
        QApplication::processEvents();
        v.ArrangePlots();
    }

    QueuedPrompts prompts;
    EventsHost host;
    CTaveloDoc doc;
    std::unique_ptr<CTaveloView> view;
};

TEST_F(ViewEventsTest, ZoomUndoAndScrollMarkTheSetupWhileIgnoredEventsChangeNothing)
{
    struct Case {
        int kind;
        bool marks;
    };
    const Case cases[] = {
        {ChartEvent::Zoom, true},          {ChartEvent::UndoZoom, true},      {ChartEvent::Scroll, true},
        {ChartEvent::DblClick, false},     {ChartEvent::ClickAxis, false},    {ChartEvent::GetAxisLabel, false},
        {ChartEvent::GetLegendText, false}, {ChartEvent::GetNextAxisLabel, false},
    };
    for (const Case& c : cases) {
        auto v = makeView(2);
        v->SetActivePlot(0, false);
        const CString before = v->GetFrameTitle();
        ASSERT_LT(before.Find(" *"), 0);
        fire(*v, c.kind, 1, ChartEvent::LeftButton);
        EXPECT_EQ(v->m_bSetupModified, c.marks) << c.kind;
        EXPECT_EQ(v->GetFrameTitle().Find(" *") >= 0, c.marks) << c.kind << " " << v->GetFrameTitle().c_str();
        EXPECT_EQ(v->Plots().GetActiveIndex(), 0) << c.kind;
    }
    EXPECT_TRUE(host.popups.empty());
}

TEST_F(ViewEventsTest, ScrollStopsALogAxisAtTheRoundValueBelowItsData)
{
    CMeasurement* m = addMeasurement(doc, 1);
    CPlot& plot = *view->Plots().GetPlot(0);
    const int s = addCurve(plot, m, 0);
    plot.Chart().Series(s)->Clear();
    for (double x : {23.0, 230.0, 2300.0})
        plot.Chart().Series(s)->AddXY(x, 1.0);
    ChartAxis& bottom = *plot.Chart().Axis(ChartAxis::Bottom);
    bottom.logarithmic = true;
    bottom.automatic = false;
    bottom.maximum = 5000;
    // Below the data: back to the round value at or below 23 (the round values run 10, 20, 100).
    bottom.minimum = 5;
    fire(*view, ChartEvent::Scroll, 0);
    EXPECT_DOUBLE_EQ(bottom.minimum, 20.0);
    // Within the data: left where the scroll put it.
    bottom.minimum = 30;
    fire(*view, ChartEvent::Scroll, 0);
    EXPECT_DOUBLE_EQ(bottom.minimum, 30.0);
    bottom.logarithmic = false;
    bottom.minimum = -3;
    fire(*view, ChartEvent::Scroll, 0);
    EXPECT_DOUBLE_EQ(bottom.minimum, -3.0);
}

TEST_F(ViewEventsTest, LegendClickCarriesAChannelsVisibilityToEveryPlotOfEveryWindow)
{
    auto other = makeView(1);
    CMeasurement* m = addMeasurement(doc, 2);
    CPlot& clicked = *view->Plots().GetPlot(0);
    CPlot& sibling = *view->Plots().GetPlot(1);
    CPlot& far = *other->Plots().GetPlot(0);
    const int c0 = addCurve(clicked, m, 0);
    addCurve(clicked, m, 1);
    const int s0 = addCurve(sibling, m, 0), s1 = addCurve(sibling, m, 1);
    const int f0 = addCurve(far, m, 0);
    // A series named like channel 0's curve but showing no measurement, and one without "_".
    const CString id0 = CPlot::ChannelIdOfSeriesName(clicked.Chart().Series(c0)->name);
    ASSERT_FALSE(id0.IsEmpty());
    const int aux = far.Chart().AddSeries(ChartSeries::Line);
    far.Chart().Series(aux)->name = "Guide_" + id0;
    const int plain = far.Chart().AddSeries(ChartSeries::Line);
    far.Chart().Series(plain)->name = "Guideline";

    // The chart has unchecked channel 0's entry before it reports the click.
    clicked.Chart().Series(c0)->active = false;
    fire(*view, ChartEvent::ClickLegend, 0, ChartEvent::LeftButton);
    EXPECT_FALSE(sibling.Chart().Series(s0)->active);
    EXPECT_TRUE(sibling.Chart().Series(s1)->active);
    EXPECT_FALSE(far.Chart().Series(f0)->active);
    EXPECT_TRUE(far.Chart().Series(aux)->active);
    EXPECT_TRUE(far.Chart().Series(plain)->active);

    clicked.Chart().Series(c0)->active = true;
    fire(*view, ChartEvent::ClickLegend, 0, ChartEvent::LeftButton);
    EXPECT_TRUE(sibling.Chart().Series(s0)->active);
    EXPECT_TRUE(far.Chart().Series(f0)->active);
}

TEST_F(ViewEventsTest, RightClickOnTheLegendAsksAndHidesItOnlyOnYes)
{
    ChartModel& chart = view->Plots().GetPlot(1)->Chart();
    for (int answer : {IDNO, IDYES}) {
        chart.legend.visible = true;
        prompts.queue(answer);
        fire(*view, ChartEvent::ClickLegend, 1, ChartEvent::RightButton);
        EXPECT_EQ(chart.legend.visible, answer == IDNO);
    }
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Do you want to remove the legend from the plot?\n\nIt is recommended"), 0);
    EXPECT_EQ(prompts.asked()[0].type & 0xF, static_cast<unsigned>(MB_YESNO));

    // A legend click between a right press and its release is no click on the plot: no popup.
    fire(*view, ChartEvent::MouseDown, 1, ChartEvent::RightButton);
    prompts.queue(IDNO);
    fire(*view, ChartEvent::ClickLegend, 1, ChartEvent::RightButton);
    fire(*view, ChartEvent::MouseUp, 1, ChartEvent::RightButton);
    EXPECT_TRUE(host.popups.empty());
}

TEST_F(ViewEventsTest, PressesActivateThePlotCountRightPressesAndFreeTheCursor)
{
    CPlot& plot = *view->Plots().GetPlot(1);
    // The readout cursor and the marker: a press frees the marker (cursor number 0) for dragging.
    plot.Chart().AddTool(ChartTool::Cursor);
    plot.Chart().AddTool(ChartTool::Cursor);
    ChartTool* cursor = plot.Chart().Tool(plot.FindCursorTool(0));
    ASSERT_NE(cursor, nullptr);
    ChartWidget* chart = plot.GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);

    struct Case {
        int button, shift;
        bool cursorFreed, timer;
    };
    const Case cases[] = {
        {ChartEvent::LeftButton, 0, true, false},
        {ChartEvent::LeftButton, ChartEvent::ShiftKey, false, false},
        {ChartEvent::RightButton, 0, false, true},
        {ChartEvent::MiddleButton, 0, false, false},
    };
    for (const Case& c : cases) {
        view->SetActivePlot(0, false);
        cursor->active = false;
        fire(*view, ChartEvent::MouseDown, 1, c.button, c.shift);
        EXPECT_EQ(view->Plots().GetActiveIndex(), 1) << c.button;
        EXPECT_EQ(cursor->active, c.cursorFreed) << c.button << "/" << c.shift;
        EXPECT_EQ(chart->IsTimerEnabled(), c.timer) << c.button;
        fire(*view, ChartEvent::MouseUp, 1, c.button, c.shift);
        EXPECT_FALSE(chart->IsTimerEnabled());
    }
    // The right press above was released before a tick: one popup.
    EXPECT_EQ(host.popups.size(), 1u);

    // Without the popup option a right press counts nothing and starts no timer.
    host.popupOption = false;
    fire(*view, ChartEvent::MouseDown, 1, ChartEvent::RightButton);
    EXPECT_FALSE(chart->IsTimerEnabled());
    fire(*view, ChartEvent::MouseUp, 1, ChartEvent::RightButton);
    EXPECT_EQ(host.popups.size(), 1u);
}

TEST_F(ViewEventsTest, TheChartTimerAnimatesEachAngleBetweenItsLimits)
{
    ChartModel::View3D& v = view->Plots().GetPlot(1)->Chart().view3D;
    v.rotation = 350;
    v.elevation = 280;
    v.tilt = 265;
    view->m_rotationStep[1] = 4;
    view->m_elevationStep[1] = -3;
    view->m_tiltStep[1] = 4;
    // rotation 354, 358 (past 355: turns), 354; elevation 277, 274 (below 275: turns), 277;
    // tilt 269, 273 (past 270: turns), 269.
    const int expected[][3] = {{354, 277, 269}, {358, 274, 273}, {354, 277, 269}};
    for (const auto& e : expected) {
        fire(*view, ChartEvent::Timer, 1);
        EXPECT_EQ(v.rotation, e[0]);
        EXPECT_EQ(v.elevation, e[1]);
        EXPECT_EQ(v.tilt, e[2]);
    }
    // While a right press is counted the timer only counts: the angles stay.
    fire(*view, ChartEvent::MouseDown, 1, ChartEvent::RightButton);
    fire(*view, ChartEvent::Timer, 1);
    EXPECT_EQ(v.rotation, 354);
    fire(*view, ChartEvent::MouseUp, 1, ChartEvent::RightButton);
    EXPECT_TRUE(host.popups.empty()) << "a tick passed: a drag, not a click";
    // The other charts' steps are their own.
    EXPECT_EQ(view->Plots().GetPlot(0)->Chart().view3D.rotation, 345);
}

TEST_F(ViewEventsTest, SplitterPercentKeepsTheBarInsideAndRefusesTinyClients)
{
    struct Case {
        int position, total, percent;
    };
    // (clamp(position, 8, total - 10) + 3) * 100 / total, truncated.
    const Case cases[] = {
        {2, 400, 2},      // (8 + 3) * 100 / 400 = 2.75
        {200, 400, 50},   // 203 * 100 / 400 = 50.75
        {395, 400, 98},   // clamped to 390: 393 * 100 / 400 = 98.25
        {298, 1000, 30},  // 301 * 100 / 1000
        {10, 19, 63},     // clamp to 9: 12 * 100 / 19 = 63.2
        {10, 18, -1},     // no room for the bar: the drag is ignored
        {2, 12, -1},
        {0, 0, -1},
        {5, -4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTaveloView::SplitterPercent(c.position, c.total), c.percent) << c.position << "/" << c.total;
}

TEST_F(ViewEventsTest, DraggingTheSplitterSetsTheShareOfTheFirstPlot)
{
    QWidget* w = view->GetSafeHwnd();
    resizeClient(*view, 1000, 400);
    view->SetActivePlot(0, false);
    const CRect frame = view->GetActiveFrameRect();
    ASSERT_GT(frame.bottom, 100);

    // Away from the frame edge the pointer is no sizing cursor and a press drags nothing.
    send(w, QEvent::MouseMove, QPoint(500, frame.bottom + 20), Qt::NoButton, Qt::NoButton);
    EXPECT_NE(w->cursor().shape(), Qt::SizeVerCursor);
    send(w, QEvent::MouseButtonPress, QPoint(500, frame.bottom + 20), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(view->IsSplitterDragging());
    send(w, QEvent::MouseButtonRelease, QPoint(500, frame.bottom + 20), Qt::LeftButton, Qt::NoButton);

    // Released 2 pixels from the top: the splitter stores 2 %, which the layout keeps at 8 %.
    send(w, QEvent::MouseMove, QPoint(500, frame.bottom), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->cursor().shape(), Qt::SizeVerCursor);
    send(w, QEvent::MouseButtonPress, QPoint(500, frame.bottom), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->IsSplitterDragging());
    send(w, QEvent::MouseMove, QPoint(500, 100), Qt::NoButton, Qt::LeftButton);
    auto* bar = w->findChild<QFrame*>("splitterBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(0, 98, 1000, 5)) << "the bar follows the pointer less the grab offset";
    send(w, QEvent::MouseButtonRelease, QPoint(500, 4), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->IsSplitterDragging());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(view->PlotTypeSettings().GetRatio(), 8);
    // The second plot starts at 8 % of 400 pixels, less its 5-pixel margin.
    const QRect second = view->Plots().GetPlot(1)->GetChartCtrl().m_hWnd->geometry();
    EXPECT_EQ(second.top(), 32 + 5);

    // A 12-pixel client has no room to split: the drag changes nothing.
    resizeClient(*view, 1000, 12);
    view->PlotTypeSettings().SetRatio(50);
    const CRect tiny = view->GetActiveFrameRect();
    send(w, QEvent::MouseButtonPress, QPoint(500, tiny.bottom), Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseMove, QPoint(500, 2), Qt::NoButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, QPoint(500, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->IsSplitterDragging());
    EXPECT_EQ(view->PlotTypeSettings().GetRatio(), 50);
}

TEST_F(ViewEventsTest, SideBySidePlotsSplitAtThePointerAndManyPlotsNeverSplit)
{
    QWidget* w = view->GetSafeHwnd();
    view->PlotTypeSettings().m_nStack = 1;
    resizeClient(*view, 1000, 400);
    view->SetActivePlot(1, false);
    const CRect frame = view->GetActiveFrameRect();
    send(w, QEvent::MouseMove, QPoint(frame.left, 200), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
    send(w, QEvent::MouseButtonPress, QPoint(frame.left, 200), Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, QPoint(300, 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view->PlotTypeSettings().GetRatio(), 30);   // (298 + 3) * 100 / 1000
    EXPECT_NEAR(view->Plots().GetPlot(1)->GetChartCtrl().m_hWnd->geometry().left(), 305, 2);

    // Three plots with a nonzero resize value: the frame edge is no splitter.
    view->PlotTypeSettings().m_nStack = 0;
    view->PlotTypeSettings().m_nResize = 1;
    view->PlotTypeSettings().m_nPlotCountChoice = 2;
    view->ShowPlots(3);
    view->SetActivePlot(0, false);
    const CRect three = view->GetActiveFrameRect();
    w->unsetCursor();
    send(w, QEvent::MouseMove, QPoint(three.right, 100), Qt::NoButton, Qt::NoButton);
    send(w, QEvent::MouseButtonPress, QPoint(three.right, 100), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(view->IsSplitterDragging());
    EXPECT_NE(w->cursor().shape(), Qt::SizeHorCursor);
    send(w, QEvent::MouseButtonRelease, QPoint(three.right, 100), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ViewEventsTest, AGrabShowsTheNameStampInsideTheAxes)
{
    CPlot& plot = *view->Plots().GetPlot(0);
    ChartWidget* chart = plot.GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);
    chart->Model().wallColor[2] = 0xFFFFFF;
    chart->Rebuild();
    // Dark pixels in the top right corner inside the axes, where no curve is drawn.
    auto darkInStampArea = [&](const QImage& image, const ChartModel::Rect& r) {
        int dark = 0;
        for (int y = r.top + 1; y < r.top + 16; ++y)
            for (int x = r.right - 60; x < r.right - 1; ++x)
                dark += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
        return dark;
    };
    plot.GetChartCtrl().SetEventSink(nullptr);
    const QImage bare = chart->grab().toImage();
    plot.GetChartCtrl().SetEventSink(view.get());
    const QImage stamped = chart->grab().toImage();
    const ChartModel::Rect r = chart->Model().PlotRect();
    ASSERT_GT(r.right - r.left, 100);
    EXPECT_EQ(darkInStampArea(bare, r), 0);
    EXPECT_GT(darkInStampArea(stamped, r), 15);

    // Drawn off screen at another size, the stamp lands in that picture's axes and the window
    // keeps its own layout.
    const QRect geometry = chart->geometry();
    const QImage picture = chart->RenderImage(800, 600);
    EXPECT_EQ(picture.size(), QSize(800, 600));
    EXPECT_EQ(chart->geometry(), geometry);
    EXPECT_EQ(chart->Model().PlotRect().right, r.right);
    EXPECT_EQ(chart->Model().PlotRect().top, r.top);
    int darkTopRight = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 700; x < 800; ++x)
            darkTopRight += qGray(picture.pixel(x, y)) < 110 ? 1 : 0;
    EXPECT_GT(darkTopRight, 15);
}

TEST_F(ViewEventsTest, LegendClickFirstBringsTheClickedPlotsStatisticsCurvesUpToDate)
{
    CMeasurement* m = addMeasurement(doc, 2);
    CPlot& clicked = *view->Plots().GetPlot(0);
    const int c0 = addCurve(clicked, m, 0);
    const int c1 = addCurve(clicked, m, 1);
    clicked.Chart().Series(clicked.Chart().AddSeries(ChartSeries::Line))->name = "Mean";
    // Statistics are not updated automatically (the default): a mean of the curves shown before
    // the click would now be wrong, so it goes.
    clicked.Chart().Series(c0)->active = false;
    fire(*view, ChartEvent::ClickLegend, 0, ChartEvent::LeftButton);
    for (int s = 0; s < clicked.Chart().SeriesCount(); ++s)
        EXPECT_NE(clicked.Chart().Series(s)->name, "Mean");
    EXPECT_EQ(clicked.Chart().SeriesCount(), 2);
    // The visible set after the click is what solo comes back to.
    EXPECT_FALSE(clicked.WasSeriesVisible(clicked.Chart().Series(c0)->name));
    EXPECT_TRUE(clicked.WasSeriesVisible(clicked.Chart().Series(c1)->name));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
