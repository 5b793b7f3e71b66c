/*
 * Dialog holding the nine octave-band strength corrections, 63 Hz to 16 kHz, and the settings used
 * to compute them. The corrections can be typed in. Alternatively, OnPerformComputation asks for
 * reference measurement files and hands them, with the dialog's settings and the view's
 * calculation and scope settings, to StrengthCalibrationRun::Run, then copies accepted corrections
 * back into the members and edits. kBandIds maps each band index to its edit, and every per-band
 * loop here uses that same index.
 */
#include "rat/ui/CStrengthCalibrationDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxMessageRecords.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"
#include "plot/StrengthCalibrationRun.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStrengthCalibrationDlg;

DlgItem Band(const char* label, int id)
{
    return rc::FIELD(rc::LTEXT(IDC_STATIC, label), rc::EDITTEXT(id, ES_AUTOHSCROLL, 7));
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "ISO 3382 Strength Calibration", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Computation of corrections", {
                rc::FORM({
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "Source distance:"),
                              rc::COMBOBOX(D::IDC_DISTANCE_MODE, CBS_DROPDOWNLIST,
                                           {"compute from measurement (using initial time delay)",
                                            "specify in meters (meas. initial time delay is not used):"}, 40)),
                    rc::FIELD(rc::LTEXT(IDC_STATIC, ""), rc::EDITTEXT(D::IDC_SOURCE_DISTANCE, ES_AUTOHSCROLL, 8)),
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "Temperature (C):"), rc::EDITTEXT(D::IDC_TEMPERATURE, ES_AUTOHSCROLL, 8)),
                    rc::FIELD(rc::LTEXT(IDC_STATIC, "Window type:"),
                              rc::COMBOBOX(D::IDC_WINDOW_TYPE, CBS_DROPDOWNLIST,
                                           {"Whole response (anechoic)", "50ms rectangular (anechoic)",
                                            "5ms Half-Hamming (in-situ, non-standard)"}, 34)),
                }),
                rc::ROW({rc::PUSHBUTTON(D::IDC_INSTRUCTIONS, "&Calibration Instructions..."),
                         rc::PUSHBUTTON(D::IDC_PERFORM, "&Perform Computation...")}),
            }),
        }),
        rc::GROUPBOX("Octave band corrections [dB]", {
            rc::FORM({Band("63 Hz", D::kBandIds[0]), Band("125 Hz", D::kBandIds[1]), Band("250 Hz", D::kBandIds[2]),
                      Band("500 Hz", D::kBandIds[3]), Band("1 kHz", D::kBandIds[4]), Band("2 kHz", D::kBandIds[5]),
                      Band("4 kHz", D::kBandIds[6]), Band("8 kHz", D::kBandIds[7]), Band("16 kHz", D::kBandIds[8])}),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "Help")}),
}));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Index k is the band index used by the exchange and the computation, so 63 Hz is 1173 and 125 Hz
// to 16 kHz are 1159 to 1166 in order.
const int CStrengthCalibrationDlg::kBandIds[9] = {1173, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1166};

BEGIN_MESSAGE_MAP(CStrengthCalibrationDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DISTANCE_MODE, OnDistanceMode)
    ON_BN_CLICKED(IDC_PERFORM, OnPerformComputation)
    ON_BN_CLICKED(IDC_INSTRUCTIONS, OnInstructions)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CStrengthCalibrationDlg::CStrengthCalibrationDlg(CTaveloView* view) : CDialog(IDD, view), m_pView(view) {}

void CStrengthCalibrationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DISTANCE_MODE, m_nManualSourceDist);
    DDX_Text(pDX, IDC_TEMPERATURE, m_fTemperature);
    // Only the temperature is range-checked; the distance and the corrections accept any number.
    DDV_MinMaxFloat(pDX, m_fTemperature, -270.0f, 10000.0f);
    DDX_CBIndex(pDX, IDC_WINDOW_TYPE, m_nWindowType);
    DDX_Text(pDX, IDC_SOURCE_DISTANCE, m_dSourceDist);
    for (int k = 0; k < 9; ++k)
        DDX_Text(pDX, kBandIds[k], m_dOctCorr[k]);
}

bool CStrengthCalibrationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Run once after the base initialization so the distance edit's enabled state matches the
    // initial mode.
    OnDistanceMode();
    return true;
}

void CStrengthCalibrationDlg::OnDistanceMode()
{
    // The live combo selection decides, since a data exchange alone refreshes m_nManualSourceDist.
    // Mode 1 ("specify in meters") enables the distance edit, and mode 0 disables it.
    int mode = m_nManualSourceDist;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DISTANCE_MODE)))
        mode = combo->GetCurSel();
    if (CWnd* w = GetDlgItem(IDC_SOURCE_DISTANCE))
        w->EnableWindow(mode == 1);
}

void CStrengthCalibrationDlg::OnPerformComputation()
{
    // The members are read from the controls first, so the run uses what is on screen. m_files is
    // emptied before the prompt, so after a cancelled prompt it holds no files.
    UpdateData(true);
    m_files.clear();
    FileDialogRequest request;
    request.open = true;
    request.title = "Select measurements, 29 is standard";
    request.flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    request.filter = "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|16-bit WAV Files (*.wav)|*.wav|"
                     "MLSSA Files (*.tim)|*.tim|Supported files (*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim||";
    request.owner = this;
    const FileDialogAnswer answer = PromptService::current().fileDialog(request);
    if (answer.result != IDOK)
        return;
    m_files = answer.paths;

    PlotViewHost& host = PlotViewHost::Current();
    host.SetStatusText("Computing...");
    host.BeginWaitCursor();
    StrengthCalibration calibration;
    calibration.sourceDistanceMode = m_nManualSourceDist;
    calibration.temperature = m_fTemperature;
    calibration.windowType = m_nWindowType;
    calibration.sourceDistance = m_dSourceDist;
    for (int k = 0; k < 9; ++k)
        calibration.octCorr[k] = m_dOctCorr[k];
    // Without a view, the run starts from default-constructed calculation options and scope
    // settings.
    CalculationOptions start;
    CScopeSettings scope;
    if (m_pView) {
        start = m_pView->m_settings.calculation;
        scope = m_pView->m_settings.freqDomain.scope;
    }
    const StrengthCalibrationRun::Reader reader = StrengthCalibrationRun::FileReader(scope);
    bool finished = false;
    // Run receives the calibration by reference and may change its distance and corrections.
    // finished starts false and is passed for Run to set, apart from whether the corrections are
    // accepted.
    const bool accepted = StrengthCalibrationRun::Run(m_files, calibration, start, reader, &finished);
    host.EndWaitCursor();
    // Mode 0 takes the distance from the delay: the member says so from now on.
    m_dSourceDist = calibration.sourceDistance;
    if (accepted) {
        for (int k = 0; k < 9; ++k)
            m_dOctCorr[k] = calibration.octCorr[k];
        // Writing all members back refreshes the distance and every band edit at once.
        UpdateData(false);
        // The new corrections cannot be taken back.
        if (CWnd* cancel = GetDlgItem(IDCANCEL))
            cancel->EnableWindow(false);
    } else {
        // After a rejected run only the distance edit is refreshed, printed with %.15g so the
        // double keeps its significant digits; the band edits keep what they showed.
        SetDlgItemText(IDC_SOURCE_DISTANCE, CString::Formatted("%.15g", m_dSourceDist));
    }
    // A run stopped early (its message told why) computed nothing: the status bar does not
    // claim it finished.
    host.SetStatusText(finished ? "Finished computing corrections" : "");
}

void CStrengthCalibrationDlg::OnInstructions() { ShowHelpTopic(kInstructionsTopic, this); }

void CStrengthCalibrationDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
