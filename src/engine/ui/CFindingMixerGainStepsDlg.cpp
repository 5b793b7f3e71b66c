/*
 * Starts and cancels the mixer gain-step search for one side and shows when it has finished.
 * g_active points at the open dialog from OnInitDialog until OnCancel, so code elsewhere can reach
 * it through Active(). start stores the output level, clears that side's calibrated flag, prepares
 * the engine and levels window, then sends the main window an auto-volume command. Find toggles
 * between start and cancelSearch, ShowFinished is called from outside when the search ends, and
 * Close goes through OnCancel.
 */
#include "engine/ui/CFindingMixerGainStepsDlg.h"

#include "engine/CEngineHost.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/MixerSwitching.h"
#include "engine/LevelsRules.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWinApp.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CFindingMixerGainStepsDlg;
// Set only in OnInitDialog and cleared only in OnCancel.
CFindingMixerGainStepsDlg* g_active = nullptr;
constexpr int kAutoOutputVolume = 32989, kAutoInputVolume = 32990;

// The Cancel calibration and OK buttons are created hidden; Close is the visible exit and routes
// to OnCancel.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Finding mixer gain steps", {
    rc::ROW({rc::PICTURE(D::IDC_BITMAP, SS_ETCHEDFRAME), rc::LTEXT(D::IDC_TEXT, "", 0)}),
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Output calibration level [dBFS]:"),
                        rc::EDITTEXT(D::IDC_LEVEL, ES_AUTOHSCROLL, 8))}),
    rc::ROW({rc::PUSHBUTTON(D::IDC_FIND, "&Find gain steps"), rc::STRETCH()}),
    rc::HIDDEN(rc::PUSHBUTTON(D::IDC_CANCEL_CALIBRATION, "C&ancel calibration")),
    rc::HIDDEN(rc::DEFPUSHBUTTON(IDOK, "OK")),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_CLOSE, "Close")}),
}));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

const char* const CFindingMixerGainStepsDlg::kConnectText =
    "Connect a cable from the sound card input to the output (left input and left output will be used for the "
    "calibration).\n\nThen click 'Find gain steps'. The procedure takes a few minutes.";
const char* const CFindingMixerGainStepsDlg::kPerformingText =
    "Performing calibration...\n\nThe slider moves down step by step. Please wait until the calibration is finished.";

CFindingMixerGainStepsDlg::CFindingMixerGainStepsDlg(CWnd* parent) : CDialog(IDD, parent) {}

CFindingMixerGainStepsDlg* CFindingMixerGainStepsDlg::Active() { return g_active; }

// Starts from the stored text and replaces it with the edit's text while the window exists.
double CFindingMixerGainStepsDlg::GetOutputCalibrationLevel() const
{
    CString text = CLevelCalibration::Instance().gainStepOutputLevelText;
    if (IsWindow())
        GetDlgItemText(IDC_LEVEL, text);
    return CLevelCalibration::OutputCalibrationLevel(text);
}

bool CFindingMixerGainStepsDlg::OnInitDialog()
{
    g_active = this;
    CDialog::OnInitDialog();
    // Shows at most the first ten characters of the stored text.
    SetDlgItemText(IDC_LEVEL, CLevelCalibration::Instance().gainStepOutputLevelText.Left(10));
    SetDlgItemText(IDC_TEXT, kConnectText);
    return true;
}

void CFindingMixerGainStepsDlg::start()
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CLevelCalibration& cal = CLevelCalibration::Instance();
    CEngineHost& host = CEngineHost::Current();
    // An exact comparison: any other rate only shows a warning, and the procedure goes on.
    if (s.samplingRate != 44100.0f && s.samplingRate != 48000.0f)
        AfxMessageBox("Warning. This procedure is not tested for the selected sampling frequency. It may work fine, but "
                      "it is recommended that you set the sampling frequency to 44.1 or 48 kHz for the calibration");
    CString level;
    GetDlgItemText(IDC_LEVEL, level);
    // Stored as text and as a converted level before the search starts, so the blockwise search
    // reads the current value.
    cal.gainStepOutputLevelText = level;
    s.gainStepOutputCalibrationLevel = CLevelCalibration::OutputCalibrationLevel(level);
    host.SetStatusText(0, "Finding mixer gain steps");
    host.ShowWaitCursor(true);
    SetDlgItemText(IDC_TEXT, kPerformingText);
    if (m_bInput)
        cal.SetMixerInputCalibrated(false);
    else
        cal.SetMixerOutputCalibrated(false);
    cal.searchForInput = m_bInput;
    // The reset comes first, then pendingSecondPhase is set, so that flag is on when the command
    // below is sent.
    ResetEngineModeFlags();
    CMeasurementEngine::Instance().pendingSecondPhase = true;
    SaveInputMixerState();
    CLevelsWindow& levels = CLevelsWindow::Instance();
    // The top of the slider: the largest volume the mixer takes.
    levels.SetVolume(levels::kMaxVolume, m_bInput, false);
    levels.Close();
    levels.Show(AfxGetMainWnd(), AfxGetMainWnd());
    m_searching = true;
    SetDlgItemText(IDC_FIND, "&Cancel gain step detection");
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, m_bInput ? kAutoOutputVolume : kAutoInputVolume);
}

// The button is relabelled "Start gain step calibration" rather than restored to "Find gain
// steps". The wait cursor is left for OnCancel to reset.
void CFindingMixerGainStepsDlg::cancelSearch()
{
    CEngineHost& host = CEngineHost::Current();
    SetDlgItemText(IDC_FIND, "&Start gain step calibration");
    host.CancelMeasurement();
    host.SetStatusText(0, "Finding mixer gain steps canceled");
    SetDlgItemText(IDC_TEXT, kConnectText);
    m_searching = false;
}

// Find is disabled so the finished search cannot be restarted from this dialog. For the input
// side, the status reads "Finding mixer input gain steps finished".
void CFindingMixerGainStepsDlg::ShowFinished()
{
    m_searching = false;
    GetDlgItem(IDC_FIND)->EnableWindow(false);
    CLevelsWindow::Instance().SetProgress(100);
    const char* side = m_bInput ? "input" : "output";
    CEngineHost& host = CEngineHost::Current();
    host.SetStatusText(0, CString::Formatted("Finding mixer %s gain steps finished", side));
    host.ShowWaitCursor(false);
    SetDlgItemText(IDC_TEXT, CString::Formatted("\n\n\nFinding mixer %s gain steps is now successfully finished. Click "
                                                "the 'Close' button to exit the dialog box",
                                                side));
}

bool CFindingMixerGainStepsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_FIND:
            // Also cancels when the engine's levelTest flag is set, even if this dialog did not
            // start a search.
            if (m_searching || CMeasurementEngine::Instance().levelTest)
                cancelSearch();
            else
                start();
            return true;
        case IDC_CANCEL_CALIBRATION: cancelSearch(); return true;
        case IDC_CLOSE: OnCancel(); return true;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Stores the level text even if no search ran. The "canceled" status is set on every close,
// including after a finished search. g_active is cleared before the base class closes the dialog.
void CFindingMixerGainStepsDlg::OnCancel()
{
    CString level;
    GetDlgItemText(IDC_LEVEL, level);
    CLevelCalibration::Instance().gainStepOutputLevelText = level;
    CMeasurementSettings::Current().gainStepOutputCalibrationLevel = CLevelCalibration::OutputCalibrationLevel(level);
    if (m_searching)
        cancelSearch();
    CEngineHost::Current().SetStatusText(0, "Finding mixer gain steps canceled");
    CEngineHost::Current().ShowWaitCursor(false);
    g_active = nullptr;
    CDialog::OnCancel();
}
