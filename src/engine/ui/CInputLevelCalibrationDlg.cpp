/*
 * Runs the absolute level calibration of one input channel or of the output chain, reading from
 * and writing to one CInputLevelParams record. OnInitDialog copies the record into the member
 * fields, adds the dBu shift to the levels it shows, and fills the unit and method lists.
 * updateTexts then shows either the individual steps (sound card, amplifier, transducer) or the
 * single combined step. Each calibrate button runs one of three CCalibratorDlg instances through
 * runProcedure; while it is open, StartCalibrationRun, OnCalibrationMeasured, RedoCalibration and
 * ComputeCalibrationResults act on m_pCalibrator. Outside code finds the dialog through Active().
 * OnOK writes the fields back to the record and removes the shift again.
 */
#include "engine/ui/CInputLevelCalibrationDlg.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "core/ui/ShowHelpTopic.h"
#include "engine/CEngineHost.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/ui/CCalibratorDlg.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/AfxStrings.h"
#include "framework/CFileDialog.h"
#include "platform/StoredPath.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CInputLevelCalibrationDlg;

// The three tables run in parallel: index i pairs a unit with the transducer for the input or the
// output chain, and an empty name means the list entry gets no transducer suffix.
const char* const kUnitNames[5] = {"Pres. [Pa]", "Displ. [m]", "Vel. [m/s]", "Acc[m/s^2]", "Force [N]"};
const char* const kInputTransducers[5] = {"Microphone", "", "", "Accelerometer", "Force Transducer"};
const char* const kOutputTransducers[5] = {"Loudspeaker", "", "", "", "Shaker, Impulse Hammer"};
// Added as the sixth list entry, index 5; OnCommand treats choosing it as unchecking the
// transducer box.
const char* const kNoTransducer = "No transducer (electrical meas.)";

// Set in OnInitDialog and cleared by OnOK, OnCancel and the destructor, so Active() returns null
// when no dialog of this kind is open.
CInputLevelCalibrationDlg* g_active = nullptr;

// Builds the unit list text, for example input index 0 gives "Pres. [Pa] (Microphone)" and index 1
// gives "Displ. [m]"; unitEntry matches against these exact strings and updateTexts reads the unit
// between the brackets.
CString unitEntryText(bool output, int i)
{
    const char* t = output ? kOutputTransducers[i] : kInputTransducers[i];
    return *t ? CString(kUnitNames[i]) + " (" + t + ")" : CString(kUnitNames[i]);
}

// Local time as a label text; OnOK stores it unchanged unless it still equals the bare "Last cal:"
// placeholder.
CString dateText()
{
    const std::time_t now = std::time(nullptr);
    char buf[64];
    std::strftime(buf, sizeof buf, "Last cal: %H:%M:%S, %d%b%Y", std::localtime(&now));
    return buf;
}

// One result row: label, value edit, a "<" button that switches on manual editing, and a date
// label that starts as "Last cal:".
DlgItem result(int labelId, const char* label, int editId, int lessId, int dateId)
{
    return rc::ROW({rc::LTEXT(labelId, label), rc::EDITTEXT(editId, ES_AUTOHSCROLL, 10), rc::PUSHBUTTON(lessId, "<"),
                    rc::LTEXT(dateId, "Last cal:"), rc::STRETCH()});
}

// The template holds the rows of both methods at once; updateTexts hides the set the chosen method
// does not use. The mixer controls are hidden but still exist, so their ids can be set.
CDialogTemplate makeTemplate()
{
    return CDialogTemplate(
        D::IDD, "Input Absolute Level Calibration",
        {rc::ROW({rc::LTEXT(D::IDC_STEP1A, "1a. Is transducer (e.g. microphone) connected?"),
                  rc::AUTOCHECKBOX(D::IDC_TRANSDUCER, "&Yes, transducer is connected"), rc::STRETCH()}),
         rc::ROW({rc::LTEXT(IDC_STATIC, "1b. Select transducer/unit:"), rc::COMBOBOX(D::IDC_UNIT, CBS_DROPDOWNLIST, {}, 30),
                  rc::STRETCH()}),
         rc::ROW({rc::LTEXT(D::IDC_STEP2, "2. Select how to calibrate input chain:"),
                  rc::COMBOBOX(D::IDC_METHOD, CBS_DROPDOWNLIST, {}, 60)}),
         rc::GROUPBOX("Calibration", {rc::COLUMN({
             rc::ROW({rc::LTEXT(D::IDC_STEP3, "3. Click here to start sound card calibration: "),
                      rc::PUSHBUTTON(D::IDC_CAL_CARD, "Calibrate sound card..."), rc::STRETCH()}),
             result(D::IDC_CARD_LABEL, "Result: Maximum sound card level [dBV]:", D::IDC_CARD, D::IDC_CARD_EDIT,
                    D::IDC_CARD_DATE),
             rc::ROW({rc::LTEXT(D::IDC_AMP_LABEL, "4a. Select if external pre-amplifier is used:"),
                      rc::COMBOBOX(D::IDC_AMP, CBS_DROPDOWNLIST, {"No", "Yes"}), rc::STRETCH()}),
             rc::ROW({rc::LTEXT(D::IDC_GAIN_LABEL, "4b. Select external pre-amplifier gain [dB]:"),
                      rc::COMBOBOX(D::IDC_GAIN, CBS_DROPDOWN, {}, 10), rc::PUSHBUTTON(D::IDC_NEW_GAIN, "&New gain steps..."),
                      rc::STRETCH()}),
             rc::ROW({rc::LTEXT(D::IDC_STEP5, "5. Click here to start transducer calibration:"),
                      rc::PUSHBUTTON(D::IDC_CAL_TRANSDUCER, "Calibrate transducer..."), rc::STRETCH()}),
             result(D::IDC_SENS_LABEL, "Transducer sensitivity [mV/Pa]:", D::IDC_SENS, D::IDC_SENS_EDIT, D::IDC_SENS_DATE),
             rc::LTEXT(D::IDC_STEP6, "6. Click 'Close' button below to accept calibration"),
             rc::ROW({rc::LTEXT(D::IDC_STEP3_TOTAL, "3. Click here to start calibration:"),
                      rc::PUSHBUTTON(D::IDC_CAL_TOTAL, "Calibrate..."), rc::STRETCH()}),
             result(D::IDC_TOTAL_LABEL, "Max. input SPL level [dB]:", D::IDC_TOTAL, D::IDC_TOTAL_EDIT, D::IDC_TOTAL_DATE),
             rc::LTEXT(D::IDC_STEP4_TOTAL, "4. Click 'Close' button below to accept new calibration"),
         })}),
         rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_MIXER_CAL, "Mixer calibrated")),
         rc::HIDDEN(rc::EDITTEXT(D::IDC_MIXER_LEVEL)),
         rc::BUTTONS({rc::PUSHBUTTON(D::IDC_MANUAL, "Enable &manual calibration"), rc::DEFPUSHBUTTON(IDOK, "OK"),
                      rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")})});
}

// Registers the layout under IDD during static initialisation, before any dialog of this class is
// created.
const CDialogTemplate::Registrar kTemplate(makeTemplate());

CComboBox* combo(CWnd* w, int id) { return static_cast<CComboBox*>(w->GetDlgItem(id)); }

// Ids with no control are skipped, so callers can pass any id list.
void show(CWnd* w, int id, bool on)
{
    if (CWnd* c = w->GetDlgItem(id))
        c->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void enable(CWnd* w, int id, bool on)
{
    if (CWnd* c = w->GetDlgItem(id))
        c->EnableWindow(on);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// One calibrator per procedure index: 0 sound card, 1 transducer, 2 combined, matching the
// captions in runProcedure.
CInputLevelCalibrationDlg::CInputLevelCalibrationDlg(CWnd* parent) : CDialog(IDD, parent)
{
    for (auto& c : m_calibrators)
        c = std::make_unique<CCalibratorDlg>(this);
}

// Clears the global only if it still points here, so the registration of a dialog opened later is
// kept.
CInputLevelCalibrationDlg::~CInputLevelCalibrationDlg()
{
    if (TAVELO_UNITY_ID::g_active == this)
        TAVELO_UNITY_ID::g_active = nullptr;
}

CInputLevelCalibrationDlg* CInputLevelCalibrationDlg::Active() { return TAVELO_UNITY_ID::g_active; }

// The record is not owned and must outlive the dialog. With null the fields keep their defaults
// and OnOK writes nothing. The result is always true.
bool CInputLevelCalibrationDlg::SetInputParams(CInputLevelParams* record)
{
    m_record = record;
    return true;
}

// voltageReference 1 is the "dBu" entry of the reference list; the shift is added to levels for
// display and subtracted before they are stored.
double CInputLevelCalibrationDlg::dbuShift() const
{
    return CLevelCalibration::Instance().voltageReference == 1 ? calibration::kDbuShift : 0.0;
}

// Finds the record's unit among the current chain's texts. A text that matches no entry, such as
// one written by the other chain or the "No transducer" entry, falls back to entry 0.
int CInputLevelCalibrationDlg::unitEntry() const
{
    for (int i = 0; i < 5; ++i)
        if (m_strUnit == unitEntryText(m_bOutputChain, i))
            return i;
    return 0;
}

// Fills the members from the record before the controls exist, then sets every control by hand, so
// the controls do not depend on a first data exchange.
bool CInputLevelCalibrationDlg::OnInitDialog()
{
    TAVELO_UNITY_ID::g_active = this;
    const double R = dbuShift();
    if (m_record) {
        const CInputLevelParams& r = *m_record;
        m_bTransducer = r.useTransducer;
        m_nAmplifier = r.preAmpUsed ? 1 : 0;
        m_nMethod = r.combinedCalibration ? 1 : 0;
        m_dSensitivity = r.transducerSensitivity;
        m_strGain = CString::Formatted("%1.3f", r.preampGain);
        // The shift applies to the total only without a transducer, because only then is the total
        // headed as a voltage level (see updateTexts).
        m_dTotal = r.totalConversion + (!r.useTransducer ? R : 0.0);
        m_strUnit = r.transducerUnit;
        m_dMixerLevel = r.mixerLevelAtCalibration;
        m_dSoundCard = r.soundCardLevel + R;
        m_strCardDate = r.soundCardCalDate;
        m_strSensDate = r.transducerCalDate;
        m_strTotalDate = r.totalCalDate;
    }
    // The mixer state comes from the global calibration, not from the record.
    m_bMixerCalibrated = CLevelCalibration::Instance().IsMixerInputCalibrated();
    CDialog::OnInitDialog();

    CComboBox* units = TAVELO_UNITY_ID::combo(this, IDC_UNIT);
    // The list is rebuilt on each opening because its texts depend on the chain.
    units->ResetContent();
    for (int i = 0; i < 5; ++i)
        units->AddString(unitEntryText(m_bOutputChain, i));
    units->AddString(kNoTransducer);
    units->SetCurSel(unitEntry());
    // Replaces the stored unit with the exact list text, so an unmatched unit becomes entry 0's
    // text and OnOK will store that.
    m_strUnit = units->GetLBText(units->GetCurSel());
    CComboBox* method = TAVELO_UNITY_ID::combo(this, IDC_METHOD);
    method->ResetContent();
    // Entry 0 is the individual method and entry 1 the combined one; this matches m_nMethod and
    // the record's combinedCalibration.
    const char* chain = m_bOutputChain ? "output, optional output amplifier" : "input, optional input pre-amplifier";
    method->AddString(CString("Individual (ADVANCED) calibration of sound card ") + chain + " and transducer");
    method->AddString(CString("Combined (EASY) calibration of sound card ") + chain + " and transducer");
    method->SetCurSel(m_nMethod);
    TAVELO_UNITY_ID::combo(this, IDC_AMP)->SetCurSel(m_nAmplifier);
    // If the gain-step file cannot be opened, this shows a message and leaves the list empty; the
    // dialog still opens.
    LoadAmplifierGainSteps();
    // The gain in use stays in the edit field, whatever the list holds.
    SetDlgItemText(IDC_GAIN, m_strGain);
    CheckDlgButton(IDC_TRANSDUCER, m_bTransducer ? 1 : 0);
    CheckDlgButton(IDC_MIXER_CAL, m_bMixerCalibrated ? 1 : 0);

    // The output caption carries no channel number; the input caption shows the 1-based
    // m_nChannel.
    if (m_bOutputChain) {
        SetWindowText("Output Level Calibration");
        SetDlgItemText(IDC_STEP1A, "1a. Is transducer (e.g. loudspeaker) connected?");
        SetDlgItemText(IDC_STEP2, "2. Select how to calibrate output chain:");
    } else {
        SetWindowText(CString::Formatted("Input Level Calibration for Channel %d", m_nChannel));
        SetDlgItemText(IDC_STEP2, "2. Select how to calibrate input chain:");
    }
    // Four decimals; DoDataExchange reads these texts back with atof.
    SetDlgItemText(IDC_CARD, CString::Formatted("%1.4lf", m_dSoundCard));
    SetDlgItemText(IDC_SENS, CString::Formatted("%1.4lf", m_dSensitivity));
    SetDlgItemText(IDC_TOTAL, CString::Formatted("%1.4lf", m_dTotal));
    // An empty stored date shows the placeholder, which OnOK turns back into an empty string.
    SetDlgItemText(IDC_CARD_DATE, m_strCardDate.IsEmpty() ? CString("Last cal:") : m_strCardDate);
    SetDlgItemText(IDC_SENS_DATE, m_strSensDate.IsEmpty() ? CString("Last cal:") : m_strSensDate);
    SetDlgItemText(IDC_TOTAL_DATE, m_strTotalDate.IsEmpty() ? CString("Last cal:") : m_strTotalDate);
    // The result values stay read-only until enableManualEditing runs.
    for (int id : {int(IDC_CARD), int(IDC_SENS), int(IDC_TOTAL)})
        enable(this, id, false);
    updateTexts();
    return true;
}

// On save, the result edits are parsed with atof without validation, so text it cannot parse
// becomes 0. The unit is read only when a list entry is selected.
void CInputLevelCalibrationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TRANSDUCER, m_bTransducer);
    DDX_CBIndex(pDX, IDC_METHOD, m_nMethod);
    DDX_CBIndex(pDX, IDC_AMP, m_nAmplifier);
    DDX_Text(pDX, IDC_GAIN, m_strGain);
    // The gain text is limited to 20 characters.
    DDV_MaxChars(pDX, m_strGain, 20);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        GetDlgItemText(IDC_CARD, text);
        m_dSoundCard = std::atof(text.c_str());
        GetDlgItemText(IDC_SENS, text);
        m_dSensitivity = std::atof(text.c_str());
        GetDlgItemText(IDC_TOTAL, text);
        m_dTotal = std::atof(text.c_str());
        if (CComboBox* units = TAVELO_UNITY_ID::combo(this, IDC_UNIT); units && units->GetCurSel() >= 0)
            m_strUnit = units->GetLBText(units->GetCurSel());
    }
}

// Works from the controls, not the members, so it reflects choices not yet exchanged.
void CInputLevelCalibrationDlg::updateTexts()
{
    const int method = TAVELO_UNITY_ID::combo(this, IDC_METHOD)->GetCurSel();
    // A missing selection (-1) counts as the combined method.
    const bool individual = method == 0;
    for (int id : {int(IDC_STEP3), int(IDC_CAL_CARD), int(IDC_CARD_LABEL), int(IDC_CARD), int(IDC_CARD_EDIT),
                   int(IDC_CARD_DATE), int(IDC_AMP_LABEL), int(IDC_AMP), int(IDC_GAIN_LABEL), int(IDC_GAIN),
                   int(IDC_NEW_GAIN), int(IDC_STEP5), int(IDC_CAL_TRANSDUCER), int(IDC_SENS_LABEL), int(IDC_SENS),
                   int(IDC_SENS_EDIT), int(IDC_SENS_DATE), int(IDC_STEP6)})
        show(this, id, individual);
    for (int id : {int(IDC_STEP3_TOTAL), int(IDC_CAL_TOTAL), int(IDC_TOTAL_LABEL), int(IDC_TOTAL), int(IDC_TOTAL_EDIT),
                   int(IDC_TOTAL_DATE), int(IDC_STEP4_TOTAL)})
        show(this, id, !individual);
    // Entry 1 ("Yes") enables the gain list and its file button.
    const bool amplifier = TAVELO_UNITY_ID::combo(this, IDC_AMP)->GetCurSel() > 0;
    enable(this, IDC_GAIN, amplifier);
    enable(this, IDC_NEW_GAIN, amplifier);

    const CString voltage = CLevelCalibration::Instance().GetVoltageReferenceUnit();
    SetDlgItemText(IDC_CARD_LABEL, "Result: Maximum sound card level " + voltage + ":");
    CComboBox* units = TAVELO_UNITY_ID::combo(this, IDC_UNIT);
    const CString entry = units->GetCurSel() >= 0 ? units->GetLBText(units->GetCurSel()) : CString();
    // Takes the text between the first brackets, for example "Acc[m/s^2] (Accelerometer)" gives
    // "m/s^2" and the label "Transducer sens. [mV/(m/s^2)]:". The no-transducer entry has no
    // brackets and gives an empty unit.
    const int open = entry.Find("["), close = entry.Find("]");
    const CString unit = open >= 0 && close > open ? entry.Mid(open + 1, close - open - 1) : CString();
    SetDlgItemText(IDC_SENS_LABEL, m_bOutputChain ? CString("3. Transducer sensitivity [Unit/V]:")
                                   : unit.Find("m/s") >= 0 ? CString::Formatted("Transducer sens. [mV/(%s)]:", unit.c_str())
                                                           : CString::Formatted("Transducer sensitivity [mV/%s]:", unit.c_str()));
    // Chooses the combined result heading from the unit, for example "Pa" on the input gives "Max.
    // input SPL level [dB]:" and "m" gives "Max. input level [dB rel. 1 m]:".
    const bool transducer = IsDlgButtonChecked(IDC_TRANSDUCER) != 0;
    const char* side = m_bOutputChain ? "output" : "input";
    CString heading;
    if (!transducer)
        heading = CString::Formatted(m_bOutputChain ? "Maximum output level %s:" : "Maximum input level %s:", voltage.c_str());
    else if (unit == "Pa")
        heading = CString::Formatted("Max. %s SPL level [dB]:", side);
    else if (unit == "m/s")
        heading = CString::Formatted("Max. %s vel. level (Lv) [dB]:", side);
    else if (unit == "m/s^2")
        heading = CString::Formatted("Max. %s acc. level (La) [dB]:", side);
    else if (unit == "N")
        heading = CString::Formatted("Max. %s force level (LF) [dB]:", side);
    else
        heading = CString::Formatted("Max. %s level [dB rel. 1 %s]:", side, unit.c_str());
    SetDlgItemText(IDC_TOTAL_LABEL, heading);
    // Without a transducer, the unit list, the transducer procedure and its manual "<" are
    // disabled.
    for (int id : {int(IDC_UNIT), int(IDC_CAL_TRANSDUCER), int(IDC_SENS_EDIT)})
        enable(this, id, transducer);
}

// Sets the calibrator's reference level heading, preset levels and second-source text. The sound
// card procedure, or any run without a transducer, uses an electrical 1 Vrms reference. Entry 0
// (Pa) offers SPL presets. Other units get a heading but no presets, because the list was cleared
// at the top.
void CInputLevelCalibrationDlg::prepareCalibrator(CCalibratorDlg& c, int procedure)
{
    c.m_levelChoices.clear();
    const bool transducer = IsDlgButtonChecked(IDC_TRANSDUCER) != 0;
    const int entry = TAVELO_UNITY_ID::combo(this, IDC_UNIT)->GetCurSel();
    c.m_bOutputChain = m_bOutputChain;
    c.m_bTransducerProcedure = procedure != 0 && transducer;
    // Set from the list even for an electrical run.
    c.m_bPaUnit = entry == 0;
    if (procedure == 0 || !transducer) {
        c.m_levelChoices = {"1"};
        c.m_strSecondSource = m_bOutputChain ? "Voltage meter" : "Signal generator      (external)";
        c.m_strLevelHeading = "level [Vrms]:";
    } else if (entry == 0) {
        c.m_strLevelHeading = "SPL-level [dB]:";
        c.m_levelChoices = {"93.6", "93.8", "94", "110", "114", "124"};
        c.m_strSecondSource = m_bOutputChain ? "SPL meter" : "Calibrator";
    } else {
        const CString text = TAVELO_UNITY_ID::combo(this, IDC_UNIT)->GetLBText(entry);
        c.m_strLevelHeading = entry == 2   ? CString("level Lv [dB re. 10-9 m/s]:")
                              : entry == 3 ? CString("level La [dB re. 10-6 m/s^2]:")
                              : entry == 4 ? CString("level LF  [dB re. 10-6 N]:")
                                           : "level " + text + " RMS :";
        c.m_strSecondSource = m_bOutputChain ? "External meter" : "Signal generator      (external)";
    }
}

// Exchanges the data first and does nothing if validation fails. procedure must be 0..2, because
// it indexes m_calibrators and kCaptions unchecked. m_pCalibrator keeps pointing at this
// calibrator after the modal returns, and later computations read its level and meter choice.
void CInputLevelCalibrationDlg::runProcedure(int procedure)
{
    if (!UpdateData(true))
        return;
    m_nProcedure = procedure;
    CCalibratorDlg& c = *m_calibrators[static_cast<size_t>(procedure)];
    m_pCalibrator = &c;
    prepareCalibrator(c, procedure);
    static const char* const kCaptions[3] = {"Sound Card Electrical Level Calibration", "Transducer Calibration Procedure",
                                             "Calibration Procedure"};
    c.m_strCaption = kCaptions[procedure];
    // Passes the record pointer on, even when it is null.
    c.SetParams(m_record, procedure);
    // After a confirmed run the OK button reads "&Close", because the results are now in the
    // dialog and are accepted with it.
    if (c.DoModal() == IDOK)
        SetDlgItemText(IDOK, "&Close");
}

// An output run measured through the sound card input, not an external meter, needs input
// calibration switched on. For the transducer or combined procedure with a transducer, it also
// needs the channel-1 input record to use a transducer with the same unit text. Every run then
// needs the measurement to include the calibrated channel. Only after these checks does it cancel
// the measurement in progress and set the engine's calibration flags.
bool CInputLevelCalibrationDlg::StartCalibrationRun()
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    if (m_bOutputChain && m_pCalibrator && !m_pCalibrator->IsExternalMeter()) {
        if (!s.inputCalibrationOn) {
            AfxMessageBox("You have selected to measure the level using the sound card input. This is only possible if "
                          "you first calibrate the sound card input.\n\nYou have two alternatives\n1. Don't use the "
                          "sound card input to measure the level, but select the other alternative under step 1.\n2. "
                          "Exit the output calibration and calibrate the sound card input. Then go back to calibrate the "
                          "output.");
            return false;
        }
        const CInputLevelParams& record1 = s.levelParams[1];
        if (m_nProcedure != 0 && IsDlgButtonChecked(IDC_TRANSDUCER)) {
            const CString start = "You have selected to measure the level using the sound card input. This is only "
                                  "possible if the sound card input is calibrated with the same type of transducer";
            if (!record1.useTransducer) {
                AfxMessageBox(start + ".\n\nMake sure the check box 'Use calibrator...' is checked in the input "
                                      "calibration dialog box.");
                return false;
            }
            if (record1.transducerUnit != m_strUnit) {
                AfxMessageBox(start + ".\n\nMake sure the the same type of transducer is selected in the input "
                                      "calibration dialog box as was selected in the output calibration dialog box.");
                return false;
            }
        }
    }
    // 1-based; the output chain is measured on channel 1.
    const int channel = m_bOutputChain ? 1 : m_nChannel;
    if (s.channelCount < channel) {
        AfxMessageBox(CString::Formatted(
            "You have chosen to calibrate channel %d, but the measurement is set to measure only %d channels in "
            "Measurement->Settings....\nTherefore, to do the calibration, first exit the calibration dialogs. Then go "
            "to Measurement->Settings... and increase the number of channels (found to the upper right). Then open the "
            "calibration dialogs and perform the calibration.",
            channel, s.channelCount));
        return false;
    }
    // The running measurement is cancelled before the engine flags are set.
    CEngineHost::Current().CancelMeasurement();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    engine.levelCalibration = true;
    engine.levelTest = true;
    s.calibratesInputChain = !m_bOutputChain;
    return true;
}

// The mixer levels are stored on every call, even for a channel that is then ignored. channel is
// 0-based: input channel n arrives as n-1 and the output chain as 0.
void CInputLevelCalibrationDlg::OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn,
                                                      double mixerOut)
{
    m_dMixerLevel = mixerIn;
    m_dMixerOut = mixerOut;
    const int calibrated = m_bOutputChain ? 0 : m_nChannel - 1;
    if (channel != calibrated || !m_pCalibrator)
        return;
    // The calibration frequency is parsed from the calibrator's text with atof.
    const double f = std::atof(m_pCalibrator->GetFrequencyText().c_str());
    const double fs = CMeasurementSettings::Current().samplingRate;
    const calibration::MeasuredLevel m = calibration::MeasureCalibrationLevel(samples, fs, f);
    // A failed measurement or refused distortion re-enables the calibrator's controls so the run
    // can be repeated; only success stores the level and calls Accept.
    if (!m.valid) {
        AfxMessageBox("The calibration gave no valid number (the recorded level or the entered level is zero or "
                      "missing). Check the connections and the entered level, and redo the calibration.");
        m_pCalibrator->EnableControls(true);
        return;
    }
    // Only distortion above 1.0 asks; choosing Cancel drops the measurement.
    if (m.distortion > 1.0 &&
        AfxMessageBox(calibration::HighDistortionQuestion(m.distortion), MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        m_pCalibrator->EnableControls(true);
        return;
    }
    m_dMeasuredLevel = m.level;
    m_pCalibrator->Accept();
}

// Only acts while a calibrator window exists.
void CInputLevelCalibrationDlg::RedoCalibration()
{
    if (m_pCalibrator && m_pCalibrator->IsWindow())
        m_pCalibrator->EnableControls(true);
}

// Gathers every input of calibration::ComputeResult from the controls and the current calibrator.
// It writes the result into the edit and date label of procedure m_nProcedure (0..2); nothing
// reaches the record until OK.
bool CInputLevelCalibrationDlg::ComputeCalibrationResults()
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    const double R = dbuShift();
    CString text;
    calibration::ResultInputs in;
    in.outputChain = m_bOutputChain;
    in.procedure = m_nProcedure;
    in.externalMeter = m_pCalibrator && m_pCalibrator->IsExternalMeter();
    in.dBu = R != 0.0;
    in.transducer = IsDlgButtonChecked(IDC_TRANSDUCER) != 0;
    in.unitEntry = TAVELO_UNITY_ID::combo(this, IDC_UNIT)->GetCurSel();
    in.unitText = in.unitEntry >= 0 ? TAVELO_UNITY_ID::combo(this, IDC_UNIT)->GetLBText(in.unitEntry) : CString();
    // The calibrator's level text is parsed with atof, for example "94" gives 94.0; without a
    // calibrator it is 0.
    in.calibratorLevel = m_pCalibrator ? std::atof(m_pCalibrator->m_strLevel.c_str()) : 0.0;
    in.measuredLevel = m_dMeasuredLevel;
    // The mixer output level counts only when the mixer output is calibrated.
    in.mixerOutput = CLevelCalibration::Instance().IsMixerOutputCalibrated() ? m_dMixerOut : 0.0;
    in.outputLevel = m_pCalibrator ? m_pCalibrator->m_dOutputLevel : 0.0;
    GetDlgItemText(IDC_CARD, text);
    in.soundCardLevel = std::atof(text.c_str()) - R;   // the stored dBV
    GetDlgItemText(IDC_GAIN, text);
    // With the amplifier set to "No", the gain is 0 whatever the gain box holds.
    in.amplifierGain = TAVELO_UNITY_ID::combo(this, IDC_AMP)->GetCurSel() > 0 ? std::atof(text.c_str()) : 0.0;
    // The channel-1 input record is always passed, also for output runs.
    in.inputChannel1 = &s.levelParams[1];
    const calibration::Result r = calibration::ComputeResult(in);
    if (!r.ok) {
        AfxMessageBox(r.message);
        return false;
    }
    static const int kEdits[3] = {IDC_CARD, IDC_SENS, IDC_TOTAL};
    static const int kDates[3] = {IDC_CARD_DATE, IDC_SENS_DATE, IDC_TOTAL_DATE};
    SetDlgItemText(kEdits[m_nProcedure], CString::Formatted("%1.4lf", r.value));
    SetDlgItemText(kDates[m_nProcedure], dateText());
    return true;
}

// Unlocks all three result edits at once and relabels OK, since typed values are accepted on
// close.
void CInputLevelCalibrationDlg::enableManualEditing()
{
    for (int id : {int(IDC_CARD), int(IDC_SENS), int(IDC_TOTAL)})
        enable(this, id, true);
    SetDlgItemText(IDOK, "&Close");
}

// The low word of wParam is the control id and the high word the notification code.
bool CInputLevelCalibrationDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (code == CBN_SELCHANGE && id == IDC_UNIT) {
        CComboBox* units = TAVELO_UNITY_ID::combo(this, IDC_UNIT);
        // Index 5 is the no-transducer entry: it unchecks the transducer box and selects entry 0,
        // so that entry never stays selected.
        if (units->GetCurSel() == 5) {
            CheckDlgButton(IDC_TRANSDUCER, 0);
            units->SetCurSel(0);
        }
        updateTexts();
        return true;
    }
    if (code == CBN_SELCHANGE && (id == IDC_METHOD || id == IDC_AMP)) {
        updateTexts();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_TRANSDUCER: updateTexts(); return true;
        case IDC_CAL_CARD: runProcedure(0); return true;
        case IDC_CAL_TRANSDUCER: runProcedure(1); return true;
        case IDC_CAL_TOTAL: runProcedure(2); return true;
        case IDC_NEW_GAIN: OnNewGainSteps(); return true;
        case IDC_MANUAL:
            AfxMessageBox("You can now modify the calibration numbers directly from the edit boxes in the dialog");
            enableManualEditing();
            return true;
        // Each "<" button unlocks all three values, not only its own.
        case IDC_CARD_EDIT:
        case IDC_SENS_EDIT:
        case IDC_TOTAL_EDIT: enableManualEditing(); return true;
        case IDHELP: ShowHelpTopic(615, this); return true;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Each line of the chain's gain-step file becomes one entry; a trailing '\r' is removed so CRLF
// files give clean texts, lines are cut to 1000 characters, and empty lines give empty entries.
bool CInputLevelCalibrationDlg::LoadAmplifierGainSteps()
{
    CComboBox* gains = TAVELO_UNITY_ID::combo(this, IDC_GAIN);
    if (!gains)
        return false;
    gains->ResetContent();
    const CString path = CLevelCalibration::AmpGainStepPath(!m_bOutputChain);
    std::ifstream in(StoredPath::Resolve(path.str()));
    if (!in) {
        CString text;
        AfxFormatString1(text, 34466, path.c_str());
        AfxMessageBox(text);
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        gains->AddString(CString(line.substr(0, 1000).c_str()));
    }
    return true;
}

// Stores only the chosen file's title with ".txt" as the chain's gain-step file, then reloads the
// list. The reload clears the gain box, so its text is saved first and put back.
void CInputLevelCalibrationDlg::OnNewGainSteps()
{
    const CString folder = CLevelCalibration::AmpGainStepFolder(!m_bOutputChain);
    CFileDialog dlg(true, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Column Text Files (*.txt)|*.txt||",
                    this);
    dlg.m_ofn.lpstrTitle = "Select Amplifier Gain Steps";
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return;
    CLevelCalibration& cal = CLevelCalibration::Instance();
    (m_bOutputChain ? cal.outputAmpGainStepFile : cal.inputAmpGainStepFile) = dlg.GetFileTitle() + ".txt";
    CString gain;
    GetDlgItemText(IDC_GAIN, gain);
    LoadAmplifierGainSteps();
    SetDlgItemText(IDC_GAIN, gain);
}

// Exchanges and validates first and stays open on failure. Levels are stored without the shift,
// for example a sound card level shown as 0.0 in dBu is stored as 0.0 − kDbuShift.
void CInputLevelCalibrationDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_record) {
        const double R = dbuShift();
        CInputLevelParams& r = *m_record;
        r.useTransducer = m_bTransducer;
        r.preAmpUsed = m_nAmplifier > 0;
        r.combinedCalibration = m_nMethod == 1;
        r.transducerSensitivity = m_dSensitivity;
        r.preampGain = std::atof(m_strGain.c_str());
        r.totalConversion = m_dTotal - (!m_bTransducer ? R : 0.0);
        r.transducerUnit = m_strUnit;
        r.mixerLevelAtCalibration = m_dMixerLevel;
        r.mixerRelativelyCalibrated = m_bMixerCalibrated;
        r.soundCardLevel = m_dSoundCard - R;
        CString text;
        GetDlgItemText(IDC_CARD_DATE, text);
        // The bare placeholder means no calibration date, so it is stored as empty.
        r.soundCardCalDate = text == "Last cal:" ? CString() : text;
        GetDlgItemText(IDC_SENS_DATE, text);
        r.transducerCalDate = text == "Last cal:" ? CString() : text;
        GetDlgItemText(IDC_TOTAL_DATE, text);
        r.totalCalDate = text == "Last cal:" ? CString() : text;
    }
    // Cleared before closing so Active() no longer returns a closing dialog.
    TAVELO_UNITY_ID::g_active = nullptr;
    CDialog::OnOK();
}

// Leaves the record unchanged; results shown in the dialog are dropped.
void CInputLevelCalibrationDlg::OnCancel()
{
    TAVELO_UNITY_ID::g_active = nullptr;
    CDialog::OnCancel();
}
