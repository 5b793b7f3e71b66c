// The Setups bar's stores offscreen, over a fake frame with two plot windows: the measurement
// setup and one post-processing setup per window (last window first, the bar's own window active
// again at the end), the controls without a window, and a folder that cannot be written, which
// leaves every name as it was and the arrow cursor; the post-processing save of the bar's window
// and the focus setup it loads when the dialog changed it.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <map>

#include "framework/CCmdUI.h"
#include "framework/CComboBox.h"
#include "framework/AfxFrameResources.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSetupDialogBar.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsFrame.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

using B = CSetupDialogBar;

// Records every setup write made through the fakes: the bare file name, in call order, and whether
// Qt's override cursor was the wait cursor at that moment, so tests can check both the write order
// and that each write ran under the wait cursor.
struct Log {
    std::vector<std::string> writes;   // file names, in the order written
    std::vector<bool> waitCursor;      // whether the wait cursor showed at each write
    void wrote(const CString& path)
    {
        // Only the file name is kept, so the expected lists stay the same whatever scratch root
        // the test uses.
        writes.push_back(fs::path(path.str()).filename().string());
        const QCursor* c = QApplication::overrideCursor();
        // A missing override cursor counts as not waiting, which is the same state arrowCursor()
        // treats as the arrow.
        waitCursor.push_back(c && c->shape() == Qt::WaitCursor);
    }
};

// A plot window: its setup name is its title; writing fails where the file cannot be made.
struct Window {
    // The name doubles as the window's title and its post-processing setup name; the description
    // starts empty.
    CString name, description{};
    // Starts true so a test can see whether the bar cleared it through ClearSetupModified.
    bool modified = true;
    CString focusSetup{};      // the measurement setup it loads when it gets the focus
    // Whether the focus setup is applied, as set through SetFocusMeasSetup.
    bool applyFocus = false;
};

// Exposes a test Window through the SetupWindow interface by reference, so every change the bar
// makes lands in the fixture's Window; FakeFrame builds a fresh adapter on each WindowOf call, so
// the adapter holds no state of its own.
class WindowAdapter : public SetupWindow {
public:
    WindowAdapter(Window& w, Log& log) : w_(w), log_(log) {}
    CString GetSetupDescription() const override { return w_.description; }
    void SetSetupDescription(const CString& text) override { w_.description = text; }
    CString GetPostProcSetupName() const override { return w_.name; }
    void SetPostProcSetupName(const CString& n) override { w_.name = n; }
    // The write is logged before the file is opened, so a failed write still shows in the log; the
    // result is the stream state after flushing, which is false when the file cannot be created,
    // e.g. when a plain file stands where the folder should be.
    bool WritePostProcSetup(const CString& path) override
    {
        log_.wrote(path);
        std::ofstream out(path.str());
        out << "[SetupDescription]\t" << w_.description.str() << "\n";
        return static_cast<bool>(out.flush());
    }
    // Chart files are not part of these checks, so this does nothing.
    void SaveSetupChartFiles() override {}
    void ClearSetupModified() override { w_.modified = false; }
    CString GetFocusMeasSetup() const override { return w_.focusSetup; }
    bool GetApplyFocusMeasSetup() const override { return w_.applyFocus; }
    // The third argument is ignored; only the name and the apply flag are recorded.
    void SetFocusMeasSetup(const CString& name, bool apply, bool) override
    {
        w_.focusSetup = name;
        w_.applyFocus = apply;
    }

private:
    Window& w_;
    Log& log_;
};

// Fake frame holding the window list, the active view and whatever the bar sets on the frame, so
// tests can read back each effect; windows are kept in list order, which fixes both the title
// order and the name lookup.
class FakeFrame : public SetupsFrame {
public:
    std::vector<std::pair<CView*, Window*>> windows;
    CView* active = nullptr;
    Log log;
    // current starts as "Room A" so a failed store can be seen to leave it unchanged.
    CString startupWindows, current = "Room A", status;
    // levelsOpen starts true so CloseLevelsWindow reports an open levels window, and
    // levelsShownAgain records whether the bar showed it again afterwards.
    bool link = false, levelsOpen = true, setupModified = true, levelsShownAgain = false;

    // Titles come back in list order, which is why the stored startup windows read "Left|Right".
    std::vector<CString> WindowTitles() override
    {
        std::vector<CString> t;
        for (auto& [v, w] : windows)
            t.push_back(w->name);
        return t;
    }
    // An unknown view yields nullptr rather than an adapter.
    std::unique_ptr<SetupWindow> WindowOf(CView* view) override
    {
        for (auto& [v, w] : windows)
            if (v == view)
                return std::make_unique<WindowAdapter>(*w, log);
        return nullptr;
    }
    // Matches titles without regard to case, makes the match active and returns it; with no match
    // the active view stays as it was.
    CView* ActivateViewByName(const CString& title) override
    {
        for (auto& [v, w] : windows)
            if (w->name.CompareNoCase(title) == 0)
                return active = v;
        return nullptr;
    }
    void ActivateView(CView* view) override { active = view; }
    void UpdateWindowTitles() override {}
    bool LinkMeasurementsOption() override { return link; }
    void SetLinkMeasurementsOption(bool on) override { link = on; }
    void SetStartupWindows(const CString& titles) override { startupWindows = titles; }
    // Logs the path, then writes the CMeasBarSettings singleton's current settings, so the write
    // fails when the measurement folder cannot take a file.
    bool WriteMeasSetupFile(const CString& path) override
    {
        log.wrote(path);
        return CMeasBarSettings::Instance().Write(path);
    }
    void SetCurrentMeasSetupName(const CString& name) override { current = name; }
    void ClearSetupModified() override { setupModified = false; }
    void SetStatusText(const CString& text) override { status = text; }
    // Reports whether the window was open before this call, so a second call returns false.
    bool CloseLevelsWindow() override
    {
        const bool was = levelsOpen;
        levelsOpen = false;
        return was;
    }
    void ShowLevelsWindow() override { levelsShownAgain = levelsOpen = true; }
    std::vector<std::string> focusLoads;   // measurement setups loaded for a window's focus
    // The view is ignored; only the loaded setup names are recorded, in order.
    void ActivateMeasurementSetup(CView*, const CString& name) override { focusLoads.push_back(name.str()); }
};

class SetupDialogBarStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own scratch folder named after the test, and removing it first clears
        // anything left by an earlier run.
        root = fs::path(TAVELO_TEST_SCRATCH) / "setupbar" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "SetupsMeasurement");
        fs::create_directories(root / "SetupsPostProcessing");
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        // The provider's result ends in a slash, so setup paths are built by appending to it.
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        // Gives the measurement folder an existing setup, the one the focus test starts from as
        // the window's focus setup.
        std::ofstream(root / "SetupsMeasurement" / "Sound Cards_Default.tvm") << "[SetupDescription]\tstored\n";
        // Menu 9301 is registered first because LoadFrame loads the frame from that resource id.
        AfxRegisterMenu(9301, {rc::POPUP("&File", {rc::MENUITEM(57600, "&New")})});
        frame.LoadFrame(9301, "Bar");
        // ASSERT stops the test here, since nothing below works without the bar's controls.
        ASSERT_TRUE(bar.Create(&frame, B::IDD, 0, 59437));
        fake.windows = {{&leftView, &left}, {&rightView, &right}};
        bar.SetFrame(&fake);
        // The bar's own window is the left one, and it starts active.
        bar.SetView(&leftView);
        fake.active = &leftView;
    }
    // Clears the provider so nothing calls a lambda that captures this fixture after it is gone.
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }

    // The store dialog named "Room_A", storing the windows' setups; every question answered OK.
    void scriptStore()
    {
        script.on(CStoreSetupDlg::IDD)
            .set(CStoreSetupDlg::IDC_NAME, "Room_A")
            .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
            .press(IDOK);
        // Four OK answers are queued for the bar's questions.
        for (int i = 0; i < 4; ++i)
            prompts.queue(IDOK);
    }
    // The arrow shows when no override cursor is left set, i.e. every wait cursor has been
    // restored.
    bool arrowCursor() const { return QApplication::overrideCursor() == nullptr; }

    fs::path root;
    CWinApp app;
    CMDIFrameWnd frame;
    CSetupDialogBar bar;
    CView leftView, rightView;
    // Only name is given; description, the modified mark and the focus fields keep their defaults.
    Window left{"Left"}, right{"Right"};
    FakeFrame fake;
    DialogScript script;
    QueuedPrompts prompts;
};

TEST_F(SetupDialogBarStoreTest, StoringWithTwoWindowsWritesTheSetupAndEachWindowsSetupLastWindowFirst)
{
    scriptStore();
    // The click goes in as WM_COMMAND so it is routed through the bar's message handling like a
    // real button press.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(B::IDC_STORE_MEAS, BN_CLICKED), 0);
    // Shows the first problem the dialog script reported, if there is one.
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(script.opened(CStoreSetupDlg::IDD), 1);

    // The measurement setup is written first, then each window's setup from the last window to the
    // first: Right before Left.
    const std::vector<std::string> expected = {"Room_A.tvm", "Right.tvq", "Left.tvq"};
    EXPECT_EQ(fake.log.writes, expected);
    for (const char* f : {"SetupsMeasurement/Room_A.tvm", "SetupsPostProcessing/Right.tvq",
                          "SetupsPostProcessing/Left.tvq"})
        EXPECT_TRUE(fs::exists(root / f)) << f;
    for (bool wait : fake.log.waitCursor)
        EXPECT_TRUE(wait);
    EXPECT_TRUE(arrowCursor());
    // The stored setup is the one in use, opens both windows, and nothing is left marked.
    EXPECT_EQ(fake.current, CString("Room_A"));
    EXPECT_EQ(fake.startupWindows, CString("Left|Right"));
    EXPECT_FALSE(fake.setupModified);
    EXPECT_FALSE(left.modified);
    EXPECT_FALSE(right.modified);
    EXPECT_EQ(left.name, CString("Left"));
    EXPECT_EQ(right.name, CString("Right"));
    // The bar's own window is active again, the levels window back, the status line "Ready".
    EXPECT_EQ(fake.active, &leftView);
    EXPECT_TRUE(fake.levelsShownAgain);
    EXPECT_EQ(fake.status, CString("Ready"));
    auto* list = static_cast<CComboBox*>(bar.GetDlgItem(B::IDC_MEAS_SETUPS));
    // The newly stored name must now appear in the bar's measurement setup list.
    EXPECT_NE(list->FindStringExact(-1, "Room_A"), -1);
}

TEST_F(SetupDialogBarStoreTest, WithoutAWindowOnlyTheNewWindowButtonIsOnAndStoringDoesNothing)
{
    bar.SetView(nullptr);
    // Runs the command-UI updates that enable or disable the bar's controls for the current view.
    frame.UpdateAllCommandUI();
    for (int id : {B::IDC_MEAS_SETUPS, B::IDC_STORE_MEAS, B::IDC_POSTPROC_SETUPS, B::IDC_STORE_POSTPROC,
                   B::IDC_MEAS_SETUPS_DLG, B::IDC_PLOT_SETUPS_DLG})
        EXPECT_FALSE(bar.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_TRUE(bar.GetDlgItem(B::IDC_NEW_WINDOW)->IsWindowEnabled());
    // Called directly rather than clicked, so it runs even though the button is disabled.
    bar.OnStoreMeasSetup();
    EXPECT_EQ(script.opened(CStoreSetupDlg::IDD), 0);
    EXPECT_TRUE(fake.log.writes.empty());

    // A window again: the lists and the save buttons come back.
    bar.SetView(&rightView);
    frame.UpdateAllCommandUI();
    for (int id : {B::IDC_MEAS_SETUPS, B::IDC_STORE_MEAS, B::IDC_POSTPROC_SETUPS, B::IDC_STORE_POSTPROC})
        EXPECT_TRUE(bar.GetDlgItem(id)->IsWindowEnabled()) << id;
}

TEST_F(SetupDialogBarStoreTest, AFolderThatCannotBeWrittenKeepsTheNamesAndTheArrowCursor)
{
    // A single window under a new name: the dialog renames it before anything is written.
    fake.windows = {{&leftView, &left}};
    // Neither setups folder can take a file (a file stands where each folder was).
    for (const char* sub : {"SetupsMeasurement", "SetupsPostProcessing"}) {
        // Replacing each folder with a plain file of the same name makes every file creation
        // inside it fail.
        fs::remove_all(root / sub);
        std::ofstream(root / sub) << "not a folder\n";
    }
    script.on(CStoreSetupDlg::IDD)
        .set(CStoreSetupDlg::IDC_NAME, "Room_A")
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .set(CStoreSetupDlg::IDC_POSTPROC_NAME, "Renamed")
        .press(IDOK);
    for (int i = 0; i < 4; ++i)
        prompts.queue(IDOK);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(B::IDC_STORE_MEAS, BN_CLICKED), 0);
    EXPECT_EQ(script.opened(CStoreSetupDlg::IDD), 1);
    // Only the measurement write is attempted; it fails, so no window setup is written, and ASSERT
    // stops before the checks below if that is not so.
    ASSERT_EQ(fake.log.writes, std::vector<std::string>{"Room_A.tvm"});
    EXPECT_TRUE(arrowCursor());
    // The dialog asked for "Renamed", yet the window keeps its old name because nothing was
    // stored.
    EXPECT_EQ(left.name, CString("Left"));
    EXPECT_EQ(fake.current, CString("Room A"));
    EXPECT_TRUE(fake.setupModified);
    EXPECT_TRUE(left.modified);
    EXPECT_EQ(fake.status, CString("Ready"));
}

TEST_F(SetupDialogBarStoreTest, AWindowSetupThatCannotBeWrittenKeepsItsNameAndMarkAndTheOthersGoOn)
{
    // The measurement setup can be written; the post-processing folder cannot.
    fs::remove_all(root / "SetupsPostProcessing");
    std::ofstream(root / "SetupsPostProcessing") << "not a folder\n";
    scriptStore();
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(B::IDC_STORE_MEAS, BN_CLICKED), 0);
    // Every write is still attempted in the usual order, even though each window's write fails.
    const std::vector<std::string> expected = {"Room_A.tvm", "Right.tvq", "Left.tvq"};
    EXPECT_EQ(fake.log.writes, expected);
    EXPECT_TRUE(fs::exists(root / "SetupsMeasurement" / "Room_A.tvm"));
    // The measurement setup itself was written, so it becomes the current one.
    EXPECT_EQ(fake.current, CString("Room_A"));
    // Failed window writes leave both windows marked as modified.
    EXPECT_TRUE(left.modified);
    EXPECT_TRUE(right.modified);
    EXPECT_EQ(left.name, CString("Left"));
    EXPECT_EQ(right.name, CString("Right"));
    EXPECT_TRUE(arrowCursor());
    EXPECT_EQ(fake.active, &leftView);
}

TEST_F(SetupDialogBarStoreTest, ThePostProcessingSaveWritesTheBarsWindowAndLoadsAChangedFocusSetupOnly)
{
    // A second stored measurement setup, so the dialog can offer one that differs from the
    // window's focus setup.
    std::ofstream(root / "SetupsMeasurement" / "Room_B.tvm") << "[SetupDescription]\tfocus\n";
    left.focusSetup = "Sound Cards_Default";
    left.applyFocus = true;
    struct Case {
        const char* what;
        const char* name;        // typed; nullptr: Cancel
        const char* focus;       // picked in the dialog's list
        bool writable;
        std::vector<std::string> writes, focusLoads;
        const char* nameAfter;
        bool modifiedAfter;
    };
    // The cases run in order on shared state: "same focus setup" renames the window to Speaker,
    // and the last case expects Speaker to survive its failed write of Other.
    const std::vector<Case> cases = {
        {"cancel", nullptr, "Room_B", true, {}, {}, "Left", true},
        {"same focus setup", "Speaker", "Sound Cards_Default", true, {"Speaker.tvq"}, {}, "Speaker", false},
        {"new focus setup", "Speaker", "Room_B", true, {"Speaker.tvq"}, {"Room_B"}, "Speaker", false},
        {"folder not writable", "Other", "Room_B", false, {"Other.tvq"}, {}, "Speaker", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once the folder is replaced it stays that way, so the unwritable case has to come last.
        if (!c.writable) {
            fs::remove_all(root / "SetupsPostProcessing");
            std::ofstream(root / "SetupsPostProcessing") << "not a folder\n";
        }
        left.modified = true;
        fake.log = {};
        fake.focusLoads.clear();
        fake.active = &rightView;
        fake.status = "";
        auto& step = script.on(CStorePostProcSetupDlg::IDD);
        // For the cancel case the name is filled in anyway, but the dialog is left with Cancel, so
        // it is never used.
        step.set(CStorePostProcSetupDlg::IDC_NAME, c.name ? c.name : "Ignored")
            .check(CStorePostProcSetupDlg::IDC_LOAD_MEAS_SETUP, 1)
            .inspect([&](CDialog& d) {
                auto* list = static_cast<CComboBox*>(d.GetDlgItem(CStorePostProcSetupDlg::IDC_MEAS_SETUPS));
                // Picks the case's focus setup in the dialog's list; it is loaded only when it
                // differs from the window's current one.
                list->SetCurSel(list->FindStringExact(-1, c.focus));
            })
            .press(c.name ? IDOK : IDCANCEL);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(B::IDC_STORE_POSTPROC, BN_CLICKED), 0);
        EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
        EXPECT_EQ(fake.log.writes, c.writes);
        for (bool wait : fake.log.waitCursor)
            EXPECT_TRUE(wait);
        EXPECT_TRUE(arrowCursor());
        EXPECT_EQ(fake.focusLoads, c.focusLoads);
        EXPECT_EQ(left.name, CString(c.nameAfter));
        EXPECT_EQ(left.modified, c.modifiedAfter);
        EXPECT_EQ(fake.active, &leftView) << "the bar's window has the focus again";
        // The status line is checked only for cases that pressed OK.
        if (c.name) {
            EXPECT_EQ(fake.status, CString("Ready"));
        }
    }
    // Saving the bar's window must never touch the other window's name.
    EXPECT_EQ(right.name, CString("Right"));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
