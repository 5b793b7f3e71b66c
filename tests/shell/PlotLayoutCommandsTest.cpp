// The plot window's layout and axis commands after a run through the virtual loopback card, as the
// menu items and tool buttons of the program's main frame execute them: the log axis of the
// active plot, grid lines hidden and shown again on a lower plot, the layout toggles marking the
// window's setup as modified.
#include <QAction>

#include "LoopbackFixture.h"
#include "charts/CPlot.h"
#include "core/ui/ShowHelpTopic.h"
#include "plot/ShortWindowResponse.h"
#include "framework/AfxFrameResources.h"

namespace {
namespace TAVELO_UNITY_ID {

class PlotLayoutCommandsTest : public LoopbackShellTest {
protected:
    bool checked(unsigned id)
    {
        frame()->UpdateAllCommandUI();
        QAction* a = frame()->GetCommandAction(id);
        return a && a->isChecked();
    }
    static bool inPlotMenu(unsigned id)
    {
        const std::vector<unsigned> ids = AfxMenuCommandIds(*AfxFindMenu(129));
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(PlotLayoutCommandsTest, LogAxisCommandMakesTheActivePlotsHorizontalAxisLogarithmic)
{
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->PlotTypeSettings().m_nPlotCountChoice = 1;   // impulse response and frequency response
    v->PlotTypeSettings().SetPlotType(1, 4);
    v->m_settings.freqResponse.xAxis = 0;           // linear frequency axis
    v->ApplyPlotLayout();
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();

    // The time-data plot has no log frequency axis to offer.
    v->SetActivePlot(0, false);
    EXPECT_FALSE(frame()->ExecuteCommand(32924));
    EXPECT_FALSE(v->Plots().GetPlot(0)->Chart().Axis(ChartAxis::Bottom)->logarithmic);

    v->SetActivePlot(1, false);
    ChartAxis& bottom = *v->Plots().GetPlot(1)->Chart().Axis(ChartAxis::Bottom);
    ASSERT_FALSE(bottom.logarithmic);
    EXPECT_FALSE(checked(32924));
    ASSERT_TRUE(frame()->ExecuteCommand(32924));
    EXPECT_TRUE(bottom.logarithmic);
    ASSERT_GT(v->Plots().GetPlot(1)->Chart().SeriesCount(), 0);
    double lo = 0, hi = 0;
    v->Plots().GetPlot(1)->Chart().AxisRange(ChartAxis::Bottom, &lo, &hi);
    EXPECT_GT(lo, 0);
    EXPECT_NEAR(hi, 24000, 1) << "the spectrum up to half the sampling rate stays in view";
    EXPECT_EQ(bottom.minorTickCount, 8);
    EXPECT_EQ(v->m_settings.freqResponse.xAxis, 1) << "the next frequency response is drawn on a log axis too";
    EXPECT_TRUE(checked(32924));

    ASSERT_TRUE(frame()->ExecuteCommand(32924));
    EXPECT_FALSE(bottom.logarithmic);
    EXPECT_EQ(v->m_settings.freqResponse.xAxis, 0);
    EXPECT_FALSE(checked(32924));
}

TEST_F(PlotLayoutCommandsTest, GridLinesOffAndOnOnTheFourthPlotAreShownAgain)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inPlotMenu(32970));
    v->PlotTypeSettings().m_nPlotCountChoice = 3;
    v->ShowPlots(4);
    v->SetActivePlot(3, false);
    ASSERT_EQ(v->Plots().GetActiveIndex(), 3);
    ChartModel& chart = v->Plots().GetPlot(3)->Chart();
    ASSERT_TRUE(chart.Axis(ChartAxis::Left)->gridVisible);
    ASSERT_TRUE(checked(32970));

    ASSERT_TRUE(frame()->ExecuteCommand(32970));
    EXPECT_FALSE(chart.Axis(ChartAxis::Left)->gridVisible);
    EXPECT_FALSE(chart.Axis(ChartAxis::Bottom)->gridVisible);
    EXPECT_FALSE(checked(32970));
    EXPECT_TRUE(v->GetFrameTitle().Find(" *") >= 0) << v->GetFrameTitle().c_str();

    ASSERT_TRUE(frame()->ExecuteCommand(32970));
    EXPECT_TRUE(chart.Axis(ChartAxis::Left)->gridVisible);
    EXPECT_TRUE(chart.Axis(ChartAxis::Bottom)->gridVisible);
    EXPECT_TRUE(checked(32970));
    // The other plots were not touched.
    EXPECT_TRUE(v->Plots().GetPlot(0)->Chart().Axis(ChartAxis::Left)->gridVisible);
}

TEST_F(PlotLayoutCommandsTest, LayoutTogglesFlipTheActiveChartAndBackAgain)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    struct Toggle {
        unsigned id;
        bool (*state)(ChartModel&);
    };
    const Toggle toggles[] = {
        {32969, [](ChartModel& c) { return c.legend.visible; }},
        {32985, [](ChartModel& c) { return c.TextBlock(22)->visible; }},
        {32986, [](ChartModel& c) { return c.TextBlock(10)->visible; }},
        {33148, [](ChartModel& c) { return c.view3D.enabled; }},
    };
    for (const Toggle& t : toggles) {
        ASSERT_TRUE(inPlotMenu(t.id)) << t.id;
        const bool before = t.state(chart);
        EXPECT_EQ(checked(t.id), before) << t.id;
        ASSERT_TRUE(frame()->ExecuteCommand(t.id)) << t.id;
        EXPECT_NE(t.state(chart), before) << t.id;
        EXPECT_EQ(checked(t.id), !before) << t.id;
        ASSERT_TRUE(frame()->ExecuteCommand(t.id)) << t.id;
        EXPECT_EQ(t.state(chart), before) << t.id;
    }
    EXPECT_TRUE(v->GetFrameTitle().Find(" *") >= 0) << v->GetFrameTitle().c_str();
}

TEST_F(PlotLayoutCommandsTest, CursorValueAndBackgroundColourPointToTheHelpWhenTheChartCannot)
{
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    ASSERT_TRUE(inPlotMenu(33159));
    ASSERT_TRUE(inPlotMenu(33267));
    // The help opens at the topic after the message.
    std::vector<unsigned> topics;
    SetHelpViewer([&](const CString&, unsigned topic) {
        topics.push_back(topic);
        return true;
    });
    auto last = [&] { return prompts.asked().empty() ? std::string() : prompts.asked().back().text.str(); };

    // Without a cursor-value tool the user is told how to add one, and the help opens.
    EXPECT_FALSE(checked(33159));
    ASSERT_TRUE(frame()->ExecuteCommand(33159));
    EXPECT_EQ(last(), "Cursor value tool is not found, it has to be inserted to the plot. Click 'OK' to open the "
                      "help-file that describes how to do this.");
    EXPECT_EQ(topics, std::vector<unsigned>{418});
    // With one, the button switches it on and off.
    const int tool = chart.AddTool(ChartTool::Annotation);
    chart.Tool(tool)->active = false;
    const size_t prompted = prompts.asked().size();
    ASSERT_TRUE(frame()->ExecuteCommand(33159));
    EXPECT_TRUE(chart.Tool(tool)->active);
    EXPECT_TRUE(checked(33159));
    ASSERT_TRUE(frame()->ExecuteCommand(33159));
    EXPECT_FALSE(chart.Tool(tool)->active);
    EXPECT_EQ(prompts.asked().size(), prompted) << prompts.askedTexts();

    ASSERT_TRUE(frame()->ExecuteCommand(33267));
    EXPECT_EQ(last(), "The background color is set from 'Plot->Layout->Edit...'.\nClick 'OK' to open the help-file "
                      "that describes how to do this.");
    EXPECT_EQ(topics, (std::vector<unsigned>{418, 392}));
    SetHelpViewer(nullptr);
}

TEST_F(PlotLayoutCommandsTest, OpenGLButtonReachesOnlyA3DChart)
{
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    EXPECT_FALSE(checked(33040));
    ASSERT_TRUE(frame()->ExecuteCommand(33040));
    EXPECT_TRUE(checked(33040));
    EXPECT_EQ(chart.flags.count("View3D.OpenGL.Active"), 0u) << "a flat chart is left alone";
    ASSERT_TRUE(frame()->ExecuteCommand(33148));   // 3-D view
    ASSERT_TRUE(frame()->ExecuteCommand(33040));
    EXPECT_FALSE(checked(33040));
    EXPECT_EQ(chart.flags["View3D.OpenGL.Active"], 0);
    ASSERT_TRUE(frame()->ExecuteCommand(33040));
    EXPECT_EQ(chart.flags["View3D.OpenGL.Active"], 1);
}

// A picture of the main window after a run: the impulse response with its grid lines hidden and
// the frequency response switched to a log axis and left without a legend.
TEST_F(PlotLayoutCommandsTest, Screenshot)
{
    const char* path = std::getenv("TAVELO_SCREENSHOT");
    if (!path || !*path)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT to a file name to save a picture";
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->PlotTypeSettings().m_nPlotCountChoice = 1;
    v->PlotTypeSettings().SetPlotType(1, 4);
    v->m_settings.freqResponse.xAxis = 0;
    v->ApplyPlotLayout();
    chooseMls();
    ASSERT_TRUE(measure());
    v->SetActivePlot(0, false);
    ASSERT_TRUE(frame()->ExecuteCommand(32970));
    v->SetActivePlot(1, false);
    ASSERT_TRUE(frame()->ExecuteCommand(32924));
    ASSERT_TRUE(frame()->ExecuteCommand(32969));
    frame()->UpdateAllCommandUI();
    tavelo_test::letTheScreenDraw(500);
    QWidget* top = frame()->GetSafeHwnd();
    QPixmap picture = top->screen() ? top->screen()->grabWindow(0) : QPixmap();
    if (picture.isNull() || picture.size().isEmpty())
        picture = top->grab();
    EXPECT_TRUE(picture.save(QString::fromUtf8(path)));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
