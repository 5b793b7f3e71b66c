// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_shell_bars.sh, under Xvfb): the "Plot Toolbar"
// and the "Measurement Selection" bar as the Toolbars menu opens them over a plot window after
// two runs through the virtual loopback card, the plot's vertical range stepped once from the
// bar; then the curve list and, with the chart in 3-D, the 3D Plot Toolbar from the same menu,
// and the "Standard Toolbar" dialog of Toolbars > Advanced/Customization....
#include <QAction>
#include <QDockWidget>
#include <QScreen>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "framework/CDialog.h"
#include "shell/CStandardToolbarDlg.h"
#include "framework/DlgSpinButton.h"
#include "shell/CImpulseSelectDlgBar.h"
#include "shell/CTeeCommanderDlgBar.h"
#include "shell/CTeeListBoxDialogBar.h"
#include "shell/CZoomDialogBar.h"

TEST_F(LoopbackShellTest, ShellBarsScreenshots)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir)
        GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR not set";
    const QString folder = dir;
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure());
    ASSERT_TRUE(measure());
    frame()->GetMainWindow()->showMaximized();
    for (unsigned id : {CMainFrame::IDW_ZOOM, CMainFrame::IDW_IMPSELECT}) {
        frame()->UpdateAllCommandUI();
        QAction* item = frame()->GetCommandAction(id);
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    }
    // The bars dock at the top, one under the other, as a user would put them.
    frame()->DockControlBar(frame()->GetZoomBar(), AFX_IDW_DOCKBAR_TOP);
    frame()->DockControlBar(frame()->GetImpulseSelectBar(), AFX_IDW_DOCKBAR_TOP);
    frame()->RecalcLayout();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->SetActivePlot(0, false);
    auto* spin = dynamic_cast<DlgSpinButton*>(frame()->GetZoomBar()->GetDlgItem(CZoomDialogBar::IDC_YMAX_SPIN)->m_hWnd);
    ASSERT_NE(spin, nullptr);
    spin->step(true);
    tavelo_test::letTheScreenDraw();
    EXPECT_TRUE(frame()->GetZoomBar()->GetDockWidget()->grab().save(folder + "/zoom-bar.png"));
    EXPECT_TRUE(frame()->GetImpulseSelectBar()->GetDockWidget()->grab().save(folder + "/selection-bar.png"));
    EXPECT_TRUE(frame()->GetMainWindow()->grab().save(folder + "/bars-over-plot-window.png"));

    frame()->GetCommandAction(CMainFrame::IDW_TEELIST)->trigger();
    ASSERT_TRUE(frame()->ExecuteCommand(33148));   // Plot > Layout > 3D
    frame()->UpdateAllCommandUI();
    frame()->GetCommandAction(CMainFrame::IDW_TEECOMMANDER)->trigger();
    tavelo_test::letTheScreenDraw();
    EXPECT_TRUE(frame()->GetTeeListBoxBar()->GetDockWidget()->grab().save(folder + "/curve-list-bar.png"));
    EXPECT_TRUE(frame()->GetTeeCommanderBar()->GetDockWidget()->grab().save(folder + "/3d-plot-toolbar.png"));
    EXPECT_TRUE(frame()->GetMainWindow()->grab().save(folder + "/chart-bars-over-3d-plot.png"));

    script.on(CStandardToolbarDlg::IDD)
        .select(CStandardToolbarDlg::IDC_BUTTON_USE, 1)
        .inspect([&folder](CDialog& dlg) { EXPECT_TRUE(dlg.m_hWnd->grab().save(folder + "/standard-toolbar-dialog.png")); })
        .press(IDCANCEL);
    frame()->GetCommandAction(33276)->trigger();
}
