// A plot window's post-processing setup, stored under the name the measurement setup lists for
// the start, is what that window shows when the program starts: its plots, types and options,
// without the modified mark.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/CMDIChildWnd.h"
#include "FileBytes.h"
#include "platform/StoredPath.h"
#include "shell/CPlotWindowView.h"
#include "ShellFixture.h"

namespace {

}  // namespace

TEST_F(ShellTest, TheStartupWindowReopensWithItsStoredSetupUnmarked)
{
    namespace fs = std::filesystem;
    realDocument = true;
    // The shipped measurement setup lists one window, "Default".
    const fs::path stored = fs::path(StoredPath::SetupsRoot()) / "SetupsPostProcessing" / "Default.tvq";
    fs::create_directories(stored.parent_path());
    {
        // Stored under its own name, as the store writes it.
        std::string text = readAll(fs::path(TAVELO_TEST_DATA) / "setups" / "view_three_plots.tvq");
        const std::string from = "[PostProcName]\tFrequency Response";
        text.replace(text.find(from), from.size(), "[PostProcName]\tDefault");
        std::ofstream(stored, std::ios::binary) << text;
    }
    ASSERT_TRUE(start());
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    CMDIChildWnd* child = frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSetupName(), CString("Default"));
    EXPECT_EQ(view->PlotTypeSettings().GetPlotCount(), 3);
    EXPECT_EQ(view->GetVisiblePlotCount(), 3);
    EXPECT_EQ(view->PlotTypeSettings().GetPlotType(1), 5);
    EXPECT_TRUE(view->m_bEraseBeforePlot);
    EXPECT_EQ(view->m_settings.freqDomain.timeWindow.windowType, 6);
    EXPECT_EQ(view->GetFrameTitle().Find(" *"), -1) << view->GetFrameTitle().str();
    // The window's state is the stored setup, so the check finds nothing changed.
    EXPECT_FALSE(view->CheckSetupModifiedNow());
    if (view->m_bSetupModified) {
        EXPECT_EQ(readAll(view->GetTempSetupPath("temp").str()), readAll(stored));
    }
}
