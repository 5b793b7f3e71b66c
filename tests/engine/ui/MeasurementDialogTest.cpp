// The run controller: a run started by 208 through a fake device layer and synthetic
// recordings to its hand-over and status texts; a second 208, busy devices, a missing
// correction file, cancel, the retry and the level report.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/FakeEngineHost.h"
#include "engine/Resonance.h"
#include "engine/SyntheticRun.h"
#include "engine/CAdvancedOptions.h"
#include "engine/CBlockAccumulator.h"
#include "engine/DiagnosticFiles.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/CWarningDlg.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"

#include <QApplication>
#include <cmath>
#include <fstream>
#include <QKeyEvent>
#include <QWidget>

namespace {
namespace TAVELO_UNITY_ID {

// Counts every device call the controller makes. playbackResult lets a test make the playback open
// fail, and the two Post calls feed the end or abort of a run straight back into the dialog.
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
    // SendMessage runs the dialog's finish handling before this host call returns, so a synthetic
    // run ends within Run().
    void PostRunFinished() override { dialog->SendMessage(CMeasurementDialog::WM_RUN_FINISHED, 1, 4); }
    // An abort arrives as the cancel command with 1 as its last argument; a user's cancel uses 0.
    void PostRunAborted() override { dialog->SendMessage(WM_COMMAND, CMeasurementDialog::IDC_CANCEL_RUN, 1); }
    // Only pane 0 is added to the history, so tests can check the order of the main status texts.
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
    // Sets up a short sequence, two channels and a loop-back sync card. The scheduler records each
    // delay and runs the step at once, so retries happen inside the test and their delays can be
    // checked.
    MeasurementDialogTest()
    {
        useShortMls();
        settings().channelCount = 2;
        useLoopbackSyncCard();
        host.dialog = &dialog;
        EXPECT_TRUE(dialog.CreateHidden());
        dialog.SetScheduler([this](int ms, std::function<void()> step) {
            scheduled.push_back(ms);
            step();
        });
        CExcitationSpectra::Instance().Release();
    }
    // The sound-card singleton is reset by assigning a default-constructed one, since tests change
    // it.
    ~MeasurementDialogTest() override
    {
        dialog.DestroyWindow();
        CSoundCardSetup::Instance() = CSoundCardSetup();
    }

    // Sends the start command as a button click would.
    void start() { dialog.SendMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0); }

    DeviceHost host;
    CMeasurementDialog dialog;
    std::vector<int> scheduled;
};

TEST_F(MeasurementDialogTest, StartRunFinishAndHandOver)
{
    start();
    ASSERT_TRUE(dialog.IsRunActive());
    ASSERT_FALSE(host.statusHistory.empty());
    EXPECT_EQ(host.statusHistory.back(), "Recording 16-bit, 48kHz, Stereo");
    SyntheticRun run;
    // A response of 0.25 at sample 2 must show up as channel 0's peak at index 2.
    run.responses = {{0.0, 0.0, 0.25}};
    run.Run();
    EXPECT_FALSE(dialog.IsRunActive());
    ASSERT_EQ(host.channels.size(), 2u);
    EXPECT_EQ(host.records[0].averages, 4);
    const auto& r = host.channels[0];
    const auto peak = std::max_element(r.begin(), r.end()) - r.begin();
    EXPECT_EQ(peak, 2);
    // The last two pane-0 texts must be the finish message followed by the ready message.
    const std::vector<std::string> tail(host.statusHistory.end() - 2, host.statusHistory.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Measurement finished! Calculating...", "Ready for new measurement."}));
    EXPECT_EQ(host.playbackCloses, 1);
    EXPECT_TRUE(engine().excitation.empty());   // buffers freed
}

// A second start while a run is active only stops the run: one stop, and playback is still opened
// only once.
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
    // The averaging buffer of device 0, channel 0 is emptied by the cancel.
    EXPECT_TRUE(engine().averaging[0][0].empty());
    EXPECT_EQ(host.handOvers, 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(MeasurementDialogTest, BusyPlaybackDeviceAndRateHint)
{
    struct Case {
        float rate;
        bool hint;
    };
    // With playback open failing, 96 kHz adds the rate hint to the error and 44.1 kHz does not.
    // The prompts are cleared each round so exactly one message is counted.
    for (const Case k : {Case{96000.0f, true}, Case{44100.0f, false}}) {
        prompts.clear();
        settings().samplingRate = k.rate;
        host.playbackResult = 2;
        start();
        EXPECT_FALSE(dialog.IsRunActive());
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        const std::string text = prompts.asked()[0].text.str();
        EXPECT_EQ(text.rfind("There was an error opening the WAVE OUT device.", 0), 0u);
        EXPECT_EQ(text.find("Please also make sure") != std::string::npos, k.hint) << k.rate;
        // The playback error never mentions full duplex.
        EXPECT_EQ(text.find("full duplex"), std::string::npos);
    }
}

TEST_F(MeasurementDialogTest, MissingCorrectionForTheLastChannelStopsTheStart)
{
    // With correction on, three channels and files only for channels 1 and 2, the lookup of
    // channel 3 fails. The start stops before playback opens, yet one stop is still counted.
    settings().systemCorrection = true;
    settings().channelCount = 3;
    // The file names carry the 48 kHz rate of the fixture's format, as the status text of the
    // first test shows.
    host.files["corr_ch1_Fs48000.tvx"] = {1.0};
    host.files["corr_ch2_Fs48000.tvx"] = {1.0};
    start();
    EXPECT_FALSE(dialog.IsRunActive());
    EXPECT_EQ(host.playbackOpens, 0);
    EXPECT_EQ(host.stops, 1);
    ASSERT_FALSE(host.lookedUp.empty());
    EXPECT_EQ(host.lookedUp.back(), "corr_ch3_Fs48000.tvx");
}

TEST_F(MeasurementDialogTest, AbortWithRetryStartsANewAttempt)
{
    start();
    SyntheticRun run;
    // The synthetic run leaves a gap in the reported recording at 70000, which the items below
    // report as a missing end sync.
    run.reportGapAt = 70000;
    run.Run();
    EXPECT_FALSE(dialog.IsRunActive());
    EXPECT_EQ(host.items[243], "Error! Did not find end sync pulse.");
    EXPECT_EQ(host.items[244], "External noise or record/play had gaps.");
    // Two steps of 1000 ms are scheduled and run at once. They lead to one cancel and one restart,
    // with nothing handed over.
    EXPECT_EQ(scheduled, (std::vector<int>{1000, 1000}));
    ASSERT_FALSE(host.statusHistory.empty());
    EXPECT_EQ(host.statusHistory.back(), "NEW ATTEMPT WILL START, CLICK 'STOP' TO ABORT");
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(host.handOvers, 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(MeasurementDialogTest, LevelReport)
{
    // The clipping warning is dialog 557 with its "Do not show this again" box, shown while the
    // profile's "Warn Overload" is 1; a ticked box turns it to 0.
    struct Case {
        const char* name;
        float level;
        int clips;
        bool warn;
        bool tick;
        const char* status;
        int dialogs;
        int warnAfter;
    };
    // Exactly -40 dBFS still counts as low, while -39.9 is fine. A clipping status is shown even
    // with the warning off; only the dialog is skipped then.
    const Case cases[] = {
        {"exactly -40 dBFS is low", -40.0f, 0, true, false, "Warning, Low Recording Level! Increase the Volume.", 0, 1},
        {"just above is fine", -39.9f, 0, true, false, "Ready for new measurement.", 0, 1},
        {"clipping", 0.0f, 3, true, false, "Warning! To avoid signal clipping, decrease volume.", 1, 1},
        {"clipping, box ticked", 0.0f, 3, true, true, "Warning! To avoid signal clipping, decrease volume.", 1, 0},
        {"clipping, warning off", 0.0f, 3, false, false, "Warning! To avoid signal clipping, decrease volume.", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prompts.clear();
        ProfileStore::instance().WriteProfileInt("Tavelo", "Warn Overload", k.warn ? 1 : 0);
        DialogScript script;
        CString text;
        if (k.dialogs) {
            auto& steps = script.on(CWarningDlg::IDD_WARN).inspect(
                [&](CDialog& d) { d.GetDlgItemText(CWarningDlg::IDC_MESSAGE, text); });
            if (k.tick)
                steps.check(CWarningDlg::IDC_CHECK);
            steps.press(CWarningDlg::IDC_BUTTON_OK);
        }
        start();
        ASSERT_TRUE(dialog.IsRunActive());
        // Every level is set to -20 first, so the one entry set below alone decides the report.
        for (auto& d : engine().maxLevels)
            d.fill(-20.0f);
        engine().maxLevels[0][1] = k.level;
        engine().clipCounters[0][1] = k.clips;
        // The finish is sent directly, without a synthetic run, so only the levels set above are
        // reported.
        dialog.SendMessage(CMeasurementDialog::WM_RUN_FINISHED, 1, 4);
        EXPECT_EQ(host.status[0], k.status);
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        EXPECT_EQ(script.opened(CWarningDlg::IDD_WARN), k.dialogs);
        if (k.dialogs) {
            EXPECT_EQ(text.str(), "Warning: The input is clipping, you may get wrong results. Decrease the input volume "
                                  "and repeat the measurement.\n");
        }
        // The read defaults to 1. Only a ticked box turns the setting to 0; an unticked OK leaves
        // it as it was.
        EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Warn Overload", 1), k.warnAfter);
        EXPECT_TRUE(script.problems().empty());
    }
    // The profile value is put back to 1 so later tests see the warning on.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Warn Overload", 1);
}

TEST_F(MeasurementDialogTest, EscapeDuringARunCancelsIt)
{
    QKeyEvent before(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape with no run active leaves the flag false.
    QApplication::sendEvent(dialog.GetSafeHwnd(), &before);
    EXPECT_FALSE(engine().escapePressed);   // no run, no filter
    start();
    ASSERT_TRUE(dialog.IsRunActive());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.GetSafeHwnd(), &escape);
    EXPECT_TRUE(engine().escapePressed);
    // The next recorded block cancels through the frame's cancel command.
    std::vector<int> block(100, 0);
    // A block of 100 zero samples is processed. The engine sees the pending escape, issues one
    // cancel and clears the flag.
    CBlockAccumulator::Instance().ProcessRecordedBlock(block.data(), block.data(), 100, 0, 0);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_FALSE(engine().escapePressed);
}

TEST_F(MeasurementDialogTest, CommentEditsStoreTheFirstTwoComments)
{
    // Typing into the two comment edits stores the text as channel comments 0 and 1 at once,
    // without any OK.
    dialog.SetDlgItemText(CMeasurementDialog::IDC_COMMENT1, "left ear");
    dialog.SetDlgItemText(CMeasurementDialog::IDC_COMMENT2, "right ear");
    EXPECT_EQ(std::string(settings().channelComments.GetComment(0)), "left ear");
    EXPECT_EQ(std::string(settings().channelComments.GetComment(1)), "right ear");
}

TEST_F(MeasurementDialogTest, DiagnosticFilesOfARun)
{
    // Signal files are switched on for this run and off again at the end, since the options
    // singleton outlives the test.
    CAdvancedOptions::Instance().SetWriteSignalFiles(true);
    start();
    SyntheticRun run;
    run.responses = {{0.0, 0.5}};
    run.Run();
    ASSERT_EQ(host.channels.size(), 2u);
    const std::string folder = DiagnosticFolder();
    std::ifstream y1(folder + "y1.txt");
    ASSERT_TRUE(y1.good());
    int lines = 0;
    std::string line;
    while (std::getline(y1, line))
        ++lines;
    // 4095 is (1 << 12) - 1, the same length the last test expects as the sequence length for
    // order 12.
    EXPECT_EQ(lines, 4095);
    for (const char* name : {"y2.txt", "PreAvgCh1.txt", "PreAvgCh2.txt", "mlssync.txt", "REC_AVERAGE0.txt",
                             "REC_FINDSTARTSYNC1.txt"})
        EXPECT_TRUE(std::ifstream(folder + name).good()) << name;
    std::ifstream averaging(folder + "REC_AVERAGE0.txt");
    // The averaging file must hold at least one line.
    EXPECT_TRUE(std::getline(averaging, line));
    CAdvancedOptions::Instance().SetWriteSignalFiles(false);
}

TEST_F(MeasurementDialogTest, MlsRunsOfManyChannelsThroughTheController)
{
    struct Case {
        int order;
        int channels;
        int taps;
    };
    // Order 12 with 24 channels, 16 with 2 and 20 with 1. taps is the length of each resonance.
    for (const Case k : {Case{12, 24, 256}, Case{16, 2, 256}, Case{20, 1, 32}}) {
        SCOPED_TRACE(k.order);
        host.channels.clear();
        settings().mlsOrderText = CString::Formatted("%d", k.order);
        settings().channelCount = k.channels;
        start();
        ASSERT_TRUE(dialog.IsRunActive());
        SyntheticRun run;
        // Channel c: a decaying 1 kHz resonance from sample 20 + c; the last device's right
        // input is the loop-back.
        for (int c = 0; c < k.channels; ++c)
            run.responses.push_back(resonance(20 + c, k.taps, 0.02));
        run.Run();
        ASSERT_FALSE(dialog.IsRunActive());
        // With an even channel count the last channel is the loop-back, so only channels - 1 are
        // compared: 24 gives 23 and 2 gives 1. One channel gives 1.
        const int measured = k.channels % 2 == 0 ? k.channels - 1 : k.channels;
        ASSERT_EQ(host.channels.size(), static_cast<size_t>(k.channels));
        // 10^(-10/20) × 32767 is about 10361.8, and it is truncated to 10361 below.
        const double amplitude = std::pow(10.0, -10.0 / 20.0) * 32767.0;   // the MLS level
        for (int c = 0; c < measured; ++c) {
            const auto& r = host.channels[static_cast<size_t>(c)];
            const auto& h = run.responses[static_cast<size_t>(c)];
            const long peak = std::max_element(r.begin(), r.end()) - r.begin();
            EXPECT_EQ(peak, 20 + c) << "channel " << c;
            double worst = 0.0, er = 0.0, eh = 0.0;
            for (size_t i = 0; i < r.size(); ++i) {
                const double want = i < h.size() ? h[i] : 0.0;
                // Dividing by the truncated amplitude scales the recovered response back to the
                // unit response it came from.
                const double got = r[i] / std::trunc(amplitude);
                worst = std::max(worst, std::fabs(got - want));
                er += got * got;
                eh += want * want;
            }
            // The worst single-sample error must stay below 1e-3 × 0.02 = 2e-5.
            EXPECT_LT(worst, 1e-3 * 0.02) << "channel " << c;
            // The energy of the recovered response must match the given one within 0.01 dB.
            EXPECT_NEAR(10.0 * std::log10(er / eh), 0.0, 0.01) << "channel " << c;
        }
        const CChannelInfo& rec = host.records[0];
        // The stored sequence order is the sequence length: 4095 for order 12, 65535 for 16 and
        // 1048575 for 20.
        EXPECT_EQ(rec.sequenceOrder, (1 << k.order) - 1);
        EXPECT_EQ(rec.averages, 4);
        EXPECT_EQ(rec.GetMeasurementMode().str(), "MLS");
        EXPECT_EQ(CChannelInfo::GetText(rec.mlsType).str(), "A");
        EXPECT_EQ(host.status[0], "Ready for new measurement.");
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
