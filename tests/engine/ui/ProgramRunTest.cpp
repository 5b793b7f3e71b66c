// A run as the program makes it: 208 to the controller, the engine's wave devices over the
// virtual loopback card (fast clock), the callback windows handing the buffers to the recording
// path, 953 back to the controller, the transform and the hand-over.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CChannelInfo.h"
#include "engine/CAdvancedOptions.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "EngineHostBase.h"
#include "engine/CWaveEngine.h"
#include "platform/PromptService.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CSoundCardSetup.h"
#include "engine/EngineFixture.h"
#include "engine/Resonance.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/QtTestApp.h"
#include "platform/LoopbackCard.h"
#include "platform/MixerDevices.h"
#include "platform/WaveDevices.h"

namespace {
namespace TAVELO_UNITY_ID {

// The program's side of the engine, with the real device layer: only the hand-over and the
// status bar are kept here.
class ProgramHost : public EngineHostBase {
public:
    ProgramHost() { CEngineHost::Install(this); }
    ~ProgramHost() override { EngineHostBase::InstallNeutral(); }
    bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* recs) override
    {
        channels.assign(static_cast<size_t>(count), {});
        records.assign(recs, recs + count);
        for (int c = 0; c < count; ++c)
            channels[static_cast<size_t>(c)].assign(samples[c], samples[c] + recs[c].length);
        return true;
    }
    void SetStatusText(int pane, const CString& text) override
    {
        if (pane == 0)
            status.push_back(text.str());
        // The user presses Stop when the second period is shown.
        if (pane == 3 && stopAt && text.str() == "No. 2" && !stopped) {
            stopped = true;
            stopAt->PostMessage(WM_COMMAND, CMeasurementDialog::IDC_CANCEL_RUN, 0);
        }
    }
    void UpdateViews(int hint) override { hints.push_back(hint); }
    void OnMeasurementFinished() override { ++finished; }
    CMeasurementDialog* stopAt = nullptr;
    bool stopped = false;
    std::vector<int> hints;
    int finished = 0;
    std::vector<std::vector<float>> channels;
    std::vector<CChannelInfo> records;
    std::vector<std::string> status;
};

class ProgramRunTest : public EngineFixture {
protected:
    ProgramRunTest()
    {
        WaveDevices::UseLoopbackOnly(true);
        MixerDevices::ResetLoopbackMixer();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CExcitationSpectra::Instance().Release();
        useShortMls();
        settings().channelCount = 2;
        useLoopbackSyncCard();
    }
    ~ProgramRunTest() override
    {
        LoopbackCard::Instance().ResetConfig();
        MixerDevices::ResetLoopbackMixer();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CExcitationSpectra::Instance().Release();
    }
    // Starts a run from the dialog and waits until it hands its responses over or gives up.
    ::testing::AssertionResult runToTheHandOver(CMeasurementDialog& dialog)
    {
        if (!dialog.CreateHidden())
            return ::testing::AssertionFailure() << "the dialog was not created";
        dialog.PostMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0);
        if (!tavelo_test::spinUntil([&] { return !host.channels.empty() || !engine().abortText.IsEmpty(); }, 20000))
            return ::testing::AssertionFailure() << "the run did not end";
        return ::testing::AssertionSuccess();
    }

    ProgramHost host;
};

TEST_F(ProgramRunTest, StartThroughTheLoopbackCardToTheHandOver)
{
    LoopbackConfig config;
    config.fastClock = true;
    const std::vector<double> h = resonance(20, 256, 0.02);
    config.channels[0].source = 0;
    config.channels[0].response = h;
    config.channels[1].source = 1;   // the loop-back
    LoopbackCard::Instance().Configure(config);

    CMeasurementDialog dialog;
    ASSERT_TRUE(runToTheHandOver(dialog));
    ASSERT_EQ(host.channels.size(), 2u) << engine().abortText.str();
    EXPECT_FALSE(dialog.IsRunActive());
    const auto& r = host.channels[0];
    const double peak = std::pow(10.0, -10.0 / 20.0) * 32767.0;
    double worst = 0.0;
    for (size_t i = 0; i < r.size(); ++i)
        worst = std::max(worst, std::fabs(r[i] / std::trunc(peak) - (i < h.size() ? h[i] : 0.0)));
    EXPECT_LT(worst, 1e-3 * 0.02);
    EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(), 20);
    ASSERT_GE(host.status.size(), 2u);
    EXPECT_EQ(host.status[host.status.size() - 2], "Measurement finished! Calculating...");
    EXPECT_EQ(host.status.back(), "Ready for new measurement.");
    EXPECT_EQ(host.records[0].averages, 4);
    dialog.DestroyWindow();
}

TEST_F(ProgramRunTest, CancelPartWayClosesTheDevicesAndHandsNothingOver)
{
    LoopbackConfig config;
    config.fastClock = true;
    config.channels[1].source = 1;
    LoopbackCard::Instance().Configure(config);
    settings().mlsAveragesText = "64";
    CMeasurementDialog dialog;
    ASSERT_TRUE(dialog.CreateHidden());
    host.stopAt = &dialog;
    dialog.PostMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return host.stopped && !dialog.IsRunActive(); }, 20000));
    EXPECT_LT(CBlockAccumulator::Instance().CompletedPeriods(0), 64);
    const CWaveEngine& w = CWaveEngine::Instance();
    EXPECT_FALSE(w.playbackOpen);
    EXPECT_FALSE(w.devices[0].open);
    EXPECT_TRUE(engine().averaging[0][0].empty());
    tavelo_test::letTimePass(100);   // messages still queued are ignored
    EXPECT_TRUE(host.channels.empty());
    dialog.DestroyWindow();
}

TEST_F(ProgramRunTest, BusyCardGivesTheWaveOutText)
{
    QueuedPrompts prompts;
    LoopbackConfig config;
    config.fastClock = true;
    LoopbackFault busy;
    busy.kind = LoopbackFault::Kind::Busy;
    busy.device = -1;
    config.faults = {busy};
    LoopbackCard::Instance().Configure(config);
    CMeasurementDialog dialog;
    ASSERT_TRUE(dialog.CreateHidden());
    dialog.SendMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0);
    EXPECT_FALSE(dialog.IsRunActive());
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text.str().rfind("There was an error opening the WAVE OUT device.", 0), 0u)
        << prompts.asked().back().text.str();
    dialog.DestroyWindow();
}

TEST_F(ProgramRunTest, SweepSingleAndMultiThroughTheCard)
{
    LoopbackConfig config;
    config.fastClock = true;
    const std::vector<double> h = resonance(20, 256, 0.1);
    config.channels[0].source = 0;
    config.channels[0].response = h;
    config.channels[1].source = 1;
    LoopbackCard::Instance().Configure(config);
    settings().signalType = settings().excitationType = 0;
    settings().sweepSpeed = 1;
    settings().sweepSequenceLength = 65536;
    settings().sweepDuration = 1.0;
    settings().sweepAveragesText = "2";
    settings().sweepPreSendsText = "1";
    settings().deconvolveAtEnd = true;

    CMeasurementDialog dialog;
    ASSERT_TRUE(runToTheHandOver(dialog));
    ASSERT_EQ(host.channels.size(), 2u) << engine().abortText.str();
    const auto& r = host.channels[0];
    EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(),
              std::max_element(h.begin(), h.end()) - h.begin());
    EXPECT_EQ(host.records[0].GetMeasurementMode().str(), "Sweep");
    EXPECT_EQ(host.records[0].averages, 2);

    // Multi: every period replaces the channels and updates the views until the user stops.
    EXPECT_EQ(host.finished, 1);
    host.channels.clear();
    host.finished = 0;
    settings().multiMode = true;
    settings().deconvolveAtEnd = false;
    host.stopAt = &dialog;
    host.stopped = false;
    dialog.PostMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return host.stopped && !dialog.IsRunActive(); }, 20000));
    EXPECT_GE(host.hints.size(), 2u);
    EXPECT_EQ(host.hints.size() % 2, 0u);
    ASSERT_EQ(host.channels.size(), 2u);
    EXPECT_EQ(host.records[0].averages, 1);
    EXPECT_EQ(host.finished, 0);
    dialog.DestroyWindow();
}

TEST_F(ProgramRunTest, SyncSwitchingRunThroughTheCard)
{
    CAdvancedOptions::Instance().SetFindSyncDuringMeasurement(false);
    CSoundCardSetup::Instance().Values().nSyncMode = 1;   // no loop-back: the starts are detected
    CSoundCardSetup::Instance().Values().bUseMLSAsSync = true;
    LoopbackConfig config;
    config.fastClock = true;
    const std::vector<double> h = resonance(20, 256, 0.02);
    config.channels[0].source = 0;
    config.channels[0].response = h;
    config.channels[0].noise = 1e-5;
    config.channels[1].source = 1;
    config.channels[1].noise = 1e-5;
    LoopbackCard::Instance().Configure(config);

    CMeasurementDialog dialog;
    ASSERT_TRUE(runToTheHandOver(dialog));
    ASSERT_EQ(host.channels.size(), 2u) << engine().abortText.str();
    // The run ends through its end pulse and hands the responses over. Where the averaged
    // periods lie against the played ones depends on when a card reports a buffer played, and
    // is not checked here.
    EXPECT_FALSE(dialog.IsRunActive());
    EXPECT_EQ(host.records[0].averages, 4);
    CAdvancedOptions::Instance().SetFindSyncDuringMeasurement(true);
    dialog.DestroyWindow();
}

// A system of known delay and gain, measured with sync switching: the averaged periods must
// all lie inside the played period group, whenever the card reports a buffer played.
TEST_F(ProgramRunTest, SyncSwitchingAveragesTheWholeGainOfTheSystem)
{
    CAdvancedOptions::Instance().SetFindSyncDuringMeasurement(false);
    // Loop-back mode with a sound-card delay of one frame: the response is not moved, so the
    // impulse stays where the averaging start puts it.
    CSoundCardSetup::Instance().Values().nSyncMode = 3;
    CSoundCardSetup::Instance().Values().iSoundCardDelay = 1;
    CSoundCardSetup::Instance().Values().bUseMLSAsSync = true;
    const int delay = 70;
    LoopbackConfig config;
    config.fastClock = true;
    config.channels[0].source = 0;
    config.channels[0].delay = delay;
    config.channels[0].gain = 0.5;
    config.channels[1].source = 1;
    LoopbackCard::Instance().Configure(config);
    const int L = 4095;   // MLS order 12
    // The period group starts after the 100-byte lead buffer (16-bit stereo), the default
    // pulse paddings (10000, 4000, 8000, 8000 frames) and two 16384-frame sync periods; the
    // averaging starts on a whole number of periods of the recording.
    const int groupStart = 100 / 4 + 10000 + 4000 + 8000 + 8000 + 2 * 16384;
    const int expectedIndex = (groupStart + delay) % L;
    const double amplitude = std::trunc(std::pow(10.0, -10.0 / 20.0) * 32767.0);
    for (int averages : {1, 4}) {
        SCOPED_TRACE(averages);
        settings().mlsAveragesText = CString::Formatted("%d", averages);
        host.channels.clear();
        CMeasurementDialog dialog;
        ASSERT_TRUE(runToTheHandOver(dialog));
        ASSERT_EQ(host.channels.size(), 2u) << engine().abortText.str();
        ASSERT_EQ(engine().playbackFormat.blockAlign, 4);
        const auto& r = host.channels[0];
        ASSERT_GT(static_cast<int>(r.size()), expectedIndex);
        const auto peak = std::max_element(r.begin(), r.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_EQ(peak - r.begin(), expectedIndex) << *peak / amplitude;
        EXPECT_NEAR(r[static_cast<size_t>(expectedIndex)] / amplitude, 0.5, 1e-3);
        EXPECT_EQ(host.records[0].averages, averages);
        dialog.DestroyWindow();
    }
    CAdvancedOptions::Instance().SetFindSyncDuringMeasurement(true);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
