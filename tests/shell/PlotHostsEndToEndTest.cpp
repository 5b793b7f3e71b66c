// What the plot windows ask of the program, as a user reaches it: a three-channel file (1024
// samples at 48 kHz) opened at start, the main frame's commands, and what the other windows, the
// main frame's options and the profile then show: markers linked across windows, the question
// before an automatic refresh, the cursor toggle marking the window's setup as changed, the
// count of open windows and the selection bar after Erase Curves.
#include <cmath>
#include <filesystem>
#include <tuple>

#include "LoopbackFixture.h"
#include "setups/CSetupDlg.h"
#include "app/PlotDialogRunners.h"
#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "plot/CPlotInfo.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"
#include "plotsettings/CRefreshCurvesDlg.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

class PlotHostsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (int id : {int(CAdvancedLayoutSettingsDlg::IDD), int(CRefreshCurvesDlg::IDD)})
            PlotDialogRegistry::Register(id, nullptr);
        std::filesystem::remove(file);
    }

    bool startOnFile()
    {
        file = std::filesystem::temp_directory_path().string() + "/tavelo-hosts-" + std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        return start({file.c_str()}) && view() && document() && document()->GetCurrentMeasurement();
    }

    static CPlotWindowView* viewOf(CMDIChildWnd* child)
    {
        return child ? dynamic_cast<CPlotWindowView*>(child->GetActiveView()) : nullptr;
    }

    // The first visible plot of the window of that type that shows a curve, or null.
    static CPlot* plotOfType(CPlotWindowView& v, int type)
    {
        for (int i = 0; i < v.Plots().GetCount(); ++i) {
            CPlot* p = v.Plots().GetPlot(i);
            if (v.IsPlotShown(i) && CPlotInfo::GetPlotType(p->GetPlotInfo()) == type && p->CountCurves() > 0)
                return p;
        }
        return nullptr;
    }

    // The x value of the plot's marker, NaN without one.
    static double markerX(CPlot& p)
    {
        const ChartTool* t = p.Chart().Tool(p.FindCursorTool(0));
        return t ? t->x : std::nan("");
    }

    // The user drags the marker of the plot to x and lets go.
    static void dragMarker(CPlot& p, double x)
    {
        ChartTool* t = p.Chart().Tool(p.FindCursorTool(0));
        ASSERT_NE(t, nullptr);
        t->x = x;
        p.Chart().Invalidate();   // the chart redraws a tool as it is dragged
        p.OnMouseUp(1, 0, 0, 0);
    }

    // The curve the plot's marker sits on.
    static const ChartSeries* markedCurve(CPlot& p)
    {
        const ChartTool* t = p.Chart().Tool(p.FindCursorTool(0));
        return t ? p.Chart().Series(t->series) : nullptr;
    }

    // The x value of the point of the marked curve nearest to x.
    static double nearestX(CPlot& p, double x)
    {
        const ChartSeries* s = markedCurve(p);
        double best = std::nan("");
        if (!s)
            return best;
        for (int k = 0; k < s->Count(); ++k)
            if (std::isnan(best) || std::fabs(s->XValue(k) - x) < std::fabs(best - x))
                best = s->XValue(k);
        return best;
    }

    void expectNoProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }

    std::string file;
};

TEST_F(PlotHostsTest, LinkedMarkersFollowInTheOtherWindowWhileTheOptionIsTicked)
{
    using A = CAdvancedLayoutSettingsDlg;
    ASSERT_TRUE(startOnFile());
    CMDIChildWnd* first = frame()->MDIGetActive();
    script.on(CSetupDlg::IDD).press(IDCANCEL);   // the new window keeps the first one's setup
    app->OnWindowNew();
    tavelo_test::handlePosted();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    CMDIChildWnd* second = frame()->MDIGetActive();
    ASSERT_NE(first, second);
    CPlotWindowView* a = viewOf(first);
    CPlotWindowView* b = viewOf(second);
    ASSERT_TRUE(a && b);

    // Both windows show the file's response in a plot of the same type, each with its marker: the
    // second cursor, which Plot > Layout > Marker adds to the cursor of Plot > Layout > Cursor.
    const int type = CPlotInfo::GetPlotType(a->Plots().GetActivePlot()->GetPlotInfo());
    CPlot* pa = plotOfType(*a, type);
    CPlot* pb = plotOfType(*b, type);
    ASSERT_TRUE(pa && pb) << "type " << type;
    for (auto [child, view, plot] : {std::tuple{first, a, pa}, std::tuple{second, b, pb}}) {
        child->MDIActivate();
        tavelo_test::handlePosted();
        view->SetActivePlot(plot->GetIndex(), false);
        ASSERT_TRUE(frame()->ExecuteCommand(33038));
        ASSERT_TRUE(frame()->ExecuteCommand(33271));
        ASSERT_GE(plot->FindCursorTool(0), 0);
    }
    const ChartSeries* curve = markedCurve(*pa);
    ASSERT_TRUE(curve && curve->Count() > 2);
    const double xs = curve->XValue(0);
    const double xe = curve->XValue(curve->Count() - 1);
    const double target = xs + (xe - xs) * 0.3;
    const double other = xs + (xe - xs) * 0.7;

    // Ticked in the Advanced Layout of one window (Plot > Layout > Advanced...).
    first->MDIActivate();
    script.on(A::IDD).inspect([](CDialog& d) { EXPECT_FALSE(d.IsDlgButtonChecked(A::IDC_LINK_MARKERS)); })
        .check(A::IDC_LINK_MARKERS)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32828));
    EXPECT_EQ(frame()->GetMarkerLink(), 1);
    // Opened again, from the other window, it shows the tick; Cancel keeps it.
    second->MDIActivate();
    script.on(A::IDD).inspect([](CDialog& d) { EXPECT_TRUE(d.IsDlgButtonChecked(A::IDC_LINK_MARKERS)); }).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32828));
    EXPECT_EQ(frame()->GetMarkerLink(), 1);

    // The marker let go in one window stands at the same place in the other.
    dragMarker(*pa, target);
    EXPECT_DOUBLE_EQ(markerX(*pb), nearestX(*pb, markerX(*pa)));
    EXPECT_NEAR(markerX(*pb), target, (xe - xs) / 100);
    grabScreen("hosts_linked_markers.png");

    // Unticked, the other window's marker stays where it was.
    script.on(A::IDD).check(A::IDC_LINK_MARKERS, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32828));
    EXPECT_EQ(frame()->GetMarkerLink(), 0);
    const double before = markerX(*pb);
    dragMarker(*pa, other);
    EXPECT_DOUBLE_EQ(markerX(*pb), before);
    expectNoProblems();
}

TEST_F(PlotHostsTest, TheRefreshQuestionComesBeforeAnAutomaticRefreshUntilTheUserUnticksIt)
{
    using R = CRefreshCurvesDlg;
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* v = view();
    v->m_bAutoRefresh = true;
    frame()->m_nAskToRefreshPlot = 1;
    const int type = CPlotInfo::GetPlotType(v->Plots().GetActivePlot()->GetPlotInfo());

    // Asked: the dialog names the plot type and shows the option ticked; unticked there, the
    // option goes off in the main frame and in the profile.
    CString caption;
    int shownTicked = -1;
    script.on(R::IDD)
        .inspect([&](CDialog& d) {
            d.GetWindowText(caption);
            shownTicked = d.IsDlgButtonChecked(R::IDC_DISPLAY_BEFORE);
            grabScreen("hosts_refresh_question.png");
        })
        .check(R::IDC_DISPLAY_BEFORE, 0)
        .press(IDOK);
    v->RefreshPlotsOfType(type, false);
    EXPECT_EQ(script.opened(R::IDD), 1);
    EXPECT_EQ(caption, CString("Refresh curve(s) in ") + CPlotInfo::TypeName(type) + " Plot");
    EXPECT_EQ(shownTicked, 1);
    EXPECT_EQ(frame()->m_nAskToRefreshPlot, 0);
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "AskToRefreshPlot", 1), 0);

    // The next refresh goes on without a question.
    v->RefreshPlotsOfType(type, false);
    EXPECT_EQ(script.opened(R::IDD), 1);

    // The window's own refresh dialog (Plot > Refresh...) shows the option too and turns it on.
    script.on(R::IDD).inspect([&](CDialog& d) { shownTicked = d.IsDlgButtonChecked(R::IDC_DISPLAY_BEFORE); })
        .check(R::IDC_DISPLAY_BEFORE)
        .press(IDOK);
    EXPECT_EQ(v->RunDialog(R::IDD), IDOK);
    EXPECT_EQ(shownTicked, 0);
    EXPECT_EQ(frame()->m_nAskToRefreshPlot, 1);
    expectNoProblems();
}

TEST_F(PlotHostsTest, ChartToolsMarkTheWindowAndWindowsAreCounted)
{
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* v = view();
    const int open = frame()->m_nOpenPlotWindows;
    EXPECT_EQ(open, static_cast<int>(app->GetMainDocumentFrames().size()));

    // The cursor switched on is a change of the window's layout: its title gets " *".
    v->m_strSetupName = "Hosts";
    v->SetFrameTitle(v->BuildPlotWindowTitle(v->GetActivePlotChannel()));
    CString title;
    frame()->MDIGetActive()->GetWindowText(title);
    ASSERT_EQ(title.Find(" *"), -1) << title.str();
    ASSERT_TRUE(frame()->ExecuteCommand(33038));
    frame()->MDIGetActive()->GetWindowText(title);
    EXPECT_GE(title.Find(" *"), 0) << title.str();

    // A second window counts, and closing it counts down again.
    app->OnWindowNew();
    tavelo_test::handlePosted();
    EXPECT_EQ(frame()->m_nOpenPlotWindows, open + 1);
    PlotViewHost::Current().CloseView(*view());
    tavelo_test::spinUntil([&] { return frame()->m_nOpenPlotWindows == open; }, 2000);
    EXPECT_EQ(frame()->m_nOpenPlotWindows, open);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
