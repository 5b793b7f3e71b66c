// Choosing setups in the running program: Setup > Load... opens the measurement setup dialog on
// the frame and loads the setup picked in its tree; the plot window's Window > Load
// Post-processing opens the post-processing setup dialog over the window and loads the chosen
// setup into it. With TAVELO_SCREENSHOT_DIR set, pictures of both dialogs.
#include <QScreen>
#include <algorithm>
#include <fstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CPostProcSetupDlg.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "core/SetupLines.h"
#include "framework/CMDIChildWnd.h"
#include "platform/StoredPath.h"
#include "setups/FillSetupTree.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

class SetupSelectionCommandsTest : public LoopbackShellTest {
protected:
    // Selects the tree item of a setup as the user does, by clicking it.
    static void pick(CSetupDlg& d, const CString& name)
    {
        ASSERT_TRUE(SelectTreeItemByName(d.m_tree, name)) << name.str();
        HTREEITEM item = d.m_tree.GetSelectedItem();
        d.m_tree.UserSelect(nullptr);
        d.m_tree.UserSelect(item);
    }
    void activate(CPlotWindowView* v)
    {
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (child->GetActiveView() == v)
                child->MDIActivate();
        tavelo_test::handlePosted();
    }
};

TEST_F(SetupSelectionCommandsTest, SetupLoadPicksATreeLeafAndLoadsThatMeasurementSetup)
{
    ASSERT_TRUE(start());
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    // Two stored setups that differ in their description; the one in use says something else.
    settings.description = "Small room, 1 m";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_A")));
    settings.description = "Large room";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_AB")));
    settings.description = "in use";

    ASSERT_TRUE(frame()->IsCommandEnabled(32827));
    script.on(CSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            auto& dlg = static_cast<CMeasSetupDlg&>(d);
            CString caption = d.GetWindowText();
            EXPECT_EQ(caption, CString("Load Measurement Setup"));
            pick(dlg, "Room_A");
            EXPECT_EQ(dlg.m_list.GetLBText(dlg.m_list.GetCurSel()), CString("Room_A"));
            grabScreen("setup_load.png");
        })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32827));
    EXPECT_EQ(script.opened(CSetupDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    EXPECT_EQ(settings.description, CString("Small room, 1 m"));
    const CString master = ProfileStore::instance().GetProfileString("Tavelo", "MasterSetup", "");
    EXPECT_EQ(master.Right(11), CString("/Room_A.tvm"));

    // Cancel loads nothing.
    settings.description = "kept";
    script.on(CSetupDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32827));
    EXPECT_EQ(settings.description, CString("kept"));
}

// A setup picked in Setup > Load... opens the windows it lists when the dialog's "Load
// post-processing setup(s)" is on, which is what the picked setup says about itself; a setup that
// says no brings its settings and leaves the windows as they are.
TEST_F(SetupSelectionCommandsTest, SetupLoadOpensTheListedWindowsOnlyWhenTheSetupSaysSo)
{
    ASSERT_TRUE(start());
    auto readAll = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto replaceLine = [](std::string text, const std::string& key, const std::string& value) {
        const size_t at = text.find(key + "\t");
        EXPECT_NE(at, std::string::npos) << key;
        if (at == std::string::npos)
            return text;
        return text.replace(at, text.find('\n', at) - at, key + "\t" + value);
    };
    // The window the setups list: a post-processing setup of its own.
    const fs::path root = StoredPath::SetupsRoot();
    fs::create_directories(root / "SetupsPostProcessing");
    std::ofstream(root / "SetupsPostProcessing" / "Listed.tvq", std::ios::binary)
        << replaceLine(readAll(fs::path(TAVELO_TEST_DATA) / "setups" / "view_three_plots.tvq"), "[PostProcName]",
                       "Listed");
    // Two measurement setups that list it, one saying its windows load with it, one not.
    for (const auto& [name, load] : {std::pair{"Rooms_On", "1"}, std::pair{"Rooms_Off", "0"}}) {
        const CString path = frame()->GetMeasSetupPath(name);
        ASSERT_TRUE(frame()->WriteMeasSetupFile(path));
        std::string tvm = replaceLine(readAll(path.str()), "[OpenWindowsOnStartup]", "Listed");
        tvm = replaceLine(tvm, "[LoadPostProcSetupWhenLoadingMeasSetup]", load);
        std::ofstream(path.str(), std::ios::binary | std::ios::trunc) << tvm;
    }
    auto windowTitles = [&] {
        std::vector<CString> titles;
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* v = dynamic_cast<CPlotWindowView*>(child->GetActiveView()))
                titles.push_back(v->GetSetupName());
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    const std::vector<CString> before = windowTitles();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(std::count(before.begin(), before.end(), CString("Listed")), 0);

    struct Case {
        const char* setup;
        bool opens;
    };
    for (const Case& c : {Case{"Rooms_Off", false}, Case{"Rooms_On", true}}) {
        SCOPED_TRACE(c.setup);
        script.on(CSetupDlg::IDD)
            .inspect([&](CDialog& d) {
                auto& dlg = static_cast<CMeasSetupDlg&>(d);
                pick(dlg, c.setup);
                EXPECT_EQ(dlg.IsDlgButtonChecked(CSetupDlg::IDC_LOAD_POSTPROC) != 0, c.opens);
            })
            .press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32827));
        EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
        tavelo_test::handlePosted();
        EXPECT_EQ(frame()->GetMeasSetupName(), CString(c.setup));
        if (c.opens)
            EXPECT_EQ(windowTitles(), std::vector<CString>{CString("Listed")}) << "the setup's window replaces the others";
        else
            EXPECT_EQ(windowTitles(), before) << "the windows stay as they were";
    }
}

TEST_F(SetupSelectionCommandsTest, WindowLoadPostProcessingLoadsTheChosenSetupIntoTheWindow)
{
    RegisterPlotDialogRunners();   // as the program does at start
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    // Stored with one smoothing, then changed in the window.
    v->m_settings.freqResponse.smoothing.fraction = "1/6";
    ASSERT_TRUE(v->WritePostProcSetup(CTaveloView::PostProcSetupsFolder() + "Speaker_Near.tvq"));
    v->m_settings.freqResponse.smoothing.fraction = "1/24";
    ASSERT_TRUE(v->WritePostProcSetup(CTaveloView::PostProcSetupsFolder() + "Speaker_Far.tvq"));
    v->m_settings.freqResponse.smoothing.fraction = "1/3";

    ASSERT_TRUE(frame()->IsCommandEnabled(32831));
    script.on(CSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            auto& dlg = static_cast<CPostProcSetupDlg&>(d);
            CString caption = d.GetWindowText();
            EXPECT_EQ(caption, CString("Load Post-processing Setup"));
            // A category is no setup to load.
            dlg.m_tree.UserSelect(FindTreeChild(dlg.m_tree, TVI_ROOT, "Speaker"));
            EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
            pick(dlg, "Speaker_Near");
            EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
            grabScreen("postproc_load.png");
        })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32831));
    EXPECT_EQ(script.opened(CSetupDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(v->m_strSetupName, CString("Speaker_Near"));
    EXPECT_EQ(v->m_settings.freqResponse.smoothing.fraction, CString("1/6"));
}

TEST_F(SetupSelectionCommandsTest, SetupStoreWritesTheMeasurementSetupAndTheWindowsSetup)
{
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->m_settings.freqResponse.smoothing.fraction = "1/12";
    ASSERT_TRUE(frame()->IsCommandEnabled(33009));
    script.on(CStoreSetupDlg::IDD)
        .press(CStoreSetupDlg::IDC_MORE)
        .set(CStoreSetupDlg::IDC_NAME, "Room_A")
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .set(CStoreSetupDlg::IDC_POSTPROC_NAME, "Left")
        .inspect([&](CDialog&) { grabScreen("setup_store.png"); })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33009));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    EXPECT_TRUE(fs::exists(frame()->GetMeasSetupPath("Room_A").str()));
    EXPECT_EQ(v->m_strSetupName, CString("Left"));
    const std::string left = (CTaveloView::PostProcSetupsFolder() + "Left.tvq").str();
    ASSERT_TRUE(fs::exists(left));
    // The stored setup names the window's setup, and loading it back gives the stored smoothing.
    CString linked;
    ASSERT_TRUE(GetSetupKeyValue(frame()->GetMeasSetupPath("Room_A"), "[PostProcessingSetup]", linked));
    EXPECT_EQ(linked, CString("Left"));
    v->m_settings.freqResponse.smoothing.fraction = "1/3";
    v->LoadPostProcessingSetup("Left", false, true);
    EXPECT_EQ(v->m_settings.freqResponse.smoothing.fraction, CString("1/12"));
}

TEST_F(SetupSelectionCommandsTest, WindowSavePostProcessingStoresUnderTheNameTyped)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->m_settings.freqResponse.smoothing.fraction = "1/48";
    ASSERT_TRUE(frame()->IsCommandEnabled(33012));
    script.on(CStorePostProcSetupDlg::IDD)
        .set(CStorePostProcSetupDlg::IDC_NAME, "Speaker_Mid")
        .inspect([&](CDialog&) { grabScreen("postproc_store.png"); })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33012));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(v->m_strSetupName, CString("Speaker_Mid"));
    const std::string path = (CTaveloView::PostProcSetupsFolder() + "Speaker_Mid.tvq").str();
    ASSERT_TRUE(fs::exists(path));
    // Cancel stores nothing.
    fs::remove(path);
    script.on(CStorePostProcSetupDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33012));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SetupSelectionCommandsTest, TheSetupsBarsSaveStoresEveryWindowsSetupUnderItsTitle)
{
    ASSERT_TRUE(start());
    CPlotWindowView* left = view();
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window on the document
    CPlotWindowView* right = view();
    ASSERT_NE(right, left);
    left->m_strSetupName = "Left";
    right->m_strSetupName = "Right";
    left->m_settings.freqResponse.smoothing.fraction = "1/6";
    right->m_settings.freqResponse.smoothing.fraction = "1/24";
    CSetupDialogBar* bar = frame()->GetSetupBar();
    frame()->ShowControlBar(bar, true, false);
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(bar->GetDlgItem(CSetupDialogBar::IDC_STORE_MEAS)->IsWindowEnabled());
    script.on(CStoreSetupDlg::IDD)
        .set(CStoreSetupDlg::IDC_NAME, "Room_A")
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .press(IDOK);
    // With several windows the dialog warns that they keep their setups' names.
    prompts.queue(IDOK);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_STORE_MEAS, BN_CLICKED), 0);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(script.opened(CStoreSetupDlg::IDD), 1);
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    EXPECT_TRUE(fs::exists(frame()->GetMeasSetupPath("Room_A").str()));
    // Each window's own setup under its title; the active window stays the one the bar works on.
    for (const char* name : {"Left", "Right"})
        EXPECT_TRUE(fs::exists((CTaveloView::PostProcSetupsFolder() + name + ".tvq").str())) << name;
    EXPECT_EQ(view(), right);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Just stored: neither window differs from its setup.
    frame()->UpdateAllCommandUI();
    for (CPlotWindowView* w : {left, right})
        EXPECT_EQ(w->GetFrameTitle().Find(" *"), -1) << w->GetFrameTitle().str();
    CString windows;
    ASSERT_TRUE(GetSetupKeyValue(frame()->GetMeasSetupPath("Room_A"), "[OpenWindowsOnStartup]", windows));
    EXPECT_NE(windows.Find("Left"), -1) << windows.str();
    EXPECT_NE(windows.Find("Right"), -1) << windows.str();
    frame()->UpdateAllCommandUI();
    grabScreen("setups_bar_store.png");
    // Each file holds its own window's smoothing.
    right->m_settings.freqResponse.smoothing.fraction = "1/3";
    right->LoadPostProcessingSetup("Right", false, true);
    EXPECT_EQ(right->m_settings.freqResponse.smoothing.fraction, CString("1/24"));
    right->LoadPostProcessingSetup("Left", false, true);
    EXPECT_EQ(right->m_settings.freqResponse.smoothing.fraction, CString("1/6"));

    // Another setup in use, then Room_A picked on the bar: its two windows come back by name.
    auto* list = static_cast<CComboBox*>(bar->GetDlgItem(CSetupDialogBar::IDC_MEAS_SETUPS));
    ASSERT_TRUE(frame()->LoadMeasSetupByName("Sound Cards_Default", false, true));
    frame()->UpdateAllCommandUI();
    ASSERT_NE(view(), nullptr);
    list->SetCurSel(list->FindStringExact(-1, "Room_A"));
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_MEAS_SETUPS, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    tavelo_test::handlePosted();
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    std::vector<std::string> titles;
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* v = dynamic_cast<CTaveloView*>(child->GetActiveView()))
            titles.push_back(v->m_strSetupName.str());
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Left", "Right"}));
}

TEST_F(SetupSelectionCommandsTest, TheSetupsBarsPostProcessingSaveStoresTheWindowAndLoadsItsNewFocusSetup)
{
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    // A measurement setup of its own for the window to load when it gets the focus.
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    settings.description = "Focus setup";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_B")));
    settings.description = "In use";
    ASSERT_TRUE(frame()->LoadMeasSetup("Sound Cards_Default", false, false, false));
    v->m_settings.freqResponse.smoothing.fraction = "1/12";
    CSetupDialogBar* bar = frame()->GetSetupBar();
    frame()->ShowControlBar(bar, true, false);
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(bar->GetDlgItem(CSetupDialogBar::IDC_STORE_POSTPROC)->IsWindowEnabled());
    const int menuStores = script.opened(CStorePostProcSetupDlg::IDD);

    // Cancel: nothing written, the setup in use stays.
    script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, "Speaker").press(IDCANCEL);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_STORE_POSTPROC, BN_CLICKED), 0);
    const std::string path = (CTaveloView::PostProcSetupsFolder() + "Speaker.tvq").str();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Default"));

    script.on(CStorePostProcSetupDlg::IDD)
        .press(CStorePostProcSetupDlg::IDC_MORE)
        .set(CStorePostProcSetupDlg::IDC_NAME, "Speaker")
        .set(CStorePostProcSetupDlg::IDC_DESCRIPTION, "Near field")
        .check(CStorePostProcSetupDlg::IDC_LOAD_MEAS_SETUP, 1)
        .inspect([&](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(CStorePostProcSetupDlg::IDC_MEAS_SETUPS));
            list->SetCurSel(list->FindStringExact(-1, "Room_B"));
            EXPECT_TRUE(list->IsWindowEnabled());
            grabScreen("setups_bar_postproc_store.png");
        })
        .press(IDOK);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_STORE_POSTPROC, BN_CLICKED), 0);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(script.opened(CStorePostProcSetupDlg::IDD), menuStores + 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The window is the stored setup: named after it, unmarked, the bar's list showing it.
    EXPECT_EQ(v->m_strSetupName, CString("Speaker"));
    ASSERT_TRUE(fs::exists(path));
    frame()->UpdateAllCommandUI();
    EXPECT_EQ(v->GetFrameTitle().Left(7), CString("Speaker")) << v->GetFrameTitle().str();
    EXPECT_EQ(v->GetFrameTitle().Find(" *"), -1) << v->GetFrameTitle().str();
    EXPECT_FALSE(bar->PostProcModifiedShown());
    auto* list = static_cast<CComboBox*>(bar->GetDlgItem(CSetupDialogBar::IDC_POSTPROC_SETUPS));
    ASSERT_GE(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetLBText(list->GetCurSel()), CString("Speaker"));
    // The file holds the window's smoothing, description and focus setup.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"[SetupDescription]", "Near field"}, {"[OnFocusMeasurementSetup]", "Room_B"},
             {"[ApplyOnFocusMeasurementSetup]", "1"}}) {
        CString stored;
        EXPECT_TRUE(GetSetupKeyValue(path.c_str(), key, stored)) << key;
        EXPECT_EQ(stored, CString(value)) << key;
    }
    // The focus setup changed, so the window loaded it; its own post-processing setup stayed.
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_B"));
    EXPECT_EQ(settings.description, CString("Focus setup"));
    EXPECT_EQ(v->m_strSetupName, CString("Speaker"));
    EXPECT_EQ(view(), v);
    v->m_settings.freqResponse.smoothing.fraction = "1/3";
    v->LoadPostProcessingSetup("Speaker", false, true);
    EXPECT_EQ(v->m_settings.freqResponse.smoothing.fraction, CString("1/12"));

    // Stored again with the same focus setup: the setup in use is left alone.
    ASSERT_TRUE(frame()->LoadMeasSetup("Sound Cards_Default", false, false, false));
    script.on(CStorePostProcSetupDlg::IDD).press(IDOK);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_STORE_POSTPROC, BN_CLICKED), 0);
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Default"));
}

// Ctrl+N opens a new window on the measurement and offers the stored post-processing setups: the
// pick is what the new window shows; Cancel leaves it as the window it was opened from.
TEST_F(SetupSelectionCommandsTest, ANewWindowShowsTheSetupTheUserPicks)
{
    RegisterPlotDialogRunners();   // as the program does at start
    ASSERT_TRUE(start());
    CPlotWindowView* first = view();
    ASSERT_NE(first, nullptr);
    // No stored setup: nothing to pick, so no dialog.
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+N"));
    tavelo_test::handlePosted();
    EXPECT_EQ(script.opened(CSetupDlg::IDD), 0);
    activate(first);

    const CString folder = CTaveloView::PostProcSetupsFolder();
    first->m_settings.freqResponse.smoothing.fraction = "1/6";
    ASSERT_TRUE(first->WritePostProcSetup(folder + "Room.tvq"));
    first->m_settings.freqResponse.smoothing.fraction = "1/3";
    ASSERT_TRUE(first->WritePostProcSetup(folder + first->GetSetupName() + ".tvq"));

    struct Case {
        const char* pick;   // nullptr: Cancel
        const char* smoothing;
    };
    for (const Case& c : {Case{"Room", "1/6"}, Case{nullptr, "1/3"}}) {
        SCOPED_TRACE(c.pick ? c.pick : "Cancel");
        activate(first);
        const size_t windows = app->GetMainDocumentFrames().size();
        if (c.pick)
            script.on(CSetupDlg::IDD)
                .inspect([&](CDialog& d) {
                    pick(static_cast<CSetupDlg&>(d), c.pick);
                    grabScreen("new_window_setups.png");
                })
                .press(IDOK);
        else
            script.on(CSetupDlg::IDD).press(IDCANCEL);
        ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+N"));
        tavelo_test::handlePosted();
        EXPECT_EQ(script.opened(CSetupDlg::IDD), c.pick ? 1 : 2);
        EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
        ASSERT_EQ(app->GetMainDocumentFrames().size(), windows + 1);
        CPlotWindowView* added = view();
        ASSERT_NE(added, first);
        if (c.pick) {
            EXPECT_EQ(added->GetSetupName(), CString(c.pick));
        }
        EXPECT_EQ(added->m_settings.freqResponse.smoothing.fraction, CString(c.smoothing));
        EXPECT_EQ(first->m_settings.freqResponse.smoothing.fraction, CString("1/3"));
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// A window that names a measurement setup for its focus loads it when the user comes to it from
// another plot window; coming back to a window without one, or with its switch off, loads nothing.
TEST_F(SetupSelectionCommandsTest, AWindowsFocusSetupIsLoadedWhenTheUserComesToIt)
{
    ASSERT_TRUE(start());
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    settings.description = "Small room, 1 m";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_A")));
    settings.description = "Large room";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_B")));
    app->OnWindowNew();
    tavelo_test::handlePosted();
    const std::vector<CMDIChildWnd*> frames = app->GetMainDocumentFrames();
    ASSERT_EQ(frames.size(), 2u);
    auto* first = dynamic_cast<CTaveloView*>(frames[0]->GetActiveView());
    auto* second = dynamic_cast<CTaveloView*>(frames[1]->GetActiveView());
    ASSERT_TRUE(first && second);
    second->m_window.focusMeasurementSetup = "Room_B";
    second->m_window.applyFocusMeasurementSetup = true;
    auto comeTo = [&](CMDIChildWnd* child) {
        child->MDIActivate();
        tavelo_test::handlePosted();
    };
    comeTo(frames[0]);
    const CString before = frame()->GetMeasSetupName();
    comeTo(frames[1]);
    EXPECT_EQ(frame()->GetMeasSetupName().str(), "Room_B");
    EXPECT_EQ(settings.description.str(), "Large room");
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 2u) << "the setup's windows are not opened";
    // Back to the window without a focus setup: the loaded one stays.
    comeTo(frames[0]);
    EXPECT_EQ(frame()->GetMeasSetupName().str(), "Room_B");
    // Its switch off: coming to it loads nothing.
    first->m_window.focusMeasurementSetup = "Room_A";
    comeTo(frames[1]);
    second->m_window.applyFocusMeasurementSetup = false;
    comeTo(frames[0]);
    EXPECT_EQ(frame()->GetMeasSetupName().str(), "Room_B") << "the first window's switch is off";
    first->m_window.applyFocusMeasurementSetup = true;
    comeTo(frames[1]);
    comeTo(frames[0]);
    EXPECT_EQ(frame()->GetMeasSetupName().str(), "Room_A");
    EXPECT_EQ(settings.description.str(), "Small room, 1 m");
    EXPECT_NE(before.str(), "Room_A");
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
