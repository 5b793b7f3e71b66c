// The recording path with sync search on synthetic blocks: sample conversion, the pulse and
// sequence syncs with their end checks, reported and silent gaps, the cut loop-back, fractional
// pre-sends and the end of a run through to its impulse responses.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "Resonance.h"
#include "RunHost.h"
#include "SyntheticRun.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

// Each test starts from a short MLS, two channels and loop-back sync; the excitation spectra are
// released both when a test begins and when it ends, so no test sees spectra that another one
// prepared.
class SyncSearchRecorderTest : public EngineFixture {
protected:
    SyncSearchRecorderTest()
    {
        useShortMls();
        settings().channelCount = 2;
        useLoopbackSync();
        CExcitationSpectra::Instance().Release();
    }
    ~SyncSearchRecorderTest() override { CExcitationSpectra::Instance().Release(); }

    // Tests call this again inside their loops, so it clears engineHalted left by an earlier
    // aborted run before reopening the recorder. InitMeasurement must give 1 and
    // GenerateExcitation 0 first. Because ASSERT_* only returns from this helper, a failure here
    // does not stop the calling test.
    void start()
    {
        ASSERT_EQ(InitMeasurement(nullptr, engine()), 1);
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
        engine().engineHalted = false;
        ASSERT_TRUE(rec().OnOpen());
    }
    static CSyncSearchRecorder& rec() { return CSyncSearchRecorder::Instance(); }

    // host collects what the recorder posts: finished and aborted runs, channels, cancels, items
    // and gain-step blocks. Its counters persist across loop iterations, so tests reset them by
    // hand; run feeds the synthetic blocks and carries the responses, latency, gaps and noise.
    RunHost host;
    SyntheticRun run;
};

TEST_F(SyncSearchRecorderTest, PulseSyncRunEndsWithResponsesAtTheirDelays)
{
    // Three channels get a synthetic response and the fourth carries the loop-back.
    settings().channelCount = 4;
    start();
    run.responses = {resonance(20, 256, 0.02), resonance(21, 256, 0.02), resonance(22, 256, 0.02)};
    run.Run();
    ASSERT_EQ(host.finishedPosts, 1);
    EXPECT_EQ(host.abortPosts, 0);
    // The sync is found the length of the first sync segment plus the latency SyntheticRun adds.
    EXPECT_EQ(rec().SyncPosition(), engine().syncSegments.lengths[0] + run.latency);
    // The responses come out scaled by the excitation amplitude; it is set to the positive peak so
    // that dividing by it below compares them with the synthetic responses at unit scale.
    engine().excitationAmplitude = engine().positivePeak;
    ASSERT_EQ(TransformChannel(nullptr, ComputeTransformShift()), 1);
    ASSERT_EQ(host.channels.size(), 4u);
    for (int c = 0; c < 3; ++c) {
        const auto& r = host.channels[static_cast<size_t>(c)];
        const auto& h = run.responses[static_cast<size_t>(c)];
        double worst = 0.0;
        // Past a synthetic response's length the result must be near zero; the bound is a
        // thousandth of the 0.02 passed to resonance.
        for (size_t i = 0; i < r.size(); ++i)
            worst = std::max(worst, std::fabs(r[i] / engine().excitationAmplitude - (i < h.size() ? h[i] : 0.0)));
        EXPECT_LT(worst, 1e-3 * 0.02) << "channel " << c;

    }
    // The loop-back channel is the unit response.
    EXPECT_NEAR(host.channels[3][0] / engine().excitationAmplitude, 1.0, 1e-3);
}

TEST_F(SyncSearchRecorderTest, GapsAbortWithTheRetryText)
{
    struct Case {
        const char* name;
        long long reportAt;
        long long dropAt;
    };
    // The first case has the card report an overrun at frame 60000, the second silently drops 100
    // frames at frame 80000; -1 disables either. Both must abort once, set retry and halt the
    // engine.
    for (const Case k : {Case{"reported overrun", 60000, -1}, Case{"silent 100-frame gap", -1, 80000}}) {
        SCOPED_TRACE(k.name);
        host.finishedPosts = host.abortPosts = 0;
        start();
        run.reportGapAt = k.reportAt;
        run.dropAt = k.dropAt;
        run.dropFrames = 100;
        run.Run();
        EXPECT_EQ(host.finishedPosts, 0);
        EXPECT_EQ(host.abortPosts, 1);
        EXPECT_TRUE(engine().retry);
        EXPECT_TRUE(engine().engineHalted);
        // rfind with position 0 returning 0 checks that the text begins with this prefix.
        EXPECT_EQ(engine().abortText.str().rfind("There was an error during measurement.\n\tRecord or play was not "
                                                 "continuous, it had gaps.",
                                                 0),
                  0u);
    }
}

TEST_F(SyncSearchRecorderTest, CutLoopbackNamesTheChannels)
{
    // With the loop-back cut and only noise of rms 3 on it, both sync kinds must fail the search.
    // They abort without retry and name output channel 2 and input channel 2, the second of the
    // two channels.
    for (bool sequence : {false, true}) {
        SCOPED_TRACE(sequence ? "sequence sync" : "pulse sync");
        settings().useMlsAsSync = sequence;
        host.abortPosts = host.finishedPosts = 0;
        start();
        run.cutLoopback = true;
        run.noiseRms = 3.0;
        run.Run();
        EXPECT_EQ(host.abortPosts, 1);
        EXPECT_EQ(host.finishedPosts, 0);
        EXPECT_FALSE(engine().retry);
        EXPECT_EQ(engine().abortText.str().rfind("Did not find the loop-back synchronization signal.\nCheck that you "
                                                 "have an connection between output channel 2 and input channel 2 "
                                                 "(e.g using a cable).",
                                                 0),
                  0u);
    }
}

TEST_F(SyncSearchRecorderTest, FractionalPreSendSkipsTheLeadIn)
{
    settings().mlsOrderText = "16";
    settings().mlsPreSendsText = "1";
    start();
    engine().preSends = 1.25;   // the page takes whole numbers; a setup may hold a fraction
    // The recorder is opened again after preSends takes the fraction, because the open inside
    // start() ran with the whole number from the page.
    ASSERT_TRUE(rec().OnOpen());
    run.responses = {resonance(20, 64, 0.02)};
    run.Run();
    EXPECT_EQ(host.finishedPosts, 1);
    EXPECT_EQ(host.abortPosts, 0);
    // 65535 is the length of an order-16 sequence and 12000 is a quarter of 48000.
    EXPECT_EQ(rec().SkipSamples(), 48000 + rec().SyncPosition() - 1 + 65535 + 12000);
}

// In sync mode 4 the run ends at the end sync position without its check, so the dropped frames do
// not abort it.
TEST_F(SyncSearchRecorderTest, ModeFourEndsAtTheEndSyncPositionWithoutCheck)
{
    settings().syncMode = 4;
    start();
    run.cutLoopback = false;
    run.dropAt = 80000;   // would fail the end check
    run.dropFrames = 100;
    run.Run();
    EXPECT_EQ(host.finishedPosts, 1);
    EXPECT_EQ(host.abortPosts, 0);
}

TEST_F(SyncSearchRecorderTest, SequenceSyncWithThreeDevicesPassesItsEndCheck)
{
    settings().useMlsAsSync = true;
    // Six channels is the three devices the test name refers to.
    settings().channelCount = 6;
    start();
    run.responses = {resonance(20, 64, 0.02), resonance(21, 64, 0.02)};
    run.Run();
    EXPECT_EQ(host.abortPosts, 0) << engine().abortText.str();
    EXPECT_EQ(host.finishedPosts, 1);
    EXPECT_TRUE(rec().SyncFound());

    // A silent gap moves the end sequence away from where it is checked.
    host.finishedPosts = 0;
    // abortPosts is not reset here, since the first half asserted it zero; the gap must give
    // exactly one abort with retry and the end-sync text.
    start();
    run.dropAt = 90000;
    run.dropFrames = 100;
    run.Run();
    EXPECT_EQ(host.finishedPosts, 0);
    EXPECT_EQ(host.abortPosts, 1);
    EXPECT_TRUE(engine().retry);
    EXPECT_EQ(engine().abortText.str(), "There was an error finding last sync. signal.");
}

TEST_F(SyncSearchRecorderTest, TwentyFourBitSamplesAreSignExtended)
{
    // Without loop-back sync, with one average and no pre-sends, a single block of sequenceLength
    // frames is the whole run, so one buffer finishes it.
    settings().loopbackSync = false;
    settings().recordingBits = 24;
    settings().mlsOrderText = "10";
    settings().mlsAveragesText = "1";
    settings().mlsPreSendsText = "0";
    settings().channelCount = 1;
    start();
    const int L = engine().sequenceLength;
    ASSERT_EQ(engine().recordingFormat.bitsPerSample, 24);
    const int align = engine().recordingFormat.blockAlign;
    std::vector<uint8_t> bytes(static_cast<size_t>(L) * align, 0);
    // Little-endian 24-bit values: FF FF 7F is 0x7FFFFF = 8388607, and 00 00 80 is 0x800000, which
    // is -8388608 only when bit 23 is extended into the upper bits.
    const uint8_t top[3] = {0xFF, 0xFF, 0x7F}, bottom[3] = {0x00, 0x00, 0x80};
    std::copy(top, top + 3, bytes.begin());
    std::copy(bottom, bottom + 3, bytes.begin() + align);
    CapturedBuffer b;
    b.bytes = bytes.data();
    b.byteCount = static_cast<int>(bytes.size());
    rec().OnCaptureBuffer(b);
    EXPECT_EQ(host.finishedPosts, 1);
    EXPECT_DOUBLE_EQ(engine().averaging[0][0][0], 8388607.0);
    EXPECT_DOUBLE_EQ(engine().averaging[0][0][1], -8388608.0);
}

TEST_F(SyncSearchRecorderTest, PulseOnTheLastSampleOfABlockIsConfirmedByTheNext)
{
    start();
    const int b = engine().syncSegments.lengths[0];
    const int n = engine().firstBlockLength;
    const int align = engine().recordingFormat.blockAlign;
    struct Case {
        int nextValue;
        long long expected;
    };
    // Blocks 0 to 2 cover frames 0 to 3n-1 and the pulse of 10000 sits at block 1's last frame,
    // 2n-1. With a silent next block the sync stays there. A louder 20000 at frame 2 of block 2,
    // frame 2n+2, moves it there instead, so the search waits for the next block before deciding.
    for (const Case k : {Case{0, 2LL * n - 1}, Case{20000, 2LL * n + 2}}) {
        // Each case clears the abort count and the halt and reopens, so the second case starts its
        // search afresh.
        host.abortPosts = 0;
        engine().engineHalted = false;
        ASSERT_TRUE(rec().OnOpen());
        // The pulse at frame 2n-1 must lie beyond the first sync segment's length.
        ASSERT_GT(2 * n, b);
        for (int blk = 0; blk < 3; ++blk) {
            std::vector<uint8_t> bytes(static_cast<size_t>(n) * align, 0);
            auto put = [&](int frame, int value) {
                // Writes the value little-endian into bytes 2 and 3 of the frame.
                bytes[static_cast<size_t>(frame) * align + 2] = static_cast<uint8_t>(value);
                bytes[static_cast<size_t>(frame) * align + 3] = static_cast<uint8_t>(value >> 8);
            };
            if (blk == 1)
                put(n - 1, 10000);
            if (blk == 2 && k.nextValue)
                put(2, k.nextValue);
            CapturedBuffer buf;
            buf.bytes = bytes.data();
            buf.byteCount = static_cast<int>(bytes.size());
            rec().OnCaptureBuffer(buf);
        }
        EXPECT_TRUE(rec().SyncFound());
        EXPECT_EQ(rec().SyncPosition(), k.expected);
    }
}

// While a box shows, the recorder is handed a buffer, as the box's own event loop would do.
class ReenteringPrompts : public QueuedPrompts {
public:
    // When block is set, the buffer is handed to the recorder from inside the box and its result
    // recorded before answering as QueuedPrompts does.
    int messageBox(const MessageBoxRequest& request) override
    {
        if (block) {
            CapturedBuffer b;
            b.device = 0;
            b.bytes = block->data();
            b.byteCount = static_cast<int>(block->size());
            takenDuringBox.push_back(CSyncSearchRecorder::Instance().OnCaptureBuffer(b));
        }
        return QueuedPrompts::messageBox(request);
    }
    const std::vector<uint8_t>* block = nullptr;
    std::vector<bool> takenDuringBox;
};

TEST_F(SyncSearchRecorderTest, BlocksArrivingWhileTheMultiBoxShowsAreIgnored)
{
    // A single 4096-sample sweep in multi mode with deconvolution per period and no loop-back
    // sync, so each completed period is processed while the run goes on.
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 4096;
    settings().sweepDuration = 4096 / 48000.0;
    settings().sweepAveragesText = "1";
    settings().multiMode = true;
    settings().deconvolveAtEnd = false;
    settings().loopbackSync = false;
    start();
    ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
    ReenteringPrompts boxes;
    const std::vector<uint8_t> block(static_cast<size_t>(engine().firstBlockLength) * engine().recordingFormat.blockAlign);
    boxes.block = &block;
    host.tick = 2.0 * 4096 / 48000.0;   // every update takes two periods
    CapturedBuffer b;
    b.bytes = block.data();
    b.byteCount = static_cast<int>(block.size());
    // At most twelve periods' worth of blocks plus two; the loop stops as soon as the engine
    // halts.
    for (int i = 0; i < 12 * 4096 / engine().firstBlockLength + 2 && !engine().engineHalted; ++i)
        rec().OnCaptureBuffer(b);
    // The run must cancel once. The one block handed over while the box showed must be refused,
    // and the last box must carry the too-slow text.
    EXPECT_EQ(host.cancels, 1);
    ASSERT_EQ(boxes.takenDuringBox.size(), 1u);
    EXPECT_FALSE(boxes.takenDuringBox[0]);
    EXPECT_EQ(boxes.asked().back().text.str().rfind("Cannot process the measurement quickly enough.", 0), 0u);
}

TEST_F(SyncSearchRecorderTest, TheGainStepSearchSeesChannelOneFirstAndEndsTheBlock)
{
    settings().loopbackSync = false;
    settings().recordingBits = 24;
    settings().mlsOrderText = "10";
    settings().mlsAveragesText = "1";
    settings().mlsPreSendsText = "0";
    settings().channelCount = 1;
    start();
    // The opening resets the search.
    ASSERT_EQ(host.gainStepBlocks.size(), 1u);
    EXPECT_TRUE(host.gainStepBlocks[0].samples.empty());
    const int L = engine().sequenceLength;
    const int align = engine().recordingFormat.blockAlign;
    // The same two extreme 24-bit samples as above, so the gain-step block must hold them
    // sign-extended.
    std::vector<uint8_t> bytes(static_cast<size_t>(L) * align, 0);
    const uint8_t top[3] = {0xFF, 0xFF, 0x7F}, bottom[3] = {0x00, 0x00, 0x80};
    std::copy(top, top + 3, bytes.begin());
    std::copy(bottom, bottom + 3, bytes.begin() + align);
    CapturedBuffer b;
    b.bytes = bytes.data();
    b.byteCount = static_cast<int>(bytes.size());

    // Outside the search's phase it sees nothing.
    engine().gainStepSecondPhase = false;
    // The list is cleared both before and after the reopen, so the open's own reset entry is not
    // counted.
    host.gainStepBlocks.clear();
    ASSERT_TRUE(rec().OnOpen());
    host.gainStepBlocks.clear();
    // Sixteen frames while the phase flag is off: the buffer is accepted and nothing reaches the
    // search.
    EXPECT_TRUE(rec().OnCaptureBuffer(CapturedBuffer{b.device, b.bytes, 16 * align, 0, false}));
    EXPECT_TRUE(host.gainStepBlocks.empty());

    // The output volume's second phase searches the input: the block's channel 1 as numbers.
    engine().gainStepSecondPhase = true;
    engine().autoVolumeSecondPhase = true;
    // With the search told not to go on, the capture call returns false.
    host.gainStepGoesOn = false;
    EXPECT_FALSE(rec().OnCaptureBuffer(b));
    ASSERT_EQ(host.gainStepBlocks.size(), 1u);
    EXPECT_TRUE(host.gainStepBlocks[0].input);
    ASSERT_EQ(host.gainStepBlocks[0].samples.size(), static_cast<size_t>(L));
    EXPECT_EQ(host.gainStepBlocks[0].samples[0], 8388607.0);
    EXPECT_EQ(host.gainStepBlocks[0].samples[1], -8388608.0);
    // The ended search dropped the block: the run's period never completed.
    EXPECT_EQ(host.finishedPosts, 0);
    // The phase flags are switched off again so the engine is not left in the search's phase.
    engine().gainStepSecondPhase = engine().autoVolumeSecondPhase = false;
}

// Input-only recording with the Scope page's trigger: blocks of silence with a -20 dBFS burst
// at frame 30000, handed over as a 16-bit card records them. The averaged block begins the
// pre-trigger time before the burst; a trigger above the burst records nothing; the pre-send
// time is skipped before the trigger is looked for, also inside the block where it ends: a burst
// from frame 14000 on, before the 14,400 skipped frames end, starts the block where they end.
TEST_F(SyncSearchRecorderTest, TheTriggerStartsTheBlockItsPreTriggerTimeBeforeTheBurst)
{
    constexpr int kBlock = 4096;
    constexpr long long kOnset = 30000;
    // -20 dBFS of 16-bit full scale: 32767 × 0.1 = 3276.7, rounded to 3277.
    const int burst = static_cast<int>(std::lround(32767 * std::pow(10.0, -20.0 / 20.0)));
    struct Case {
        const char* name;
        double levelDb, triggerMs, presendMs;
        long long onset;
        long long blockStart;   // the input frame the block starts at; -1: nothing recorded
    };
    // 10 ms of pre-trigger time is 480 frames at 48 kHz, and 300 ms of pre-send is 14400 frames. A
    // -30 dB trigger lies below the -20 dB burst and fires; a -10 dB one lies above it and never
    // does. A burst at 14000 is already on when the skip ends, so the block starts at frame 14400.
    const Case cases[] = {
        {"-30 dB, 10 ms", -30, 10, 0, kOnset, kOnset - 480},
        {"-10 dB", -10, 10, 0, kOnset, -1},
        {"no pre-trigger time", -30, 0, 0, kOnset, kOnset},
        {"pre-send 300 ms", -30, 10, 300, kOnset, kOnset - 480},
        {"burst inside the pre-send time", -30, 10, 300, 14000, 14400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Engine and settings are rebuilt for every case so nothing from the previous case carries
        // over.
        engine().Reset();
        settings() = CMeasurementSettings();
        settings().signalType = settings().excitationType = 2;
        settings().impulseResponseMode = false;
        settings().impulseResponseComputed = false;
        settings().triggeredRecording = true;
        settings().channelCount = 1;
        settings().loopbackSync = false;
        settings().blockLength = kBlock;
        settings().scopeAveragesText = "1";
        settings().triggerLevelDb = c.levelDb;
        settings().triggerMilliseconds = c.triggerMs;
        settings().presendMilliseconds = c.presendMs;
        host.finishedPosts = host.abortPosts = 0;
        start();
        // The skip is the pre-send time at 48 frames per millisecond, e.g. 300 ms gives 14400.
        EXPECT_EQ(rec().SkipSamples(), static_cast<long long>(c.presendMs * 48));
        ASSERT_EQ(engine().sequenceLength, kBlock);
        // The input: a ramp below every trigger level, so that where the block starts shows,
        // and the burst from the onset on.
        const auto input = [&](long long frame) {
            // The ramp peaks at 999, well below the burst, and its value tells the frame it came
            // from.
            return frame >= c.onset ? burst : static_cast<int>(frame % 1000);
        };
        const int width = 2;
        for (long long pos = 0; pos < 20LL * kBlock && host.finishedPosts == 0 && !engine().engineHalted;
             pos += kBlock) {
            // Two 16-bit channels per frame; only the first is written, the second stays zero.
            std::vector<uint8_t> bytes(static_cast<size_t>(kBlock) * 2 * width, 0);
            for (int i = 0; i < kBlock; ++i) {
                const int v = input(pos + i);
                bytes[static_cast<size_t>(i) * 2 * width] = static_cast<uint8_t>(v & 0xff);
                bytes[static_cast<size_t>(i) * 2 * width + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
            }
            CapturedBuffer buffer;
            buffer.bytes = bytes.data();
            buffer.byteCount = static_cast<int>(bytes.size());
            // The recorder returning false ends the feeding.
            if (!rec().OnCaptureBuffer(buffer))
                break;
        }
        if (c.blockStart < 0) {
            EXPECT_EQ(host.finishedPosts, 0);
            continue;
        }
        ASSERT_EQ(host.finishedPosts, 1);
        const auto& avg = engine().averaging[0][0];
        ASSERT_GE(avg.size(), static_cast<size_t>(kBlock));
        // Samples around index 480 check the pre-trigger boundary, and kBlock-1 checks the block's
        // last sample.
        for (int i : {0, 1, 479, 480, 481, kBlock - 1})
            EXPECT_EQ(avg[static_cast<size_t>(i)], input(c.blockStart + i)) << i;
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
