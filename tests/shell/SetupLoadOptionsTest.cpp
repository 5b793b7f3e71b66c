// What a loaded measurement setup changes besides the measurement: the bars, unless the Options
// dialog's "Freeze toolbar position when new setup is loaded" (1488) is on, and the current plot
// window's linked post-processing setup.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    tavelo_test::spinUntil([] { return false; }, 50);
    const CString path = f->GetMeasSetupPath("Bars Floating");
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path());
    ASSERT_TRUE(f->WriteMeasSetupFile(path));

    for (const bool freeze : {true, false}) {
        SCOPED_TRACE(freeze ? "frozen" : "not frozen");
        script.on(COptionsDlg::IDD).check(COptionsDlg::IDC_FREEZE_TOOLBARS, freeze ? 1 : 0).press(IDOK);
        ASSERT_TRUE(f->ExecuteCommand(33073));   // Setup > Options...
        ASSERT_EQ(f->GetOptionsDlg().IsToolbarPositionFrozen(), freeze);
        f->DockControlBar(f->GetZoomBar(), 59422);
        tavelo_test::spinUntil([] { return false; }, 50);
        ASSERT_FALSE(f->GetZoomBar()->IsFloating());
        ASSERT_TRUE(f->LoadMeasSetupByName("Bars Floating", false, false));
        tavelo_test::spinUntil([] { return false; }, 50);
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
