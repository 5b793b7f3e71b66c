/*
 * Lets the user edit a wizard's steps on heap copies, so the wizard itself changes only on OK.
 * OnInitDialog clones every step of the wizard and gives each copy the union of all step
 * languages. It keeps each copy's pointer as list box item data, so the list order is the step
 * order. The buttons reorder, add, delete, edit and import copies, and m_languages holds the one
 * language list every copy is kept in line with. On OK, DoDataExchange hands Steps() and the start
 * flag to the wizard. DestroyWindow deletes the copies still in the list, and the destructor calls
 * it.
 */
#include "setups/CWizardEditorDlg.h"

#include <algorithm>
#include <filesystem>

#include "core/FileUtilities.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CImportWizardStepsDlg.h"
#include "setups/CMeasWizard.h"
#include "setups/CSetupDlg.h"
#include "setups/CWizardLanguagesDlg.h"
#include "setups/CWizardStepDlg.h"
#include "setups/WizardHost.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CWizardEditorDlg;
// Declarative layout for this dialog. The list allows extended selection, so Delete can act on
// several steps, while Edit, Up and Down need exactly one.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Wizard Editor", {
    rc::ROW({
        rc::GROUPBOX("Wizard steps", {rc::LISTBOX(D::IDC_STEPS, LBS_EXTENDEDSEL | LBS_NOTIFY, 36)}),
        rc::COLUMN({
            rc::PUSHBUTTON(D::IDC_NEW, "&New"),
            rc::PUSHBUTTON(D::IDC_EDIT, "&Edit..."),
            rc::PUSHBUTTON(D::IDC_DELETE, "&Delete"),
            rc::PUSHBUTTON(D::IDC_UP, "< Move &Up"),
            rc::PUSHBUTTON(D::IDC_DOWN, "Move &Down >"),
            rc::PUSHBUTTON(D::IDC_LANGUAGES, "&Languages..."),
            rc::PUSHBUTTON(D::IDC_IMPORT, "&Import..."),
            rc::STRETCH(),
        }),
    }),
    rc::AUTOCHECKBOX(D::IDC_START, "&Start Wizard when setup is loaded"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Item data holds the owning pointer to a step copy. Every DeleteString/InsertString pair
// elsewhere must call SetItemData again, or the pointer at that index is lost.
CWizardStepDlg* stepOf(const CListBox& list, int i) { return reinterpret_cast<CWizardStepDlg*>(list.GetItemData(i)); }
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CWizardEditorDlg, CDialog)
    ON_BN_CLICKED(IDC_NEW, OnNew)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_UP, OnUp)
    ON_BN_CLICKED(IDC_DOWN, OnDown)
    ON_BN_CLICKED(IDC_LANGUAGES, OnLanguages)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
    ON_BN_CLICKED(IDHELP, OnHelp)
    ON_LBN_SELCHANGE(IDC_STEPS, OnSelChange)
    ON_LBN_DBLCLK(IDC_STEPS, OnEdit)
END_MESSAGE_MAP()

CWizardEditorDlg::CWizardEditorDlg(const CString& setupName, CMeasWizard& wizard, CWnd* parent)
    : CDialog(IDD, parent), m_strSetupName(setupName), m_wizard(wizard)
{
}

// Routes destruction through DestroyWindow so the step copies still held as item data are deleted
// with the dialog.
CWizardEditorDlg::~CWizardEditorDlg() { DestroyWindow(); }

// Returns the list's own pointers in display order; ownership stays with the list. Without a
// window it returns an empty vector.
std::vector<CWizardStepDlg*> CWizardEditorDlg::Steps() const
{
    std::vector<CWizardStepDlg*> steps;
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS)))
        for (int i = 0; i < list->GetCount(); ++i)
            steps.push_back(stepOf(*list, i));
    return steps;
}

// Deletes every copy and then empties the list, so a second call, such as the destructor's after
// the window has closed, finds nothing left to delete.
bool CWizardEditorDlg::DestroyWindow()
{
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS))) {
        for (int i = 0; i < list->GetCount(); ++i)
            delete stepOf(*list, i);
        list->ResetContent();
    }
    return CDialog::DestroyWindow();
}

bool CWizardEditorDlg::OnInitDialog()
{
    // Collects the union of all step languages in first-seen order. Steps {English, German} and
    // {German, French} give {English, German, French}.
    m_bStart = m_wizard.IsEnabled() ? 1 : 0;
    m_languages.clear();
    for (const CWizardStepDlg* s : m_wizard.GetSteps())
        for (const CString& l : s->GetLanguages())
            if (std::find(m_languages.begin(), m_languages.end(), l) == m_languages.end())
                m_languages.push_back(l);
    // The copies are made after the base init, once the list control exists; each gets every
    // collected language, and AddLanguage fills the missing ones with the default title and text.
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (list) {
        list->ResetContent();
        for (const CWizardStepDlg* s : m_wizard.GetSteps()) {
            CWizardStepDlg* copy = s->Clone();
            for (const CString& l : m_languages)
                copy->AddLanguage(l);
            // The list has no LBS_SORT, so AddString appends and keeps the wizard's order;
            // RefreshTexts below replaces this plain title with ItemText.
            const int at = list->AddString(copy->GetTitle(GetUserLanguage()).c_str());
            list->SetItemData(at, reinterpret_cast<std::uintptr_t>(copy));
        }
    }
    const CString pictures = CWizardStepDlg::PicturesFolder();
    std::error_code ec;
    // The pictures folder is checked at open time and created if it is missing. The message says
    // whether that worked, with the folder put in place of %s.
    if (!std::filesystem::is_directory(StoredPath::Resolve(pictures.str()), ec)) {
        const char* text = CreateFolderPath(pictures)
                               ? "The directory %s has been created.  Please store your images here."
                               : "Tavelo tried to create the directory %s to store your images in, but it failed.  "
                                 "Please contact your systems administrator.";
        CString message = text;
        message.Replace("%s", pictures.c_str());
        AfxMessageBox(message);
    }
    RefreshTexts();
    UpdateButtons();
    return true;
}

void CWizardEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_START, m_bStart);
    if (pDX->m_bSaveAndValidate) {
        // Only the save direction touches the wizard, so opening the dialog reads the start flag
        // without writing anything back.
        m_wizard.Assign(Steps());
        m_wizard.SetEnabled(m_bStart != 0);
        m_wizard.SetLanguages(m_languages);
    }
}

CString CWizardEditorDlg::ItemText(const CWizardStepDlg& step) const
{
    CString text = step.GetTitle(GetUserLanguage());
    if (!step.m_bShowStep)
        text += " (not displayed)";
    return text;
}

// Rebuilds every entry's text through ItemText. Delete-and-insert drops both the item data and the
// selection, so the pointer is set again and the saved selection indices are restored afterwards.
void CWizardEditorDlg::RefreshTexts()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!list)
        return;
    const std::vector<int> selected = list->GetSelItems();
    for (int i = 0; i < list->GetCount(); ++i) {
        CWizardStepDlg* s = stepOf(*list, i);
        list->DeleteString(i);
        list->InsertString(i, ItemText(*s).c_str());
        list->SetItemData(i, reinterpret_cast<std::uintptr_t>(s));
    }
    for (int i : selected)
        list->SetSel(i, true);
    if (CWnd* languages = GetDlgItem(IDC_LANGUAGES))
        languages->EnableWindow(list->GetCount() > 0);
}

// Up needs one selected step that is not first, and Down needs one that is not last. With 3 steps
// and selection {2}, Up is enabled and Down is not.
void CWizardEditorDlg::UpdateButtons()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!list)
        return;
    const std::vector<int> sel = list->GetSelItems();
    const bool one = sel.size() == 1;
    auto enable = [this](int id, bool on) {
        if (CWnd* c = GetDlgItem(id))
            c->EnableWindow(on);
    };
    enable(IDC_UP, one && sel[0] > 0);
    enable(IDC_DOWN, one && sel[0] + 1 < list->GetCount());
    enable(IDC_EDIT, one);
    enable(IDC_DELETE, !sel.empty());
    enable(IDC_LANGUAGES, list->GetCount() > 0);
}

void CWizardEditorDlg::OnSelChange() { UpdateButtons(); }

void CWizardEditorDlg::OnNew()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!list)
        return;
    auto* step = new CWizardStepDlg(WizardHost::Current().MainWindow());
    const std::vector<int> sel = list->GetSelItems();
    // A new step goes right after a single selected step, otherwise at the end. With 4 steps and
    // selection {1} it goes at 2; with selection {3}, at equals 4, the count, so -1 appends.
    const int at = sel.size() == 1 ? sel[0] + 1 : list->GetCount();
    const int index = list->InsertString(at == list->GetCount() ? -1 : at, step->GetTitle(GetUserLanguage()).c_str());
    list->SetItemData(index, reinterpret_cast<std::uintptr_t>(step));
    // The first step in an empty list sets the shared language list; later steps are reshaped to
    // it so all copies share the same languages.
    if (list->GetCount() == 1)
        m_languages = step->GetLanguages();
    else
        step->SetLanguages(m_languages);
    RefreshTexts();
    UpdateButtons();
}

void CWizardEditorDlg::OnDelete()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!list || AfxMessageBox("Do you want to delete the selected wizard step(s)?", MB_YESNO) != IDYES)
        return;
    std::vector<int> sel = list->GetSelItems();
    // Deletes from the highest index down so earlier indices stay valid. Selection {1, 3} removes
    // 3, then 1.
    std::sort(sel.rbegin(), sel.rend());
    for (int i : sel) {
        delete stepOf(*list, i);
        list->DeleteString(i);
    }
    UpdateButtons();
}

void CWizardEditorDlg::OnEdit()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!list || list->GetSelItems().empty())
        return;
    // Edits the first selected step. The button needs a single selection, but a double-click can
    // arrive with several selected.
    const int i = list->GetSelItems().front();
    CWizardStepDlg* step = stepOf(*list, i);
    // Tells the step its neighbours, index and count so its first/last flags and its caption match
    // its place in the list.
    step->SetPosition(i > 0 ? stepOf(*list, i - 1) : nullptr, i + 1 < list->GetCount() ? stepOf(*list, i + 1) : nullptr, i,
                      list->GetCount(), GetUserLanguage());
    if (step->Edit(GetUserLanguage()) != IDOK)
        return;
    // The edit may have changed the title or the shown flag, so the entry is rebuilt, its pointer
    // set again and the selection narrowed to this step.
    list->DeleteString(i);
    list->InsertString(i, ItemText(*step).c_str());
    list->SetItemData(i, reinterpret_cast<std::uintptr_t>(step));
    list->SetSel(-1, false);
    list->SetSel(i, true);
    RefreshTexts();
    UpdateButtons();
}

// Moves the single selected step by one place. A move past either end does nothing: with 3 steps,
// moving index 2 by +1 gives 3, which is out of range.
void CWizardEditorDlg::Move(int by)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    if (!list)
        return;
    const std::vector<int> sel = list->GetSelItems();
    if (sel.size() != 1)
        return;
    const int from = sel[0], to = from + by;
    if (to < 0 || to >= list->GetCount())
        return;
    CWizardStepDlg* step = stepOf(*list, from);
    list->DeleteString(from);
    list->InsertString(to, ItemText(*step).c_str());
    list->SetItemData(to, reinterpret_cast<std::uintptr_t>(step));
    list->SetSel(-1, false);
    list->SetSel(to, true);
    UpdateButtons();
}

void CWizardEditorDlg::OnUp() { Move(-1); }

void CWizardEditorDlg::OnDown() { Move(+1); }

// Offers the current user language as the preselected entry. After OK, every copy is reshaped to
// the new list, and the entry the user selected becomes the user language.
void CWizardEditorDlg::OnLanguages()
{
    CWizardLanguagesDlg dlg(this);
    dlg.m_strSelected = GetUserLanguage();
    dlg.m_languages = m_languages;
    if (dlg.DoModal() != IDOK)
        return;
    m_languages = dlg.m_languages;
    for (CWizardStepDlg* s : Steps())
        s->SetLanguages(m_languages);
    if (!dlg.m_strSelected.IsEmpty())
        SetUserLanguage(dlg.m_strSelected);
    RefreshTexts();
}

// Takes ownership of the imported steps. Without a list each one is deleted; otherwise each adopts
// the shared languages, or sets them if none exist yet.
void CWizardEditorDlg::OnImport()
{
    CImportWizardStepsDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_STEPS));
    for (CWizardStepDlg* step : dlg.TakeImported()) {
        if (!list) {
            delete step;
            continue;
        }
        if (!m_languages.empty())
            step->SetLanguages(m_languages);
        else
            m_languages = step->GetLanguages();
        const int at = list->AddString(ItemText(*step).c_str());
        list->SetItemData(at, reinterpret_cast<std::uintptr_t>(step));
    }
    RefreshTexts();
    UpdateButtons();
}

void CWizardEditorDlg::OnHelp() { ShowHelpTopic(714, this); }

// UpdateData's save pass has already given the copies to the wizard before the dialog ends. The
// question only decides whether StoreMeasSetup writes the setup.
void CWizardEditorDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
    if (AfxMessageBox("Would you like to save the setup?\nIf not, the changes you have made to the wizard will not be saved.",
                      MB_YESNO) == IDYES)
        WizardHost::Current().StoreMeasSetup();
}

// Cancel asks first; answering No keeps the dialog open with all edits.
void CWizardEditorDlg::OnCancel()
{
    if (AfxMessageBox("Are you sure you want to cancel?\nIf yes, all changes you may have done will be cancelled.",
                      MB_YESNO) == IDYES)
        EndDialog(IDCANCEL);
}
