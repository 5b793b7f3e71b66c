/*
 * Picks a language for the wizard steps, either from the fixed predefined list or as a custom name
 * the user types. Two radio buttons choose the mode, and OnModeChanged enables the matching
 * control while greying the other. On OK, a custom name is first checked by
 * CMeasWizard::CheckLanguageName. An information message follows, and the exchange stores either
 * the chosen list entry or the custom text in m_strLanguage.
 */
#include "setups/CAddNewLanguageDlg.h"

#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"
#include "setups/CMeasWizard.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CAddNewLanguageDlg;
// WS_GROUP on the first radio button starts the group that DDX_Radio indexes, so IDC_PREDEFINED is
// mode 0 and IDC_CUSTOM is mode 1. The combo starts empty and is filled in OnInitDialog.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Add New Language", {
    rc::AUTORADIOBUTTON(D::IDC_PREDEFINED, "Add predefined language:", WS_GROUP),
    rc::COMBOBOX(D::IDC_LIST, CBS_DROPDOWNLIST, {}, 24),
    rc::AUTORADIOBUTTON(D::IDC_CUSTOM, "Add custom:"),
    rc::EDITTEXT(D::IDC_CUSTOM_TEXT, ES_AUTOHSCROLL, 24),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "&OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CAddNewLanguageDlg, CDialog)
    ON_BN_CLICKED(IDC_PREDEFINED, OnModeChanged)
    ON_BN_CLICKED(IDC_CUSTOM, OnModeChanged)
    ON_CBN_SELCHANGE(IDC_LIST, OnLanguageSelChange)
END_MESSAGE_MAP()

const std::vector<CString>& CAddNewLanguageDlg::PredefinedLanguages()
{
    // The list is built once, on the first call. Entries read "code - name": the common languages
    // come first, then the separator at kSeparator, then the rest.
    static const std::vector<CString> kLanguages = {
        "en - English", "de - German", "da - Danish", "fi - Finnish", "fr - French", "es - Spanish", "it - Italian",
        "nl - Dutch", "no - Norwegian", "pt - Portuguese", "pl - Polish", "ru - Russian", "sv - Swedish", "---------",
        "af - Afrikaans", "as - Assamese", "az - Azeri", "be - Belarusian", "bg - Bulgarian", "bn - Bengali",
        "ca - Catalan", "cs - Czech", "div - Divehi", "el - Greek", "et - Estonian", "eu - Basque", "fa - Farsi",
        "fo - Faeroese", "gd - Gaelic", "gl - Galician", "gu - Gujarati", "he - Hebrew", "hi - Hindi", "hr - Croatian",
        "hu - Hungarian", "hy - Armenian", "id - Indonesian", "is - Icelandic", "ja - Japanese", "ka - Georgian",
        "kk - Kazakh", "kn - Kannada", "ko - Korean", "kok - Konkani", "kz - Kyrgyz", "lt - Lithuanian", "lv - Latvian",
        "mk - Macedonian (FYROM)", "ml - Malayalam", "mn - Mongolian (Cyrillic)", "mr - Marathi", "ms - Malay",
        "mt - Maltese", "ne - Nepali (India)", "or - Oriya", "pa - Punjabi", "rm - Rhaeto-Romanic", "ro - Romanian",
        "sa - Sanskrit", "sb - Serbian", "sk - Slovak", "sl - Slovenian", "sq - Albanian", "sr - Serbian",
        "sw - Swahili", "sx - Sutu", "syr - Syriac", "ta - Tamil", "te - Telugu", "th - Thai", "tn - Tswana",
        "tr - Turkish", "ts - Tsonga", "tt - Tatar", "uk - Ukrainian", "ur - Urdu", "uz - Uzbek", "vi - Vietnamese",
        "xh - Xhosa", "zu - Zulu"};
    return kLanguages;
}

CAddNewLanguageDlg::CAddNewLanguageDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CAddNewLanguageDlg::OnInitDialog()
{
    // The mode is reset before the base OnInitDialog exchanges data, so the predefined radio
    // button is the one checked on opening.
    m_nMode = 0;
    CDialog::OnInitDialog();
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST))) {
        list->ResetContent();
        for (const CString& l : PredefinedLanguages())
            list->AddString(l.c_str());
        // With the first entry selected, OK without any change yields "en - English".
        list->SetCurSel(0);
    }
    // Called here so the enabled states of the list and the edit box match the initial mode before
    // any click.
    OnModeChanged();
    return true;
}

void CAddNewLanguageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUSTOM_TEXT, m_strCustom);
    // A custom name longer than 100 characters fails the exchange.
    DDV_MaxChars(pDX, m_strCustom, 100);
    DDX_Radio(pDX, IDC_PREDEFINED, m_nMode);
    if (pDX->m_bSaveAndValidate) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST));
        // In predefined mode the whole list text, code and name together, becomes the language,
        // and an empty string is used when nothing is selected. In custom mode the typed text is
        // taken as it stands.
        m_strLanguage = m_nMode == 0 ? (list && list->GetCurSel() >= 0 ? list->GetLBText(list->GetCurSel()) : CString())
                                     : m_strCustom;
    }
}

void CAddNewLanguageDlg::OnModeChanged()
{
    // Only the custom radio button decides: whenever it is unchecked, the list is the active
    // control.
    const bool custom = IsDlgButtonChecked(IDC_CUSTOM) != 0;
    if (CWnd* list = GetDlgItem(IDC_LIST))
        list->EnableWindow(!custom);
    if (CWnd* edit = GetDlgItem(IDC_CUSTOM_TEXT))
        edit->EnableWindow(custom);
}

void CAddNewLanguageDlg::OnLanguageSelChange()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LIST));
    // Choosing the separator line moves the selection to the entry above it, index 12 ("sv -
    // Swedish"). This way the separator can never end up as the chosen language.
    if (list && list->GetCurSel() == kSeparator)
        list->SetCurSel(kSeparator - 1);
}

void CAddNewLanguageDlg::OnOK()
{
    // The name becomes part of a file name and is read back after its last "_".
    if (IsDlgButtonChecked(IDC_CUSTOM)) {
        CString custom;
        // The text is read straight from the control because the exchange into m_strCustom has not
        // run yet at this point.
        GetDlgItemText(IDC_CUSTOM_TEXT, custom);
        // A non-empty refusal text means the name is rejected. After the message, returning
        // without calling the base OnOK keeps the dialog open.
        if (const CString refusal = CMeasWizard::CheckLanguageName(custom); !refusal.IsEmpty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    AfxMessageBox("The default language (english) will be copied to the new language wizard steps.\nTo translate to the "
                  "new language, click each of the wizard steps, make sure the new language is selected and type in the "
                  "translation.",
                  MB_OK | MB_ICONINFORMATION);
    // The base OnOK runs the exchange that fills m_strLanguage and then closes the dialog.
    CDialog::OnOK();
}
