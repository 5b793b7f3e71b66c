/*
 * Registers a template with one drop-down list of three rightmost-button uses plus OK, Cancel and
 * Help, and exchanges the list's index with m_nButton.
 */
#include "shell/CStandardToolbarDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStandardToolbarDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Standard Toolbar", {
    rc::GROUPBOX("Standard toolbar rightmost button", {
        rc::COMBOBOX(D::IDC_BUTTON_USE, CBS_DROPDOWNLIST,
                     {"Calculate room acoustics", "Tune EQ - L  (Loopback Equalizer)",
                      "Tune EQ - M (Use last mic. position)"}, 30),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CStandardToolbarDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CStandardToolbarDlg::CStandardToolbarDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CStandardToolbarDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_BUTTON_USE, m_nButton);
    // No entry chosen reads as the first use, the room-acoustic calculation.
    if (pDX->m_bSaveAndValidate && m_nButton < 0)
        m_nButton = 0;
}

// The help topic is the dialog's own IDD.
void CStandardToolbarDlg::OnHelp() { ShowHelpTopic(IDD, this); }
