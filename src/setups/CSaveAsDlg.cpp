/*
 * Runs a one-name or two-name save dialog. Each constructor picks its own template, and only the
 * two-name one sets m_bTwoNames. The exchange covers only the label and the first name, which both
 * templates share. In the two-name form, OnInitDialog fills the line texts and the second name by
 * hand, and OnOK reads the second name back the same way. The caption passed in replaces the
 * template title.
 */
#include "setups/CSaveAsDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSaveAsDlg;

const CDialogTemplate::Registrar kOne(CDialogTemplate(D::IDD_ONE, "Save as", {
    rc::LTEXT(D::IDC_LABEL, ""),
    rc::EDITTEXT(D::IDC_NAME, ES_AUTOHSCROLL, 40),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

const CDialogTemplate::Registrar kTwo(CDialogTemplate(D::IDD_TWO, "Save as", {
    rc::LTEXT(D::IDC_LABEL, ""),
    rc::LTEXT(D::IDC_LINE1, "Line 1 Text"),
    rc::EDITTEXT(D::IDC_NAME, ES_AUTOHSCROLL, 40),
    rc::LTEXT(D::IDC_LINE2, "Line 2 Text"),
    rc::EDITTEXT(D::IDC_SECOND_NAME, ES_AUTOHSCROLL, 40),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CSaveAsDlg::CSaveAsDlg(const CString& caption, const CString& name, CWnd* parent)
    : CDialog(IDD_ONE, parent), m_strName(name), m_strCaption(caption)
{
}

CSaveAsDlg::CSaveAsDlg(const CString& caption, const CString& line1, const CString& name, const CString& line2,
                       const CString& secondName, CWnd* parent)
    : CDialog(IDD_TWO, parent),
      m_bTwoNames(true),
      m_strName(name),
      m_strSecondName(secondName),
      m_strLine1(line1),
      m_strLine2(line2),
      m_strCaption(caption)
{
}

void CSaveAsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

bool CSaveAsDlg::OnInitDialog()
{
    // The base class runs first so its exchange has filled the shared controls. The texts below
    // then go into the two-name controls.
    CDialog::OnInitDialog();
    if (m_bTwoNames) {
        SetDlgItemText(IDC_LINE1, m_strLine1);
        SetDlgItemText(IDC_LINE2, m_strLine2);
        SetDlgItemText(IDC_SECOND_NAME, m_strSecondName);
    }
    SetWindowText(m_strCaption);
    return true;
}

void CSaveAsDlg::OnOK()
{
    // The second name is not part of the exchange, so it is read here before the base OnOK.
    if (m_bTwoNames)
        GetDlgItemText(IDC_SECOND_NAME, m_strSecondName);
    CDialog::OnOK();
}

void CSaveAsDlg::OnCancel()
{
    // Only the second name is emptied. m_strName keeps its last value, and the dialog ends with
    // IDCANCEL directly.
    if (m_bTwoNames)
        m_strSecondName.Empty();
    EndDialog(IDCANCEL);
}
