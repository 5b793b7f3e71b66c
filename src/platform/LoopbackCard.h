#pragma once
// The virtual loopback sound card, in process: what its playback device plays comes back on its
// twelve recording pairs through a simulated system per input channel (source channel, delay,
// gain, impulse response, seeded noise, clipping), with faults injected at chosen frames. Its
// playback and recording share one clock and streams started between two steps start together,
// so the system delay is a fixed number of frames. One program-wide instance.
#include <chrono>
#include <complex>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/LoopbackConfig.h"
#include "platform/PcmWaveFormat.h"

class IWaveEventSink;
class LoopbackWaveStream;
class WaveStream;

class LoopbackCard {
public:
    static constexpr int kInputDevices = 12;

    static LoopbackCard& Instance();
    LoopbackCard();
    ~LoopbackCard();

    void Configure(const LoopbackConfig& config);
    LoopbackConfig GetConfig() const;
    // Back to the defaults (real-time clock, no faults).
    void ResetConfig() { Configure(LoopbackConfig{}); }

    // device: -1 playback, 0..11 the recording pairs. Result codes of the wave layer.
    int QueryFormat(int device, const PcmWaveFormat& format) const;
    int Open(int device, const PcmWaveFormat& format, IWaveEventSink* sink, const char* name,
             std::unique_ptr<WaveStream>* stream);

    // What the card's mixer lets through: the gain of the played signal, and per recording the
    // gains of the simulated system ("Line") and of the direct loop-back ("Loopback").
    void SetMix(double outputGain, double lineGain, double loopGain);

    // The fast clock's message (its wParam): runs the next step.
    void OnClockMessage(uintptr_t generation);

    // What the clock did since it last started (a run's devices start it): the real-time
    // clock's frame f falls at started + f / rate on the steady clock.
    struct ClockRecord {
        std::chrono::steady_clock::time_point started{};
        int rate = 0;
        int stepFrames = 0;
        int64_t frames = 0;          // frames stepped
        int64_t playedFrames = 0;    // frames the playback took from its queued buffers
        int64_t firstPlayed = -1;    // clock frame of the first of them
        int64_t endPlayed = -1;      // clock frame one past the last of them
        int64_t firstRecorded = -1;  // clock frame of the first frame a recording captured
    };
    ClockRecord LastClock() const;

    // ---- for LoopbackWaveStream -------------------------------------------------------------
    void StartStream(LoopbackWaveStream* stream);
    void StopStream(LoopbackWaveStream* stream);
    void Release(LoopbackWaveStream* stream);

private:
    struct Running {
        LoopbackWaveStream* stream;
        uint64_t frames = 0;   // frames of this stream since its start
        uint64_t skip = 0;     // frames still lost to an injected gap or underrun
        std::vector<char> fired;
    };
    struct Filter;             // per input channel FFT convolution state

    int CheckFormatLocked(int device, const PcmWaveFormat& format) const;
    int NextFaultLocked(const Running& r, int device, uint64_t from, uint64_t span, bool playback) const;
    void StartClockLocked();
    void StepLocked();
    void PostTickLocked();
    void ThreadMain(uint64_t generation);
    void PrepareFiltersLocked();
    void RenderChannel(int channel, double* out, int frames);
    void PlayOutputLocked(int frames);
    void CaptureLocked(Running& in, int frames);

    mutable std::mutex mutex_;
    LoopbackConfig config_;
    std::vector<LoopbackWaveStream*> open_;     // every open stream
    std::vector<Running> running_;              // started streams, the playback one first
    bool clockActive_ = false;
    uint64_t generation_ = 0;
    std::thread thread_;
    std::condition_variable stopClock_;   // wakes the real-time clock's thread when it ends
    ClockRecord record_;

    struct Spectrum {
        int source;
        int n;
        std::vector<std::complex<double>> values;
    };
    std::vector<Spectrum> spectra_;      // this step's transforms of the played signal
    int step_ = 2048;                    // frames a step
    int rate_ = 0;                       // the rate of the open streams
    int outChannels_ = 2;
    int64_t now_ = 0;                    // frames since the clock started
    // Played signal per output channel: frames [now_ - history length, now_).
    std::vector<double> history_[2];
    size_t keep_ = 0;                    // history frames kept
    std::vector<std::mt19937> noise_;
    std::vector<std::unique_ptr<Filter>> filters_;
    double outputGain_ = 1.0;
    double lineGain_ = 1.0;
    double loopGain_ = 0.0;
    std::vector<uint8_t> bytes_;
    std::vector<double> work_;
    std::vector<int32_t> quantised_;
};
