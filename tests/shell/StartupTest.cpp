#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeySequence>
#include <fstream>
#include <functional>

#include "ShellFixture.h"
#include "framework/AfxFrameResources.h"
#include "framework/CCmdUI.h"
#include "framework/CMDIChildWnd.h"
#include "shell/CPlaceholderDocument.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSheet.h"
#include "shell/CLogWindowDlg.h"
#include "shell/CPlaceholderView.h"
#include "shell/TaveloResources.h"

TEST_F(ShellTest, StartOpensOneDocumentInOnePlotWindowWithTheBarsOfTheSetup)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    ASSERT_NE(app->GetMainDocument(), nullptr);
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    EXPECT_EQ(frame()->GetMDIArea()->subWindowList().size(), 1);
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle(), "Tavelo");
    EXPECT_EQ(frame()->GetStatusBar()->GetCount(), 9);
    EXPECT_EQ(frame()->GetMenuResource(), 129);

    // Every bar has its title; only what the default setup shows is visible.
    for (int id = 59425; id <= 59442; ++id) {
        CControlBar* bar = frame()->GetControlBar(id);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_FALSE(bar->GetBarTitle().IsEmpty()) << id;
        const bool shown = id == 59428 || id == 59442;
        EXPECT_EQ(bar->IsBarVisible(), shown) << id;
        if (shown) {
            EXPECT_FALSE(bar->IsFloating()) << id;
        }
    }
    EXPECT_EQ(frame()->GetControlBar(59442)->GetBarTitle(), "Measurement Settings");
    EXPECT_EQ(frame()->GetControlBar(59428)->GetBarTitle(), "Standard Toolbar");
}

TEST_F(ShellTest, MissingFileOnTheCommandLineIsNamedOnce)
{
    // In a folder that is there, so that nothing but the file is missing.
    const std::string missing = AppFolders::dataDir() + "/m1.tvx";
    ASSERT_TRUE(start({missing.c_str()}));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.str().find(missing), std::string::npos);
    auto* doc = dynamic_cast<CPlaceholderDocument*>(app->GetMainDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->m_files.empty());
}

TEST_F(ShellTest, EveryMenuAndAcceleratorCommandIsEnabledExactlyWhenTheRouteHandlesIt)
{
    ASSERT_TRUE(start());
    std::vector<unsigned> ids = AfxMenuCommandIds(*AfxFindMenu(128));
    for (unsigned id : AfxMenuCommandIds(*AfxFindMenu(129)))
        ids.push_back(id);
    for (const AccelDef& a : *AfxFindAccelerators(128))
        ids.push_back(a.id);
    CMDIChildWnd* child = frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    for (unsigned id : ids) {
        AFX_CMDHANDLERINFO info;
        const bool handled = frame()->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
        bool hasUpdate = false;
        {
            CCmdUI probe;
            probe.m_nID = id;
            hasUpdate = frame()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe);
        }
        if (!hasUpdate) {
            EXPECT_EQ(frame()->IsCommandEnabled(id), handled) << id;
        }
    }
    // Start goes to the document of the plot window ...
    AFX_CMDHANDLERINFO info;
    ASSERT_TRUE(frame()->OnCmdMsg(32791, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, child->GetActiveDocument());
    auto* doc = dynamic_cast<CPlaceholderDocument*>(child->GetActiveDocument());
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    EXPECT_EQ(doc->m_nStartRequests, 1);
    // ... and the reference combo box's selection change to the view.
    auto* view = dynamic_cast<CPlaceholderView*>(child->GetActiveView());
    ASSERT_TRUE(frame()->OnCmdMsg(33104, CBN_SELCHANGE));
    EXPECT_EQ(view->m_nReferenceChanges, 1);
    // A disabled command's accelerator does nothing.
    EXPECT_FALSE(frame()->IsCommandEnabled(33169));
    EXPECT_FALSE(frame()->TranslateAccelerator("Ctrl+Shift+Alt+3"));
    // Without a plot window the frame takes Start.
    child->DestroyWindow();
    tavelo_test::handlePosted();
    ASSERT_TRUE(frame()->OnCmdMsg(32791, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(frame()));
    EXPECT_EQ(frame()->GetMenuResource(), 128);
}

// A key shown beside a menu item is the key that runs that item: a user who reads "Ctrl+P" beside
// Print must not start a different command.
TEST(MenuResources, EveryKeyShownInAMenuRunsThatMenuItem)
{
    RegisterTaveloResources();
    // Each menu brings its own keys: the frame's (128) while no plot window is open, the plot
    // windows' (129) with one.
    std::function<void(const std::vector<MenuItemDef>&, int)> check = [&](const std::vector<MenuItemDef>& items, int menu) {
        const std::vector<AccelDef>& accels = *AfxFindAccelerators(menu);
        for (const MenuItemDef& item : items) {
            if (item.IsPopup()) {
                check(item.items, menu);
                continue;
            }
            const int tab = item.text.Find('\t');
            if (item.IsSeparator() || tab < 0)
                continue;
            // The axis commands spell their keys "Alt + ArrowUp".
            const QKeySequence shown(
                QString::fromUtf8(item.text.Mid(tab + 1).c_str()).remove(' ').replace("Arrow", ""));
            bool found = false;
            for (const AccelDef& a : accels) {
                if (QKeySequence(QString::fromUtf8(a.key.c_str())) != shown)
                    continue;
                found = true;
                EXPECT_EQ(a.id, item.id) << "menu " << menu << ": " << item.text.c_str();
            }
            // A single letter is the list of curves' own key, not the frame's.
            if (shown.toString().size() > 1) {
                EXPECT_TRUE(found) << "menu " << menu << ": " << item.text.c_str();
            }
        }
    };
    // The menu of the main window while plot windows are open, and without any.
    check(*AfxFindMenu(129), 129);
    check(*AfxFindMenu(128), 128);
}

TEST_F(ShellTest, ClosingTheLastWindowClosesTheDocumentAndStartOpensAnother)
{
    ASSERT_TRUE(start());
    for (CMDIChildWnd* f : app->GetMainDocumentFrames())
        f->DestroyWindow();
    ASSERT_TRUE(tavelo_test::spinUntil([this] { return app->GetMainDocument() == nullptr; }));
    EXPECT_EQ(app->GetActiveView(), nullptr);
    // Start opens the document with its window, then measures in it.
    app->OnStartMeasurement();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 1u);
    auto* doc = dynamic_cast<CPlaceholderDocument*>(app->GetMainDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_nStartRequests, 1);
}

TEST_F(ShellTest, BadSetupsAreReportedAndTheDefaultSetupTakesOver)
{
    // A setup that does not exist, named on the command line.
    ASSERT_TRUE(start({"/M", "NoSuchSetup"}));
    EXPECT_FALSE(prompts.asked().empty());
    EXPECT_EQ(frame()->GetMeasSetupName(), "Sound Cards_Default");
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    EXPECT_TRUE(frame()->GetMeasureBar()->IsBarVisible());
    // The temporary setup stored at the end, cut short, is reported at the next start.
    ASSERT_TRUE(frame()->SaveTempSetup());
    const std::string temp = CMeasBarSettings::GetTempSetupPath().c_str();
    app.reset();
    {
        std::ifstream in(temp);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(temp, std::ios::trunc) << text.substr(0, text.size() / 2);
    }
    prompts.clear();
    ASSERT_TRUE(start());
    // As the first failure of this start, not as the second of the start before: the default
    // setup is offered in its place, not reported as a broken master setup.
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked()[0].text.Find("There was an error reading the setup file:"), 0)
        << prompts.asked()[0].text.str();
    for (const MessageBoxRequest& r : prompts.asked())
        EXPECT_EQ(r.text.Find("MASTER SETUP"), -1) << r.text.str();
    EXPECT_EQ(frame()->GetMeasSetupName(), "Sound Cards_Default");
    EXPECT_TRUE(frame()->GetMeasureBar()->IsBarVisible());
}

// A setup named on the command line that cannot be read is reported and the default measures
// in its place, but the setup the user works with stays the one the next start remembers; a
// setup that is read becomes it.
TEST_F(ShellTest, ABadSetupOnTheCommandLineLeavesTheRememberedSetupAlone)
{
    ProfileStore& profile = ProfileStore::instance();
    const std::string mine = AppFolders::dataDir() + "/SetupsMeasurement/Mine.tvm";
    profile.WriteProfileString("Tavelo", "MasterSetup", mine.c_str());
    profile.WriteProfileString("Tavelo", "Initialization Measurement setup", "Mine");
    ASSERT_TRUE(start({"/M", "NoSuchSetup"}));
    bool named = false;
    for (const MessageBoxRequest& r : prompts.asked())
        named = named || r.text.Find("NoSuchSetup") >= 0;
    EXPECT_TRUE(named);
    EXPECT_EQ(profile.GetProfileString("Tavelo", "MasterSetup"), mine.c_str());
    EXPECT_EQ(profile.GetProfileString("Tavelo", "Initialization Measurement setup"), "Mine");
    // Leaving the program keeps it so.
    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    EXPECT_EQ(profile.GetProfileString("Tavelo", "MasterSetup"), mine.c_str());

    app.reset();
    prompts.clear();
    ASSERT_TRUE(start({"/M", "Sound Cards_Default"}));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_NE(profile.GetProfileString("Tavelo", "MasterSetup").Find("Sound Cards_Default.tvm"), -1);
}

TEST_F(ShellTest, WithoutAnySetupTheMasterSetupErrorIsShownAndTheFrameWorks)
{
    // An empty setups folder that is not empty of files: nothing is copied, nothing can be read.
    std::filesystem::create_directories(AppFolders::dataDir() + "/SetupsMeasurement");
    std::ofstream(AppFolders::dataDir() + "/SetupsMeasurement/Broken.tvm") << "[TAVL_ConfigID]\tTAVS\n";
    ASSERT_TRUE(start());
    bool master = false;
    for (const MessageBoxRequest& r : prompts.asked())
        master = master || std::string(r.text.c_str()).find("MASTER SETUP") != std::string::npos;
    EXPECT_TRUE(master);
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    EXPECT_TRUE(frame()->IsCommandEnabled(32791));
}

TEST_F(ShellTest, SettingsCommandTogglesTheSheetAndAStartOpensItUnlessAskedNotTo)
{
    ASSERT_TRUE(start());
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->IsOpen());   // made at start-up, not shown
    auto checked = [this] {
        CCmdUI ui;
        ui.m_nID = 33158;
        frame()->OnCmdMsg(33158, CN_UPDATE_COMMAND_UI, &ui);
        return ui.m_nCheck;
    };
    EXPECT_EQ(checked(), 0);
    ASSERT_TRUE(frame()->TranslateAccelerator("F7"));
    EXPECT_TRUE(sheet->IsOpen());
    EXPECT_EQ(checked(), 1);
    ASSERT_TRUE(frame()->TranslateAccelerator("F7"));
    EXPECT_FALSE(sheet->IsOpen());

    auto* doc = dynamic_cast<CPlaceholderDocument*>(app->GetMainDocument());
    app->OnStartMeasurement();
    EXPECT_TRUE(sheet->IsOpen());
    EXPECT_EQ(doc->m_nStartRequests, 1);
    sheet->OnClose();
    sheet->Values().general.dontDisplayBeforeMeas = true;
    app->OnStartMeasurement();
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_EQ(doc->m_nStartRequests, 2);
}

TEST(LogWindow, ClosedUntilShownAndAfterTheUserClosesIt)
{
    CLogWindowDlg log;
    EXPECT_TRUE(log.IsClosed());
    ASSERT_TRUE(log.Create(CLogWindowDlg::IDD));
    EXPECT_FALSE(log.IsClosed());
    log.SetHeading("Conversion Progress");
    log.Clear();
    log.AddLine("Starting Conversion...");
    log.AddLine("All files converted successfully!");
    EXPECT_EQ(log.GetLines().size(), 2u);
    CString heading;
    log.GetDlgItemText(CLogWindowDlg::IDC_HEADING, heading);
    EXPECT_EQ(heading, "Conversion Progress");
    log.SendMessage(WM_CLOSE);
    EXPECT_TRUE(log.IsClosed());
}
