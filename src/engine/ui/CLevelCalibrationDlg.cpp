/*
 * Lets the user switch input and output level calibration on or off, choose mixer gain-step tables
 * and the voltage reference, and start the absolute calibration of an input channel or of the
 * output through CInputLevelCalibrationDlg. OnInitDialog fills the controls from
 * CMeasurementSettings and CLevelCalibration. OnOK writes them back and restores the old settings
 * if the gain-step tables fail to load; the channel and reference choices reach CLevelCalibration
 * as soon as they change. The static ProcessGainStepBlock and FinishGainStepSearch drive the mixer
 * gain-step search block by block, write the resulting table, and refresh the dialog if g_open
 * says one is open.
 */
#include "engine/ui/CLevelCalibrationDlg.h"

#include <QTimer>

#include <ctime>
#include <filesystem>

#include "core/ui/ShowHelpTopic.h"
#include "engine/CEngineHost.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/MixerSwitching.h"
#include "engine/ui/CFindingMixerGainStepsDlg.h"
#include "engine/ui/CInputLevelCalibrationDlg.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CMeasAdvancedSettingsDlg.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWinApp.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CLevelCalibrationDlg;
// Set in OnInitDialog and cleared by OnOK and OnCancel; FinishGainStepSearch uses it to update an
// open dialog.
CLevelCalibrationDlg* g_open = nullptr;

// warnCalibration shows these only while the matching calibration is switched on.
const char* const kInputWarning =
    "Warning! A change in this setting will affect the level input calibration. The input has to be calibrated "
    "again to measure correct calibrated levels.";
const char* const kOutputWarning =
    "Warning! A change in this setting will affect the level output calibration. The output has to be calibrated "
    "again to play correct calibrated levels.";

// Entries "1" to "24"; the selected index is 0-based, so index 0 is channel 1, whose record
// calibrate reads from levelParams[1].
std::vector<CString> channelItems()
{
    std::vector<CString> items;
    for (int i = 1; i <= 24; ++i)
        items.push_back(CString::Formatted("%d", i));
    return items;
}

// The hidden display lists hold one entry each; OnInitDialog selects it and OnOK stores the index.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Calibration of Levels and Mixer Gain Steps", {
    rc::ROW({
        rc::GROUPBOX("Input", {rc::COLUMN({
            rc::AUTOCHECKBOX(D::IDC_USE_INPUT, "&Use input calibration"),
            rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Channel:"), rc::COMBOBOX(D::IDC_CHANNEL, CBS_DROPDOWNLIST, channelItems())),
                      rc::FIELD(rc::LTEXT(IDC_STATIC, "Input slider unit:"),
                                rc::COMBOBOX(D::IDC_IN_UNIT, CBS_DROPDOWNLIST,
                                             {"Uncalibrated gain steps", "Calibrated gain steps [dB]"})),
                      rc::FIELD(rc::LTEXT(IDC_STATIC, "Gain steps:"), rc::COMBOBOX(D::IDC_IN_STEPS, CBS_DROPDOWNLIST, {}, 20))}),
            rc::ROW({rc::PUSHBUTTON(D::IDC_IN_NEW, "&New..."), rc::PUSHBUTTON(D::IDC_IN_CAL, "&Calibrate..."), rc::STRETCH()}),
            rc::HIDDEN(rc::COMBOBOX(D::IDC_IN_DISPLAY, CBS_DROPDOWNLIST, {"dB FS (Full Scale, 0 dB max)"})),
        })}),
        rc::GROUPBOX("Output", {rc::COLUMN({
            rc::AUTOCHECKBOX(D::IDC_USE_OUTPUT, "Use &output calibration"),
            rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Output slider unit:"),
                                rc::COMBOBOX(D::IDC_OUT_UNIT, CBS_DROPDOWNLIST,
                                             {"Uncalibrated gain steps", "Calibrated gain steps [dB]"})),
                      rc::FIELD(rc::LTEXT(IDC_STATIC, "Gain steps:"), rc::COMBOBOX(D::IDC_OUT_STEPS, CBS_DROPDOWNLIST, {}, 20))}),
            rc::ROW({rc::PUSHBUTTON(D::IDC_OUT_NEW, "N&ew..."), rc::PUSHBUTTON(D::IDC_OUT_CAL, "C&alibrate..."), rc::STRETCH()}),
            rc::HIDDEN(rc::COMBOBOX(D::IDC_OUT_DISPLAY, CBS_DROPDOWNLIST, {"dB FS (Full Scale, 0 dB max)"})),
        })}),
    }),
    rc::ROW({rc::LTEXT(IDC_STATIC, "Voltage reference:"), rc::COMBOBOX(D::IDC_VREF, CBS_DROPDOWNLIST, {"dBV", "dBu"}),
             rc::STRETCH(), rc::PUSHBUTTON(D::IDC_ADVANCED, "Ad&vanced...")}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

CComboBox* combo(CWnd* w, int id) { return static_cast<CComboBox*>(w->GetDlgItem(id)); }

// Empty when the control is missing or nothing is selected, so comparisons with kOther are then
// false.
CString selectedText(CWnd* w, int id)
{
    CComboBox* c = combo(w, id);
    return c && c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : CString();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Always the last entry of each gain-step list; choosing it starts a new search, and OnOK stores
// it as an empty file name.
const char* const CLevelCalibrationDlg::kOther = "Other...";
const char* const CLevelCalibrationDlg::kNoMixer =
    "Can not perform operation. The mixer is either not\nsupported for this sound card or it is not turned on.\nTo "
    "turn it on, in the upper left of Measurement->Sound Card..., make sure \" Let the Tavelo mixer control the "
    "Windows mixer\" is selected as mixer.";

CLevelCalibrationDlg::CLevelCalibrationDlg(CWnd* parent) : CDialog(IDD, parent) {}

int CLevelCalibrationDlg::Run(CWnd* parent)
{
    CLevelCalibrationDlg dlg(parent);
    return dlg.DoModal();
}

// If output calibration is off, it asks first and switches it on only on "Yes". The output record
// is levelParams[0], and the channel selection is reset to 0.
void CLevelCalibrationDlg::CalibrateOutput(CWnd* parent)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    if (!s.outputCalibrationOn) {
        if (AfxMessageBox("Do you want to calibrate?\nIf you click 'Yes', calibration will be activated and the dialog "
                          "box for calibrating output will be displayed.\n\nThe calibration can be turned off from "
                          "'Measurement->Calibration...'.",
                          MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        s.outputCalibrationOn = true;
    }
    CLevelCalibration::Instance().selectedChannel = 0;
    CInputLevelCalibrationDlg dlg(parent);
    dlg.SetInputParams(&s.levelParams[0]);
    dlg.SetOutputChain(true);
    dlg.DoModal();
}

// Same flow for input channel 1, whose record is levelParams[1].
void CLevelCalibrationDlg::CalibrateInput(CWnd* parent)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    if (!s.inputCalibrationOn) {
        if (AfxMessageBox("Do you want to calibrate?\nIf you click 'Yes', calibration will be activated and the dialog "
                          "box for calibrating input (channel 1 or left channel) will be displayed.\n\nThe calibration "
                          "can be turned off from 'Measurement->Calibration...'.",
                          MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        s.inputCalibrationOn = true;
    }
    CLevelCalibration::Instance().selectedChannel = 0;
    CInputLevelCalibrationDlg dlg(parent);
    dlg.SetInputParams(&s.levelParams[1]);
    dlg.SetOutputChain(false);
    dlg.SetChannelNumber(1);
    dlg.DoModal();
}

bool CLevelCalibrationDlg::mixerControlled() const { return CSoundCardSetup::Instance().Values().bMixer; }

// While the dialog is open, the checkbox answers, so warnings follow changes not yet saved;
// otherwise the stored setting answers.
bool CLevelCalibrationDlg::IsInputCalibrationOn() const
{
    return IsWindow() ? IsDlgButtonChecked(IDC_USE_INPUT) != 0 : CMeasurementSettings::Current().inputCalibrationOn;
}

bool CLevelCalibrationDlg::IsOutputCalibrationOn() const
{
    return IsWindow() ? IsDlgButtonChecked(IDC_USE_OUTPUT) != 0 : CMeasurementSettings::Current().outputCalibrationOn;
}

// Index 0 is dBV and 1 is dBu, in list order.
int CLevelCalibrationDlg::GetVoltageReference() const
{
    if (IsWindow()) {
        auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_VREF));
        return c ? c->GetCurSel() : 0;
    }
    return CLevelCalibration::Instance().voltageReference;
}

// Lists each chain's table names followed by kOther and selects the stored name by exact match. An
// empty stored name passes -1, so nothing is selected.
void CLevelCalibrationDlg::fillGainStepLists()
{
    const CLevelCalibration& cal = CLevelCalibration::Instance();
    for (bool input : {true, false}) {
        CComboBox* c = combo(this, input ? IDC_IN_STEPS : IDC_OUT_STEPS);
        c->ResetContent();
        for (const CString& name : CLevelCalibration::GainStepFileNames(input))
            c->AddString(name);
        c->AddString(kOther);
        const CString& stored = input ? cal.inputMixerFile : cal.outputMixerFile;
        const int index = stored.IsEmpty() ? -1 : c->FindStringExact(-1, stored);
        c->SetCurSel(index);
    }
}

// Remembers the channel so Cancel can restore it. The unit lists select "calibrated" only when the
// mixer is controlled, so the onSliderUnit calls here never show the mixer message; m_opening
// suppresses their calibration warnings.
bool CLevelCalibrationDlg::OnInitDialog()
{
    g_open = this;
    CLevelCalibration& cal = CLevelCalibration::Instance();
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    m_nChannelAtOpening = cal.selectedChannel;
    CDialog::OnInitDialog();
    fillGainStepLists();
    combo(this, IDC_CHANNEL)->SetCurSel(cal.selectedChannel);
    CheckDlgButton(IDC_USE_INPUT, s.inputCalibrationOn ? 1 : 0);
    CheckDlgButton(IDC_USE_OUTPUT, s.outputCalibrationOn ? 1 : 0);
    // Before a reference is chosen levels are in dBV, and the list says so.
    combo(this, IDC_VREF)->SetCurSel(cal.voltageReference == 1 ? 1 : 0);
    combo(this, IDC_IN_DISPLAY)->SetCurSel(0);
    combo(this, IDC_OUT_DISPLAY)->SetCurSel(0);
    const bool mixer = mixerControlled();
    combo(this, IDC_IN_UNIT)->SetCurSel(mixer && s.mixerInputCalibrated ? 1 : 0);
    combo(this, IDC_OUT_UNIT)->SetCurSel(mixer && s.mixerOutputCalibrated ? 1 : 0);
    m_opening = true;
    onSliderUnit(true);
    onSliderUnit(false);
    m_opening = false;
    return true;
}

void CLevelCalibrationDlg::warnCalibration(bool input)
{
    if (input ? IsInputCalibrationOn() : IsOutputCalibrationOn())
        AfxMessageBox(input ? kInputWarning : kOutputWarning, MB_OK | MB_ICONWARNING);
}

// The step list is enabled only for calibrated units. Choosing them without mixer control shows
// kNoMixer and reverts to uncalibrated.
void CLevelCalibrationDlg::onSliderUnit(bool input)
{
    CComboBox* unit = combo(this, input ? IDC_IN_UNIT : IDC_OUT_UNIT);
    CWnd* steps = GetDlgItem(input ? IDC_IN_STEPS : IDC_OUT_STEPS);
    const bool calibrated = unit->GetCurSel() == 1;
    steps->EnableWindow(calibrated);
    if (calibrated && !mixerControlled()) {
        AfxMessageBox(kNoMixer, MB_OK | MB_ICONHAND);
        unit->SetCurSel(0);
        steps->EnableWindow(false);
        return;
    }
    if (!m_opening)
        warnCalibration(input);
}

// The warning comes before the mixer check, so it shows even when the search cannot start. For the
// output, the engine mode flags are reset before the search dialog opens.
void CLevelCalibrationDlg::newGainSteps(bool input)
{
    warnCalibration(input);
    if (!mixerControlled()) {
        AfxMessageBox(kNoMixer, MB_OK | MB_ICONHAND);
        return;
    }
    if (!input)
        ResetEngineModeFlags();
    CFindingMixerGainStepsDlg dlg(this);
    dlg.SetInput(input);
    dlg.DoModal();
}

// The input warns on every change, the output only on the kOther path through newGainSteps. If
// kOther is still selected after the search, entry 0 is selected, which is kOther itself when no
// table exists.
void CLevelCalibrationDlg::onGainSteps(bool input)
{
    if (input)
        warnCalibration(true);
    CComboBox* c = combo(this, input ? IDC_IN_STEPS : IDC_OUT_STEPS);
    if (selectedText(this, input ? IDC_IN_STEPS : IDC_OUT_STEPS) != kOther)
        return;
    newGainSteps(input);
    if (selectedText(this, input ? IDC_IN_STEPS : IDC_OUT_STEPS) == kOther)
        c->SetCurSel(0);
}

// The voltage reference is stored at once. The mixer flags take the dialog's choices only while
// the absolute calibration runs and are then restored, so only OK makes them permanent. List index
// c maps to record c+1 and caption channel c+1; the output uses record 0 and channel 0.
void CLevelCalibrationDlg::calibrate(bool input)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CLevelCalibration& cal = CLevelCalibration::Instance();
    cal.voltageReference = combo(this, IDC_VREF)->GetCurSel();
    // The absolute calibration sees the slider units as chosen here, while it is open.
    const bool savedIn = s.mixerInputCalibrated, savedOut = s.mixerOutputCalibrated;
    s.mixerInputCalibrated = combo(this, IDC_IN_UNIT)->GetCurSel() == 1;
    s.mixerOutputCalibrated = combo(this, IDC_OUT_UNIT)->GetCurSel() == 1;
    CInputLevelCalibrationDlg dlg(this);
    const int channel = combo(this, IDC_CHANNEL)->GetCurSel();
    cal.selectedChannel = channel;
    dlg.SetOutputChain(!input);
    dlg.SetInputParams(&s.levelParams[input ? static_cast<size_t>(channel + 1) : 0]);
    dlg.SetChannelNumber(input ? channel + 1 : 0);
    dlg.DoModal();
    s.mixerInputCalibrated = savedIn;
    s.mixerOutputCalibrated = savedOut;
}

bool CLevelCalibrationDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case IDC_IN_UNIT: onSliderUnit(true); return true;
        case IDC_OUT_UNIT: onSliderUnit(false); return true;
        case IDC_IN_STEPS: onGainSteps(true); return true;
        case IDC_OUT_STEPS: onGainSteps(false); return true;
        // Written at once; OnCancel puts back the channel from opening.
        case IDC_CHANNEL: CLevelCalibration::Instance().selectedChannel = combo(this, IDC_CHANNEL)->GetCurSel(); return true;
        case IDC_VREF: CLevelCalibration::Instance().voltageReference = combo(this, IDC_VREF)->GetCurSel(); return true;
        default: break;
        }
    }
    if (code == BN_CLICKED) {
        switch (id) {
        // The lists are refilled after the search so a new table can appear.
        case IDC_IN_NEW: newGainSteps(true); fillGainStepLists(); return true;
        case IDC_OUT_NEW: newGainSteps(false); fillGainStepLists(); return true;
        case IDC_IN_CAL: calibrate(true); return true;
        case IDC_OUT_CAL: calibrate(false); return true;
        case IDC_ADVANCED: CMeasAdvancedSettingsDlg::Run(this); return true;
        case IDHELP: ShowHelpTopic(614, this); return true;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Applies every choice, then loads the tables. If loading fails, the on/off flags, mixer flags and
// file names are put back and the dialog stays open; channel, reference and display choices stay
// applied. On success the levels window is refreshed after closing.
void CLevelCalibrationDlg::OnOK()
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CLevelCalibration& cal = CLevelCalibration::Instance();
    // Kept for a refused OK: the tables load only from a complete set of values.
    const bool inOn = s.inputCalibrationOn, outOn = s.outputCalibrationOn;
    const bool mixIn = s.mixerInputCalibrated, mixOut = s.mixerOutputCalibrated;
    const CString inFile = cal.inputMixerFile, outFile = cal.outputMixerFile;
    s.inputCalibrationOn = IsDlgButtonChecked(IDC_USE_INPUT) != 0;
    s.outputCalibrationOn = IsDlgButtonChecked(IDC_USE_OUTPUT) != 0;
    s.mixerInputCalibrated = combo(this, IDC_IN_UNIT)->GetCurSel() == 1;
    s.mixerOutputCalibrated = combo(this, IDC_OUT_UNIT)->GetCurSel() == 1;
    const CString in = selectedText(this, IDC_IN_STEPS), out = selectedText(this, IDC_OUT_STEPS);
    cal.inputMixerFile = in == kOther ? CString() : in;
    cal.outputMixerFile = out == kOther ? CString() : out;
    cal.selectedChannel = combo(this, IDC_CHANNEL)->GetCurSel();
    cal.voltageReference = combo(this, IDC_VREF)->GetCurSel();
    cal.displayLevelsInput = combo(this, IDC_IN_DISPLAY)->GetCurSel();
    cal.displayLevelsOutput = combo(this, IDC_OUT_DISPLAY)->GetCurSel();
    CString message;
    if (!cal.LoadMixerCalibrationFiles(message)) {
        AfxMessageBox(message);
        s.inputCalibrationOn = inOn;
        s.outputCalibrationOn = outOn;
        s.mixerInputCalibrated = mixIn;
        s.mixerOutputCalibrated = mixOut;
        cal.inputMixerFile = inFile;
        cal.outputMixerFile = outFile;
        return;
    }
    g_open = nullptr;
    CDialog::OnOK();
    CLevelsWindow::Instance().Refresh();
}

// Only the channel is restored; a voltage reference chosen while open stays in CLevelCalibration.
void CLevelCalibrationDlg::OnCancel()
{
    CLevelCalibration::Instance().selectedChannel = m_nChannelAtOpening;
    g_open = nullptr;
    CDialog::OnCancel();
}

// A null or empty block resets the search and reports true. P is the volume of the side under
// search and Q the other side's; the search may change P, which the levels window then shows. It
// returns false once the search has ended and its result has been handled.
bool CLevelCalibrationDlg::ProcessGainStepBlock(bool input, const double* samples, int n)
{
    CLevelCalibration& cal = CLevelCalibration::Instance();
    if (!samples || n <= 0) {
        cal.search.Reset();
        return true;
    }
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    int P = input ? setup.GetCh1InputVolume() : setup.GetPlayVolume();
    const int Q = input ? setup.GetPlayVolume() : setup.GetCh1InputVolume();
    const CGainStepSearch::BlockResult r = cal.search.ProcessBlock(samples, n, P, Q);
    if (r.volumeChanged)
        CLevelsWindow::Instance().SetVolume(P, input, false);
    if (r.restartOtherSide) {
        // The other side's automatic volume brings the level back up within this run (its flag
        // is still set); when it is done the search goes on where it stopped, the jump counted.
        CMeasurementEngine& engine = CMeasurementEngine::Instance();
        engine.gainStepSecondPhase = false;
        engine.pendingSecondPhase = true;
    }
    // The box waits until the recording handler has returned: it must not run inside it.
    if (r.warnDiverging)
        QTimer::singleShot(0, [] { AfxMessageBox("The levels are diverging too much to do successful calibration"); });
    if (!r.goOn) {
        FinishGainStepSearch(input);
        return false;
    }
    return true;
}

// Cancels the measurement, names the table after the device, the record line for input, and the
// date, builds the position and gain table, and writes it. The table then becomes the active one
// in memory, the open dialog is updated, and the mixer is restored. Every path returns false, so
// the caller stops the search.
bool CLevelCalibrationDlg::FinishGainStepSearch(bool input)
{
    CLevelCalibration& cal = CLevelCalibration::Instance();
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    CEngineHost::Current().CancelMeasurement();
    char date[32];
    const std::time_t now = std::time(nullptr);
    // Day, abbreviated month and year, used in the file name and title.
    std::strftime(date, sizeof date, "%d%b%Y", std::localtime(&now));
    CString name, title;
    if (input) {
        const CString device = setup.GetRecDeviceName(0);
        const CString line = setup.GetLineName(true, setup.GetRecordLineId());
        name = CGainStepSearch::FileName(device, line, date);
        title = CGainStepSearch::InputTitle(device, line, date);
    } else {
        const CString device = setup.GetPlayDeviceName();
        name = CGainStepSearch::FileName(device, CString(), date);
        title = CGainStepSearch::OutputTitle(device, date);
    }
    std::vector<double> positions, gains;
    if (!cal.search.BuildTable(positions, gains)) {
        AfxMessageBox("Was not able to calibrate mixer.");
        return false;
    }
    const CString path = CLevelCalibration::GainStepPath(input, name);
    std::error_code ec;
    // Directory errors are ignored here; a failed write is reported below.
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path(), ec);
    CString message;
    if (!CGainStepSearch::WriteGainStepFile(path, title, positions, gains, message)) {
        AfxMessageBox(CString::Formatted("Could not open the file %s for writing.", path.c_str()));
        return false;
    }
    // A non-empty message from the writer is shown even though the write succeeded.
    if (!message.IsEmpty())
        AfxMessageBox(message);
    if (input) {
        cal.inputMixerFile = name;
        s.inputGainStepPositions = positions;
        s.inputGainStepGains = gains;
    } else {
        cal.outputMixerFile = name;
        s.outputGainStepPositions = positions;
        s.outputGainStepGains = gains;
    }
    if (g_open) {
        g_open->fillGainStepLists();
        // Selects the calibrated unit and enables the step list, because the new table is now
        // active.
        combo(g_open, input ? IDC_IN_UNIT : IDC_OUT_UNIT)->SetCurSel(1);
        g_open->GetDlgItem(input ? IDC_IN_STEPS : IDC_OUT_STEPS)->EnableWindow(true);
    }
    ResetEngineModeFlags();
    RestoreMixer();
    // The extension appears only in the message; name itself carries none.
    AfxMessageBox(CString::Formatted("Calibration is finished.\nThe result is saved as %s, and set as active.",
                                     (name + (input ? ".mxi" : ".mxo")).c_str()));
    if (CFindingMixerGainStepsDlg* d = CFindingMixerGainStepsDlg::Active())
        d->ShowFinished();
    return false;
}
