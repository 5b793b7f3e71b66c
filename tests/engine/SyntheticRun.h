#pragma once
// A run of the sync-search path without a sound card: the stream the playback lays out for the
// loop-back sync (sync slot, pre-send lead-in, periods, end-sync slot), played through a latency
// into every input (the measured channels through their responses, the last device's right
// input as the loop-back), cut into the recording blocks of each device in turn and handed to
// the recording handler until the run ends.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSyncSearchRecorder.h"
#include "engine/PreSendFrames.h"

struct SyntheticRun {
    int latency = 1000;
    std::vector<std::vector<double>> responses;   // per measured channel
    long long dropAt = -1;                        // frames lost silently from here on
    int dropFrames = 0;
    long long reportGapAt = -1;                   // the block holding this frame is flagged
    bool cutLoopback = false;
    int bits = 16;
    double noiseRms = 0.0;      // seeded white noise added to every measured input
    unsigned seed = 1;

    std::vector<double> left;     // what the left output plays
    std::vector<double> right;    // what the right output plays

    void Layout()
    {
        const CMeasurementEngine& e = CMeasurementEngine::Instance();
        const CMeasurementSettings& s = CMeasurementSettings::Current();
        const int fs = static_cast<int>(e.recordingFormat.samplesPerSec);
        const int b = e.syncSegments.lengths[0];
        const int L = e.sequenceLength;
        left.clear();
        right.clear();
        auto silence = [&](long long n) {
            left.insert(left.end(), static_cast<size_t>(n), 0.0);
            right.insert(right.end(), static_cast<size_t>(n), 0.0);
        };
        auto sync = [&](long long pre, long long post) {
            const size_t at = left.size();
            silence(pre + post);
            if (s.useMlsAsSync) {
                for (int i = 0; i < CMeasurementEngine::kSyncLength; ++i)
                    right[at + static_cast<size_t>(pre) + i] = e.syncBuffer[static_cast<size_t>(i)];
            } else {
                right[at + static_cast<size_t>(pre)] = e.syncPulsePeak;
            }
        };
        const bool loop = s.loopbackSync;
        if (!loop)
            ;
        else if (s.useMlsAsSync)
            sync(b, CMeasurementEngine::kSyncLength + fs);
        else
            sync(b, fs);
        const long long lead = PreSendLeadInFrames(e.preSends, fs);
        for (long long i = 0; i < lead; ++i) {
            const double v = e.excitation[static_cast<size_t>(((L - lead + i) % L + L) % L)];
            left.push_back(v);
            right.push_back(v);
        }
        long long periods = e.averages + static_cast<long long>(std::trunc(e.preSends));
        if (!loop) {
            // Trailing periods keep the playback going until every device has its periods.
            const bool sweepShort = e.signalType == 0 && (s.synchronisedCard || e.averages == 1);
            if (!sweepShort)
                periods += 1 + static_cast<long long>(1.5 * fs) / L;
        }
        const size_t firstPeriod = left.size();
        for (long long p = 0; p < periods; ++p)
            for (int i = 0; i < L; ++i) {
                left.push_back(e.excitation[static_cast<size_t>(i)]);
                right.push_back(e.excitation[static_cast<size_t>(i)]);
            }
        const size_t end = left.size();
        if (loop) {
            if (s.useMlsAsSync)
                sync(b, CMeasurementEngine::kSyncLength + fs);
            else
                sync(b + 10000 + 100, fs / 4);
            for (size_t i = 0; i < 100; ++i) {
                left[end + i] = left[firstPeriod + i];
                right[end + i] = right[firstPeriod + i];
            }
        }
        silence(fs);   // the devices record on while the run is stopped
    }

    // The recording of input channel c (0-based) of device d.
    std::vector<double> Input(int d, int side) const
    {
        const CMeasurementEngine& e = CMeasurementEngine::Instance();
        const int c = 2 * d + side;
        std::vector<double> in(left.size() + latency, 0.0);
        if (d == e.deviceCount - 1 && side == 1 && CMeasurementSettings::Current().loopbackSync) {
            if (!cutLoopback)
                for (size_t i = 0; i < right.size(); ++i)
                    in[i + latency] = right[i];
        } else if (static_cast<size_t>(c) < responses.size()) {
            const auto& h = responses[static_cast<size_t>(c)];
            for (size_t k = 0; k < h.size(); ++k)
                if (h[k] != 0.0)
                    for (size_t i = 0; i < left.size(); ++i)
                        in[i + k + latency < in.size() ? i + k + latency : in.size() - 1] +=
                            i + k + latency < in.size() ? h[k] * left[i] : 0.0;
        }
        const bool loopInput = d == e.deviceCount - 1 && side == 1 && CMeasurementSettings::Current().loopbackSync;
        if (noiseRms > 0.0 && (!loopInput || cutLoopback)) {
            std::mt19937 rng(seed + 7919u * static_cast<unsigned>(c));
            std::normal_distribution<double> noise(0.0, noiseRms);
            for (double& v : in)
                v += noise(rng);
        }
        if (dropAt >= 0)
            in.erase(in.begin() + dropAt, in.begin() + dropAt + dropFrames);
        return in;
    }

    // Plays and records until the handler stops taking blocks. Returns the blocks handed over.
    int Run()
    {
        CMeasurementEngine& e = CMeasurementEngine::Instance();
        Layout();
        const int devices = e.deviceCount;
        std::vector<std::vector<double>> ins;
        for (int d = 0; d < devices; ++d)
            for (int side = 0; side < 2; ++side)
                ins.push_back(Input(d, side));
        const int block = e.firstBlockLength;
        const int width = bits / 8;
        // The signals are in 16-bit units: a wider converter records the same voltage larger.
        const double scale = bits > 16 ? static_cast<double>(1LL << (bits - 16)) : 1.0;
        const size_t total = ins[0].size();
        int blocks = 0;
        CSyncSearchRecorder& rec = CSyncSearchRecorder::Instance();
        std::vector<bool> running(static_cast<size_t>(devices), true);
        for (size_t pos = 0; pos + block <= total; pos += block) {
            bool any = false;
            for (int d = 0; d < devices; ++d) {
                if (!running[static_cast<size_t>(d)])
                    continue;
                std::vector<uint8_t> bytes(static_cast<size_t>(block) * 2 * width);
                for (int i = 0; i < block; ++i)
                    for (int side = 0; side < 2; ++side) {
                        const long long full = (1LL << (bits - 1)) - 1;   // the converter clips
                        const long long v = std::clamp(std::llround(scale * ins[static_cast<size_t>(2 * d + side)][pos + i]), -full - 1, full);
                        for (int k = 0; k < width; ++k)
                            bytes[(static_cast<size_t>(i) * 2 + side) * width + k] = static_cast<uint8_t>(v >> (8 * k));
                    }
                CapturedBuffer buffer;
                buffer.device = d;
                buffer.bytes = bytes.data();
                buffer.byteCount = static_cast<int>(bytes.size());
                buffer.discontinuity = reportGapAt >= static_cast<long long>(pos) &&
                                       reportGapAt < static_cast<long long>(pos + block);
                ++blocks;
                running[static_cast<size_t>(d)] = rec.OnCaptureBuffer(buffer);
                any = any || running[static_cast<size_t>(d)];
            }
            if (!any || e.engineHalted)
                break;
        }
        return blocks;
    }
};
