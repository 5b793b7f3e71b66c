// A new user's first look at one loopback run: the active plot is switched through the plot
// types a loudspeaker measurement is read in, each showing its curve, with the main frame's
// toolbar of that type (and only that one) beside it.
#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CComboBox.h"
#include "shell/CZoomDialogBar.h"
#include "platform/StoredPath.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotDialogRegistry.h"

namespace {

constexpr unsigned kPlotTypeCommand = 32845;

class PlotTypeSwitchTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }
    // The plot-type toolbars (time, frequency, phase, waterfall) that show now.
    std::vector<int> shownTypeToolbars()
    {
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i)
            if (frame()->GetPlotTypeToolbarAt(i)->IsBarVisible())
                shown.push_back(i);
        return shown;
    }
};

}  // namespace

TEST_F(PlotTypeSwitchTest, OneRunIsShownAsEachPlotTypeWithItsOwnToolbar)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_TRUE(frame()->IsCommandEnabled(kPlotTypeCommand));
    // The user shows the plot-type toolbar once; from then on it follows the active plot.
    if (!frame()->GetPlotTypeToolbar()->IsBarVisible()) {
        ASSERT_TRUE(frame()->ExecuteCommand(32977));
    }

    struct Step {
        const char* what;
        int type;
        int toolbar;
    };
    const std::vector<Step> steps = {
        {"impulse response", 0, 0}, {"frequency response", 4, 1}, {"phase", 5, 2},
        {"group delay", 6, 2},      {"energy-time curve", 2, 0}, {"step response", 1, 0},
        {"frequency response again", 4, 1},
    };
    using D = CPlotTypeDlg;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        script.on(D::IDD).select(D::IDC_PLOT_COUNT, 0).select(D::IDC_ROW_TYPE + 0, s.type).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
        CPlot* plot = view()->Plots().GetActivePlot();
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(plot->GetPlotInfo(), nullptr);
        EXPECT_EQ(plot->GetPlotInfo()->GetPlotType(), s.type);
        // The run's curve, with values to see.
        std::vector<CChannelRef> curves;
        plot->GetCurveList(curves);
        EXPECT_FALSE(curves.empty());
        const ChartModel& chart = plot->Chart();
        bool finite = false;
        for (int i = 0; i < chart.SeriesCount(); ++i)
            for (double y : chart.Series(i)->YValues())
                finite = finite || std::isfinite(y);
        EXPECT_TRUE(finite);
        EXPECT_EQ(shownTypeToolbars(), std::vector<int>{s.toolbar});
    }
    // With TAVELO_SCREENSHOT set, a picture of the program at the last step.
    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(path)));
    }
}

// The floating plot-type toolbar follows each change of the active plot's type at once: the one
// toolbar shown is the new type's, titled with it, floating where the last one stood.
TEST_F(PlotTypeSwitchTest, TheFloatingToolbarNamesTheNewTypeAtOnceAfterEachChange)
{
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    if (!frame()->GetPlotTypeToolbar()->IsBarVisible()) {
        ASSERT_TRUE(frame()->ExecuteCommand(32977));
    }
    const CRect main = frame()->GetMainWindowRect();
    frame()->FloatControlBar(frame()->GetPlotTypeToolbar(), CPoint(main.left + 400, main.top + 300), CBRS_ALIGN_TOP);
    tavelo_test::handlePosted();
    const CRect place = frame()->GetPlotTypeToolbar()->GetBarRect();

    CZoomDialogBar& zoom = *frame()->GetZoomBar();
    auto* types = static_cast<CComboBox*>(zoom.GetDlgItem(CZoomDialogBar::IDC_PLOT_TYPE));
    ASSERT_NE(types, nullptr);
    const struct {
        int type;
        const char* title;
    } steps[] = {{4, "Plot Type Toolbar (Frequency)"}, {5, "Plot Type Toolbar (Phase)"},
                 {7, "Plot Type Toolbar (Waterfall)"}, {0, "Plot Type Toolbar (Time)"},
                 {6, "Plot Type Toolbar (Phase)"},     {2, "Plot Type Toolbar (Time)"},
                 {4, "Plot Type Toolbar (Frequency)"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        int index = -1;
        for (int i = 0; i < types->GetCount(); ++i)
            if (static_cast<int>(types->GetItemData(i)) == step.type)
                index = i;
        ASSERT_GE(index, 0);
        types->SetCurSel(index);
        zoom.SendMessage(WM_COMMAND, MAKEWPARAM(CZoomDialogBar::IDC_PLOT_TYPE, CBN_SELCHANGE), 0);
        ASSERT_EQ(v->GetPlotType(v->Plots().GetActiveIndex()), step.type);
        const std::vector<int> shown = shownTypeToolbars();
        ASSERT_EQ(shown.size(), 1u);
        CComboToolBar* bar = frame()->GetPlotTypeToolbarAt(shown[0]);
        EXPECT_EQ(bar, frame()->GetPlotTypeToolbar());
        EXPECT_EQ(bar->GetBarTitle(), CString(step.title));
        EXPECT_EQ(bar->GetDockWidget()->windowTitle().toStdString(), step.title);
        EXPECT_TRUE(bar->IsFloating());
        EXPECT_EQ(bar->GetBarRect().TopLeft(), place.TopLeft());
        // Wide enough for every button: nothing goes behind the toolbar's overflow button.
        for (QToolButton* b : bar->GetToolBarCtrl()->findChildren<QToolButton*>())
            if (b->objectName() == "qt_toolbar_ext_button") {
                EXPECT_FALSE(b->isVisible());
            }
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR")) {
            tavelo_test::letTheScreenDraw(200);
            screenPicture().save(QString::fromUtf8(dir) + "/plot_type_toolbar_title_" + QString::number(step.type) + ".png");
        }
    }

    // Two plots of other types from Plot > Plot Type, then a click from one plot into the other.
    RegisterPlotDialogRunners();
    using D = CPlotTypeDlg;
    script.on(D::IDD).select(D::IDC_PLOT_COUNT, 1).select(D::IDC_ROW_TYPE + 0, 5).select(D::IDC_ROW_TYPE + 1, 7).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
    auto shownTitle = [&] {
        const std::vector<int> shown = shownTypeToolbars();
        return shown.size() == 1 ? frame()->GetPlotTypeToolbarAt(shown[0])->GetBarTitle().str() : std::string("none or several");
    };
    v->SetActivePlot(0, false);
    EXPECT_EQ(shownTitle(), "Plot Type Toolbar (Phase)");
    v->SetActivePlot(1, false);
    EXPECT_EQ(shownTitle(), "Plot Type Toolbar (Waterfall)");
    v->SetActivePlot(0, false);
    EXPECT_EQ(shownTitle(), "Plot Type Toolbar (Phase)");

    // A second window on the time data, then back to the first.
    CMDIChildWnd* first = frame()->MDIGetActive();
    ASSERT_TRUE(frame()->ExecuteCommand(57600));
    tavelo_test::handlePosted();
    ASSERT_NE(frame()->MDIGetActive(), first);
    script.on(D::IDD).select(D::IDC_PLOT_COUNT, 0).select(D::IDC_ROW_TYPE + 0, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
    EXPECT_EQ(shownTitle(), "Plot Type Toolbar (Time)");
    first->MDIActivate();
    tavelo_test::handlePosted();
    EXPECT_EQ(shownTitle(), "Plot Type Toolbar (Phase)");
}

// A new user's frequency response: the audible range on a log axis, and the loopback's flat
// response (about 1e-5 dB of ripple) as a flat line, not its ripple stretched over the height.
TEST_F(PlotTypeSwitchTest, AFrequencyResponseShowsDbOverTheAudibleRangeOnALogAxis)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure());
    using D = CPlotTypeDlg;
    script.on(D::IDD).select(D::IDC_PLOT_COUNT, 0).select(D::IDC_ROW_TYPE + 0, 4).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
    const ChartModel& chart = view()->Plots().GetActivePlot()->Chart();
    EXPECT_TRUE(chart.Axis(ChartAxis::Bottom)->logarithmic);
    double lo = 0, hi = 0;
    chart.AxisRange(ChartAxis::Bottom, &lo, &hi);
    EXPECT_NEAR(lo, 20.0, 1e-9);
    EXPECT_NEAR(hi, 20000.0, 1e-6);
    chart.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_GE(hi - lo, 1.0);
}

// Closing a plot window leaves its state behind: its temporary setup under its own name, which
// the next window opened on the document picks up.
TEST_F(PlotTypeSwitchTest, AClosedWindowLeavesItsTemporarySetupBehind)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window: the first may then close
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    CPlotWindowView* closing = view();
    ASSERT_NE(closing, nullptr);
    const std::string path = StoredPath::Resolve(closing->GetTempSetupPath("temp").str());
    std::filesystem::remove(path);
    // A state of its own to leave: three plots.
    closing->PlotTypeSettings().m_nPlotCountChoice = 2;
    closing->ApplyPlotLayout();
    frame()->MDIGetActive()->SendMessage(WM_CLOSE);
    tavelo_test::handlePosted();
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
}
