/*
 * Edits the list of languages a wizard's texts exist in. DoDataExchange fills the list from
 * m_languages and preselects the entry that starts with m_strSelected. Its save pass reads the
 * list back into m_languages, takes the selected entry as m_strSelected and stores the notify
 * option in the profile. Add refuses a name already listed, compared without case, and Delete is
 * only possible while at least two languages remain.
 */
#include "setups/CWizardLanguagesDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "setups/CAddNewLanguageDlg.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CWizardLanguagesDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Wizard Languages", {
    rc::ROW({
        rc::GROUPBOX("Available languages", {rc::LISTBOX(D::IDC_LIST, LBS_NOTIFY, 28)}),
        rc::COLUMN({rc::PUSHBUTTON(D::IDC_ADD, "&Add"), rc::PUSHBUTTON(D::IDC_DELETE, "&Delete"), rc::STRETCH()}),
    }),
    rc::AUTOCHECKBOX(D::IDC_NOTIFY, "&Notify if wizard contains multiple languages"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CWizardLanguagesDlg, CDialog)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_MESSAGE_MAP()

CWizardLanguagesDlg::CWizardLanguagesDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CWizardLanguagesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    ProfileStore& profile = ProfileStore::instance();
    if (!pDX->m_bSaveAndValidate) {
        // The notify option lives in the user profile and is checked by default when no value is
        // stored yet.
        CheckDlgButton(IDC_NOTIFY, profile.GetProfileInt("Tavelo", "AskShowLanguage", 1) ? 1 : 0);
        if (list) {
            list->ResetContent();
            for (const CString& l : m_languages)
                list->AddString(l.c_str());
            for (int i = 0; i < list->GetCount(); ++i)
                if (!m_strSelected.IsEmpty() && list->GetText(i).Left(m_strSelected.GetLength()) == m_strSelected) {
                    list->SetCurSel(i);
                    break;
                }
        }
        return;
    }
    if (list) {
        m_languages.clear();
        for (int i = 0; i < list->GetCount(); ++i)
            m_languages.push_back(list->GetText(i));
        // With nothing selected, m_strSelected keeps the value it came in with.
        if (list->GetCurSel() >= 0)
            m_strSelected = list->GetText(list->GetCurSel());
    }
    // The profile is written on the save pass only, that is, only when the dialog is confirmed.
    profile.WriteProfileInt("Tavelo", "AskShowLanguage", IsDlgButtonChecked(IDC_NOTIFY) ? 1 : 0);
}

bool CWizardLanguagesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateDelete();
    return true;
}

void CWizardLanguagesDlg::UpdateDelete()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    // Delete is enabled only while two or more languages are listed, so the wizard always keeps at
    // least one.
    if (CWnd* del = GetDlgItem(IDC_DELETE))
        del->EnableWindow(list && list->GetCount() > 1);
}

void CWizardLanguagesDlg::OnAdd()
{
    CAddNewLanguageDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.m_strLanguage.IsEmpty())
        return;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetText(i).CompareNoCase(dlg.m_strLanguage) == 0) {
            AfxMessageBox("This language is already represented in the wizard.", MB_OK | MB_ICONINFORMATION);
            return;
        }
    // The new language is appended and selected, so on OK it becomes m_strSelected.
    list->SetCurSel(list->AddString(dlg.m_strLanguage.c_str()));
    UpdateDelete();
}

void CWizardLanguagesDlg::OnDelete()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    // The same at-least-two rule as UpdateDelete, checked again here.
    if (!list || list->GetCurSel() < 0 || list->GetCount() < 2)
        return;
    if (AfxMessageBox("Do you want to delete this language and remove all wizard text that belongs to this language?",
                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        list->DeleteString(list->GetCurSel());
    UpdateDelete();
}
