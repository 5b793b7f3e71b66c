// Opening and closing a run's devices: a failing device closes the ones opened before it, and
// the engine's one-time set-up refuses a second call.
#include <gtest/gtest.h>

#include "SoundRunFixture.h"
#include "core/EngineErrorSink.h"
#include "engine/InitMeasurement.h"

namespace {

class WaveEngineTest : public SoundRunFixture {};

TEST_F(WaveEngineTest, FailingThirdDeviceClosesTheFirstTwo)
{
    LoopbackConfig config;
    config.fastClock = true;
    config.faults.push_back({LoopbackFault::Kind::Busy, 2, 0, 0, 0});
    LoopbackCard::Instance().Configure(config);
    SetFormats(48000, 16, 2, 16, 2);
    engine().deviceCount = 3;
    engine().firstBlockBytes = 4096;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    for (int p = 0; p < 3; ++p)
        s.DeviceMap().SetDeviceId(p, p);
    CWaveEngine& w = CWaveEngine::Instance();
    EXPECT_EQ(w.OpenRecording(CString("x.wav"), nullptr, 0), 2);
    for (int d = 0; d < 3; ++d) {
        EXPECT_FALSE(w.devices[d].open) << d;
        EXPECT_TRUE(w.devices[d].slotTable.empty()) << d;
        EXPECT_EQ(w.devices[d].stream, nullptr) << d;
    }
    EXPECT_NE(EngineErrorSink::Last().Find("Virtual loopback 5-6"), -1);
    // Nothing is held: the devices open again once the card lets them.
    LoopbackCard::Instance().Configure(LoopbackConfig{});
    EXPECT_EQ(w.OpenRecording(CString("x.wav"), nullptr, 0), 0);
    EXPECT_FALSE(w.CloseRecordingDevices());
}

TEST_F(WaveEngineTest, SecondSetUpIsRefusedAndChangesNothing)
{
    CWaveEngine& w = CWaveEngine::Instance();
    ASSERT_TRUE(w.initialised);
    IWaveEventSink* before = w.GetCallbackWindow();
    WaveTestSink other;
    EXPECT_EQ(w.CreateCallbackWindows(nullptr, &other, &other), 1);
    EXPECT_EQ(w.GetCallbackWindow(), before);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back(), "The init function has already been initialised!");
}

// The run's format queries reach the chosen devices: the card refuses 192 kHz on its first
// recording pair only.
TEST_F(WaveEngineTest, FormatQueriesAnswerForTheDevice)
{
    LoopbackConfig config;
    config.faults.push_back({LoopbackFault::Kind::RefuseRate, 0, 0, 0, 192000});
    LoopbackCard::Instance().Configure(config);
    SetFormats(192000, 32, 2, 32, 2);
    EXPECT_EQ(QueryInputFormat(engine().recordingFormat, WAVE_MAPPER), WAVERR_BADFORMAT);
    EXPECT_EQ(QueryInputFormat(engine().recordingFormat, 1), 0);
    EXPECT_EQ(QueryOutputFormat(engine().playbackFormat, 0), 0);
    EXPECT_EQ(QueryOutputFormat(engine().playbackFormat, 5), MMSYSERR_BADDEVICEID);
}

}  // namespace
