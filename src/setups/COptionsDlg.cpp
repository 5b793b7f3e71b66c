/*
 * Runs the Options dialog, which serves two stores. The start-up choices live in the user profile
 * under kSection; LoadProfile and SaveProfile move them between the profile and the members. The
 * windows a measurement setup opens live in its start-up options section, handled by Write and
 * Read through a SetupKeyTable. AttachTo pulls that section's values from a CMeasBarSettings and
 * registers the dialog as its section, and the destructor unregisters it. m_strWindows keeps the
 * windows as one "|"-joined string, which Read, Write and SetStartupWindows copy into the
 * settings' table.
 */
#include "setups/COptionsDlg.h"

#include <ostream>

#include "core/SetupLines.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/FillSetupCombo.h"
#include "setups/SetupKeyTable.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = COptionsDlg;
const char* const kSection = "Tavelo";
// Inserted at index 0 of each window list, so selection 0 means "no window" and OnOK skips it.
const char* const kNoWindow = "<Don't open window>";

// The mode list (index 1 means the per-window lists apply), the tiling list and one sorted list
// per entry of kWindowComboIds. All of them are created hidden, so the exchange and OnInitDialog
// still find them.
std::vector<DlgItem> hiddenWindowLists()
{
    std::vector<DlgItem> items;
    items.push_back(rc::HIDDEN(rc::COMBOBOX(D::IDC_WINDOW_LIST, CBS_DROPDOWNLIST,
                                            {"Single window (previous post-proc. settings)",
                                             "Window(s) defined in list to the right:"})));
    items.push_back(rc::HIDDEN(rc::COMBOBOX(D::IDC_TILING, CBS_DROPDOWNLIST,
                                            {"Cascade", "Tile Horizontal", "Tile Vertical"})));
    for (int id : D::kWindowComboIds)
        items.push_back(rc::HIDDEN(rc::COMBOBOX(id, CBS_DROPDOWNLIST | CBS_SORT)));
    return items;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Options", {
    rc::GROUPBOX("Load settings when Tavelo is started", {
        // On screen the last used setup comes before the question; the values follow the ids.
        rc::ROW({rc::AUTORADIOBUTTON(D::IDC_LOAD_SETUP, "Load setup:"),
                 rc::COMBOBOX(D::IDC_STARTUP_SETUP, CBS_DROPDOWNLIST | CBS_SORT, {}, 30)}),
        rc::AUTORADIOBUTTON(D::IDC_LOAD_TEMPORARY, "Load the last used settings (temporary setup)"),
        rc::AUTORADIOBUTTON(D::IDC_LOAD_LAST, "Load the last used setup"),
        rc::AUTORADIOBUTTON(D::IDC_ASK, "Ask user what setup to load"),
    }),
    rc::GROUPBOX("Setup-independent options", {
        rc::AUTOCHECKBOX(D::IDC_FREEZE_TOOLBARS, "Freeze toolbar position when new setup is loaded"),
        rc::AUTOCHECKBOX(D::IDC_POPUP, "Show popup on mouse right-click in plot window"),
    }),
    rc::COLUMN(hiddenWindowLists()),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// The file-name part of a setup name: no folder, no extension.
CString namePart(CString name)
{
    // Backslashes are turned into slashes first, so either separator is cut off. dot > 0 keeps a
    // name that only starts with a dot. For example, "C:\\Setups\\Sound Cards_Default.tvm" gives
    // "Sound Cards_Default".
    name.Replace("\\", "/");
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

// Joins with "|" and no separator at the ends. For example, {"A","B","C"} gives "A|B|C", and an
// empty list gives "".
CString joinWindows(const std::vector<CString>& names)
{
    CString out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? "|" : "") + names[i];
    return out;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_WINDOW_LIST, OnWindowListChange)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(CWnd* parent) : CDialog(IDD, parent) { LoadProfile(); }

COptionsDlg::~COptionsDlg()
{
    // Unregisters the section so the settings no longer point at this dialog once it is destroyed.
    if (m_pSettings)
        m_pSettings->SetSection(CMeasBarSettings::StartupOptions, nullptr);
}

void COptionsDlg::AttachTo(CMeasBarSettings& settings)
{
    const SetupKeyTable& t = settings.startupOptions();
    // Reads the section's current values before registering, using defaults flag 1 and tiling -1
    // when keys are missing.
    SetOpenWindowsOnStartupFlag(static_cast<int>(t.Int("OpenWindowsOnStartupFlag", 1)));
    m_strWindows = t.String("OpenWindowsOnStartup");
    m_nTiling = static_cast<int>(t.Int("OpenWindowsTiling", -1));
    m_pSettings = &settings;
    settings.SetSection(CMeasBarSettings::StartupOptions, this);
}

void COptionsDlg::LoadProfile()
{
    const ProfileStore& p = ProfileStore::instance();
    // Defaults: the named default setup, start-up type 1, toolbars not frozen, pop-up shown.
    m_strStartupSetup = p.GetProfileString(kSection, "Initialization Measurement setup", "Sound Cards_Default");
    m_nInitType = p.GetProfileInt(kSection, "InitType", 1);
    m_bFreezeToolbars = p.GetProfileInt(kSection, "LoadToolbarsOnInitialization", 0);
    m_bShowPopup = p.GetProfileInt(kSection, "DisplayPopupMenu", 1);
}

void COptionsDlg::SaveProfile()
{
    ProfileStore& p = ProfileStore::instance();
    p.WriteProfileString(kSection, "Initialization Measurement setup", m_strStartupSetup.c_str());
    p.WriteProfileInt(kSection, "InitType", m_nInitType);
    p.WriteProfileInt(kSection, "LoadToolbarsOnInitialization", m_bFreezeToolbars);
    p.WriteProfileInt(kSection, "DisplayPopupMenu", m_bShowPopup);
}

void COptionsDlg::StoreStartupSetupName(const CString& name)
{
    ProfileStore& p = ProfileStore::instance();
    // With type 0 (load a chosen setup), the fixed choice is written again and the given name is
    // ignored. With any other type, the name goes to "MasterSetup".
    if (m_nInitType != 0)
        p.WriteProfileString(kSection, "MasterSetup", name.c_str());
    else
        p.WriteProfileString(kSection, "Initialization Measurement setup", m_strStartupSetup.c_str());
}

// Splits at every "|" and keeps empty pieces. For example, "A||B" gives three entries with an
// empty middle one, and "A|" gives "A" and "". An empty string gives no entries.
std::vector<CString> COptionsDlg::GetStartupWindows() const
{
    std::vector<CString> out;
    const std::string list = m_strWindows.str();
    if (list.empty())
        return out;
    size_t start = 0;
    for (;;) {
        const size_t bar = list.find('|', start);
        out.emplace_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start).c_str());
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

void COptionsDlg::SetStartupWindows(const CString& windows)
{
    m_strWindows = windows;
    if (m_pSettings)
        m_pSettings->startupOptions().SetString("OpenWindowsOnStartup", windows);
}

bool COptionsDlg::Write(std::ostream& os) const
{
    CString windows = m_strWindows;
    // When windowTitles is set, the open windows' titles replace the list read earlier. Tiling is
    // always written as -1, and the flag comes from GetOpenWindowsOnStartupFlag, which returns 1.
    if (windowTitles)
        windows = joinWindows(windowTitles());
    SetupKeyTable t;
    t.AddInt("OpenWindowsOnStartupFlag", GetOpenWindowsOnStartupFlag()).AddString("OpenWindowsOnStartup", windows);
    t.AddInt("OpenWindowsTiling", -1);
    // The cached list and the settings' table take the written list, so later GetStartupWindows
    // calls match the file.
    const_cast<COptionsDlg*>(this)->m_strWindows = windows;
    if (m_pSettings)
        m_pSettings->startupOptions().SetString("OpenWindowsOnStartup", windows);
    return t.Write(os);
}

bool COptionsDlg::Read(std::istream& is)
{
    SetupKeyTable t;
    // Defaults are declared before reading. If the read fails, the method returns false and leaves
    // the members untouched.
    t.AddInt("OpenWindowsOnStartupFlag", 1).AddString("OpenWindowsOnStartup").AddInt("OpenWindowsTiling", -1);
    if (!t.Read(is))
        return false;
    SetOpenWindowsOnStartupFlag(static_cast<int>(t.Int("OpenWindowsOnStartupFlag")));
    m_strWindows = t.String("OpenWindowsOnStartup");
    m_nTiling = static_cast<int>(t.Int("OpenWindowsTiling"));
    // The program's start-up reads the windows from the settings' table.
    if (m_pSettings) {
        m_pSettings->startupOptions().SetInt("OpenWindowsOnStartupFlag", t.Int("OpenWindowsOnStartupFlag"));
        m_pSettings->startupOptions().SetString("OpenWindowsOnStartup", m_strWindows);
        m_pSettings->startupOptions().SetInt("OpenWindowsTiling", m_nTiling);
    }
    return true;
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STARTUP_SETUP, m_cbStartupSetup);
    DDX_CBIndex(pDX, IDC_WINDOW_LIST, m_nWindowList);
    DDX_CBIndex(pDX, IDC_TILING, m_nTiling);
    // The radio buttons stand on screen in another order than their values: each value is its
    // button's id from the first.
    if (pDX->m_bSaveAndValidate) {
        // Ids 1405 to 1408 map to values 0 to 3. For example, "Ask user" (1407) stores 2 and "Load
        // the last used setup" (1408) stores 3. If no button is checked, the previous value stays.
        for (int id = IDC_LOAD_SETUP; id <= IDC_LOAD_LAST; ++id)
            if (IsDlgButtonChecked(id) == BST_CHECKED)
                m_nInitType = id - IDC_LOAD_SETUP;
    } else {
        for (int id = IDC_LOAD_SETUP; id <= IDC_LOAD_LAST; ++id)
            CheckDlgButton(id, id - IDC_LOAD_SETUP == m_nInitType ? BST_CHECKED : BST_UNCHECKED);
    }
    DDX_Check(pDX, IDC_FREEZE_TOOLBARS, m_bFreezeToolbars);
    DDX_Check(pDX, IDC_POPUP, m_bShowPopup);
}

bool COptionsDlg::OnInitDialog()
{
    // The profile is reloaded, so values changed by an earlier cancelled run are not shown.
    LoadProfile();
    CDialog::OnInitDialog();
    std::vector<CString> windows = GetStartupWindows();
    // The list is padded with empty names or cut to the eight lists; windows beyond the eighth are
    // not shown.
    windows.resize(kWindowComboIds.size());
    const CString root(StoredPath::SetupsRoot().c_str());
    for (size_t i = 0; i < kWindowComboIds.size(); ++i) {
        FillSetupComboQuietly(*this, kWindowComboIds[i], root + "SetupsPostProcessing/", "tvq", windows[i]);
        auto* box = static_cast<CComboBox*>(GetDlgItem(kWindowComboIds[i]));
        box->InsertString(0, kNoWindow);
        // The placeholder is selected only for an empty slot. Otherwise the fill call has chosen
        // the named setup.
        if (windows[i].IsEmpty())
            box->SetCurSel(0);
    }
    // Enables or disables the per-window lists to match the mode just loaded.
    OnWindowListChange();
    // The profile may hold a path with an extension, while the list shows bare names, so only the
    // name part is matched.
    FillSetupCombo(*this, IDC_STARTUP_SETUP, 0, root + "SetupsMeasurement/", "tvm", namePart(m_strStartupSetup));
    return true;
}

void COptionsDlg::OnWindowListChange()
{
    // Only index 1 ("Window(s) defined in list") enables the window lists and tiling; no selection
    // (-1) disables them.
    const bool list = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_LIST))->GetCurSel() == 1;
    for (int id : kWindowComboIds)
        GetDlgItem(id)->EnableWindow(list);
    GetDlgItem(IDC_TILING)->EnableWindow(list);
}

void COptionsDlg::OnOK()
{
    std::vector<CString> chosen;
    for (int id : kWindowComboIds) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        const int sel = box->GetCurSel();
        // sel > 0 skips both the placeholder and an empty selection (-1).
        if (sel > 0)
            chosen.push_back(box->GetLBText(sel));
    }
    const CString windows = joinWindows(chosen);
    // The callback fires only when the joined list differs from the stored one.
    if (windows != m_strWindows) {
        m_strWindows = windows;
        if (onWindowsChanged)
            onWindowsChanged();
    }
    auto* setups = static_cast<CComboBox*>(GetDlgItem(IDC_STARTUP_SETUP));
    // An empty list only warns, and the stored name then becomes empty. A list with nothing
    // selected falls back to its first entry.
    if (setups->GetCount() == 0)
        AfxMessageBox("The list of measurement setups is empty. It is recommended to reinstall the software");
    else if (setups->GetCurSel() < 0) {
        AfxMessageBox("No valid setup specified. Selecting the first setup in the list.");
        setups->SetCurSel(0);
    }
    m_strStartupSetup = setups->GetCurSel() >= 0 ? setups->GetLBText(setups->GetCurSel()) : CString();
    CDialog::OnOK();
    SaveProfile();
}
