#include "setups/CSetupShortcutsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/StoredPath.h"
#include "setups/FillSetupCombo.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSetupShortcutsDlg;
// Display names in key order; index k here matches kCommands, kComboIds and kCheckIds, so index 3
// is F12, whose command is 33071.
const char* const kKeyNames[D::kKeys] = {"F9", "F10", "F11", "F12", "ALT+F9", "ALT+F10", "ALT+F11", "ALT+F12"};

std::vector<DlgItem> keyRows()
{
    std::vector<DlgItem> rows;
    rows.push_back(rc::ROW({rc::LTEXT(IDC_STATIC, "Shortcut key"), rc::LTEXT(IDC_STATIC, "Load measurement setup"),
                            rc::STRETCH(), rc::LTEXT(IDC_STATIC, "Action")}));
    for (int k = 0; k < D::kKeys; ++k)
        rows.push_back(rc::FIELD(rc::LTEXT(IDC_STATIC, kKeyNames[k]),
                                 rc::ROW({rc::COMBOBOX(D::kComboIds[k], CBS_DROPDOWNLIST | CBS_SORT, {}, 34),
                                          rc::AUTOCHECKBOX(D::kCheckIds[k], "&Start measurement")})));
    return rows;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Assign Keyboard Shortcuts to Setups", {
    rc::FORM(keyRows()),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Builds the profile entry name for key k: prefix "Setup_key_" and k = 2 give "Setup_key_2".
std::string profileKey(const char* prefix, int k) { return prefix + std::to_string(k); }
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CSetupShortcutsDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSetupShortcutsDlg::CSetupShortcutsDlg(CWnd* parent) : CDialog(IDD, parent) { LoadAssignments(); }

// Linear search over the eight commands: 33071 returns 3, and a command not in the table returns
// -1.
int CSetupShortcutsDlg::KeyOfCommand(int command)
{
    for (int k = 0; k < kKeys; ++k)
        if (kCommands[k] == command)
            return k;
    return -1;
}

void CSetupShortcutsDlg::LoadAssignments()
{
    const ProfileStore& profile = ProfileStore::instance();
    for (int k = 0; k < kKeys; ++k) {
        m_names[k] = profile.GetProfileString("Tavelo", profileKey("Setup_key_", k).c_str(), "");
        m_startFlags[k] = profile.GetProfileInt("Tavelo", profileKey("Startflag_key_", k).c_str(), 0);
    }
}

void CSetupShortcutsDlg::SaveAssignments()
{
    ProfileStore& profile = ProfileStore::instance();
    for (int k = 0; k < kKeys; ++k) {
        profile.WriteProfileString("Tavelo", profileKey("Setup_key_", k).c_str(), m_names[k].c_str());
        profile.WriteProfileInt("Tavelo", profileKey("Startflag_key_", k).c_str(), m_startFlags[k]);
    }
}

void CSetupShortcutsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int k = 0; k < kKeys; ++k) {
        DDX_Control(pDX, kComboIds[k], m_combos[k]);
        DDX_Text(pDX, kComboIds[k], m_names[k]);
        DDX_Check(pDX, kCheckIds[k], m_startFlags[k]);
    }
    // Only on OK: the placeholder is not a setup name, so it is stored as empty, and OnInitDialog
    // shows an empty name as the placeholder again.
    if (pDX->m_bSaveAndValidate) {
        for (CString& name : m_names)
            if (name == kNone)
                name.Empty();
        SaveAssignments();
    }
}

bool CSetupShortcutsDlg::OnInitDialog()
{
    // Changes ended with Cancel are dropped: the dialog always starts from the stored assignment.
    LoadAssignments();
    CDialog::OnInitDialog();
    const CString folder = CString(StoredPath::SetupsRoot().c_str()) + "SetupsMeasurement/";
    for (int k = 0; k < kKeys; ++k) {
        FillSetupCombo(*this, kComboIds[k], 0, folder, "tvm", m_names[k]);
        auto* box = static_cast<CComboBox*>(GetDlgItem(kComboIds[k]));
        // The placeholder goes in after the list is filled, at index 0, so an empty name can
        // select it just below.
        box->InsertString(0, kNone);
        if (m_names[k].IsEmpty())
            box->SetCurSel(0);
        CheckDlgButton(kCheckIds[k], m_startFlags[k]);
    }
    return true;
}

void CSetupShortcutsDlg::OnHelp() { ShowHelpTopic(594, this); }
