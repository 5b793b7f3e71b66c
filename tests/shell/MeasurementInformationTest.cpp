// "Measurement > Information..." of the plot window through the program's main frame: offered only
// while the active plot shows a measurement, opening the information dialog on the measured
// channel, and telling the user when there is no measurement to describe.
#include <QAction>
#include <algorithm>

#include "LoopbackFixture.h"
#include "core/CChannelRef.h"
#include "core/ui/CMeasurementInfoDlg.h"
#include "framework/AfxFrameResources.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "plot/ShortWindowResponse.h"
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "core/ui/MeasurementCombo.h"
#include "shell/CImpulseSelectDlgBar.h"

namespace {
namespace TAVELO_UNITY_ID {

constexpr unsigned kInformation = 32891;

class MeasurementInformationTest : public LoopbackShellTest {
protected:
    bool enabled(unsigned id)
    {
        frame()->UpdateAllCommandUI();
        return frame()->IsCommandEnabled(id);
    }
    // The curve of a channel in a plot of a window's chart (-1: not drawn there).
    static int curveOf(CPlotWindowView* v, int plot, const CChannelRef& ref)
    {
        const CPlot* p = v->Plots().GetPlot(plot);
        return p ? p->FindCurveIndex(ref) : -1;
    }
};

TEST_F(MeasurementInformationTest, OfferedAfterARunAndShowsTheMeasuredChannel)
{
    ASSERT_TRUE(start());
    const std::vector<unsigned> plotMenu = AfxMenuCommandIds(*AfxFindMenu(129));
    ASSERT_NE(std::find(plotMenu.begin(), plotMenu.end(), kInformation), plotMenu.end());

    // A fresh plot window has nothing to describe.
    EXPECT_FALSE(enabled(kInformation));
    EXPECT_FALSE(frame()->ExecuteCommand(kInformation));
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 0);

    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_NE(view()->GetActivePlotChannel().measurement, nullptr);
    EXPECT_TRUE(enabled(kInformation));

    std::vector<CString> lines;
    script.on(CMeasurementInfoDlg::IDD)
        .inspect([&](CDialog& dlg) { lines = static_cast<CMeasurementInfoDlg&>(dlg).GetLines(); })
        .press(IDOK);
    const size_t asked = prompts.asked().size();
    ASSERT_TRUE(frame()->ExecuteCommand(kInformation));
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 1);
    EXPECT_FALSE(lines.empty()) << "the dialog opens on the measured channel";
    EXPECT_EQ(prompts.asked().size(), asked) << "nothing to complain about with a measurement" << prompts.askedTexts();
    // The window is still there and still offers the command.
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(enabled(kInformation));

    // Called with the routed channel, the frame answers 1 whether the user cancels or not.
    script.on(CMeasurementInfoDlg::IDD).press(IDCANCEL);
    EXPECT_EQ(frame()->ShowMeasurementInfo(view()->GetActivePlotChannel()), 1);
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 2);
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
}

TEST_F(MeasurementInformationTest, WithoutAMeasurementTheUserIsToldAndNoDialogOpens)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    ASSERT_EQ(view()->GetActivePlotChannel().measurement, nullptr);
    const size_t asked = prompts.asked().size();
    EXPECT_EQ(frame()->ShowMeasurementInfo(view()->GetActivePlotChannel()), 0);
    ASSERT_EQ(prompts.asked().size(), asked + 1) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked().back().text.str(), "No active measurement available.");
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 0);
}

// Two windows, each with an impulse plot and a frequency plot, both showing the second of two
// runs (the second window's lower plot its second channel). "Update with selected measurement
// in: All plots" and "&Update and Close" in the first window route the first run to every plot
// of that window and draw it there at once; the selection bar keeps "all plots" as its
// same-measurement flag and shows the choice; the other window is not touched until it comes to
// the front, when its lower plot takes and draws its upper plot's channel. "Active plot" routes
// and draws only the active plot and clears the flag: a window coming to the front keeps its
// plots as they are.
TEST_F(MeasurementInformationTest, UpdateInAllPlotsRoutesEveryPlotOfTheWindowAndTheBarKeepsTheFlag)
{
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    CMDIChildWnd* first = frame()->MDIGetActive();
    app->OnWindowNew();
    tavelo_test::handlePosted();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    CMDIChildWnd* second = frame()->MDIGetActive();
    auto viewOf = [](CMDIChildWnd* c) { return dynamic_cast<CPlotWindowView*>(c->GetActiveView()); };
    CPlotWindowView* a = viewOf(first);
    CPlotWindowView* b = viewOf(second);
    ASSERT_TRUE(a && b && a != b);
    for (CPlotWindowView* v : {a, b}) {
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(1, 4);
        v->ApplyPlotLayout();
    }
    bringToFront(first);
    chooseMls();
    ASSERT_TRUE(measure());
    ASSERT_TRUE(measure());
    ASSERT_EQ(document()->GetMeasurements().size(), 2u);
    CMeasurement* run1 = document()->GetMeasurements()[0];
    CMeasurement* run2 = document()->GetMeasurements()[1];
    for (CPlotWindowView* v : {a, b})
        for (int p = 0; p < 2; ++p)
            ASSERT_EQ(v->PlotChannel(p).measurement, run2) << p;
    ASSERT_EQ(view(), a);
    a->SetActivePlot(0, false);
    // Curves stay when new ones come (overlay): a plot emptied first shows only what is drawn
    // after. The second window's lower plot shows the first run alone.
    auto empty = [](CPlotWindowView* v, int plot) { v->Plots().GetPlot(plot)->RemoveCurvesExceptSnapshots(); };
    b->RouteChannel(1, CChannelRef(run1, 0), false);
    empty(b, 1);
    b->ReplotPlot(1);
    ASSERT_GE(curveOf(b, 1, CChannelRef(run1, 0)), 0);
    ASSERT_LT(curveOf(b, 1, CChannelRef(run2, 0)), 0);
    CImpulseSelectDlgBar* bar = frame()->GetImpulseSelectBar();
    ASSERT_EQ(bar->GetPlotView(), a);
    bar->m_nSame = 0;
    auto barSelection = [&](int id) {
        const CChannelRef* ref = GetSelectedMeasurementItem(static_cast<CComboBox*>(bar->GetDlgItem(id)));
        return ref ? *ref : CChannelRef();
    };

    // The list holds the newest measurement's channels first: run 1's first channel is item 2.
    using D = CMeasurementInfoDlg;
    const CChannelRef pick(run1, 0);
    for (int p = 0; p < 2; ++p)
        empty(a, p);
    CChannelRef chosen;
    script.on(D::IDD)
        .select(D::IDC_MEASUREMENT, 2)
        .select(D::IDC_UPDATE_IN, 1)
        .inspect([&](CDialog& d) {
            const CChannelRef* ref = GetSelectedMeasurementItem(static_cast<CComboBox*>(d.GetDlgItem(D::IDC_MEASUREMENT)));
            if (ref)
                chosen = *ref;
        })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kInformation));
    ASSERT_EQ(chosen, pick);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(a->PlotChannel(p), pick) << "plot " << p;
        EXPECT_GE(curveOf(a, p, pick), 0) << "plot " << p << " draws the choice at once";
    }
    EXPECT_EQ(bar->m_nSame, 1);
    EXPECT_EQ(barSelection(CImpulseSelectDlgBar::IDC_PRIMARY), pick);
    // The other window was not asked: it still shows what it showed.
    EXPECT_EQ(b->PlotChannel(0), CChannelRef(run2, 0));
    EXPECT_EQ(b->PlotChannel(1), CChannelRef(run1, 0));
    EXPECT_LT(curveOf(b, 1, CChannelRef(run2, 0)), 0);

    // In front, it follows the flag: both plots show (and draw) its upper plot's channel.
    bringToFront(second);
    ASSERT_EQ(bar->GetPlotView(), b);
    EXPECT_EQ(b->PlotChannel(0), CChannelRef(run2, 0));
    EXPECT_EQ(b->PlotChannel(1), CChannelRef(run2, 0));
    EXPECT_GE(curveOf(b, 1, CChannelRef(run2, 0)), 0) << "the lower plot draws its new channel at once";
    EXPECT_EQ(barSelection(CImpulseSelectDlgBar::IDC_PRIMARY), CChannelRef(run2, 0));
    grabScreen("measurement_information_all_plots.png");
    bringToFront(first);
    ASSERT_EQ(bar->GetPlotView(), a);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(a->PlotChannel(p), pick) << "plot " << p;

    // "Active plot": only the active plot of the window takes the choice, and the flag goes.
    a->SetActivePlot(1, false);
    empty(a, 1);
    script.on(D::IDD).select(D::IDC_MEASUREMENT, 0).select(D::IDC_UPDATE_IN, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kInformation));
    EXPECT_EQ(bar->m_nSame, 0);
    EXPECT_EQ(a->PlotChannel(1), CChannelRef(run2, 0));
    EXPECT_GE(curveOf(a, 1, CChannelRef(run2, 0)), 0);
    EXPECT_EQ(a->PlotChannel(0), pick);
    EXPECT_LT(curveOf(a, 0, CChannelRef(run2, 0)), 0);
    EXPECT_EQ(barSelection(CImpulseSelectDlgBar::IDC_PRIMARY), pick);
    EXPECT_EQ(barSelection(CImpulseSelectDlgBar::IDC_SECONDARY), CChannelRef(run2, 0));
    // Without the flag the window in front keeps its plots' channels.
    b->RouteChannel(1, CChannelRef(run1, 0), false);
    bringToFront(second);
    ASSERT_EQ(bar->GetPlotView(), b);
    EXPECT_EQ(b->PlotChannel(0), CChannelRef(run2, 0));
    EXPECT_EQ(b->PlotChannel(1), CChannelRef(run1, 0));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
