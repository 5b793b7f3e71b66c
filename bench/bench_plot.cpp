// Plot computations at the sizes of a measurement: energy in bins and cumulative energy over a
// whole channel (2^24 samples), and the short-window response of 2^20 samples. Each case
// reports its peak heap use (bytes and in response-length arrays of doubles).
//   build/bench/bench_plot [--benchmark_filter=...]
// tools/bench_plot_scipy.py runs the same cases with numpy and prints both side by side.
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/TimeWindowSettings.h"
#include "mlib/InPlace.h"
#include "mlib/mlib.h"
#include "plot/CPlotCalculator.h"
#include "plot/MicrophoneCompensation.h"
#include "plot/PlotViewServices.h"
#include "plot/ShortWindowResponse.h"
#include "plot/SmoothSpent.h"
#include "plot/SmoothingSettings.h"
#include "plot/WaterfallComputer.h"
#include "core/CMeasurement.h"

using namespace mlib;

// ---- heap accounting: current and peak bytes of operator new -----------------------------------
namespace {
std::atomic<long long> g_current{0}, g_peak{0};

void* Allocate(std::size_t n)
{
    void* p = std::malloc(n + 16);
    if (!p)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const long long now = g_current += static_cast<long long>(n);
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}

void Release(void* p) noexcept
{
    if (!p)
        return;
    char* base = static_cast<char*>(p) - 16;
    g_current -= static_cast<long long>(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

constexpr int kChannel = 1 << 24;
constexpr int kResponse = 1 << 20;

// A decaying deterministic sequence the numpy script makes bit for bit as well.
M<double> Decay(int n)
{
    M<double> x(n, 1);
    double* v = x.re();
    for (long long k = 0; k < n; ++k)
        v[k] = (static_cast<double>((k * 7919) % 10007) / 10007.0 - 0.5) * std::exp(-11.5 * k / n);
    return x;
}

const M<double>& Channel()
{
    static const M<double> x = Decay(kChannel);
    return x;
}

// Peak heap above what the case started with, measured on one extra run.
template <class F>
void ReportPeak(benchmark::State& state, long long length, F run)
{
    const long long base = g_current.load();
    g_peak = base;
    run();
    const double peak = static_cast<double>(g_peak.load() - base);
    state.counters["peak_MB"] = peak / (1 << 20);
    state.counters["peak_arrays"] = peak / (8.0 * length);
}

void BM_EnergyInBins_16M(benchmark::State& state)
{
    const M<double>& x = Channel();
    for (auto _ : state) {
        M<double> y = EnergyInBins(x);
        benchmark::DoNotOptimize(y.re());
    }
    ReportPeak(state, kChannel, [&] { M<double> y = EnergyInBins(x); });
}
BENCHMARK(BM_EnergyInBins_16M)->Unit(benchmark::kMillisecond);

void BM_CumulativeEnergy_16M(benchmark::State& state)
{
    const M<double>& x = Channel();
    for (auto _ : state) {
        M<double> y = CumulativeEnergy(x);
        benchmark::DoNotOptimize(y.re());
    }
    ReportPeak(state, kChannel, [&] { M<double> y = CumulativeEnergy(x); });
}
BENCHMARK(BM_CumulativeEnergy_16M)->Unit(benchmark::kMillisecond);

// The long window over the whole response joined to a 10 ms window above 70..900 Hz.
void BM_ShortWindowResponse_1M(benchmark::State& state)
{
    static const M<double> x = Decay(kResponse);
    TimeWindowSettings window;
    window.adaptiveWin = true;
    auto run = [&] {
        M<double> H, f;
        ShortWindowResponse(H, f, x, M<double>(0.0), M<double>(48000.0), 0, kResponse, 0, 0, kResponse - 1, 0, 0,
                            kResponse - 1, false, false, false, false, false, 0, 1.0, false, window, window);
        benchmark::DoNotOptimize(H.re());
    };
    run();   // plans the transform
    for (auto _ : state)
        run();
    ReportPeak(state, kResponse, run);
}
BENCHMARK(BM_ShortWindowResponse_1M)->Unit(benchmark::kMillisecond);

// The magnitude response of a 2^20-sample response in dB, smoothed over third octaves (four
// bands per third octave) and interpolated back onto the bins: the frequency-response plot's
// spectrum path. The peak leaves out the spectrum array that the response keeps between calls
// (8 MB here), made in the first run.
void BM_FrequencyResponseThirdOctave_1M(benchmark::State& state)
{
    static const M<double> x = Decay(kResponse);
    TimeWindowSettings window;
    SmoothingSettings smoothing;
    smoothing.fraction = "1/3";
    auto run = [&] {
        M<double> H, f;
        ShortWindowResponse(H, f, x, M<double>(), M<double>(48000.0), 0, kResponse, 0, 0, kResponse - 1, 0, 0, 0,
                            false, false, false, false, false, 0, 1.0, false, window, window);
        // As the plot calculator does it: f is a row already, H turns into a column in place.
        M<double> S = abs_inplace(std::move(H));
        S.reshapeInPlace(S.numel(), 1);
        S = SmoothSpent(smoothing, std::move(S), f, 48000.0, smoothing.GetParamVector());
        double norm = 0;
        MicrophoneCompensation(S, norm, 0, f, M<double>(48000.0), "", false, "", false, 0, 0, 0, 0, 0, 0, 0);
        benchmark::DoNotOptimize(S.re());
    };
    run();
    for (auto _ : state)
        run();
    ReportPeak(state, kResponse, run);
}
BENCHMARK(BM_FrequencyResponseThirdOctave_1M)->Unit(benchmark::kMillisecond);

// A view that hands out one response and its settings.
class BenchView : public PlotViewServices {
public:
    PlotViewSettings settings;
    M<double> x;
    PlotViewSettings& Settings() override { return settings; }
    bool GetTimeData(CMeasurement*, int, M<double>& data) override
    {
        data = x;
        return true;
    }
    bool GetProcessedTimeData(CMeasurement* m, int c, M<double>& d) override { return GetTimeData(m, c, d); }
    bool GetWindowedTimeData(CMeasurement* m, int c, M<double>& d) override { return GetTimeData(m, c, d); }
    bool GetPlotTimeData(CMeasurement* m, int c, M<double>& d) override { return GetTimeData(m, c, d); }
    bool DivideByFreqReference(M<double>&, M<double>&, CMeasurement*, int, int, bool) override { return false; }
    bool FilterTimeData(M<double>&, M<double>&, M<double>&, double, int) override { return false; }
    void RefreshPlotsOfType(int, bool) override {}
    bool GetCompensationFile(CString&, int, bool) override { return false; }
    bool GetActivePlotChannelComment(CString&) override { return false; }
    void SetHarmonicWindows(const std::vector<HarmonicWindow>&, bool) override {}
    bool RunHarmonicDistortionDialog() override { return false; }
    void CheckSetupModified() override {}
    CMeasurement* GetActivePlotChannel(int&) override { return nullptr; }
    bool GetSeriesValueRange(double&, double&) override { return false; }
    PlotProgress* BeginProgress(const CString&) override { return nullptr; }
    void EndProgress() override {}
};

CTaveloDoc* Document()
{
    static char storage[1];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

// The slices of a one-second response: energy-time-frequency (Hann 1024, shift 256, 188 slices)
// and cumulative spectral decay (100 slices of 8192 points, shift 48), referenced to slice 1.
void Waterfall(benchmark::State& state, bool csd)
{
    BenchView view;
    view.x = Decay(48000);
    view.settings.freqDomain.timeWindow.windowUpperLimitSamples = 47999;
    view.settings.freqDomain.fftSize = 8192;
    WaterfallSettings& w = view.settings.waterfall;
    w.mode = csd ? 1 : 0;
    w.windowType = 2;
    w.fftSize = "1024";
    w.shiftSlices = csd ? "48" : "256";
    w.cyclesCSD = 100;
    w.constantFFTSize = true;
    CMeasurement measurement(Document());
    CChannelInfo record;
    record.samplingFrequency = 48000;
    record.length = 48000;
    std::vector<float> samples(48000);
    for (int k = 0; k < 48000; ++k)
        samples[static_cast<size_t>(k)] = static_cast<float>(view.x(k + 1));
    const float* channels[] = {samples.data()};
    measurement.SetChannels(1, channels, &record, false, GUID());
    auto run = [&] {
        WaterfallComputer computer(view, &measurement, 0);
        computer.Prepare();
        computer.ComputeAll(nullptr, {});
        benchmark::DoNotOptimize(computer.Slices().data());
    };
    run();
    for (auto _ : state)
        run();
    ReportPeak(state, 48000, run);
}
void BM_WaterfallETF_1s(benchmark::State& state)
{
    Waterfall(state, false);
}
void BM_WaterfallCSD_1s(benchmark::State& state)
{
    Waterfall(state, true);
}
BENCHMARK(BM_WaterfallETF_1s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterfallCSD_1s)->Unit(benchmark::kMillisecond);

}  // namespace
