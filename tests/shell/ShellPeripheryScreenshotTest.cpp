// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_shell_periphery.sh, under Xvfb): the "Time
// Window Toolbar" as Toolbars > Time Window opens it over a plot window after a run through the
// virtual loopback card, its window cut to 100..400 samples from the bar; "Load Sound Card Setup"
// and the list of setups for the chosen card from Setup > Load Sound Card...; the main window
// in the reduced menu mode of Setup > Full menu/toolbars; the splash as the program starts; File
// > Convert Measurement(s)... and the log window of its batch; the "Measurement Selection" bar
// after Measurement > Clear Memory > Delete Unplotted Measurements left one measurement.
#include <QAction>
#include <QDockWidget>
#include <filesystem>
#include <fstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "core/ui/CMeasurementConversion.h"
#include "framework/CComboBox.h"
#include "engine/WaveDeviceNames.h"
#include "engine/ui/CLoadSoundCardSetupDlg.h"
#include "framework/CDialog.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSelectSoundCardSetupDlg.h"
#include "setups/CSetupDlg.h"
#include "shell/CFreqResDialogBar.h"
#include "shell/CImpulseSelectDlgBar.h"
#include "shell/CLogWindowDlg.h"
#include "shell/CSplashWnd.h"

TEST_F(LoopbackShellTest, ShellPeripheryScreenshots)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir)
        GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR not set";
    const QString folder = dir;
    RegisterPlotDialogRunners();
    splash = true;
    splashHeld = true;
    ASSERT_TRUE(start());
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(CSplashWnd::Current()->grab().save(folder + "/splash.png"));
    CSplashWnd::HideSplashScreen();
    chooseMls();
    ASSERT_TRUE(measure());
    frame()->GetMainWindow()->showMaximized();
    CFreqResDialogBar& bar = *frame()->GetFreqResBar();
    if (!bar.IsBarVisible())
        frame()->GetCommandAction(CMainFrame::IDW_FREQRES)->trigger();
    frame()->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    frame()->RecalcLayout();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->m_settings.timeData[0].xAxis = 0;
    bar.UpdateLimitControls();
    for (auto [id, text] : {std::pair<int, const char*>{CFreqResDialogBar::IDC_LOWER, "100"},
                            {CFreqResDialogBar::IDC_UPPER, "400"}}) {
        bar.GetDlgItem(id)->SetWindowText(text);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
    }
    v->SetActivePlot(0, false);
    tavelo_test::letTheScreenDraw();
    EXPECT_TRUE(bar.GetDockWidget()->grab().save(folder + "/time-window-bar.png"));
    EXPECT_TRUE(frame()->GetMainWindow()->grab().save(folder + "/time-window-bar-over-plot-window.png"));

    // A sound-card setup for the loopback card, then Setup > Load Sound Card....
    CSoundCardSetup::Instance().DeviceMap().SetDeviceId(0, 0);
    const CString path = frame()->GetMeasSetupPath("Sound Cards_Loopback");
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(path));
    script.on(CLoadSoundCardSetupDlg::IDD)
        .inspect([&folder](CDialog& dlg) { EXPECT_TRUE(dlg.m_hWnd->grab().save(folder + "/load-sound-card-setup.png")); })
        .press(IDOK);
    script.on(CSelectSoundCardSetupDlg::IDD)
        .inspect([&folder](CDialog& dlg) { EXPECT_TRUE(dlg.m_hWnd->grab().save(folder + "/select-sound-card-setup.png")); })
        .press(IDCANCEL);
    script.on(CSetupDlg::IDD).press(IDCANCEL);
    prompts.queue(IDOK);
    frame()->GetCommandAction(33279)->trigger();

    frame()->GetCommandAction(33029)->trigger();
    tavelo_test::letTheScreenDraw();
    // The reduced standard toolbar floats beside the main window: the screen shows both.
    EXPECT_TRUE(screenPicture().save(folder + "/reduced-menu.png"));
    frame()->GetCommandAction(33029)->trigger();

    // File > Convert Measurement(s)...: the run saved as a binary file and a foreign file, into
    // text measurements; the log window tells how each went.
    const std::filesystem::path convert = std::filesystem::path(AppFolders::dataDir()) / "convert";
    std::filesystem::create_directories(convert / "out");
    const CString tvx((convert / "room.tvx").string().c_str());
    ASSERT_TRUE(document()->SaveActiveMeasurementTo(tvx));
    std::ofstream(convert / "other.sdf") << "not a measurement";
    prompts.queueFile({IDOK, {tvx, CString((convert / "other.sdf").string().c_str())}, 1});
    prompts.queueFile({IDCANCEL, {}, 1});
    script.on(CMeasurementConversion::IDD)
        .select(CMeasurementConversion::IDC_TARGET_TYPE, 1)
        .set(CMeasurementConversion::IDC_TARGET_PATH, (convert / "out").string().c_str())
        .inspect([&folder](CDialog& dlg) { EXPECT_TRUE(dlg.m_hWnd->grab().save(folder + "/convert-measurements.png")); });
    frame()->UpdateAllCommandUI();
    frame()->GetCommandAction(32782)->trigger();
    tavelo_test::letTheScreenDraw();
    ASSERT_FALSE(frame()->m_wndLog.IsClosed());
    EXPECT_TRUE(frame()->m_wndLog.m_hWnd->grab().save(folder + "/conversion-log.png"));
    frame()->m_wndLog.DestroyWindow();

    // Two more runs, then the measurements no plot shows are cleared: the bar lists the one left.
    ASSERT_TRUE(measure() && measure());
    CImpulseSelectDlgBar& selection = *frame()->GetImpulseSelectBar();
    if (!selection.IsBarVisible())
        frame()->GetCommandAction(CMainFrame::IDW_IMPSELECT)->trigger();
    frame()->DockControlBar(&selection, AFX_IDW_DOCKBAR_TOP);
    frame()->RecalcLayout();
    prompts.queue(IDYES);
    frame()->UpdateAllCommandUI();
    frame()->GetCommandAction(32901)->trigger();
    auto* primary = static_cast<CComboBox*>(selection.GetDlgItem(CImpulseSelectDlgBar::IDC_PRIMARY));
    int channels = 0;
    for (const CMeasurement* m : document()->GetMeasurements())
        channels += m->GetChannelCount();
    EXPECT_EQ(primary->GetCount(), channels);
    primary->m_hWnd->setFocus();
    tavelo_test::letTheScreenDraw();
    EXPECT_TRUE(selection.GetDockWidget()->grab().save(folder + "/selection-bar-after-clear.png"));
}
