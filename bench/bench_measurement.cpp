// The computations of a measurement run against the period they must keep pace with:
//   TransformChannel of 24 channels after an MLS run of order 20 (one FHT each), and one Multi
//   update of 24 channels of a sweep (each period divided by the excitation spectrum, then the
//   responses made) at 2^16 and 2^20 samples; counters give the time as a fraction of the
//   period and the peak resident memory.
//   Sweep deconvolution (FFT, division, inverse FFT) at 2^16 .. 2^20 samples, which
//   tools/bench_deconvolution_scipy.py times with numpy's rfft on the same data.
//   A whole run through the virtual loopback card on its real-time clock, from the start command
//   to the hand-over of the responses (the default sweep; MLS order 16 with 4 averages): wall
//   time, the stream the card played (sync signals, pre-sends, averaged periods), and what the
//   rest is made of: preparation (initialisation, excitation, spectra, opening and starting the
//   devices), the card's input delay, the recording block the end sync falls in and its
//   delivery, and the finish (message, closing, transforms, hand-over); FFT planning inside
//   them is counted apart. The counters are medians of the runs.
//   build/bench/bench_measurement [--benchmark_filter=...]
#define TAVELO_BENCH_DOCUMENT_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/CChannelInfo.h"
#include "dsp/CFFTEngine.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "../tests/EngineHostBase.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/CSyncSearchRecorder.h"
#include "engine/PreSendFrames.h"
#include "engine/RunTimeline.h"
#include "engine/TransformChannel.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CMeasurementDialog.h"
#include "platform/AfxNumbers.h"
#include "platform/LoopbackCard.h"
#include "platform/MixerDevices.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"

namespace {

// Takes the responses and keeps the clock in step with the periods.
class BenchHost : public EngineHostBase {
public:
    BenchHost() { CEngineHost::Install(this); }
    ~BenchHost() override { EngineHostBase::InstallNeutral(); }
    bool SetMeasurementChannels(int, const float* const*, const CChannelInfo*) override { return true; }
};

// The benchmark's deterministic sequence, also made by the scipy script.
double testValue(long long k)
{
    return static_cast<double>((k * 7919) % 10007) / 10007.0 - 0.5;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

bool setUp(int signalType, int length, int channels, bool multi)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CMeasurementSettings& s = CMeasurementSettings::Current();
    engine.Reset();
    s = CMeasurementSettings();
    s.signalType = s.excitationType = signalType;
    s.channelCount = channels;
    s.loopbackSync = true;
    s.mlsOrderText = CString::Formatted("%d", static_cast<int>(std::log2(length + 1.0)));
    s.mlsAveragesText = "4";
    s.sweepSequenceLength = length;
    s.sweepDuration = length / 48000.0;
    s.multiMode = multi;
    s.deconvolveAtEnd = !multi;
    if (InitMeasurement(nullptr, engine) != 1 || GenerateExcitation(nullptr) != 0)
        return false;
    if (signalType != 1 && !CExcitationSpectra::Instance().Prepare())
        return false;
    for (auto& set : engine.averaging)
        for (auto& buffer : set)
            for (size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = testValue(static_cast<long long>(i)) * 1000.0;
    return true;
}

void BM_TransformChannelMls24(benchmark::State& state)
{
    QueuedPrompts prompts;
    BenchHost host;
    const int n = (1 << 20) - 1;
    if (!setUp(1, n, 24, false)) {
        state.SkipWithError("set-up failed");
        return;
    }
    TransformChannel(nullptr, 0);   // plans the transforms once, as a run's first update does
    for (auto _ : state)
        benchmark::DoNotOptimize(TransformChannel(nullptr, 0));
    state.counters["period_s"] = n / 48000.0;
    state.counters["fraction_of_period"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / 48000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_TransformChannelMls24)->Unit(benchmark::kMillisecond)->UseRealTime();

// One period of every device of a Multi sweep run: the division of each period and the update
// of all 24 responses.
void BM_MultiUpdateSweep24(benchmark::State& state)
{
    QueuedPrompts prompts;
    BenchHost host;
    const int n = static_cast<int>(state.range(0));
    if (!setUp(0, n, 24, true)) {
        state.SkipWithError("set-up failed");
        return;
    }
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CBlockAccumulator& acc = CBlockAccumulator::Instance();
    acc.ResetRun();
    std::vector<int> block(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        block[static_cast<size_t>(i)] = static_cast<int>(testValue(i) * 20000.0);
    const auto update = [&]() {
        for (int d = 0; d < engine.deviceCount; ++d)
            benchmark::DoNotOptimize(acc.ProcessRecordedBlock(block.data(), block.data(), n, d, 0));
    };
    update();   // plans the transforms once
    for (auto _ : state) {
        // Nine timings at most: the real-time check never cancels the benchmark.
        engine.timingList.clear();
        for (int d = 0; d < engine.deviceCount; ++d)
            benchmark::DoNotOptimize(acc.ProcessRecordedBlock(block.data(), block.data(), n, d, 0));
    }
    state.counters["period_s"] = n / 48000.0;
    state.counters["fraction_of_period"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / 48000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_MultiUpdateSweep24)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// h = IFFT(FFT(y) / FFT(x)) of one channel.
void BM_SweepDeconvolution(benchmark::State& state)
{
    BenchHost host;
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x(static_cast<size_t>(n)), y(x.size()), h(x.size()), yy(x.size());
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = testValue(i);
        y[static_cast<size_t>(i)] = testValue(3LL * i + 1);
    }
    CFFTEngine& fft = host.FFT();
    yy = y;
    fft.Deconvolve(x.data(), yy.data(), h.data(), n);   // the plans are made once per length
    for (auto _ : state) {
        yy = y;
        benchmark::DoNotOptimize(fft.Deconvolve(x.data(), yy.data(), h.data(), n));
    }
}
BENCHMARK(BM_SweepDeconvolution)->RangeMultiplier(2)->Range(1 << 16, 1 << 20)->Unit(benchmark::kMicrosecond);

// The program's side of a run: the responses handed over end it.
class RunHost : public EngineHostBase {
public:
    RunHost() { CEngineHost::Install(this); }
    ~RunHost() override { EngineHostBase::InstallNeutral(); }
    bool SetMeasurementChannels(int, const float* const*, const CChannelInfo*) override
    {
        handedOver = true;
        return true;
    }
    bool handedOver = false;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// One run split into what the card plays and what comes before and after it, in seconds. The
// played stream is counted as the card played it (the sync signals, the pre-sends and the
// averaged periods); the rest is the program's preparation, the card's latency and recording
// block, and the finish up to the hand-over.
struct RunSplit {
    std::map<std::string, double> parts;
};

RunSplit splitRun(double wall, double planning)
{
    using M = RunTimeline::Mark;
    const RunTimeline& t = RunTimeline::Instance();
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CSyncSearchRecorder& rec = CSyncSearchRecorder::Instance();
    const LoopbackCard::ClockRecord card = LoopbackCard::Instance().LastClock();
    const double fs = std::max(card.rate, 1);
    const auto at = [&](int64_t frame) {
        return card.started + std::chrono::nanoseconds(static_cast<long long>(1e9 * static_cast<double>(frame) / fs));
    };
    const auto since = [](RunTimeline::Clock::time_point a, RunTimeline::Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    RunSplit s;
    auto& p = s.parts;
    p["wall_s"] = wall;
    // Before the card plays.
    p["prep_init_s"] = t.Seconds(M::Start, M::Initialised);
    p["prep_excitation_s"] = t.Seconds(M::Initialised, M::ExcitationReady);
    p["prep_spectra_s"] = t.Seconds(M::ExcitationReady, M::SpectraReady);
    p["prep_open_s"] = t.Seconds(M::SpectraReady, M::DevicesOpen);
    p["prep_start_s"] = t.Seconds(M::DevicesOpen, M::DevicesStarted);
    p["prep_s"] = t.Seconds(M::Start, M::DevicesStarted);
    p["to_first_sound_s"] = since(t.At(M::DevicesStarted), at(card.firstPlayed));
    // What the card played, split by the layout of the stream.
    const double preRoll = PreSendFrames(engine.preSends, engine.sequenceLength, card.rate) / fs;
    const double periods = static_cast<double>(engine.averages) * engine.sequenceLength / fs;
    p["played_s"] = card.playedFrames / fs;
    p["played_preroll_s"] = preRoll;
    p["played_periods_s"] = periods;
    p["played_sync_s"] = card.playedFrames / fs - preRoll - periods;
    // After the played stream: the input's delay, the recording block the end sync falls in
    // (its frames beyond the played stream), the block's delivery to the recorder.
    const int delay = LoopbackCard::Instance().GetConfig().channels[1].delay;
    const long long block = std::max(engine.firstBlockLength, 1);
    const long long endSync = rec.EndSyncPosition();
    const long long blockEnd = (endSync + block - 1) / block * block;   // in recorded frames
    const int64_t blockEndFrame = card.firstRecorded + blockEnd;          // on the card's clock
    p["tail_latency_s"] = delay / fs;
    p["tail_block_s"] = static_cast<double>(blockEndFrame - card.endPlayed - delay) / fs;
    p["tail_delivery_s"] = since(at(blockEndFrame), t.At(M::Finished));
    // From the end of the recording to the hand-over.
    p["finish_message_s"] = t.Seconds(M::Finished, M::FinishHandled);
    p["finish_close_s"] = t.Seconds(M::FinishHandled, M::DevicesClosed);
    p["finish_compute_s"] = t.Seconds(M::DevicesClosed, M::ResponsesReady);
    p["finish_handover_s"] = t.Seconds(M::ResponsesReady, M::HandedOver);
    p["finish_s"] = t.Seconds(M::Finished, M::HandedOver);
    p["fft_planning_s"] = planning;
    p["rest_s"] = wall - card.playedFrames / fs;
    p["unaccounted_s"] = wall - p["prep_s"] - p["to_first_sound_s"] - p["played_s"] - p["tail_latency_s"] -
                         p["tail_block_s"] - p["tail_delivery_s"] - p["finish_s"];
    return s;
}

// One run as the measurement dialog starts it, the card in real time. The counters are the
// medians of the runs (first_*: the process's first run); rest_s is the wall time beyond the
// played stream. TAVELO_BENCH_RUNS=1 prints every run's split to standard error.
void WholeRun(benchmark::State& state, bool sweep)
{
    QueuedPrompts prompts;
    WaveDevices::UseLoopbackOnly(true);
    MixerDevices::ResetLoopbackMixer();
    CSoundCardSetup::Instance() = CSoundCardSetup();
    CSoundCardSetup::Instance().Values().nSyncMode = 3;
    CSoundCardSetup::Instance().Values().iSoundCardDelay = 0;
    CSoundCardSetup::Instance().Values().bSyncInputCh = 1;
    CSoundCardSetup::Instance().SetImpulseResponseReference(1);
    LoopbackConfig config;   // the real-time clock
    config.channels[0].source = 0;
    config.channels[1].source = 1;
    LoopbackCard::Instance().Configure(config);

    CMeasurementEngine::Instance().Reset();
    CMeasurementSettings& s = CMeasurementSettings::Current();
    s = CMeasurementSettings();
    s.channelCount = 2;
    if (sweep) {
        // As the measurement sheet sets it: a sweep is deconvolved at the end of the run.
        s.signalType = s.excitationType = 0;
        s.deconvolveAtEnd = true;
    } else {
        s.signalType = s.excitationType = 1;
        s.mlsOrderText = "16";
        s.mlsAveragesText = "4";
        s.mlsPreSendsText = "1";
        s.deconvolveAtEnd = true;
    }
    const CMeasurementSettings chosen = s;
    std::map<std::string, std::vector<double>> parts;
    for (auto _ : state) {
        CMeasurementSettings::Current() = chosen;
        RunHost host;
        CMeasurementDialog dialog;
        if (!dialog.CreateHidden()) {
            state.SkipWithError("the dialog was not created");
            break;
        }
        const double planned = CFFTEngine::PlanningSeconds();
        const auto start = std::chrono::steady_clock::now();
        dialog.PostMessage(WM_COMMAND, CMeasurementDialog::IDC_START, 0);
        while (!host.handedOver && CMeasurementEngine::Instance().abortText.IsEmpty() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        dialog.DestroyWindow();
        if (!host.handedOver) {
            state.SkipWithError("the run handed nothing over");
            break;
        }
        state.SetIterationTime(seconds);
        for (const auto& [name, value] : splitRun(seconds, CFFTEngine::PlanningSeconds() - planned).parts) {
            parts[name].push_back(value);
            if (std::getenv("TAVELO_BENCH_RUNS"))
                std::fprintf(stderr, "%s=%.6f ", name.c_str(), value);
        }
        if (std::getenv("TAVELO_BENCH_RUNS"))
            std::fprintf(stderr, "\n");
    }
    for (const auto& [name, values] : parts)
        state.counters[name] = median(values);
    // The first run of the process also makes the FFT plans the later runs find made.
    for (const char* name : {"wall_s", "rest_s", "fft_planning_s"})
        if (!parts[name].empty())
            state.counters[std::string("first_") + name] = parts[name].front();
    LoopbackCard::Instance().ResetConfig();
    MixerDevices::ResetLoopbackMixer();
    CSoundCardSetup::Instance() = CSoundCardSetup();
    CMeasurementEngine::Instance().Reset();
}

void BM_WholeRunDefaultSweep(benchmark::State& state)
{
    WholeRun(state, true);
}
BENCHMARK(BM_WholeRunDefaultSweep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_WholeRunMls16Averages4(benchmark::State& state)
{
    WholeRun(state, false);
}
BENCHMARK(BM_WholeRunMls16Averages4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qargc = 1;
    char name[] = "bench_measurement";
    char* qargv[] = {name, nullptr};
    QApplication qapp(qargc, qargv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
