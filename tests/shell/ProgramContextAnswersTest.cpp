// What the measurement data ask of the running program, seen where the user meets it: a number
// list opened as a measurement takes the settings' sampling rate, an unsaved run is named by the
// setup's initial curve title and its number (which Text Refreshing shows and sets), and plotting
// a signal of unknown type in the "Automatic" scope mode asks about it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "plotsettings/CRefreshTextDlg.h"
#include "core/CChannelInfo.h"
#include "core/ScopeSettings.h"
#include "view/CTaveloView.h"

// The record keeps the rate as a float: a rate typed beyond its range, or too small for it, is
// no rate there and leaves the usual 48 kHz, never an infinite or zero rate.
TEST_F(LoopbackShellTest, ANumberListOpensAtTheSettingsSamplingRate)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    const std::string path = AppFolders::dataDir() + "/numbers.txt";
    std::ofstream(path) << "0.1\n0.5\n-0.25\n0.0\n0.125\n";
    struct Case {
        const char* fs;
        float expected;
    };
    for (const Case& c : {Case{"44100", 44100.0f}, Case{"1e39", 48000.0f}, Case{"1e-50", 48000.0f},
                          Case{"abc", 48000.0f}}) {
        SCOPED_TRACE(c.fs);
        frame()->GetMeasSheet()->Values().general.strFs = c.fs;
        // "You have opened a text-file..." Yes: as a measurement.
        prompts.queue(IDYES);
        document()->OpenMeasurementFile(path.c_str());
        const CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_EQ(m->GetChannelCount(), 1);
        EXPECT_EQ(m->GetChannelInfo(0).samplingFrequency, c.expected);
        EXPECT_EQ(m->GetData(0).numel(), 5);
    }
}

TEST_F(LoopbackShellTest, AnUnsavedRunIsNamedByTheSetupsInitialCurveTitle)
{
    // Runs are numbered for the whole program: a fresh start counts from nothing, as the
    // earlier tests of this process have not.
    CMeasurement::ResetSequenceCounter();
    ASSERT_TRUE(start());
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 0;
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    const CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_FALSE(m->IsSaved());
    // The setup's "Legend_strInitCurveTitle" of a new user is "Meas."; the first run is 1.
    EXPECT_EQ(m->GetChannelTitle(0).str(), "Meas.1");
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelTitle(0).str(), "Meas.2");
}

// Text Refreshing's "Initial curve name:" is the same value: it shows the name new measurements
// get, and OK renames them, the curves drawn already and the runs to come, in the setup too.
TEST_F(LoopbackShellTest, TheInitialCurveNameOfTextRefreshingNamesTheRuns)
{
    RegisterPlotDialogRunners();   // as the program does at start
    CMeasurement::ResetSequenceCounter();
    ASSERT_TRUE(start());
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 0;
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    auto legendHas = [&](const std::string& name) {
        const ChartModel& chart = view()->Plots().GetPlot(0)->Chart();
        for (int i = 0; i < chart.SeriesCount(); ++i)
            if (chart.Series(i)->title.str().find(name) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(legendHas("Meas.1"));

    CString shown;
    script.on(CRefreshTextDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CRefreshTextDlg::IDC_INITIAL_NAME, shown); })
        .set(CRefreshTextDlg::IDC_INITIAL_NAME, "Run.")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33049));   // Plot, Layout > Text Refreshing...
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
    EXPECT_EQ(shown, "Meas.");
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelTitle(0).str(), "Run.1");
    EXPECT_TRUE(legendHas("Run.1")) << "the curve drawn keeps its old name";
    EXPECT_FALSE(legendHas("Meas.1"));
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelTitle(0).str(), "Run.2");
    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
    EXPECT_NE(os.str().find("\n[Legend_strInitCurveTitle]\tRun.\n"), std::string::npos);

    // A setup's name is what the field shows next.
    std::string text = os.str();
    const size_t at = text.find("[Legend_strInitCurveTitle]\tRun.");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("[Legend_strInitCurveTitle]\tRun.").size(), "[Legend_strInitCurveTitle]\tTake");
    const std::string path = frame()->GetMeasSetupPath("Takes").str();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    frame()->LoadMeasSetupByName("Takes", false, false);
    script.on(CRefreshTextDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CRefreshTextDlg::IDC_INITIAL_NAME, shown); })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33049));
    EXPECT_EQ(shown, "Take");

    // The name holds fifty characters at most: a setup's longer one is cut to its first fifty,
    // which the field shows and its OK takes without a word, and the setup stores them.
    const std::string fifty = "Loudspeaker in room 4, near field, take at 1 m, ch";
    ASSERT_EQ(fifty.size(), 50u);
    text = os.str();
    text.replace(text.find("[Legend_strInitCurveTitle]\tRun."), std::string("[Legend_strInitCurveTitle]\tRun.").size(),
                 "[Legend_strInitCurveTitle]\t" + fifty + "annel 2 of 2");
    std::ofstream(frame()->GetMeasSetupPath("Long name").str(), std::ios::binary) << text;
    frame()->LoadMeasSetupByName("Long name", false, false);
    EXPECT_EQ(frame()->GetInitialCurveTitle().str(), fifty);
    prompts.clear();
    script.on(CRefreshTextDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CRefreshTextDlg::IDC_INITIAL_NAME, shown); })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33049));
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
    EXPECT_EQ(shown.str(), fifty);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    std::ostringstream stored;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(stored));
    EXPECT_NE(stored.str().find("\n[Legend_strInitCurveTitle]\t" + fifty + "\n"), std::string::npos);
}

TEST_F(LoopbackShellTest, AnUnknownSignalInTheAutomaticScopeModeIsAskedAboutByItsTitle)
{
    ASSERT_TRUE(start());
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 0;
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CMeasurement* m = document()->GetCurrentMeasurement();
    auto* plotView = dynamic_cast<CTaveloView*>(view());
    ASSERT_NE(plotView, nullptr);
    plotView->Settings().freqDomain.scope.scopeMode = 2;   // "Automatic"
    // A signal of unknown type, as a foreign file brings it.
    CChannelInfo& record = m->GetChannelInfo(0);
    CChannelInfo::SetText(record.measurementMode, "Unknown");
    record.sourceKind = 0;
    prompts.clear();
    prompts.queue(IDYES);
    // Plotting it needs its type: the user is asked once, and Yes keeps "Stationary" with it.
    ASSERT_TRUE(plotView->RefreshAllPlots(true));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    const std::string title = m->GetChannelTitle(0).str();
    EXPECT_NE(prompts.asked()[0].text.str().find("the measurement named '" + title + "'"), std::string::npos)
        << prompts.asked()[0].text.str();
    EXPECT_EQ(std::string(m->GetChannelInfo(0).GetMeasurementMode().c_str()), "Stationary");
    EXPECT_FALSE(m->GetChannelInfo(0).impulseResponse);
}
