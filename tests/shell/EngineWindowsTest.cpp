// The sound-card windows and the levels window reached as a user reaches them: the main menu and
// toolbar, the settings sheet's buttons and the run window's commands; and the diagnosis
// recording of a run through the virtual loopback card.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include <QAction>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "engine/CSoundCardSetup.h"
#include "engine/ui/CAdvancedOptionsDlg.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CMeasurementDialog.h"
#include "engine/ui/CSoundCardSettingsDlg.h"
#include "framework/CDialog.h"
#include "platform/AppFolders.h"
#include "setups/CMeasSheet.h"
#include "LoopbackFixture.h"

namespace {
namespace TAVELO_UNITY_ID {

class EngineWindowsTest : public LoopbackShellTest {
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
        QAction* a = frame()->GetCommandAction(id);
        return a && a->isEnabled();
    }
};

TEST_F(EngineWindowsTest, MenuCommandsOpenTheSoundCardDialogsAndToggleTheLevelsWindow)
{
    ASSERT_TRUE(start());
    for (unsigned id : {32781u, 33240u, 32803u})
        EXPECT_TRUE(enabled(id)) << id;

    script.on(CSoundCardSettingsDlg::IDD_SETTINGS).press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 32781, 0);
    EXPECT_EQ(script.opened(CSoundCardSettingsDlg::IDD_SETTINGS), 1);
    script.on(CSoundCardSettingsDlg::IDD_SETTINGS).press(IDCANCEL);
    ASSERT_TRUE(frame()->TranslateAccelerator("F8"));
    EXPECT_EQ(script.opened(CSoundCardSettingsDlg::IDD_SETTINGS), 2);

    script.on(CSoundCardSettingsDlg::IDD_SYSTEM_DELAY).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 33240, 0);
    EXPECT_EQ(script.opened(CSoundCardSettingsDlg::IDD_SYSTEM_DELAY), 1);

    // Ctrl+L shows the levels window with the template for the run and checks the command; again
    // closes it. A run reports each channel's level on its own line.
    EXPECT_FALSE(checked(32803));
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    EXPECT_TRUE(CLevelsWindow::Instance().IsOpen());
    EXPECT_EQ(CLevelsWindow::Instance().GetTemplateId(), CLevelsWindow::GetDialogTemplateId());
    EXPECT_TRUE(checked(32803));
    chooseMls();
    ASSERT_TRUE(measure());
    for (int channel : {1, 2}) {
        CString line;
        CLevelsWindow::Instance().GetDlgItemText(CLevelsWindow::ChannelLineId(channel), line);
        EXPECT_EQ(line.Find(CString::Formatted("Max level ch. %d was ", channel)), 0) << line.str();
    }
    frame()->SendMessage(WM_COMMAND, 32803, 0);
    EXPECT_FALSE(CLevelsWindow::Instance().IsOpen());
    EXPECT_FALSE(checked(32803));
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(EngineWindowsTest, TheRunWindowAndTheSheetOpenTheirDialogs)
{
    ASSERT_TRUE(start());
    CMeasurementDialog* run = frame()->GetRunWindow();
    ASSERT_NE(run, nullptr);
    script.on(CAdvancedOptionsDlg::IDD).press(IDCANCEL);
    run->SendMessage(WM_COMMAND, CMeasurementDialog::ID_ADVANCED_OPTIONS, 0);
    EXPECT_EQ(script.opened(CAdvancedOptionsDlg::IDD), 1);

    script.on(CSoundCardSettingsDlg::IDD_SETTINGS).press(IDCANCEL);
    run->SendMessage(WM_COMMAND, CMeasurementDialog::IDC_SOUND_CARD, 0);
    EXPECT_EQ(script.opened(CSoundCardSettingsDlg::IDD_SETTINGS), 1);

    run->SendMessage(WM_COMMAND, CMeasurementDialog::IDC_LEVELS, 0);
    EXPECT_TRUE(CLevelsWindow::Instance().IsOpen());
    run->SendMessage(WM_COMMAND, CMeasurementDialog::IDC_LEVELS, 0);
    EXPECT_FALSE(CLevelsWindow::Instance().IsOpen());

    // The sheet's general page: "Ca&rd..." and "D&elay...".
    frame()->SendMessage(WM_COMMAND, 33158, 0);
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(sheet && sheet->IsOpen());
    CWnd* page = &sheet->m_pageGeneral;
    ASSERT_NE(page->GetDlgItem(1634), nullptr);
    script.on(CSoundCardSettingsDlg::IDD_SETTINGS).press(IDCANCEL);
    script.on(CSoundCardSettingsDlg::IDD_SYSTEM_DELAY).press(IDCANCEL);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1634, BN_CLICKED), 0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1635, BN_CLICKED), 0);
    EXPECT_EQ(script.opened(CSoundCardSettingsDlg::IDD_SETTINGS), 2);
    EXPECT_EQ(script.opened(CSoundCardSettingsDlg::IDD_SYSTEM_DELAY), 1);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(EngineWindowsTest, TheDiagnosisRecordingHoldsTheRecordedStream)
{
    ASSERT_TRUE(start());
    chooseMls();
    const std::string path = AppFolders::dataDir() + "/diagnosis.wav";
    CSoundCardSetup::Instance().Values().bSaveToDisk = true;
    CSoundCardSetup::Instance().SetSaveToDiskFileName(path.c_str());
    ASSERT_TRUE(measure());

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << "no diagnosis recording at " << path;
    ASSERT_EQ(info.channels, 2);
    std::vector<short> frames(static_cast<size_t>(info.frames) * 2);
    ASSERT_EQ(sf_readf_short(file, frames.data(), info.frames), info.frames);
    sf_close(file);
    // Order 12, one pre-send and four averages: at least five periods of the sequence.
    EXPECT_GE(info.frames, 5 * 4095);
    // The card's left input is its right input (the loop-back) delayed and halved: true for every
    // sample of a recording whose blocks are all there, in order.
    size_t loud = 0;
    for (sf_count_t n = kCardDelay; n < info.frames; ++n) {
        const double right = frames[static_cast<size_t>(n - kCardDelay) * 2 + 1];
        const double left = frames[static_cast<size_t>(n) * 2];
        ASSERT_NEAR(left, kCardGain * right, 1.0) << "frame " << n;
        loud += std::fabs(right) > 1000.0;
    }
    EXPECT_GT(loud, static_cast<size_t>(info.frames) / 4);
}

// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_engine_windows.sh, under Xvfb): the program
// after a run with the levels window opened by Ctrl+L, and with F8's dialog over it.
TEST_F(EngineWindowsTest, Screenshots)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save pictures";
    const auto grab = [dir](QWidget* any, const char* name) {
        tavelo_test::letTheScreenDraw(500);
        QPixmap picture = any->screen() ? any->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = any->window()->grab();
        return picture.save(QString::fromStdString(std::string(dir) + "/" + name));
    };
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    ASSERT_TRUE(measure());
    ASSERT_TRUE(CLevelsWindow::Instance().IsOpen());
    CLevelsWindow::Instance().GetSafeHwnd()->move(700, 80);
    EXPECT_TRUE(grab(frame()->GetSafeHwnd(), "program-levels-window.png"));
    bool saved = false;
    script.on(CSoundCardSettingsDlg::IDD_SETTINGS)
        .inspect([&](CDialog& d) { saved = grab(d.GetSafeHwnd(), "program-sound-card-settings.png"); })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->TranslateAccelerator("F8"));
    EXPECT_TRUE(saved);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
