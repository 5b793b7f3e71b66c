/*
 * Tests how the main frame writes and reads measurement setup sections: bar positions, window
 * layout, the dock-state block and long text fields. Each test starts the shell and calls the
 * frame directly with string streams instead of dialogs. It then checks the frame's state, the
 * profile store, and where the stream was left. The profile store is shared state: no
 * "ToolbarReg_" section may survive a read or write. Round trips compare the written text byte for
 * byte, so anything the reader restores must be written back identically.
 */
#include <QDockWidget>
#include <QMainWindow>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "core/SetupLines.h"
#include "core/CMeasPanelSettings.h"
#include "framework/CMDIChildWnd.h"
#include "setups/CMeasPanelBar.h"
#include "setups/CMeasSheet.h"

namespace {

// Reports whether any profile section starting with "ToolbarReg_" still exists. rfind with
// position 0 is a starts-with test, so "ToolbarReg_-Summary" counts.
bool anyDockPassageLeft()
{
    for (const std::string& s : ProfileStore::instance().SectionNames())
        if (s.rfind("ToolbarReg_", 0) == 0)
            return true;
    return false;
}

}  // namespace

TEST_F(ShellTest, MainFrameSectionWritesElevenBarsAndReadsBackByteForByte)
{
    ASSERT_TRUE(start());
    CMainFrame* f = frame();
    const CRect main = f->GetMainWindowRect();
    f->FloatControlBar(f->GetZoomBar(), CPoint{main.left + 300, main.top + 200});
    f->ShowControlBar(f->GetZoomBar(), true, false);
    f->ShowControlBar(f->GetLayoutBar(), true, false);
    f->DockControlBar(f->GetLayoutBar(), 59422);
    tavelo_test::handlePosted();

    std::ostringstream first;
    ASSERT_TRUE(f->WriteMeasSetup(first));
    const auto l = textLines(first.str());
    // More than 60 lines makes every index read below, up to 47 and back(), valid.
    ASSERT_GT(l.size(), 60u);
    EXPECT_EQ(l[0], "[ToolbarCount]\t11");
    // The nullptr slot stands for the measuring status, which has only Top and Left. Eleven bars
    // of four lines plus that pair put the guides flag at index 1 + 44 + 2 = 47.
    const char* const bars[] = {"ToolBar", "FreqResDlgBar", "PlotTypeToolBar", "ImpSelDlgBar", "MeasuringBar", "SetupDlgBar",
                                "ZoomDlgBar", "TeeListBoxDlgBar", nullptr, "TeeCommanderDlgBar", "LayoutBar", "SnapshotsDlgBar"};
    size_t at = 1;
    for (const char* bar : bars) {
        if (!bar) {
            EXPECT_EQ(l[at].rfind("[MeasuringStatus_Top]\t", 0), 0u);
            EXPECT_EQ(l[at + 1].rfind("[MeasuringStatus_Left]\t", 0), 0u);
            at += 2;
            continue;
        }
        EXPECT_EQ(l[at].rfind(std::string("[") + bar + "_Top]\t", 0), 0u) << l[at];
        EXPECT_EQ(l[at + 1].rfind(std::string("[") + bar + "_Left]\t", 0), 0u);
        EXPECT_EQ(l[at + 2].rfind(std::string("[") + bar + "_IsFloating]\t", 0), 0u);
        EXPECT_EQ(l[at + 3].rfind(std::string("[") + bar + "_IsVisible]\t", 0), 0u);
        at += 4;
    }
    EXPECT_EQ(l[at], "[Guides_EnabledFlag]\t0");
    EXPECT_EQ(l.back().rfind("[ReportMeasurementWindow]\t", 0), 0u);
    // Writing may build dock sections in the profile, but none may remain afterwards.
    EXPECT_FALSE(anyDockPassageLeft());

    // Every bar elsewhere and hidden; reading puts them back.
    for (CControlBar* bar : {static_cast<CControlBar*>(f->GetCurrentStandardToolbar()), static_cast<CControlBar*>(f->GetFreqResBar()),
                             static_cast<CControlBar*>(f->GetPlotTypeToolbar()), static_cast<CControlBar*>(f->GetImpulseSelectBar()),
                             static_cast<CControlBar*>(f->GetMeasureBar()), static_cast<CControlBar*>(f->GetSetupBar()),
                             static_cast<CControlBar*>(f->GetZoomBar()), static_cast<CControlBar*>(f->GetTeeListBoxBar()),
                             static_cast<CControlBar*>(f->GetTeeCommanderBar()), static_cast<CControlBar*>(f->GetLayoutBar()),
                             static_cast<CControlBar*>(f->GetMeasPanelBar())}) {
        // Every bar is moved and hidden so that each restored position and visibility must come
        // from the read.
        f->FloatBarAtRandomPoint(bar, 0);
        f->ShowControlBar(bar, false, false);
    }
    std::istringstream in(first.str());
    EXPECT_TRUE(f->ReadMeasSetup(in, true, false));
    tavelo_test::handlePosted();
    EXPECT_TRUE(f->GetZoomBar()->IsBarVisible());
    EXPECT_TRUE(f->GetZoomBar()->IsFloating());
    EXPECT_TRUE(f->GetLayoutBar()->IsBarVisible());
    EXPECT_EQ(f->GetLayoutBar()->GetDockBarID(), 59422u);
    EXPECT_TRUE(f->GetMeasureBar()->IsBarVisible());
    // The measuring bar was floated above; the read docks it again to the bar it was on when
    // written.
    EXPECT_EQ(f->GetMeasureBar()->GetDockBarID(), 59419u);

    std::ostringstream second;
    ASSERT_TRUE(f->WriteMeasSetup(second));
    // An identical second write shows the read restored every field the writer looks at.
    EXPECT_EQ(second.str(), first.str());
    EXPECT_FALSE(anyDockPassageLeft());
}

TEST_F(ShellTest, ALayoutCutShortKeepsWhatWasReadAndFailsTheSection)
{
    ASSERT_TRUE(start());
    std::istringstream in(
        "[WindowCount]\t3\n"
        "[WindowSize_ID]\tA\n[WindowSize_Top]\t20\n[WindowSize_Left]\t10\n[WindowSize_Width]\t300\n"
        "[WindowSize_Height]\t200\n[WindowSize_IsIconic]\t0\n[WindowSize_IsZoomed]\t0\n"
        "[WindowSize_ID]\tB\n[WindowSize_Top]\t2147483640\n[WindowSize_Left]\t0\n[WindowSize_Width]\t0\n"
        "[WindowSize_Height]\t100\n[WindowSize_IsIconic]\t1\n[WindowSize_IsZoomed]\t1\n");
    // The count says 3, but only two complete records follow; the read still returns true and
    // keeps both.
    EXPECT_TRUE(frame()->ReadWindowLayout(in));
    ASSERT_EQ(frame()->m_placements.size(), 2u);
    const CWindowPlacementEntry& a = frame()->m_placements[0];
    EXPECT_EQ(a.name, "A");
    // Width and height become right and bottom: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(CRect(a.left, a.top, a.right, a.bottom), CRect(10, 20, 310, 220));
    const CWindowPlacementEntry& b = frame()->m_placements[1];
    // Top 2147483640 plus height 100 exceeds 2147483647, so bottom stops at that limit.
    EXPECT_EQ(b.bottom, 2147483647);   // saturated, not wrapped
    EXPECT_TRUE(b.iconic && b.zoomed);
    // The layout read used up the stream, so the next section has nothing to read.
    EXPECT_FALSE(frame()->ReadMeasSetup(in, true, false));
}

TEST_F(ShellTest, DockStateBlockTouchesOnlyItsOwnProfileKeys)
{
    ASSERT_TRUE(start());
    ProfileStore& profile = ProfileStore::instance();
    // The user's own value; no block below may change it from 7.
    profile.WriteProfileInt("Tavelo", "FileNo", 7);
    // The block claims the "ToolbarReg_" profile, yet its first key names the user's "Tavelo"
    // section. The trailing "[Next]" line shows where reading stopped.
    const std::string hostile =
        "[ToolbarProfileName]\tToolbarReg_\n[AllToolbarsCount]\t2\n"
        "[ToolbarKey]\tTavelo\n[ValueCount]\t1\n[FileNo]\t3\n"
        "[ToolbarKey]\tToolbarReg_-Summary\n[ValueCount]\t1\n[Bars]\t0\n"
        "[Next]\t5\n";
    {
        std::istringstream in(hostile);
        EXPECT_TRUE(frame()->ReadDockState(in, true));
        EXPECT_EQ(ReadNextSetupInt(in), 5);   // the block is consumed whole
    }
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "FileNo", 0), 7);
    EXPECT_FALSE(anyDockPassageLeft());
    // A block naming the user's profile as its own is not trusted either.
    {
        // This time the profile name itself is "Tavelo"; the FileNo value 3 must still not land.
        std::istringstream in("[ToolbarProfileName]\tTavelo\n[AllToolbarsCount]\t1\n[ToolbarKey]\tTavelo\n[ValueCount]\t1\n"
                              "[FileNo]\t3\n");
        EXPECT_TRUE(frame()->ReadDockState(in, true));
    }
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "FileNo", 0), 7);

    // A corrupt count warns once, moves nothing, and is still consumed.
    const bool zoomVisible = frame()->GetZoomBar()->IsBarVisible();
    // Each of the 51 records is well formed and holds one value, so only the size of the count
    // sets this block apart.
    std::string many = "[ToolbarProfileName]\tToolbarReg_\n[AllToolbarsCount]\t51\n";
    for (int i = 0; i < 51; ++i)
        many += "[ToolbarKey]\tToolbarReg_-Bar" + std::to_string(i) + "\n[ValueCount]\t1\n[Visible]\t1\n";
    many += "[Next]\t6\n";
    std::istringstream in(many);
    EXPECT_TRUE(frame()->ReadDockState(in, true));
    EXPECT_EQ(ReadNextSetupInt(in), 6);
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(frame()->GetZoomBar()->IsBarVisible(), zoomVisible);
    EXPECT_FALSE(anyDockPassageLeft());
    // Cut short: false, and nothing of it is left in the profile.
    std::istringstream cut("[ToolbarProfileName]\tToolbarReg_\n[AllToolbarsCount]\t2\n[ToolbarKey]\tToolbarReg_-Bar0\n"
                           "[ValueCount]\t2\n[Visible]\t1\n");
    // Both counts say 2, but the stream ends after one key and one value.
    EXPECT_FALSE(frame()->ReadDockState(cut, true));
    EXPECT_FALSE(anyDockPassageLeft());
}

TEST_F(ShellTest, OlderBarCountsStopEarlyAndLargerOnesAreDropped)
{
    ASSERT_TRUE(start());
    // Builds a bar block with a given count and record count. The measuring status pair goes
    // before the ninth record, or after the eighth when only eight exist, which matches the
    // writer's order. The "[After]" marker follows the block.
    auto block = [](int count, int records) {
        std::string s = "[ToolbarCount]\t" + std::to_string(count) + "\n";
        for (int i = 0; i < records; ++i) {
            if (i == 8)
                s += "[MeasuringStatus_Top]\t5\n[MeasuringStatus_Left]\t5\n";
            s += "[B_Top]\t0\n[B_Left]\t0\n[B_IsFloating]\t0\n[B_IsVisible]\t0\n";
        }
        if (records == 8)
            s += "[MeasuringStatus_Top]\t5\n[MeasuringStatus_Left]\t5\n";
        return s + "[After]\t42\n";
    };
    // Counts below eleven stop early and 13 carries two records more than the frame knows. For n =
    // 13 the status pair sits after record 8 and 13 records follow.
    for (int n : {8, 9, 10, 11, 13}) {
        std::istringstream in(block(n, n));
        frame()->ReadBarPositions(in, false, false);
        // Reading 42 next proves that exactly the block was consumed, whatever the count.
        EXPECT_EQ(ReadNextSetupInt(in), 42) << n;
    }
}

TEST_F(ShellTest, LongValuesStoredByTheProgramLoadBackInEveryField)
{
    ASSERT_TRUE(start());
    CMainFrame* f = frame();
    // A deep folder and values around and beyond what a fixed line buffer would hold: each
    // must come back in its own field, and every later line in its own.
    const CString folder(("/" + std::string(1998, 'd') + "/").c_str());
    const CString caption1023(std::string(1023, 'c').c_str());
    const CString caption1024(std::string(1024, 'k').c_str());
    CMeasPanelSettings& panel = f->GetMeasPanelBar()->Settings();
    panel.folder = folder;
    panel.SetCaption(0, caption1023);
    panel.SetCaption(1, caption1024);
    // A short caption at the last index shows that fields after the long ones stay aligned.
    panel.SetCaption(9, "last");
    MeasSheetValues& sheet = f->GetMeasSheet()->Values();
    const CString presends(std::string(1023, '2').c_str());
    const CString rev(std::string(2000, '3').c_str());
    sheet.sweep.strPreSends = presends;
    sheet.general.strMaxRevTime = rev;
    sheet.scope.strAvgNo = "4";

    namespace fs = std::filesystem;
    // The setup is written both to a file and to a stream. The stream drives the round trip; the
    // file checks the stored lines at the end.
    const fs::path file = fs::path(CTaveloApp::Get()->GetSetupsFolder().c_str()) / "SetupsMeasurement" / "Long.tvm";
    ASSERT_TRUE(f->WriteMeasSetupFile(file.string().c_str()));
    std::ostringstream first;
    ASSERT_TRUE(f->WriteMeasSetup(first));

    // Every field gets a different short value, so each expected value after the read must come
    // from the stream.
    panel.folder = "x";
    for (int n = 0; n < CMeasPanelSettings::kButtons; ++n)
        panel.SetCaption(n, "y");
    sheet.sweep.strPreSends = "1";
    sheet.general.strMaxRevTime = "1";
    sheet.scope.strAvgNo = "1";
    std::istringstream in(first.str());
    ASSERT_TRUE(f->ReadMeasSetup(in, true, false));
    EXPECT_EQ(panel.folder, folder);
    EXPECT_EQ(panel.GetCaption(0), caption1023);
    EXPECT_EQ(panel.GetCaption(1), caption1024);
    // Caption 2 was never set by the test, so the read gives back the value held when written,
    // "3", not the "y" set above.
    EXPECT_EQ(panel.GetCaption(2), "3");
    EXPECT_EQ(panel.GetCaption(9), "last");
    EXPECT_EQ(sheet.sweep.strPreSends, presends);
    EXPECT_EQ(sheet.general.strMaxRevTime, rev);
    EXPECT_EQ(sheet.scope.strAvgNo, "4");
    std::ostringstream second;
    ASSERT_TRUE(f->WriteMeasSetup(second));
    EXPECT_EQ(second.str(), first.str());

    // The whole file as the program stored it, read line after line.
    std::ifstream stored(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stored.rdbuf();
    // The 2000-character folder must be stored whole on a single line under its key.
    EXPECT_NE(bytes.str().find("[Snapshots_Dir]\t" + folder.str() + "\n"), std::string::npos);
}
