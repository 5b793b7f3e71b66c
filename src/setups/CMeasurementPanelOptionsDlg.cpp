/*
 * Runs the measurement panel options dialog: one caption field per panel button, the save folder,
 * the confirm-assign check box and a curve-styles button. DoDataExchange moves captions and folder
 * between the controls and the shared CMeasPanelSettings, and keeps the check box in the profile.
 * OnOK checks the typed folder first and offers to create it. It then records in m_changed which
 * buttons lose their snapshots and asks before handing over to CDialog::OnOK. Every early return
 * there leaves the dialog open, and after a refusal m_changed is left empty.
 */
#include "setups/CMeasurementPanelOptionsDlg.h"

#include <filesystem>
#include <unistd.h>

#include "core/PathUtilities.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CMeasurementPanelOptionsDlg;

// Builds one label and edit pair per button with consecutive ids, so button n (from 0) is control
// IDC_FIRST_CAPTION + n and is labelled n + 1. For example, n = 2 gives "Button 3:" on control
// 1760. DoDataExchange and OnOK rely on this numbering.
std::vector<DlgItem> captionFields()
{
    std::vector<DlgItem> fields;
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
        fields.push_back(rc::FIELD(rc::LTEXT(IDC_STATIC, "Button " + IntToString(n + 1) + ":"),
                                   rc::EDITTEXT(D::IDC_FIRST_CAPTION + n, ES_AUTOHSCROLL, 16)));
    return fields;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Measurement Panel Options", {
    rc::GROUPBOX("Button name", {rc::FORM(captionFields())}),
    rc::GROUPBOX("Save in folder", {
        rc::ROW({rc::EDITTEXT(D::IDC_FOLDER, ES_AUTOHSCROLL, 40), rc::PUSHBUTTON(D::IDC_BROWSE, "&...")}),
    }),
    rc::AUTOCHECKBOX(D::IDC_ASK, "Confirm assigning a measurement to a button"),
    rc::PUSHBUTTON(D::IDC_CURVE_STYLES, "&Curve Styles and Colors..."),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

constexpr const char* kApp = "Tavelo";

// Appends "/" unless the text is empty or already ends in either separator. For example,
// "/data/meas" becomes "/data/meas/", while "" and "C:\x\" stay as they are.
CString withSlash(CString folder)
{
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    return folder;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMeasurementPanelOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_CURVE_STYLES, OnCurveStyles)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CMeasurementPanelOptionsDlg::CMeasurementPanelOptionsDlg(CMeasPanelSettings& settings, CWnd* parent)
    : CDialog(IDD, parent), m_settings(settings)
{
}

// The error_code overload of is_directory reports a failure as false instead of throwing. access()
// then requires read, write and search rights for this process, so a read-only folder fails.
bool CMeasurementPanelOptionsDlg::IsAccessible(const CString& folder)
{
    std::error_code ec;
    return std::filesystem::is_directory(folder.str(), ec) && access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

bool CMeasurementPanelOptionsDlg::OnInitDialog()
{
    // Cleared so that a reused dialog reports no buttons from an earlier run. The folder is read
    // from the settings' resolved path before the base class fills the edit box.
    m_changed.clear();
    m_strFolder = m_settings.GetFolderPath();
    return CDialog::OnInitDialog();
}

void CMeasurementPanelOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The flag is loaded from the profile only when the controls are filled. A missing entry
    // defaults to 1, which shows the box checked.
    if (!pDX->m_bSaveAndValidate)
        m_nAsk = ProfileStore::instance().GetProfileInt(kApp, "Ask if assign", 1) != 0;
    DDX_Check(pDX, IDC_ASK, m_nAsk);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    // Each caption passes through a local copy. On the save pass, the edited text is written back
    // with SetCaption, one button at a time.
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
        CString caption = m_settings.GetCaption(n);
        DDX_Text(pDX, IDC_FIRST_CAPTION + n, caption);
        if (pDX->m_bSaveAndValidate)
            m_settings.SetCaption(n, caption);
    }
    // On the save pass the flag goes to the profile as 1 or 0. The folder is stored exactly as
    // typed, and EnsureFolder runs after it.
    if (pDX->m_bSaveAndValidate) {
        ProfileStore::instance().WriteProfileInt(kApp, "Ask if assign", m_nAsk ? 1 : 0);
        m_settings.folder = m_strFolder;
        m_settings.EnsureFolder();
    }
}

void CMeasurementPanelOptionsDlg::OnOK()
{
    CString typed;
    GetDlgItemText(IDC_FOLDER, typed);
    // A throwaway settings object resolves the typed text in the same way GetFolderPath does,
    // without touching m_settings.
    CMeasPanelSettings probe;
    probe.folder = typed;
    const CString folder = probe.GetFolderPath();
    if (!IsAccessible(folder)) {
        CString text;
        text.Format("The measurement panel path %s does not exist, or it cannot be accessed.  Do you want to create "
                    "this path?",
                    folder.c_str());
        if (AfxMessageBox(text, MB_YESNO) != IDYES)
            return;
        std::error_code ec;
        // One level only: a mistyped parent should not grow a tree of folders.
        if (!std::filesystem::create_directory(folder.str(), ec) && !IsAccessible(folder)) {
            AfxMessageBox("Could not create the path. Please make sure it is valid");
            return;
        }
    }
    m_changed.clear();
    // A case-insensitive comparison, so "/Data/" against "/data/" counts as the same folder. A new
    // folder marks every button, from 0 to kButtons - 1.
    if (folder.CompareNoCase(m_settings.GetFolderPath()) != 0) {
        CString text;
        text.Format("You have specified the new directory %s.  This will reset all measurement panel buttons you have "
                    "assigned.\nDo you wish to proceed?",
                    folder.c_str());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
            m_changed.push_back(n);
    } else {
        CString joined;
        // With the same folder, only captions that differ ignoring case are marked. For example,
        // renaming buttons 2 and 5 to "Ref" and "Hot" gives m_changed {1, 4} and the text
        // "Ref,Hot".
        for (int n = 0; n < CMeasPanelSettings::kButtons; ++n) {
            CString caption;
            GetDlgItemText(IDC_FIRST_CAPTION + n, caption);
            if (caption.CompareNoCase(m_settings.GetCaption(n)) == 0)
                continue;
            m_changed.push_back(n);
            joined += (joined.IsEmpty() ? "" : ",") + caption;
        }
        if (!m_changed.empty()) {
            CString text;
            text.Format("You have changed these buttons' captions:\n%s.\nAny curves that you have assigned to these "
                        "buttons will be erased.Do you wish to proceed?",
                        joined.c_str());
            if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                // After a refusal no button may be reported, so the list is emptied before the
                // dialog stays open.
                m_changed.clear();
                return;
            }
        }
    }
    CDialog::OnOK();
}

void CMeasurementPanelOptionsDlg::OnBrowse()
{
    CString start;
    GetDlgItemText(IDC_FOLDER, start);
    // The browser starts at whatever is typed now, and the folder it returns is written back with
    // a trailing slash.
    CFolderBrowser browser(start.c_str(), "Current Selection", BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE, this);
    if (browser.DoModal() == IDOK)
        SetDlgItemText(IDC_FOLDER, withSlash(browser.GetFolder()).c_str());
}

void CMeasurementPanelOptionsDlg::OnCurveStyles()
{
    // When no callback is set, the button does nothing.
    if (editCurveStyles)
        editCurveStyles();
}

void CMeasurementPanelOptionsDlg::OnHelp() { ShowHelpTopic(543, this); }
