// The "Measurement Selection" bar with the same measurement in both lists, after two runs through
// the virtual loopback card: a new primary measurement asks the add-curve question once for all
// plots when new curves are added through it (Cancel leaves the plots as they were), and the same
// button marks the measurement setup as changed.
#include <QAbstractButton>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "app/PlotDialogRunnersOverlay.h"
#include "charts/CPlot.h"
#include "framework/CComboBox.h"
#include "plotsettings/COverlaySettingsDlg.h"
#include "setups/CMeasBarSettings.h"
#include "shell/CImpulseSelectDlgBar.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

class SelectionBarSameModeTest : public LoopbackShellTest {
protected:
    CImpulseSelectDlgBar& bar() { return *frame()->GetImpulseSelectBar(); }
    CComboBox* primary() { return static_cast<CComboBox*>(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_PRIMARY)); }
    CPlotWindowView* twoRunsTwoPlotsSame()
    {
        RegisterPlotDialogRunners();
        if (!start())
            return nullptr;
        // The runs plot without the add-curve question.
        PlotViewHost::Current().SetOverlaySettingsBeforePlot(false);
        chooseMls();
        if (!measure() || !measure())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->ShowPlots(2);
        v->ApplyPlotLayout();
        bar().UpdateCombos();
        // Same, as a user sets it.
        if (!bar().m_nSame)
            qobject_cast<QAbstractButton*>(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SAME)->m_hWnd)->click();
        return bar().m_nSame ? v : nullptr;
    }
    // Another entry of the primary list than the one shown.
    int otherPrimary() { return primary()->GetCurSel() == 0 ? 1 : 0; }
    void choosePrimary(int index)
    {
        primary()->SetCurSel(index);
        bar().SendMessage(WM_COMMAND, MAKEWPARAM(CImpulseSelectDlgBar::IDC_PRIMARY, CBN_SELCHANGE), 0);
    }
    std::vector<std::string> curveNames(CPlotWindowView* v, int plot)
    {
        std::vector<std::string> names;
        const ChartModel& chart = v->Plots().GetPlot(plot)->Chart();
        for (int i = 0; i < chart.SeriesCount(); ++i)
            names.push_back(chart.Series(i)->name.str());
        return names;
    }
};

TEST_F(SelectionBarSameModeTest, ANewPrimaryMeasurementAsksTheAddCurveQuestionOnceAndCancelKeepsThePlots)
{
    CPlotWindowView* v = twoRunsTwoPlotsSame();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    PlotViewHost& host = PlotViewHost::Current();
    host.SetOverlaySettingsBeforePlot(true);
    ASSERT_GT(v->Plots().GetPlot(0)->CountCurves(), 0);
    const auto before0 = curveNames(v, 0);
    const auto before1 = curveNames(v, 1);

    script.on(PlotDialogRegistry::kOverlaySettings).press(IDCANCEL);
    choosePrimary(otherPrimary());
    EXPECT_EQ(script.opened(PlotDialogRegistry::kOverlaySettings), 1);
    EXPECT_EQ(curveNames(v, 0), before0) << "Cancel: nothing re-plotted";
    EXPECT_EQ(curveNames(v, 1), before1);
    EXPECT_TRUE(host.OverlaySettingsBeforePlot());

    // OK: both plots are drawn again, without the question for each of them.
    script.on(PlotDialogRegistry::kOverlaySettings).press(IDOK);
    choosePrimary(otherPrimary());
    EXPECT_EQ(script.opened(PlotDialogRegistry::kOverlaySettings), 2) << "asked once for all plots";
    EXPECT_TRUE(host.OverlaySettingsBeforePlot()) << "the option is back after the re-plot";
    EXPECT_EQ(v->PlotChannel(0), v->PlotChannel(1));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
}

TEST_F(SelectionBarSameModeTest, TheSameButtonMarksTheMeasurementSetupChanged)
{
    CPlotWindowView* v = twoRunsTwoPlotsSame();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    // The setup in use as it stands now is the stored one.
    const CString path = frame()->GetMeasSetupPath(frame()->GetMeasSetupName());
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(path));
    EXPECT_FALSE(frame()->UpdateSetupModified());
    auto* same = qobject_cast<QAbstractButton*>(bar().GetDlgItem(CImpulseSelectDlgBar::IDC_SAME)->m_hWnd);
    ASSERT_NE(same, nullptr);
    same->click();
    EXPECT_EQ(bar().m_nSame, 0);
    EXPECT_TRUE(document()->IsSetupModified()) << "the bar's lines differ from the stored setup";
    same->click();
    EXPECT_FALSE(document()->IsSetupModified()) << "back as stored";
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
