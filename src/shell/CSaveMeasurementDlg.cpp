/*
 * Asks whether to save a measurement. Each button stores its answer in m_nAnswer before the dialog
 * ends, and the caller reads m_nAnswer and m_nDontAsk afterwards.
 */
#include "shell/CSaveMeasurementDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSaveMeasurementDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Save Measurement", {
    rc::LTEXT(D::IDC_TEXT, ""),
    rc::AUTOCHECKBOX(D::IDC_DONT_ASK, "Don't ask me to save measurements anymore"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Yes"), rc::PUSHBUTTON(D::IDC_NO_TO_ALL, "No to &All"),
                 rc::PUSHBUTTON(IDNO, "&No"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only No and No to All need entries here; the OK and Cancel buttons reach the OnOK and OnCancel
// overrides.
BEGIN_MESSAGE_MAP(CSaveMeasurementDlg, CDialog)
    ON_BN_CLICKED(IDNO, OnNo)
    ON_BN_CLICKED(CSaveMeasurementDlg::IDC_NO_TO_ALL, OnNoToAll)
END_MESSAGE_MAP()

CSaveMeasurementDlg::CSaveMeasurementDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CSaveMeasurementDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Unless the caller sets m_bOfferCheckBox before the dialog opens, the check box is hidden, so
    // the user cannot change m_nDontAsk.
    if (!m_bOfferCheckBox)
        if (CWnd* check = GetDlgItem(IDC_DONT_ASK))
            check->ShowWindow(SW_HIDE);
    return true;
}

void CSaveMeasurementDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEXT, m_strText);
    DDX_Check(pDX, IDC_DONT_ASK, m_nDontAsk);
}

// Yes, No and No to All all end through OK, so the check box is taken with each.
void CSaveMeasurementDlg::OnOK()
{
    m_nAnswer = Yes;
    CDialog::OnOK();
}

void CSaveMeasurementDlg::OnNo()
{
    m_nAnswer = No;
    CDialog::OnOK();
}

void CSaveMeasurementDlg::OnNoToAll()
{
    m_nAnswer = NoToAll;
    CDialog::OnOK();
}

void CSaveMeasurementDlg::OnCancel()
{
    // Cancel sets its own answer too, so m_nAnswer keeps neither its Yes default nor the answer
    // from an earlier run.
    m_nAnswer = Cancel;
    CDialog::OnCancel();
}
