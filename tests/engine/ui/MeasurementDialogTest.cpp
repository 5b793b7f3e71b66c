// The run controller: a run started by 208 through a fake device layer and synthetic
// recordings to its hand-over and status texts; a second 208, busy devices, a missing
// correction file, cancel, the retry and the level report.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/FakeEngineHost.h"
#include "engine/SyntheticRun.h"
#include "engine/CExcitationSpectra.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/QtTestApp.h"

namespace {

class DeviceHost : public FakeEngineHost {
public:
    int OpenPlayback() override { ++playbackOpens; return playbackResult; }
    int OpenRecording() override { ++recordingOpens; return 0; }
    int StartDevices() override { ++starts; return 0; }
    void ClosePlayback() override { ++playbackCloses; }
    void CloseRecordingDevices() override { ++recordingCloses; }
    void RestoreMixerAfterRun() override { ++mixerRestores; }
    void StopMeasurement() override { ++stops; }
    void StartMeasurement() override { ++restarts; }
    void PostRunFinished() override { dialog->SendMessage(CMeasurementDialog::WM_RUN_FINISHED, 1, 4); }
    void PostRunAborted() override { dialog->SendMessage(WM_COMMAND, CMeasurementDialog::IDC_CANCEL_RUN, 1); }
    void SetStatusText(int pane, const CString& text) override
    {
        FakeEngineHost::SetStatusText(pane, text);
        if (pane == 0)
            statusHistory.push_back(text.str());
    }

    CMeasurementDialog* dialog = nullptr;
    int playbackResult = 0;
    int playbackOpens = 0, recordingOpens = 0, starts = 0, playbackCloses = 0, recordingCloses = 0;
    int mixerRestores = 0, stops = 0, restarts = 0;
    std::vector<std::string> statusHistory;
};

class MeasurementDialogTest : public EngineFixture {
protected:
    MeasurementDialogTest()
    {
        settings().signalType = settings().excitationType = 1;
        settings().mlsOrderText = "12";
        settings().mlsAveragesText = "4";
        settings().mlsPreSendsText = "1";
        settings().deconvolveAtEnd = true;
        settings().channelCount = 2;
        settings().loopbackSync = true;
        settings().syncMode = 3;
        host.dialog = &dialog;
        EXPECT_TRUE(dialog.CreateHidden());
        dialog.SetScheduler([this](int ms, std::function<void()> step) {
            scheduled.push_back(ms);
            step();
        });
        CExcitationSpectra::Instance().Release();
    }
    ~MeasurementDialogTest() override { dialog.DestroyWindow(); }

    void start() { dialog.SendMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0); }

    DeviceHost host;
    CMeasurementDialog dialog;
    std::vector<int> scheduled;
};

}  // namespace

TEST_F(MeasurementDialogTest, StartRunFinishAndHandOver)
{
    start();
    ASSERT_TRUE(dialog.IsRunActive());
    EXPECT_EQ(host.statusHistory.back(), "Recording 16-bit, 48kHz, Stereo");
    SyntheticRun run;
    run.responses = {{0.0, 0.0, 0.25}};
    run.Run();
    EXPECT_FALSE(dialog.IsRunActive());
    ASSERT_EQ(host.channels.size(), 2u);
    EXPECT_EQ(host.records[0].averages, 4);
    const auto& r = host.channels[0];
    const auto peak = std::max_element(r.begin(), r.end()) - r.begin();
    EXPECT_EQ(peak, 2);
    const std::vector<std::string> tail(host.statusHistory.end() - 2, host.statusHistory.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Measurement finished! Calculating...", "Ready for new measurement."}));
    EXPECT_EQ(host.playbackCloses, 1);
    EXPECT_TRUE(engine().excitation.empty());   // buffers freed
}

TEST_F(MeasurementDialogTest, SecondStartOnlyCancels)
{
    start();
    ASSERT_TRUE(dialog.IsRunActive());
    start();
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.playbackOpens, 1);
}

TEST_F(MeasurementDialogTest, CancelClosesFreesAndHandsNothingOver)
{
    start();
    SyntheticRun run;
    run.Layout();
    // The user stops the run part way.
    dialog.SendMessage(WM_COMMAND, CMeasurementDialog::IDC_CANCEL_RUN, 0);
    EXPECT_FALSE(dialog.IsRunActive());
    EXPECT_EQ(host.playbackCloses, 1);
    EXPECT_EQ(host.recordingCloses, 1);
    EXPECT_EQ(host.mixerRestores, 1);
    EXPECT_TRUE(engine().averaging[0][0].empty());
    EXPECT_EQ(host.handOvers, 0);
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(MeasurementDialogTest, BusyPlaybackDeviceAndRateHint)
{
    struct Case {
        float rate;
        bool hint;
    };
    for (const Case k : {Case{96000.0f, true}, Case{44100.0f, false}}) {
        prompts.clear();
        settings().samplingRate = k.rate;
        host.playbackResult = 2;
        start();
        EXPECT_FALSE(dialog.IsRunActive());
        ASSERT_EQ(prompts.asked().size(), 1u);
        const std::string text = prompts.asked()[0].text.str();
        EXPECT_EQ(text.rfind("There was an error opening the WAVE OUT device.", 0), 0u);
        EXPECT_EQ(text.find("Please also make sure") != std::string::npos, k.hint) << k.rate;
        EXPECT_EQ(text.find("full duplex"), std::string::npos);
    }
}

TEST_F(MeasurementDialogTest, MissingCorrectionForTheLastChannelStopsTheStart)
{
    settings().systemCorrection = true;
    settings().channelCount = 3;
    host.files["corr_ch1_Fs48000.tvx"] = {1.0};
    host.files["corr_ch2_Fs48000.tvx"] = {1.0};
    start();
    EXPECT_FALSE(dialog.IsRunActive());
    EXPECT_EQ(host.playbackOpens, 0);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.lookedUp.back(), "corr_ch3_Fs48000.tvx");
}

TEST_F(MeasurementDialogTest, AbortWithRetryStartsANewAttempt)
{
    start();
    SyntheticRun run;
    run.reportGapAt = 70000;
    run.Run();
    EXPECT_FALSE(dialog.IsRunActive());
    EXPECT_EQ(host.items[243], "Error! Did not find end sync pulse.");
    EXPECT_EQ(host.items[244], "External noise or record/play had gaps.");
    EXPECT_EQ(scheduled, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(host.statusHistory.back(), "NEW ATTEMPT WILL START, CLICK 'STOP' TO ABORT");
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(host.handOvers, 0);
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(MeasurementDialogTest, LevelReport)
{
    struct Case {
        const char* name;
        float level;
        int clips;
        bool warn;
        const char* status;
        size_t boxes;
    };
    const Case cases[] = {
        {"exactly -40 dBFS is low", -40.0f, 0, true, "Warning, Low Recording Level! Increase the Volume.", 0},
        {"just above is fine", -39.9f, 0, true, "Ready for new measurement.", 0},
        {"clipping", 0.0f, 3, true, "Warning! To avoid signal clipping, decrease volume.", 1},
        {"clipping, warning off", 0.0f, 3, false, "Warning! To avoid signal clipping, decrease volume.", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prompts.clear();
        settings().warnOverload = k.warn;
        start();
        ASSERT_TRUE(dialog.IsRunActive());
        for (auto& d : engine().maxLevels)
            d.fill(-20.0f);
        engine().maxLevels[0][1] = k.level;
        engine().clipCounters[0][1] = k.clips;
        dialog.SendMessage(CMeasurementDialog::WM_RUN_FINISHED, 1, 4);
        EXPECT_EQ(host.status[0], k.status);
        EXPECT_EQ(prompts.asked().size(), k.boxes);
    }
}
