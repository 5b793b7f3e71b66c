// The measurement panel in the running program: a loopback run frozen on a button with
// Ctrl+Alt+digit, Ctrl+digit hiding and showing it again, and the panel's lines in the setup.
// With TAVELO_SCREENSHOT set (tools/screenshot_meas_panel.sh, under Xvfb) the screen is saved.
#include <gtest/gtest.h>

#include <QDockWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "LoopbackFixture.h"
#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "framework/CDC.h"
#include "platform/StoredPath.h"
#include "setups/CMeasPanelBar.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/CMeasurementPanelOptionsDlg.h"
#include "setups/CResetButtonsDlg.h"
#include "platform/ProfileStore.h"
#include "shell/CPlotWindowView.h"

namespace {
namespace TAVELO_UNITY_ID {

class MeasPanelEndToEndTest : public LoopbackShellTest {
protected:
    // With TAVELO_SCREENSHOT_DIR set, the screen as it is now.
    void grab(const char* name)
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/" + name));
    }
    int snapshotSeries(int n) const
    {
        int count = 0;
        for (int p = 0; p < view()->Plots().GetCount(); ++p) {
            CPlot* plot = view()->Plots().GetPlot(p);
            for (int i = 0; i < plot->Chart().SeriesCount(); ++i) {
                const CChannelRef c = plot->GetCurve(i);
                count += c.measurement && c.measurement->snapshotNumber == n;
            }
        }
        return count;
    }
};

TEST_F(MeasPanelEndToEndTest, ALoopbackRunFrozenOnAButtonIsHiddenAndShownByCtrlDigit)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    CMeasPanelBar* panel = frame()->GetMeasPanelBar();
    // Toolbars > Measurement Panel.
    if (!panel->IsWindowVisible()) {
        ASSERT_TRUE(frame()->ExecuteCommand(59436));
    }
    tavelo_test::handlePosted();
    EXPECT_TRUE(panel->IsWindowVisible());
    // Captions from a setup that would name folders become plain file names.
    panel->Settings().SetCaption(1, "L/R");
    panel->UpdateCaptions();
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CMeasurement* run = document()->GetCurrentMeasurement();
    ASSERT_EQ(run->snapshotNumber, -1);

    // Ctrl+Alt+2 freezes the run on button 2 (the question turned off, as its check box does).
    ProfileStore::instance().WriteProfileInt("Tavelo", "Ask if assign", 0);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Alt+2"));
    tavelo_test::handlePosted();
    const std::string file = StoredPath::SetupsRoot() + "MeasurementPanel/L R.tvx";
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(std::string(panel->Settings().GetFileName(1)), "L R.tvx");
    EXPECT_EQ(run->snapshotNumber, 1);
    EXPECT_TRUE(panel->IsPressed(1));
    EXPECT_GT(snapshotSeries(1), 0);
    // The snapshot's curves carry the button's caption in the legend.
    CPlot* plot = view()->Plots().GetPlot(0);
    ASSERT_GT(plot->Chart().SeriesCount(), 0);
    EXPECT_EQ(plot->Chart().Series(0)->title.str().rfind("L/R", 0), 0u) << plot->Chart().Series(0)->title.str();

    // Ctrl+2 releases the button and its curves leave the plots; again, they come back.
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+2"));
    tavelo_test::handlePosted();
    EXPECT_FALSE(panel->IsPressed(1));
    EXPECT_EQ(snapshotSeries(1), 0);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+2"));
    tavelo_test::handlePosted();
    EXPECT_TRUE(panel->IsPressed(1));
    EXPECT_GT(snapshotSeries(1), 0);

    // The panel's lines stand in the setup the frame writes, and read back into the panel.
    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetup(os));
    const std::string text = os.str();
    EXPECT_NE(text.find("[Snapshots_Caption]\t1\n[Snapshots_Caption]\tL/R\n"), std::string::npos);
    EXPECT_NE(text.find("[SnapshotsBar_FilenameCount]\t10\n[SnapshotsBar_Filename]\t\n[SnapshotsBar_Filename]\tL R.tvx\n"),
              std::string::npos);
    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(path)));
    }
    panel->Settings().SetFileName(1, "");
    std::istringstream is(text);
    ASSERT_TRUE(frame()->ReadMeasSetup(is, false, true));
    EXPECT_EQ(std::string(panel->Settings().GetFileName(1)), "L R.tvx");
    EXPECT_EQ(std::string(panel->Settings().GetCaption(1)), "L/R");
}

TEST_F(MeasPanelEndToEndTest, TheStripTakesTheSnapshotColourAndTheOptionsAndResetLetGoOfIt)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    CMeasPanelBar* panel = frame()->GetMeasPanelBar();
    ASSERT_TRUE(frame()->ExecuteCommand(59436));
    tavelo_test::handlePosted();
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CMeasurement* run = document()->GetCurrentMeasurement();
    ProfileStore::instance().WriteProfileInt("Tavelo", "Ask if assign", 0);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Alt+3"));
    tavelo_test::handlePosted();
    ASSERT_EQ(run->snapshotNumber, 2);
    // Button 3's strip is drawn in curve style 9 of the window, the others keep the desktop's face.
    EXPECT_EQ(panel->Strip(2).GetFaceColor(), static_cast<COLORREF>(view()->GetCurveStyle(8).color));
    EXPECT_EQ(panel->Strip(0).GetFaceColor(), GetSysColor(COLOR_BTNFACE));

    // "..." with button 3 renamed: after Yes the button lets go of its file, and the measurement
    // of its tag, so it can be frozen again.
    script.on(CMeasurementPanelOptionsDlg::IDD)
        .inspect([this](CDialog&) { grab("meas-panel-options.png"); })
        .set(CMeasurementPanelOptionsDlg::IDC_FIRST_CAPTION + 2, "Sofa")
        .press(IDOK);
    prompts.queue(IDYES);
    panel->SendMessage(WM_COMMAND, CMeasPanelBar::IDC_OPTIONS, 0);
    tavelo_test::handlePosted();
    EXPECT_EQ(script.opened(CMeasurementPanelOptionsDlg::IDD), 1);
    EXPECT_TRUE(panel->Settings().GetFileName(2).IsEmpty());
    EXPECT_EQ(run->snapshotNumber, -1);
    EXPECT_EQ(snapshotSeries(2), 0);
    EXPECT_EQ(panel->Strip(2).GetFaceColor(), GetSysColor(COLOR_BTNFACE));
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Alt+3"));
    tavelo_test::handlePosted();
    EXPECT_EQ(run->snapshotNumber, 2);
    EXPECT_TRUE(std::filesystem::exists(StoredPath::SetupsRoot() + "MeasurementPanel/Sofa.tvx"));

    // "Del" on the pressed buttons: released, curves gone, tags and file names cleared, files kept.
    script.on(CResetButtonsDlg::IDD)
        .inspect([this](CDialog&) { grab("meas-panel-reset.png"); })
        .select(CResetButtonsDlg::IDC_SCOPE, CResetButtonsDlg::PressedButtons)
        .press(IDOK);
    panel->SendMessage(WM_COMMAND, CMeasPanelBar::IDC_REMOVE, 0);
    tavelo_test::handlePosted();
    EXPECT_EQ(script.opened(CResetButtonsDlg::IDD), 1);
    EXPECT_FALSE(panel->IsPressed(2));
    EXPECT_TRUE(panel->Settings().GetFileName(2).IsEmpty());
    EXPECT_EQ(run->snapshotNumber, -1);
    EXPECT_EQ(snapshotSeries(2), 0);
    EXPECT_TRUE(std::filesystem::exists(StoredPath::SetupsRoot() + "MeasurementPanel/Sofa.tvx"));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
}

TEST_F(MeasPanelEndToEndTest, WhileTheTasksPlotInAllWindowsAClickDrawsInEveryWindowWithTheOverlayOffForIt)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CPlotWindowView* first = view();
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window on the document
    CPlotWindowView* second = view();
    ASSERT_NE(first, second);
    CMeasPanelBar* panel = frame()->GetMeasPanelBar();
    // Toolbars > Measurement Panel: it comes up inside the main window.
    if (!panel->IsWindowVisible()) {
        ASSERT_TRUE(frame()->ExecuteCommand(59436));
    }
    tavelo_test::handlePosted();
    if (panel->IsFloating()) {
        const QRect bar = panel->GetDockWidget()->frameGeometry();
        const CRect main = frame()->GetMainWindowRect();
        // A panel wider than the main window starts at its left edge.
        QRect inside(main.left, main.top, main.Width(), main.Height());
        if (bar.width() > inside.width())
            inside.setWidth(bar.width());
        EXPECT_TRUE(inside.contains(bar))
            << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height() << " in " << main.left << ","
            << main.top << " " << main.Width() << "x" << main.Height();
    }
    auto seriesOf = [](CPlotWindowView* v, int n) {
        int count = 0;
        for (int p = 0; p < v->Plots().GetCount(); ++p) {
            CPlot* plot = v->Plots().GetPlot(p);
            for (int i = 0; i < plot->Chart().SeriesCount(); ++i) {
                const CChannelRef c = plot->GetCurve(i);
                count += c.measurement && c.measurement->snapshotNumber == n;
            }
        }
        return count;
    };
    // The active window overlays; the click sees the option off and leaves it on again.
    second->m_bEraseBeforePlot = false;
    std::vector<bool> overlayOffDuringClick;
    auto show = panel->showSnapshot;
    panel->showSnapshot = [&](int n) {
        overlayOffDuringClick.push_back(second->m_bEraseBeforePlot);
        return show(n);
    };

    ProfileStore::instance().WriteProfileInt("Tavelo", "Ask if assign", 0);
    frame()->GetMeasTasksDlg().m_nPlotting = 2;   // "Plot in all windows"
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Alt+4"));
    tavelo_test::handlePosted();
    ASSERT_TRUE(panel->IsPressed(3));
    // Released: the snapshot leaves both windows; pressed again: it is drawn in both.
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+4"));
    tavelo_test::handlePosted();
    EXPECT_EQ(seriesOf(first, 3), 0);
    EXPECT_EQ(seriesOf(second, 3), 0);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+4"));
    tavelo_test::handlePosted();
    EXPECT_GT(seriesOf(first, 3), 0);
    EXPECT_GT(seriesOf(second, 3), 0);
    ASSERT_EQ(overlayOffDuringClick.size(), 1u);
    EXPECT_TRUE(overlayOffDuringClick[0]);
    EXPECT_FALSE(second->m_bEraseBeforePlot);

    // "Plot in active window": only the active window takes the snapshot out and puts it back.
    frame()->GetMeasTasksDlg().m_nPlotting = 1;
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+4"));
    tavelo_test::handlePosted();
    EXPECT_EQ(seriesOf(second, 3), 0);
    EXPECT_GT(seriesOf(first, 3), 0);
    grab("meas-panel-two-windows.png");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
