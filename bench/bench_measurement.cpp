// The computations of a measurement run against the period they must keep pace with:
//   TransformChannel of 24 channels after an MLS run of order 20 (one FHT each), and one Multi
//   update of 24 channels of a sweep (each period divided by the excitation spectrum, then the
//   responses made) at 2^16 and 2^20 samples; counters give the time as a fraction of the
//   period and the peak resident memory.
//   Sweep deconvolution (FFT, division, inverse FFT) at 2^16 .. 2^20 samples, which
//   tools/bench_deconvolution_scipy.py times with numpy's rfft on the same data.
//   A whole run through the virtual loopback card on its real-time clock, from the start command
//   to the hand-over of the responses (the default sweep; MLS order 16 with 4 averages): wall
//   time, the excitation's periods (pre-sends and averages) and what is left beside them (the
//   sync sequence played before them, the devices' latency, the computation, the hand-over).
//   build/bench/bench_measurement [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/CChannelInfo.h"
#include "dsp/CFFTEngine.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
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
class BenchHost : public CEngineHost {
public:
    BenchHost() { CEngineHost::Install(this); }
    ~BenchHost() override { CEngineHost::Install(nullptr); }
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
class RunHost : public CEngineHost {
public:
    RunHost() { CEngineHost::Install(this); }
    ~RunHost() override { CEngineHost::Install(nullptr); }
    bool SetMeasurementChannels(int, const float* const*, const CChannelInfo*) override
    {
        handedOver = true;
        return true;
    }
    bool handedOver = false;
};

// One run as the measurement dialog starts it, the card in real time. excitation: the seconds of
// the excitation's periods (pre-sends and averages) the run plays.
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
    double excitation = 0;
    if (sweep) {
        s.signalType = s.excitationType = 0;
        excitation = s.sweepSequenceLength * (AfxAtof(s.sweepAveragesText) + AfxAtof(s.sweepPreSendsText)) / 48000.0;
    } else {
        s.signalType = s.excitationType = 1;
        s.mlsOrderText = "16";
        s.mlsAveragesText = "4";
        s.mlsPreSendsText = "1";
        s.deconvolveAtEnd = true;
        excitation = 65535.0 * 5 / 48000.0;
    }
    const CMeasurementSettings chosen = s;
    double wall = 0;
    int runs = 0;
    for (auto _ : state) {
        CMeasurementSettings::Current() = chosen;
        RunHost host;
        CMeasurementDialog dialog;
        if (!dialog.CreateHidden()) {
            state.SkipWithError("the dialog was not created");
            break;
        }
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
        wall += seconds;
        ++runs;
    }
    if (runs > 0) {
        state.counters["wall_s"] = wall / runs;
        state.counters["excitation_s"] = excitation;
        state.counters["rest_s"] = wall / runs - excitation;
    }
    LoopbackCard::Instance().ResetConfig();
    MixerDevices::ResetLoopbackMixer();
    CSoundCardSetup::Instance() = CSoundCardSetup();
    CMeasurementEngine::Instance().Reset();
}

void BM_WholeRunDefaultSweep(benchmark::State& state)
{
    WholeRun(state, true);
}
BENCHMARK(BM_WholeRunDefaultSweep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_WholeRunMls16Averages4(benchmark::State& state)
{
    WholeRun(state, false);
}
BENCHMARK(BM_WholeRunMls16Averages4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
