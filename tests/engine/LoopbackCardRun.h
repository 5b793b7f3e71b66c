#pragma once
// Plays the laid-out stream of the sync-search path through the virtual loopback card as the
// wave engine feeds the devices (the playback in 8192-frame buffers, four recording blocks per
// input device handed back as they fill) until the run finishes or aborts; the recording handler
// gets every block. The run must be initialised and its excitation generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "RunHost.h"
#include "SyntheticRun.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSyncSearchRecorder.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveTestSink.h"

namespace loopbackrun {

struct Buffer {
    std::vector<uint8_t> bytes;
    WaveHeader header;
    Buffer(size_t size, int tag) : bytes(size)
    {
        header.data = bytes.data();
        header.bufferLength = static_cast<uint32_t>(size);
        header.user = static_cast<uintptr_t>(tag);
    }
};

// True when the run ended (the host got its finished or aborted post); false, with a failure,
// when the recorder or a device of the card would not open.
inline bool PlayThroughLoopbackCard(const LoopbackConfig& config, const RunHost& host)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CSyncSearchRecorder& rec = CSyncSearchRecorder::Instance();
    rec.OnClose();
    if (!rec.OnOpen()) {
        ADD_FAILURE() << "the recorder would not open";
        return false;
    }
    LoopbackCard::Instance().Configure(config);

    SyntheticRun layout;   // only its layout of the played stream
    layout.Layout();
    const PcmWaveFormat& pf = engine.playbackFormat;
    const PcmWaveFormat& rf = engine.recordingFormat;
    WaveTestSink sink;
    std::unique_ptr<WaveStream> out;
    std::vector<std::unique_ptr<WaveStream>> ins(static_cast<size_t>(engine.deviceCount));
    EXPECT_EQ(LoopbackCard::Instance().Open(-1, pf, &sink, "Virtual loopback", &out), MMSYSERR_NOERROR);
    for (int d = 0; d < engine.deviceCount; ++d)
        EXPECT_EQ(LoopbackCard::Instance().Open(d, rf, &sink, "Virtual loopback", &ins[static_cast<size_t>(d)]),
                  MMSYSERR_NOERROR);
    if (!out || ins.empty() || !ins.back())
        return false;
    const int width = pf.bitsPerSample / 8;
    const size_t frames = layout.left.size();
    const size_t chunk = 8192;
    std::vector<std::unique_ptr<Buffer>> played;
    for (size_t pos = 0; pos < frames; pos += chunk) {
        const size_t n = std::min(chunk, frames - pos);
        played.push_back(std::make_unique<Buffer>(n * pf.blockAlign, static_cast<int>(played.size())));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c) {
                const long long v = std::llround(c == 0 ? layout.left[pos + i] : layout.right[pos + i]);
                for (int k = 0; k < width; ++k)
                    played.back()->bytes[(i * 2 + c) * width + k] = static_cast<uint8_t>(v >> (8 * k));
            }
    }
    std::vector<std::unique_ptr<Buffer>> recorded;
    for (auto& in : ins)
        for (int b = 0; b < 4; ++b) {
            recorded.push_back(std::make_unique<Buffer>(static_cast<size_t>(engine.firstBlockLength) * rf.blockAlign, b));
            in->PrepareHeader(&recorded.back()->header);
            in->AddBuffer(&recorded.back()->header);
        }
    out->Pause();
    for (auto& b : played) {
        out->PrepareHeader(&b->header);
        out->AddBuffer(&b->header);
    }
    // The last device first, as the engine starts unsynchronised cards.
    for (auto it = ins.rbegin(); it != ins.rend(); ++it)
        (*it)->Start();
    out->Start();
    const bool ended = sink.Pump(
        [&](const WaveMessage& m) {
            if (m.message == MM_WOM_DONE)
                rec.OnPlaybackDone(m.header->gap);
            if (m.message == MM_WIM_DATA) {
                int device = 0;
                while (device < static_cast<int>(ins.size()) && ins[static_cast<size_t>(device)]->Handle() != m.stream)
                    ++device;
                WaveStream* in = ins[static_cast<size_t>(device)].get();
                CapturedBuffer b;
                b.device = device;
                b.bytes = m.header->data;
                b.byteCount = static_cast<int>(m.header->bytesRecorded);
                b.tag = static_cast<int>(m.header->user);
                b.discontinuity = m.header->gap;
                if (rec.OnCaptureBuffer(b))
                    in->AddBuffer(m.header);
            }
        },
        [&] { return host.finishedPosts + host.abortPosts > 0; });
    for (auto& in : ins)
        in->Close();
    out->Close();
    return ended;
}

}  // namespace loopbackrun
