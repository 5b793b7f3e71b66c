// The folder browser, the help opener, the input box, the system-correction name dialog and the
// identifier test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ui/CFolderBrowser.h"
#include "core/ui/CInputBoxDlg.h"
#include "core/ui/CSystemCorrectionDlg.h"
#include "core/ui/IdentifierHelpers.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/StoredPath.h"

// Covers several small dialogs and helpers, with prompts answered from QueuedPrompts or a
// DialogScript. The folder browser returns 1 for a chosen folder and 2 otherwise, keeps its
// initial folder unless a non-empty path comes back, expands the $(Setups) macro through
// StoredPath's provider, and cuts long status texts and titles. The help opener reads a
// tab-separated topic table under TAVELO_HOME and hands the page path to a replaceable viewer,
// showing a message when the page is missing or the viewer fails. The input box and
// system-correction dialog are checked for the values they give back, and IsGuidSet for any
// non-zero byte.
TEST(FolderBrowser, CancelGivesTwoAndKeepsTheInitialFolder)
{
    QueuedPrompts prompts;
    CFolderBrowser cancelled("/data/start", "Select a folder");
    // With no folder answer queued the browse counts as cancelled: 2, and the folder stays as
    // given.
    EXPECT_EQ(cancelled.DoModal(), 2);
    EXPECT_EQ(cancelled.GetFolder(), "/data/start");

    prompts.queueFolder({IDOK, "/data/chosen"});
    CFolderBrowser chosen("/data/start", "Select a folder");
    EXPECT_EQ(chosen.DoModal(), 1);
    EXPECT_EQ(chosen.GetFolder(), "/data/chosen");
    // The cancelled browse was asked too, so index 1 is the one answered with /data/chosen.
    ASSERT_EQ(prompts.askedFolders().size(), 2u);
    EXPECT_EQ(prompts.askedFolders()[1].initialFolder, "/data/start");
    EXPECT_EQ(prompts.askedFolders()[1].title, "Select a folder");
    EXPECT_EQ(prompts.folderStatusTexts().back(), "/data/chosen") << "the status line follows the selection";

    prompts.queueFolder({IDOK, ""});   // a choice without a path (a virtual folder) is no choice
    CFolderBrowser virtualChoice("/data/start", "");
    EXPECT_EQ(virtualChoice.DoModal(), 2);
    EXPECT_EQ(virtualChoice.GetFolder(), "/data/start");
}

TEST(FolderBrowser, TheSetupsMacroOfTheInitialFolderIsExpanded)
{
    QueuedPrompts prompts;
    // The provider is set only while the browser is constructed, so the macro is expanded there;
    // the backslash after it comes back as a slash.
    StoredPath::SetSetupsRootProvider([] { return std::string("/opt/setups/"); });
    CFolderBrowser b("$(Setups)\\Pictures", "");
    StoredPath::SetSetupsRootProvider(nullptr);
    EXPECT_EQ(b.DoModal(), 2);
    EXPECT_EQ(b.GetFolder(), "/opt/setups/Pictures");
}

TEST(FolderBrowser, StatusTextsAreCutAfter35CharactersAndTitlesAfter499)
{
    struct Case {
        int length;
        int shown;
        bool dots;
    };
    // Around the cut: up to 35 characters pass whole, 36 or more keep the first 35 and gain three
    // dots, so a 36-character path shows as 38 characters.
    for (const Case c : {Case{0, 0, false}, Case{35, 35, false}, Case{36, 35, true}, Case{200, 35, true}}) {
        const CString path('p', c.length);
        const CString status = CFolderBrowser::StatusTextFor(path);
        EXPECT_EQ(status, path.Left(c.shown) + (c.dots ? "..." : "")) << c.length;
    }
    const CString title('t', 600);
    // A 600-character title is cut to 499 characters, and a null initial folder is accepted.
    CFolderBrowser b(nullptr, title);
    EXPECT_EQ(b.GetTitle().GetLength(), 499);
    CFolderBrowser shortTitle(nullptr, "Current Selection");
    EXPECT_EQ(shortTitle.GetTitle(), "Current Selection");

    QueuedPrompts prompts;
    // A 40-character initial folder is sent as the first status text and cut like any other.
    CFolderBrowser initial(CString('q', 40), "");
    initial.DoModal();
    ASSERT_EQ(prompts.folderStatusTexts().size(), 1u);
    EXPECT_EQ(prompts.folderStatusTexts()[0], CString('q', 35) + "...") << "the initial folder as status";
    EXPECT_EQ(initial.OnBrowseMessage(5, ""), 3) << "other notifications answer their code minus 2";
}

namespace {

// Builds a fresh help tree under the scratch folder and points TAVELO_HOME at it; withFile decides
// whether the pages exist, so the same topic table leads to a missing or a present page.
struct HelpFolder {
    std::string share;
    explicit HelpFolder(bool withFile)
    {
        const std::string home = std::string(TAVELO_TEST_SCRATCH) + "/help-home";
        // Removed first so pages left from another case cannot be found by the missing-page case.
        std::filesystem::remove_all(home);
        share = home + "/share";
        std::filesystem::create_directories(share);
        std::filesystem::create_directories(share + "/help");
        // Topic 509 has a page and an anchor, 510 a page, others none (the contents then).
        std::ofstream(share + "/help/topics.tsv") << "# topic\tpage\n509\tplots.html#smoothing\r\n510\tplots.html\n";
        if (withFile) {
            std::ofstream(share + "/help/plots.html") << "<h1 id=\"smoothing\">Smoothing</h1>";
            std::ofstream(share + "/help/index.html") << "<h1>Contents</h1>";
        }
        setenv("TAVELO_HOME", home.c_str(), 1);
    }
};

}  // namespace

TEST(HelpOpener, AMissingPageIsReportedAndAPresentOneOpensAtTheTopicsAnchor)
{
    {
        HelpFolder folder(false);
        QueuedPrompts prompts;
        // Topic 813 is not in the table, so the contents page is wanted; without index.html the
        // message must point to a README.
        ShowHelpTopic(813);
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text.Left(51), "The Help file was not found or could not be opened.");
        EXPECT_NE(prompts.asked()[0].text.Find("README"), -1);
    }
    HelpFolder folder(true);
    CString openedPath;
    unsigned openedTopic = 0;
    // Captured by reference so the test can later make the viewer report failure.
    bool viewerWorks = true;
    SetHelpViewer([&](const CString& path, unsigned topic) {
        openedPath = path;
        openedTopic = topic;
        return viewerWorks;
    });
    QueuedPrompts prompts;
    ShowHelpTopic(509);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // The anchor from the table stays on the page path handed to the viewer.
    EXPECT_EQ(openedPath, CString(folder.share + "/help/plots.html#smoothing"));
    EXPECT_EQ(openedTopic, 509u);
    ShowHelpTopic(4711);
    EXPECT_EQ(openedPath, CString(folder.share + "/help/index.html")) << "a topic not listed: the contents";
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // The page exists but the viewer fails, which must give a different message from a missing
    // file.
    viewerWorks = false;
    ShowHelpTopic(510);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "An error has occured when trying to open the help file.\n"
              "Please ensure that you are using the correct version of the help file.");
    // Cleared so no later call reaches a lambda that captures this test's locals.
    SetHelpViewer(nullptr);
}

TEST(InputBox, ShowsCaptionAndPromptAndGivesTheValueBack)
{
    DialogScript script;
    CInputBoxDlg dlg;
    dlg.m_strCaption = "Set weight";
    dlg.m_strPrompt = "Weight (integer in the range 1-100): ";
    dlg.m_strValue = "5";
    CString caption, prompt, shown;
    // The script reads caption, prompt and value as shown on opening, before typing 42.
    script.on(CInputBoxDlg::IDD)
        .inspect([&](CDialog& d) {
            caption = d.GetWindowText();
            d.GetDlgItemText(CInputBoxDlg::IDC_PROMPT, prompt);
            d.GetDlgItemText(CInputBoxDlg::IDC_VALUE, shown);
        })
        .set(CInputBoxDlg::IDC_VALUE, "42")
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, "Set weight");
    EXPECT_EQ(prompt, "Weight (integer in the range 1-100): ");
    EXPECT_EQ(shown, "5");
    EXPECT_EQ(dlg.m_strValue, "42");
    EXPECT_TRUE(script.problems().empty());
}

TEST(SystemCorrectionDlg, TheNameComesBackOnOkOnly)
{
    for (const int answer : {IDOK, IDCANCEL}) {
        DialogScript script;
        script.on(CSystemCorrectionDlg::IDD).set(CSystemCorrectionDlg::IDC_NAME, "Mic 4190").press(answer);
        CSystemCorrectionDlg dlg;
        dlg.m_strName = "old";
        EXPECT_EQ(dlg.DoModal(), answer);
        // On cancel the typed name is dropped and the old one stays.
        EXPECT_EQ(dlg.m_strName, answer == IDOK ? "Mic 4190" : "old");
    }
}

TEST(Identifier, AnyNonZeroByteSetsIt)
{
    GUID id;
    // A default-constructed GUID must count as unset.
    EXPECT_FALSE(IsGuidSet(id));
    id.Data4[7] = 1;   // the last of the 16 bytes
    EXPECT_TRUE(IsGuidSet(id));
    GUID first;
    // A single non-zero byte among the first four, the top byte of Data1, is enough as well.
    first.Data1 = 0x01000000;
    EXPECT_TRUE(IsGuidSet(first));
}
