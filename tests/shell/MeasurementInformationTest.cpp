// "Measurement > Information..." of the plot window through the program's main frame: offered only
// while the active plot shows a measurement, opening the information dialog on the measured
// channel, and telling the user when there is no measurement to describe.
#include <QAction>
#include <algorithm>

#include "LoopbackFixture.h"
#include "core/CChannelRef.h"
#include "core/ui/CMeasurementInfoDlg.h"
#include "framework/AfxFrameResources.h"
#include "framework/CDialog.h"

namespace {

constexpr unsigned kInformation = 32891;

class MeasurementInformationTest : public LoopbackShellTest {
protected:
    bool enabled(unsigned id)
    {
        frame()->UpdateAllCommandUI();
        return frame()->IsCommandEnabled(id);
    }
};

}  // namespace

TEST_F(MeasurementInformationTest, OfferedAfterARunAndShowsTheMeasuredChannel)
{
    ASSERT_TRUE(start());
    const std::vector<unsigned> plotMenu = AfxMenuCommandIds(*AfxFindMenu(129));
    ASSERT_NE(std::find(plotMenu.begin(), plotMenu.end(), kInformation), plotMenu.end());

    // A fresh plot window has nothing to describe.
    EXPECT_FALSE(enabled(kInformation));
    EXPECT_FALSE(frame()->ExecuteCommand(kInformation));
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 0);

    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_NE(view()->GetActivePlotChannel().measurement, nullptr);
    EXPECT_TRUE(enabled(kInformation));

    std::vector<CString> lines;
    script.on(CMeasurementInfoDlg::IDD)
        .inspect([&](CDialog& dlg) { lines = static_cast<CMeasurementInfoDlg&>(dlg).GetLines(); })
        .press(IDOK);
    const size_t asked = prompts.asked().size();
    ASSERT_TRUE(frame()->ExecuteCommand(kInformation));
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 1);
    EXPECT_FALSE(lines.empty()) << "the dialog opens on the measured channel";
    EXPECT_EQ(prompts.asked().size(), asked) << "nothing to complain about with a measurement";
    // The window is still there and still offers the command.
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(enabled(kInformation));

    // Called with the routed channel, the frame answers 1 whether the user cancels or not.
    script.on(CMeasurementInfoDlg::IDD).press(IDCANCEL);
    EXPECT_EQ(frame()->ShowMeasurementInfo(view()->GetActivePlotChannel()), 1);
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 2);
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
}

TEST_F(MeasurementInformationTest, WithoutAMeasurementTheUserIsToldAndNoDialogOpens)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    ASSERT_EQ(view()->GetActivePlotChannel().measurement, nullptr);
    const size_t asked = prompts.asked().size();
    EXPECT_EQ(frame()->ShowMeasurementInfo(view()->GetActivePlotChannel()), 0);
    ASSERT_EQ(prompts.asked().size(), asked + 1);
    EXPECT_EQ(prompts.asked().back().text.str(), "No active measurement available.");
    EXPECT_EQ(script.opened(CMeasurementInfoDlg::IDD), 0);
}
