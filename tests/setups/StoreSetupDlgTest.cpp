// Storing setups offscreen: the names the two store dialogs refuse and their texts, the
// overwrite questions (never for the name shown at opening, whatever its case), the new-name
// question with one window, and the duplicate-title refusal, which ignores case as setup files do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"
#include "setups/StoreSetupRules.h"

namespace fs = std::filesystem;

namespace {

class Window : public SetupWindow {
public:
    // The description is kept in a plain field, so whatever the dialog reads at opening or writes
    // back can be checked here.
    CString GetSetupDescription() const override { return description; }
    void SetSetupDescription(const CString& text) override { description = text; }
    CString GetPostProcSetupName() const override { return name; }
    void SetPostProcSetupName(const CString& n) override { name = n; }
    // Writing always reports success, so every store the tests accept goes through without a write
    // error.
    bool WritePostProcSetup(const CString&) override { return true; }
    void SaveSetupChartFiles() override {}
    void ClearSetupModified() override {}
    // The name starts as "Left", the same as the single window title most tests pass in
    // m_windowTitles.
    CString description, name = "Left";
};

// The host reports "Room A" as the current measurement setup, which the dialog treats as the name
// shown at opening.
class Host : public SetupsHostBase {
public:
    CString GetMeasSetupName() const override { return current; }
    CString current = "Room A";
};

class StoreSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder named after the test, and remove_all clears what an
        // earlier run left there, so file-existence checks see only what this test created.
        root = fs::path(TAVELO_TEST_SCRATCH) / "store" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "SetupsMeasurement");
        fs::create_directories(root / "SetupsPostProcessing");
        // TAVELO_HOME is pointed inside the test's own folder, so home-based paths never reach
        // outside it.
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        // The provider ends the root with a slash, and the setups folders created above sit
        // directly under it.
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        // Installing the host is what makes "Room A" the current setup for both dialogs.
        SetupsHost::Install(&host);
        // The post-processing dialog lists the measurement setups a window may load.
        touch("SetupsMeasurement/Sound Cards_Default.tvm");
    }
    void TearDown() override
    {
        // The provider lambda captures this, so both installs are undone here; otherwise later
        // tests would use a host and root that are gone.
        SetupsHostBase::InstallNeutral();
        StoredPath::SetSetupsRootProvider({});
    }
    // Each touched file holds a SetupDescription of "stored", which the dialog later reads back
    // into its description field.
    void touch(const std::string& rel) { std::ofstream(root / rel) << "[SetupDescription]\tstored\n"; }
    // Collects each prompt's text in the order it was asked, so tests can compare whole sequences.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text.str());
        return out;
    }
    fs::path root;
    Host host;
    Window window;
    // Prompts are answered in the order queued here and recorded as they are asked.
    QueuedPrompts prompts;
};

// This question is expected twice in one test, once for each press of OK.
const std::string kOverwriteB = "You have specified a new measurement setup name,\nbut 'B' already exists.\nDo you want to overwrite?";

}  // namespace

// For each refused name, both dialogs show their own text and stay open, and the following Cancel
// closes them. Only the underscore text differs between the two dialogs.
TEST_F(StoreSetupDlgTest, RefusedNamesKeepTheDialogOpenWithTheirTexts)
{
    struct Case {
        const char* name;
        const char* measurement;   // CStoreSetupDlg's text
        const char* postProc;      // CStorePostProcSetupDlg's text
    } cases[] = {
        {"Room_", "The setup name cannot end with underscore '_'. Please remove this from the setup name.",
         "The setup name cannot end with underscore '_', please remove this from the name."},
        {"Room,A", "The setup name cannot contain comma. Please remove all commas (',') from the setup name.",
         "The setup name cannot contain comma. Please remove all commas (',') from the setup name."},
        {"", "The measurement setup name field is empty. Please type a name.",
         "The post-processing setup name field is empty. Please type a name."},
    };
    for (const Case& c : cases) {
        // Cleared per case so messages() holds exactly this case's two texts, measurement first.
        prompts.clear();
        DialogScript script;
        // OK shows the refusal without closing, which is why the scripted IDCANCEL is still
        // reached and DoModal returns IDCANCEL.
        script.on(CStoreSetupDlg::IDD).set(CStoreSetupDlg::IDC_NAME, c.name).press(IDOK).press(IDCANCEL);
        script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, c.name).press(IDOK).press(IDCANCEL);
        CStoreSetupDlg store;
        store.m_pWindow = &window;
        store.m_windowTitles = {"Left"};
        EXPECT_EQ(store.DoModal(), IDCANCEL) << c.name;
        CStorePostProcSetupDlg post(window);
        EXPECT_EQ(post.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(messages(), (std::vector<std::string>{c.measurement, c.postProc})) << c.name;
        // An empty list means the script ran without reporting any problem.
        EXPECT_TRUE(script.problems().empty()) << c.name;
    }
    // A level inside the name is what underscores are for.
    EXPECT_TRUE(StoreSetupRules::CheckMeasurementName("Room_A").IsEmpty());
    EXPECT_TRUE(StoreSetupRules::CheckPostProcName("Room_A").IsEmpty());
}

// "room a" differs from the current "Room A" only in case, so no overwrite question is asked, even
// though Room A.tvm and the window's Left.tvq both exist.
TEST_F(StoreSetupDlgTest, TheNameShownAtOpeningInOtherCaseAsksNothing)
{
    touch("SetupsMeasurement/Room A.tvm");
    touch("SetupsPostProcessing/Left.tvq");
    DialogScript script;
    script.on(CStoreSetupDlg::IDD)
        .inspect([](CDialog& d) {
            CString description;
            d.GetDlgItemText(CStoreSetupDlg::IDC_DESCRIPTION, description);
            // The text comes from Room A.tvm, as written by touch().
            EXPECT_EQ(description, CString("stored"));   // the current setup's own
        })
        .set(CStoreSetupDlg::IDC_NAME, "room a")
        .press(IDOK);
    CStoreSetupDlg dlg;
    dlg.m_pWindow = &window;
    dlg.m_windowTitles = {"Left"};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // The name keeps the case that was typed, not the case of the existing file.
    EXPECT_EQ(dlg.m_strName, CString("room a"));
    EXPECT_EQ(dlg.GetPostProcSetups(), (std::vector<CString>{"Left"}));
}

// B.tvm exists and is not the name shown at opening, so each OK asks; Cancel keeps the dialog
// open, and OK on the second press stores.
TEST_F(StoreSetupDlgTest, AnExistingNameIsOverwrittenOnlyAfterOk)
{
    touch("SetupsMeasurement/B.tvm");
    prompts.queue(IDCANCEL);
    prompts.queue(IDOK);
    DialogScript script;
    script.on(CStoreSetupDlg::IDD)
        .press(CStoreSetupDlg::IDC_MORE)
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 0)
        .set(CStoreSetupDlg::IDC_NAME, "B")
        .press(IDOK)    // Cancel: stays open
        .press(IDOK);   // OK: stored
    CStoreSetupDlg dlg;
    dlg.m_pWindow = &window;
    dlg.m_windowTitles = {"Left"};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(messages(), (std::vector<std::string>{kOverwriteB, kOverwriteB}));
    // The low four bits of the type select the buttons, here OK and Cancel.
    EXPECT_EQ(prompts.asked()[0].type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_TRUE(script.problems().empty());
}

// Hall is a new measurement name, so the one window is offered the new name (Yes). Hall.tvq then
// exists for another setup, so the overwrite question follows. Cancel keeps the dialog open with
// the rename already made, and the second Store asks only the overwrite question.
TEST_F(StoreSetupDlgTest, OneWindowYesRenamesItsSetupAndAsksBeforeReplacingAnotherSetupsFile)
{
    touch("SetupsPostProcessing/Hall.tvq");   // belongs to another measurement setup
    prompts.queue(IDYES);      // take the new name for the window's setup too
    prompts.queue(IDCANCEL);   // but not over Hall.tvq
    prompts.queue(IDOK);       // the second Store: Hall.tvq is now the name typed, asked once
    DialogScript script;
    script.on(CStoreSetupDlg::IDD)
        .press(CStoreSetupDlg::IDC_MORE)
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .set(CStoreSetupDlg::IDC_NAME, "Hall")
        .press(IDOK)
        .inspect([](CDialog& d) {
            CString shown;
            d.GetDlgItemText(CStoreSetupDlg::IDC_POSTPROC_NAME, shown);
            // The rename from the Yes answer is already shown after the first, cancelled Store.
            EXPECT_EQ(shown, CString("Hall"));   // shown at once
        })
        .press(IDOK);
    CStoreSetupDlg dlg;
    dlg.m_pWindow = &window;
    dlg.m_windowTitles = {"Left"};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::vector<std::string> asked = messages();
    ASSERT_EQ(asked.size(), 3u);
    // Only the first 47 characters are compared.
    EXPECT_EQ(asked[0].substr(0, 47), "You are saving using a new measurement setup na");
    EXPECT_EQ(asked[1], "You have specified a new post-processing setup name,\nbut 'Hall' already exists.\nDo you want to overwrite?");
    EXPECT_EQ(asked[2], asked[1]);
    // The Yes answer renamed the window's post-processing setup itself.
    EXPECT_EQ(window.name, CString("Hall"));
    EXPECT_EQ(dlg.GetPostProcSetups(), (std::vector<CString>{"Hall"}));
}

TEST_F(StoreSetupDlgTest, WindowTitlesThatDifferOnlyInCaseAreRefusedWhenStoringTheirSetups)
{
    // For {"Left", "Right", "left"} the result is 0, the index of "Left", because "left" matches
    // it ignoring case; -1 means no duplicate.
    EXPECT_EQ(StoreSetupRules::FirstDuplicateTitle({"Left", "Right", "left"}), 0);
    EXPECT_EQ(StoreSetupRules::FirstDuplicateTitle({"A", "B", "C"}), -1);
    DialogScript script;
    script.on(CStoreSetupDlg::IDD)
        .press(CStoreSetupDlg::IDC_MORE)
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .press(IDOK)                                   // refused
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 0)
        .press(IDOK);                                  // nothing of the windows stored: accepted
    CStoreSetupDlg dlg;
    dlg.m_pWindow = &window;
    // "A" and "a" collide only when the windows' setups are stored, so clearing the box lets the
    // second OK through.
    dlg.m_windowTitles = {"A", "a"};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    // The text quotes the first title of the colliding pair, "A".
    EXPECT_EQ(messages()[0].substr(0, 59), "Error. One or more of the windows have the same title: \"A\" ");
    // GetPostProcSetups still yields one entry per window title, unchanged by the refusal.
    EXPECT_EQ(dlg.GetPostProcSetups(), (std::vector<CString>{"A", "a"}));
}
