// The wizard editor's small dialogs: the language list, adding a language, and the editor's
// list of step copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/CComboBox.h"
#include "framework/CListBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CAddNewLanguageDlg.h"
#include "setups/CImportWizardStepsDlg.h"
#include "setups/FillSetupTree.h"
#include "setups/CMeasWizard.h"
#include "setups/CWizardEditorDlg.h"
#include "setups/CWizardLanguagesDlg.h"
#include "setups/CWizardStepDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// This notice follows each add that passes the add dialog's own checks, and is expected twice in
// the sequence below.
constexpr const char* kCopied =
    "The default language (english) will be copied to the new language wizard steps.\nTo translate to the new "
    "language, click each of the wizard steps, make sure the new language is selected and type in the translation.";

class WizardDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "wizarddlg" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "Pictures");
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        // The user-language profile entry is set to "en - English", the same string the tests use
        // as the language key.
        ProfileStore::instance().WriteProfileString("Tavelo", "UserLanguage", "en - English");
    }
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }

    // The texts are kept as CString, so they compare directly with the literals and constants
    // below.
    std::vector<CString> texts() const
    {
        std::vector<CString> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text);
        return out;
    }

    fs::path root;
    QueuedPrompts prompts;
    // Scripts are queued per dialog ID and used in order, one each time that dialog opens. That is
    // why CAddNewLanguageDlg gets three scripts for three presses of Add.
    DialogScript script;
};

TEST_F(WizardDialogs, AddingLanguagesRefusesDuplicatesAndNamesThatCannotBeFileNames)
{
    std::vector<CString> entries;
    CWizardLanguagesDlg dlg;
    dlg.m_languages = {"en - English"};
    dlg.m_strSelected = "en";
    script.on(CWizardLanguagesDlg::IDD)
        .inspect([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(CWizardLanguagesDlg::IDC_DELETE)->GetSafeHwnd()->isEnabled()); })
        .press(CWizardLanguagesDlg::IDC_ADD)   // a custom duplicate in capitals
        .press(CWizardLanguagesDlg::IDC_ADD)   // the separator picks Swedish
        .press(CWizardLanguagesDlg::IDC_ADD)   // "pt_BR" is refused, then cancelled
        .press(IDOK);
    // In the first add, the list entries are collected, and then a custom name that matches the
    // existing language apart from case is typed.
    script.on(CAddNewLanguageDlg::IDD)
        .inspect([&](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(CAddNewLanguageDlg::IDC_LIST));
            for (int i = 0; i < list->GetCount(); ++i)
                entries.push_back(list->GetLBText(i));
        })
        .check(CAddNewLanguageDlg::IDC_CUSTOM)
        .set(CAddNewLanguageDlg::IDC_CUSTOM_TEXT, "EN - ENGLISH")
        .press(IDOK);
    script.on(CAddNewLanguageDlg::IDD).select(CAddNewLanguageDlg::IDC_LIST, CAddNewLanguageDlg::kSeparator).press(IDOK);
    script.on(CAddNewLanguageDlg::IDD)
        .check(CAddNewLanguageDlg::IDC_CUSTOM)
        .set(CAddNewLanguageDlg::IDC_CUSTOM_TEXT, "pt_BR")
        .press(IDOK)
        .press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The copy notice comes before the duplicate refusal, but the character refusal comes with no
    // notice, because it is raised inside the add dialog.
    EXPECT_EQ(texts(), (std::vector<CString>{kCopied, "This language is already represented in the wizard.", kCopied,
                                             "A language name cannot contain any of these characters: _ / \\ : * ? \" < > |"}));
    // "EN - ENGLISH" was not added, so the duplicate check ignores case; only Swedish was added.
    EXPECT_EQ(dlg.m_languages, (std::vector<CString>{"en - English", "sv - Swedish"}));
    // The add dialog lists 80 entries, with the separator at index 13 and "zu - Zulu" last.
    ASSERT_EQ(entries.size(), 80u);
    EXPECT_EQ(entries[0], "en - English");
    EXPECT_EQ(entries[13], "---------");
    EXPECT_EQ(entries[47], "mk - Macedonian (FYROM)");
    EXPECT_EQ(entries[79], "zu - Zulu");
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(WizardDialogs, EditorWorksOnCopiesUntilOk)
{
    CMeasWizard wizard;
    // The steps are deleted right after Assign, and the wizard's steps are used afterwards, so
    // Assign keeps its own copies.
    std::vector<CWizardStepDlg*> steps{new CWizardStepDlg, new CWizardStepDlg, new CWizardStepDlg};
    const char* titles[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        steps[i]->SetTitleForLanguage("en - English", titles[i]);
    // A step with m_bShowStep 0 is listed with " (not displayed)" after its title.
    steps[1]->m_bShowStep = 0;
    wizard.Assign(steps);
    for (CWizardStepDlg* s : steps)
        delete s;

    // Cancel, confirmed: unchanged. The hidden step is listed as not displayed.
    std::vector<CString> items;
    // IDYES confirms the cancel; the step added with New exists only in the editor's copies, so
    // the wizard still has three steps.
    prompts.queue(IDYES);
    script.on(CWizardEditorDlg::IDD)
        .inspect([&](CDialog& d) {
            auto* list = static_cast<CListBox*>(d.GetDlgItem(CWizardEditorDlg::IDC_STEPS));
            for (int i = 0; i < list->GetCount(); ++i)
                items.push_back(list->GetText(i));
        })
        .press(CWizardEditorDlg::IDC_NEW)
        .press(IDCANCEL);
    {
        CWizardEditorDlg editor("Room", wizard);
        EXPECT_EQ(editor.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(items, (std::vector<CString>{"A", "B (not displayed)", "C"}));
    EXPECT_EQ(wizard.GetSteps().size(), 3u);

    // Delete the first and third, then OK without saving: the second is left.
    prompts.clear();
    prompts.queue(IDYES);   // delete?
    prompts.queue(IDNO);    // save the setup?
    script.on(CWizardEditorDlg::IDD)
        .inspect([](CDialog& d) {
            auto* list = static_cast<CListBox*>(d.GetDlgItem(CWizardEditorDlg::IDC_STEPS));
            list->SetSel(0, true);
            list->SetSel(2, true);
            // SetSel does not send the list box's LBN_SELCHANGE notification, so it is sent by
            // hand for the dialog to see both selections before Delete.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CWizardEditorDlg::IDC_STEPS, LBN_SELCHANGE), 0);
        })
        .press(CWizardEditorDlg::IDC_DELETE)
        .press(IDOK);
    {
        CWizardEditorDlg editor("Room", wizard);
        EXPECT_EQ(editor.DoModal(), IDOK);
    }
    // OK gives the edited copies to the wizard even though the save question was answered No.
    ASSERT_EQ(wizard.GetSteps().size(), 1u);
    EXPECT_EQ(wizard.GetSteps()[0]->GetTitle("en - English"), "B");
    // The save question is the last prompt, asked on OK after the delete confirmation.
    EXPECT_EQ(texts().back(), "Would you like to save the setup?\nIf not, the changes you have made to the wizard will not be saved.");
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(WizardDialogs, ImportListsASetupsTitlesAndHandsTheSelectedStepsToTheEditor)
{
    fs::create_directories(root / "SetupsMeasurement");
    fs::create_directories(root / "WizardSteps");
    // The setup file lets the import tree show "Sound Cards_Default", and the steps file gives it
    // three titles in English.
    std::ofstream(root / "SetupsMeasurement" / "Sound Cards_Default.tvm") << "[TAVL_ConfigID]\tTAVS\n";
    std::ofstream(root / "WizardSteps" / "Sound Cards_Default_en - English.txt")
        << "[Total_Steps]\t3\n[Individual_Settings]\t2\n[Guide_Title]\tCables\n[Guide_Text]\tx\n"
           "[Guide_Title]\tLevels\n[Guide_Text]\ty\n[Guide_Title]\tLatency\n[Guide_Text]\tz\n";
    CMeasWizard wizard;
    std::vector<CString> listed;
    // The only queued answer is for the save question asked when the editor closes with OK.
    prompts.queue(IDNO);   // save the setup?
    // Import opens CImportWizardStepsDlg, which uses the script below, before the editor's OK.
    script.on(CWizardEditorDlg::IDD).press(CWizardEditorDlg::IDC_IMPORT).press(IDOK);
    script.on(CImportWizardStepsDlg::IDD)
        .inspect([&](CDialog& d) {
            auto* tree = static_cast<CTreeCtrl*>(d.GetDlgItem(CImportWizardStepsDlg::IDC_TREE));
            ASSERT_TRUE(tree && SelectTreeItemByName(*tree, "Sound Cards_Default"));
            HTREEITEM item = tree->GetSelectedItem();
            // The found item is cleared and then chosen again through UserSelect, so it counts as
            // newly picked by the user before the step list is read.
            tree->UserSelect(nullptr);
            tree->UserSelect(item);
            auto* steps = static_cast<CListBox*>(d.GetDlgItem(CImportWizardStepsDlg::IDC_STEPS));
            for (int i = 0; i < steps->GetCount(); ++i)
                listed.push_back(steps->GetText(i));
            // Steps 0 and 2 are selected, so the editor receives Cables and Latency and leaves
            // Levels behind.
            steps->SetSel(0, true);
            steps->SetSel(2, true);
        })
        .press(CImportWizardStepsDlg::IDC_IMPORT);
    CWizardEditorDlg editor("Room", wizard);
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_EQ(listed, (std::vector<CString>{"Cables", "Levels", "Latency"}));
    ASSERT_EQ(wizard.GetSteps().size(), 2u);
    EXPECT_EQ(wizard.GetSteps()[0]->GetTitle("en - English"), "Cables");
    EXPECT_EQ(wizard.GetSteps()[1]->GetTitle("en - English"), "Latency");
    EXPECT_TRUE(script.problems().empty());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
