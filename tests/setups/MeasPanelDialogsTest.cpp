// The measurement panel's options and reset dialogs offscreen: which buttons a caption or folder
// change reports (and the questions naming them), a missing folder offered for creation, the
// folder browser's choice, and the profile values both dialogs keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/CMeasPanelSettings.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "setups/CMeasurementPanelOptionsDlg.h"
#include "setups/CResetButtonsDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

using O = CMeasurementPanelOptionsDlg;

// Each test gets an emptied folder with Snaps, a home inside it and a profile with every section
// deleted. The settings point at Snaps and name each button "Pos 1", "Pos 2" and so on.
class MeasPanelDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "panel" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "Snaps");
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        ProfileStore& profile = ProfileStore::instance();
        for (const std::string& section : profile.SectionNames())
            profile.DeleteSection(section.c_str());
        settings.folder = (root / "Snaps").string().c_str();
        for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
            settings.SetCaption(n, ("Pos " + std::to_string(n + 1)).c_str());
    }
    // Turns the prompt requests into plain strings so whole messages compare directly.
    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text.str());
        return out;
    }

    fs::path root;
    CMeasPanelSettings settings;
    QueuedPrompts prompts;
    // One script and one prompt queue serve every dialog in a test. asked() keeps growing across
    // dialogs, which is why later checks index [2] or take back().
    DialogScript script;
};

TEST_F(MeasPanelDialogsTest, ChangedCaptionsAreListedAndOnlyTheirButtonsReported)
{
    // A change of case alone keeps the button's file name, so it is no change.
    {
        // The dialog works on settings itself: after OK the new caption is read back from
        // settings.
        O dlg(settings);
        script.on(O::IDD)
            .inspect([](CDialog& d) {
                CString shown;
                d.GetDlgItemText(O::IDC_FIRST_CAPTION + 2, shown);
                EXPECT_EQ(shown, CString("Pos 3"));
            })
            .set(O::IDC_FIRST_CAPTION + 0, "POS 1")
            .press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(asked().empty()) << prompts.askedTexts();
        EXPECT_TRUE(dlg.ChangedButtons().empty());
        EXPECT_EQ(settings.GetCaption(0), CString("POS 1"));
    }
    // Buttons 3 and 7: both new captions in one question; No keeps the dialog and the captions.
    {
        O dlg(settings);
        script.on(O::IDD)
            .set(O::IDC_FIRST_CAPTION + 2, "Sofa")
            .set(O::IDC_FIRST_CAPTION + 6, "Desk")
            .press(IDOK)
            .inspect([](CDialog& d) { EXPECT_TRUE(d.IsWindowVisible()); })
            .press(IDCANCEL);
        // Queued before DoModal: the first OK asks the question, No keeps the dialog visible, and
        // the scripted Cancel ends it.
        prompts.queue(IDNO);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
        // The new captions are joined with a comma in button order.
        EXPECT_EQ(asked()[0], "You have changed these buttons' captions:\nSofa,Desk.\nAny curves that you have assigned "
                              "to these buttons will be erased.Do you wish to proceed?");
        EXPECT_TRUE(dlg.ChangedButtons().empty());
        EXPECT_EQ(settings.GetCaption(2), CString("Pos 3"));
    }
    O dlg(settings);
    script.on(O::IDD).set(O::IDC_FIRST_CAPTION + 2, "Sofa").set(O::IDC_FIRST_CAPTION + 6, "Desk").press(IDOK);
    prompts.queue(IDYES);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Indices count from zero, so buttons 3 and 7 are reported as 2 and 6.
    EXPECT_EQ(dlg.ChangedButtons(), (std::vector<int>{2, 6}));
    EXPECT_EQ(settings.GetCaption(2), CString("Sofa"));
    EXPECT_EQ(settings.GetCaption(6), CString("Desk"));
}

TEST_F(MeasPanelDialogsTest, AnotherFolderResetsEveryButtonAndAMissingOneIsOfferedForCreation)
{
    const std::string elsewhere = (root / "Other").string() + "/";
    // Missing: No keeps the dialog open and creates nothing.
    {
        O dlg(settings);
        // The first OK is refused by the No answer; the second press, Cancel, closes the dialog.
        script.on(O::IDD).set(O::IDC_FOLDER, elsewhere.c_str()).press(IDOK).press(IDCANCEL);
        prompts.queue(IDNO);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(asked()[0], "The measurement panel path " + elsewhere +
                                  " does not exist, or it cannot be accessed.  Do you want to create this path?");
        EXPECT_FALSE(fs::exists(root / "Other"));
    }
    // Yes creates it; being another folder, every button is reset after the second question.
    O dlg(settings);
    script.on(O::IDD).set(O::IDC_FOLDER, elsewhere.c_str()).press(IDOK);
    // One Yes creates the folder and the other accepts the reset. asked() also keeps the No
    // question from the dialog before, hence the reset question at [2].
    prompts.queue(IDYES);
    prompts.queue(IDYES);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(asked().size(), 3u) << prompts.askedTexts();
    EXPECT_EQ(asked()[2], "You have specified the new directory " + elsewhere +
                              ".  This will reset all measurement panel buttons you have assigned.\nDo you wish to proceed?");
    EXPECT_TRUE(fs::is_directory(root / "Other"));
    // A new folder reports every button, 0 to 9, not only those whose captions changed.
    EXPECT_EQ(dlg.ChangedButtons(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(settings.GetFolderPath(), CString(elsewhere.c_str()));

    // One level only: a folder under a missing parent cannot be made.
    O deep(settings);
    const std::string nested = (root / "No" / "Such").string() + "/";
    script.on(O::IDD).set(O::IDC_FOLDER, nested.c_str()).press(IDOK).press(IDCANCEL);
    // Yes asks for creation, but the parent "No" is missing, so creation fails, the error message
    // follows and the dialog stays open until Cancel.
    prompts.queue(IDYES);
    EXPECT_EQ(deep.DoModal(), IDCANCEL);
    EXPECT_EQ(asked().back(), "Could not create the path. Please make sure it is valid");
    EXPECT_FALSE(fs::exists(root / "No"));
}

TEST_F(MeasPanelDialogsTest, TheBrowserFillsTheFolderAndTheConfirmationBoxIsTheProfileValue)
{
    fs::create_directories(root / "Picked");
    O dlg(settings);
    // Answers the folder browser with OK and the Picked path; the dialog adds the trailing slash
    // shown in the folder box.
    prompts.queueFolder({IDOK, (root / "Picked").string().c_str()});
    // The Yes is for the question that choosing a different folder brings up.
    prompts.queue(IDYES);
    script.on(O::IDD)
        .inspect([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(O::IDC_ASK), 1) << "asks by default"; })
        .press(O::IDC_BROWSE)
        .inspect([&](CDialog& d) {
            CString shown;
            d.GetDlgItemText(O::IDC_FOLDER, shown);
            EXPECT_EQ(shown, CString(((root / "Picked").string() + "/").c_str()));
        })
        .check(O::IDC_ASK, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(prompts.askedFolders().size(), 1u);
    // Unticking the box writes 0 under "Ask if assign". The default passed is 1, so an unwritten
    // key would not pass the check.
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Ask if assign", 1), 0);
    EXPECT_EQ(settings.GetFolderPath(), CString(((root / "Picked").string() + "/").c_str()));
}

TEST(ResetButtonsDlg, TheScopeIsRememberedBetweenRuns)
{
    const std::string home = std::string(TAVELO_TEST_SCRATCH) + "/reset-home";
    setenv("TAVELO_HOME", home.c_str(), 1);
    // The section is deleted so the first dialog starts from the default scope, AllButtons.
    ProfileStore::instance().DeleteSection("Tavelo");
    QueuedPrompts prompts;
    DialogScript script;
    {
        CResetButtonsDlg dlg;
        EXPECT_EQ(dlg.m_nScope, CResetButtonsDlg::AllButtons);
        // Selecting index 2 gives ReleasedButtons, and OK stores 2 under "Delete snapshots".
        script.on(CResetButtonsDlg::IDD).select(CResetButtonsDlg::IDC_SCOPE, 2).press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nScope, CResetButtonsDlg::ReleasedButtons);
    }
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Delete snapshots", 0), 2);
    CResetButtonsDlg again;
    // Checked before any DoModal, so the stored scope is already read back when the dialog object
    // is constructed.
    EXPECT_EQ(again.m_nScope, CResetButtonsDlg::ReleasedButtons);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
