// The virtual loopback card's traffic at its heaviest: 24 channels at 192 kHz and 32 bits,
// pair k delayed 40 + k frames at a gain, on the fast clock; the same with a 4096-tap response
// on every channel; and a plain memcpy of the same recorded bytes for scale. The counter
// "realtime" is seconds of sound per second of computation.
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/IWaveEventSink.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"
#include "platform/WaveStream.h"

namespace {

// The sample rate of every stream in frames per second. With kSeconds it sets how many frames each
// capture stream must deliver per iteration: 2 × 192000 = 384000.
constexpr int kRate = 192000;
constexpr int kSeconds = 2;
// One buffer holds 8192 × 8 = 65536 bytes, about 42.7 ms of sound at 192 kHz. A stream therefore
// needs a little under 47 full buffers to reach 384000 frames.
constexpr int kFrames = 8192;   // frames per buffer

// Collects the card's wave messages in arrival order. The queue is locked both where messages are
// posted and where runTraffic drains them.
struct Sink : IWaveEventSink {
    std::mutex mutex;
    // Each entry holds the message code, the stream value passed with it, and the header it
    // concerns.
    std::deque<std::pair<unsigned, std::pair<uintptr_t, WaveHeader*>>> queue;
    void PostWaveMessage(unsigned message, uintptr_t stream, WaveHeader* header) override
    {
        std::lock_guard lock(mutex);
        queue.push_back({message, {stream, header}});
    }
};

// Describes one stereo stream of 32-bit samples: blockAlign = 2 channels × 4 bytes = 8 and
// avgBytesPerSec = 8 × 192000 = 1536000. Twelve such capture streams carry the 24 channels.
PcmWaveFormat format()
{
    PcmWaveFormat f;
    f.channels = 2;
    f.bitsPerSample = 32;
    f.samplesPerSec = kRate;
    f.blockAlign = 8;
    f.avgBytesPerSec = f.blockAlign * kRate;
    return f;
}

// Configures the shared card once. Each iteration then opens one output and twelve capture
// streams, keeps every buffer cycling until the slowest capture stream has recorded total frames,
// and closes them all. The response variant differs only in the per-channel filter.
void runTraffic(benchmark::State& state, bool response)
{
    LoopbackConfig config;
    config.fastClock = true;
    for (int c = 0; c < 24; ++c) {
        // Channels 2k and 2k+1 share a delay: c = 0 and 1 give 40, and c = 22 and 23 give 51.
        config.channels[c].delay = 40 + c / 2;
        config.channels[c].gain = 0.9;
        if (response) {
            // A unit tap at 0 and 0.25 at the last tap. The response stays 4096 taps long while
            // its shape stays simple.
            config.channels[c].response.assign(4096, 0.0);
            config.channels[c].response[0] = 1.0;
            config.channels[c].response[4095] = 0.25;
        }
    }
    // The card is a single shared instance, so this configuration outlives the function unless
    // ResetConfig is called at the end.
    LoopbackCard& card = LoopbackCard::Instance();
    card.Configure(config);
    const PcmWaveFormat f = format();
    // The frame count each capture stream must reach in one iteration: 2 × 192000 = 384000.
    const long long total = static_cast<long long>(kSeconds) * kRate;
    for (auto _ : state) {
        Sink sink;
        std::unique_ptr<WaveStream> out;
        // Device -1 opens the output stream. Its messages go to the same sink as those of the
        // capture streams.
        card.Open(-1, f, &sink, "Virtual loopback", &out);
        std::vector<std::unique_ptr<WaveStream>> ins(12);
        std::vector<std::vector<uint8_t>> data;
        // Headers 0 to 47 are four per capture stream; headers 48 to 50 are the output's three.
        // The data vectors are sized once here, so the header pointers into them stay valid.
        std::vector<WaveHeader> headers(12 * 4 + 3);
        data.resize(headers.size(), std::vector<uint8_t>(static_cast<size_t>(kFrames) * f.blockAlign, 1));
        for (size_t i = 0; i < headers.size(); ++i) {
            headers[i].data = data[i].data();
            headers[i].bufferLength = static_cast<uint32_t>(data[i].size());
            // The user field keeps the header's index, so an MM_WIM_DATA message finds its stream
            // as user / 4. For example, header 13 belongs to stream 3.
            headers[i].user = i;
        }
        for (int d = 0; d < 12; ++d) {
            card.Open(d, f, &sink, "pair", &ins[d]);
            for (int b = 0; b < 4; ++b) {
                WaveHeader* h = &headers[static_cast<size_t>(d * 4 + b)];
                ins[d]->PrepareHeader(h);
                ins[d]->AddBuffer(h);
            }
            ins[d]->Start();
        }
        // The output is paused while its three buffers are added and started afterwards, so
        // playback begins with all three queued.
        out->Pause();
        for (int b = 0; b < 3; ++b) {
            WaveHeader* h = &headers[static_cast<size_t>(48 + b)];
            out->PrepareHeader(h);
            out->AddBuffer(h);
        }
        out->Start();
        std::vector<long long> received(12, 0);
        long long least = 0;
        // least is the smallest frame count over the twelve streams. The loop ends once the
        // slowest stream reaches total, or as soon as the queue is found empty.
        while (least < total) {
            std::pair<unsigned, std::pair<uintptr_t, WaveHeader*>> m;
            {
                std::lock_guard lock(sink.mutex);
                // The loop never waits for new messages. Finding the queue empty before total is
                // reached ends the run, and the error below reports it.
                if (sink.queue.empty())
                    break;
                m = sink.queue.front();
                sink.queue.pop_front();
            }
            // Messages that HandleClockMessage reports as handled carry no buffer and are skipped.
            if (WaveDevices::HandleClockMessage(m.first, m.second.first))
                continue;
            WaveHeader* h = m.second.second;
            if (m.first == MM_WOM_DONE) {
                // A played output buffer goes straight back unchanged, so three output buffers
                // stay in rotation.
                out->AddBuffer(h);
            } else if (m.first == MM_WIM_DATA) {
                const size_t d = h->user / 4;
                // Frames are counted as bytesRecorded / 8, so one full buffer adds 8192.
                received[d] += h->bytesRecorded / f.blockAlign;
                // The buffer returns to the stream that filled it, keeping four buffers per stream
                // in rotation.
                ins[d]->AddBuffer(h);
                least = received[0];
                for (long long r : received)
                    least = std::min(least, r);
            }
        }
        for (auto& s : ins)
            s->Close();
        out->Close();
        if (least < total)
            state.SkipWithError("the run stopped early");
    }
    // kIsRate divides the counter by the elapsed real time. For example, 2 s of sound per
    // iteration at 0.5 s per iteration reads as 4.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kSeconds) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    // Bytes per iteration: 384000 frames × 24 channels × 4 bytes = 36864000.
    state.SetBytesProcessed(state.iterations() * total * 24 * 4);
    // Restores the shared card's configuration, so the next benchmark does not inherit these
    // delays, gains and responses.
    card.ResetConfig();
}

void BM_LoopbackTraffic24x192k(benchmark::State& state)
{
    runTraffic(state, false);
}
BENCHMARK(BM_LoopbackTraffic24x192k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoopbackTraffic24x192kResponse4096(benchmark::State& state)
{
    runTraffic(state, true);
}
BENCHMARK(BM_LoopbackTraffic24x192kResponse4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recorded bytes of the same run, copied buffer by buffer.
void BM_MemcpySameBytes(benchmark::State& state)
{
    // 8192 frames × 8 bytes = 65536, the size of one capture buffer.
    const size_t buffer = static_cast<size_t>(kFrames) * 8;
    std::vector<uint8_t> from(buffer * 12 * 4, 3), to(buffer * 12 * 4);
    // Integer division: 384000 / 8192 = 46 buffers per stream, × 12 streams = 552 copies per
    // iteration.
    const long long buffers = static_cast<long long>(kSeconds) * kRate / kFrames * 12;
    for (auto _ : state) {
        for (long long b = 0; b < buffers; ++b) {
            // b % 48 walks through 48 buffer slots, as many as the capture headers.
            const size_t at = static_cast<size_t>(b % 48) * buffer;
            std::memcpy(to.data() + at, from.data() + at, buffer);
        }
        // Forces the copies to count as observable, so they are not optimised away.
        benchmark::ClobberMemory();
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kSeconds) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * buffers * static_cast<long long>(buffer));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
