// A chart made by a dialog template reports the pointer to its owner with its control id; cursors
// follow and snap; dragging zooms and undoes the zoom.
#include <gtest/gtest.h>

#include <QTest>

#include "chart/ChartEventSink.h"
#include "chart/ui/ChartWidget.h"
#include "framework/CDialogTemplate.h"
#include "framework/QtTestApp.h"

namespace {

// Recorder stores each event in arrival order, except AfterDraw, which it only counts, and only
// when a canvas came with it. A non-zero afterDraws therefore shows the owner was handed something
// to draw on.
struct Recorder : ChartEventSink {
    std::vector<ChartEvent> events;
    int afterDraws = 0;
    void OnChartEvent(const ChartEvent& e, ChartCanvas* canvas) override
    {
        if (e.kind == ChartEvent::AfterDraw) {
            afterDraws += canvas ? 1 : 0;
            return;
        }
        events.push_back(e);
    }
    // Find returns the first event of that kind, as a pointer into events. A later push_back or
    // clear can leave that pointer dangling. The tests subtract events.data() from these pointers
    // to compare arrival order.
    const ChartEvent* Find(int kind) const
    {
        for (const ChartEvent& e : events)
            if (e.kind == kind)
                return &e;
        return nullptr;
    }
};

// Each test gets a chart built from a dialog template as control 10003, holding one line series
// with fixed axes. The recorder is attached before any input arrives.
struct TemplateChart : ::testing::Test {
    QWidget container;
    ChartWidget* chart = nullptr;
    Recorder sink;
    void SetUp() override
    {
        // The window class is registered before Build, which creates the control by kWindowClass.
        ChartWidget::RegisterWindowClass();
        CDialogTemplate t(7001, "Charts", {rc::CONTROL(10003, ChartWidget::kWindowClass)});
        t.Build(&container);
        container.resize(1200, 700);
        // The template names the control after its id, so it is looked up by the string "10003".
        chart = container.findChild<ChartWidget*>("10003");
        ASSERT_NE(chart, nullptr);
        chart->SetEventSink(&sink);
        ChartModel& m = chart->Model();
        ChartSeries& s = *m.Series(m.AddSeries(ChartSeries::Line));
        // These are 101 points with y = x / 100, so the line runs from (0, 0) to (100, 1). For
        // example, x = 40 lies at y = 0.4.
        for (int i = 0; i <= 100; ++i)
            s.AddXY(i, i * 0.01);
        m.legend.visible = false;
        // Fixed ranges of 0..100 and 0..1 keep pixel positions independent of autoscaling, so At
        // and the expected values agree.
        for (int a : {ChartAxis::Bottom, ChartAxis::Left}) {
            ChartAxis& ax = *m.Axis(a);
            ax.automatic = false;
            ax.minimum = 0;
            ax.maximum = a == ChartAxis::Bottom ? 100 : 1;
        }
        container.show();
        // The model's layout is rebuilt only after the data and axes are set and the widget is
        // shown, and At reads positions from that layout.
        chart->Rebuild();
    }
    // At maps a data point to widget pixels through the model's own axis mapping, rounding each
    // coordinate.
    QPoint At(double x, double y) const
    {
        const ChartModel& m = chart->Model();
        return QPoint(static_cast<int>(std::lround(m.CalcPosValue(ChartAxis::Bottom, x))),
                      static_cast<int>(std::lround(m.CalcPosValue(ChartAxis::Left, y))));
    }
};

TEST_F(TemplateChart, PressMoveReleaseReachTheOwnerWithTheControlId)
{
    const QPoint p = At(20, 0.5), q = At(21, 0.5);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseMove(chart, q);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, q);
    const ChartEvent* down = sink.Find(ChartEvent::MouseDown);
    const ChartEvent* move = sink.Find(ChartEvent::MouseMove);
    const ChartEvent* up = sink.Find(ChartEvent::MouseUp);
    ASSERT_TRUE(down && move && up);
    // The difference between two pointers is the index in events, so these checks require down
    // before move before up.
    EXPECT_LT(down - sink.events.data(), move - sink.events.data());
    EXPECT_LT(move - sink.events.data(), up - sink.events.data());
    for (const ChartEvent* e : {down, up}) {
        EXPECT_EQ(e->id, 10003);
        EXPECT_EQ(e->button, ChartEvent::LeftButton);
    }
    EXPECT_EQ(down->x, p.x());
    EXPECT_EQ(down->y, p.y());
    EXPECT_EQ(up->x, q.x());
    EXPECT_EQ(move->id, 10003);
    // A right press is button 2.
    sink.events.clear();
    QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, p);
    QTest::mouseRelease(chart, Qt::RightButton, Qt::NoModifier, p);
    ASSERT_TRUE(sink.Find(ChartEvent::MouseDown));
    EXPECT_EQ(sink.Find(ChartEvent::MouseDown)->button, ChartEvent::RightButton);
    // grab forces a paint, which raises the AfterDraw events.
    chart->grab();   // a paint: the owner draws on the canvas after the chart
    EXPECT_GT(sink.afterDraws, 0);
}

TEST_F(TemplateChart, ClickOnAPointNamesSeriesAndIndex)
{
    // (40, 0.4) lies on point 40 of series 0. (40, 0.9) is far above the line, so it gives a plain
    // Click with no series.
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, At(40, 0.4));
    const ChartEvent* hit = sink.Find(ChartEvent::ClickSeries);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->seriesIndex, 0);
    EXPECT_EQ(hit->valueIndex, 40);
    sink.events.clear();
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, At(40, 0.9));
    EXPECT_FALSE(sink.Find(ChartEvent::ClickSeries));
    EXPECT_TRUE(sink.Find(ChartEvent::Click));
}

TEST_F(TemplateChart, AFollowingCursorSnapsToItsSeries)
{
    ChartModel& m = chart->Model();
    ChartTool& t = *m.Tool(m.AddTool(ChartTool::Cursor));
    t.series = 0;
    t.followMouse = true;
    chart->Rebuild();
    // Half way between the points 30 and 31, well above the line.
    const QPoint p(static_cast<int>(m.CalcPosValue(ChartAxis::Bottom, 30.3)), At(0, 0.9).y());
    QTest::mouseMove(chart, p);
    // The cursor takes the nearest point's own values, x = 30 and y = 30 * 0.01. It does not take
    // the mouse's 30.3 or 0.9.
    EXPECT_EQ(m.Tool(0)->x, 30.0);
    EXPECT_EQ(m.Tool(0)->y, 0.30);
}

TEST_F(TemplateChart, DragDownRightZoomsUpLeftUndoes)
{
    ChartModel& m = chart->Model();
    // a is up and left of b, since a larger y sits higher. Dragging down-right zooms to x 20..60
    // and y 0.2..0.8, within the pixel rounding tolerances.
    const QPoint a = At(20, 0.8), b = At(60, 0.2);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(chart, (a + b) / 2);
    QTest::mouseMove(chart, b);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, b);
    ASSERT_TRUE(sink.Find(ChartEvent::Zoom));
    EXPECT_EQ(sink.Find(ChartEvent::Zoom)->id, 10003);
    const ChartAxis& bottom = *m.Axis(ChartAxis::Bottom);
    EXPECT_NEAR(bottom.minimum, 20, 0.2);
    EXPECT_NEAR(bottom.maximum, 60, 0.2);
    EXPECT_NEAR(m.Axis(ChartAxis::Left)->minimum, 0.2, 0.01);
    EXPECT_NEAR(m.Axis(ChartAxis::Left)->maximum, 0.8, 0.01);

    sink.events.clear();
    // The reverse drag, up-left, fires UndoZoom and restores the fixed 0..100 exactly.
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, b);
    QTest::mouseMove(chart, a);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, a);
    ASSERT_TRUE(sink.Find(ChartEvent::UndoZoom));
    EXPECT_EQ(bottom.minimum, 0);
    EXPECT_EQ(bottom.maximum, 100);
}

TEST_F(TemplateChart, RightDragScrolls)
{
    ChartModel& m = chart->Model();
    // A right drag from x = 50 to x = 40 pulls the data left by 10, so the range becomes 10..110.
    const QPoint a = At(50, 0.5), b = At(40, 0.5);
    QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, a);
    QTest::mouseMove(chart, b, 10);
    QTest::mouseRelease(chart, Qt::RightButton, Qt::NoModifier, b);
    ASSERT_TRUE(sink.Find(ChartEvent::Scroll));
    EXPECT_NEAR(m.Axis(ChartAxis::Bottom)->minimum, 10, 0.2);
    EXPECT_NEAR(m.Axis(ChartAxis::Bottom)->maximum, 110, 0.2);
}

}  // namespace

namespace {

TEST_F(TemplateChart, LegendCheckBoxTogglesTheSeries)
{
    ChartModel& m = chart->Model();
    m.legend.visible = true;
    m.Series(0)->title = "Ch. 1";
    chart->Rebuild();
    // The legend only gets items after the rebuild that follows making it visible.
    ASSERT_GT(chart->legend->itemCount(), 0);
    const QPoint entry = chart->legend->item(0)->rect().center();
    const ChartModel::Rect& lr = m.LegendRect();
    EXPECT_TRUE(entry.x() > lr.left && entry.x() < lr.right && entry.y() > lr.top && entry.y() < lr.bottom);
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, entry);
    EXPECT_FALSE(m.Series(0)->active);
    const ChartEvent* legend = sink.Find(ChartEvent::ClickLegend);
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->id, 10003);
    EXPECT_EQ(legend->seriesIndex, 0);
    // Pending events run before the entry's rect is read again for the second click, which turns
    // the series back on.
    QApplication::processEvents();
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->legend->item(0)->rect().center());
    EXPECT_TRUE(m.Series(0)->active);
}

}  // namespace

namespace {

TEST_F(TemplateChart, TheChartTimerTicksWithTheControlId)
{
    // The timer fires every 20 ms, and spinUntil keeps the event loop running until a Timer event
    // arrives.
    chart->SetTimerEnabled(true, 20);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return sink.Find(ChartEvent::Timer) != nullptr; }));
    EXPECT_EQ(sink.Find(ChartEvent::Timer)->id, 10003);
    chart->SetTimerEnabled(false, 20);
    EXPECT_FALSE(chart->IsTimerEnabled());
}

}  // namespace
