/*
 * Asks which curves to erase and where, and whether to clear memory. OnInitDialog fills the scope
 * list in a two- or three-entry wording and may lock the "which" choice to "all". OnOK maps the
 * results back so that m_nScope and m_nWhich keep their three-value meanings whatever was shown.
 */
#include "plotsettings/CEraseCurvesDlg.h"

#include "core/ui/ComboUtilities.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"

const char* const CEraseCurvesDlg::kWhichItems[3] = {
    "all invisible         (curves not checked in legend list)", "all visible            (curves checked in legend list)",
    "all"};

namespace {
namespace TAVELO_UNITY_ID {
using D = CEraseCurvesDlg;
// The scope combo starts empty; OnInitDialog fills it according to m_bTwoScopes.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Erase Curves", {
    rc::ROW({rc::LTEXT(IDC_STATIC, "Erase"),
             rc::COMBOBOX(D::IDC_WHICH, CBS_DROPDOWNLIST, {D::kWhichItems[0], D::kWhichItems[1], D::kWhichItems[2]}, 40),
             rc::LTEXT(D::IDC_SCOPE_LABEL, "curves in"),
             rc::COMBOBOX(D::IDC_SCOPE, CBS_DROPDOWNLIST, {}, 30)}),
    rc::AUTOCHECKBOX(D::IDC_CLEAR_MEMORY, "&Clear memory (all measurements that are not plotted)"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&Yes"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CEraseCurvesDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

void CEraseCurvesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WHICH, m_comboWhich);
    DDX_Control(pDX, IDC_SCOPE, m_comboScope);
    DDX_CBIndex(pDX, IDC_SCOPE, m_nScope);
    DDX_CBIndex(pDX, IDC_WHICH, m_nWhich);
    DDX_Check(pDX, IDC_CLEAR_MEMORY, m_bClearMemory);
}

bool CEraseCurvesDlg::OnInitDialog()
{
    // The stored choice is kept before "all" is forced, so that erasing everything once does not
    // lose what the user chose for the next time.
    m_nSavedScope = m_nScope;
    m_nSavedWhich = m_nWhich;
    if (m_bAllCurves)
        m_nWhich = 2;
    CDialog::OnInitDialog();
    m_comboScope.ResetContent();
    if (m_bTwoScopes) {
        m_comboScope.AddString("active plot?");
        m_comboScope.AddString("all plots?");
    } else {
        m_comboScope.AddString("active plot?");
        m_comboScope.AddString("all plots in active window?");
        m_comboScope.AddString("all windows?");
    }
    // With two scopes, stored 2 (all windows) is shown as index 1, "all plots?".
    m_comboScope.SetCurSel(m_bTwoScopes && m_nScope == 2 ? 1 : m_nScope);
    m_comboScope.ShowWindow(m_bNoScope ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_SCOPE_LABEL, m_bNoScope ? "curves?" : "curves in");
    m_comboWhich.EnableWindow(!m_bAllCurves);
    // Widens the drop-down to fit the longest entry, since the entries use runs of blanks to line
    // up.
    m_comboWhich.SetDroppedWidth(GetComboMaxTextWidth(&m_comboWhich));
    return true;
}

void CEraseCurvesDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Reverses that mapping: stored 2 left at "all plots?" stays 2, while stored 1 choosing the
    // same entry stays 1.
    if (m_bTwoScopes && m_nSavedScope == 2 && m_nScope == 1)
        m_nScope = 2;
    // The forced "all" is not kept, so the next opening offers the user's own choice.
    if (m_bAllCurves)
        m_nWhich = m_nSavedWhich;
    EndDialog(IDOK);
}

void CEraseCurvesDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
