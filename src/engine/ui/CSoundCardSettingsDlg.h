/*
 * Declares one dialog class that edits a CSoundCardSetup it holds by reference, laid out from
 * whichever template id the caller passes. Private helpers fill the device, line and mute lists,
 * show, hide and enable controls by id, and answer each control. The m_copy fields keep the
 * snapshot that Cancel restores. Because the setup is a reference member, it must outlive the
 * dialog.
 */
#pragma once
// "Sound Card Settings" (246) and "System delay" (515): one class over the program's sound-card
// setup with two templates. Every control takes effect at once; Cancel and the close box put
// back every setting copied at opening (the mixers' hardware state excepted).
#include "engine/CSoundCardSetup.h"
#include "framework/CDialog.h"
#include "framework/CMoreLessButton.h"

class CSoundCardSettingsDlg : public CDialog {
public:
    // Template ids come first, then control ids. Show, Enable, Selection and Select take these as
    // their id argument, so each id must match a control in the template in use.
    enum : int {
        IDD_SETTINGS = 246,
        IDD_SYSTEM_DELAY = 515,
        IDC_INPUT_DEVICE = 301,
        IDC_MULTI_INPUT = 1017,
        IDC_OUTPUT_DEVICE = 303,
        IDC_MIXER_MODE = 345,
        IDC_RECORD_LINE = 309,
        IDC_MIXER_PATH = 1529,
        IDC_PLAY_LINE = 305,
        IDC_MIXER_NOTE = 1685,
        IDC_CALIBRATE_STEPS = 1530,
        IDC_REC_BITS = 1263,
        IDC_PLAY_BITS = 1261,
        IDC_MORE = 1424,
        IDC_LINE_SELECTION = 217,
        IDC_LINE_OFFSET = 304,
        IDC_MUTE_FEEDBACK = 216,
        IDC_SWITCH1 = 1002,
        IDC_MASTER_VOLUME = 302,
        IDC_TREBLE_SLIDER = 1006,
        IDC_TREBLE = 1007,
        IDC_BASS_SLIDER = 1008,
        IDC_BASS = 1009,
        IDC_TREBLE_LABEL = 1010,
        IDC_BASS_LABEL = 1011,
        IDC_SAVE_TO_DISK = 215,
        IDC_SAVE_FILE = 203,
        IDC_SAVE_BROWSE = 268,
        IDC_ONE_CHANNEL_MODE = 311,
        IDC_WARN_OVERLOAD = 1815,
        IDC_SYNC_MODE = 312,
        IDC_DELAY = 1328,
        IDC_DELAY_TEXT = 62511,
        IDC_SYNC_LINE = 310,
        IDC_SYNC_CHANNEL = 1379,
        IDC_SWEEP_AS_SYNC = 1014,
        IDC_OUTPUT_CHANNEL = 1262,
        IDC_PHANTOM = 1264,
        IDC_MUTE_CHOICE = 307,
        // labels and groups shown and hidden with their controls
        IDC_LOWER_PART = 4201,
        IDC_RECORD_LINE_LABEL = 4202,
        IDC_MIXER_PATH_LABEL = 4203,
        IDC_PLAY_LINE_LABEL = 4204,
        IDC_CALIBRATE_LABEL = 4205,
        IDC_DELAY_LABEL = 4206,
        IDC_SYNC_LINE_LABEL = 4207,
        IDC_SYNC_GROUP = 4208,
        IDC_SYNC_CHANNEL_LABEL = 4209,
        IDC_PHANTOM_LABEL = 4210,
        IDC_RECORD_LINE_HINT = 4211,
    };

    // Any templateId other than IDD_SETTINGS makes IsSettingsDialog false, so it gives the same
    // answer for 515 as for an unknown id.
    CSoundCardSettingsDlg(int templateId, CSoundCardSetup& setup, CWnd* parent = nullptr);

    // Makes CSoundCardSetup::ShowDialog and ShowSystemDelayDialog run this dialog.
    static void Install();
    // The opening of the level-calibration dialog that button 1530 asks for (the main frame's).
    static void SetCalibrationOpener(std::function<void(CWnd* parent)> opener);

    // Reports m_expanded, which is false from construction until the dialog sets it.
    bool IsLowerPartShown() const { return m_expanded; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnHScroll(unsigned code, unsigned pos, CWnd* slider);

private:
    bool IsSettingsDialog() const { return m_templateId == IDD_SETTINGS; }
    void Show(int id, bool show);
    void Enable(int id, bool enable);
    int Selection(int id) const;
    void Select(int id, int index);
    void FillOutputDevices();
    void FillInputDevices();
    void FillLines(int id, bool record, const std::vector<uint32_t>& lines, int selected);
    void FillRecordLines();
    void FillPlayLines();
    void FillMuteChoices();
    void UpdateMixerControls(bool show);
    void UpdateToneControls();
    void ArrangeSystemDelayControls();
    void SetExpanded(bool expanded);
    void OnInputDevice();
    void OnOutputDevice();
    void OnMixerMode();
    void ReselectRememberedLines();
    void OnToneEdit(int id);
    void OnBrowseSaveFile();
    void OnBrowseMixerPath();
    void OnOneChannelMode();

    // Fixed at construction. IsSettingsDialog compares it with 246 to tell the two templates
    // apart.
    int m_templateId;
    // The live setup that the controls change. It is not owned, so the caller keeps it alive while
    // the dialog is open.
    CSoundCardSetup& m_setup;
    // A by-value snapshot of the settings, so edits made later through m_setup do not reach it.
    CSoundCardSetup::Settings m_copy;
    // Copied beside m_copy: the recording device number, then the play and record line lists.
    int m_copyRecDevice = 0;
    std::vector<uint32_t> m_copyPlayLines;
    std::vector<uint32_t> m_copyRecordLines;
    bool m_filling = false;
    bool m_expanded = false;
    CMoreLessButton m_more;

    DECLARE_MESSAGE_MAP()
};
