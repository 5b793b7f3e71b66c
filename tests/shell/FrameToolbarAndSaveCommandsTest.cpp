// Toolbars > Layout and File > Save All Unsaved through the real main frame.
#include "LoopbackFixture.h"
#include "framework/CCmdUI.h"
#include "framework/CDialog.h"
#include "shell/CSaveMeasurementDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class FrameToolbarAndSaveCommandsTest : public LoopbackShellTest {};

// The check state the menu would show for a command.
int checkOf(CMainFrame* frame, unsigned id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(frame, false);
    return ui.m_nCheck;
}

TEST_F(FrameToolbarAndSaveCommandsTest, LayoutTogglesTheLayoutBarAndItsCheckMark)
{
    ASSERT_TRUE(start());
    CToolBar* bar = frame()->GetLayoutBar();
    const bool before = bar->IsBarVisible();
    EXPECT_EQ(checkOf(frame(), 33014), before ? 1 : 0);
    ASSERT_TRUE(frame()->ExecuteCommand(33014));
    EXPECT_EQ(bar->IsBarVisible(), !before);
    EXPECT_EQ(checkOf(frame(), 33014), before ? 0 : 1);
    ASSERT_TRUE(frame()->ExecuteCommand(33014));
    EXPECT_EQ(bar->IsBarVisible(), before);
}

TEST_F(FrameToolbarAndSaveCommandsTest, SaveAllUnsavedAsksForEachUnsavedRunOnly)
{
    ASSERT_TRUE(start());
    // Nothing measured: the item is greyed, and the command reached otherwise asks nothing.
    EXPECT_FALSE(frame()->IsCommandEnabled(33121));
    frame()->OnSaveAllUnsaved();
    EXPECT_EQ(script.opened(CSaveMeasurementDlg::IDD), 0);

    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    const int number = document()->GetCurrentMeasurement()->GetSequenceNumber();
    CString question;
    script.on(CSaveMeasurementDlg::IDD)
        .inspect([&](CDialog& dlg) { dlg.GetDlgItemText(CSaveMeasurementDlg::IDC_TEXT, question); })
        .press(IDNO);
    ASSERT_TRUE(frame()->ExecuteCommand(33121));
    EXPECT_EQ(script.opened(CSaveMeasurementDlg::IDD), 1);
    EXPECT_EQ(question.str(), "Do you want to save Measurement" + std::to_string(number) + "?");
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
