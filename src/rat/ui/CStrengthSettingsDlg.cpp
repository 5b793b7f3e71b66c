/*
 * Dialog choosing how strength is referenced: plain SPL, uncalibrated relative to the direct
 * sound, or calibrated ISO 3382 strength. OnTypeChanged reads the list selection and shows the
 * window length and temperature fields only for the direct-sound type and the calibration button
 * only for the calibrated type, along with the matching explanation from InfoText. The calibration
 * dialog opens through the view. DoDataExchange exchanges the type index and the two values with
 * range checks.
 */
#include "rat/ui/CStrengthSettingsDlg.h"

#include <QLabel>

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxMessageRecords.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStrengthSettingsDlg;

// The labels have their own ids so OnTypeChanged can hide each one with its edit and hint button;
// the info text starts empty until OnTypeChanged fills it.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Strength Settings", {
    rc::ROW({rc::LTEXT(IDC_STATIC, "Type:"),
             rc::COMBOBOX(D::IDC_TYPE, CBS_DROPDOWNLIST,
                          {"SPL - no reference", "Uncalibrated Strength - direct sound as reference",
                           "Calibrated ISO 3382 Strength"}, 40)}),
    rc::FORM({
        rc::FIELD(rc::LTEXT(D::IDC_WINDOW_LABEL, "Direct sound window length (ms):"),
                  rc::ROW({rc::EDITTEXT(D::IDC_WINDOW_LENGTH, ES_AUTOHSCROLL, 8), rc::PUSHBUTTON(D::IDC_WINDOW_HINT, "&?")})),
        rc::FIELD(rc::LTEXT(D::IDC_TEMPERATURE_LABEL, "Temperature (C):"),
                  rc::ROW({rc::EDITTEXT(D::IDC_TEMPERATURE, ES_AUTOHSCROLL, 8), rc::PUSHBUTTON(D::IDC_TEMPERATURE_HINT, "?")})),
    }),
    rc::PUSHBUTTON(D::IDC_CALIBRATION, "&Strength Calibration..."),
    rc::GROUPBOX("Info:", {rc::LTEXT(D::IDC_INFO, "", 0)}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "Help")}),
}));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CStrengthSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TYPE, OnTypeChanged)
    ON_BN_CLICKED(IDC_WINDOW_HINT, OnWindowHint)
    ON_BN_CLICKED(IDC_TEMPERATURE_HINT, OnTemperatureHint)
    ON_BN_CLICKED(IDC_CALIBRATION, OnCalibration)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CStrengthSettingsDlg::CStrengthSettingsDlg(CTaveloView* view) : CDialog(IDD, view), m_pView(view) {}

// Type follows the list order 0 to 2; any other value yields an empty string, which clears the
// info box.
const char* CStrengthSettingsDlg::InfoText(int type)
{
    switch (type) {
        case 0:
            return "Use this option if you want to display the SPL level or just compare the level at various "
                   "measurement positions. To find the absolute level in SPL, you must calibrate the input (from "
                   "Measurement->Calibrate...). For comparing different measurement positions, no calibration is "
                   "required.\n\nIf you want to find the level relative to the source level, select another option "
                   "in the list above.";
        case 1:
            return "No calibration is needed for this method because the loudspeaker level is estimated from the "
                   "actual measurement. This is done by applying a short window on the direct sound which should not "
                   "contain any room reflections.\n\nImportant! For this to be computed correctly, the measurement "
                   "must reflect the correct distance/delay between loudspeaker and microphone. (How to this is "
                   "explained in the measurement walk-throughs.) Best accuracy is obtained in the 500-1000 Hz range.";
        case 2:
            return "Gives Strength defined as the level in the measurement position relative to the loudspeaker level "
                   "at a distance of 10 m. The loudspeaker level can be given directly by the user, or calculated "
                   "based on reference measurement(s) speficied by the user.\n\nClick the 'Strength Calibration...' "
                   "button below to start this calibration procedure. Note: Calibration is only valid up to octave "
                   "bands and not 1/3-octave.";
        default:
            return "";
    }
}

void CStrengthSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_TYPE, m_nType);
    DDX_Text(pDX, IDC_WINDOW_LENGTH, m_fDirWindowLength);
    // Both ranges are checked on every exchange, even while the fields are hidden for the other
    // types.
    DDV_MinMaxFloat(pDX, m_fDirWindowLength, 0.0f, 100000.0f);
    DDX_Text(pDX, IDC_TEMPERATURE, m_fTemperature);
    DDV_MinMaxFloat(pDX, m_fTemperature, -270.0f, 10000.0f);
}

bool CStrengthSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The explanations are paragraphs: they wrap in a column of their own width.
    if (CWnd* info = GetDlgItem(IDC_INFO))
        if (auto* label = qobject_cast<QLabel*>(info->GetSafeHwnd())) {
            label->setWordWrap(true);
            label->setMinimumWidth(420);
        }
    // Run once so the visibility and explanation match the initial selection.
    OnTypeChanged();
    return true;
}

void CStrengthSettingsDlg::OnTypeChanged()
{
    // The live selection is used because m_nType is refreshed only by DoDataExchange. Type 2, for
    // example, hides the window and temperature rows with their labels and hints, shows the
    // calibration button and shows the third explanation; type 0 hides all of them.
    int type = m_nType;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)))
        type = combo->GetCurSel();
    const bool direct = type == 1;
    for (int id : {IDC_WINDOW_LENGTH, IDC_TEMPERATURE, IDC_WINDOW_LABEL, IDC_TEMPERATURE_LABEL, IDC_WINDOW_HINT,
                   IDC_TEMPERATURE_HINT})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(direct ? SW_SHOW : SW_HIDE);
    if (CWnd* w = GetDlgItem(IDC_CALIBRATION))
        w->ShowWindow(type == 2 ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_INFO, InfoText(type));
}

// Both hint buttons only show a fixed message and change no setting.
void CStrengthSettingsDlg::OnWindowHint()
{
    AfxMessageBox("A recommended value is 5ms, which provides a useful trade-off between incorporating the impulse "
                  "response of the loudspeaker while windowing out reflections from the surroundings. In normal "
                  "concert hall measurements especially the stage floor reflection can be bothersome in this respect, "
                  "it will in most cases fall inside the half-Hamming 5ms window.");
}

void CStrengthSettingsDlg::OnTemperatureHint()
{
    AfxMessageBox("The temperature on the measurement site is here be specified in degrees Celsius, as this influences "
                  "the speed of sound and thereby the estimated distance. No great accuracy is required, and in most "
                  "room measurements 20\xC2\xB0" "C, normal room temperature, can be used.");
}

void CStrengthSettingsDlg::OnCalibration()
{
    // Nothing happens without a view. CheckSetupModified runs only when the calibration dialog
    // closes with OK.
    if (m_pView && m_pView->RunDialog(kCalibrationTemplate) == IDOK)
        m_pView->CheckSetupModified();
}

void CStrengthSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
