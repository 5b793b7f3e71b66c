#include "core/ui/CSaveCurrent1CHDlg.h"

#include "core/ui/SaveDialogCommon.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"
#include "platform/StoredPath.h"

namespace {
using namespace save_dialogs;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CSaveCurrent1CHDlg::IDD, "", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Comment:"), rc::EDITTEXT(CSaveCurrent1CHDlg::IDC_COMMENT)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Title:"), rc::EDITTEXT(CSaveCurrent1CHDlg::IDC_TITLE)),
    }),
    rc::ROW({rc::PUSHBUTTON(IDC_DEFAULTS, "&Defaults..."), rc::PUSHBUTTON(IDC_TASKS, "&Tasks..."), rc::STRETCH(),
             rc::PUSHBUTTON(IDHELP, "&Help")}),
}, DS_CHILD));
}  // namespace

BEGIN_MESSAGE_MAP(CSaveCurrent1CHDlg, CFileDialog)
    ON_EN_CHANGE(IDC_COMMENT, OnCommentChange)
    ON_EN_CHANGE(IDC_TITLE, OnTitleChange)
    ON_BN_CLICKED(save_dialogs::IDC_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(save_dialogs::IDC_TASKS, OnTasks)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSaveCurrent1CHDlg::CSaveCurrent1CHDlg() : CFileDialog(false) {}

void CSaveCurrent1CHDlg::Setup(const CString& folder, const CString& fileName, SaveDialogManager* manager)
{
    m_pManager = manager;
    m_ofn.lpstrTitle = CString::Formatted("Save measurement %s As", fileName.c_str());
    m_strExtension = PresetFileFields(m_ofn, IDD, fileName);
    m_ofn.lpstrInitialDir = CString(StoredPath::Resolve(folder.str()));
    if (manager) {
        m_strComment = manager->GetCommentText(0);
        m_strTitle = manager->GetTitle();
    }
}

void CSaveCurrent1CHDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
}

void CSaveCurrent1CHDlg::OnCommentChange() { GetDlgItemText(IDC_COMMENT, m_strComment); }

void CSaveCurrent1CHDlg::OnTitleChange() { GetDlgItemText(IDC_TITLE, m_strTitle); }

void CSaveCurrent1CHDlg::OnDefaults() { save_dialogs::OnDefaults(m_pManager, this); }

void CSaveCurrent1CHDlg::OnTasks()
{
    if (m_pManager)
        m_pManager->DoMeasTasksDlg();
}

void CSaveCurrent1CHDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
