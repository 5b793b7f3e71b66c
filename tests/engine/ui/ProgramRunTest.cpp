// A run as the program makes it: 208 to the controller, the engine's wave devices over the
// virtual loopback card (fast clock), the callback windows handing the buffers to the recording
// path, 953 back to the controller, the transform and the hand-over.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CChannelInfo.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "engine/CWaveEngine.h"
#include "platform/PromptService.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CSoundCardSetup.h"
#include "engine/EngineFixture.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/QtTestApp.h"
#include "platform/LoopbackCard.h"
#include "platform/MixerDevices.h"
#include "platform/WaveDevices.h"

namespace {

// The program's side of the engine, with the real device layer: only the hand-over and the
// status bar are kept here.
class ProgramHost : public CEngineHost {
public:
    ProgramHost() { CEngineHost::Install(this); }
    ~ProgramHost() override { CEngineHost::Install(nullptr); }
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
    CMeasurementDialog* stopAt = nullptr;
    bool stopped = false;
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
        settings().signalType = settings().excitationType = 1;
        settings().mlsOrderText = "12";
        settings().mlsAveragesText = "4";
        settings().mlsPreSendsText = "1";
        settings().deconvolveAtEnd = true;
        settings().channelCount = 2;
        settings().loopbackSync = true;
        settings().syncMode = 3;
        settings().soundCardDelay = 0;
    }
    ~ProgramRunTest() override
    {
        LoopbackCard::Instance().ResetConfig();
        MixerDevices::ResetLoopbackMixer();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CExcitationSpectra::Instance().Release();
    }
    ProgramHost host;
};

}  // namespace

TEST_F(ProgramRunTest, StartThroughTheLoopbackCardToTheHandOver)
{
    LoopbackConfig config;
    config.fastClock = true;
    std::vector<double> h(20, 0.0);
    for (int i = 0; i < 256; ++i)
        h.push_back(0.02 * std::exp(-i / 40.0) * std::cos(2.0 * M_PI * 1000.0 * i / 48000.0));
    config.channels[0].source = 0;
    config.channels[0].response = h;
    config.channels[1].source = 1;   // the loop-back
    LoopbackCard::Instance().Configure(config);

    CMeasurementDialog dialog;
    ASSERT_TRUE(dialog.CreateHidden());
    dialog.PostMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return !host.channels.empty() || !engine().abortText.IsEmpty(); }, 20000))
        << "the run did not end";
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
    tavelo_test::spinUntil([] { return false; }, 100);   // messages still queued are ignored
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
