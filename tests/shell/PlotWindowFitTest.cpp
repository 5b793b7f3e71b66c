// The charts of a plot window fill it and follow its size: on first show, after a resize, when
// maximised and restored, with one plot and with three; and a second window opened on the main
// document (Window > New Window) shows the measurement already in it. All through the real main
// frame, after a run through the virtual loopback card.
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>
#include <string>

#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CMDIChildWnd.h"
#include "shell/CPlotWindowView.h"
#include "LoopbackFixture.h"

namespace {
namespace TAVELO_UNITY_ID {

// Pixels a chart keeps between its edge and its plot area for the axis labels and titles; the
// tick labels may change width a little as the scale changes with the size.
constexpr int kMarginSlack = 6;

class PlotWindowFitTest : public LoopbackShellTest {
protected:
    CMDIChildWnd* child() const { return frame()->MDIGetActive(); }
    QMdiSubWindow* sub() const { return child()->GetSubWindow(); }
    static void settle() { tavelo_test::handlePosted(); }

    // Two channels of MLS (order 12, 4 averages), F2, and the event loop until the response is in.
    bool measure()
    {
        chooseMls();
        const bool ended = LoopbackShellTest::measure();
        settle();
        return ended && CMeasurementEngine::Instance().abortText.IsEmpty();
    }

    static QRect chartRect(CPlotWindowView* v, int plot) { return v->Plots().GetPlot(plot)->GetChartCtrl().m_hWnd->geometry(); }
    // The plot area (inside the axes) of a chart, in the chart's own pixels.
    static QRect plotArea(CPlotWindowView* v, int plot)
    {
        return v->Plots().GetPlot(plot)->GetChartCtrl().Widget()->axisRect()->rect();
    }
    struct Margins {
        int left, top, right, bottom;
    };
    static Margins margins(CPlotWindowView* v, int plot)
    {
        const QRect c = chartRect(v, plot);
        const QRect a = plotArea(v, plot);
        // A legend beside the axes (its default place) has its own column: room for the curve
        // names, not margin the chart wastes.
        const QCPLegend* legend = v->Plots().GetPlot(plot)->GetChartCtrl().Widget()->legend;
        const int legendColumn =
            legend && legend->visible() && legend->outerRect().left() >= a.left() + a.width() ? legend->outerRect().width() : 0;
        return {a.left(), a.top(), c.width() - (a.left() + a.width()) - legendColumn, c.height() - (a.top() + a.height())};
    }

    // Expected chart rectangles (left, top, right, bottom exclusive) in a client of w x h: one plot
    // takes the whole client, three lie two on top and one across the bottom, 5 pixels in.
    static std::vector<QRect> expectedCharts(int plots, int w, int h)
    {
        auto rect = [](int l, int t, int r, int b) { return QRect(l + 5, t + 5, r - l - 10, b - t - 10); };
        if (plots == 1)
            return {rect(0, 0, w, h)};
        const int half = h / 2;
        const int middle = static_cast<int>(w / 2.0);
        return {rect(0, 0, middle, half), rect(middle, 0, static_cast<int>(middle + w / 2.0), half),
                rect(0, half, w, 2 * half)};
    }

    // Every shown chart where the layout puts it in the view's present client, its plot area inside
    // it with the margins it had at `reference` (within the slack), and the chart's model knowing it.
    void expectFilled(const char* when, int plots, const std::vector<Margins>& reference)
    {
        SCOPED_TRACE(when);
        CPlotWindowView* v = view();
        ASSERT_NE(v, nullptr);
        // The view is the window's content: it fills the sub-window inside its frame and caption.
        const QRect content = sub()->contentsRect();
        const QSize client = v->m_hWnd->size();
        EXPECT_LE(std::abs(client.width() - content.width()), 2) << content.width() << " " << client.width();
        EXPECT_LE(std::abs(client.height() - content.height()), 30) << content.height() << " " << client.height();
        ASSERT_EQ(v->GetVisiblePlotCount(), plots);
        const std::vector<QRect> expected = expectedCharts(plots, client.width(), client.height());
        for (int i = 0; i < plots; ++i) {
            SCOPED_TRACE("plot " + std::to_string(i));
            EXPECT_EQ(chartRect(v, i), expected[static_cast<size_t>(i)]);
            const Margins m = margins(v, i);
            EXPECT_GE(m.left, 0);
            EXPECT_GE(m.top, 0);
            EXPECT_GE(m.right, 0);
            EXPECT_GE(m.bottom, 0);
            if (static_cast<size_t>(i) < reference.size()) {
                const Margins& r = reference[static_cast<size_t>(i)];
                EXPECT_NEAR(m.left, r.left, kMarginSlack);
                EXPECT_NEAR(m.top, r.top, kMarginSlack);
                EXPECT_NEAR(m.right, r.right, kMarginSlack);
                EXPECT_NEAR(m.bottom, r.bottom, kMarginSlack);
            }
            const ChartModel::Rect& model = v->Plots().GetPlot(i)->Chart().PlotRect();
            const QRect a = plotArea(v, i);
            EXPECT_EQ(model.left, a.left());
            EXPECT_EQ(model.right, a.left() + a.width());
        }
    }
    std::vector<Margins> currentMargins(int plots)
    {
        std::vector<Margins> out;
        for (int i = 0; i < plots; ++i)
            out.push_back(margins(view(), i));
        return out;
    }

    void saveScreenshot(const QString& name)
    {
        const char* dir = std::getenv("TAVELO_PLOT_WINDOW_SCREENSHOTS");
        if (!dir || !*dir)
            return;
        EXPECT_TRUE(screenPicture().save(QDir(QString::fromUtf8(dir)).filePath(name)));
    }
};

TEST_F(PlotWindowFitTest, TheChartsFillThePlotWindowWhenShownResizedMaximisedAndRestored)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 2);

    // As the window first shows: its plot area takes most of the chart (room for the axes only).
    expectFilled("first shown", 1, {});
    const std::vector<Margins> axes = currentMargins(1);
    EXPECT_LT(axes[0].left + axes[0].right, 160);
    EXPECT_LT(axes[0].top + axes[0].bottom, 140);
    saveScreenshot("plot_window_normal.png");

    sub()->resize(sub()->width() + 237, sub()->height() + 151);
    settle();
    expectFilled("resized larger", 1, axes);
    sub()->resize(420, 300);
    settle();
    expectFilled("resized smaller", 1, axes);

    sub()->showMaximized();
    settle();
    ASSERT_TRUE(child()->IsZoomed());
    EXPECT_GT(view()->m_hWnd->width(), frame()->GetMDIArea()->viewport()->width() - 10);
    expectFilled("maximised", 1, axes);
    saveScreenshot("plot_window_maximised.png");

    sub()->showNormal();
    settle();
    expectFilled("restored", 1, axes);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(PlotWindowFitTest, ThreePlotsShareTheWindowAndFollowItsSize)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    view()->PlotTypeSettings().m_nPlotCountChoice = 2;
    view()->ApplyPlotLayout();
    settle();
    expectFilled("three plots", 3, {});
    const std::vector<Margins> axes = currentMargins(3);
    sub()->resize(sub()->width() + 301, sub()->height() + 173);
    settle();
    expectFilled("three plots, resized", 3, axes);
    sub()->showMaximized();
    settle();
    expectFilled("three plots, maximised", 3, axes);
    // Back to one plot: it takes the whole window again.
    view()->PlotTypeSettings().m_nPlotCountChoice = 0;
    view()->ApplyPlotLayout();
    settle();
    expectFilled("one plot again", 1, {});
}

TEST_F(PlotWindowFitTest, NewWindowOnADocumentWithAMeasurementShowsItsCurves)
{
    ASSERT_TRUE(start());
    CPlotWindowView* first = view();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    const ChartModel& before = first->Plots().GetPlot(0)->Chart();
    ASSERT_EQ(first->Plots().GetPlot(0)->CountCurves(), 2);

    ASSERT_TRUE(frame()->ExecuteCommand(57600));
    settle();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    CPlotWindowView* second = view();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // The same curves as the window it was opened from, point for point.
    const ChartModel& after = second->Plots().GetPlot(0)->Chart();
    // (the curves come first; the time window drawn over them follows)
    ASSERT_EQ(second->Plots().GetPlot(0)->CountCurves(), 2);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("series " + std::to_string(s));
        ASSERT_FALSE(after.Series(s)->YValues().empty());
        EXPECT_EQ(after.Series(s)->XValues(), before.Series(s)->XValues());
        EXPECT_EQ(after.Series(s)->YValues(), before.Series(s)->YValues());
    }
    // Its title names the measurement, as the first window's does.
    const std::string caption = sub()->windowTitle().toStdString();
    EXPECT_NE(caption.find("Measurement" + std::to_string(m->GetSequenceNumber())), std::string::npos) << caption;
    expectFilled("second window", 1, {});
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
