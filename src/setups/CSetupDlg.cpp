/*
 * Registers the dialog's layout and shows the setups of one folder, the setups root plus
 * m_strSubFolder, both in the drop-down list and as a category tree. The list is where the
 * selection lives. The tree is built from the list's entries, and tree selections are mapped back
 * to a list index. DoDataExchange takes the chosen name from the list. m_bGuard keeps the list and
 * tree handlers from re-entering each other while one of them moves the other's selection. Save
 * and Save As go through the virtual StoreDescription and WriteSetupFile. The base versions of
 * these keep and write nothing.
 */
#include "setups/CSetupDlg.h"

#include <filesystem>

#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSaveAsDlg.h"
#include "setups/FillSetupCombo.h"
#include "setups/FillSetupTree.h"
#include "setups/SetupList.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSetupDlg;
// Registered during static initialisation under IDD, so CDialog(IDD, parent) finds this layout.
// The three load check boxes are part of the layout, but OnInitDialog disables and hides them.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Load Post-processing Setup", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Select post-processing setup", {
                rc::CONTROL(D::IDC_TREE, CTreeCtrl::kWindowClass, 0, 36),
                rc::COMBOBOX(D::IDC_LIST, CBS_DROPDOWNLIST, {}, 36),
                rc::AUTOCHECKBOX(D::IDC_LOAD_POSTPROC, "&Load post-processing setup(s)"),
                rc::AUTOCHECKBOX(D::IDC_LOAD_HARDWARE, "L&oad hardware settings"),
                rc::AUTOCHECKBOX(D::IDC_LOAD_MEASUREMENTS, "&Load Measurement(s)"),
            }, D::IDC_SELECT_GROUP),
        }),
        rc::COLUMN({
            rc::GROUPBOX("Setup description", {
                rc::EDITTEXT(D::IDC_DESCRIPTION, ES_MULTILINE | ES_WANTRETURN, 36),
            }, D::IDC_DESCRIPTION_GROUP),
            rc::GROUPBOX("Save current post-processing settings or delete setup", {
                rc::ROW({rc::PUSHBUTTON(D::IDC_SAVE, "&Save"), rc::PUSHBUTTON(D::IDC_SAVE_AS, "Save &As..."),
                         rc::PUSHBUTTON(D::IDC_DELETE, "&Delete")}),
            }, D::IDC_STORE_GROUP),
            rc::HIDDEN(rc::PICTURE(D::IDC_PICTURE_POSTPROC, SS_ETCHEDFRAME)),
            rc::HIDDEN(rc::PICTURE(D::IDC_PICTURE_MEAS, SS_ETCHEDFRAME)),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Load"), rc::PUSHBUTTON(IDCANCEL, "&Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Shown in the description box when the selected tree node is a category and no setup has its
// joined name.
const char* const kCategoryText =
    "You have selected a setup category.\r\n\r\nDouble-click on this category name to display the setups in "
    "this category.\r\n\r\nAlternatively click the '+' icon.";
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_LIST, OnListSelChange)
    ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, OnTreeSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_TREE, OnTreeDblClk)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_SAVE, OnSaveClicked)
    ON_BN_CLICKED(IDC_SAVE_AS, OnSaveAsClicked)
    ON_BN_CLICKED(IDC_LOAD_HARDWARE, OnLoadHardwareClicked)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg(CWnd* parent) : CDialog(IDD, parent) {}
// Lets a derived dialog supply its own layout while keeping this class's message handlers.
CSetupDlg::CSetupDlg(int templateId, CWnd* parent) : CDialog(templateId, parent) {}

CString CSetupDlg::SetupsRoot()
{
    CString root(StoredPath::SetupsRoot());
    // Adds a separator so that a name can be appended directly. For example, "/x/Setups" becomes
    // "/x/Setups/". An empty root stays empty.
    if (!root.IsEmpty() && root.Right(1) != "/")
        root += "/";
    return root;
}

bool CSetupDlg::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    return true;
}

bool CSetupDlg::SetSetupName(const CString& name)
{
    m_strSetupName = name;
    return true;
}

// The base writes nothing and reports failure. As a result, Save and Save As leave m_bSaved false
// unless a derived class overrides this.
bool CSetupDlg::WriteSetupFile(const CString& path)
{
    (void)path;
    return false;
}

bool CSetupDlg::FrameLoadsPostProc() const { return CMeasBarSettings::Instance().loadPostProcWithMeas; }
// The base never preselects loading measurements. Derived dialogs override this.
bool CSetupDlg::FrameLoadsMeasurements() const { return false; }

int CSetupDlg::FillSetupCombo()
{
    // Passes the delete button's id with the folder, extension and current name. The callers treat
    // a result of 0 as "nothing to show".
    return ::FillSetupCombo(*this, IDC_LIST, IDC_DELETE, m_strFolder, m_strExtension, m_strSetupName);
}

void CSetupDlg::FillSetupTree()
{
    // Called from Save As and Delete as well, so it does nothing until the tree control has been
    // attached by DoDataExchange.
    if (!m_tree.m_hWnd)
        return;
    m_tree.DeleteAllItems();
    std::vector<CString> names;
    // The tree is built only from non-empty list entries. A setup therefore appears in the tree
    // only if it is in the list.
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const CString entry = m_list.GetLBText(i);
        if (!entry.IsEmpty())
            names.push_back(entry);
    }
    ::FillSetupTree(m_tree, names, SetupsRoot(), m_strSubFolder);
    SelectTreeItemByName(m_tree, m_strSetupName);
}

void CSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Check(pDX, IDC_LOAD_POSTPROC, m_bLoadPostProc);
    DDX_Check(pDX, IDC_LOAD_MEASUREMENTS, m_bLoadMeasurements);
    DDX_Check(pDX, IDC_LOAD_HARDWARE, m_bLoadHardware);
    // Only when reading the controls back. If nothing is selected, the message is shown and Fail
    // keeps the dialog open. Otherwise the selected entry becomes the setup name through the
    // virtual SetSetupName.
    if (pDX->m_bSaveAndValidate) {
        m_nSelected = m_list.GetCurSel();
        if (m_nSelected < 0) {
            AfxMessageBox(static_cast<unsigned>(m_nNoSelectionMessage));
            pDX->Fail();
            return;
        }
        SetSetupName(m_list.GetLBText(m_nSelected));
    }
}

bool CSetupDlg::OnInitDialog()
{
    // The guard must be set before OnListSelChange runs below, or that handler would return
    // without doing anything.
    m_bGuard = true;
    m_bInitialising = true;
    // Set before the base call because that call exchanges these values into the check boxes.
    m_bLoadPostProc = FrameLoadsPostProc() ? 1 : 0;
    m_bLoadMeasurements = FrameLoadsMeasurements() ? 1 : 0;
    CDialog::OnInitDialog();
    m_strFolder = SetupsRoot() + m_strSubFolder;
    // If the folder yields no entries, the dialog returns without building the tree or selecting
    // anything.
    if (FillSetupCombo() == 0) {
        m_bInitialising = false;
        return false;
    }
    m_bAccepted = false;
    m_bSaved = false;
    for (int id : {IDC_LOAD_MEASUREMENTS, IDC_LOAD_POSTPROC, IDC_LOAD_HARDWARE}) {
        GetDlgItem(id)->EnableWindow(false);
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    FillSetupTree();
    // Shows the initial selection's description and selects the matching tree item.
    OnListSelChange();
    m_bInitialising = false;
    return true;
}

void CSetupDlg::OnOK()
{
    // Recorded before the base call so that callers can tell a Load apart from a Cancel.
    m_bAccepted = true;
    CDialog::OnOK();
}

CString CSetupDlg::SelectedEntry() const
{
    const int sel = m_list.GetCurSel();
    return sel >= 0 ? m_list.GetLBText(sel) : CString();
}

void CSetupDlg::ShowDescription(const CString& name)
{
    const CString path = m_strFolder + name + "." + m_strExtension;
    // A missing file leaves both the description box and the post-processing check as they were.
    if (!std::filesystem::exists(StoredPath::Resolve(path.str())))
        return;
    CString description;
    GetSetupKeyValue(path, "[SetupDescription]", description);
    SetDlgItemText(IDC_DESCRIPTION, description);
    CString loadPostProc;
    // The check is changed only when the file has this key. atoi turns "1" into checked and "0"
    // into unchecked.
    if (GetSetupKeyValue(path, "[LoadPostProcSetupWhenLoadingMeasSetup]", loadPostProc))
        CheckDlgButton(IDC_LOAD_POSTPROC, std::atoi(loadPostProc.c_str()));
}

void CSetupDlg::OnListSelChange()
{
    // Cleared while this handler runs. SelectTreeItemByName raises TVN_SELCHANGED, and
    // OnTreeSelChanged skips ShowDescription while the guard is off, so the description is read
    // only once.
    if (!m_bGuard)
        return;
    m_bGuard = false;
    const CString entry = SelectedEntry();
    if (entry.IsEmpty()) {
        AfxMessageBox("Could not find the selected setup file. Please select a new setup from the list.");
        m_bGuard = true;
        return;
    }
    ShowDescription(entry);
    SelectTreeItemByName(m_tree, entry);
    m_bGuard = true;
}

void CSetupDlg::OnTreeSelChanging(NMHDR* hdr, LRESULT* result)
{
    *result = 0;
    // *result stays 0, so the selection change is always allowed; this handler only adjusts the
    // controls around it.
    const HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew;
    if (!item)
        return;
    if (!m_tree.ItemHasChildren(item)) {
        GetDlgItem(IDOK)->EnableWindow(true);
        // A leaf's item data holds the load options as bits: 4 is hardware, 2 is measurements and
        // 1 is post-processing. For example, 5 checks hardware and post-processing, and it
        // unchecks and disables measurements.
        const unsigned bits = static_cast<unsigned>(m_tree.GetItemData(item));
        CheckDlgButton(IDC_LOAD_HARDWARE, (bits & 4) ? 1 : 0);
        CheckDlgButton(IDC_LOAD_MEASUREMENTS, (bits & 2) ? 1 : 0);
        GetDlgItem(IDC_LOAD_MEASUREMENTS)->EnableWindow((bits & 2) != 0);
        CheckDlgButton(IDC_LOAD_POSTPROC, (bits & 1) ? 1 : 0);
        return;
    }
    // A category whose joined name is itself a setup ("Room" beside "Room_Small") loads that one.
    std::vector<CString> entries;
    for (int i = 0; i < m_list.GetCount(); ++i)
        entries.push_back(m_list.GetLBText(i));
    // Returns a negative index when no list entry exactly matches the category's joined name. In
    // that case Load is disabled until a setup is picked.
    const int index = SetupList::FindExact(entries, GetTreeItemPathName(m_tree, item));
    if (index < 0) {
        GetDlgItem(IDOK)->EnableWindow(false);
        SetDlgItemText(IDC_DESCRIPTION, kCategoryText);
        return;
    }
    m_list.SetCurSel(index);
    GetDlgItem(IDOK)->EnableWindow(true);
}

void CSetupDlg::OnTreeSelChanged(NMHDR* hdr, LRESULT* result)
{
    *result = 0;
    const CString name = GetTreeItemSetupName(m_tree, reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew);
    if (name.IsEmpty())
        return;
    std::vector<CString> entries;
    for (int i = 0; i < m_list.GetCount(); ++i)
        entries.push_back(m_list.GetLBText(i));
    // The tree's name is mapped back to a list entry, and names that map to none are ignored.
    const int index = SetupList::EntryForTreeName(entries, name);
    if (index < 0)
        return;
    m_list.SetCurSel(index);
    // The tree is where the user is: the list's handler must not move the tree's selection back.
    if (m_bGuard) {
        m_bGuard = false;
        ShowDescription(entries[static_cast<size_t>(index)]);
        m_bGuard = true;
    }
}

void CSetupDlg::OnTreeDblClk(NMHDR* hdr, LRESULT* result)
{
    (void)hdr;
    *result = 0;
    CWnd* load = GetDlgItem(IDOK);
    // Fires only on a leaf while Load is enabled. Sending a Load click runs OnOK and the data
    // exchange, the same as pressing the button.
    if (load && load->IsWindowEnabled() && m_tree.GetSelectedItem() && !m_tree.ItemHasChildren(m_tree.GetSelectedItem()))
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CSetupDlg::OnSave()
{
    CString description;
    GetDlgItemText(IDC_DESCRIPTION, description);
    // The description is handed on first, so it is stored before the file is written.
    StoreDescription(description);
    const CString entry = SelectedEntry();
    if (entry.IsEmpty()) {
        // With nothing selected there is no name to save under, so Save becomes Save As.
        OnSaveAs();
        return;
    }
    if (WriteSetupFile(m_strFolder + entry + "." + m_strExtension))
        m_bSaved = true;
}

void CSetupDlg::OnSaveAs()
{
    CString description;
    GetDlgItemText(IDC_DESCRIPTION, description);
    StoreDescription(description);
    CSaveAsDlg dlg("Save as", SelectedEntry(), this);
    dlg.m_strLabel = "Save current post-processing settings as setup:";
    // A cancelled dialog or an empty name does nothing.
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty())
        return;
    if (WriteSetupFile(m_strFolder + dlg.m_strName + "." + m_strExtension))
        m_bSaved = true;
    // The new name is adopted even when the write fails. The refilled list then selects it if it
    // exists.
    m_strSetupName = dlg.m_strName;
    if (FillSetupCombo() > 0) {
        FillSetupTree();
        // Forced on so the handler below shows the new selection's description and tree item.
        m_bGuard = true;
        OnListSelChange();
    }
}

void CSetupDlg::OnDelete()
{
    const CString entry = SelectedEntry();
    if (entry.IsEmpty())
        return;
    if (AfxMessageBox(34469u, MB_YESNO) != IDYES)
        return;
    std::error_code ec;
    const std::filesystem::path path(StoredPath::Resolve((m_strFolder + entry + "." + m_strExtension).str()));
    // remove returns false when there was no file to delete, so a vanished file also produces the
    // error message.
    if (!std::filesystem::remove(path, ec) || ec)
        AfxMessageBox(34470u);
    // Both views are refilled whether or not the delete succeeded.
    FillSetupCombo();
    FillSetupTree();
}

void CSetupDlg::OnHelp() { ShowHelpTopic(static_cast<unsigned>(HelpTopic()), this); }

void CSetupDlg::OnLoadHardwareClicked()
{
    // The message is shown on every click, before the box's new state is copied into the shared
    // bar settings.
    AfxMessageBox(62491u);
    CMeasBarSettings::Instance().loadHardware = IsDlgButtonChecked(IDC_LOAD_HARDWARE) != 0;
}
