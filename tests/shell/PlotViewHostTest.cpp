// The program's answers to its plot windows: the host the application installs at start-up
// reaches the real main frame and application, and the plot windows' dialogs open through the
// program's registered runners.
#include "ShellFixture.h"

#include <QCursor>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

#include "app/PlotDialogRunners.h"
#include "framework/AfxConstants.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CStatusBar.h"
#include "plotsettings/CSmoothingSettingsDlg.h"
#include "shell/CLinkedMeasurements.h"
#include "shell/CPlotWindowView.h"
#include "shell/CShellPlotViewHost.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

class PlotViewHostTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        realDocument = true;
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kSmoothingSettings, nullptr);
    }
    CPlotWindowView* activeView() const
    {
        CMDIChildWnd* child = frame()->MDIGetActive();
        return child ? dynamic_cast<CPlotWindowView*>(child->GetActiveView()) : nullptr;
    }
};

TEST_F(PlotViewHostTest, TheProgramsHostAnswersFromTheMainFrameAndTheApplication)
{
    ASSERT_TRUE(start());
    PlotViewHost& host = PlotViewHost::Current();
    ASSERT_NE(dynamic_cast<CShellPlotViewHost*>(&host), nullptr);
    CPlotWindowView* view = activeView();
    ASSERT_NE(view, nullptr);

    // The view the application calls active is the plot window's.
    EXPECT_EQ(host.GetActiveView(), view);
    EXPECT_EQ(static_cast<CWnd*>(view), app->GetActiveView());

    host.SetStatusText("Calculating curves...");
    EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0), "Calculating curves...");
    EXPECT_EQ(host.SetupsFolder(), app->GetSetupsFolder());

    // The option lives in the main frame, where the options dialog keeps it.
    frame()->m_nDisplayOverlaySettingsBeforePlot = 0;
    EXPECT_FALSE(host.OverlaySettingsBeforePlot());
    host.SetOverlaySettingsBeforePlot(true);
    EXPECT_EQ(frame()->m_nDisplayOverlaySettingsBeforePlot, 1);
    // Whether setups carry the measurements in memory is the main frame's link with the
    // measurement setup, as the setup dialog sets it.
    ASSERT_GT(frame()->m_keptMiddle.size(), CLinkedMeasurements::kRun);
    for (bool on : {true, false}) {
        CLinkedMeasurements::SetOn(frame()->m_keptMiddle[CLinkedMeasurements::kRun], on);
        EXPECT_EQ(host.SetupsIncludeMeasurements(), on);
    }

    // Nested waits show the wait cursor until the last one ends; an extra end changes nothing.
    host.BeginWaitCursor();
    host.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    host.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    host.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "someone else's cursor stays";
    QApplication::restoreOverrideCursor();

    // Gone with the application: nothing answers, and a call then stops the program, naming
    // what was missing, rather than going unanswered.
    app.reset();
    EXPECT_EQ(PlotViewHost::Installed(), nullptr);
    EXPECT_DEATH(PlotViewHost::Current(), "PlotViewHost");
}

TEST_F(PlotViewHostTest, ClosingAViewClosesItsWindowAndLeavesTheProgramRunning)
{
    ASSERT_TRUE(start());
    app->OnWindowNew();
    tavelo_test::handlePosted();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    CPlotWindowView* view = activeView();
    ASSERT_NE(view, nullptr);
    CMDIChildWnd* other = app->GetMainDocumentFrames().front();
    ASSERT_NE(other->GetActiveView(), view);

    PlotViewHost::Current().CloseView(*view);
    tavelo_test::spinUntil([this] { return app->GetMainDocumentFrames().size() == 1; }, 2000);
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 1u);
    EXPECT_EQ(app->GetMainDocumentFrames().front(), other);
    EXPECT_TRUE(frame()->GetSafeHwnd()->isVisible()) << "the main frame stays open";
}

TEST_F(PlotViewHostTest, TheSmoothingDialogOpensForTheChosenRecordAndOkKeepsItsValues)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* view = activeView();
    ASSERT_NE(view, nullptr);
    using D = CSmoothingSettingsDlg;
    EXPECT_TRUE(CTaveloView::HasDialog(D::IDD));

    // OK on the phase record: its values change, the others keep theirs.
    bool powerShown = true;
    script.on(D::IDD)
        .inspect([&](CDialog& d) { powerShown = d.GetDlgItem(D::IDC_POWER_SMOOTHING)->IsWindowVisible(); })
        .set(D::IDC_FRACTION, "3")
        .set(D::IDC_POINTS, "8")
        .press(IDOK);
    EXPECT_EQ(view->RunDialog(D::IDD, 1), IDOK);
    EXPECT_FALSE(powerShown) << "only the frequency response smooths powers";
    EXPECT_EQ(view->m_settings.phase.smoothing.fraction, "3");
    EXPECT_EQ(view->m_settings.phase.smoothing.pointsPerBandwidth, "8");
    EXPECT_EQ(view->m_settings.freqResponse.smoothing.fraction, "1");
    EXPECT_EQ(view->m_settings.groupDelay.smoothing.fraction, "1");
    EXPECT_EQ(view->m_settings.waterfall.smoothing.fraction, "1");

    // The dialog opens with the record's values; Cancel leaves the record as it was.
    CString shown;
    script.on(D::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(D::IDC_FRACTION, shown); })
        .set(D::IDC_FRACTION, "5")
        .press(IDCANCEL);
    EXPECT_EQ(view->RunDialog(D::IDD, 1), IDCANCEL);
    EXPECT_EQ(shown, "3");
    EXPECT_EQ(view->m_settings.phase.smoothing.fraction, "3");

    // The frequency response's record, with its power smoothing shown.
    script.on(D::IDD)
        .inspect([&](CDialog& d) { powerShown = d.GetDlgItem(D::IDC_POWER_SMOOTHING)->IsWindowVisible(); })
        .check(D::IDC_POWER_SMOOTHING)
        .press(IDOK);
    EXPECT_EQ(view->RunDialog(D::IDD, 0), IDOK);
    EXPECT_TRUE(powerShown);
    EXPECT_EQ(view->m_settings.freqResponse.smoothing.powerSmoothing, 1);
    EXPECT_EQ(view->m_settings.phase.smoothing.powerSmoothing, 0);

    // A record the dialog has not: nothing opens.
    EXPECT_EQ(view->RunDialog(D::IDD, 4), IDCANCEL);
    EXPECT_EQ(script.opened(D::IDD), 3);
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
}

// A picture of the program with a plot window's smoothing dialog open over it (the whole screen,
// so the dialog is seen in its place over the main frame).
TEST_F(PlotViewHostTest, SmoothingDialogScreenshot)
{
    const char* path = std::getenv("TAVELO_SCREENSHOT");
    if (!path || !*path)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT to a file name to save a picture";
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* view = activeView();
    ASSERT_NE(view, nullptr);
    bool saved = false;
    script.on(CSmoothingSettingsDlg::IDD)
        .inspect([&](CDialog& d) {
            tavelo_test::letTheScreenDraw(500);
            QWidget* top = d.m_hWnd;
            QPixmap picture = top->screen() ? top->screen()->grabWindow(0) : QPixmap();
            if (picture.isNull() || picture.size().isEmpty())
                picture = top->grab();
            saved = picture.save(QString::fromUtf8(path));
        })
        .press(IDCANCEL);
    view->RunDialog(CSmoothingSettingsDlg::IDD, 0);
    EXPECT_TRUE(saved);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
