// The playback stream of a run, as the virtual loopback card plays it back: periods, lead-in,
// the order of the looped slots, and an MLS run whose response is the analytic one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SoundRunFixture.h"
#include "dsp/ExcitationGenerators.h"
#include "engine/CAdvancedOptions.h"
#include "engine/GenerateExcitation.h"
#include "engine/MLSSequence.h"
#include "engine/PreSendFrames.h"

namespace {

class PlaybackSequenceTest : public SoundRunFixture {
protected:
    // An MLS excitation of the order at amplitude A.
    void SetMls(int order, int amplitude)
    {
        CMeasurementEngine::TapSet taps;
        ASSERT_TRUE(GetMlsTapSet(order, 0, taps));
        engine().mainTaps = taps;
        const int L = (1 << order) - 1;
        engine().sequenceLength = L;
        engine().excitation.assign(static_cast<size_t>(L), 0);
        // A register bit of 1 plays -A: the (-1)^bit sequence the transform correlates with.
        ASSERT_TRUE(MLS_GenerateSequence(engine().excitation.data(), order, taps.count, -amplitude, amplitude, false));
        engine().excitationType = 1;
    }
    void SetPeriods(int averages, double preSends)
    {
        engine().averages = averages;
        engine().preSends = preSends;
        engine().totalPeriods = static_cast<int>(averages + preSends);
        engine().deviceCount = 1;
        engine().firstBlockBytes = 4096 * engine().recordingFormat.blockAlign;
    }
    // A 16-bit mono MLS run at 48 kHz and amplitude 16000 on cards that are not synchronised.
    void SetUnsynchronisedMls(int order, int averages, double preSends)
    {
        SetFormats(48000, 16, 1, 16, 1);
        SetMls(order, 16000);
        SetPeriods(averages, preSends);
        CSoundCardSetup::Instance().Values().nSyncMode = 1;
    }
};

// MLS 16383 at 48 kHz, 4 averages, 1 pre-send, no loop-back sync, cards not synchronised:
// T = 1 + 72000 / 16383 = 5 trailing periods, 10 plays of the two period slots in turn, then
// silence.
TEST_F(PlaybackSequenceTest, PeriodSlotsPlayInTurnAsOftenAsTheRunNeeds)
{
    SetUnsynchronisedMls(14, 4, 1.0);
    const int L = 16383;
    const std::vector<int32_t> rec = Run(12LL * L);
    ASSERT_EQ(doneSlots, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(PreSendFrames(1.0, L, 48000), L);   // what the recording skips
    const std::vector<int>& x = engine().excitation;
    long long wrong = 0;
    for (long long n = 0; n < 12LL * L; ++n) {
        const long long t = n - 40;
        const int32_t want = t >= 0 && t < 10LL * L ? x[static_cast<size_t>(t % L)] : 0;
        wrong += rec[static_cast<size_t>(n)] != want;
    }
    EXPECT_EQ(wrong, 0);
}

// Pre-sends 1.25 at 48 kHz with a 65535-frame period: a 12000-frame lead-in holding the
// period's last 12000 samples comes directly before the periods; the averaged periods start
// after it and the one whole pre-send.
TEST_F(PlaybackSequenceTest, FractionalPreSendLeadsInWithThePeriodsTail)
{
    SetUnsynchronisedMls(16, 1, 1.25);
    const int L = 65535;
    const std::vector<int32_t> rec = Run(12000 + 3LL * L);
    EXPECT_EQ(PreSendLeadInFrames(1.25, 48000), 12000);
    EXPECT_EQ(PreSendFrames(1.25, L, 48000), 12000 + L);   // what the recording skips
    const std::vector<int>& x = engine().excitation;
    long long wrong = 0;
    for (long long n = 40; n < 12000 + 3LL * L; ++n) {
        const long long t = n - 40;
        // The lead-in ends where the period begins: the stream is the period, shifted.
        const int32_t want = x[static_cast<size_t>((t + L - 12000) % L)];
        wrong += rec[static_cast<size_t>(n)] != want;
    }
    EXPECT_EQ(wrong, 0);
}

// The Scope page's pre-send and pre-trigger times as sample counts: any number a user types
// gives a count the recorder can hold.
TEST(ScopeTimes, MillisecondsBecomeCountsWithinRange)
{
    EXPECT_EQ(MillisecondsToSamples(300, 48000), 14400);
    EXPECT_EQ(MillisecondsToSamples(10, 48000), 480);
    EXPECT_EQ(MillisecondsToSamples(0.01, 48000), 0);
    EXPECT_EQ(MillisecondsToSamples(-50, 48000), 0);
    EXPECT_EQ(MillisecondsToSamples(1e12, 48000), 2147483647LL);
    EXPECT_EQ(MillisecondsToSamples(std::nan(""), 48000), 0);
    EXPECT_EQ(MillisecondsToSamples(HUGE_VAL, 48000), 2147483647LL);
}

// The run has one halt flag: starting the devices clears what the last run's close left,
// closing sets it, and a halt by the recording handlers stops the returned playback buffers
// from being counted or queued again.
TEST_F(PlaybackSequenceTest, OneHaltFlagStopsTheReturnedBuffers)
{
    SetUnsynchronisedMls(10, 4, 1.0);
    const int L = 1023;
    CWaveEngine& w = CWaveEngine::Instance();
    std::vector<bool> haltedWhenDone;
    engine().engineHalted = true;
    onDone = [&](int) { haltedWhenDone.push_back(engine().engineHalted); };
    Run(8LL * L);
    ASSERT_GE(haltedWhenDone.size(), 3u);
    EXPECT_FALSE(haltedWhenDone.front());
    EXPECT_TRUE(engine().engineHalted);

    int countedAtHalt = -1;
    doneSlots.clear();
    onDone = [&](int done) {
        if (done == 3) {
            engine().engineHalted = true;   // as an abort of the recording handlers does
            countedAtHalt = w.completedCount;
        }
    };
    Run(8LL * L);
    EXPECT_EQ(countedAtHalt, 2);
    EXPECT_EQ(w.completedCount, 2);
}

// A 24-bit order-14 MLS through delay 40 and h = d[n] + 0.5 d[n - 7] on the card, recorded
// with the card's clock shared: the recording is the direct-sum convolution of what was played,
// and the transform of one period is the analytic cross-correlation.
TEST_F(PlaybackSequenceTest, MlsThroughAKnownSystemGivesItsResponse)
{
    LoopbackConfig config;
    config.fastClock = true;
    config.channels[0].response = {1.0, 0, 0, 0, 0, 0, 0, 0.5};
    LoopbackCard::Instance().Configure(config);
    const int A = 4194304;
    const int L = 16383;
    std::vector<std::vector<int32_t>> runs;
    for (int run = 0; run < 2; ++run) {
        SetFormats(48000, 24, 1, 24, 1);
        SetMls(14, A);
        SetPeriods(4, 1.0);
        doneSlots.clear();
        runs.push_back(Run(12LL * L));
    }
    EXPECT_EQ(runs[0], runs[1]);
    const std::vector<int>& x = engine().excitation;
    const long long played = 10LL * L;
    auto in = [&](long long t) -> long long { return t >= 0 && t < played ? x[static_cast<size_t>(t % L)] : 0; };
    long long wrong = 0;
    for (long long n = 0; n < 12LL * L; ++n) {
        const long long want = in(n - 40) + in(n - 47) / 2;
        wrong += runs[0][static_cast<size_t>(n)] != want;
    }
    EXPECT_EQ(wrong, 0);

    std::vector<float> period(static_cast<size_t>(L) + 1);
    for (int i = 0; i < L; ++i)
        period[static_cast<size_t>(i)] = static_cast<float>(runs[0][static_cast<size_t>(3 * L + i)]) / A;
    ASSERT_TRUE(MLS_fht(nullptr, period.data(), 14, engine().mainTaps.taps.data(), engine().mainTaps.count));
    const double tol = 1e-5;
    EXPECT_NEAR(period[40], 1.0 - 0.5 / L, tol);
    EXPECT_NEAR(period[47], 0.5 - 1.0 / L, tol);
    for (int i : {0, 1, 39, 41, 46, 48, 1000, L - 1})
        EXPECT_NEAR(period[static_cast<size_t>(i)], -1.5 / L, tol) << i;
}

// With sync switching the period group plays averages + 2 periods: the card reports a buffer
// done once played, so averaging starts one to two periods into the group. The switch-back and
// end-sync counts still fall on the slots just before the end pulse pair.
TEST_F(PlaybackSequenceTest, SyncSwitchingGroupLeavesRoomForTheAveragedPeriods)
{
    struct Case {
        int averages;
        int pause;   // frames of the "Mono" switch pause
    };
    const int L = 1023;
    for (const Case& c : {Case{1, 0}, Case{4, 0}, Case{3, 9600}}) {
        SCOPED_TRACE(testing::Message() << c.averages << " averages, pause " << c.pause);
        CAdvancedOptions::Instance().SetFindSyncDuringMeasurement(false);
        SetFormats(48000, 16, 2, 16, 2);
        SetMls(10, 1000);
        SetPeriods(c.averages, 0.0);
        engine().prePrePulseLength = 10000;
        engine().prePulseLength = 4000;
        engine().postPulseLength = 8000;
        engine().postPostPulseLength = 8000;
        engine().syncBuffer.assign(16384, 0);
        engine().monoModeValue = c.pause;
        doneSlots.clear();
        const long long played = 25 + 30000 + 2 * 16384 + 2LL * c.pause + (c.averages + 3LL) * L + 12000;
        Run(played + 8192);
        CAdvancedOptions::Instance().SetFindSyncDuringMeasurement(true);

        // Lead, pre-pre-pulse, pulse pair, post-post-pulse, two sync periods, the pause.
        std::vector<int> want = {0, 1, 2, 3, 4, 5, 6};
        int slot = 7;
        if (c.pause > 0)
            want.push_back(slot++);
        const int first = slot;
        for (int i = 0; i < c.averages + 2; ++i)
            want.push_back(first + i % 2);
        const int silent = first + 2;
        want.push_back(silent);
        slot = silent + 1;
        if (c.pause > 0)
            want.push_back(slot++);
        want.push_back(slot);
        want.push_back(slot + 1);
        ASSERT_EQ(doneSlots, want);
        const CWaveEngine& w = CWaveEngine::Instance();
        // Counts of returned buffers: the 1-based position of a slot in the played order.
        EXPECT_EQ(w.ringStartCount, first + 1);
        EXPECT_EQ(doneSlots[static_cast<size_t>(w.switchBackCount - 1)], silent);
        EXPECT_EQ(doneSlots[static_cast<size_t>(w.endSyncCount - 1)], slot - 1);
    }
}

// A continuous tone follows the settings sheet: after the frequency text changes, the next
// period glides from the old frequency to the new one and the ones after it hold the new one.
TEST_F(PlaybackSequenceTest, ContinuousToneGlidesToANewFrequency)
{
    SetFormats(48000, 16, 1, 16, 1);
    const int L = 4800;
    engine().sequenceLength = L;
    engine().excitation.assign(L, 0);
    engine().excitationType = engine().signalType = 6;
    engine().continuous = true;
    SetPeriods(1, 0.0);
    settings().settingsWindowOpen = true;
    settings().sineFrequencyText = "1000";
    settings().outputLevel[6] = -6.0;
    double f = 1000.0;
    ASSERT_EQ(GenerateSinusoid(nullptr, &f), 0);
    onDone = [&](int done) {
        if (done == 1)
            settings().sineFrequencyText = "2000";
    };
    const std::vector<int32_t> rec = Run(6LL * L);
    const double amplitude = 32767 * std::pow(10.0, -6.0 / 20.0);
    std::vector<int> glide(L + 1), held(L + 1);
    GenerateSineSweep(glide.data(), false, 1000.0, 2000.0, L / 48000.0, amplitude, 48000.0, false, true);
    GenerateSineSweep(held.data(), false, 2000.0, 2000.0, L / 48000.0, amplitude, 48000.0, false, true);
    long long wrong = 0;
    for (int i = 0; i < L; ++i) {
        wrong += rec[static_cast<size_t>(2 * L + 40 + i)] != glide[static_cast<size_t>(i)];
        wrong += rec[static_cast<size_t>(3 * L + 40 + i)] != held[static_cast<size_t>(i)];
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
