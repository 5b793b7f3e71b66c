// Pictures of the engine windows for a person to look at: the five levels-window templates with
// levels on their meters, the advanced options, the device map and the two sound-card dialogs
// (246 with its lower part hidden and shown). With TAVELO_SCREENSHOT_DIR set
// (tools/screenshot_engine_windows.sh, under Xvfb) they are saved there.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "engine/CAdvancedOptions.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CMixer.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CAdvancedOptionsDlg.h"
#include "engine/ui/CInputDeviceMapDlg.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CSoundCardSettingsDlg.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"

namespace {

// Same capture as a screen grab with a widget-render fallback. The ASSERT inside this void helper
// only returns from the helper, so the test goes on after a failed save.
void save(QWidget* top, const std::string& dir, const char* name)
{
    top->move(20, 20);
    tavelo_test::letTheScreenDraw();
    QPixmap picture = top->screen() ? top->screen()->grabWindow(top->winId()) : QPixmap();
    if (picture.isNull() || picture.size().isEmpty())
        picture = top->grab();
    ASSERT_TRUE(picture.save(QString::fromStdString(dir + "/" + name + ".png")));
}

}  // namespace

TEST(EngineWindowsPictures, Screenshots)
{
    const char* env = std::getenv("TAVELO_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so ordinary runs write nothing.
    if (!env || !*env)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save pictures";
    const std::string dir = env;
    QueuedPrompts prompts;
    WaveDevices::UseLoopbackOnly(true);
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.SetMixers(&CMixer::Input(), &CMixer::Output());
    CMeasurementSettings& m = CMeasurementSettings::Current();
    // The card values, channel count and response mode are copied here. They are put back after
    // the loop and again at the end, because the singletons they live in outlive this test.
    const CSoundCardSetup::Settings saved = s.Values();
    const int channels = m.channelCount;
    const bool responseMode = m.impulseResponseMode;

    // Each row sets the channel count, mixer flag and sync mode that select one levels-window
    // template. The name is the picture's file stem.
    const struct {
        int channels;
        bool mixer;
        int syncMode;
        const char* name;
    } levels[] = {{6, true, 0, "levels-244"}, {3, true, 0, "levels-241"}, {2, false, 0, "levels-240"},
                  {2, true, 3, "levels-239"}, {2, true, 0, "levels-243"}};
    CLevelsWindow& w = CLevelsWindow::Instance();
    for (const auto& l : levels) {
        m.channelCount = l.channels;
        s.Values().bMixer = l.mixer;
        s.Values().nSyncMode = l.syncMode;
        // The loop-back sync is in use when the impulse response refers to it.
        m.impulseResponseMode = l.syncMode > 2;
        // The impulse-response reference goes to 1 exactly when the response mode is on, and it is
        // reset to 0 after the loop.
        s.SetImpulseResponseReference(l.syncMode > 2 ? 1 : 0);
        // Distinct output and input volumes (45000, 32768, 20000) put the sliders at visibly
        // different positions in each picture.
        s.Values().iVolMLSOut = 45000;
        s.Values().iVolCh1In = 32768;
        s.Values().iVolCh2In = 20000;
        ASSERT_TRUE(w.Show(nullptr));
        w.SetMeter(0, 3, -6.0);
        w.SetMeter(1, 3, 0.0);   // channel 2 clips
        w.SetMeter(-1, 3, -18.0);
        // Meters from index 2 up get -22, -23, … dB, so each extra channel shows a different
        // level.
        for (int c = 2; c < l.channels; ++c)
            w.SetMeter(c, 3, -20.0 - c);
        w.SetProgress(40);
        save(w.GetSafeHwnd(), dir, l.name);
        // The window is closed before the next row, so the next Show builds it from the next
        // template.
        w.Close();
    }
    // The levels rows changed the card values, so the saved copy is put back before the dialogs
    // open.
    s.Values() = saved;
    m.channelCount = channels;
    m.impulseResponseMode = responseMode;
    s.SetImpulseResponseReference(0);

    CAdvancedOptionsDlg::Install();
    CSoundCardSettingsDlg::Install();
    DialogScript script;
    // Each script entry saves a picture when its dialog opens and then cancels it, so the modal
    // call below returns by itself.
    script.on(CAdvancedOptionsDlg::IDD).inspect([&](CDialog& d) { save(d.GetSafeHwnd(), dir, "advanced-options-139"); }).press(IDCANCEL);
    CAdvancedOptions options;
    options.ShowDialog(nullptr);

    CInputDeviceMap map;
    map.SetDeviceId(0, 0);
    map.SetDeviceId(1, 1);
    script.on(CInputDeviceMapDlg::IDD).inspect([&](CDialog& d) { save(d.GetSafeHwnd(), dir, "device-map-135"); }).press(IDCANCEL);
    // A temporary map with devices 0 and 1 fills the device-map dialog for its picture.
    CInputDeviceMapDlg(map).DoModal();

    s.Values().bMixer = true;
    // Pressing IDC_MORE between the two inspections captures dialog 246 first with its lower part
    // hidden and then with it shown.
    script.on(CSoundCardSettingsDlg::IDD_SETTINGS)
        .inspect([&](CDialog& d) { save(d.GetSafeHwnd(), dir, "sound-card-246"); })
        .press(CSoundCardSettingsDlg::IDC_MORE)
        .inspect([&](CDialog& d) { save(d.GetSafeHwnd(), dir, "sound-card-246-more"); })
        .press(IDCANCEL);
    s.ShowDialog(nullptr);
    // Sync mode 3 is set before the system-delay dialog opens, so that dialog is pictured in that
    // mode.
    s.Values().nSyncMode = 3;
    script.on(CSoundCardSettingsDlg::IDD_SYSTEM_DELAY)
        .inspect([&](CDialog& d) { save(d.GetSafeHwnd(), dir, "system-delay-515"); })
        .press(IDCANCEL);
    s.ShowSystemDelayDialog(nullptr);
    // The sound-card dialogs ran with the changed values, so the saved copy is put back once more.
    s.Values() = saved;
    EXPECT_TRUE(script.problems().empty());
}
