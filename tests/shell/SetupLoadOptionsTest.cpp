// What a loaded measurement setup changes besides the measurement: the bars, unless the Options
// dialog's "Freeze toolbar position when new setup is loaded" (1488) is on, and the current plot
// window's linked post-processing setup, which a setup without a window list opens.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "framework/CMDIChildWnd.h"
#include "setups/COptionsDlg.h"
#include "view/CTaveloView.h"

TEST_F(ShellTest, FrozenToolbarsStayWhereTheUserPutThemWhenASetupLoads)
{
    ASSERT_TRUE(start());
    CMainFrame* f = frame();
    const CRect main = f->GetMainWindowRect();
    // The setup keeps the zoom bar floating; the user docks it afterwards.
    f->FloatControlBar(f->GetZoomBar(), CPoint{main.left + 300, main.top + 200});
    f->ShowControlBar(f->GetZoomBar(), true, false);
    tavelo_test::handlePosted();
    const CString path = f->GetMeasSetupPath("Bars Floating");
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path());
    ASSERT_TRUE(f->WriteMeasSetupFile(path));

    for (const bool freeze : {true, false}) {
        SCOPED_TRACE(freeze ? "frozen" : "not frozen");
        script.on(COptionsDlg::IDD).check(COptionsDlg::IDC_FREEZE_TOOLBARS, freeze ? 1 : 0).press(IDOK);
        ASSERT_TRUE(f->ExecuteCommand(33073));   // Setup > Options...
        ASSERT_EQ(f->GetOptionsDlg().IsToolbarPositionFrozen(), freeze);
        f->DockControlBar(f->GetZoomBar(), 59422);
        tavelo_test::handlePosted();
        ASSERT_FALSE(f->GetZoomBar()->IsFloating());
        ASSERT_TRUE(f->LoadMeasSetupByName("Bars Floating", false, false));
        tavelo_test::handlePosted();
        EXPECT_EQ(f->GetZoomBar()->IsFloating(), !freeze);
    }
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

// The setup's "PostProcessingSetup" line names the current plot window's post-processing setup:
// stored from the window, and given back to it when the setup loads.
TEST_F(ShellTest, TheLinkedPostProcessingSetupIsTheCurrentWindowsOwn)
{
    realDocument = true;
    ASSERT_TRUE(start());
    CMainFrame* f = frame();
    CMDIChildWnd* child = f->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CTaveloView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->m_strSetupName = "Room";
    const CString path = f->GetMeasSetupPath("Linked Room");
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path());
    ASSERT_TRUE(f->WriteMeasSetupFile(path));
    std::ifstream in(path.str());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\n[PostProcessingSetup]\tRoom\n"), std::string::npos);

    view->m_strSetupName = "Other";
    ASSERT_TRUE(f->LoadMeasSetupByName("Linked Room", false, false));
    EXPECT_EQ(view->m_strSetupName, "Room");
}

// A setup file that ends before its own list of windows (an older one, or one cut short) opens
// the window it is linked to: the start-up options take the linked post-processing setup as the
// window to open.
TEST_F(ShellTest, ASetupWithoutAWindowListOpensTheWindowItIsLinkedTo)
{
    realDocument = true;
    ASSERT_TRUE(start());
    CMainFrame* f = frame();
    auto* view = dynamic_cast<CTaveloView*>(f->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->m_strSetupName = "Room";
    ASSERT_TRUE(view->WritePostProcSetup(CTaveloView::PostProcSetupsFolder() + "Room.tvq"));
    const CString path = f->GetMeasSetupPath("Linked Room only");
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path());
    ASSERT_TRUE(f->WriteMeasSetupFile(path));
    std::string text;
    {
        std::ifstream in(path.str());
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t list = text.find("[OpenWindowsOnStartupFlag]");
    ASSERT_NE(list, std::string::npos);
    std::ofstream(path.str(), std::ios::binary | std::ios::trunc) << text.substr(0, list);

    f->GetOptionsDlg().SetStartupWindows("Elsewhere");
    view->m_strSetupName = "Other";
    ASSERT_TRUE(f->LoadMeasSetupByName("Linked Room only", false, true));
    tavelo_test::handlePosted();
    EXPECT_EQ(f->GetOptionsDlg().GetStartupWindows(), std::vector<CString>{CString("Room")});
    std::vector<CString> titles;
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* v = dynamic_cast<CTaveloView*>(child->GetActiveView()))
            titles.push_back(v->m_strSetupName);
    EXPECT_EQ(titles, std::vector<CString>{CString("Room")});
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}
