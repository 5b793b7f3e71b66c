/*
 * The multi-select file dialog of the measurement conversion, with an extra panel from its own
 * template. PrepareMultiSelect must run before the dialog is shown. The panel's target type,
 * folder and stereo choice are kept in public members for the caller, and the normalise option is
 * written straight into the program context.
 */
#include "core/ui/CMeasurementConversion.h"

#include "core/CChannelInfo.h"
#include "core/CProgramContext.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

IMPLEMENT_DYNAMIC(CMeasurementConversion, CFileDialog)

namespace {
namespace TAVELO_UNITY_ID {
using D = CMeasurementConversion;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Convert to:"), rc::COMBOBOX(D::IDC_TARGET_TYPE)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Target path:"),
                  rc::ROW({rc::EDITTEXT(D::IDC_TARGET_PATH, ES_AUTOHSCROLL, 40), rc::PUSHBUTTON(D::IDC_BROWSE, "...")})),
    }),
    rc::ROW({rc::AUTOCHECKBOX(D::IDC_NORMALISE, "&Normalize if saving as .wav-file"),
             rc::AUTOCHECKBOX(D::IDC_STEREO, "Stereo files"), rc::STRETCH(), rc::PUSHBUTTON(IDHELP, "&Help")}),
}, DS_CHILD));

// The order sets targetType: 0 is .tvx, 1 is .tvt, 2 is .wav and 3 is .tim.
const char* const kTargetTypes[] = {"Tavelo Binary Files (*.tvx)", "Tavelo Text Files (*.tvt)",
                                    "Mono 16-bit WAV Files (*.wav)", "MLSSA Files (*.tim)"};
// Descriptions by file type, as the save dialogs' check names them.
const char* const kTypeDescriptions[] = {"Tavelo Binary files (*.tvx)", "Tavelo Text files (*.tvt)",
                                         "16-bit Wave files (*.wav)", "MLSSA files (*.tim)", "Text files (*.txt)"};
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMeasurementConversion, CFileDialog)
    ON_CBN_SELCHANGE(CMeasurementConversion::IDC_TARGET_TYPE, OnTypeSelChange)
    ON_EN_CHANGE(CMeasurementConversion::IDC_TARGET_PATH, OnPathChange)
    ON_BN_CLICKED(CMeasurementConversion::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CMeasurementConversion::IDC_NORMALISE, OnNormalise)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CMeasurementConversion::CMeasurementConversion(CWnd* parent) : CFileDialog(true, nullptr, nullptr, 0, nullptr, parent) {}

int CMeasurementConversion::PrepareMultiSelect(const CString& initialFolder)
{
    // Room for the list of names that a multiple selection returns.
    m_ofn.nMaxFile = 100000;
    m_ofn.lpstrTitle = "Select Measurement Files to Convert";
    m_ofn.lpTemplateName = IDD;
    m_ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST |
                  OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    m_ofn.lpstrFilter = "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|16-bit WAV Files "
                        "(*.wav)|*.wav|MLSSA Files (*.tim)|*.tim|Supported files "
                        "(*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim||";
    // Only the dialog's start folder is expanded; targetFolder keeps the text as it was given.
    m_ofn.lpstrInitialDir = CString(StoredPath::ExpandSetupsMacro(initialFolder.str()));
    targetFolder = initialFolder;
    return 1;
}

bool CMeasurementConversion::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_TARGET_TYPE));
    for (const char* t : kTargetTypes)
        types->AddString(t);
    // Any type outside 0 to 3 shows as 3, the last entry.
    types->SetCurSel(targetType >= 0 && targetType < 4 ? targetType : 3);
    SetDlgItemText(IDC_TARGET_PATH, targetFolder);
    // The box starts from the program-wide setting, not from a member of this dialog.
    static_cast<CButton*>(GetDlgItem(IDC_NORMALISE))->SetCheck(CProgramContext::Current().IsNormaliseWavOn() ? 1 : 0);
    return true;
}

void CMeasurementConversion::DoDataExchange(CDataExchange* pDX)
{
    CFileDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TARGET_PATH, targetFolder);
    DDX_Check(pDX, IDC_STEREO, stereoFiles);
}

bool CMeasurementConversion::OnFileNameOK()
{
    // The panel's values are taken as the dialog closes with the files chosen.
    GetDlgItemText(IDC_TARGET_PATH, targetFolder);
    // The result is false whatever the panel holds.
    stereoFiles = static_cast<CButton*>(GetDlgItem(IDC_STEREO))->GetCheck() == 1;
    return false;
}

void CMeasurementConversion::OnTypeSelChange()
{
    targetType = static_cast<CComboBox*>(GetDlgItem(IDC_TARGET_TYPE))->GetCurSel();
}

void CMeasurementConversion::OnPathChange()
{
    GetDlgItemText(IDC_TARGET_PATH, targetFolder);
}

void CMeasurementConversion::OnBrowse()
{
    // The browser expands a leading "$(Setups)"; the path edit is updated only when a folder is
    // chosen.
    CFolderBrowser browser(targetFolder.c_str(), "Current Selection", BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, this);
    if (browser.DoModal() == IDOK) {
        targetFolder = browser.GetFolder();
        SetDlgItemText(IDC_TARGET_PATH, targetFolder);
    }
}

void CMeasurementConversion::OnNormalise()
{
    // Each click changes the program-wide setting at once, so it stays changed even if the dialog
    // is cancelled.
    CProgramContext::Current().SetNormaliseWav(static_cast<CButton*>(GetDlgItem(IDC_NORMALISE))->GetCheck() == 1);
}

void CMeasurementConversion::OnHelp()
{
    ShowHelpTopic(kHelpTopic, this);
}

void CheckFileTypeExtension(CDataExchange* pDX, const CString& path)
{
    // Nothing is checked while the exchange loads controls.
    if (!pDX || !pDX->m_bSaveAndValidate)
        return;
    int type = 0;
    if (GetFileTypeFromPath(path, type))   // case-sensitive, as the save dialogs compare
        return;
    AfxMessageBox(CString::Formatted("Unknown filetype, suggesting %s", kTypeDescriptions[0]));
    if (CWnd* edit = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl) : nullptr)
        edit->SetWindowText(CString::Formatted("%s.%s", path.c_str(), "tvx"));
    pDX->Fail();
}
