// A plot window plotting a 24-channel run of 2^20 samples per channel (routing: every channel)
// beside the same computations into chart models without widgets. Peak memory is the process's
// high-water mark (VmHWM). Run one benchmark per process (--benchmark_filter) for fair figures.
#define TAVELO_BENCH_DOCUMENT_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "platform/PromptService.h"
#include "plot/FrequencyCurveBatch.h"
#include "plot/ShortWindowResponse.h"
#include "view/CTaveloView.h"
#include "ResidentMemory.h"

namespace {

constexpr int kChannels = 24;
// 2^20 = 1048576 samples per channel, about 21.8 s at 48000 Hz.
constexpr int kLength = 1 << 20;

// Adds one measurement of 24 channels that all point at the same sample buffer. The buffer holds a
// decaying sine exp(-n/4800)·sin(0.05n), whose envelope falls by a factor of e every 4800 samples
// (0.1 s at 48 kHz).
CMeasurement* addRun(CTaveloDoc& doc)
{
    CMeasurement* m = doc.AddMeasurement();
    std::vector<CChannelInfo> records(kChannels);
    std::vector<float> samples(kLength);
    for (int n = 0; n < kLength; ++n)
        samples[static_cast<size_t>(n)] = static_cast<float>(std::exp(-n / 4800.0) * std::sin(0.05 * n));
    std::vector<const float*> pointers(kChannels, samples.data());
    for (int c = 0; c < kChannels; ++c) {
        records[static_cast<size_t>(c)].SetDefaults();
        records[static_cast<size_t>(c)].length = kLength;
        records[static_cast<size_t>(c)].samplingFrequency = 48000;
        // channelIndex is the only field that differs between the otherwise identical channel
        // records.
        records[static_cast<size_t>(c)].channelIndex = c;
    }
    m->SetChannels(kChannels, pointers.data(), records.data(), false, GUID());
    return m;
}

// threads: the most the frequency curves may use (1: one channel after another; 0: the pool).
void plotRun(benchmark::State& state, bool window, int type, int threads = 0)
{
    // The thread limit is a static setting and stays in force after this call. This is one reason
    // to run each benchmark in its own process.
    FrequencyCurveBatch::SetMaxThreads(threads);
    QueuedPrompts prompts;
    CTaveloDoc doc;
    CMeasurement* m = addRun(doc);
    CTaveloView view;
    view.SetDocument(&doc);
    view.PlotTypeSettings().SetPlotType(0, type);
    view.m_settings.freqResponse.type = 4;   // 1/3-octave integrated
    view.m_settings.freqResponse.xAxis = 1;
    view.m_bEraseBeforePlot = true;
    // Only the window variants create and size a widget. The model variants run the same plot
    // computations without one.
    if (window) {
        view.Create(nullptr);
        view.GetSafeHwnd()->resize(1200, 800);
    }
    view.OnInitialUpdate();
    CChannelRef ref(m, 0);
    for (auto _ : state) {
        // Each iteration replots for channel 0 of the run. In the window variants, grab also
        // renders the widget into a pixmap, so painting is part of the timed cost.
        view.DoUpdate(13, &ref);
        if (window)
            benchmark::DoNotOptimize(view.GetSafeHwnd()->grab());
    }
    // Read after the timed loop: the number of curves in plot 0, and the process's peak resident
    // memory in MiB.
    state.counters["curves"] = view.Plots().GetPlot(0)->CountCurves();
    state.counters["peak_MB"] = peakMiB();
}

void BM_ImpulseWindow(benchmark::State& s) { plotRun(s, true, 0); }
void BM_ImpulseModels(benchmark::State& s) { plotRun(s, false, 0); }
void BM_FrequencyWindow(benchmark::State& s) { plotRun(s, true, 4); }
void BM_FrequencyModels(benchmark::State& s) { plotRun(s, false, 4); }
void BM_FrequencyWindowOneThread(benchmark::State& s) { plotRun(s, true, 4, 1); }
void BM_FrequencyModelsOneThread(benchmark::State& s) { plotRun(s, false, 4, 1); }
// Each benchmark runs exactly three iterations; no automatic iteration count is used.
BENCHMARK(BM_ImpulseModels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImpulseWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrequencyModels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrequencyWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrequencyModelsOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrequencyWindowOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform unless one is already set, so windows can be created
    // without a display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Installed before any benchmark runs, so every plotRun sees the hook.
    InstallShortWindowResponseHook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
