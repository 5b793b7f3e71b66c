/*
 * Edits the name and description of one window's post-processing setup and the measurement setup
 * the window loads when it gets the focus. The constructor copies the window's focus options, and
 * OnInitDialog reads the current name and the stored description from its .tvq file. OnOK checks
 * the name and asks before another setup's file is overwritten. It then hands the description and
 * focus options back to the window and leaves the new name in m_strName for the caller.
 */
#include "setups/CStorePostProcSetupDlg.h"

#include <QWidget>

#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "setups/CSetupDlg.h"
#include "setups/FillSetupCombo.h"
#include "setups/SetupWindow.h"
#include "setups/StoreSetupRules.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStorePostProcSetupDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Store Post-Processing Setup", {
    rc::GROUPBOX("Post-processing setup name:", {rc::EDITTEXT(D::IDC_NAME, ES_AUTOHSCROLL, 40)}),
    rc::GROUPBOX("Description", {rc::EDITTEXT(D::IDC_DESCRIPTION, ES_MULTILINE | ES_WANTRETURN, 40)}),
    rc::GROUPBOX("When clicking in this window (giving the window focus)", {
        rc::AUTOCHECKBOX(D::IDC_LOAD_MEAS_SETUP, "&Load measurement setup:"),
        rc::COMBOBOX(D::IDC_MEAS_SETUPS, CBS_DROPDOWNLIST, {}, 36),
        rc::HIDDEN(rc::AUTOCHECKBOX(D::IDC_LOAD_FILE_NAME, "&Also load default filename and path")),
    }, D::IDC_FOCUS_GROUP),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Store"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help"),
                 rc::PUSHBUTTON(D::IDC_MORE, "More")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CStorePostProcSetupDlg, CDialog)
    ON_BN_CLICKED(IDC_LOAD_MEAS_SETUP, OnLoadMeasSetupClicked)
    ON_BN_CLICKED(IDC_MORE, OnMoreLess)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CStorePostProcSetupDlg::CStorePostProcSetupDlg(SetupWindow& window, CWnd* parent)
    : CDialog(IDD, parent),
      m_bLoadMeasSetup(window.GetApplyFocusMeasSetup() ? 1 : 0),
      m_bLoadFileName(window.GetFocusLoadsFileName() ? 1 : 0),
      m_strLinkedMeasSetup(window.GetFocusMeasSetup()),
      window_(window)
{
}

void CStorePostProcSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MORE, m_more);
    // The name is only written to the control: OnOK reads the typed name itself, so m_strName
    // still holds the opening name to compare against.
    if (!pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, 4000);
    DDX_Check(pDX, IDC_LOAD_MEAS_SETUP, m_bLoadMeasSetup);
    DDX_Check(pDX, IDC_LOAD_FILE_NAME, m_bLoadFileName);
}

bool CStorePostProcSetupDlg::OnInitDialog()
{
    const CString root = CSetupDlg::SetupsRoot();
    m_strName = window_.GetPostProcSetupName();
    const CString path = root + "SetupsPostProcessing/" + m_strName + ".tvq";
    // An empty name or a missing file leaves the description empty.
    if (!m_strName.IsEmpty() && StoreSetupRules::SetupFileExists(path))
        GetSetupKeyValue(path, "[SetupDescription]", m_strDescription);
    // Stored inverted because OnMoreLess below flips it once: a stored 1 gives false here and true
    // after the flip, so the dialog opens as it was last closed.
    m_bExpanded = ProfileStore::instance().GetProfileInt("Tavelo", "Show more postproc setups options", 0) == 0;
    CDialog::OnInitDialog();
    // Descriptions are a few lines: the dialog must fit the screen with all its options shown.
    for (int id : {IDC_DESCRIPTION})
        if (CWnd* c = GetDlgItem(id); c && c->m_hWnd)
            c->m_hWnd->setMaximumHeight(72);
    FillSetupCombo(*this, IDC_MEAS_SETUPS, 0, root + "SetupsMeasurement/", "tvm", m_strLinkedMeasSetup);
    // Enables the setup list and the file-name check to match the check box loaded from the
    // window.
    OnLoadMeasSetupClicked();
    OnMoreLess();
    return true;
}

void CStorePostProcSetupDlg::OnLoadMeasSetupClicked()
{
    const bool on = IsDlgButtonChecked(IDC_LOAD_MEAS_SETUP) != 0;
    for (int id : {IDC_MEAS_SETUPS, IDC_LOAD_FILE_NAME})
        if (CWnd* c = GetDlgItem(id))
            c->EnableWindow(on);
}

void CStorePostProcSetupDlg::OnMoreLess()
{
    m_bExpanded = !m_bExpanded;
    m_more.SetExpanded(m_bExpanded);
    for (int id : {IDC_FOCUS_GROUP, IDC_LOAD_MEAS_SETUP, IDC_MEAS_SETUPS})
        if (CWnd* c = GetDlgItem(id))
            c->ShowWindow(m_bExpanded ? SW_SHOW : SW_HIDE);
}

void CStorePostProcSetupDlg::OnHelp() { ShowHelpTopic(573, this); }

void CStorePostProcSetupDlg::OnOK()
{
    // Written before any check, so the More/Less state is kept even when the store is refused or
    // cancelled.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Show more postproc setups options", m_bExpanded ? 1 : 0);
    CString name;
    GetDlgItemText(IDC_NAME, name);
    name = name.Left(250);
    if (const CString refusal = StoreSetupRules::CheckPostProcName(name); !refusal.IsEmpty()) {
        AfxMessageBox(refusal);
        return;
    }
    // Keeping the opening name, even in other letter case, never asks, since that file is this
    // window's own setup.
    if (name.CompareNoCase(m_strName) != 0 &&
        StoreSetupRules::SetupFileExists(CSetupDlg::SetupsRoot() + "SetupsPostProcessing/" + name + ".tvq") &&
        AfxMessageBox(StoreSetupRules::OverwriteQuestion("post-processing", name), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    // Fails when the description is over 4000 characters; nothing has been changed at that point.
    if (!UpdateData(true))
        return;
    m_strName = name;
    // The window is only updated after every check has passed.
    EndDialog(IDOK);
    window_.SetSetupDescription(m_strDescription);
    const auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_MEAS_SETUPS));
    // No selection gives -1 and an empty linked setup. The choice is passed even when loading is
    // unchecked; the flags say whether it is used.
    const int sel = combo ? combo->GetCurSel() : -1;
    m_strLinkedMeasSetup = sel >= 0 ? combo->GetLBText(sel) : CString();
    window_.SetFocusMeasSetup(m_strLinkedMeasSetup, m_bLoadMeasSetup != 0, m_bLoadFileName != 0);
}
