/*
 * Runs a modal dialog that edits the multi-channel naming values in place in the manager.
 * DoDataExchange binds folder, master name, tag, title, format index and the delete flag to the
 * manager's own values, while the counter and the auto-numbering flag go through members and reach
 * the manager only on OK. OnInitDialog loads those two members and fills the format list before
 * the controls are loaded. OnOK checks that the folder exists and a name is given, then runs the
 * exchange and writes the counter and flag back. Without a manager the fields bind to private
 * members, and Comments and Tasks do nothing.
 */
#include "core/ui/CSaveMultiChannelMeasurementDlg.h"

#include <filesystem>

#include "core/PathUtilities.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/SaveDialogCommon.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/StoredPath.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSaveMultiChannelMeasurementDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Save Multi-channel Measurement", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Folder:"),
                  rc::ROW({rc::EDITTEXT(D::IDC_FOLDER, ES_AUTOHSCROLL, 40), rc::PUSHBUTTON(D::IDC_BROWSE, "Browse...")})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Master file name:"), rc::EDITTEXT(D::IDC_MASTER_NAME)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Multi-channel tag:"), rc::EDITTEXT(D::IDC_TAG)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Title:"), rc::EDITTEXT(D::IDC_TITLE)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "File format:"), rc::COMBOBOX(D::IDC_FORMAT, CBS_DROPDOWNLIST)),
        rc::FIELD(rc::AUTOCHECKBOX(D::IDC_AUTO_NUMBERING, "Use auto-naming, current counter:"),
                  rc::EDITTEXT(D::IDC_COUNTER, ES_AUTOHSCROLL | ES_NUMBER, 8)),
    }),
    rc::AUTOCHECKBOX(D::IDC_DELETE, "Delete the measurement from memory after save"),
    rc::ROW({rc::PUSHBUTTON(D::IDC_COMMENTS, "Multi-channel Comments..."), rc::PUSHBUTTON(save_dialogs::IDC_DEFAULTS, "&Defaults..."),
             rc::PUSHBUTTON(save_dialogs::IDC_TASKS, "&Tasks...")}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSaveMultiChannelMeasurementDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_AUTO_NUMBERING, OnAutoNumbering)
    ON_BN_CLICKED(IDC_COMMENTS, OnComments)
    ON_BN_CLICKED(save_dialogs::IDC_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(save_dialogs::IDC_TASKS, OnTasks)
END_MESSAGE_MAP()

CSaveMultiChannelMeasurementDlg::CSaveMultiChannelMeasurementDlg(SaveDialogManager* manager, CWnd* parent)
    : CDialog(IDD, parent), m_pManager(manager)
{
}

void CSaveMultiChannelMeasurementDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The dialog's own values first: a refused counter leaves the manager untouched.
    DDX_Check(pDX, IDC_AUTO_NUMBERING, m_bAutoNumbering);
    DDX_Text(pDX, IDC_COUNTER, m_nCounter);
    SaveDialogManager* m = m_pManager;
    // The conditional yields the manager's own value as the exchange target, so a successful save
    // exchange writes straight into the manager; without one, the private members take the text.
    DDX_Text(pDX, IDC_FOLDER, m ? m->Folder() : m_noFolder);
    DDX_Text(pDX, IDC_MASTER_NAME, m ? m->MasterFileName() : m_noName);
    DDX_Text(pDX, IDC_TAG, m ? m->MultiChannelTag() : m_noTag);
    DDX_Text(pDX, IDC_TITLE, m ? m->Title() : m_noTitle);
    // The index counts into save_dialogs::kFileTypeNames in the order OnInitDialog adds them.
    DDX_CBIndex(pDX, IDC_FORMAT, m ? m->FileType() : m_noType);
    DDX_Check(pDX, IDC_DELETE, m ? m->DeleteAfterSave() : m_noDelete);
}

bool CSaveMultiChannelMeasurementDlg::OnInitDialog()
{
    if (m_pManager) {
        m_nCounter = m_pManager->GetCounter();
        m_bAutoNumbering = m_pManager->GetAutoNumbering() ? 1 : 0;
    }
    // The list is filled before CDialog::OnInitDialog loads the controls, so DDX_CBIndex selects
    // within a filled list.
    auto* format = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT));
    for (const char* name : save_dialogs::kFileTypeNames)
        format->AddString(name);
    CDialog::OnInitDialog();
    // Folder and name are shown with "$(Setups)" expanded.
    CString text;
    GetDlgItemText(IDC_FOLDER, text);
    // Only the shown text is expanded here, but on OK UpdateData copies the expanded text into the
    // manager's folder and name.
    SetDlgItemText(IDC_FOLDER, CString(StoredPath::ExpandSetupsMacro(text.str())));
    GetDlgItemText(IDC_MASTER_NAME, text);
    SetDlgItemText(IDC_MASTER_NAME, CString(StoredPath::ExpandSetupsMacro(text.str())));
    OnAutoNumbering();
    return true;
}

void CSaveMultiChannelMeasurementDlg::OnAutoNumbering()
{
    // The counter is only disabled, not cleared, so its value is still exchanged and stored on OK.
    if (CWnd* counter = GetDlgItem(IDC_COUNTER))
        counter->EnableWindow(IsDlgButtonChecked(IDC_AUTO_NUMBERING) != 0);
}

void CSaveMultiChannelMeasurementDlg::OnBrowse()
{
    CString folder;
    GetDlgItemText(IDC_FOLDER, folder);
    // The browser starts from the folder as typed, and the field changes only when the user
    // confirms a folder.
    CFolderBrowser browser(folder, "Current Selection", BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, this);
    if (browser.DoModal() == IDOK)
        SetDlgItemText(IDC_FOLDER, browser.GetFolder());
}

void CSaveMultiChannelMeasurementDlg::OnOK()
{
    CString folder, name;
    GetDlgItemText(IDC_FOLDER, folder);
    GetDlgItemText(IDC_MASTER_NAME, name);
    std::error_code ec;
    // The folder is resolved before the test; the error_code overload keeps a filesystem error
    // from throwing and counts it as no directory.
    if (!std::filesystem::is_directory(StoredPath::Resolve(folder.str()), ec)) {
        MessageBox("The folder '" + folder + "' is not valid.\nPlease select a valid folder");
        GotoDlgCtrl(GetDlgItem(IDC_FOLDER));
        return;
    }
    // Only an empty name is refused; a name of blanks passes.
    if (name.IsEmpty()) {
        MessageBox("Please enter a filename");
        GotoDlgCtrl(GetDlgItem(IDC_MASTER_NAME));
        return;
    }
    // The checks run before UpdateData, so a refused folder or name writes nothing to the manager.
    if (!UpdateData(true))
        return;
    // The typed folder, not the resolved one, is kept, with a separator appended, e.g. "C:\data"
    // becomes "C:\data\".
    m_strChosenFolder = AddTrailingBackslash(folder);
    if (m_pManager) {
        m_pManager->SetCounter(m_nCounter);
        m_pManager->SetAutoNumbering(m_bAutoNumbering != 0);
    }
    EndDialog(IDOK);
}

// Comments goes to the manager, and nothing happens while no manager is set.
void CSaveMultiChannelMeasurementDlg::OnComments()
{
    if (m_pManager)
        m_pManager->EditChannelComments();
}

void CSaveMultiChannelMeasurementDlg::OnDefaults() { save_dialogs::OnDefaults(m_pManager, this); }

void CSaveMultiChannelMeasurementDlg::OnTasks()
{
    if (m_pManager)
        m_pManager->DoMeasTasksDlg();
}
