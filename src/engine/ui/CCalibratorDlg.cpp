/*
 * Runs one calibrator-based calibration procedure as a dialog. The owner sets the chain, procedure
 * and unit flags, and SetParams hands over a record and a procedure index. OnInitDialog loads that
 * slot's frequency, level and source, fills the lists and draws the step texts. Test toggles a
 * continuous-tone level test through engine flags and a main-window command. Calibrate checks the
 * frequency, asks the owner to start a run and disables the controls. Through saveValues every
 * path writes shared CMeasurementSettings; OK also writes the record back and has the owner
 * compute results for a started run, while Cancel restores only the output level.
 */
#include "engine/ui/CCalibratorDlg.h"
#include "engine/MixerSwitching.h"

#include <cstdlib>

#include "engine/CEngineHost.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CalibrationMath.h"
#include "engine/ui/CInputLevelCalibrationDlg.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/AfxStrings.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWinApp.h"
#include "core/ui/ShowHelpTopic.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CCalibratorDlg;
// The application's own start of a measurement and the main frame's Test Levels: F2 (32791)
// would reach the document's start, which clears the calibration's run modes before the run.
constexpr int kStartCommand = 32793;
constexpr int kTestLevelsCommand = 32982;

// The seven step labels start empty under IDC_STEP_FIRST to IDC_STEP_FIRST+6, and writeStepTexts
// fills them. The frequency list can be edited and offers 250 and 1000. The source list is filled
// in OnInitDialog.
CDialogTemplate makeTemplate()
{
    std::vector<DlgItem> steps;
    for (int i = 0; i < D::kStepTexts; ++i)
        steps.push_back(rc::LTEXT(D::IDC_STEP_FIRST + i, ""));
    return CDialogTemplate(
        D::IDD, "Calibrate using calibrator",
        {rc::FORM({rc::FIELD(rc::LTEXT(D::IDC_STEP1, "1. Get calibration signal (sinusoid) from:"),
                             rc::COMBOBOX(D::IDC_SOURCE, CBS_DROPDOWNLIST, {}, 30)),
                   rc::FIELD(rc::LTEXT(D::IDC_FREQ_LABEL, "2. Enter calibration frequency [Hz]:"),
                             rc::COMBOBOX(D::IDC_FREQ, CBS_DROPDOWN, {"250", "1000"}, 10)),
                   rc::FIELD(rc::LTEXT(D::IDC_OUT_LEVEL_LABEL, "Sound card output calibration level [dBFS]:"),
                             rc::EDITTEXT(D::IDC_OUT_LEVEL, ES_AUTOHSCROLL, 10))}),
         rc::COLUMN(steps),
         rc::FORM({rc::FIELD(rc::LTEXT(D::IDC_LEVEL_LABEL, "level"), rc::COMBOBOX(D::IDC_LEVEL, CBS_DROPDOWN, {}, 10))}),
         rc::ROW({rc::PUSHBUTTON(D::IDC_TEST, "&Test level"), rc::PUSHBUTTON(D::IDC_END_TEST, "&End test"),
                  rc::PUSHBUTTON(D::IDC_CALIBRATE, "&Calibrate"), rc::STRETCH()}),
         rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")})});
}

// Registered during static initialization, so the layout is known under IDD before any dialog of
// this class is created.
const CDialogTemplate::Registrar kTemplate(makeTemplate());

// Returns whatever GetDlgItem gives, so callers test the pointer before using it.
CComboBox* combo(CWnd* w, int id) { return static_cast<CComboBox*>(w->GetDlgItem(id)); }

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The owner may be null (the default); calibrate and OnOK check it before any call.
CCalibratorDlg::CCalibratorDlg(CInputLevelCalibrationDlg* owner) : CDialog(IDD, owner), m_owner(owner) {}

// Only stores the pointer and index. OnInitDialog reads the record's per-procedure arrays at index
// procedure and OnOK writes them there, so the record must outlive the dialog. The return is
// always true.
bool CCalibratorDlg::SetParams(CInputLevelParams* record, int procedure)
{
    m_record = record;
    m_procedure = procedure;
    return true;
}

// While the window exists, the live selection counts even before any data exchange. Otherwise
// m_nSource is used, which starts at -1 and so reads as not external. Index 0 is the sound-card
// entry and index 1 is m_strSecondSource.
bool CCalibratorDlg::IsExternalMeter() const
{
    if (IsWindow()) {
        auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_SOURCE));
        return c && c->GetCurSel() > 0;
    }
    return m_nSource > 0;
}

// atof turns text that is not a number into 0.0. Once the window is gone, the last exchanged value
// is returned.
double CCalibratorDlg::GetOutputLevel() const
{
    if (IsWindow()) {
        CString text;
        GetDlgItemText(IDC_OUT_LEVEL, text);
        return std::atof(text.c_str());
    }
    return m_dOutputLevel;
}

CString CCalibratorDlg::GetFrequencyText() const
{
    if (IsWindow()) {
        CString text;
        GetDlgItemText(IDC_FREQ, text);
        return text;
    }
    return m_strFrequency;
}

// Called with false after a run starts. Calibrate, End test and Cancel are not in the list, so
// they keep their state. Missing controls are skipped.
void CCalibratorDlg::EnableControls(bool enable)
{
    if (enable)
        SetWindowText("Redo Calibration");
    for (int id : {int(IDOK), int(IDC_OUT_LEVEL), int(IDC_LEVEL), int(IDC_FREQ), int(IDC_SOURCE), int(IDC_TEST),
                   int(IDC_OUT_LEVEL_LABEL)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(enable);
}

// Chooses one of ten fixed lists by testing the branches in order, and the first match wins. For
// example, input chain, no transducer and source 1 falls through to the final four-line list.
// Lists hold 3 to 7 lines, and writeStepTexts blanks any labels left over.
std::vector<CString> CCalibratorDlg::StepTexts(bool outputChain, bool transducerProcedure, int source, bool paUnit,
                                               const CString& levelHeading)
{
    const CString finish6 = "6. Finish by clicking the 'Calibrate' button below";
    const CString finish7 = "7. Finish by clicking the 'Calibrate' button below";
    const CString heading = levelHeading;
    // In the output chain, source 1 means the second entry. Its lists add steps for measuring and
    // then entering a level.
    if (outputChain) {
        if (transducerProcedure && source == 1 && paUnit)
            return {"3a. Connect loudspeaker to sound card output", "3b. Put SPL meter in microphone position",
                    "4a. Click 'Test Level' button:", "4b. Measure level using the SPL meter",
                    "5. Enter calibrator " + heading, "6. Connect microphone to sound card input", finish7};
        if (transducerProcedure && source == 1)
            return {"3. Connect hardware so it is ready for calibration", "4a. Click 'Test Level' button:",
                    "4b. Measure level", "5. Enter calibrator " + heading, "6. Connect transducer to sound card input",
                    finish7};
        if (transducerProcedure && paUnit)
            return {"3. Connect loudspeaker to sound card output", "4. Connect microphone to sound card input",
                    "5. Check distance loudspeaker/microphone", finish6};
        if (transducerProcedure)
            return {"3. Connect external generator to transducer", "4. Click to test input level", finish6};
        if (source == 1)
            return {"3. Connect sound card output to voltage meter", "4a. Click button to test level:",
                    "4b. Measure level using the voltage meter", "5. Enter level measured with voltage meter [Vrms]:",
                    "6. Connect sound card input to sound card output (to check THD+N)", finish7};
        return {"3a. Connect sound card output to sound card input", "3b. Click button to test level:",
                "4. Finish by clicking the 'Calibrate' button below"};
    }
    // In the input chain, source 0 is the sound card output, whose tone is measured externally
    // before the sound card input is connected.
    if (transducerProcedure && source == 0 && paUnit)
        return {"3a. Connect loudspeaker to sound card output", "3b. Put SPL meter in microphone position",
                "4a. Click 'Test Level' button:", "4b. Measure level using the SPL meter",
                "5. Enter calibration " + heading, "6. Connect microphone to sound card input", finish7};
    if (transducerProcedure && source == 0)
        return {"3. Connect hardware so it is ready for calibration", "4a. Click 'Test Level' button:",
                "4b. Measure level", "5. Enter calibration " + heading, "6. Connect transducer to sound card input",
                finish7};
    if (transducerProcedure)
        return {paUnit ? "3a. Put calibrator on microphone" : "3a. Connect external generator to transducer",
                "3b. Click button to test levels:", "4. Enter calibrator " + heading,
                "5. Finish by clicking the 'Calibrate' button below"};
    if (source == 0)
        return {"3. Connect sound card output to voltage meter", "4a. Click 'Test Level' button:",
                "4b. Measure output level using voltage meter", "5. Type in level measured with voltage meter [Vrms]:",
                "6. Connect sound card input to sound card output.", finish7};
    return {"3a. Connect signal generator output directly to sound card input", "3b. Click button to test levels:",
            "4. Type in signal generator level [Vrms]:", "5. Finish by clicking the 'Calibrate' button below"};
}

// The record's values go into the members first, because the controls are set from those members
// below. m_dSavedOutputLevel keeps the value that Cancel puts back.
bool CCalibratorDlg::OnInitDialog()
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    m_dOutputLevel = m_dSavedOutputLevel = s.calibratorOutputLevel;
    if (m_record) {
        const size_t p = static_cast<size_t>(m_procedure);
        // For example, a stored 1000 shows as "1000.000".
        m_strFrequency = CString::Formatted("%1.3lf", static_cast<double>(m_record->calibratorFrequency[p]));
        m_strLevel = CString::Formatted("%1.3lf", static_cast<double>(m_record->calibratorLevel[p]));
        m_nSource = m_record->calibratorExternal[p] ? 1 : 0;
    }
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    if (CComboBox* c = combo(this, IDC_SOURCE)) {
        c->ResetContent();
        // The first entry names the sound card side opposite to the chain being calibrated.
        c->AddString(m_bOutputChain ? "Sound card input" : "Sound card output");
        c->AddString(m_strSecondSource);
        // With no record, m_nSource is still -1, so the first entry is selected.
        c->SetCurSel(m_nSource < 0 ? 0 : m_nSource);
    }
    SetDlgItemText(IDC_STEP1, m_bOutputChain ? "1. Measure level using:" : "1. Get calibration signal (sinusoid) from:");
    if (CComboBox* c = combo(this, IDC_LEVEL)) {
        c->ResetContent();
        for (const CString& t : m_levelChoices)
            c->AddString(t);
    }
    // The level list is an editable drop-down, so this text may differ from every choice in
    // m_levelChoices.
    SetDlgItemText(IDC_LEVEL, m_strLevel);
    SetDlgItemText(IDC_FREQ, m_strFrequency);
    // %.15g prints -20 as "-20" and keeps the full precision of values that are not whole numbers.
    SetDlgItemText(IDC_OUT_LEVEL, CString::Formatted("%.15g", m_dOutputLevel));
    SetDlgItemText(IDC_LEVEL_LABEL, m_strLevelHeading);
    // Cancels any running measurement, resets the Test and End test buttons and writes the step
    // texts for the initial source.
    endTest();
    // These lines must come after endTest, which enables the output level edit; this leaves it
    // read-only when the dialog opens.
    GetDlgItem(IDC_OUT_LEVEL_LABEL)->EnableWindow(false);
    GetDlgItem(IDC_OUT_LEVEL)->EnableWindow(false);
    return true;
}

// The output level must lie in -80..0 dBFS under DDV. In save mode, a frequency outside (0,
// 100000] or a level outside (-400, 400] shows a message box. Text that is not a number parses as
// 0, which fails the frequency test.
void CCalibratorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FREQ, m_strFrequency);
    DDX_Text(pDX, IDC_LEVEL, m_strLevel);
    DDX_CBIndex(pDX, IDC_SOURCE, m_nSource);
    DDX_Text(pDX, IDC_OUT_LEVEL, m_dOutputLevel);
    DDV_MinMaxDouble(pDX, m_dOutputLevel, -80.0, 0.0);
    if (pDX->m_bSaveAndValidate) {
        const double f = std::atof(m_strFrequency.c_str());
        if (!(f > 0) || f > 100000)
            AfxMessageBox("The calibrator frequency value is illegal.");
        const double level = std::atof(m_strLevel.c_str());
        if (!(level > -400) || level > 400)
            AfxMessageBox("The calibrator level value is illegal.");
    }
}

void CCalibratorDlg::writeStepTexts()
{
    // IsExternalMeter reads the live selection, so a change of source redraws the steps at once.
    const int source = IsExternalMeter() ? 1 : 0;
    const std::vector<CString> texts = StepTexts(m_bOutputChain, m_bTransducerProcedure, source, m_bPaUnit, m_strLevelHeading);
    // A shorter list blanks the rest; for example, a four-line list clears labels 5 to 7.
    for (int i = 0; i < kStepTexts; ++i)
        SetDlgItemText(IDC_STEP_FIRST + i, i < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(i)] : CString());
    // The output-level row shows for source 0 or the output chain. In the output chain, the level
    // row shows only with the external source. In the input chain the level row is left as it is.
    const bool showOutputLevel = source == 0 || m_bOutputChain;
    GetDlgItem(IDC_OUT_LEVEL_LABEL)->ShowWindow(showOutputLevel ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_OUT_LEVEL)->ShowWindow(showOutputLevel ? SW_SHOW : SW_HIDE);
    if (m_bOutputChain) {
        GetDlgItem(IDC_LEVEL)->ShowWindow(source == 1 ? SW_SHOW : SW_HIDE);
        GetDlgItem(IDC_LEVEL_LABEL)->ShowWindow(source == 1 ? SW_SHOW : SW_HIDE);
    }
}

// Both the off path of Test and part of OnInitDialog. It re-enables the frequency, output level
// and source controls that EnableControls(false) turns off.
void CCalibratorDlg::endTest()
{
    CEngineHost::Current().CancelMeasurement();
    m_testing = false;
    GetDlgItem(IDC_TEST)->EnableWindow(true);
    GetDlgItem(IDC_END_TEST)->EnableWindow(false);
    for (int id : {int(IDC_FREQ), int(IDC_OUT_LEVEL), int(IDC_SOURCE)})
        GetDlgItem(id)->EnableWindow(true);
    writeStepTexts();
}

// UpdateData(true) runs DoDataExchange in save mode; if that fails, nothing is written and false
// is returned. m_nSource > 0 makes -1 count as not external.
bool CCalibratorDlg::saveValues()
{
    if (!UpdateData(true))
        return false;
    CMeasurementSettings& s = CMeasurementSettings::Current();
    s.calibratorFrequencyText = m_strFrequency;
    // The automatic volumes play the tone of the sound-card procedure's calibrator.
    if (m_procedure == 0)
        s.autoVolumeFrequencyText = m_strFrequency;
    s.calibratorExternalMeter = m_nSource > 0;
    s.calibratesInputChain = !m_bOutputChain;
    return true;
}

// A second press while testing ends the test. Otherwise the levels window is reopened, the current
// measurement is cancelled and the values are saved. A failed save returns before any engine flag
// or command is touched.
void CCalibratorDlg::testLevel()
{
    CEngineHost& host = CEngineHost::Current();
    if (m_testing) {
        endTest();
        return;
    }
    CLevelsWindow& levels = CLevelsWindow::Instance();
    levels.Close();
    levels.Show(AfxGetMainWnd(), AfxGetMainWnd());
    host.CancelMeasurement();
    if (!saveValues())
        return;
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    engine.continuousTone = true;
    engine.levelCalibration = true;
    engine.levelTest = true;
    SetDlgItemText(IDCANCEL, "Close");
    // The level is stored before the command is sent, so the test plays the level now in the edit.
    CMeasurementSettings::Current().calibratorOutputLevel = m_dOutputLevel;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kTestLevelsCommand);
    m_testing = true;
    GetDlgItem(IDC_TEST)->EnableWindow(false);
    GetDlgItem(IDC_END_TEST)->EnableWindow(true);
}

// The frequency is read straight from the edit and checked against the sampling rate before
// anything is cancelled or saved. Either failure shows its message and changes nothing.
void CCalibratorDlg::calibrate()
{
    CString text;
    GetDlgItemText(IDC_FREQ, text);
    const double f = std::atof(text.c_str());
    const double fs = CMeasurementSettings::Current().samplingRate;
    switch (calibration::CheckCalibratorFrequency(f, fs)) {
    case calibration::FrequencyCheck::TooLow: AfxMessageBox(calibration::kFrequencyTooLow); return;
    case calibration::FrequencyCheck::TooHigh: AfxMessageBox(calibration::kFrequencyTooHigh); return;
    case calibration::FrequencyCheck::Ok: break;
    }
    CEngineHost::Current().CancelMeasurement();
    SetWindowText("Calibrating...");
    if (!saveValues())
        return;
    CMeasurementSettings::Current().calibratorOutputLevel = m_dOutputLevel;
    SetDlgItemText(IDCANCEL, "Close");
    // Only if the owner accepts the run is m_bCalibrationPending set, which makes OnOK compute
    // results. With no owner, or a refusal, the caption stays "Calibrating..." and the controls
    // stay enabled.
    if (m_owner && m_owner->StartCalibrationRun()) {
        m_bCalibrationPending = true;
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, kStartCommand);
        EnableControls(false);
    }
}

bool CCalibratorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control ID and the high word the notification. For example, wParam
    // 0x00010579 is CBN_SELCHANGE from IDC_SOURCE (1401).
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (id == IDC_SOURCE && code == CBN_SELCHANGE) {
        writeStepTexts();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_TEST: testLevel(); return true;
        case IDC_END_TEST: endTest(); return true;
        case IDC_CALIBRATE: calibrate(); return true;
        // The help topic depends on the chain and on whether the procedure index is 2.
        case IDHELP: ShowHelpTopic(m_bOutputChain ? 623 : (m_procedure == 2 ? 459 : 460), this); return true;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Also reached through Accept. The measurement is cancelled and the flags are reset before saving,
// so a failed save leaves the dialog open with the test stopped. Record values are stored as float
// at slot m_procedure.
void CCalibratorDlg::OnOK()
{
    CEngineHost::Current().CancelMeasurement();
    // The calibration's tone and level test end with the calibrator: the next run measures.
    ResetEngineModeFlags();
    if (!saveValues())
        return;
    CMeasurementSettings::Current().calibratorOutputLevel = m_dOutputLevel;
    if (m_record) {
        const size_t p = static_cast<size_t>(m_procedure);
        m_record->calibratorFrequency[p] = static_cast<float>(std::atof(m_strFrequency.c_str()));
        m_record->calibratorLevel[p] = static_cast<float>(std::atof(m_strLevel.c_str()));
        m_record->calibratorExternal[p] = m_nSource != 0;
    }
    // The dialog ends before ComputeCalibrationResults. The pending flag is cleared afterwards, so
    // each started run is computed once.
    EndDialog(IDOK);
    if (m_bCalibrationPending && m_owner)
        m_owner->ComputeCalibrationResults();
    m_bCalibrationPending = false;
}

// Only the output level is put back. Settings written by saveValues during a test or calibration
// stay, and the record is not touched.
void CCalibratorDlg::OnCancel()
{
    CEngineHost::Current().CancelMeasurement();
    ResetEngineModeFlags();
    CMeasurementSettings::Current().calibratorOutputLevel = m_dSavedOutputLevel;
    CDialog::OnCancel();
}
