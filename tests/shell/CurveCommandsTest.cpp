// The plot window's curve commands as the program's main frame executes them after a run through
// the virtual loopback card: solo and back, the overlay and refresh options, clearing the measured
// measurement from memory, and the erase command once the program has its dialog.
#include <QAction>

#include "LoopbackFixture.h"
#include "charts/CPlot.h"
#include "core/ui/CTaveloDoc.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

class CurveCommandsTest : public LoopbackShellTest {
protected:
    bool checked(unsigned id)
    {
        frame()->UpdateAllCommandUI();
        QAction* a = frame()->GetCommandAction(id);
        return a && a->isChecked();
    }
    bool enabled(unsigned id)
    {
        frame()->UpdateAllCommandUI();
        return frame()->IsCommandEnabled(id);
    }
};

TEST_F(CurveCommandsTest, PlotOptionsToggleFromTheMenus)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    ASSERT_GT(chart.SeriesCount(), 0);

    // Solo (Alt+1) hides every curve but the measured one and brings back what was shown.
    const bool overlayBefore = checked(32851);
    ASSERT_TRUE(frame()->ExecuteCommand(32997));
    EXPECT_TRUE(checked(32997));
    const int routed = v->FindActiveCurve();
    ASSERT_GE(routed, 0);
    ASSERT_TRUE(chart.Series(routed)->active);
    ASSERT_TRUE(frame()->ExecuteCommand(32997));
    EXPECT_FALSE(checked(32997));
    for (int i = 0; i < chart.SeriesCount(); ++i)
        EXPECT_TRUE(chart.Series(i)->active) << i;

    // Overlay and white background flip and show their state.
    ASSERT_TRUE(frame()->ExecuteCommand(32851));
    EXPECT_NE(checked(32851), overlayBefore);
    const bool white = v->m_bWhiteBackground;
    ASSERT_TRUE(frame()->ExecuteCommand(32899));
    EXPECT_NE(v->m_bWhiteBackground, white);
    EXPECT_EQ(checked(32899), !white);

    // Dialogs the program does not have are offered disabled.
    if (!PlotDialogRegistry::Has(CTaveloView::IDD_ERASE_CURVES)) {
        EXPECT_FALSE(enabled(32961));
    }
}

TEST_F(CurveCommandsTest, EraseCurvesThroughTheMenuWithTheProgramsDialog)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    ASSERT_GT(chart.SeriesCount(), 0);
    PlotDialogRegistry::Register(CTaveloView::IDD_ERASE_CURVES, [](CTaveloView& view, int) {
        view.m_erase.which = 2;
        return IDOK;
    });
    EXPECT_TRUE(enabled(32961));
    EXPECT_TRUE(frame()->ExecuteCommand(32961));
    PlotDialogRegistry::Register(CTaveloView::IDD_ERASE_CURVES, nullptr);
    EXPECT_EQ(chart.SeriesCount(), 0);
}

TEST_F(CurveCommandsTest, ClearActiveMeasurementAsksAndRemovesIt)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->GetActivePlotChannel().measurement, nullptr);
    ASSERT_TRUE(enabled(33163));
    const size_t before = v->GetTaveloDoc()->GetMeasurements().size();

    prompts.queue(IDYES);
    ASSERT_TRUE(frame()->ExecuteCommand(33163));
    EXPECT_EQ(v->GetTaveloDoc()->GetMeasurements().size(), before - 1);
    EXPECT_EQ(v->GetActivePlotChannel().measurement, nullptr);
    EXPECT_EQ(v->Plots().GetActivePlot()->CountCurves(), 0);
    EXPECT_FALSE(enabled(33163));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
