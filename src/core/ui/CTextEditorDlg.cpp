/*
 * Loads the file's text before the dialog opens, shows it in the editor when the dialog starts,
 * and on Save writes the edited text back. If that write fails, the dialog stays open.
 */
#include "core/ui/CTextEditorDlg.h"

#include "core/FileUtilities.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CTextEditorDlg::IDD, "", {
    rc::EDITTEXT(CTextEditorDlg::IDC_TEXT, ES_MULTILINE | ES_WANTRETURN, 60),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Save"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CTextEditorDlg::CTextEditorDlg(const CString& path, CWnd* parent) : CDialog(IDD, parent), path_(path) {}

bool CTextEditorDlg::Edit()
{
    // Reading happens before DoModal so that OnInitDialog finds text_ already filled; on a read
    // failure the dialog never opens.
    if (!ReadTextFile(path_, text_)) {
        AfxMessageBox(CString::Formatted("The data could not be displayed\nPlease open the file %s manually.", path_.c_str()));
        return false;
    }
    DoModal();
    // DoModal's result is ignored, so Cancel also returns true; only a write that failed in OnOK
    // gives false.
    return !failed_;
}

bool CTextEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(path_.c_str());
    SetDlgItemText(IDC_TEXT, text_);
    return true;
}

void CTextEditorDlg::OnOK()
{
    GetDlgItemText(IDC_TEXT, text_);
    if (!WriteTextFile(text_, path_)) {
        failed_ = true;
        AfxMessageBox("Could not access the file.", MB_OK | MB_ICONSTOP);
        return;
    }
    CDialog::OnOK();
}
