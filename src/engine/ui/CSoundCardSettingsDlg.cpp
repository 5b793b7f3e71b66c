/*
 * Builds the Sound Card Settings and System delay dialog templates and one dialog class that
 * serves both, editing a CSoundCardSetup in place. Install hands CSoundCardSetup a runner that
 * shows the dialog modally for whichever template it asks for. OnInitDialog snapshots the setup's
 * values and line lists, fills the combos from the wave devices and mixer lines, and sets every
 * control. From then on OnCommand and OnHScroll write each change straight into m_setup.Values();
 * OnOK stores the save file name and the overload-warning flag, while OnCancel puts the snapshot
 * back. While m_filling is set, control notifications go to the base class without touching any
 * value.
 */
#include "engine/CWaveEngine.h"

#include "engine/ui/CSoundCardSettingsDlg.h"

#include <algorithm>

#include "core/ui/ShowHelpTopic.h"
#include "engine/CAdvancedOptions.h"
#include "engine/CEngineHost.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CMixer.h"
#include "engine/MixerSwitching.h"
#include "engine/WaveDeviceNames.h"
#include "engine/ui/CInputDeviceMapDlg.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/AfxStrings.h"
#include "framework/CFileDialog.h"
#include "framework/CSliderCtrl.h"
#include "platform/MixerTypes.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CSoundCardSettingsDlg;

// Set by SetCalibrationOpener and called with the dialog as parent when the calibrate button is
// clicked; while it is empty the button does nothing.
std::function<void(CWnd*)> g_calibrationOpener;
// Shared by every dialog instance, so the one-channel note is shown at most once while the program
// runs.
bool g_oneChannelNoteShown = false;

// A drop-down list combo with optional fixed entries; combos given no entries here are filled at
// run time.
DlgItem list(int id, std::vector<CString> entries = {}, int width = 30)
{
    return rc::COMBOBOX(id, CBS_DROPDOWNLIST, std::move(entries), width);
}

DlgItem label(int id, const CString& text) { return rc::LTEXT(id, text); }

// The switch check boxes get consecutive IDs from IDC_SWITCH1 and placeholder captions;
// OnInitDialog replaces the captions with the card's switch names. The mixer mode entries are
// ordered so that index 0 means the program's own mixer control, 1 the manufacturer mixer and 2
// none, which UpdateMixerControls relies on.
CDialogTemplate makeSettings()
{
    std::vector<DlgItem> switches;
    for (int i = 0; i < CSoundCardSetup::kSwitchSlots; ++i)
        switches.push_back(rc::AUTOCHECKBOX(D::IDC_SWITCH1 + i, CString::Formatted("Switch %d", i + 1)));
    return CDialogTemplate(D::IDD_SETTINGS, "Sound Card Settings", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "1. Input device:"),
                      rc::ROW({list(D::IDC_INPUT_DEVICE), rc::PUSHBUTTON(D::IDC_MULTI_INPUT, "&Multi-channel input devices...")})),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "2. Output device:"), list(D::IDC_OUTPUT_DEVICE)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "3a. Mixer (volume control):"),
                      list(D::IDC_MIXER_MODE, {"Let the Tavelo mixer control the Windows mixer", "Open manufacturer mixer:",
                                               "No software mixer"})),
            rc::FIELD(label(D::IDC_RECORD_LINE_LABEL, "3b. Mixer input:"),
                      rc::ROW({list(D::IDC_RECORD_LINE), label(D::IDC_RECORD_LINE_HINT, "(select line in or mic.)")})),
            rc::FIELD(label(D::IDC_MIXER_PATH_LABEL, "3b. Mixer path:"),
                      rc::PUSHBUTTON(D::IDC_MIXER_PATH, "Manufacturer mixer path...")),
            rc::FIELD(label(D::IDC_PLAY_LINE_LABEL, "3c. Mixer output:"), list(D::IDC_PLAY_LINE)),
            rc::FIELD(label(D::IDC_CALIBRATE_LABEL, "3d. Mixer calibration (optional):"),
                      rc::PUSHBUTTON(D::IDC_CALIBRATE_STEPS, "Calibrate mixer gain steps...")),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "4. Number of bits:"),
                      rc::ROW({rc::LTEXT(IDC_STATIC, "Input:"), list(D::IDC_REC_BITS, {"16", "24", "32"}, 6),
                               rc::LTEXT(IDC_STATIC, "Output:"), list(D::IDC_PLAY_BITS, {"16", "24", "32"}, 6)})),
        }),
        rc::LTEXT(D::IDC_MIXER_NOTE, "Note: Use 'Toolbars->Levels (and Mixer)' to open mixer."),
        rc::GROUPBOX("Advanced Settings", {
            rc::FORM({
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Line sel.:"),
                          rc::ROW({list(D::IDC_LINE_SELECTION, {"Off", "Auto,Invert if XP", "Auto", "Auto-Invert"}, 16),
                                   rc::LTEXT(IDC_STATIC, "Offset:"), rc::EDITTEXT(D::IDC_LINE_OFFSET, ES_AUTOHSCROLL, 6)})),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Output master volume:"), rc::EDITTEXT(D::IDC_MASTER_VOLUME, ES_AUTOHSCROLL, 8)),
                rc::FIELD(label(D::IDC_TREBLE_LABEL, "Treble:"),
                          rc::ROW({rc::SLIDER(D::IDC_TREBLE_SLIDER), rc::EDITTEXT(D::IDC_TREBLE, ES_AUTOHSCROLL, 5)})),
                rc::FIELD(label(D::IDC_BASS_LABEL, "Bass:"),
                          rc::ROW({rc::SLIDER(D::IDC_BASS_SLIDER), rc::EDITTEXT(D::IDC_BASS, ES_AUTOHSCROLL, 5)})),
                rc::FIELD(rc::AUTOCHECKBOX(D::IDC_SAVE_TO_DISK, "Save for &diagnosis:"),
                          rc::ROW({rc::EDITTEXT(D::IDC_SAVE_FILE, ES_AUTOHSCROLL, 30), rc::PUSHBUTTON(D::IDC_SAVE_BROWSE, "...")})),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "1-ch. mode:"),
                          list(D::IDC_ONE_CHANNEL_MODE, {"Stereo", "Mono In/Stereo Out", "Mono"}, 16)),
                rc::FIELD(label(D::IDC_PHANTOM_LABEL, "Phantom:"), list(D::IDC_PHANTOM, {"Off", "Left", "Right", "Both"}, 8)),
            }),
            rc::AUTOCHECKBOX(D::IDC_MUTE_FEEDBACK, "&Turn off feedback inbetween meas."),
            rc::GROUPBOX("Sound card specific", {rc::ROW(switches)}),
            rc::AUTOCHECKBOX(D::IDC_WARN_OVERLOAD, "&Warn me if the input signal peaks"),
            rc::HIDDEN(list(D::IDC_OUTPUT_CHANNEL, {"Left", "Right", "Left&Right", "L&RwithPhaseShift", "Alternate"})),
            rc::HIDDEN(list(D::IDC_MUTE_CHOICE)),
        }, D::IDC_LOWER_PART),
        rc::BUTTONS({rc::PUSHBUTTON(D::IDC_MORE, "&More"), rc::STRETCH(), rc::DEFPUSHBUTTON(IDOK, "OK"),
                     rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
    });
}

// The sync mode entries give the indices 0 to 4 that ArrangeSystemDelayControls tests: below 2
// shows explanatory text, 2 and above shows the delay field, and above 2 also shows the loop-back
// group.
CDialogTemplate makeSystemDelay()
{
    return CDialogTemplate(D::IDD_SYSTEM_DELAY, "System delay", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Measure system delay:"),
                      list(D::IDC_SYNC_MODE, {"Sound card dependent:", "No, remove system delay", "Yes, my sound card is synched",
                                              "Yes, with loop-back and end-check", "Yes, with loop-back, no end-check"}, 34)),
            rc::FIELD(label(D::IDC_DELAY_LABEL, "Sound card delay [samples]:"), rc::EDITTEXT(D::IDC_DELAY, ES_AUTOHSCROLL, 8)),
        }),
        rc::LTEXT(D::IDC_DELAY_TEXT, ""),
        rc::GROUPBOX("Synch. signal settings", {rc::FORM({
            rc::FIELD(label(D::IDC_SYNC_LINE_LABEL, "Loop-back input:"), list(D::IDC_SYNC_LINE)),
            rc::FIELD(label(D::IDC_SYNC_CHANNEL_LABEL, "Loop-back right channel output to input channel:"),
                      list(D::IDC_SYNC_CHANNEL, {"Left", "Right"}, 8)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, ""), rc::AUTOCHECKBOX(D::IDC_SWEEP_AS_SYNC, "Use sweep &as loop-back signal")),
        })}, D::IDC_SYNC_GROUP),
        rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
    });
}

// Both templates are built during static initialisation, before any code in this file runs.
const CDialogTemplate::Registrar kSettings(makeSettings());
const CDialogTemplate::Registrar kSystemDelay(makeSystemDelay());

// Inverse of the {"16", "24", "32"} entry order; any other depth gives -1, and selecting -1 leaves
// the combo with no entry chosen.
int bitsToIndex(int bits) { return bits == 16 ? 0 : bits == 24 ? 1 : bits == 32 ? 2 : -1; }

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only horizontal scrolling is routed here; all commands arrive through the OnCommand override.
BEGIN_MESSAGE_MAP(CSoundCardSettingsDlg, CDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CSoundCardSettingsDlg::CSoundCardSettingsDlg(int templateId, CSoundCardSetup& setup, CWnd* parent)
    : CDialog(templateId, parent), m_templateId(templateId), m_setup(setup)
{
}

// Each run builds the dialog on the stack with the template the caller asks for. The DoModal
// result is not used, because OK and Cancel take effect through OnOK and OnCancel before it
// returns.
void CSoundCardSettingsDlg::Install()
{
    CSoundCardSetup::SetDialogRunner([](CSoundCardSetup& setup, int templateId, CWnd* parent) {
        CSoundCardSettingsDlg dlg(templateId, setup, parent);
        dlg.DoModal();
    });
}

// Replaces any earlier opener for every later dialog.
void CSoundCardSettingsDlg::SetCalibrationOpener(std::function<void(CWnd* parent)> opener)
{
    g_calibrationOpener = std::move(opener);
}

// ---- small helpers ------------------------------------------------------------------------------

void CSoundCardSettingsDlg::Show(int id, bool show)
{
    // Controls that the current template lacks are skipped, so the same code serves both dialogs.
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSoundCardSettingsDlg::Enable(int id, bool enable)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enable);
}

// Returns -1 both when the control is missing and when nothing is selected; the const_cast is
// needed only because GetDlgItem is not const.
int CSoundCardSettingsDlg::Selection(int id) const
{
    auto* c = static_cast<CComboBox*>(const_cast<CSoundCardSettingsDlg*>(this)->GetDlgItem(id));
    return c ? c->GetCurSel() : -1;
}

void CSoundCardSettingsDlg::Select(int id, int index)
{
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(id)))
        c->SetCurSel(index);
}

// ---- lists ----------------------------------------------------------------------------------------

void CSoundCardSettingsDlg::FillOutputDevices()
{
    // A stored device beyond the current count falls back to 0, but -1 is left as it is and then
    // selects nothing. Example: 3 devices and a stored 5 gives 0.
    auto& v = m_setup.Values();
    const int count = WaveDevices::GetNumDevs(WaveDevices::Direction::Output);
    if (v.iPlayDev != -1 && v.iPlayDev >= count)
        v.iPlayDev = 0;
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_DEVICE))) {
        c->ResetContent();
        for (int d = 0; d < count; ++d)
            c->AddString(GetWaveOutDeviceName(d).c_str());
        c->SetCurSel(v.iPlayDev);
    }
}

void CSoundCardSettingsDlg::FillInputDevices()
{
    // The unsigned casts fold negative ids into huge values, so -1 also falls back to device 0
    // here. Example: -1 becomes 0xFFFFFFFF, which is at least count, so device 0 is used.
    const int count = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
    CInputDeviceMap& map = m_setup.DeviceMap();
    if (static_cast<unsigned>(map.GetDeviceId(0)) >= static_cast<unsigned>(count))
        map.SetDeviceId(0, 0);
    if (auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_INPUT_DEVICE))) {
        c->ResetContent();
        for (int d = 0; d < count; ++d)
            c->AddString(GetWaveInDeviceName(d).c_str());
        c->SetCurSel(map.GetDeviceId(0));
    }
}

// An index past the end of the list selects nothing; a negative index is passed through unchanged.
void CSoundCardSettingsDlg::FillLines(int id, bool record, const std::vector<uint32_t>& lines, int selected)
{
    auto* c = static_cast<CComboBox*>(GetDlgItem(id));
    if (!c)
        return;
    c->ResetContent();
    for (uint32_t line : lines)
        c->AddString(m_setup.GetLineName(record, line).c_str());
    c->SetCurSel(selected < static_cast<int>(lines.size()) ? selected : -1);
}

// Without a mixer both combos keep their previous contents. The sync line combo is filled from the
// same record-line list, so both use the same indices.
void CSoundCardSettingsDlg::FillRecordLines()
{
    if (!m_setup.Values().bMixer)
        return;
    FillLines(IDC_RECORD_LINE, true, m_setup.RecordLines(), m_setup.Values().iRecLine);
    FillLines(IDC_SYNC_LINE, true, m_setup.RecordLines(), m_setup.Values().iSyncLine);
}

void CSoundCardSettingsDlg::FillPlayLines()
{
    FillLines(IDC_PLAY_LINE, false, m_setup.PlayLines(), m_setup.Values().iPlayLine);
}

// Two fixed entries come first, then one entry for each line input that the output mixer can look
// up by id. Lines it cannot look up are skipped, so entries after the second need not match
// LineInputs position for position. The choice always resets to the first entry and is never
// stored.
void CSoundCardSettingsDlg::FillMuteChoices()
{
    auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_MUTE_CHOICE));
    if (!c)
        return;
    c->ResetContent();
    c->AddString("Mute all output lines");
    c->AddString("Mute no output lines");
    CMixer* out = m_setup.GetOutputMixer();
    for (uint32_t line : m_setup.LineInputs()) {
        MixerLine l;
        l.lineId = line;
        if (out && out->GetLineInfo(l, MIXER_GETLINEINFOF_LINEID) == 0)
            c->AddString(("Mute: " + l.shortName).c_str());
    }
    c->SetCurSel(0);
}

// ---- mixer controls -------------------------------------------------------------------------------

void CSoundCardSettingsDlg::UpdateMixerControls(bool show)
{
    // Hiding the mixer while mode 0 is selected switches the combo to "No software mixer", except
    // during setup. bMixer is then taken from the combo and overrides the argument written just
    // before. Example: show false, mode 0, not setting up gives selection 2, mixerMode 2 and
    // bMixer false. During setup mode 0 stays, so bMixer ends up true.
    auto& v = m_setup.Values();
    v.bMixer = show;
    if (!show && Selection(IDC_MIXER_MODE) == 0 && !m_setup.IsSettingUp())
        Select(IDC_MIXER_MODE, 2);
    // No selection counts as mode 0.
    const int mode = std::max(Selection(IDC_MIXER_MODE), 0);
    v.mixerMode = mode;
    v.bMixer = mode == 0;
    Show(IDC_CALIBRATE_STEPS, mode == 0);
    Show(IDC_CALIBRATE_LABEL, mode == 0);
    Show(IDC_MIXER_PATH, mode == 1);
    Show(IDC_MIXER_PATH_LABEL, mode == 1);
    Show(IDC_MIXER_NOTE, mode == 1);
    // Line and master volume controls follow the argument rather than the mode.
    Show(IDC_PLAY_LINE, show);
    Show(IDC_PLAY_LINE_LABEL, show);
    Enable(IDC_MUTE_CHOICE, show);
    Enable(IDC_LINE_SELECTION, show);
    Enable(IDC_MUTE_FEEDBACK, show && v.lineSelectionMode > 0);
    Enable(IDC_LINE_OFFSET, show && v.lineSelectionMode > 0);
    Enable(IDC_SYNC_LINE, show && v.nSyncMode > 2);
    Show(IDC_RECORD_LINE, show);
    Show(IDC_RECORD_LINE_LABEL, show);
    Show(IDC_RECORD_LINE_HINT, show);
    Enable(IDC_MASTER_VOLUME, show);
    // Unused switch slots are hidden; used ones are shown, but they are enabled only with a mixer.
    const int used = m_setup.SwitchCount();
    for (int i = 0; i < CSoundCardSetup::kSwitchSlots; ++i) {
        Enable(IDC_SWITCH1 + i, show && i < used);
        Show(IDC_SWITCH1 + i, i < used);
    }
    // Runs after bMixer has been recomputed, because the tone lookup depends on it.
    UpdateToneControls();
}

// The play line is looked up by id, then its destination line, and bass and treble controls are
// searched on the destination. If the destination lookup fails, the play line itself is searched.
// With no mixer, a closed mixer or a failed line lookup, both tone groups are disabled. Only
// whether each control is found matters; the control data is not used.
void CSoundCardSettingsDlg::UpdateToneControls()
{
    bool bass = false;
    bool treble = false;
    if (m_setup.Values().bMixer) {
        if (CMixer* out = m_setup.GetOutputMixer(); out && out->IsOpen()) {
            MixerLine line;
            line.lineId = m_setup.GetPlayLineId();
            if (out->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) == 0) {
                MixerLine destination;
                destination.destination = line.destination;
                const uint32_t id =
                    out->GetLineInfo(destination, MIXER_GETLINEINFOF_DESTINATION) == 0 ? destination.lineId : line.lineId;
                MixerControl c;
                bass = out->FindControl(id, c, MIXERCONTROL_CONTROLTYPE_BASS);
                treble = out->FindControl(id, c, MIXERCONTROL_CONTROLTYPE_TREBLE);
            }
        }
    }
    for (int id : {IDC_BASS_SLIDER, IDC_BASS, IDC_BASS_LABEL})
        Enable(id, bass);
    for (int id : {IDC_TREBLE_SLIDER, IDC_TREBLE, IDC_TREBLE_LABEL})
        Enable(id, treble);
}

// Applies only to the System delay template. Loop-back modes (3 and 4) show the sync group, and
// show the loop-back input only when a mixer is in use. Modes 2 to 4 show the delay field; modes 0
// and 1 show an explanatory text instead.
void CSoundCardSettingsDlg::ArrangeSystemDelayControls()
{
    if (IsSettingsDialog())
        return;
    const auto& v = m_setup.Values();
    const bool loopback = v.nSyncMode > 2;
    Show(IDC_SYNC_LINE, v.bMixer && loopback);
    Show(IDC_SYNC_LINE_LABEL, v.bMixer && loopback);
    Show(IDC_SYNC_CHANNEL, loopback);
    Show(IDC_SYNC_CHANNEL_LABEL, loopback);
    Show(IDC_SWEEP_AS_SYNC, loopback);
    Show(IDC_SYNC_GROUP, loopback);
    Show(IDC_DELAY, v.nSyncMode >= 2);
    Show(IDC_DELAY_LABEL, v.nSyncMode >= 2);
    Show(IDC_DELAY_TEXT, v.nSyncMode < 2);
    if (v.nSyncMode == 1) {
        SetDlgItemText(IDC_DELAY_TEXT, "A special algorithm is used to detect the start of the impulse response.");
    } else if (v.nSyncMode == 0) {
        // Only the yes or no answer picks the text; the delay it returns is not shown.
        int delay = 0;
        SetDlgItemText(IDC_DELAY_TEXT,
                       CWaveEngine::Instance().IsSynchronisedCard(delay)
                           ? "The selected sound card is found in our list of synchronized cards, system delay will be measured."
                           : "The selected sound card is not found in our list of synchronized cards, system delay is not measured.");
    }
}

void CSoundCardSettingsDlg::SetExpanded(bool expanded)
{
    // The System delay dialog has no lower part to show.
    m_expanded = expanded && IsSettingsDialog();
    Show(IDC_LOWER_PART, m_expanded);
    // m_more is subclassed only when the More button exists, so it is touched only then.
    if (GetDlgItem(IDC_MORE))
        m_more.SetExpanded(m_expanded);
}

// ---- opening and closing --------------------------------------------------------------------------

bool CSoundCardSettingsDlg::OnInitDialog()
{
    // The base initialisation runs first so the controls exist before they are filled.
    CDialog::OnInitDialog();
    // Held for the whole fill, so notifications raised by setting text and selections do not write
    // back into the values.
    m_filling = true;
    if (GetDlgItem(IDC_MORE))
        m_more.SubclassDlgItem(IDC_MORE, this);
    // Called before the values are read and snapshotted.
    m_setup.ReportPendingError(false);

    auto& v = m_setup.Values();
    CInputDeviceMap& map = m_setup.DeviceMap();
    // A device that was not found (-1) starts from the first one; Cancel keeps that.
    if (static_cast<unsigned>(v.iPlayDev) > 200)
        v.iPlayDev = 0;
    if (static_cast<unsigned>(map.GetDeviceId(0)) > 200)
        map.SetDeviceId(0, 0);
    // The snapshot is taken after the -1 correction. It covers the values, the first input device
    // and both line lists, which are exactly what OnCancel restores.
    m_copy = v;
    m_copyRecDevice = map.GetDeviceId(0);
    m_copyPlayLines = m_setup.PlayLines();
    m_copyRecordLines = m_setup.RecordLines();

    FillOutputDevices();
    FillInputDevices();
    // Existing line lists are reused; they are collected only when a mixer is in use and nothing
    // has been collected yet.
    if (v.bMixer && m_setup.PlayLines().empty())
        m_setup.CollectPlayLines();
    if (v.bMixer && m_setup.RecordLines().empty())
        m_setup.CollectRecordLines();
    FillPlayLines();
    FillMuteChoices();
    FillRecordLines();

    SetDlgItemText(IDC_MASTER_VOLUME, CString::Formatted("%d", v.iPlayMasterVol));
    SetDlgItemText(IDC_DELAY, CString::Formatted("%d", v.iSoundCardDelay));
    // With bMixer set, mode 0 is chosen; otherwise the stored mode is. UpdateMixerControls then
    // recomputes bMixer from that choice. Example: bMixer false and mixerMode 0 selects 0, and
    // outside setup the combo then moves to 2.
    Select(IDC_MIXER_MODE, v.bMixer ? 0 : v.mixerMode);
    UpdateMixerControls(v.bMixer);
    Select(IDC_SYNC_CHANNEL, v.bSyncInputCh ? 1 : 0);
    const CSoundCardSetup::Switch* switchSlots = m_setup.SwitchSlots();
    // Captions are set only for used slots that have a name, but every slot's check state is set.
    for (int i = 0; i < CSoundCardSetup::kSwitchSlots; ++i) {
        if (i < m_setup.SwitchCount() && !switchSlots[i].name.IsEmpty())
            SetDlgItemText(IDC_SWITCH1 + i, switchSlots[i].name);
        CheckDlgButton(IDC_SWITCH1 + i, switchSlots[i].value ? 1 : 0);
    }
    // The 0 to 100 range matches the clamping in OnToneEdit and OnHScroll.
    for (int id : {IDC_TREBLE_SLIDER, IDC_BASS_SLIDER})
        if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(id))) {
            s->SetRange(0, 100);
            s->SetTicFreq(10);
            s->SetLineSize(1);
            s->SetPos(id == IDC_BASS_SLIDER ? v.iBass : v.iTreble);
        }
    SetDlgItemText(IDC_TREBLE, CString::Formatted("%d", v.iTreble));
    SetDlgItemText(IDC_BASS, CString::Formatted("%d", v.iBass));
    CheckDlgButton(IDC_SAVE_TO_DISK, v.bSaveToDisk ? 1 : 0);
    CheckDlgButton(IDC_MUTE_FEEDBACK, v.bMuteFeedbackOutputLines ? 1 : 0);
    CheckDlgButton(IDC_SWEEP_AS_SYNC, v.bUseMLSAsSync ? 1 : 0);
    SetDlgItemText(IDC_SAVE_FILE, v.saveToDiskFile);
    Select(IDC_ONE_CHANNEL_MODE, v.i1chMode);
    SetDlgItemText(IDC_LINE_OFFSET, CString::Formatted("%i", v.nMixerLineOffset));
    Select(IDC_REC_BITS, bitsToIndex(v.iRecBits));
    Select(IDC_PLAY_BITS, bitsToIndex(v.iPlayBits));
    Select(IDC_OUTPUT_CHANNEL, v.outputChannel);
    Select(IDC_SYNC_MODE, v.nSyncMode);
    Select(IDC_LINE_SELECTION, v.lineSelectionMode);
    Select(IDC_PHANTOM, v.phantom);
    // Phantom settings appear only when the input mixer is open and reports a single microphone
    // input.
    const bool single = m_setup.GetInputMixer() && m_setup.GetInputMixer()->IsOpen() &&
                        m_setup.GetInputMixer()->HasSingleMicrophoneInput();
    Show(IDC_PHANTOM, single);
    Show(IDC_PHANTOM_LABEL, single);

    // With more than two channels, the multi-channel button replaces the device combo. The combo
    // is enabled only when fewer than two recording devices are counted.
    const bool many = CMeasurementSettings::Current().channelCount > 2;
    Show(IDC_MULTI_INPUT, many);
    Show(IDC_INPUT_DEVICE, !many);
    Enable(IDC_INPUT_DEVICE, m_setup.CountRecordingDevices() < 2);

    ArrangeSystemDelayControls();
    // Every opening starts collapsed.
    SetExpanded(false);
    // With no stored profile value, the warning defaults to on.
    CheckDlgButton(IDC_WARN_OVERLOAD, ProfileStore::instance().GetProfileInt("Tavelo", "Warn Overload", 1) ? 1 : 0);
    // Cleared last, so user edits from here on update the values.
    m_filling = false;
    return true;
}

// The stored phantom setting is applied for both templates. In the settings dialog the file name
// is cut to 260 characters and stored whether or not saving is on. When saving is on and
// ForceWavExtension returns true, the name is stored first and a message follows. The pending
// error is cleared in both dialogs.
void CSoundCardSettingsDlg::OnOK()
{
    auto& v = m_setup.Values();
    SetAudioInterfaceMode(v.phantom);
    if (IsSettingsDialog()) {
        CString file;
        GetDlgItemText(IDC_SAVE_FILE, file);
        file = file.Left(260);
        if (v.bSaveToDisk && !file.IsEmpty() && CSoundCardSetup::ForceWavExtension(file)) {
            m_setup.SetSaveToDiskFileName(file);
            AfxMessageBox(AfxLoadString(34458));
        }
        m_setup.SetSaveToDiskFileName(file);
        ProfileStore::instance().WriteProfileInt("Tavelo", "Warn Overload", IsDlgButtonChecked(IDC_WARN_OVERLOAD) ? 1 : 0);
    }
    m_setup.SetPendingError(0);
    CDialog::OnOK();
}

// Restores the snapshot taken in OnInitDialog. Switch slot values and the warning profile entry
// are outside the snapshot, so switch changes made in the dialog stay. The current measurement is
// also cancelled through the engine host.
void CSoundCardSettingsDlg::OnCancel()
{
    m_setup.Values() = m_copy;
    m_setup.DeviceMap().SetDeviceId(0, m_copyRecDevice);
    m_setup.PlayLines() = m_copyPlayLines;
    m_setup.RecordLines() = m_copyRecordLines;
    CEngineHost::Current().CancelMeasurement();
    CDialog::OnCancel();
}

// ---- commands ---------------------------------------------------------------------------------------

void CSoundCardSettingsDlg::ReselectRememberedLines()
{
    if (!m_setup.IsSettingUp())
        return;
    CWnd* focus = CWnd::GetFocus();
    Select(IDC_MIXER_MODE, m_setup.BackedUpMixerMode());
    OnMixerMode();
    const int rec = m_setup.BackedUpRecordLine();
    const int play = m_setup.BackedUpPlayLine();
    if (rec < static_cast<int>(m_setup.RecordLines().size()) && play < static_cast<int>(m_setup.PlayLines().size())) {
        Select(IDC_RECORD_LINE, rec);
        Select(IDC_PLAY_LINE, play);
        m_setup.Values().iRecLine = rec;
        m_setup.Values().iPlayLine = play;
    }
    if (focus)
        focus->SetFocus();
}

// Only the first entry of the device map changes. The record lines are re-collected but shown only
// with a mixer, and phantom visibility is recomputed for the new input mixer.
void CSoundCardSettingsDlg::OnInputDevice()
{
    const int sel = Selection(IDC_INPUT_DEVICE);
    if (sel >= 0)
        m_setup.DeviceMap().SetDeviceId(0, sel);
    m_setup.CollectRecordLines();
    FillRecordLines();
    m_setup.RefreshSpecificSwitches();
    const bool single = m_setup.GetInputMixer() && m_setup.GetInputMixer()->IsOpen() &&
                        m_setup.GetInputMixer()->HasSingleMicrophoneInput();
    Show(IDC_PHANTOM, single);
    Show(IDC_PHANTOM_LABEL, single);
    ReselectRememberedLines();
}

// The play line is reset to 0 before collecting, so the refilled list starts at its first entry.
// The line inputs and mute choices are rebuilt for the new card, and the feedback muting is
// applied last.
void CSoundCardSettingsDlg::OnOutputDevice()
{
    auto& v = m_setup.Values();
    const int sel = Selection(IDC_OUTPUT_DEVICE);
    if (sel >= 0)
        v.iPlayDev = sel;
    v.iPlayLine = 0;
    m_setup.CollectPlayLines();
    FillLines(IDC_PLAY_LINE, false, m_setup.PlayLines(), 0);
    m_setup.CollectLineInputs();
    FillMuteChoices();
    m_setup.RefreshSpecificSwitches();
    ReselectRememberedLines();
    m_setup.MuteFeedbackLines();
}

// Mode 0 re-collects and refills every line list and the switches. Other modes close both mixers.
void CSoundCardSettingsDlg::OnMixerMode()
{
    if (Selection(IDC_MIXER_MODE) == 0) {
        UpdateMixerControls(true);
        m_setup.CollectRecordLines();
        m_setup.CollectPlayLines();
        m_setup.CollectLineInputs();
        FillRecordLines();
        FillPlayLines();
        FillMuteChoices();
        m_setup.RefreshSpecificSwitches();
    } else {
        UpdateMixerControls(false);
        if (CMixer* in = m_setup.GetInputMixer())
            in->Close();
        if (CMixer* out = m_setup.GetOutputMixer())
            out->Close();
    }
    // Called again after collecting, because UpdateMixerControls ran before the new lines were
    // known.
    UpdateToneControls();
    m_setup.MuteFeedbackLines();
}

// Text that is not a number reads as 0 and is clamped to 0 to 100. When the result differs from
// what was typed, the text is rewritten under m_filling so that the rewrite does not call back in.
// Example: "150" stores 100, moves the slider to 100 and shows "100"; an empty field becomes "0".
void CSoundCardSettingsDlg::OnToneEdit(int id)
{
    CString text;
    GetDlgItemText(id, text);
    const int value = std::clamp(std::atoi(text.c_str()), 0, 100);
    auto& v = m_setup.Values();
    (id == IDC_BASS ? v.iBass : v.iTreble) = value;
    if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(id == IDC_BASS ? IDC_BASS_SLIDER : IDC_TREBLE_SLIDER)))
        s->SetPos(value);
    if (text != CString::Formatted("%d", value)) {
        m_filling = true;
        SetDlgItemText(id, CString::Formatted("%d", value));
        m_filling = false;
    }
}

// Other scroll bars are ignored. The edit box is written under m_filling so OnToneEdit does not
// run for it.
void CSoundCardSettingsDlg::OnHScroll(unsigned, unsigned, CWnd* slider)
{
    const int id = slider ? slider->GetDlgCtrlID() : 0;
    if (id != IDC_BASS_SLIDER && id != IDC_TREBLE_SLIDER)
        return;
    const int value = std::clamp(static_cast<CSliderCtrl*>(slider)->GetPos(), 0, 100);
    auto& v = m_setup.Values();
    (id == IDC_BASS_SLIDER ? v.iBass : v.iTreble) = value;
    m_filling = true;
    SetDlgItemText(id == IDC_BASS_SLIDER ? IDC_BASS : IDC_TREBLE, CString::Formatted("%d", value));
    m_filling = false;
}

// The starting name is the current text cut to 260 characters. Choosing a file also ticks the save
// box, sets bSaveToDisk directly and stores the name; cancelling the file dialog changes nothing.
void CSoundCardSettingsDlg::OnBrowseSaveFile()
{
    CString current;
    GetDlgItemText(IDC_SAVE_FILE, current);
    CFileDialog dlg(false, "wav", current.Left(260).c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Sound Files (*.wav)|*.wav||", this);
    dlg.m_ofn.lpstrTitle = "Save Measurement As Sound File";
    if (dlg.DoModal() != IDOK)
        return;
    SetDlgItemText(IDC_SAVE_FILE, dlg.GetPathName());
    CheckDlgButton(IDC_SAVE_TO_DISK, 1);
    m_setup.Values().bSaveToDisk = true;
    m_setup.SetSaveToDiskFileName(dlg.GetPathName());
}

// The path changes only when a file is picked.
void CSoundCardSettingsDlg::OnBrowseMixerPath()
{
    auto& v = m_setup.Values();
    CFileDialog dlg(true, nullptr, v.manufacturerMixerPath.c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Executable files (*.exe, *.bat, *.com)|*.exe;*.bat;*.com||", this);
    dlg.m_ofn.lpstrTitle = "Select sound card mixer application";
    if (dlg.DoModal() == IDOK)
        v.manufacturerMixerPath = dlg.GetPathName();
}

// Stores the new mode; the note appears on the first change only.
void CSoundCardSettingsDlg::OnOneChannelMode()
{
    const int sel = Selection(IDC_ONE_CHANNEL_MODE);
    if (sel < 0)
        return;
    m_setup.Values().i1chMode = sel;
    if (!g_oneChannelNoteShown) {
        g_oneChannelNoteShown = true;
        AfxMessageBox(AfxLoadString(62502));
    }
}

// The low word holds the control id and the high word the notification code. Unlike OK, each
// handled notification writes into the values at once.
bool CSoundCardSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (m_filling)
        return CDialog::OnCommand(wParam, lParam);
    auto& v = m_setup.Values();
    // Leaves the setting unchanged when the combo has no selection.
    const auto takeSelection = [&](int& setting) {
        const int sel = Selection(id);
        if (sel >= 0)
            setting = sel;
    };
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case IDC_INPUT_DEVICE: OnInputDevice(); return true;
        case IDC_OUTPUT_DEVICE: OnOutputDevice(); return true;
        case IDC_MIXER_MODE: OnMixerMode(); return true;
        case IDC_PLAY_LINE: takeSelection(v.iPlayLine); return true;
        case IDC_RECORD_LINE: takeSelection(v.iRecLine); return true;
        case IDC_SYNC_LINE: takeSelection(v.iSyncLine); return true;
        case IDC_LINE_SELECTION: takeSelection(v.lineSelectionMode); return true;
        case IDC_OUTPUT_CHANNEL: takeSelection(v.outputChannel); return true;
        case IDC_PHANTOM: takeSelection(v.phantom); return true;
        case IDC_MUTE_CHOICE: return true;
        case IDC_ONE_CHANNEL_MODE: OnOneChannelMode(); return true;
        case IDC_SYNC_MODE:
            takeSelection(v.nSyncMode);
            ArrangeSystemDelayControls();
            return true;
        // Any selection other than the first, including none (-1), selects the right channel.
        case IDC_SYNC_CHANNEL: m_setup.SetSyncInputChannel(Selection(id) != 0 ? 1 : 0); return true;
        case IDC_REC_BITS:
        case IDC_PLAY_BITS: {
            // Inverse of bitsToIndex; an out-of-range selection keeps the stored depth.
            static const int kBits[] = {16, 24, 32};
            const int sel = Selection(id);
            if (sel >= 0 && sel < 3)
                (id == IDC_REC_BITS ? v.iRecBits : v.iPlayBits) = kBits[sel];
            return true;
        }
        default: break;
        }
    }
    if (code == EN_CHANGE) {
        CString text;
        GetDlgItemText(id, text);
        unsigned value = 0;
        switch (id) {
        case IDC_MASTER_VOLUME:
            // Whole digits only, at most a mixer's full volume; anything else keeps the stored value.
            if (CAdvancedOptions::ParseWholeNumber(text, 0, 65535, value))
                v.iPlayMasterVol = static_cast<int>(value);
            return true;
        case IDC_DELAY:
            // Accepts any whole number from 0 to the largest positive int.
            if (CAdvancedOptions::ParseWholeNumber(text, 0, 0x7FFFFFFF, value))
                v.iSoundCardDelay = static_cast<int>(value);
            return true;
        // Only the first 100 characters are read; non-numeric text gives 0, and negative offsets
        // pass through.
        case IDC_LINE_OFFSET: v.nMixerLineOffset = std::atoi(text.Left(100).c_str()); return true;
        case IDC_BASS:
        case IDC_TREBLE: OnToneEdit(id); return true;
        default: break;
        }
    }
    if (code == BN_CLICKED) {
        // Slots are matched by their stored check box id rather than by position.
        if (id >= IDC_SWITCH1 && id < IDC_SWITCH1 + CSoundCardSetup::kSwitchSlots) {
            CSoundCardSetup::Switch* switchSlots = m_setup.SwitchSlots();
            for (int i = 0; i < CSoundCardSetup::kSwitchSlots; ++i)
                if (switchSlots[i].checkBoxId == id)
                    switchSlots[i].value = IsDlgButtonChecked(id) != 0;
            return true;
        }
        switch (id) {
        // These flags are flipped on each click rather than read from the box.
        case IDC_SAVE_TO_DISK: v.bSaveToDisk = !v.bSaveToDisk; return true;
        case IDC_MUTE_FEEDBACK:
            v.bMuteFeedbackOutputLines = !v.bMuteFeedbackOutputLines;
            m_setup.MuteFeedbackLines();
            return true;
        case IDC_SWEEP_AS_SYNC: v.bUseMLSAsSync = !v.bUseMLSAsSync; return true;
        case IDC_SAVE_BROWSE: OnBrowseSaveFile(); return true;
        case IDC_MIXER_PATH: OnBrowseMixerPath(); return true;
        case IDC_MULTI_INPUT: {
            CInputDeviceMapDlg map(m_setup.DeviceMap(), this);
            map.DoModal();
            return true;
        }
        case IDC_CALIBRATE_STEPS:
            if (g_calibrationOpener)
                g_calibrationOpener(this);
            return true;
        case IDC_MORE: SetExpanded(!m_expanded); return true;
        // The help topic depends on which template is showing.
        case IDHELP: ShowHelpTopic(IsSettingsDialog() ? 22 : 687, this); return true;
        // The box is read only in OnOK.
        case IDC_WARN_OVERLOAD: return true;
        default: break;
        }
    }
    // Everything not handled above, including IDOK and IDCANCEL, goes to the base class.
    return CDialog::OnCommand(wParam, lParam);
}
