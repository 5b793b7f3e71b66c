// The ALSA wave streams: error results and texts, xrun recovery and device loss with libasound
// replaced; and a real run through ALSA's "null" PCM where it exists.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "PcmFormat.h"
#include "WaveTestSink.h"
#include "platform/AlsaPcmApi.h"
#include "platform/AlsaWaveStream.h"
#include "platform/WaveDevices.h"

namespace {

// libasound stand-in: opening and configuring answer chosen errors; reads and writes follow a
// script (a result per call; after the script, whole periods).
class FakeAlsa : public AlsaPcmApi {
public:
    // Open returns this as libasound's result, so a negative errno fails the open the way the real
    // library would, and 0 lets it succeed.
    int openError = 0;
    int configureError = 0;
    // Each read or write pops one scripted result: a positive frame count, or a negative errno
    // such as -EPIPE for an xrun or -ENODEV for a lost device; once the script is empty every call
    // moves all the frames asked for.
    std::deque<long> script;
    // Counts Recover calls; the tests read it after Close and expect one recovery per scripted
    // -EPIPE.
    int recovers = 0;
    // Frames per period reported by Configure; with 256 frames a 1024-frame buffer takes four
    // calls in the scripts below.
    unsigned long period = 256;
    // Held while the script is popped and while recovers is counted.
    std::mutex mutex;

    // The fake itself is handed back as the PCM handle; every other call ignores the handle.
    int Open(void** pcm, const char*, bool) override
    {
        *pcm = this;
        return openError;
    }
    // The period is reported even when the scripted configure error makes the call fail.
    int Configure(void*, const PcmWaveFormat&, unsigned long* p) override
    {
        *p = period;
        return configureError;
    }
    // One scripted result per call, or the full request once the script runs out.
    long next(unsigned long frames)
    {
        std::lock_guard lock(mutex);
        if (script.empty())
            return static_cast<long>(frames);
        const long r = script.front();
        script.pop_front();
        return r;
    }
    long Write(void*, const void*, unsigned long frames) override { return next(frames); }
    // Fills r frames with 0x11 bytes at 4 bytes a frame, the size of the 2-channel 16-bit format
    // these tests open.
    long Read(void*, void* data, unsigned long frames) override
    {
        const long r = next(frames);
        if (r > 0)
            std::memset(data, 0x11, static_cast<size_t>(r) * 4);
        return r;
    }
    // Always ready, so the stream never waits on the fake.
    int Wait(void*, int) override { return 1; }
    int Recover(void*, int) override
    {
        std::lock_guard lock(mutex);
        ++recovers;
        return 0;
    }
    int Prepare(void*) override { return 0; }
    long Delay(void*) override { return 0; }
    bool IsRunning(void*) override { return true; }
    int Start(void*) override { return 0; }
    int Link(void*, void*) override { return 0; }
    int Drop(void*) override { return 0; }
    int Close(void*) override { return 0; }
    // strerror of the negated code, so -ENODEV yields "No such device" and -EIO "Input/output
    // error", as the tests look for.
    CString ErrorText(int error) override { return CString(std::strerror(-error)); }
    std::vector<DeviceName> ListDevices(bool) override { return {}; }
};

// header.data points into bytes, so a Buffer must stay where it is; the tests hold them through
// unique_ptr so that growing the vector moves no Buffer.
struct Buffer {
    std::vector<uint8_t> bytes;
    WaveHeader header;
    explicit Buffer(size_t size) : bytes(size)
    {
        header.data = bytes.data();
        header.bufferLength = static_cast<uint32_t>(size);
    }
};

TEST(AlsaWaveStreamTest, OpenErrorsMapToResultsWithATextNamingTheDevice)
{
    struct Case {
        int openError, configureError, result;
        const char* text;
    };
    // Busy devices get a hint naming "default", a refused format a text naming the rate; both must
    // also name the first device name.
    const Case cases[] = {
        {-EBUSY, 0, MMSYSERR_ALLOCATED, "pick \"default\""},
        {-ENODEV, 0, MMSYSERR_BADDEVICEID, "No such device"},
        {0, -EINVAL, WAVERR_BADFORMAT, "192000 Hz"},
        {-EIO, 0, MMSYSERR_ERROR, "Input/output error"},
    };
    for (const Case& c : cases) {
        FakeAlsa alsa;
        alsa.openError = c.openError;
        alsa.configureError = c.configureError;
        std::unique_ptr<WaveStream> s;
        CString text;
        EXPECT_EQ(AlsaWaveStream::Open(alsa, CString("hw:CARD=X,DEV=0"), CString("plughw:CARD=X,DEV=0"),
                                       WaveStream::Direction::Input, pcmFormat(2, 32, 192000), nullptr, &s, &text),
                  c.result);
        // A failed open leaves no stream behind.
        EXPECT_EQ(s, nullptr);
        EXPECT_NE(text.Find("hw:CARD=X,DEV=0"), -1) << text.c_str();
        EXPECT_NE(text.Find(c.text), -1) << text.c_str();
    }
    // A busy device passes the format query; a refused format does not.
    FakeAlsa busy;
    busy.openError = -EBUSY;
    // A busy device still counts as supporting the format, so Query reports success.
    EXPECT_EQ(AlsaWaveStream::Query(busy, CString("x"), WaveStream::Direction::Output, pcmFormat(2, 16, 48000)), 0);
    FakeAlsa refusing;
    refusing.configureError = -EINVAL;
    EXPECT_EQ(AlsaWaveStream::Query(refusing, CString("x"), WaveStream::Direction::Input, pcmFormat(2, 32, 192000)),
              WAVERR_BADFORMAT);
}

// Records `blocks` buffers of 1024 frames (or until an error) through the fake.
struct CaptureRun {
    std::vector<WaveHeader> blocks;
    bool error = false;
    CString text;
};

// Opens a 2-channel 16-bit capture (4 bytes a frame), queues four 4096-byte buffers of 1024
// frames, gives each filled buffer back at once and stops after `blocks` buffers or at the first
// error.
CaptureRun recordThrough(FakeAlsa& alsa, int blocks)
{
    WaveTestSink sink;
    std::unique_ptr<WaveStream> s;
    CString text;
    EXPECT_EQ(AlsaWaveStream::Open(alsa, CString("hw:CARD=X,DEV=0"), CString("x"), WaveStream::Direction::Input,
                                   pcmFormat(2, 16, 48000), &sink, &s, &text),
              0);
    std::vector<std::unique_ptr<Buffer>> buffers;
    for (int b = 0; b < 4; ++b) {
        buffers.push_back(std::make_unique<Buffer>(1024 * 4));
        s->PrepareHeader(&buffers.back()->header);
        s->AddBuffer(&buffers.back()->header);
    }
    s->Start();
    CaptureRun run;
    EXPECT_TRUE(sink.Pump(
        [&](const WaveMessage& m) {
            if (m.message == MM_WIM_DATA) {
                run.blocks.push_back(*m.header);
                // Giving the buffer back keeps four queued, so a run can go past the first four
                // buffers.
                s->AddBuffer(m.header);
            }
            if (m.message == MM_WAVE_ERROR) {
                run.error = true;
                run.text = s->GetErrorText();
            }
        },
        [&] { return static_cast<int>(run.blocks.size()) >= blocks || run.error; }));
    s->Close();
    // What was posted before the close may still wait; nothing comes after it.
    sink.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(sink.Drain().empty());
    return run;
}

TEST(AlsaWaveStreamTest, OverrunRecoversAndFlagsTheNextBuffer)
{
    FakeAlsa alsa;
    // Four reads of 256 fill buffer 0 (1024 frames); the fifth puts buffer 1 at 256 of 1024
    // frames, and the -EPIPE after it is the overrun, recovered once.
    alsa.script = {256, 256, 256, 256, 256, -EPIPE};
    const CaptureRun run = recordThrough(alsa, 4);
    ASSERT_FALSE(run.error);
    ASSERT_GE(run.blocks.size(), 4u);
    EXPECT_EQ(alsa.recovers, 1);
    EXPECT_FALSE(run.blocks[0].gap);
    // The overrun came while the second buffer was a quarter full: the third one says so.
    EXPECT_FALSE(run.blocks[1].gap);
    EXPECT_TRUE(run.blocks[2].gap);
    EXPECT_GE(run.blocks[2].framesLost, 1u);
}

TEST(AlsaWaveStreamTest, VanishedDeviceDeliversThePartialBufferThenOneError)
{
    FakeAlsa alsa;
    // Four 256-frame reads fill buffer 0 (4096 bytes); 256 and 100 frames leave buffer 1 at 356
    // frames, 1424 bytes, when -ENODEV ends the run; asking for 100 blocks means only the error
    // stops it.
    alsa.script = {256, 256, 256, 256, 256, 100, -ENODEV};
    const CaptureRun run = recordThrough(alsa, 100);
    ASSERT_TRUE(run.error);
    ASSERT_EQ(run.blocks.size(), 2u);
    EXPECT_EQ(run.blocks[0].bytesRecorded, 4096u);
    EXPECT_EQ(run.blocks[1].bytesRecorded, (256u + 100u) * 4);
    EXPECT_NE(run.text.Find("hw:CARD=X,DEV=0"), -1);
    EXPECT_NE(run.text.Find("No such device"), -1);
}

TEST(AlsaWaveStreamTest, PlaybackUnderrunFlagsTheNextBuffer)
{
    FakeAlsa alsa;
    // Three 512-frame buffers are six 256-frame periods: four writes finish buffers 0 and 1, and
    // the -EPIPE falls on the first write of buffer 2.
    alsa.script = {256, 256, 256, 256, -EPIPE};
    WaveTestSink sink;
    std::unique_ptr<WaveStream> s;
    ASSERT_EQ(AlsaWaveStream::Open(alsa, CString("hw:CARD=X,DEV=0"), CString("x"), WaveStream::Direction::Output,
                                   pcmFormat(2, 16, 48000), &sink, &s, nullptr),
              0);
    std::vector<std::unique_ptr<Buffer>> buffers;
    for (int b = 0; b < 3; ++b) {
        buffers.push_back(std::make_unique<Buffer>(512 * 4));
        s->PrepareHeader(&buffers.back()->header);
        s->AddBuffer(&buffers.back()->header);
    }
    std::vector<WaveHeader> done;
    // Headers are copied as they return; the pump waits for all three MM_WOM_DONE messages.
    ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { if (m.message == MM_WOM_DONE) done.push_back(*m.header); },
                          [&] { return done.size() == 3; }));
    s->Close();
    EXPECT_EQ(alsa.recovers, 1);
    EXPECT_FALSE(done[0].gap);
    EXPECT_FALSE(done[1].gap);
    // The device ran dry while the first half of the third buffer waited to be written.
    EXPECT_TRUE(done[2].gap);
    EXPECT_GE(done[2].framesLost, 1u);
}

// A six-channel capture PCM: listed as three pairs that share one stream; each pair gets its
// own two channels of every frame.
class SixChannelAlsa : public FakeAlsa {
public:
    // Playback lists the device with 2 channels, capture with 6, so only capture is split into
    // pairs.
    std::vector<DeviceName> ListDevices(bool capture) override
    {
        if (!capture)
            return {{CString("hw:CARD=X,DEV=0"), CString("plughw:CARD=X,DEV=0"), 7, 2}};
        return {{CString("hw:CARD=X,DEV=0"), CString("plughw:CARD=X,DEV=0"), 7, 6}};
    }
    // Six interleaved int16 channels: channel c (0-based) holds (c+1)*1000 plus frame%100, so a
    // sample divided by 1000 gives its channel number 1..6; frame keeps counting across calls.
    long Read(void*, void* data, unsigned long frames) override
    {
        auto* p = static_cast<int16_t*>(data);
        for (unsigned long i = 0; i < frames; ++i, ++frame)
            for (int c = 0; c < 6; ++c)
                p[i * 6 + c] = static_cast<int16_t>((c + 1) * 1000 + frame % 100);
        return static_cast<long>(frames);
    }
    long frame = 0;
};

TEST(AlsaWaveStreamTest, CapturePcmOverTwoChannelsIsListedAsPairsOfOneStream)
{
    SixChannelAlsa alsa;
    // Routes device listing and opening to the fake; the end of the test restores no fake and
    // loopback-only.
    WaveDevices::UseAlsa(&alsa);
    WaveDevices::UseLoopbackOnly(false);
    using D = WaveStream::Direction;
    std::vector<std::string> names;
    for (int id = 0; id < WaveDevices::GetNumDevs(D::Input); ++id) {
        WaveDeviceCaps caps;
        WaveDevices::GetDevCaps(D::Input, id, &caps);
        names.push_back(caps.name.str());
    }
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "hw:CARD=X,DEV=0");
    EXPECT_EQ(names[1], "hw:CARD=X,DEV=0 3-4");
    EXPECT_EQ(names[2], "hw:CARD=X,DEV=0 5-6");
    // The loopback device follows the three pairs.
    EXPECT_EQ(names[3], "Virtual loopback 1-2");

    WaveTestSink sink;
    std::unique_ptr<WaveStream> a, c;
    // Pairs 0 and 2 open at 48000 Hz; the shared stream then refuses pair 1 at 44100 Hz.
    ASSERT_EQ(WaveDevices::Open(D::Input, 0, pcmFormat(2, 16, 48000), &sink, &a), 0);
    ASSERT_EQ(WaveDevices::Open(D::Input, 2, pcmFormat(2, 16, 48000), &sink, &c), 0);
    // One stream: every pair at one rate.
    std::unique_ptr<WaveStream> b;
    EXPECT_EQ(WaveDevices::Open(D::Input, 1, pcmFormat(2, 16, 44100), &sink, &b), WAVERR_BADFORMAT);
    Buffer ba(256 * 4), bc(256 * 4);
    a->PrepareHeader(&ba.header);
    a->AddBuffer(&ba.header);
    c->PrepareHeader(&bc.header);
    c->AddBuffer(&bc.header);
    a->Start();
    c->Start();
    int data = 0;
    // Each stream returns its one buffer once; two MM_WIM_DATA messages end the wait.
    ASSERT_TRUE(sink.Pump([&](const WaveMessage& m) { data += m.message == MM_WIM_DATA; }, [&] { return data == 2; }));
    a->Close();
    c->Close();
    a.reset();
    c.reset();
    const auto* pa = reinterpret_cast<const int16_t*>(ba.bytes.data());
    const auto* pc = reinterpret_cast<const int16_t*>(bc.bytes.data());
    // The first frame of pair 0 carries channels 1 and 2, that of pair 2 channels 5 and 6.
    EXPECT_EQ(pa[0] / 1000, 1);
    EXPECT_EQ(pa[1] / 1000, 2);
    EXPECT_EQ(pc[0] / 1000, 5);
    EXPECT_EQ(pc[1] / 1000, 6);
    WaveDevices::UseAlsa(nullptr);
    WaveDevices::UseLoopbackOnly(true);
}

// ALSA's "null" PCM takes and gives frames at every width; reset and close are prompt and
// nothing reaches stderr.
TEST(AlsaWaveStreamTest, NullPcmMovesBuffersAtEveryWidth)
{
    // A probe open decides whether the null PCM exists here; it is closed straight away.
    void* probe = nullptr;
    if (AlsaPcmApi::Real().Open(&probe, "null", false) < 0)
        GTEST_SKIP() << "ALSA has no null PCM here";
    AlsaPcmApi::Real().Close(probe);
    // Everything written to stderr over all widths and directions is kept for the check at the
    // end.
    testing::internal::CaptureStderr();
    for (int bits : {16, 24, 32}) {
        for (auto dir : {WaveStream::Direction::Output, WaveStream::Direction::Input}) {
            SCOPED_TRACE(bits);
            WaveTestSink sink;
            std::unique_ptr<WaveStream> s;
            const PcmWaveFormat f = pcmFormat(2, bits, 48000);
            ASSERT_EQ(AlsaWaveStream::Open(AlsaPcmApi::Real(), CString("null"), CString("null"), dir, f, &sink, &s, nullptr), 0);
            std::vector<std::unique_ptr<Buffer>> buffers;
            for (int b = 0; b < 3; ++b) {
                // 480 frames of blockAlign bytes each, 10 ms at 48000 Hz.
                buffers.push_back(std::make_unique<Buffer>(480u * f.blockAlign));
                s->PrepareHeader(&buffers.back()->header);
                ASSERT_EQ(s->AddBuffer(&buffers.back()->header), 0);
            }
            // Only capture is started here; playback is just given its buffers.
            if (dir == WaveStream::Direction::Input)
                s->Start();
            int back = 0;
            // Counts buffers returned in either direction, allowing five seconds for all three.
            EXPECT_TRUE(sink.Pump([&](const WaveMessage& m) { back += m.message == MM_WOM_DONE || m.message == MM_WIM_DATA; },
                                  [&] { return back == 3; }, std::chrono::milliseconds(5000)));
            // Reset and Close together must take under a second.
            const auto before = std::chrono::steady_clock::now();
            s->Reset();
            s->Close();
            s.reset();
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
