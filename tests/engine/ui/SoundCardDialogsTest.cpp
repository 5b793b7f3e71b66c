// The advanced options, the multi-channel device map and the two sound-card dialogs, driven as a
// user drives them, on the virtual loopback card.
#include <gtest/gtest.h>

#include <QSlider>

#include "engine/CAdvancedOptions.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CMixer.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CAdvancedOptionsDlg.h"
#include "engine/ui/CInputDeviceMapDlg.h"
#include "engine/ui/CSoundCardSettingsDlg.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"

namespace {

using D = CSoundCardSettingsDlg;

// Every test leaves the program-wide sound-card setup as it found it.
class SoundCardDialogs : public ::testing::Test {
protected:
    // Saves the values and pair 0's device id so TearDown can put them back, and installs both
    // dialog classes so ShowDialog and ShowSystemDelayDialog open them here through the
    // DialogScript.
    void SetUp() override
    {
        WaveDevices::UseLoopbackOnly(true);
        CSoundCardSetup& s = CSoundCardSetup::Instance();
        saved_ = s.Values();
        // Only pair 0 is saved: the device-map test works on its own CInputDeviceMap and leaves
        // the program-wide map alone.
        savedPair0_ = s.DeviceMap().GetDeviceId(0);
        // Without mixers neither dialog opens (see NoDialogBeforeTheMixersAreSet), so every test
        // needs them set before it shows anything.
        s.SetMixers(&CMixer::Input(), &CMixer::Output());
        CSoundCardSettingsDlg::Install();
        CAdvancedOptionsDlg::Install();
    }
    // The mixers are not reset here; the one test that clears them sets them again itself.
    void TearDown() override
    {
        CSoundCardSetup& s = CSoundCardSetup::Instance();
        s.Values() = saved_;
        s.DeviceMap().SetDeviceId(0, savedPair0_);
        WaveDevices::UseLoopbackOnly(false);
    }
    // Counts only exact text matches, so SaveToDiskFileGetsTheWavExtension can tell 0 from 1 for
    // each case with the same prompt queue.
    static int countAsked(const QueuedPrompts& prompts, const CString& text)
    {
        int n = 0;
        for (const MessageBoxRequest& r : prompts.asked())
            n += r.text == text;
        return n;
    }

    CSoundCardSetup::Settings saved_;
    int savedPair0_ = -1;
};

}  // namespace

// The dialog opens on the defaults (99.0 and 10000). Out-of-range numbers are clamped: 150 becomes
// 100, and "-5" for the pulse amplitude becomes 21. A negative length is refused instead, so the
// pre-pulse keeps its earlier 4000.
TEST_F(SoundCardDialogs, AdvancedOptionsClampTypedValuesAndCancelRestoresAll)
{
    QueuedPrompts prompts;
    CAdvancedOptions o;
    DialogScript script;
    script.on(CAdvancedOptionsDlg::IDD)
        .inspect([](CDialog& dlg) {
            CString t;
            dlg.GetDlgItemText(CAdvancedOptionsDlg::IDC_PULSE_AMPLITUDE, t);
            EXPECT_EQ(t.str(), "99.0");
            dlg.GetDlgItemText(CAdvancedOptionsDlg::IDC_PREPRE, t);
            EXPECT_EQ(t.str(), "10000");
        })
        .set(CAdvancedOptionsDlg::IDC_MLS_AMPLITUDE, "150")
        .set(CAdvancedOptionsDlg::IDC_PULSE_AMPLITUDE, "-5")
        .set(CAdvancedOptionsDlg::IDC_PRE, "-5")
        .set(CAdvancedOptionsDlg::IDC_ENDSYNC, "3000")
        .press(IDOK);
    // The script answers the dialog ShowDialog opens: the checks first, then the four typed
    // fields, then OK.
    o.ShowDialog(nullptr);
    EXPECT_FLOAT_EQ(o.GetMlsAmplitude(), 100.0f);
    EXPECT_FLOAT_EQ(o.GetSyncPulseAmplitude(), 21.0f);
    EXPECT_EQ(o.GetSyncLength(CAdvancedOptions::kPrePulse), 4000u);   // "-5" is no length
    EXPECT_EQ(o.GetSyncLength(CAdvancedOptions::kEndSync), 3000u);

    // Every field and both switches changed, then Cancel: all ten come back.
    const CAdvancedOptions before = o;
    script.on(CAdvancedOptionsDlg::IDD)
        .set(CAdvancedOptionsDlg::IDC_PREPRE, "1")
        .set(CAdvancedOptionsDlg::IDC_PRE, "2")
        .set(CAdvancedOptionsDlg::IDC_POST, "3")
        .set(CAdvancedOptionsDlg::IDC_POSTPOST, "4")
        .set(CAdvancedOptionsDlg::IDC_ENDSYNC, "5")
        .set(CAdvancedOptionsDlg::IDC_SYNC_LIMIT, "1.5")
        .set(CAdvancedOptionsDlg::IDC_MLS_AMPLITUDE, "2.5")
        .set(CAdvancedOptionsDlg::IDC_PULSE_AMPLITUDE, "3.5")
        .check(CAdvancedOptionsDlg::IDC_WRITE_FILES, 1)
        .check(CAdvancedOptionsDlg::IDC_FIND_SYNC, 0)
        .inspect([&o](CDialog&) {
            EXPECT_EQ(o.GetSyncLength(CAdvancedOptions::kPrePrePulse), 1u);
            EXPECT_TRUE(o.WriteSignalFiles());
        })
        .press(IDCANCEL);
    o.ShowDialog(nullptr);
    EXPECT_EQ(o.GetSyncLengths(), before.GetSyncLengths());
    EXPECT_FLOAT_EQ(o.GetMlsSyncLevelLimit(), before.GetMlsSyncLevelLimit());
    EXPECT_FLOAT_EQ(o.GetMlsAmplitude(), before.GetMlsAmplitude());
    EXPECT_FLOAT_EQ(o.GetSyncPulseAmplitude(), before.GetSyncPulseAmplitude());
    EXPECT_EQ(o.WriteSignalFiles(), before.WriteSignalFiles());
    EXPECT_EQ(o.FindSyncDuringMeasurement(), before.FindSyncDuringMeasurement());
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SoundCardDialogs, DeviceMapShowsRemovedDevicesAsNotUsedAndRefusesDuplicates)
{
    QueuedPrompts prompts;
    // At least one input device is needed, because pair 0 is set to device 0 below.
    const int devices = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
    ASSERT_GE(devices, 1);
    CInputDeviceMap map;
    map.SetDeviceId(0, 0);
    // An id three past the device count, a device that is no longer present.
    map.SetDeviceId(1, devices + 3);   // a device that is gone
    DialogScript script;
    script.on(CInputDeviceMapDlg::IDD)
        .inspect([&](CDialog& dlg) {
            auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(302));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetLBText(list->GetCurSel()).str(), "<NotUsed>");
            // Showing the gone device as "<NotUsed>" already writes -1 into the map while the
            // dialog is open.
            EXPECT_EQ(map.GetDeviceId(1), -1);
        })
        .press(IDCANCEL);
    CInputDeviceMapDlg(map).DoModal();
    EXPECT_EQ(map.GetDeviceId(1), devices + 3);   // Cancel brings the old id back

    // The same device for two pairs: the box, and the dialog stays open until one is "<NotUsed>".
    map.SetDeviceId(1, -1);
    // Selecting index 0 gives this list device 0, which pair 0 already holds, so OK is refused
    // with a box. Index `devices`, one past the last device, then gives a selection the second OK
    // accepts.
    script.on(CInputDeviceMapDlg::IDD)
        .select(313, 0)
        .press(IDOK)
        .inspect([&](CDialog& dlg) { EXPECT_FALSE(dlg.IsEnded()); })
        .select(313, devices)
        .press(IDOK);
    // DoModal returns IDOK only after the second press, once the duplicate is gone.
    EXPECT_EQ(CInputDeviceMapDlg(map).DoModal(), IDOK);
    // Two OK presses but one box: only the refused one asks anything.
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].caption.str(), "Tavelo error");
    EXPECT_EQ(prompts.asked()[0].text.str(),
              "You have assigned the same device twice.\n Each device may only be assigned to one pair of channels.\n"
              "Note: You can select <NotUsed> in the list boxes.");
    // After the accepted OK the pair edited through list 313 reads -1.
    EXPECT_EQ(map.GetDeviceId(2), -1);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SoundCardDialogs, SettingsDialogStartsFromTheFirstDeviceAndCancelRestoresTheMixer)
{
    QueuedPrompts prompts;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    // -1 is replaced by the first output device as soon as the dialog starts, so the list shows
    // index 0.
    s.Values().iPlayDev = -1;   // not found when a setup was loaded
    s.Values().bMixer = true;
    s.Values().mixerMode = 0;
    s.Values().manufacturerMixerPath = "/opt/mixer";
    DialogScript script;
    script.on(D::IDD_SETTINGS)
        .inspect([](CDialog& dlg) {
            EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_OUTPUT_DEVICE))->GetCurSel(), 0);
            // The lower part starts hidden.
            EXPECT_FALSE(dlg.GetDlgItem(D::IDC_LOWER_PART)->IsWindowVisible());
        })
        .select(D::IDC_MIXER_MODE, 2)
        .inspect([&s](CDialog& dlg) {
            EXPECT_FALSE(s.Values().bMixer);
            EXPECT_EQ(s.Values().mixerMode, 2);
            EXPECT_FALSE(dlg.GetDlgItem(D::IDC_PLAY_LINE)->IsWindowVisible());
        })
        .press(IDCANCEL);
    // ShowDialog returns true here although the user pressed Cancel.
    EXPECT_TRUE(s.ShowDialog(nullptr));
    // The Cancel copy was taken after -1 became 0, so Cancel leaves 0 rather than -1.
    EXPECT_EQ(s.Values().iPlayDev, 0);   // the copy for Cancel already held 0
    EXPECT_TRUE(s.Values().bMixer);
    EXPECT_EQ(s.Values().mixerMode, 0);
    EXPECT_EQ(s.Values().manufacturerMixerPath.str(), "/opt/mixer");
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SoundCardDialogs, SaveToDiskFileGetsTheWavExtension)
{
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    const CString changed = "The file extension for the save to disk filename has been changed to '.wav'.";
    // Each case gives the typed name, the name expected in the settings and how many times the
    // extension note must be shown.
    const struct {
        const char* typed;
        const char* stored;
        int told;
    } cases[] = {
        {"/tmp/rec/m.WAV", "/tmp/rec/m.wav", 1},
        {"/tmp/rec/m.aiff", "/tmp/rec/m.wav", 1},
        {"/d/take.1/m", "/d/take.1/m.wav", 0},   // a dot in a folder is no extension
        {"/tmp/rec/m.wav", "/tmp/rec/m.wav", 0},
    };
    for (const auto& c : cases) {
        QueuedPrompts prompts;
        // Cleared before each case, so the true read afterwards comes from the scripted check and
        // not from an earlier case.
        s.Values().bSaveToDisk = false;
        DialogScript script;
        // More is pressed first to show the lower part, where the save-to-disk controls are.
        script.on(D::IDD_SETTINGS).press(D::IDC_MORE).check(D::IDC_SAVE_TO_DISK, 1).set(D::IDC_SAVE_FILE, c.typed).press(IDOK);
        s.ShowDialog(nullptr);
        EXPECT_TRUE(s.Values().bSaveToDisk) << c.typed;
        EXPECT_EQ(s.Values().saveToDiskFile.str(), c.stored) << c.typed;
        EXPECT_EQ(countAsked(prompts, changed), c.told) << c.typed;
        EXPECT_TRUE(script.problems().empty()) << c.typed;
    }
}

// Checks that a typed value is clamped and mirrored to its slider, and that a slider move is
// mirrored to its edit.
TEST_F(SoundCardDialogs, ToneEditsAndSlidersStayWithinZeroToHundred)
{
    QueuedPrompts prompts;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    DialogScript script;
    script.on(D::IDD_SETTINGS)
        .press(D::IDC_MORE)
        .inspect([](CDialog& dlg) { EXPECT_TRUE(dlg.GetDlgItem(D::IDC_LOWER_PART)->IsWindowVisible()); })
        .set(D::IDC_BASS, "150")
        .inspect([&s](CDialog& dlg) {
            // "150" is stored as 100 and the bass slider is moved to 100 as well.
            EXPECT_EQ(s.Values().iBass, 100);
            EXPECT_EQ(static_cast<QSlider*>(dlg.GetDlgItem(D::IDC_BASS_SLIDER)->GetSafeHwnd())->value(), 100);
        })
        .inspect([](CDialog& dlg) {
            // The tone sliders work only where the mixer has the control; the test moves one anyway.
            dlg.GetDlgItem(D::IDC_TREBLE_SLIDER)->EnableWindow(true);
        })
        .slide(D::IDC_TREBLE_SLIDER, 40)
        .inspect([&s](CDialog& dlg) {
            // The slider value reaches both the setting and the treble edit, as "40".
            EXPECT_EQ(s.Values().iTreble, 40);
            CString t;
            dlg.GetDlgItemText(D::IDC_TREBLE, t);
            EXPECT_EQ(t.str(), "40");
        })
        .press(IDOK);
    s.ShowDialog(nullptr);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SoundCardDialogs, OneChannelModeNoteComesOncePerProgramRun)
{
    QueuedPrompts prompts;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    DialogScript script;
    // The first dialog switches to one-channel mode, the second goes back to stereo; the scripts
    // are used in the order they were queued.
    script.on(D::IDD_SETTINGS).press(D::IDC_MORE).select(D::IDC_ONE_CHANNEL_MODE, 1).press(IDOK);
    script.on(D::IDD_SETTINGS).press(D::IDC_MORE).select(D::IDC_ONE_CHANNEL_MODE, 0).press(IDOK);
    s.ShowDialog(nullptr);
    s.ShowDialog(nullptr);
    int notes = 0;
    for (const MessageBoxRequest& r : prompts.asked())
        notes += r.text.Find("Note that the recommended setting is 'Stereo', and should not be changed") == 0;
    // Across both openings the note is counted exactly once.
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(s.Values().i1chMode, 0);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SoundCardDialogs, SystemDelayDialogArrangesItsControlsByMode)
{
    QueuedPrompts prompts;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    // Mode 1 starts the dialog with the detection text shown and the delay edit hidden.
    s.Values().nSyncMode = 1;
    s.Values().iSoundCardDelay = 40;
    DialogScript script;
    script.on(D::IDD_SYSTEM_DELAY)
        .inspect([](CDialog& dlg) {
            CString t;
            dlg.GetDlgItemText(D::IDC_DELAY_TEXT, t);
            EXPECT_EQ(t.str(), "A special algorithm is used to detect the start of the impulse response.");
            EXPECT_FALSE(dlg.GetDlgItem(D::IDC_DELAY)->IsWindowVisible());
        })
        .select(D::IDC_SYNC_MODE, 0)
        .inspect([](CDialog& dlg) {
            CString t;
            dlg.GetDlgItemText(D::IDC_DELAY_TEXT, t);
            // The virtual loopback card plays and records on one clock.
            EXPECT_EQ(t.str(),
                      "The selected sound card is found in our list of synchronized cards, system delay will be measured.");
        })
        .select(D::IDC_SYNC_MODE, 3)
        .inspect([](CDialog& dlg) {
            EXPECT_TRUE(dlg.GetDlgItem(D::IDC_DELAY)->IsWindowVisible());
            EXPECT_FALSE(dlg.GetDlgItem(D::IDC_DELAY_TEXT)->IsWindowVisible());
            EXPECT_TRUE(dlg.GetDlgItem(D::IDC_SYNC_CHANNEL)->IsWindowVisible());
        })
        .set(D::IDC_DELAY, "-5")       // no delay: the stored one stays
        .set(D::IDC_DELAY, "64")
        .press(IDOK);
    s.ShowSystemDelayDialog(nullptr);
    EXPECT_EQ(s.Values().nSyncMode, 3);
    EXPECT_EQ(s.Values().iSoundCardDelay, 64);
    EXPECT_TRUE(script.problems().empty());
}

// Out-of-range master volumes are refused rather than clamped: both "-5" and "70000" keep the
// stored 1000, while 65535, the top of the range, is taken.
TEST_F(SoundCardDialogs, MasterVolumeTakesWholeDigitsUpToFullVolume)
{
    QueuedPrompts prompts;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.Values().bMixer = true;
    s.Values().iPlayMasterVol = 1000;
    DialogScript script;
    script.on(D::IDD_SETTINGS).press(D::IDC_MORE).set(D::IDC_MASTER_VOLUME, "-5").press(IDOK);
    s.ShowDialog(nullptr);
    EXPECT_EQ(s.Values().iPlayMasterVol, 1000);
    script.on(D::IDD_SETTINGS).press(D::IDC_MORE).set(D::IDC_MASTER_VOLUME, "70000").press(IDOK);
    s.ShowDialog(nullptr);
    EXPECT_EQ(s.Values().iPlayMasterVol, 1000);
    script.on(D::IDD_SETTINGS).press(D::IDC_MORE).set(D::IDC_MASTER_VOLUME, "65535").press(IDOK);
    s.ShowDialog(nullptr);
    EXPECT_EQ(s.Values().iPlayMasterVol, 65535);
}

// With either mixer missing both dialogs return false and the script records no opened dialog.
TEST_F(SoundCardDialogs, NoDialogBeforeTheMixersAreSet)
{
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.SetMixers(nullptr, nullptr);
    DialogScript script;
    EXPECT_FALSE(s.ShowDialog(nullptr));
    EXPECT_FALSE(s.ShowSystemDelayDialog(nullptr));
    EXPECT_EQ(script.opened(D::IDD_SETTINGS), 0);
    // Sets the mixers again here, since TearDown does not restore them.
    s.SetMixers(&CMixer::Input(), &CMixer::Output());
}
