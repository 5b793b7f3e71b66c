// A window's look travels with its stored post-processing setup: storing the setup writes each
// shown plot's chart file under the setup's name, and a window that takes the setup again (in
// the same run, or opened by the next start of the program) shows that chart, unmarked.
#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "plot/CPlotInfo.h"
#include "core/SetupLines.h"
#include "framework/CMDIChildWnd.h"
#include "platform/StoredPath.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

constexpr unsigned kLogAxisCommand = 32924, kStorePostProcCommand = 33012, kStoreMeasSetupCommand = 33009;
constexpr int kFrequencyResponse = 4;
// A panel colour no chart file of the program starts with.
constexpr int kPanelColour = 0x123456;

// The lines where two setups part, for a failure's message.
std::string differingLines(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string la, lb, out;
    while (std::getline(x, la) && std::getline(y, lb))
        if (la != lb)
            out += la + "  |  " + lb + "\n";
    return out;
}

class SetupChartFilesTest : public LoopbackShellTest {
protected:
    // The impulse response above the frequency response, the frequency response active.
    void frequencyPlotBelow(CPlotWindowView* v)
    {
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(1, kFrequencyResponse);
        v->m_settings.freqResponse.xAxis = 0;
        v->ApplyPlotLayout();
        v->SetActivePlot(1, false);
    }
    ChartModel& frequencyChart(CPlotWindowView* v) { return v->Plots().GetPlot(1)->Chart(); }
    static std::string chartFile(CPlotWindowView* v)
    {
        return StoredPath::Resolve(
            (CString(StoredPath::SetupsRoot()) + v->AdvancedLayoutPlotInfo(kFrequencyResponse)->GetChartFileName()).str());
    }
    void storeSetup(const char* name)
    {
        script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, name).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(kStorePostProcCommand));
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
    static bool marked(CPlotWindowView* v) { return v->GetFrameTitle().Find(" *") >= 0; }
};

TEST_F(SetupChartFilesTest, AStoredSetupBringsBackItsChartInTheSameRun)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    // The advanced layout's "Sa&ve current Chart-file when saving post-processing setup", ticked.
    v->m_settings.layout.saveChartFile = true;
    frequencyPlotBelow(v);
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    v->SetActivePlot(1, false);
    ASSERT_TRUE(frame()->ExecuteCommand(kLogAxisCommand));
    ASSERT_TRUE(frequencyChart(v).Axis(ChartAxis::Bottom)->logarithmic);
    frequencyChart(v).panel.color = kPanelColour;   // as the chart editor leaves it

    storeSetup("LogLook");
    EXPECT_EQ(v->AdvancedLayoutPlotInfo(kFrequencyResponse)->GetSelectedFile(), "LogLook");
    const std::string tee = chartFile(v);
    ASSERT_TRUE(fs::exists(tee)) << tee;
    EXPECT_NE(tee.find("LogLook.tee"), std::string::npos);
    const std::string tvq = readAll((CTaveloView::PostProcSetupsFolder() + "LogLook.tvq").str());
    EXPECT_NE(tvq.find("[PlotOpt_SaveTeeOnSavePlotSetup]\t1\n"), std::string::npos);
    EXPECT_NE(tvq.find("[PlotInfo_SelectedFile]\tLogLook\n[PlotInfo_Name]\tFrequency Response - Spectrum\n"),
              std::string::npos);
    EXPECT_FALSE(marked(v));

    // The user changes the look, then takes the stored setup again.
    ASSERT_TRUE(frame()->ExecuteCommand(kLogAxisCommand));
    frequencyChart(v).panel.color = 0;
    ASSERT_FALSE(frequencyChart(v).Axis(ChartAxis::Bottom)->logarithmic);
    v->LoadPostProcessingSetup("LogLook", false, true);
    EXPECT_TRUE(frequencyChart(v).Axis(ChartAxis::Bottom)->logarithmic);
    EXPECT_EQ(frequencyChart(v).panel.color, kPanelColour);
    v->CheckSetupModifiedNow();
    EXPECT_FALSE(marked(v)) << v->GetFrameTitle().str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// A chart file that cannot be written is reported and leaves nothing half written; the setup
// itself is stored.
TEST_F(SetupChartFilesTest, AChartFileThatCannotBeWrittenIsReported)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->m_settings.layout.saveChartFile = true;
    frequencyPlotBelow(v);
    // The chart folder of the frequency response is taken by a file.
    CPlotInfo probe = *v->AdvancedLayoutPlotInfo(kFrequencyResponse);
    probe.SetSelectedFile("Blocked");
    const fs::path tee = StoredPath::Resolve((CString(StoredPath::SetupsRoot()) + probe.GetChartFileName()).str());
    fs::remove_all(tee.parent_path());
    fs::create_directories(tee.parent_path().parent_path());
    writeAll(tee.parent_path(), "not a folder");
    prompts.queue(IDOK);
    storeSetup("Blocked");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str().rfind("The file ", 0), 0u) << prompts.asked()[0].text.str();
    EXPECT_NE(prompts.asked()[0].text.str().find("could not be written"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(tee.parent_path()));
    EXPECT_TRUE(fs::exists((CTaveloView::PostProcSetupsFolder() + "Blocked.tvq").str()));
    fs::remove(tee.parent_path());
}

// The measurement setup lists the window; the program ends and starts again on that setup: the
// window opens from its stored setup with the chart stored beside it, unmarked.
TEST_F(SetupChartFilesTest, TheNextStartOpensTheListedWindowWithItsChart)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->m_settings.layout.saveChartFile = true;
    frequencyPlotBelow(v);
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    v->SetActivePlot(1, false);
    ASSERT_TRUE(frame()->ExecuteCommand(kLogAxisCommand));
    frequencyChart(v).panel.color = kPanelColour;
    storeSetup("LogLook");
    // The upper plot active again: a window opens with its first plot active, and the active
    // plot's type is part of what the mark compares.
    v->SetActivePlot(0, false);
    script.on(CStoreSetupDlg::IDD)
        .press(CStoreSetupDlg::IDC_MORE)
        .set(CStoreSetupDlg::IDC_NAME, "Room_Log")
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .set(CStoreSetupDlg::IDC_POSTPROC_NAME, "LogLook")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kStoreMeasSetupCommand));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    CString windows;
    ASSERT_TRUE(GetSetupKeyValue(frame()->GetMeasSetupPath("Room_Log"), "[OpenWindowsOnStartup]", windows));
    // One window: the store lists it under the name its setup was stored with now.
    ASSERT_FALSE(windows.IsEmpty());
    ASSERT_EQ(windows.Find("|"), -1) << windows.str();
    ASSERT_TRUE(fs::exists((CTaveloView::PostProcSetupsFolder() + windows + ".tvq").str()));
    EXPECT_EQ(v->AdvancedLayoutPlotInfo(kFrequencyResponse)->GetSelectedFile(), windows);

    // The look changes before the end: the stored setup, not the last look, comes back.
    v->SetActivePlot(1, false);
    ASSERT_TRUE(frame()->ExecuteCommand(kLogAxisCommand));
    frequencyChart(v).panel.color = 0;
    // The run's measurement goes from memory, so that the end asks nothing about it.
    prompts.queue(IDYES);
    ASSERT_TRUE(frame()->ExecuteCommand(33163));
    const size_t askedBefore = prompts.asked().size();
    frame()->SendMessage(WM_CLOSE);
    for (size_t k = askedBefore; k < prompts.asked().size(); ++k)
        ADD_FAILURE() << "asked: " << prompts.asked()[k].text.str();
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_FALSE(frame() && frame()->IsWindow()) << "the program did not end";
    app.reset();
    QApplication::processEvents();

    ASSERT_TRUE(start({"/M", "Room_Log"}));
    CPlotWindowView* again = nullptr;
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* w = dynamic_cast<CPlotWindowView*>(child->GetActiveView()); w && w->GetSetupName() == windows)
            again = w;
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->PlotTypeSettings().GetPlotType(1), kFrequencyResponse);
    EXPECT_TRUE(frequencyChart(again).Axis(ChartAxis::Bottom)->logarithmic);
    EXPECT_EQ(frequencyChart(again).panel.color, kPanelColour);
    again->CheckSetupModifiedNow();
    EXPECT_FALSE(marked(again)) << again->GetFrameTitle().str() << "\n"
                                << differingLines(readAll(again->GetStoredSetupPath().str()),
                                                  readAll(again->GetTempSetupPath("temp").str()));
    grabScreen("setup_chart_after_restart.png");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
