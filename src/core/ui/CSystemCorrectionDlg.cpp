/*
 * Registers this dialog's layout (a prompt, a name field and OK/Cancel) under its resource number,
 * and moves the typed name into m_strName when the dialog exchanges its data, holding it to at
 * most 256 characters.
 */
#include "core/ui/CSystemCorrectionDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CSystemCorrectionDlg::IDD, "Measurement System Correction", {
    rc::LTEXT(IDC_STATIC, "Set the active measurement as measurement system correction"),
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Name:"), rc::EDITTEXT(CSystemCorrectionDlg::IDC_NAME, ES_AUTOHSCROLL, 30))}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CSystemCorrectionDlg::CSystemCorrectionDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CSystemCorrectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 256);
}
