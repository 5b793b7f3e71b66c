/*
 * Edits how reports get their template: a static template file or the most recently created
 * document, plus the source window and two show flags. The previous template is stored per setup
 * name as "Prev_" plus that name under kRegistryKey, and the show-info flag in the profile.
 * OnInitDialog loads both, and the saving pass of DoDataExchange writes both back, so only OK
 * saves them. After the dialog, GetTemplatePath picks the file from the chosen option and falls
 * back to the static template.
 */
#include "charts/CReportSettingsDlg.h"

#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/RegistryKey.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CReportSettingsDlg;
// The first radio button starts the group, so it is choice 0 (static) and the dynamic button is
// choice 1.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Report Settings", {
    rc::GROUPBOX("Template", {
        rc::AUTORADIOBUTTON(D::IDC_STATIC_TEMPLATE, "&Static report template", WS_GROUP),
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "File name:"),
                      rc::ROW({rc::EDITTEXT(D::IDC_FILE_NAME, ES_AUTOHSCROLL, 24), rc::PUSHBUTTON(D::IDC_BROWSE_FILE, "...")})),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Folder:"), rc::EDITTEXT(D::IDC_FOLDER, ES_AUTOHSCROLL | ES_READONLY, 30)),
        }),
        rc::AUTORADIOBUTTON(D::IDC_DYNAMIC_TEMPLATE, "&Dynamic report template (the most recently created)"),
        rc::ROW({rc::EDITTEXT(D::IDC_PREVIOUS, ES_AUTOHSCROLL, 36), rc::PUSHBUTTON(D::IDC_BROWSE_PREVIOUS, "...")}),
    }),
    rc::LTEXT(D::IDC_WINDOW_LABEL, "Window to fetch measurement from (not used if only one window)"),
    rc::COMBOBOX(D::IDC_WINDOW, CBS_DROPDOWNLIST, {}, 24),
    rc::AUTOCHECKBOX(D::IDC_SHOW_INFO, "&Display information dialog before creating reports"),
    rc::AUTOCHECKBOX(D::IDC_SHOW_THIS, "&Display this dialog before creating reports"),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_PLOT_OPTIONS, "&Plot options..."), rc::DEFPUSHBUTTON(IDOK, "OK"),
                 rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));
constexpr const char* kSection = "Tavelo";
constexpr const char* kShowInfoKey = "ShowReportInfoDlg";
constexpr const char* kDocFilter = "Document files (*.doc)|*.doc||";

// The key is rebuilt on each call, under the current user's registry.
RegistryKey reportKey() { return RegistryKey::CurrentUser().Subkey(CReportSettingsDlg::kRegistryKey); }
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CReportSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_STATIC_TEMPLATE, OnTemplateChoice)
    ON_BN_CLICKED(IDC_DYNAMIC_TEMPLATE, OnTemplateChoice)
    ON_BN_CLICKED(IDC_BROWSE_FILE, OnBrowseFile)
    ON_BN_CLICKED(IDC_BROWSE_PREVIOUS, OnBrowsePrevious)
    ON_BN_CLICKED(IDC_PLOT_OPTIONS, OnPlotOptions)
END_MESSAGE_MAP()

CReportSettingsDlg::CReportSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

CString CReportSettingsDlg::GetPreviousTemplate() const
{
    const RegistryKey key = reportKey();
    const CString value =
        key.store().GetProfileString(key.path().c_str(), ("Prev_" + m_strSetupName).c_str(), "");
    // No stored value for this setup means the dynamic choice starts from the static template.
    return value.IsEmpty() ? GetStaticTemplatePath() : value;
}

CString CReportSettingsDlg::GetTemplatePath() const
{
    // The dynamic choice is used only if its file exists; a missing previous template falls back
    // to the static one.
    if (m_nTemplateChoice == 1) {
        const CString previous = GetPreviousTemplate();
        if (FileExists(previous))
            return previous;
    }
    return GetStaticTemplatePath();
}

// The extension always comes from the static template, even when the dynamic one is chosen.
CString CReportSettingsDlg::GetTemplateExt() const { return GetFileExt(GetStaticTemplatePath()); }

int CReportSettingsDlg::DoModalWithPlotOptions(std::function<void()> plotOptions)
{
    // The callback is stored before the dialog runs, so the Plot options button can call it.
    m_plotOptions = std::move(plotOptions);
    return DoModal();
}

bool CReportSettingsDlg::OnInitDialog()
{
    // Members and the combo list are filled before the base OnInitDialog moves members into
    // controls, so the saved window name can be selected.
    m_strPrevious = GetPreviousTemplate();
    // A missing profile value means the information dialog is shown.
    m_bShowInfo = ProfileStore::instance().GetProfileInt(TAVELO_UNITY_ID::kSection, kShowInfoKey, 1) != 0;
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW))) {
        list->ResetContent();
        for (const CString& name : m_windowNames)
            list->AddString(name);
    }
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FOLDER, m_strDocsFolder);
    // The window only matters when there is more than one to choose from.
    const bool several = m_windowNames.size() > 1;
    for (int id : {IDC_WINDOW, IDC_WINDOW_LABEL}) {
        GetDlgItem(id)->ShowWindow(several ? SW_SHOW : SW_HIDE);
        GetDlgItem(id)->EnableWindow(several);
    }
    // This runs after the radio button was set, so the enabled fields match the stored choice.
    EnableTemplateControls();
    return true;
}

void CReportSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_STATIC_TEMPLATE, m_nTemplateChoice);
    DDX_Text(pDX, IDC_FILE_NAME, m_strTemplateFileName);
    DDX_Text(pDX, IDC_PREVIOUS, m_strPrevious);
    // The bools go through ints because the check exchange works on ints.
    int showThis = m_bShowBeforeCreating ? 1 : 0, showInfo = m_bShowInfo ? 1 : 0;
    DDX_Check(pDX, IDC_SHOW_THIS, showThis);
    DDX_Check(pDX, IDC_SHOW_INFO, showInfo);
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW));
    if (!pDX->m_bSaveAndValidate) {
        // As a list selects by the start of a name: with no name kept yet the first window is
        // chosen, so the first OK keeps that window's name.
        if (list && list->SelectString(-1, m_strWindowName) < 0)
            list->SetCurSel(-1);
        return;
    }
    m_bShowBeforeCreating = showThis != 0;
    m_bShowInfo = showInfo != 0;
    const RegistryKey key = reportKey();
    // The previous-template box is saved as typed, even when the static template is chosen.
    key.store().WriteProfileString(key.path().c_str(), ("Prev_" + m_strSetupName).c_str(), m_strPrevious.c_str());
    ProfileStore::instance().WriteProfileInt(TAVELO_UNITY_ID::kSection, kShowInfoKey, m_bShowInfo ? 1 : 0);
    const int sel = list ? list->GetCurSel() : -1;
    // No selection stores an empty window name.
    m_strWindowName = sel >= 0 ? list->GetLBText(sel) : CString();
}

void CReportSettingsDlg::EnableTemplateControls()
{
    // The button itself is read instead of m_nTemplateChoice, which changes only on OK, so clicks
    // take effect at once.
    const bool dynamic = IsDlgButtonChecked(IDC_DYNAMIC_TEMPLATE) != 0;
    GetDlgItem(IDC_FILE_NAME)->EnableWindow(!dynamic);
    GetDlgItem(IDC_BROWSE_FILE)->EnableWindow(!dynamic);
    GetDlgItem(IDC_PREVIOUS)->EnableWindow(dynamic);
    GetDlgItem(IDC_BROWSE_PREVIOUS)->EnableWindow(dynamic);
}

void CReportSettingsDlg::OnTemplateChoice() { EnableTemplateControls(); }

void CReportSettingsDlg::OnBrowseFile()
{
    FileDialogRequest req;
    req.open = true;
    req.title = "Original template";
    req.filter = kDocFilter;
    CString name;
    GetDlgItemText(IDC_FILE_NAME, name);
    // The dialog opens at the documents folder plus the typed name.
    req.fileName = m_strDocsFolder + name;
    req.owner = this;
    const FileDialogAnswer answer = PromptService::current().fileDialog(req);
    if (answer.result == IDOK && !answer.paths.empty())
        SetDlgItemText(IDC_FILE_NAME, GetFileNameAndExt(answer.paths.front()));
}

void CReportSettingsDlg::OnBrowsePrevious()
{
    FileDialogRequest req;
    req.open = true;
    req.title = "Previous template";
    req.filter = kDocFilter;
    CString current;
    GetDlgItemText(IDC_PREVIOUS, current);
    req.fileName = current;
    req.owner = this;
    const FileDialogAnswer answer = PromptService::current().fileDialog(req);
    if (answer.result == IDOK && !answer.paths.empty())
        SetDlgItemText(IDC_PREVIOUS, answer.paths.front());
}

void CReportSettingsDlg::OnPlotOptions()
{
    // With no callback given, the button does nothing.
    if (m_plotOptions)
        m_plotOptions();
}
