/*
 * Builds a one-field dialog whose template prompt and caption are replaced at start by the strings
 * the caller sets.
 */
#include "core/ui/CInputBoxDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CInputBoxDlg::IDD, "Set weight", {
    rc::ROW({rc::LTEXT(CInputBoxDlg::IDC_PROMPT, "Weight (integer in the range 1-100): "),
             rc::EDITTEXT(CInputBoxDlg::IDC_VALUE, ES_AUTOHSCROLL, 10)}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CInputBoxDlg::CInputBoxDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CInputBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The value goes into or out of the edit control, and when saving it is held to at most 10
    // characters.
    DDX_Text(pDX, IDC_VALUE, m_strValue);
    DDV_MaxChars(pDX, m_strValue, 10);
}

bool CInputBoxDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Called after the base class, so the caller's prompt and caption replace the template's text,
    // even when they are empty.
    SetDlgItemText(IDC_PROMPT, m_strPrompt);
    SetWindowText(m_strCaption);
    return true;
}
