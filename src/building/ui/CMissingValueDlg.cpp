/*
 * A modal prompt for one missing band value. The caller sets the frequency, window name and
 * proposed value. Afterwards it reads the answer from m_dValue, and m_nChoice tells which button
 * closed the dialog.
 */
#include "building/ui/CMissingValueDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CMissingValueDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Missing value", {
    rc::LTEXT(D::IDC_TEXT, "Warning. The value at %3.0f Hz in the %s window does not exist, type in a value manually:"),
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Please enter a value to use:"), rc::EDITTEXT(D::IDC_VALUE))}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(D::IDC_OK_TO_ALL, "OK to &all"),
                 rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMissingValueDlg, CDialog)
    ON_BN_CLICKED(CMissingValueDlg::IDC_OK_TO_ALL, OnOKToAll)
END_MESSAGE_MAP()

CMissingValueDlg::CMissingValueDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CMissingValueDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE, m_dValue);
}

bool CMissingValueDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Replaces the template's placeholder text, which still holds its format codes, with the band
    // rounded to whole hertz and the window name.
    SetDlgItemText(IDC_TEXT, CString::Formatted("Warning. The value at %3.0f Hz in the %s window does not exist.",
                                                m_dFrequency, m_strWindow.c_str()));
    return true;
}

void CMissingValueDlg::OnOK()
{
    m_nChoice = 1;
    CDialog::OnOK();
}

void CMissingValueDlg::OnOKToAll()
{
    // IDC_OK_TO_ALL (1826) differs from both 1 and 2, so the caller can tell it from a plain OK.
    // It closes through the same base OnOK that OK uses.
    m_nChoice = IDC_OK_TO_ALL;
    CDialog::OnOK();
}

void CMissingValueDlg::OnCancel()
{
    m_nChoice = 2;
    CDialog::OnCancel();
}
