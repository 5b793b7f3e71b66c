// The chart bars over the active chart of a plot window after a run through the virtual loopback
// card. "List of Curves in Active Plot": the curves it lists (not the window lines), a tick that
// hides a curve, a colour picked for one. "3D Plot Toolbar": it points at the active chart while
// that chart is in 3-D and turns it.
#include <QAction>
#include <QListWidget>

#include "LoopbackFixture.h"
#include "charts/CPlot.h"
#include "shell/CTeeCommanderDlgBar.h"
#include "shell/CTeeListBoxDialogBar.h"

TEST_F(LoopbackShellTest, CurveListShowsTheActiveChartsCurvesAndTheirTicksHideThem)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    CTeeListBoxDialogBar& bar = *frame()->GetTeeListBoxBar();
    EXPECT_EQ(bar.GetPlotView(), v);

    // Toolbars > List of Curves shows it, checked while shown.
    QAction* item = frame()->GetCommandAction(CMainFrame::IDW_TEELIST);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(bar.IsBarVisible());
    item->trigger();
    EXPECT_TRUE(bar.IsBarVisible());
    frame()->UpdateAllCommandUI();
    EXPECT_TRUE(item->isChecked());

    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    chart.RemoveAllSeries();
    for (const char* title : {"Meas. 1", "Meas. 2", "Meas. 3"}) {
        ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Line));
        s.name = title;
        s.title = title;
    }
    ChartSeries& line = *chart.Series(chart.AddSeries(ChartSeries::Line));
    line.name = line.title = "TimeWindowEnd";
    v->SetActivePlot(v->GetActivePlotIndex(), false);   // the view's reload of the bars
    bar.Refresh();

    auto* list = qobject_cast<QListWidget*>(bar.GetDlgItem(CTeeListBoxDialogBar::IDC_SERIES_LIST)->m_hWnd);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3) << "the window line is not a curve";
    EXPECT_EQ(list->item(1)->text().toStdString(), "Meas. 2");
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(chart.Series(1)->active);
    EXPECT_TRUE(chart.Series(0)->active && chart.Series(2)->active);
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(chart.Series(1)->active);

    prompts.queueColor({IDOK, 0x0000FF});
    bar.PickColor(2);
    EXPECT_EQ(chart.Series(2)->color, 0x0000FF);
    prompts.queueColor({IDCANCEL, 0x00FF00});
    bar.PickColor(2);
    EXPECT_EQ(chart.Series(2)->color, 0x0000FF) << "Cancel keeps the colour";
}

TEST_F(LoopbackShellTest, CommanderPointsAtTheActiveChartWhileItIsIn3D)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    CTeeCommanderDlgBar& bar = *frame()->GetTeeCommanderBar();
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    ASSERT_FALSE(chart.view3D.enabled);
    EXPECT_EQ(bar.GetTarget(), nullptr);
    EXPECT_FALSE(frame()->IsCommandEnabled(CMainFrame::IDW_TEECOMMANDER)) << "a flat chart has nothing to turn";

    // Plot > Layout > 3D: the commander takes the chart, and the menu item may show the bar.
    ASSERT_TRUE(frame()->ExecuteCommand(33148));
    ASSERT_TRUE(chart.view3D.enabled);
    EXPECT_EQ(bar.GetTarget(), &chart);
    EXPECT_TRUE(frame()->IsCommandEnabled(CMainFrame::IDW_TEECOMMANDER));
    ASSERT_TRUE(frame()->ExecuteCommand(CMainFrame::IDW_TEECOMMANDER));
    EXPECT_TRUE(bar.IsBarVisible());

    const int rotation = chart.view3D.rotation;
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CTeeCommanderDlgBar::IDC_ROTATE_RIGHT, BN_CLICKED), 0);
    EXPECT_EQ(chart.view3D.rotation, (rotation + CTeeCommanderDlgBar::kStep) % 360);

    // Back to 2-D: the commander points at no chart and the bar goes until 3-D comes again.
    ASSERT_TRUE(frame()->ExecuteCommand(33148));
    EXPECT_EQ(bar.GetTarget(), nullptr);
    EXPECT_FALSE(bar.IsBarVisible());
    EXPECT_FALSE(bar.GetDlgItem(CTeeCommanderDlgBar::IDC_ROTATE_RIGHT)->IsWindowEnabled());
    ASSERT_TRUE(frame()->ExecuteCommand(33148));
    EXPECT_TRUE(bar.IsBarVisible()) << "the wish stays";
}
