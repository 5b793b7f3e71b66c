// The virtual loopback card: what is played comes back delayed and scaled, exactly; injected
// faults reach the recording as the wave layer reports them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "PcmFormat.h"
#include "WaveTestSink.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveDevices.h"
#include "platform/WaveStream.h"

namespace {

// Shifting left and then arithmetically right by 32 - bits sign-extends the sample, so the 24-bit
// bytes FF FF FF read as -1; the bytes land at the low end of v as on a little-endian host.
int32_t readSample(const uint8_t* p, int bits)
{
    int32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bits / 8));
    const int shift = 32 - bits;
    return static_cast<int32_t>(static_cast<uint32_t>(v) << shift) >> shift;
}

// Only the low bits/8 bytes of v are stored, so the value must already fit the width.
void writeSample(uint8_t* p, int bits, int32_t v)
{
    std::memcpy(p, &v, static_cast<size_t>(bits / 8));
}

// A deterministic even test value of a frame and channel within the width's range.
int32_t testValue(int64_t frame, int channel, int bits)
{
    // The hash mixes frame and channel, so a sample that is shifted, swapped between channels or
    // repeated shows up as a mismatch.
    uint32_t h = static_cast<uint32_t>(frame * 2654435761u) ^ static_cast<uint32_t>(channel * 40503u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeping the top bits makes the value fit a signed sample of the width.
    const int32_t v = static_cast<int32_t>(h) >> (32 - bits);
    // Clearing the low bit makes the value even, so the half gain of channel 2 gives an exact
    // integer that the expected value halves the same way.
    return v & ~1;
}

// The header points into the buffer's own bytes, so buffers are held through unique_ptr and keep
// the address that the streams store when the vectors holding them grow.
struct Buffer {
    std::vector<uint8_t> bytes;
    WaveHeader header;
    explicit Buffer(size_t size, uintptr_t tag = 0) : bytes(size)
    {
        header.data = bytes.data();
        header.bufferLength = static_cast<uint32_t>(size);
        // The tag travels in header.user, and the 24-channel test reads it back to know which pair
        // filled a block.
        header.user = tag;
    }
};

class LoopbackCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoopbackConfig config;
        // The card is a single shared instance: SetUp gives every test the fast clock, and
        // TearDown resets the configuration so none leaks into the next test.
        config.fastClock = true;
        LoopbackCard::Instance().Configure(config);
    }
    void TearDown() override { LoopbackCard::Instance().ResetConfig(); }

    static std::unique_ptr<WaveStream> open(int device, const PcmWaveFormat& f, IWaveEventSink* sink)
    {
        std::unique_ptr<WaveStream> s;
        // Device -1 is the playback side and devices 0 and up the recording pairs, each opened
        // under the name used in the error texts.
        EXPECT_EQ(LoopbackCard::Instance().Open(device, f, sink, device < 0 ? "Virtual loopback" : "Virtual loopback 1-2", &s),
                  MMSYSERR_NOERROR);
        return s;
    }
};

// Every width: channel 1 comes back 40 frames late, channel 2 late and at half gain; the
// frames before the first played one are silent.
TEST_F(LoopbackCardTest, PlaybackReturnsDelayedAndScaledAtEveryWidth)
{
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        LoopbackConfig config;
        config.fastClock = true;
        config.channels[1].gain = 0.5;
        // Only channel 2 is changed; channel 1 keeps the default delay, which the expected values
        // below take as 40 frames.
        config.channels[1].delay = 41;
        LoopbackCard::Instance().Configure(config);
        const PcmWaveFormat f = pcmFormat(2, bits, 48000);
        WaveTestSink sink;
        auto out = open(-1, f, &sink);
        auto in = open(0, f, &sink);
        const int frames = 5000;
        std::vector<std::unique_ptr<Buffer>> played;
        for (int b = 0; b < 3; ++b) {
            played.push_back(std::make_unique<Buffer>(static_cast<size_t>(frames) * f.blockAlign));
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < 2; ++c)
                    writeSample(played.back()->bytes.data() + (static_cast<size_t>(i) * 2 + c) * bits / 8, bits,
                                testValue(b * frames + i, c, bits));
        }
        std::vector<std::unique_ptr<Buffer>> recorded;
        for (int b = 0; b < 5; ++b) {
            // Five recording buffers of 4000 frames give 20000 frames, enough for 3 × 5000 played
            // frames plus the 41-frame delay.
            recorded.push_back(std::make_unique<Buffer>(4000u * f.blockAlign));
            in->PrepareHeader(&recorded.back()->header);
            ASSERT_EQ(in->AddBuffer(&recorded.back()->header), MMSYSERR_NOERROR);
        }
        // Playback is paused before its buffers are queued, so none of them is consumed before
        // both streams are started.
        ASSERT_EQ(out->Pause(), MMSYSERR_NOERROR);
        for (auto& b : played) {
            out->PrepareHeader(&b->header);
            ASSERT_EQ(out->AddBuffer(&b->header), MMSYSERR_NOERROR);
        }
        // Recording is started first so it is running when the first played frame comes back.
        ASSERT_EQ(in->Start(), MMSYSERR_NOERROR);
        ASSERT_EQ(out->Start(), MMSYSERR_NOERROR);
        int done = 0;
        std::vector<int32_t> got[2];
        ASSERT_TRUE(sink.Pump(
            [&](const WaveMessage& m) {
                if (m.message == MM_WOM_DONE)
                    ++done;
                if (m.message == MM_WIM_DATA) {
                    EXPECT_FALSE(m.header->gap);
                    for (uint32_t i = 0; i < m.header->bytesRecorded / f.blockAlign; ++i)
                        for (int c = 0; c < 2; ++c)
                            got[c].push_back(readSample(m.header->data + (i * 2 + c) * bits / 8, bits));
                }
            },
            [&] { return done == 3 && got[0].size() >= 20000; }));
        in->Close();
        out->Close();
        for (int64_t n = 0; n < 20000; ++n) {
            // Recorded frame n of channel 1 holds played frame n - 40; frames before 40 and after
            // the 15000 played ones are silence.
            const int32_t left = n >= 40 && n < 40 + 3 * frames ? testValue(n - 40, 0, bits) : 0;
            // Channel 2 lags by 41 frames and halves each value, which is exact because every test
            // value is even.
            const int32_t right = n >= 41 && n < 41 + 3 * frames ? testValue(n - 41, 1, bits) / 2 : 0;
            ASSERT_EQ(got[0][n], left) << n;
            ASSERT_EQ(got[1][n], right) << n;
        }
    }
}

// A long response goes through FFTs; what comes back is still the direct-sum convolution, to
// the rounding of the last bit, and continuous across steps.
TEST_F(LoopbackCardTest, LongResponseIsTheDirectConvolution)
{
    LoopbackConfig config;
    config.fastClock = true;
    config.stepFrames = 1024;
    std::vector<double> h(300);
    for (size_t k = 0; k < h.size(); ++k)
        h[k] = (k % 7 == 0 ? 0.3 : -0.01) / (1.0 + 0.05 * static_cast<double>(k));
    config.channels[0].response = h;
    config.channels[0].delay = 13;
    LoopbackCard::Instance().Configure(config);
    const PcmWaveFormat f = pcmFormat(1, 24, 48000);
    WaveTestSink sink;
    auto out = open(-1, f, &sink);
    auto in = open(0, f, &sink);
    const int frames = 6000;
    Buffer played(static_cast<size_t>(frames) * 3);
    for (int i = 0; i < frames; ++i)
        writeSample(played.bytes.data() + i * 3, 24, testValue(i, 0, 24) / 4);
    // 400 extra frames cover the 13-frame delay plus the 299 frames the response rings on after
    // the last played frame.
    Buffer recorded(static_cast<size_t>(frames + 400) * 3);
    in->PrepareHeader(&recorded.header);
    in->AddBuffer(&recorded.header);
    out->Pause();
    out->PrepareHeader(&played.header);
    out->AddBuffer(&played.header);
    in->Start();
    out->Start();
    bool full = false;
    // The single recording buffer is full once its one MM_WIM_DATA arrives.
    ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { full = full || m.message == MM_WIM_DATA; }, [&] { return full; }));
    in->Close();
    out->Close();
    int worst = 0;
    for (int n = 0; n < frames + 400; ++n) {
        double sum = 0.0;
        for (int k = 0; k < static_cast<int>(h.size()); ++k) {
            // Tap k carries played frame t = n - 13 - k to recorded frame n; taps reaching before
            // or after the played frames add nothing.
            const int t = n - 13 - k;
            if (t >= 0 && t < frames)
                sum += h[static_cast<size_t>(k)] * (testValue(t, 0, 24) / 4);
        }
        worst = std::max(worst, std::abs(readSample(recorded.bytes.data() + n * 3, 24) - static_cast<int>(std::lround(sum))));
    }
    // FFT rounding may differ from the direct sum by at most one least significant bit.
    EXPECT_LE(worst, 1);
}

// The clock's record of a run counts the frames played from queued buffers, and where on the
// clock they lie: silence the card plays for an underrun is no played frame, but moves the end.
TEST_F(LoopbackCardTest, ClockRecordCountsTheFramesPlayedFromBuffers)
{
    struct Case {
        const char* what;
        std::vector<LoopbackFault> faults;
        int64_t endPlayed;
    };
    // The fault fields here read as: underrun, on playback device -1, at frame 5000, for 1000
    // frames; the card's 1000 silent frames push endPlayed from 15000 to 16000.
    const std::vector<Case> cases = {
        {"continuous", {}, 15000},
        {"underrun of 1000 frames", {LoopbackFault{LoopbackFault::Kind::Underrun, -1, 5000, 1000, 0}}, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackConfig config;
        config.fastClock = true;
        config.stepFrames = 1024;
        config.faults = c.faults;
        LoopbackCard::Instance().Configure(config);
        const PcmWaveFormat f = pcmFormat(2, 16, 48000);
        WaveTestSink sink;
        auto out = open(-1, f, &sink);
        auto in = open(0, f, &sink);
        std::vector<std::unique_ptr<Buffer>> played;
        for (int b = 0; b < 3; ++b)
            played.push_back(std::make_unique<Buffer>(5000u * f.blockAlign));
        // 20480 frames, 20 steps of 1024, take the recording past the end of playback in both
        // cases.
        Buffer recorded(20480u * f.blockAlign);
        in->PrepareHeader(&recorded.header);
        in->AddBuffer(&recorded.header);
        out->Pause();
        for (auto& b : played) {
            out->PrepareHeader(&b->header);
            out->AddBuffer(&b->header);
        }
        in->Start();
        out->Start();
        bool full = false;
        ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { full = full || m.message == MM_WIM_DATA; },
                              [&] { return full; }));
        // The clock record is read before the streams close.
        const LoopbackCard::ClockRecord r = LoopbackCard::Instance().LastClock();
        in->Close();
        out->Close();
        EXPECT_EQ(r.rate, 48000);
        // The played count is 15000 in both cases, because the silence of the underrun is not
        // counted.
        EXPECT_EQ(r.playedFrames, 15000);
        EXPECT_EQ(r.firstPlayed, 0);
        EXPECT_EQ(r.endPlayed, c.endPlayed);
        EXPECT_EQ(r.firstRecorded, 0);
        // The clock ran at least as far as the recording buffer is long.
        EXPECT_GE(r.frames, 20480);
    }
}

// The real-time clock (what users get) paces the recording at the rate on its own thread.
TEST_F(LoopbackCardTest, RealTimeClockDeliversAtTheRate)
{
    // A default configuration leaves fastClock off, so the card paces itself in real time.
    LoopbackCard::Instance().Configure(LoopbackConfig{});
    const PcmWaveFormat f = pcmFormat(2, 16, 48000);
    WaveTestSink sink;
    auto in = open(0, f, &sink);
    // Two buffers of 4800 frames at 4 bytes a frame (2 channels of 16 bits), each 0.1 s at 48 kHz.
    Buffer a(4800u * 4), b(4800u * 4);
    for (Buffer* x : {&a, &b}) {
        in->PrepareHeader(&x->header);
        in->AddBuffer(&x->header);
    }
    const auto start = std::chrono::steady_clock::now();
    in->Start();
    int data = 0;
    ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { data += m.message == MM_WIM_DATA; }, [&] { return data == 2; },
                          std::chrono::milliseconds(10000)));
    // 9600 frames take 0.2 s of sound; the clock never runs ahead of it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    in->Close();
}

// Each entry of /proc/self/task is one thread of this process, so the count works only on Linux.
int threadCount()
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                          std::filesystem::directory_iterator()));
}

// The real-time clock has a thread of its own; each run, however it ends (closed while
// running, or reset first), takes it back before the next, so runs leave no threads behind.
TEST_F(LoopbackCardTest, RealTimeRunsLeaveNoClockThreadBehind)
{
    LoopbackConfig config;
    config.stepFrames = 256;
    LoopbackCard::Instance().Configure(config);
    const int before = threadCount();
    const PcmWaveFormat f = pcmFormat(2, 16, 48000);
    for (int run = 0; run < 8; ++run) {
        WaveTestSink sink;
        auto in = open(0, f, &sink);
        ASSERT_TRUE(in);
        Buffer a(256u * 4);
        in->PrepareHeader(&a.header);
        in->AddBuffer(&a.header);
        in->Start();
        int data = 0;
        ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { data += m.message == MM_WIM_DATA; }, [&] { return data == 1; },
                              std::chrono::milliseconds(10000)))
            << run;
        // Even runs reset the stream before closing it and odd runs close it while it is still
        // running, so both ways of ending are checked.
        if (run % 2 == 0)
            in->Reset();
        in->Close();
        in.reset();
        // A thread that is just ending may be counted for a moment; one left behind stays.
        for (int wait = 0; wait < 100 && threadCount() > before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(threadCount(), before) << run;
    }
}

// A measurement starts its playback and then its recording in one pass of its code, before it next
// waits for messages; the two start on one frame of the real-time clock however long that pass
// takes. Here the pass stalls for many of the clock's steps between the two starts, as a busy
// machine can stall it: an impulse played at frame N still comes back at frame N + the line's
// delay of the recording, where it comes back when nothing stalls.
TEST_F(LoopbackCardTest, RealTimePlaybackAndRecordingStartedInOnePassStartOnOneFrame)
{
    LoopbackConfig config;
    config.stepFrames = 256;
    LoopbackCard::Instance().Configure(config);
    const int rate = 48000;
    // The delay of channel 1 is taken from the default configuration, not set here.
    const int delay = config.channels[0].delay;
    const PcmWaveFormat f = pcmFormat(2, 16, rate);
    WaveTestSink sink;
    auto out = open(-1, f, &sink);
    auto in = open(0, f, &sink);
    ASSERT_TRUE(out && in);
    const int frames = 2048;
    const int impulseAt = 1000;
    Buffer played(static_cast<size_t>(frames) * f.blockAlign);
    // One 16-bit sample of 16000 on channel 1 at frame 1000 makes the impulse; every other sample
    // is zero.
    writeSample(played.bytes.data() + static_cast<size_t>(impulseAt) * f.blockAlign, 16, 16000);
    Buffer recorded(static_cast<size_t>(frames) * f.blockAlign);
    in->PrepareHeader(&recorded.header);
    ASSERT_EQ(in->AddBuffer(&recorded.header), MMSYSERR_NOERROR);
    ASSERT_EQ(out->Pause(), MMSYSERR_NOERROR);
    out->PrepareHeader(&played.header);
    ASSERT_EQ(out->AddBuffer(&played.header), MMSYSERR_NOERROR);
    // Threads are counted before playback starts, so a higher count later means a clock thread has
    // appeared.
    const int threads = threadCount();
    ASSERT_EQ(out->Start(), MMSYSERR_NOERROR);
    // Ten steps' time, and longer while a clock thread is there that has not stepped yet (a loaded
    // machine may not have run it): a clock that steps on its own from the playback's start has
    // stepped by then, and the recording would join it one or more whole steps late.
    std::this_thread::sleep_for(std::chrono::microseconds(10LL * config.stepFrames * 1000000 / rate));
    // This waits up to about 5 s more while a new thread exists but the clock has recorded no
    // frame yet.
    for (int wait = 0; wait < 5000 && threadCount() > threads && LoopbackCard::Instance().LastClock().frames == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(in->Start(), MMSYSERR_NOERROR);
    bool full = false;
    ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { full = full || m.message == MM_WIM_DATA; }, [&] { return full; },
                          std::chrono::milliseconds(10000)));
    const LoopbackCard::ClockRecord clock = LoopbackCard::Instance().LastClock();
    in->Close();
    out->Close();
    int heardAt = -1;
    int32_t heard = 0;
    // The first non-zero sample of channel 1 marks where the impulse came back.
    for (int n = 0; n < frames && heardAt < 0; ++n) {
        heard = readSample(recorded.bytes.data() + static_cast<size_t>(n) * f.blockAlign, 16);
        if (heard != 0)
            heardAt = n;
    }
    EXPECT_EQ(heardAt, impulseAt + delay) << "playback began at clock frame " << clock.firstPlayed
                                          << ", recording at clock frame " << clock.firstRecorded;
    EXPECT_EQ(heard, 16000);
}

// Runs one recording pair until `blocks` buffers came back or the stream reported an error.
struct Recording {
    std::vector<WaveHeader> blocks;   // copies of the headers as they came
    bool error = false;
    // The stream's own error text, taken when the error message arrives.
    CString errorText;
    std::vector<std::unique_ptr<Buffer>> buffers;
};

// Four buffers are queued and each returned one is queued again until `blocks` have come back or
// an error arrives; with resetAfter the stream is reset and closed and no message may be left
// over.
Recording record(const LoopbackConfig& config, int blocks, int frames, bool resetAfter = true)
{
    LoopbackCard::Instance().Configure(config);
    const PcmWaveFormat f = pcmFormat(2, 16, 48000);
    WaveTestSink sink;
    std::unique_ptr<WaveStream> in;
    EXPECT_EQ(LoopbackCard::Instance().Open(0, f, &sink, "Virtual loopback 1-2", &in), MMSYSERR_NOERROR);
    Recording r;
    for (int b = 0; b < 4; ++b) {
        r.buffers.push_back(std::make_unique<Buffer>(static_cast<size_t>(frames) * f.blockAlign));
        in->PrepareHeader(&r.buffers.back()->header);
        in->AddBuffer(&r.buffers.back()->header);
    }
    in->Start();
    EXPECT_TRUE(sink.Pump(
        [&](const WaveMessage& m) {
            if (m.message == MM_WIM_DATA) {
                // Only the header is copied; its data pointer still names a buffer that is queued
                // again, so the copies serve for gap, framesLost and bytesRecorded, not for
                // samples.
                r.blocks.push_back(*m.header);
                // After an error no buffer is queued again.
                if (!r.error)
                    in->AddBuffer(m.header);
            }
            if (m.message == MM_WAVE_ERROR) {
                r.error = true;
                r.errorText = in->GetErrorText();
            }
        },
        [&] { return static_cast<int>(r.blocks.size()) >= blocks || r.error; }));
    if (resetAfter) {
        in->Reset();
        in->Close();
        EXPECT_TRUE(sink.Drain().empty());
    }
    return r;
}

TEST_F(LoopbackCardTest, GapFlagsTheNextBlockWithTheFramesLost)
{
    LoopbackConfig config;
    config.fastClock = true;
    // The fault fields here read as: a gap, on recording pair 0, at frame 10000, losing 1000
    // frames.
    config.faults.push_back({LoopbackFault::Kind::Gap, 0, 10000, 1000, 0});
    Recording r = record(config, 8, 4096);
    ASSERT_GE(r.blocks.size(), 8u);
    for (size_t b = 0; b < r.blocks.size(); ++b) {
        // Block 2 holds frames 8192..12287 and is being filled when the gap comes: block 3 is
        // the first one after it.
        EXPECT_EQ(r.blocks[b].gap, b == 3) << b;
        // Only block 3 reports the 1000 lost frames.
        EXPECT_EQ(r.blocks[b].framesLost, b == 3 ? 1000u : 0u) << b;
    }

    // The same fault as a silent gap loses frames without flagging any block.
    config.faults[0].kind = LoopbackFault::Kind::SilentGap;
    r = record(config, 8, 4096);
    for (const WaveHeader& h : r.blocks)
        EXPECT_FALSE(h.gap);
}

TEST_F(LoopbackCardTest, VanishingDeviceDeliversEarlierBlocksThenOneErrorAndNothingAfter)
{
    LoopbackConfig config;
    config.fastClock = true;
    config.faults.push_back({LoopbackFault::Kind::Vanish, 0, 10000, 0, 0});
    // A hundred blocks are asked for, but the device vanishes at frame 10000 and ends the run with
    // an error first.
    Recording r = record(config, 100, 4096);
    ASSERT_TRUE(r.error);
    ASSERT_EQ(r.blocks.size(), 3u);
    EXPECT_EQ(r.blocks[0].bytesRecorded, 4096u * 4);
    EXPECT_EQ(r.blocks[1].bytesRecorded, 4096u * 4);
    // The third block holds only the frames from 8192 to the vanishing point: 1808 frames of 4
    // bytes.
    EXPECT_EQ(r.blocks[2].bytesRecorded, (10000u - 8192u) * 4);
    // The error text names the device that vanished.
    EXPECT_NE(r.errorText.Find("Virtual loopback 1-2"), -1);
}

TEST_F(LoopbackCardTest, ResetHandsBackQueuedBuffersWithTheirBytes)
{
    LoopbackConfig config;
    config.fastClock = true;
    // Steps of 2048 frames against 3000-frame buffers leave the second buffer part-filled after
    // two steps.
    config.stepFrames = 2048;
    LoopbackCard::Instance().Configure(config);
    const PcmWaveFormat f = pcmFormat(2, 16, 48000);
    WaveTestSink sink;
    auto in = open(0, f, &sink);
    std::vector<std::unique_ptr<Buffer>> buffers;
    for (int b = 0; b < 3; ++b) {
        buffers.push_back(std::make_unique<Buffer>(3000u * 4));
        in->PrepareHeader(&buffers.back()->header);
        in->AddBuffer(&buffers.back()->header);
    }
    in->Start();
    int data = 0;
    ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { data += m.message == MM_WIM_DATA; }, [&] { return data == 1; }));
    // Two steps of 2048 frames: the first buffer full, the second holding 1096 frames.
    const std::vector<WaveHeader*> back = in->Reset();
    // Reset returns the two buffers still queued, in queue order: the part-filled second and the
    // empty third.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], &buffers[1]->header);
    // Two steps make 4096 frames; 3000 of them filled the first buffer, leaving 1096 in the
    // second.
    EXPECT_EQ(back[0]->bytesRecorded, 1096u * 4);
    EXPECT_EQ(back[1]->bytesRecorded, 0u);
    for (WaveHeader* h : back) {
        EXPECT_TRUE(h->flags & WHDR_DONE);
        EXPECT_FALSE(h->flags & WHDR_INQUEUE);
        // A buffer handed back as done and out of the queue can be unprepared.
        EXPECT_EQ(in->UnprepareHeader(h), MMSYSERR_NOERROR);
    }
    in->Close();
    // Buffers handed back by Reset raise no messages of their own.
    EXPECT_TRUE(sink.Drain().empty());
}

TEST_F(LoopbackCardTest, RefusedFormatsAndSecondOpens)
{
    LoopbackConfig config;
    // The fields read as: 192 kHz refused on pair 0, 24 bits refused on playback, and pair 5 busy.
    config.faults.push_back({LoopbackFault::Kind::RefuseRate, 0, 0, 0, 192000});
    config.faults.push_back({LoopbackFault::Kind::RefuseWidth, -1, 0, 0, 24});
    config.faults.push_back({LoopbackFault::Kind::Busy, 5, 0, 0, 0});
    LoopbackCard& card = LoopbackCard::Instance();
    card.Configure(config);
    EXPECT_EQ(card.QueryFormat(0, pcmFormat(2, 32, 192000)), WAVERR_BADFORMAT);
    // The rate refusal on pair 0 does not reach pair 1.
    EXPECT_EQ(card.QueryFormat(1, pcmFormat(2, 32, 192000)), MMSYSERR_NOERROR);
    EXPECT_EQ(card.QueryFormat(-1, pcmFormat(2, 24, 48000)), WAVERR_BADFORMAT);
    // 8 bits and 3 channels are refused with no fault configured for them.
    EXPECT_EQ(card.QueryFormat(-1, pcmFormat(2, 8, 48000)), WAVERR_BADFORMAT);
    EXPECT_EQ(card.QueryFormat(-1, pcmFormat(3, 16, 48000)), WAVERR_BADFORMAT);
    WaveTestSink sink;
    std::unique_ptr<WaveStream> a, b, c;
    EXPECT_EQ(card.Open(0, pcmFormat(2, 16, 48000), &sink, "x", &a), MMSYSERR_NOERROR);
    // A second open of a device already open reports it as allocated.
    EXPECT_EQ(card.Open(0, pcmFormat(2, 16, 48000), &sink, "x", &b), MMSYSERR_ALLOCATED);
    // The busy fault makes pair 5 report allocated though nothing holds it.
    EXPECT_EQ(card.Open(5, pcmFormat(2, 16, 48000), &sink, "x", &b), MMSYSERR_ALLOCATED);
    // One clock: a second rate is refused while a stream is open.
    EXPECT_EQ(card.Open(1, pcmFormat(2, 16, 44100), &sink, "x", &c), WAVERR_BADFORMAT);
    a.reset();
    // With the 48 kHz stream closed, a new rate is accepted.
    EXPECT_EQ(card.Open(0, pcmFormat(2, 16, 44100), &sink, "x", &b), MMSYSERR_NOERROR);
}

// 24 channels at 192 kHz and 32 bits for 10 s, pair k delayed 40 + k: every frame arrives in
// order, no block carries a gap.
TEST_F(LoopbackCardTest, TwentyFourChannelsArriveWhole)
{
    LoopbackConfig config;
    config.fastClock = true;
    for (int c = 0; c < 24; ++c)
        config.channels[c].delay = 40 + c / 2;
    LoopbackCard::Instance().Configure(config);
    const int bits = 32;
    const int rate = 192000;
    // Ten seconds at 192 kHz: 1920000 frames per pair.
    const int64_t total = 10LL * rate;
    const PcmWaveFormat f = pcmFormat(2, bits, rate);
    WaveTestSink sink;
    LoopbackCard& card = LoopbackCard::Instance();
    std::unique_ptr<WaveStream> out;
    ASSERT_EQ(card.Open(-1, f, &sink, "Virtual loopback", &out), MMSYSERR_NOERROR);
    std::vector<std::unique_ptr<WaveStream>> ins(12);
    std::vector<std::vector<std::unique_ptr<Buffer>>> inBuffers(12);
    const int frames = 8192;
    for (int d = 0; d < 12; ++d) {
        ASSERT_EQ(card.Open(d, f, &sink, "pair", &ins[d]), MMSYSERR_NOERROR);
        for (int b = 0; b < 4; ++b) {
            // The pair index goes into each header's user tag, so returned blocks can be matched
            // to their pair.
            inBuffers[d].push_back(std::make_unique<Buffer>(static_cast<size_t>(frames) * f.blockAlign, static_cast<uintptr_t>(d)));
            ins[d]->PrepareHeader(&inBuffers[d].back()->header);
            ins[d]->AddBuffer(&inBuffers[d].back()->header);
        }
    }
    int64_t written = 0;
    auto fill = [&](Buffer& b) {
        for (int i = 0; i < frames; ++i, ++written)
            for (int c = 0; c < 2; ++c)
                writeSample(b.bytes.data() + (static_cast<size_t>(i) * 2 + c) * 4, bits, testValue(written, c, bits));
    };
    std::vector<std::unique_ptr<Buffer>> outBuffers;
    out->Pause();
    for (int b = 0; b < 3; ++b) {
        outBuffers.push_back(std::make_unique<Buffer>(static_cast<size_t>(frames) * f.blockAlign));
        fill(*outBuffers.back());
        out->PrepareHeader(&outBuffers.back()->header);
        out->AddBuffer(&outBuffers.back()->header);
    }
    for (auto& s : ins)
        s->Start();
    out->Start();
    std::vector<int64_t> received(12, 0);
    int64_t mismatches = 0;
    bool gap = false;
    ASSERT_TRUE(sink.Pump(
        [&](const WaveMessage& m) {
            // Playback is refilled until one buffer beyond the total, so every pair's delayed
            // recording reaches the total frame count.
            if (m.message == MM_WOM_DONE && written < total + frames) {
                // The finished header is matched back to its Buffer by address.
                Buffer* b = nullptr;
                for (auto& ob : outBuffers)
                    if (&ob->header == m.header)
                        b = ob.get();
                fill(*b);
                out->AddBuffer(m.header);
            }
            if (m.message == MM_WIM_DATA) {
                const int d = static_cast<int>(m.header->user);
                gap = gap || m.header->gap;
                const uint32_t n = m.header->bytesRecorded / f.blockAlign;
                for (uint32_t i = 0; i < n; ++i) {
                    // Recorded frame received[d] + i of pair d holds played frame t, which is that
                    // frame less the pair's delay of 40 + d; earlier frames must be silence.
                    const int64_t t = received[d] + i - (40 + d);
                    for (int c = 0; c < 2; ++c) {
                        const int32_t want = t >= 0 ? testValue(t, c, bits) : 0;
                        mismatches += readSample(m.header->data + (i * 2 + c) * 4, bits) != want;
                    }
                }
                received[d] += n;
                // Each recorded buffer is queued again on its own pair.
                ins[d]->AddBuffer(m.header);
            }
        },
        [&] {
            // The run is done only once every one of the twelve pairs has received the total.
            for (int64_t r : received)
                if (r < total)
                    return false;
            return true;
        },
        std::chrono::milliseconds(120000)));
    for (auto& s : ins)
        s->Close();
    out->Close();
    EXPECT_FALSE(gap);
    EXPECT_EQ(mismatches, 0);
}

TEST(WaveDevicesTest, WithoutASoundCardOnlyTheLoopbackCardIsListedAndIsTheDefault)
{
    // With the loopback card alone, it is the only device listed on either side.
    WaveDevices::UseLoopbackOnly(true);
    using D = WaveStream::Direction;
    ASSERT_EQ(WaveDevices::GetNumDevs(D::Output), 1);
    // Twelve recording devices, one per pair of the 24 loopback channels.
    ASSERT_EQ(WaveDevices::GetNumDevs(D::Input), 12);
    WaveDeviceCaps caps;
    // WAVE_MAPPER resolves to the default device: the loopback output and the first recording
    // pair.
    ASSERT_EQ(WaveDevices::GetDevCaps(D::Output, WAVE_MAPPER, &caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.name, CString("Virtual loopback"));
    ASSERT_EQ(WaveDevices::GetDevCaps(D::Input, WAVE_MAPPER, &caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.name, CString("Virtual loopback 1-2"));
    ASSERT_EQ(WaveDevices::GetDevCaps(D::Input, 11, &caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.name, CString("Virtual loopback 23-24"));
    // Index 12 is one past the last pair.
    EXPECT_EQ(WaveDevices::GetDevCaps(D::Input, 12, &caps), MMSYSERR_BADDEVICEID);
    EXPECT_TRUE(WaveDevices::IsLoopback(D::Output, 0));

    WaveTestSink sink;
    std::unique_ptr<WaveStream> a, b;
    PcmWaveFormat f = pcmFormat(2, 16, 48000);
    ASSERT_EQ(WaveDevices::Open(D::Input, WAVE_MAPPER, f, &sink, &a), MMSYSERR_NOERROR);
    // The mapper open took pair 0, so opening it directly reports it as allocated.
    EXPECT_EQ(WaveDevices::Open(D::Input, 0, f, &sink, &b), MMSYSERR_ALLOCATED);
    // The last error text names the device that refused.
    EXPECT_NE(WaveDevices::GetLastErrorText().Find("Virtual loopback 1-2"), -1);
}

}  // namespace
