// A run over a real cable: ALSA's loop-back card (snd-aloop: what device 0 plays, device 1
// records) when it is loaded. Skipped on machines without it, as in CI.
#include <gtest/gtest.h>

#include <cmath>

#include "SoundRunFixture.h"
#include "engine/MLSSequence.h"

namespace {

// Returns the id of the first device in that direction whose reported name equals name. It returns
// -1 when no device matches, or when no device's caps can be read.
int findDevice(WaveStream::Direction direction, const char* name)
{
    for (int id = 0; id < WaveDevices::GetNumDevs(direction); ++id) {
        WaveDeviceCaps caps;
        if (WaveDevices::GetDevCaps(direction, id, &caps) == MMSYSERR_NOERROR && caps.name == name)
            return id;
    }
    return -1;
}

class CableRunTest : public SoundRunFixture {};

TEST_F(CableRunTest, MlsOverTheAlsaLoopbackCardPeaksAtOneIndex)
{
    // Lets real ALSA cards be listed. The loop-back-only setting is put back before the skip and
    // again after the run.
    WaveDevices::UseLoopbackOnly(false);
    const int out = findDevice(WaveStream::Direction::Output, "hw:CARD=Loopback,DEV=0");
    const int in = findDevice(WaveStream::Direction::Input, "hw:CARD=Loopback,DEV=1");
    if (out < 0 || in < 0) {
        WaveDevices::UseLoopbackOnly(true);
        GTEST_SKIP() << "no snd-aloop card";
    }
    CSoundCardSetup::Instance().Values().iPlayDev = out;
    CSoundCardSetup::Instance().DeviceMap().SetDeviceId(0, in);
    CSoundCardSetup::Instance().Values().nSyncMode = 1;
    SetFormats(48000, 16, 2, 16, 2);
    CMeasurementEngine::TapSet taps;
    ASSERT_TRUE(GetMlsTapSet(14, 0, taps));
    engine().mainTaps = taps;
    // An order-14 MLS has 2^14 - 1 = 16383 samples per period.
    const int L = 16383;
    engine().sequenceLength = L;
    engine().excitation.assign(L, 0);
    MLS_GenerateSequence(engine().excitation.data(), 14, taps.count, -10000, 10000, false);
    engine().excitationType = 1;
    engine().averages = 4;
    engine().preSends = 1;
    engine().totalPeriods = 5;
    engine().deviceCount = 1;
    // 4096 frames of two 16-bit channels, at 4 bytes a frame.
    engine().firstBlockBytes = 4096 * 4;
    // Records 8 periods' worth of samples, more than the 5 periods played, so the period read
    // below lies within the recording.
    const std::vector<int32_t> rec = Run(8LL * L);
    WaveDevices::UseLoopbackOnly(true);
    // A period well inside the played ones: one clear peak.
    std::vector<float> period(L + 1);
    // Takes samples 3L to 4L-1, the fourth recorded period. Dividing by the excitation amplitude
    // of 10000 makes a lossless pass through the cable read about 1.
    for (int i = 0; i < L; ++i)
        period[i] = static_cast<float>(rec[static_cast<size_t>(3 * L + i)]) / 10000.0f;
    // The transform turns the recorded period into the impulse response of the cable, which should
    // be one dominant value.
    ASSERT_TRUE(MLS_fht(nullptr, period.data(), 14, taps.taps.data(), taps.count));
    int peak = 0;
    for (int i = 1; i < L; ++i)
        if (std::fabs(period[i]) > std::fabs(period[peak]))
            peak = i;
    EXPECT_GT(std::fabs(period[peak]), 0.5);
    // Every index except the peak must stay below 0.1, so a smeared or doubled peak fails.
    for (int i = 0; i < L; ++i)
        if (i != peak) {
            ASSERT_LT(std::fabs(period[i]), 0.1) << i;
        }
}

}  // namespace
