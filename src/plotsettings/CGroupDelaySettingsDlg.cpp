/*
 * Builds the group-delay settings dialog from a registered template and writes an edited copy back
 * to the caller's record on OK. The constructor copies the record into m_edit, and DoDataExchange
 * moves the axis, processing and smoothing-flag controls to and from that copy. The smoothing
 * details are handed to EditSmoothing as the record's own member, not the copy's, so OnOK has to
 * carry them into m_edit before the whole copy is assigned back. A Cancel keeps the record except
 * for smoothing changes already made there.
 */
#include "plotsettings/CGroupDelaySettingsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"
#include "plotsettings/EditSmoothing.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CGroupDelaySettingsDlg;
// The combo lists fix the stored indices: xAxis and yAxis are 0 linear and 1 logarithmic, and
// processingType is 0 none, 1 minimum and 2 excess.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Group Delay Settings", {
    rc::GROUPBOX("Axes settings", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Horizontal axis:"),
                      rc::COMBOBOX(D::IDC_XAXIS, CBS_DROPDOWNLIST, {"Hz - Linear", "Hz - Logarithmic"}, 16)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Vertical axis:"),
                      rc::COMBOBOX(D::IDC_YAXIS, CBS_DROPDOWNLIST,
                                   {"Milliseconds - Linear", "Milliseconds - Logarithmic"}, 16)),
        }),
    }),
    rc::GROUPBOX("Calculation settings", {
        rc::PUSHBUTTON(D::IDC_FREQ_DOMAIN, "&General frequency domain settings..."),
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Type:"),
                            rc::COMBOBOX(D::IDC_PROCESSING, CBS_DROPDOWNLIST, {"No processing", "Minimum", "Excess"}, 16))}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_USE_SMOOTHING, "&Use smoothing"), rc::PUSHBUTTON(D::IDC_SMOOTHING_SETTINGS, "&Settings...")}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CGroupDelaySettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_SMOOTHING_SETTINGS, OnSmoothingSettings)
    ON_BN_CLICKED(IDC_FREQ_DOMAIN, OnFreqDomain)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CGroupDelaySettingsDlg::CGroupDelaySettingsDlg(GroupDelaySettings& record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_edit(record)
{
}

void CGroupDelaySettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_USE_SMOOTHING, m_edit.useSmoothing);
    DDX_CBIndex(pDX, IDC_XAXIS, m_edit.xAxis);
    DDX_CBIndex(pDX, IDC_YAXIS, m_edit.yAxis);
    DDX_CBIndex(pDX, IDC_PROCESSING, m_edit.processingType);
}

void CGroupDelaySettingsDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and the record is not touched.
    if (!UpdateData(true))
        return;
    m_edit.smoothing = m_record.smoothing;   // edited in place by its own dialog
    // Every field of the copy replaces the record's, so the line above must run first, or the
    // smoothing taken at construction would overwrite changes made during the dialog.
    m_record = m_edit;
    EndDialog(IDOK);
}

void CGroupDelaySettingsDlg::OnSmoothingSettings() { EditSmoothing(m_record.smoothing, false, this); }

void CGroupDelaySettingsDlg::OnFreqDomain()
{
    // With no callback set by the owner, the button does nothing.
    if (m_runFreqDomainSettings)
        m_runFreqDomainSettings();
}

void CGroupDelaySettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
