/*
 * Edits the phase settings through a copy. m_edit starts as a copy of the caller's record, the
 * controls exchange only with that copy, and OnOK assigns it back, so Cancel leaves the copied
 * fields of the record unchanged. Smoothing is handled differently: the Settings button edits
 * m_record.smoothing directly, so those edits stay even if the dialog is cancelled. OnOK copies
 * that smoothing into m_edit before the assignment so it is not replaced by the older copy. The
 * phase type decides whether the delay controls are enabled.
 */
#include "plotsettings/CPhaseSettingsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "plotsettings/EditSmoothing.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CPhaseSettingsDlg;
// The phase types are indexed 0 Wrapped, 1 Unwrapped, 2 Minimum and 3 Excess. kMinimumPhase must
// stay equal to the index of "Minimum".
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Phase Response/Function Settings", {
    rc::GROUPBOX("Axes settings", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Horizontal axis:"), rc::COMBOBOX(D::IDC_XAXIS, CBS_DROPDOWNLIST, {"Hz - Linear", "Hz - Logarithmic"}, 14)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Vertical axis:"), rc::COMBOBOX(D::IDC_YAXIS, CBS_DROPDOWNLIST, {"Radians", "Degrees"}, 14)),
        }),
    }),
    rc::GROUPBOX("Calculation settings", {
        rc::PUSHBUTTON(D::IDC_FREQ_DOMAIN, "&General frequency domain settings..."),
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Phase type:"), rc::COMBOBOX(D::IDC_PHASE_TYPE, CBS_DROPDOWNLIST, {"Wrapped", "Unwrapped", "Minimum", "Excess"}, 14))}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_USE_SMOOTHING, "&Use smoothing"), rc::PUSHBUTTON(D::IDC_SMOOTHING_SETTINGS, "&Settings...")}),
        rc::AUTOCHECKBOX(D::IDC_REMOVE_DELAY, "&Remove delay in frequency range [Hz]:"),
        rc::ROW({rc::EDITTEXT(D::IDC_REMOVE_FROM), rc::LTEXT(IDC_STATIC, " -"), rc::EDITTEXT(D::IDC_REMOVE_TO)}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_SUBTRACT_DELAY, "Subtract &delay [ms]:"), rc::EDITTEXT(D::IDC_SUBTRACT_VALUE)}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CPhaseSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_PHASE_TYPE, OnPhaseTypeChange)
    ON_BN_CLICKED(IDC_SMOOTHING_SETTINGS, OnSmoothingSettings)
    ON_BN_CLICKED(IDC_FREQ_DOMAIN, OnFreqDomain)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CPhaseSettingsDlg::CPhaseSettingsDlg(PhaseSettings& record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_edit(record)
{
}

// Every field is exchanged with m_edit and never with m_record. No DDV range check is made, so any
// number the text exchange accepts is taken.
void CPhaseSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_USE_SMOOTHING, m_edit.useSmoothing);
    DDX_CBIndex(pDX, IDC_XAXIS, m_edit.xAxis);
    DDX_CBIndex(pDX, IDC_YAXIS, m_edit.yAxis);
    DDX_CBIndex(pDX, IDC_PHASE_TYPE, m_edit.phaseType);
    DDX_Check(pDX, IDC_REMOVE_DELAY, m_edit.removeDelay);
    DDX_Text(pDX, IDC_REMOVE_TO, m_edit.removeDelayTo);
    DDX_Text(pDX, IDC_REMOVE_FROM, m_edit.removeDelayFrom);
    DDX_Check(pDX, IDC_SUBTRACT_DELAY, m_edit.subtractDelay);
    DDX_Text(pDX, IDC_SUBTRACT_VALUE, m_edit.subtractDelayMs);
}

bool CPhaseSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Sets the delay controls' enabled state to match the phase type that was just loaded.
    OnPhaseTypeChange();
    return true;
}

void CPhaseSettingsDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and the record is not touched.
    if (!UpdateData(true))
        return;
    // The smoothing record was edited in place by its own dialog; keep it.
    m_edit.smoothing = m_record.smoothing;
    // Assigns the whole struct, so every exchanged field and the smoothing copied just above reach
    // the caller's record together.
    m_record = m_edit;
    EndDialog(IDOK);
}

void CPhaseSettingsDlg::OnPhaseTypeChange()
{
    // A minimum phase has no delay to take out.
    const bool delay = static_cast<CComboBox*>(GetDlgItem(IDC_PHASE_TYPE))->GetCurSel() != kMinimumPhase;
    // Choosing "Minimum" disables all five delay controls. Any other type, including no selection
    // (-1), enables them.
    for (int id : {IDC_SUBTRACT_DELAY, IDC_SUBTRACT_VALUE, IDC_REMOVE_DELAY, IDC_REMOVE_TO, IDC_REMOVE_FROM})
        GetDlgItem(id)->EnableWindow(delay);
}

// Edits the caller's record directly, not m_edit, which is why OnOK copies smoothing back before
// assigning.
void CPhaseSettingsDlg::OnSmoothingSettings() { EditSmoothing(m_record.smoothing, false, this); }

void CPhaseSettingsDlg::OnFreqDomain()
{
    // With no callback set, the button stays enabled but a click does nothing.
    if (m_runFreqDomainSettings)
        m_runFreqDomainSettings();
}

void CPhaseSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
