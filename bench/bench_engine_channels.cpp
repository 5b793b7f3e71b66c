// The end-of-run transform of a 24-channel run: every channel's averaged period becomes its
// impulse response (MLS: the Hadamard transform; sweep: the deconvolution by the excitation
// spectrum), on the calling thread alone or on the worker pool.
//
//   build/bench/bench_engine_channels
//
// Arguments: signal (1 MLS, 0 sweep), order (period 2^order - 1 or 2^order samples), threads
// (1 the calling thread alone, 0 automatic). Counters: input_MB (the averaged periods), peak_MB
// (the largest resident memory above what was resident when the call began; the kernel's
// high-water mark, reset before each call through /proc/self/clear_refs).
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ResidentMemory.h"
#include "engine/CEngineHost.h"
#include "../tests/EngineHostBase.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "platform/PromptService.h"

namespace {

// Takes the channels as a document would, without keeping them.
class Host : public EngineHostBase {
public:
    Host() { CEngineHost::Install(this); }
    ~Host() override { EngineHostBase::InstallNeutral(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    bool SetMeasurementChannels(int, const float* const*, const CChannelInfo*) override { return true; }
};

// A run of 24 channels with noise in every averaged period (the transform's work does not
// depend on the values).
bool prepareRun(bool mls, int order)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CMeasurementSettings& settings = CMeasurementSettings::Current();
    engine.Reset();
    settings = CMeasurementSettings();
    settings.signalType = settings.excitationType = mls ? 1 : 0;
    settings.mlsOrderText = std::to_string(order).c_str();
    settings.mlsAveragesText = "1";
    const int n = 1 << order;
    settings.sweepSequenceLength = n;
    settings.sweepDuration = n / 48000.0;
    settings.sweepAveragesText = "1";
    settings.deconvolveAtEnd = true;
    settings.channelCount = 24;
    settings.loopbackSync = true;
    CExcitationSpectra::Instance().Release();
    if (InitMeasurement(nullptr, engine) != 1 || GenerateExcitation(nullptr) != 0)
        return false;
    if (!mls && !CExcitationSpectra::Instance().Prepare())
        return false;
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 1000.0);
    for (int c = 0; c < 24; ++c) {
        auto& avg = engine.averaging[static_cast<size_t>(c % 2)][static_cast<size_t>(2 * (c / 2))];
        for (double& v : avg)
            v = noise(rng);
    }
    return true;
}

void BM_TransformChannels24(benchmark::State& state)
{
    const bool mls = state.range(0) == 1;
    const int order = static_cast<int>(state.range(1));
    QueuedPrompts prompts;
    Host host;
    if (!prepareRun(mls, order)) {
        state.SkipWithError("the run could not be set up");
        return;
    }
    SetTransformChannelThreads(static_cast<int>(state.range(2)));
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    double inputMb = 0;
    for (int c = 0; c < 24; ++c)
        inputMb += engine.averaging[static_cast<size_t>(c % 2)][static_cast<size_t>(2 * (c / 2))].size() * 8.0 /
                   1048576.0;
    // Once before timing: the transforms' plans are made and kept by the first run of a length.
    if (TransformChannel(nullptr, 0) != 1) {
        state.SkipWithError("the transform failed");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        const bool measured = resetPeak();
        const long before = statusKb("VmRSS");
        if (TransformChannel(nullptr, 0) != 1) {
            state.SkipWithError("the transform failed");
            break;
        }
        if (measured && before > 0)
            worst = std::max(worst, (statusKb("VmHWM") - before) / 1024.0);
    }
    SetTransformChannelThreads(0);
    state.counters["input_MB"] = inputMb;
    state.counters["peak_MB"] = worst;
    CMeasurementEngine::Instance().Reset();
    CExcitationSpectra::Instance().Release();
}

BENCHMARK(BM_TransformChannels24)
    ->ArgNames({"mls", "order", "threads"})
    ->Args({1, 16, 1})->Args({1, 16, 0})->Args({1, 20, 1})->Args({1, 20, 0})
    ->Args({0, 16, 1})->Args({0, 16, 0})->Args({0, 20, 1})->Args({0, 20, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
