/*
 * Saves the current single-channel measurement through the common save dialog, with a panel for a
 * comment and a title above the shared button row. Setup must run before the dialog is shown: it
 * sets the caption and the file, and it fills the comment from the manager's first comment text.
 */
#include "core/ui/CSaveCurrent1CHDlg.h"

namespace {
namespace TAVELO_UNITY_ID {
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CSaveCurrent1CHDlg::IDD, "", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Comment:"), rc::EDITTEXT(CSaveCurrent1CHDlg::IDC_COMMENT)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Title:"), rc::EDITTEXT(CSaveCurrent1CHDlg::IDC_TITLE)),
    }),
    CSaveMeasurementFileDlg::ButtonRow(),
}, DS_CHILD));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSaveCurrent1CHDlg, CSaveMeasurementFileDlg)
    ON_EN_CHANGE(IDC_COMMENT, OnCommentChange)
END_MESSAGE_MAP()

CSaveCurrent1CHDlg::CSaveCurrent1CHDlg() : CSaveMeasurementFileDlg(kHelpTopic) {}

void CSaveCurrent1CHDlg::Setup(const CString& folder, const CString& fileName, SaveDialogManager* manager)
{
    m_ofn.lpstrTitle = CString::Formatted("Save measurement %s As", fileName.c_str());
    PresetFile(IDD, folder, fileName, manager);
    // Without a manager the comment keeps its current value.
    if (manager)
        m_strComment = manager->GetCommentText(0);
}

void CSaveCurrent1CHDlg::DoDataExchange(CDataExchange* pDX)
{
    CSaveMeasurementFileDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
}

// Keeps m_strComment in step on each edit; the title is read only by the data exchange.
void CSaveCurrent1CHDlg::OnCommentChange() { GetDlgItemText(IDC_COMMENT, m_strComment); }
