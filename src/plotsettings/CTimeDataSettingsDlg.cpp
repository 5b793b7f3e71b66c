/*
 * One dialog class serves four kinds of time-based plot settings, chosen by kind 0..3: time data,
 * step response, energy-time curve and Schroeder curve. The kind selects one of four registered
 * templates, which share the same controls. OnInitDialog fills the kind's extra list entries,
 * forces some values, and hides or disables controls. The dialog edits m_edit, a copy of the
 * caller's record, and only OnOK copies it back, so Cancel leaves the record unchanged. The speed
 * of sound is edited in the unit shown and converted back on OK. The option buttons call functions
 * set by the caller.
 */
#include "plotsettings/CTimeDataSettingsDlg.h"

#include <cstdio>

#include "core/CAxisType.h"
#include "core/ui/ShowHelpTopic.h"
#include "plotsettings/DialogItemState.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/AfxNumbers.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CTimeDataSettingsDlg;

// Collects the display names in table order, so a list index is also the index into that table.
std::vector<CString> Names(const std::vector<CAxisType>& table)
{
    std::vector<CString> names;
    for (const CAxisType& t : table)
        names.push_back(t.m_strName);
    return names;
}

// The four templates carry the same controls; the captions and the group titles differ.
CDialogTemplate Template(int id, const char* caption, const char* processing, const char* speedGroup)
{
    // IDC_SPECIAL starts empty and is filled per kind in OnInitDialog. The special group box gets
    // its own id so it can be hidden and retitled.
    return CDialogTemplate(id, caption, {
        rc::GROUPBOX("Axes settings", {
            rc::FORM({
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Horizontal axis:"),
                          rc::COMBOBOX(D::IDC_XAXIS, CBS_DROPDOWNLIST, Names(CAxisType::TimeAxisUnits()), 14)),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Vertical axis:"),
                          rc::COMBOBOX(D::IDC_YAXIS, CBS_DROPDOWNLIST, Names(CAxisType::TimeScales()), 14)),
                rc::FIELD(rc::LTEXT(IDC_STATIC, "Vert. axis scaling:"),
                          rc::ROW({rc::COMBOBOX(D::IDC_SCALING, CBS_DROPDOWNLIST, {"No scaling", "Normalize", "Scale by:"}, 10),
                                   rc::EDITTEXT(D::IDC_SCALE_FACTOR)})),
            }),
        }),
        rc::GROUPBOX(speedGroup, {
            rc::ROW({rc::LTEXT(IDC_STATIC, "Velocity of sound:"), rc::EDITTEXT(D::IDC_SPEED),
                     rc::COMBOBOX(D::IDC_SPEED_UNIT, CBS_DROPDOWNLIST, {"[m/s]", "[ft/s]"}, 6)}),
            rc::AUTOCHECKBOX(D::IDC_DISPLAY_WINDOW, id == D::IDD_TIME_DATA ? "&Display time window"
                                                                            : "&Show time-window for active measurement"),
            rc::PUSHBUTTON(D::IDC_WINDOW_OPTIONS, "&Options..."),
        }),
        rc::GROUPBOX(processing, {
            rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Type:"),
                                rc::COMBOBOX(D::IDC_PROCESS_TYPE, CBS_DROPDOWNLIST,
                                             {"No processing", "Integral (Step response)", "Double integral",
                                              "Derivative", "Double derivative"}, 16))}),
            rc::ROW({rc::AUTOCHECKBOX(D::IDC_FILTERING, "&Perform filtering"), rc::PUSHBUTTON(D::IDC_FILTER_OPTIONS, "&Options...")}),
            rc::AUTOCHECKBOX(D::IDC_REMOVE_DC, "&Remove DC-component (0 Hz)"),
        }),
        rc::GROUPBOX("Schroeder/ETC special settings", {
            rc::COMBOBOX(D::IDC_SPECIAL, CBS_DROPDOWNLIST, {}, 18),
            rc::AUTOCHECKBOX(D::IDC_FAST, "&Fast"),
        }, D::IDC_SPECIAL_GROUP),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_SUBTRACT_REFERENCE, "&Subtract with ref."),
                 rc::PUSHBUTTON(D::IDC_SET_ACTIVE_AS_REFERENCE, "&Set active as ref.")}),
        rc::PUSHBUTTON(D::IDC_ROOM_OPTIONS, "&Room Acoustics Calculation Options..."),
        rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
    });
}

// Each registrar makes one template available under its id, and TemplateOf picks one of them for
// the constructor.
const CDialogTemplate::Registrar kTimeData(Template(D::IDD_TIME_DATA, "Time Data Plot Settings", "Time data processing", "Various"));
const CDialogTemplate::Registrar kStep(Template(D::IDD_STEP_RESPONSE, "Time Data Settings", "Processing", "Velocity of sound (general)"));
const CDialogTemplate::Registrar kEtc(Template(D::IDD_ETC, "Time Data Settings", "Processing", "Velocity of sound (general)"));
const CDialogTemplate::Registrar kSchroeder(Template(D::IDD_SCHROEDER, "Time Data Settings", "Processing", "Speed of sound"));

using dialogitem::Enable;
using dialogitem::Show;

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CTimeDataSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_SPEED_UNIT, OnSelchangeSpeedUnit)
    ON_CBN_SELCHANGE(IDC_SCALING, OnSelchangeScaling)
    ON_BN_CLICKED(IDC_FILTER_OPTIONS, OnFilterOptions)
    ON_BN_CLICKED(IDC_WINDOW_OPTIONS, OnWindowOptions)
    ON_BN_CLICKED(IDC_ROOM_OPTIONS, OnRoomOptions)
    ON_BN_CLICKED(IDC_SET_ACTIVE_AS_REFERENCE, OnSetActiveAsReference)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

int CTimeDataSettingsDlg::TemplateOf(int kind)
{
    static const int templates[] = {IDD_TIME_DATA, IDD_STEP_RESPONSE, IDD_ETC, IDD_SCHROEDER};
    // A kind outside 0..3 uses the time-data template; for example, kind 5 gives IDD_TIME_DATA.
    return templates[kind >= 0 && kind < 4 ? kind : 0];
}

CTimeDataSettingsDlg::CTimeDataSettingsDlg(TimeDataSettings& record, int kind, CWnd* parent)
    : CDialog(TemplateOf(kind), parent), m_record(record), m_edit(record), m_nKind(kind >= 0 && kind < 4 ? kind : 0)
{
}

double CTimeDataSettingsDlg::GetSpeedOfSound() const
{
    // Converts the value in the speed edit box back to the stored unit. It multiplies where
    // OnInitDialog divides, so an unchanged value returns to what was stored. A unit other than 0
    // or 1 gives 1.0.
    switch (m_edit.speedUnit) {
    case 0: return m_dShownSpeedOfSound;
    case 1: return m_dShownSpeedOfSound * kFeetPerMetre;
    default: return 1.0;
    }
}

void CTimeDataSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FILTERING, m_edit.filtering);
    DDX_Check(pDX, IDC_SUBTRACT_REFERENCE, m_edit.subtractReference);
    DDX_Check(pDX, IDC_REMOVE_DC, m_edit.removeDC);
    DDX_Check(pDX, IDC_FAST, m_edit.etcZeropadding);
    DDX_Check(pDX, IDC_DISPLAY_WINDOW, m_edit.displayFFTWin);
    // The edit box holds the shown speed, not the stored one; OnOK converts it.
    DDX_Text(pDX, IDC_SPEED, m_dShownSpeedOfSound);
    DDX_Text(pDX, IDC_SCALE_FACTOR, m_edit.yAxisShiftFactor);
    DDX_CBIndex(pDX, IDC_XAXIS, m_edit.xAxis);
    DDX_CBIndex(pDX, IDC_YAXIS, m_edit.yAxis);
    DDX_CBIndex(pDX, IDC_SPEED_UNIT, m_edit.speedUnit);
    DDX_CBIndex(pDX, IDC_PROCESS_TYPE, m_edit.processType);
    DDX_CBIndex(pDX, IDC_SCALING, m_edit.yAxisShiftType);
    DDX_CBIndex(pDX, IDC_SPECIAL, m_edit.schEtcSpecial);
}

bool CTimeDataSettingsDlg::OnInitDialog()
{
    // Values a setup file may hold but no list offers fall back to the defaults, so that OK
    // never stores "nothing selected".
    const TimeDataSettings defaults = TimeDataSettings::ForKind(m_nKind);
    // xAxis must be in 0..3 and yAxis in 0..2. Any other value takes the kind's default, and an
    // unknown unit becomes 0.
    if (m_edit.xAxis < 0 || m_edit.xAxis > 3)
        m_edit.xAxis = defaults.xAxis;
    if (m_edit.yAxis < 0 || m_edit.yAxis > 2)
        m_edit.yAxis = defaults.yAxis;
    if (m_edit.speedUnit < 0 || m_edit.speedUnit > 1)
        m_edit.speedUnit = 0;

    auto* special = static_cast<CComboBox*>(GetDlgItem(IDC_SPECIAL));
    auto* process = static_cast<CComboBox*>(GetDlgItem(IDC_PROCESS_TYPE));
    // The extra entries follow the five entries from the template, so time data also allows
    // process types 5 and 6.
    if (m_nKind == 0)
        for (const char* t : {"Cumulative energy", "Energy in bins"})
            process->AddString(t);
    if (m_nKind == 2)
        for (const char* t : {"Unwindowed", "Half-Hanning", "Blackman-Harris (full)", "Filtering using Hamming"})
            special->AddString(t);
    if (m_nKind == 3)
        for (const char* t : {"Truncation & Compensation", "Truncation", "Whole Response"})
            special->AddString(t);
    // These values are forced before the base call, which moves the fields into the controls, so
    // the dialog shows them. The matching controls are disabled further down.
    if (m_nKind == 1) {
        m_edit.processType = 1;
        m_edit.removeDC = true;
    }
    if (m_nKind == 2 || m_nKind == 3)
        m_edit.yAxis = 0;
    if (m_nKind == 3)
        m_edit.removeDC = true;

    // The speed as stored, in the unit it is shown in.
    m_dShownSpeedOfSound = m_edit.speedUnit == 1 ? m_edit.speedOfSoundInMeterPerSec / kFeetPerMetre
                                                 : m_edit.speedOfSoundInMeterPerSec;
    // Records the unit the edit text is in, so OnSelchangeSpeedUnit converts only on a real change
    // of unit.
    m_nShownSpeedUnit = m_edit.speedUnit;
    CDialog::OnInitDialog();
    // Sets the scale-factor box's state to match the scaling choice loaded from the record.
    OnSelchangeScaling();

    static const char* const captions[] = {"Time Data Settings", "Step Response Settings",
                                           "Energy-time Curve Settings", "Schroeder Curve Settings"};
    // Replaces the template caption with the caption for this kind.
    SetWindowText(captions[m_nKind]);
    const bool timeData = m_nKind == 0;
    Show(this, IDC_REMOVE_DC, m_nKind == 0 || m_nKind == 2);
    Show(this, IDC_SPECIAL_GROUP, m_nKind == 2);
    Show(this, IDC_SPECIAL, m_nKind == 2);
    Show(this, IDC_FAST, m_nKind == 2);
    Show(this, IDC_DISPLAY_WINDOW, timeData);
    Show(this, IDC_ROOM_OPTIONS, m_nKind == 3);
    Show(this, IDC_SUBTRACT_REFERENCE, timeData);
    Show(this, IDC_SET_ACTIVE_AS_REFERENCE, timeData);
    Show(this, IDC_WINDOW_OPTIONS, timeData);
    switch (m_nKind) {
    case 0:
        Enable(this, IDC_SPECIAL, false);
        // This runs after OnSelchangeScaling, so the scale factor stays disabled here even when
        // "Scale by:" is selected.
        if (m_bOpenedFromOtherDialog)
            for (int id : {IDC_YAXIS, IDC_SCALING, IDC_SCALE_FACTOR, IDC_DISPLAY_WINDOW})
                Enable(this, id, false);
        break;
    case 1:
        Enable(this, IDC_PROCESS_TYPE, false);
        Enable(this, IDC_REMOVE_DC, false);
        Enable(this, IDC_SPECIAL, false);
        break;
    case 2:
        if (CWnd* group = GetDlgItem(IDC_SPECIAL_GROUP))
            group->SetWindowText("Frequency domain windowing");
        Enable(this, IDC_YAXIS, false);
        break;
    case 3:
        Enable(this, IDC_REMOVE_DC, false);
        if (CWnd* group = GetDlgItem(IDC_SPECIAL_GROUP))
            group->SetWindowText("Integration options");
        Enable(this, IDC_YAXIS, false);
        break;
    default: break;
    }
    return true;
}

void CTimeDataSettingsDlg::OnSelchangeScaling()
{
    // Only "Scale by:" (index 2) makes the factor editable.
    Enable(this, IDC_SCALE_FACTOR, static_cast<CComboBox*>(GetDlgItem(IDC_SCALING))->GetCurSel() == 2);
}

void CTimeDataSettingsDlg::OnSelchangeSpeedUnit()
{
    CString text;
    GetDlgItemText(IDC_SPEED, text);
    // The conversion is done in single precision, as the value is shown with two decimals.
    float value = static_cast<float>(AfxAtof(text));
    const int unit = static_cast<CComboBox*>(GetDlgItem(IDC_SPEED_UNIT))->GetCurSel();
    // Text that is empty, zero, negative or not a number is left as it is, and so is the recorded
    // unit. Choosing the unit already shown does nothing.
    if (!(value > 0) || unit == m_nShownSpeedUnit)
        return;
    if (unit == 0)
        value = static_cast<float>(value * kFeetPerMetre);
    else if (unit == 1)
        value = static_cast<float>(value / kFeetPerMetre);
    char shown[64];
    // Shows two decimals; for example, 343 becomes "343.00".
    std::snprintf(shown, sizeof shown, "%4.2f", static_cast<double>(value));
    SetDlgItemText(IDC_SPEED, shown);
    m_nShownSpeedUnit = unit;
}

void CTimeDataSettingsDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and the record is untouched.
    if (!UpdateData(true))
        return;
    m_edit.speedOfSoundInMeterPerSec = GetSpeedOfSound();
    // The embedded filter is edited in place by its own dialog; keep it.
    m_edit.filter = m_record.filter;
    // Every other field takes the dialog's value; m_record is written only here.
    m_record = m_edit;
    EndDialog(IDOK);
}

void CTimeDataSettingsDlg::OnFilterOptions()
{
    // With no function set, the button does nothing; the same holds for the three handlers below.
    if (m_runFilterSettings)
        m_runFilterSettings();
}

void CTimeDataSettingsDlg::OnWindowOptions()
{
    if (m_runTimeWindow)
        m_runTimeWindow();
}

void CTimeDataSettingsDlg::OnRoomOptions()
{
    if (m_runRoomAcousticsOptions)
        m_runRoomAcousticsOptions();
}

void CTimeDataSettingsDlg::OnSetActiveAsReference()
{
    if (m_setActiveAsReference)
        m_setActiveAsReference();
}

void CTimeDataSettingsDlg::OnHelp()
{
    static const int topics[] = {903, 922, 923, 929};
    // Indexed by the clamped kind, so there is one topic for each of the four dialogs.
    ShowHelpTopic(topics[m_nKind], this);
}
