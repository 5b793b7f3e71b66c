/*
 * Runs the curve refresh dialog. Four controls are exchanged with the public members. The scope
 * combo is enabled only while the auto-refresh box is checked, and this is checked again at open
 * and on every click of that box.
 */
#include "plotsettings/CRefreshCurvesDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CRefreshCurvesDlg;
// The scope combo's index is what lands in m_nRefreshScope: 0 for the active curve, 1 for all
// curves.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Refreshing of Curve(s) in Plot", {
    rc::ROW({rc::AUTOCHECKBOX(D::IDC_AUTO_REFRESH, "&Auto-refresh"),
             rc::COMBOBOX(D::IDC_SCOPE, CBS_DROPDOWNLIST, {"active curve", "all curves"}),
             rc::LTEXT(1451, "when plot settings change")}),
    rc::AUTOCHECKBOX(D::IDC_ERASE_ADDED, "&Erase added curves"),
    rc::AUTOCHECKBOX(D::IDC_DISPLAY_BEFORE, "&Display this before next auto-refresh"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CRefreshCurvesDlg, CDialog)
    ON_BN_CLICKED(IDC_AUTO_REFRESH, ApplyAutoRefreshRule)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

void CRefreshCurvesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DISPLAY_BEFORE, m_bDisplayBeforeRefresh);
    DDX_Check(pDX, IDC_AUTO_REFRESH, m_bAutoRefresh);
    DDX_CBIndex(pDX, IDC_SCOPE, m_nRefreshScope);
    DDX_Check(pDX, IDC_ERASE_ADDED, m_bEraseAdded);
}

bool CRefreshCurvesDlg::OnInitDialog()
{
    // Set before the base OnInitDialog, and only when a caption was given. An empty m_strCaption
    // keeps the template's title.
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    CDialog::OnInitDialog();
    // The erase box is always hidden but still exchanged, so m_bEraseAdded goes back out as it
    // came in.
    if (CWnd* w = GetDlgItem(IDC_ERASE_ADDED))
        w->ShowWindow(SW_HIDE);
    ApplyAutoRefreshRule();
    return true;
}

void CRefreshCurvesDlg::ApplyAutoRefreshRule()
{
    // Reads the check box itself rather than m_bAutoRefresh, because the member changes only on a
    // data exchange. Only the checked state (1) enables the scope combo.
    if (CWnd* w = GetDlgItem(IDC_SCOPE))
        w->EnableWindow(IsDlgButtonChecked(IDC_AUTO_REFRESH) == 1);
}

void CRefreshCurvesDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
