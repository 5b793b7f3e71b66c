// "Plot Type/Routing/Test..." in a plot window, through the real main frame: the dialog's choices
// of plot count, plot types and channels decide what the window's plots show.
#include <cmath>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "engine/CMeasurementEngine.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotDialogRegistry.h"

namespace {

constexpr unsigned kPlotTypeCommand = 32845;

class PlotTypeCommandTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }
};

}  // namespace

// Two plots of the frequency response, the first of the delayed half-gain input, the second of
// the loop-back: the curves lie 20*log10(0.5) dB apart at every frequency.
TEST_F(PlotTypeCommandTest, TheDialogSplitsTheChannelsOfARunIntoTwoFrequencyResponsePlots)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 2);
    ASSERT_EQ(view()->GetVisiblePlotCount(), 1);
    ASSERT_TRUE(frame()->IsCommandEnabled(kPlotTypeCommand));

    using D = CPlotTypeDlg;
    script.on(D::IDD)
        .select(D::IDC_PLOT_COUNT, 1)          // two plots
        .select(D::IDC_ROW_TYPE + 0, 4)        // frequency response/spectrum
        .select(D::IDC_ROW_TYPE + 1, 4)
        .select(D::IDC_ROW_ROUTING + 0, 2)     // channel 1
        .select(D::IDC_ROW_ROUTING + 1, 3)     // channel 2
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
    EXPECT_EQ(script.opened(D::IDD), 1);
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    EXPECT_EQ(view()->GetVisiblePlotCount(), 2);
    EXPECT_TRUE(view()->IsPlotShown(0));
    EXPECT_TRUE(view()->IsPlotShown(1));
    CMeasurement* m = document()->GetCurrentMeasurement();
    for (int p = 0; p < 2; ++p) {
        CPlot* plot = view()->Plots().GetPlot(p);
        ASSERT_NE(plot->GetPlotInfo(), nullptr);
        EXPECT_EQ(plot->GetPlotInfo()->GetPlotType(), 4) << p;
        EXPECT_EQ(view()->PlotTypeSettings().GetRoutingRef(p), CChannelRef(m, p)) << p;
        std::vector<CChannelRef> curves;
        plot->GetCurveList(curves);
        ASSERT_EQ(curves.size(), 1u) << p;
        EXPECT_EQ(curves[0], CChannelRef(m, p)) << p;
    }
    const ChartModel& first = view()->Plots().GetPlot(0)->Chart();
    const ChartModel& second = view()->Plots().GetPlot(1)->Chart();
    ASSERT_EQ(first.SeriesCount(), 1);
    ASSERT_EQ(second.SeriesCount(), 1);
    const auto& a = first.Series(0)->YValues();
    const auto& b = second.Series(0)->YValues();
    const auto& f = first.Series(0)->XValues();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(f, second.Series(0)->XValues());
    const double expected = 20.0 * std::log10(kCardGain);   // -6.0206 dB
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i] - b[i], expected, 0.01) << "at " << f[i] << " Hz";
}

// Cancel changes nothing; without the program's dialog the command is disabled and does nothing.
TEST_F(PlotTypeCommandTest, CancelKeepsTheLayoutAndTheCommandIsDisabledWithoutTheDialog)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    using D = CPlotTypeDlg;
    script.on(D::IDD).select(D::IDC_PLOT_COUNT, 3).select(D::IDC_ROW_TYPE + 0, 4).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
    EXPECT_EQ(script.opened(D::IDD), 1);
    EXPECT_EQ(view()->GetVisiblePlotCount(), 1);
    EXPECT_EQ(view()->PlotTypeSettings().GetPlotType(0), 0);

    PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    EXPECT_FALSE(frame()->IsCommandEnabled(kPlotTypeCommand));
    frame()->ExecuteCommand(kPlotTypeCommand);
    EXPECT_EQ(script.opened(D::IDD), 1);
}
