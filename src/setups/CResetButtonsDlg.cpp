/*
 * Runs the Reset Buttons dialog, which keeps the chosen scope as a combo index. The three entries
 * of the combo are in Scope order. The constructor loads the last choice from the profile, and
 * each save pass of the exchange writes it back.
 */
#include "setups/CResetButtonsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CResetButtonsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Reset Buttons", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Remove measurements from"),
                  rc::COMBOBOX(D::IDC_SCOPE, CBS_DROPDOWNLIST, {"all buttons", "buttons pressed", "buttons not pressed"})),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
constexpr const char* kApp = "Tavelo";
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CResetButtonsDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CResetButtonsDlg::CResetButtonsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    m_nScope = ProfileStore::instance().GetProfileInt(TAVELO_UNITY_ID::kApp, "Delete snapshots", AllButtons);
    // A stored value outside 0 to 2, such as 5 or -1, falls back to all buttons, so DDX_CBIndex
    // gets an index the combo has.
    if (m_nScope < AllButtons || m_nScope > ReleasedButtons)
        m_nScope = AllButtons;
}

void CResetButtonsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SCOPE, m_nScope);
    // Written on every save pass, so the next dialog starts on this choice.
    if (pDX->m_bSaveAndValidate)
        ProfileStore::instance().WriteProfileInt(TAVELO_UNITY_ID::kApp, "Delete snapshots", m_nScope);
}

void CResetButtonsDlg::OnHelp() { ShowHelpTopic(542, this); }
