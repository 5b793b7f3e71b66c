// "Plot Type/Routing/Test..." in a plot window, through the real main frame: the dialog's choices
// of plot count, plot types and channels decide what the window's plots show.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "LoopbackFixture.h"
#include "plot/CPlotInfo.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "engine/CMeasurementEngine.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

constexpr unsigned kPlotTypeCommand = 32845;

class PlotTypeCommandTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }
};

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
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 1);
    ASSERT_EQ(view()->Plots().GetPlot(1)->CountCurves(), 1);
    const auto& a = first.Series(0)->YValues();
    const auto& b = second.Series(0)->YValues();
    const auto& f = first.Series(0)->XValues();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(f, second.Series(0)->XValues());
    const double expected = 20.0 * std::log10(kCardGain);   // -6.0206 dB
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i] - b[i], expected, 0.01) << "at " << f[i] << " Hz";

    // With TAVELO_SCREENSHOT set, a picture of the program showing the two plots.
    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(path)));
    }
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

// Each row's plot type list shows its names whole, closed and open: the longest, "Integrated Time
// Data (Step Response)", was cut to "Time Data (Impulse Res" in a box far narrower than the names.
TEST_F(PlotTypeCommandTest, ThePlotTypeListsShowTheirLongestNameWhole)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    using D = CPlotTypeDlg;
    struct Row {
        int widestName = 0;
        int closedRoom = 0;
        int openRoom = 0;
    };
    std::vector<Row> rows;
    script.on(D::IDD)
        .inspect([&](CDialog& dlg) {
            for (int row = 0; row < D::kCharts; ++row) {
                auto* box = qobject_cast<QComboBox*>(dlg.GetDlgItem(D::IDC_ROW_TYPE + row)->m_hWnd);
                ASSERT_NE(box, nullptr);
                ASSERT_EQ(box->count(), CPlotInfo::kPlotTypes);
                Row r;
                for (int i = 0; i < box->count(); ++i)
                    r.widestName = std::max(r.widestName, box->fontMetrics().horizontalAdvance(box->itemText(i)));
                // The closed box draws its entry in its edit field; the open list in its view.
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.editable = box->isEditable();
                r.closedRoom =
                    box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
                box->showPopup();
                QApplication::processEvents();
                r.openRoom = box->view()->viewport()->width();
                box->hidePopup();
                rows.push_back(r);
            }
            if (std::getenv("TAVELO_SCREENSHOT_DIR")) {
                auto* first = qobject_cast<QComboBox*>(dlg.GetDlgItem(D::IDC_ROW_TYPE)->m_hWnd);
                first->showPopup();
                grabScreen("plot_type_list.png");
                first->hidePopup();
            }
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kPlotTypeCommand));
    ASSERT_EQ(rows.size(), static_cast<size_t>(D::kCharts));
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        EXPECT_GE(rows[row].closedRoom, rows[row].widestName);
        EXPECT_GE(rows[row].openRoom, rows[row].widestName);
    }
}

// The active plot's refresh commands compute its curves again from the current settings: "Refresh
// All" every curve when the routed channel is among them, the manual refresh the routed one only.
TEST_F(PlotTypeCommandTest, RefreshAllRecomputesEveryCurveAndTheManualRefreshOnlyTheRoutedOne)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    TimeDataSettings& time = view()->m_settings.timeData[0];
    time.xAxis = 0;   // samples
    time.yAxis = 1;   // linear
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    const ChartModel& chart = view()->Plots().GetPlot(0)->Chart();
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 2);
    const CChannelRef routed = view()->GetActivePlotChannel();
    ASSERT_NE(routed.measurement, nullptr);
    const int routedSeries = view()->Plots().GetPlot(0)->FindCurveIndex(routed);
    ASSERT_GE(routedSeries, 0);
    const int otherSeries = 1 - routedSeries;
    const double fs = routed.measurement->GetChannelInfo(0).samplingFrequency;
    ASSERT_GT(fs, 0.0);
    // The last point's time tells in which unit a curve was computed.
    auto lastX = [&](int s) { return chart.Series(s)->XValues().back(); };
    auto peakX = [&](int s) { return chart.Series(s)->XValues()[peakIndex(chart.Series(s)->YValues())]; };
    const double routedLast = lastX(routedSeries);
    const double otherLast = lastX(otherSeries);
    ASSERT_GT(otherLast, 100.0);

    // Manual refresh with the axis in ms: only the routed curve follows.
    time.xAxis = 1;
    ASSERT_TRUE(frame()->ExecuteCommand(32829));
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 2);
    EXPECT_NEAR(lastX(routedSeries), routedLast * 1000.0 / fs, 1e-6);
    EXPECT_DOUBLE_EQ(lastX(otherSeries), otherLast);

    // Refresh all: both curves in ms, the delayed input's peak at 137 samples.
    ASSERT_TRUE(frame()->ExecuteCommand(32832));
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 2);
    EXPECT_NEAR(lastX(otherSeries), otherLast * 1000.0 / fs, 1e-6);
    const double peaks[2] = {peakX(0), peakX(1)};
    EXPECT_NEAR(std::max(peaks[0], peaks[1]), kCardDelay * 1000.0 / fs, 1e-9);
    EXPECT_NEAR(std::min(peaks[0], peaks[1]), 0.0, 1e-9);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
