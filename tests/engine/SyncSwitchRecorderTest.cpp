// The recording path with sync switching on synthetic blocks: the device states and which
// blocks are averaged, the sync level checks that abort through state 6, the switch prompts,
// gaps and blocks that overrun the period.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RunHost.h"
#include "engine/CSyncSwitchRecorder.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"

namespace {
namespace TAVELO_UNITY_ID {

// Order 10 gives 1023-sample periods with four averages over two channels. The layout puts the
// switch at block 8, the ring start at 9, the switch back at 13 and the end sync at 14.
class SyncSwitchRecorderTest : public EngineFixture {
protected:
    SyncSwitchRecorderTest()
    {
        settings().signalType = settings().excitationType = 1;
        settings().mlsOrderText = "10";
        settings().mlsAveragesText = "4";
        settings().deconvolveAtEnd = true;
        settings().channelCount = 2;
        settings().mixerControlled = true;
        layout.switchCount = 8;
        layout.ringStartCount = 9;
        layout.switchBackCount = 13;
        layout.endSyncCount = 14;
    }

    void start(int bits = 16)
    {
        settings().recordingBits = bits;
        ASSERT_EQ(InitMeasurement(nullptr, engine()), 1);
        engine().engineHalted = false;
        // The recorder is started with this test's layout, so tests change layout before calling
        // start.
        rec().Start(layout, engine().deviceCount);
    }
    static CSyncSwitchRecorder& rec() { return CSyncSwitchRecorder::Instance(); }

    // One output buffer returns, then device 0 delivers `frames` frames: left = value, right
    // (the loop-back) = sync.
    bool step(int value, int sync, int frames = -1, bool gap = false)
    {
        rec().OnPlaybackDone(false);
        // The default is one whole period of frames.
        const int n = frames < 0 ? engine().sequenceLength : frames;
        const int width = engine().recordingFormat.bitsPerSample / 8;
        std::vector<uint8_t> bytes(static_cast<size_t>(n) * 2 * width);
        for (int i = 0; i < n; ++i)
            for (int side = 0; side < 2; ++side) {
                // The value is held as long long so that shifting it by up to 24 bits for 32-bit
                // samples stays in range; the bytes go out little-endian.
                const long long v = side == 0 ? value : sync;
                for (int k = 0; k < width; ++k)
                    bytes[(static_cast<size_t>(i) * 2 + side) * width + k] = static_cast<uint8_t>(v >> (8 * k));
            }
        CapturedBuffer b;
        b.bytes = bytes.data();
        b.byteCount = static_cast<int>(bytes.size());
        // The gap flag is delivered as the buffer's discontinuity.
        b.discontinuity = gap;
        return rec().OnCaptureBuffer(b);
    }

    CSyncSwitchRecorder::Layout layout;
    RunHost host;
};

TEST_F(SyncSwitchRecorderTest, StatesAverageTheRightBlocksAndTheRunEndsAfterTheEndPulse)
{
    start();
    std::vector<unsigned> states;
    for (int c = 1; c <= layout.endSyncCount + 3; ++c) {
        step(c, 5000);
        // The next-block flag is masked off so only the state number is compared; states[i] is the
        // state after block i+1.
        states.push_back(rec().GetState(0) & ~CSyncSwitchRecorder::kNextBlock);
    }
    // Blocks 10 to 13 are averaged: each sample sums 10 + 11 + 12 + 13.
    EXPECT_DOUBLE_EQ(engine().averaging[0][0][0], 46.0);
    // The sync channel sums 5000 over the same four blocks.
    EXPECT_DOUBLE_EQ(engine().averaging[1][0][5], 4.0 * 5000.0);
    EXPECT_EQ(rec().CompletedPeriods(0), 4);
    EXPECT_EQ(states[0], 1u);     // start sync
    EXPECT_EQ(states[8], 3u);     // averaging from block 9's boundary
    EXPECT_EQ(states[12], 4u);
    EXPECT_EQ(states[14], 5u);
    EXPECT_EQ(host.finishedPosts, 1);   // at EndSyncCount + 2, once
    EXPECT_EQ(host.abortPosts, 0);
    EXPECT_EQ(host.switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.items.count(243), 0u);   // no switch prompts without a pause
    // The maximum sync level is 5000 / 32767 = 15.26 %, shown as 15 %.
    EXPECT_EQ(host.items[245], "Max. level of Sync. signal: 15 %");
}

TEST_F(SyncSwitchRecorderTest, SwitchPauseShowsTheSwitchPrompts)
{
    // With a switch pause set, the prompts appear at the switch block (8, index 7) and the
    // switch-back block (13, index 12).
    layout.switchPause = 96000;
    start();
    std::vector<std::string> shown;
    for (int c = 1; c <= layout.endSyncCount; ++c) {
        step(c, 5000);
        shown.push_back(host.items[243]);
    }
    EXPECT_EQ(shown[7], "Switch now");
    EXPECT_EQ(shown[12], "Switch Back Now !");
}

TEST_F(SyncSwitchRecorderTest, LowOrOverloadedSyncAbortsWithoutFinishing)
{
    struct Case {
        const char* name;
        int bits;
        int sync;
        const char* text;
    };
    // The 32-bit case expects the same stereo-recording text as a silent loop-back, even with a
    // sync of 5000 << 16. The overload case drives the sync to 16-bit full scale.
    const Case cases[] = {
        {"silent loop-back", 16, 0, "You have chosen to do a stereo recording.\nChannel 2 must contain a feedback"},
        {"32 bit captures nothing", 32, 5000 << 16, "You have chosen to do a stereo recording."},
        {"overload", 16, 32767, "Decrease volume of ch 2.\nSync signal is overloaded."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host.finishedPosts = host.abortPosts = 0;
        start(k.bits);
        // Stepping stops once the abort has halted the engine.
        for (int c = 1; c <= layout.endSyncCount + 3 && !engine().engineHalted; ++c)
            step(c, k.sync);
        EXPECT_EQ(host.abortPosts, 1);
        EXPECT_EQ(host.finishedPosts, 0);
        EXPECT_EQ(engine().abortText.str().rfind(k.text, 0), 0u) << engine().abortText.str();
    }
}

TEST_F(SyncSwitchRecorderTest, GapsAndOverrunningBlocksAbortWithTheGapsText)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        host.finishedPosts = host.abortPosts = 0;
        start();
        for (int c = 1; c <= 10; ++c)
            step(c, 5000);
        // Variant 0 flags a discontinuity on block 11; variant 1 delivers seven frames more than a
        // period.
        if (variant == 0)
            step(11, 5000, -1, true);
        else
            step(11, 5000, engine().sequenceLength + 7);
        EXPECT_EQ(host.abortPosts, 1);
        EXPECT_TRUE(engine().retry);
        EXPECT_EQ(engine().abortText.str().rfind("There was an error during measurement.", 0), 0u);
        // After the abort, further blocks are refused.
        EXPECT_FALSE(step(12, 5000));   // the engine is halted
        EXPECT_EQ(host.finishedPosts, 0);
        // retry is cleared so the next variant's check sees its own abort.
        engine().retry = false;
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
