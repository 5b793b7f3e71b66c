/*
 * Edits the calibration gain and the automatic volume's input and output level limits of the
 * current measurement settings in a modal dialog. Run copies those five values from
 * CMeasurementSettings::Current() into the dialog. DoDataExchange moves them, and the values held
 * only in the dialog, between the edit fields and the members, range-checking most of them. The
 * five values are written back only after OK, so Cancel leaves the settings as they were.
 */
#include "engine/ui/CMeasAdvancedSettingsDlg.h"

#include "engine/CMeasurementSettings.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CMeasAdvancedSettingsDlg;

// Builds one form row: a left-aligned label followed by an auto-scrolling edit box with the given
// id.
DlgItem field(const char* label, int id)
{
    return rc::FIELD(rc::LTEXT(IDC_STATIC, label), rc::EDITTEXT(id, ES_AUTOHSCROLL, 8));
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Advanced Settings", {
    rc::GROUPBOX("Pre-D/A sound card output amplitude", {rc::FORM({field("Measurement gain [dBFS]:", D::IDC_MEAS_GAIN),
                                                                 field("Calibration gain [dBFS]:", D::IDC_CAL_GAIN)})}),
    rc::GROUPBOX("Emphasis offset", {rc::FORM({field("Pre-emphasis offset [dB]:", D::IDC_PRE_OFFSET),
                                               field("Post-emphasis offset [dB]:", D::IDC_POST_OFFSET)})}),
    rc::GROUPBOX("Automatic volume", {rc::FORM({field("Input level minimum limit [dB]:", D::IDC_MIN_INPUT),
                                                field("Input level maximum limit [dB]:", D::IDC_MAX_INPUT),
                                                field("Output level minimum limit [dB]:", D::IDC_MIN_OUTPUT),
                                                field("Output level maximum limit [dB]:", D::IDC_MAX_OUTPUT)})}),
    rc::AUTOCHECKBOX(D::IDC_INVERT, "Invert measurement amplitude"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(9, "&Help")}),
}));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CMeasAdvancedSettingsDlg::CMeasAdvancedSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CMeasAdvancedSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MEAS_GAIN, m_dMeasurementGain);
    // Each DDV check bounds the value exchanged just before it. Both gains must lie between -80
    // and 0, the pre-emphasis offset between -100 and 100, and each of the four level limits
    // between -100 and 0.
    DDV_MinMaxDouble(pDX, m_dMeasurementGain, -80.0, 0.0);
    DDX_Text(pDX, IDC_CAL_GAIN, m_dCalibrationGain);
    DDV_MinMaxDouble(pDX, m_dCalibrationGain, -80.0, 0.0);
    DDX_Text(pDX, IDC_PRE_OFFSET, m_dPreOffset);
    DDV_MinMaxDouble(pDX, m_dPreOffset, -100.0, 100.0);
    DDX_Text(pDX, IDC_POST_OFFSET, m_dPostOffset);
    DDX_Text(pDX, IDC_MIN_INPUT, m_dMinInput);
    DDV_MinMaxDouble(pDX, m_dMinInput, -100.0, 0.0);
    DDX_Text(pDX, IDC_MAX_INPUT, m_dMaxInput);
    DDV_MinMaxDouble(pDX, m_dMaxInput, -100.0, 0.0);
    DDX_Text(pDX, IDC_MIN_OUTPUT, m_dMinOutput);
    DDV_MinMaxDouble(pDX, m_dMinOutput, -100.0, 0.0);
    DDX_Text(pDX, IDC_MAX_OUTPUT, m_dMaxOutput);
    DDV_MinMaxDouble(pDX, m_dMaxOutput, -100.0, 0.0);
    DDX_Check(pDX, IDC_INVERT, m_bInvert);
}

bool CMeasAdvancedSettingsDlg::Run(CWnd* parent)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CMeasAdvancedSettingsDlg dlg(parent);
    // The measurement gain, the emphasis offsets and the invert box are not loaded from the
    // settings, so each Run opens them at their member defaults.
    dlg.m_dCalibrationGain = s.calibratorOutputLevel;
    dlg.m_dMinInput = s.inputLowLimit;
    dlg.m_dMaxInput = s.inputHighLimit;
    dlg.m_dMinOutput = s.outputLowLimit;
    dlg.m_dMaxOutput = s.outputHighLimit;
    if (dlg.DoModal() != IDOK)
        return false;
    // Only the five loaded fields are copied back, and only after OK.
    s.calibratorOutputLevel = dlg.m_dCalibrationGain;
    s.inputLowLimit = dlg.m_dMinInput;
    s.inputHighLimit = dlg.m_dMaxInput;
    s.outputLowLimit = dlg.m_dMinOutput;
    s.outputHighLimit = dlg.m_dMaxOutput;
    return true;
}
