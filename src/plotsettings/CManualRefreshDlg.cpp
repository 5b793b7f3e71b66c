/*
 * Builds the manual-refresh dialog and exchanges its two combo indices and a checkbox. The curve
 * and scope combos store their list positions, 0 first. The erase checkbox is still exchanged, but
 * it is hidden after the base OnInitDialog, so the user cannot change it and m_bEraseAdded returns
 * with the value it had before the dialog opened.
 */
#include "plotsettings/CManualRefreshDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CManualRefreshDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Manual Refreshing of Curve(s)", {
    rc::ROW({rc::LTEXT(IDC_STATIC, "Refresh"),
             rc::COMBOBOX(D::IDC_CURVES, CBS_DROPDOWNLIST, {"active curve", "all curves"}),
             rc::LTEXT(IDC_STATIC, "in"),
             rc::COMBOBOX(D::IDC_SCOPE, CBS_DROPDOWNLIST, {"active plot", "all plots in active window", "all windows"})}),
    rc::AUTOCHECKBOX(D::IDC_ERASE_ADDED, "&Erase added curves"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CManualRefreshDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

void CManualRefreshDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CURVES, m_nCurves);
    DDX_CBIndex(pDX, IDC_SCOPE, m_nScope);
    DDX_Check(pDX, IDC_ERASE_ADDED, m_bEraseAdded);
}

bool CManualRefreshDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Hidden only after the base init, so the exchange has already set its check state.
    if (CWnd* w = GetDlgItem(IDC_ERASE_ADDED))
        w->ShowWindow(SW_HIDE);
    return true;
}

void CManualRefreshDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
