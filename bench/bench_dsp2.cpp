// Filter design and time-data benchmarks at the sizes of a measurement (MLS order 24: 16.7 M
// samples per channel): a sixth-order band-pass over a whole channel, a 25-band third-octave
// bank, zero-phase filtering, decimation and the energy-time curve.
//   build/bench/bench_dsp2 [--benchmark_filter=...]
// tools/bench_dsp2_scipy.py runs the two filter cases against scipy.signal.lfilter on the same
// data.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "dsp/BandFilter.h"
#include "dsp/Envelope.h"
#include "dsp/Resample.h"
#include "mlib/mlib.h"
#include "ResidentMemory.h"

using namespace mlib;

namespace {

constexpr int kChannel = 1 << 24;   // 16,777,216 samples
constexpr int kBank = 1 << 20;      // 1,048,576 samples

// A deterministic sequence that the scipy script can make bit for bit as well.
M<double> testSignal(int n)
{
    M<double> x(n, 1);
    double* v = x.re();
    for (long long k = 0; k < n; ++k)
        v[k] = static_cast<double>((k * 7919) % 10007) / 10007.0 - 0.5;
    return x;
}

const M<double>& channel()
{
    static const M<double> x = testSignal(kChannel);
    return x;
}

// One band of an octave around 1 kHz at 48 kHz, order 6, filtered over a whole channel.
void BM_BandPass6_16M(benchmark::State& state)
{
    const M<double>& x = channel();
    for (auto _ : state) {
        M<double> b, a, h, err;
        FilterBP(x, 48000.0, 1000.0, 1.0, 6.0, 0.0, 1.0, b, a, h, err);
        benchmark::DoNotOptimize(h.re());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChannel));
}
BENCHMARK(BM_BandPass6_16M)->Unit(benchmark::kMillisecond);

// The third-octave bank from 62.5 Hz to 16 kHz (25 bands, order 6) over 1 M samples.
void BM_ThirdOctaveBank25_1M(benchmark::State& state)
{
    static const M<double> x = testSignal(kBank);
    for (auto _ : state) {
        M<double> b, a, h, err;
        FilterBP(x, 48000.0, BR(62.5, 16000.0), 1.0 / 3.0, 6.0, 0.0, 1.0, b, a, h, err);
        if (h.rows() != 25)
            state.SkipWithError("the bank does not have 25 bands");
        benchmark::DoNotOptimize(h.re());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBank) * 25);
}
BENCHMARK(BM_ThirdOctaveBank25_1M)->Unit(benchmark::kMillisecond);

// The design alone: a 25-band bank's coefficients.
void BM_ThirdOctaveBankDesign(benchmark::State& state)
{
    const M<double> x = testSignal(16);
    for (auto _ : state) {
        M<double> b, a, h, err;
        FilterBP(x, 48000.0, BR(62.5, 16000.0), 1.0 / 3.0, 6.0, 0.0, 0.0, b, a, h, err);
        benchmark::DoNotOptimize(a.re());
    }
}
BENCHMARK(BM_ThirdOctaveBankDesign)->Unit(benchmark::kMicrosecond);

// Forward and backward through a sixth-order band-pass, over a whole channel.
void BM_ZeroPhase6_16M(benchmark::State& state)
{
    M<double> b, a, h, err;
    FilterBP(testSignal(4), 48000.0, 1000.0, 1.0, 6.0, 0.0, 0.0, b, a, h, err);
    for (auto _ : state) {
        state.PauseTiming();
        M<double> x = channel();
        state.ResumeTiming();
        ZeroPhaseFilter(b, a, x, false);
        benchmark::DoNotOptimize(x.re());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChannel));
}
BENCHMARK(BM_ZeroPhase6_16M)->Unit(benchmark::kMillisecond);

// The engine's decimation of a channel by 4 (81-tap filter).
void BM_ResampleBy4_16M(benchmark::State& state)
{
    const M<double>& x = channel();
    for (auto _ : state) {
        M<double> y = resample(x, 1.0, 4.0, 10.0);
        benchmark::DoNotOptimize(y.re());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChannel));
}
BENCHMARK(BM_ResampleBy4_16M)->Unit(benchmark::kMillisecond);

// The energy-time curve of a channel in the 1 kHz octave, padded to 2^24 points.
void BM_EnergyTimeCurve_16M(benchmark::State& state)
{
    const M<double>& x = channel();
    for (auto _ : state) {
        M<double> etc = EnergyTimeCurve(x, 48000.0, 3.0, 1000.0, 1.0, 1.0);
        benchmark::DoNotOptimize(etc.re());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kChannel));
}
BENCHMARK(BM_EnergyTimeCurve_16M)->Unit(benchmark::kMillisecond);

// The first energy-time curve of a process, which also pays for whatever the transforms of a
// new length prepare and for the fresh memory it touches, at 2^20, 2^22 and 2^24 points.
// Meaningful only as the first curve of its process, one size per process:
//   build/bench/bench_dsp2 --benchmark_filter='EnergyTimeCurveFirst/16777216'
// (tools/bench_dsp2_scipy.py runs them so). The test signal is made before the clock starts;
// peak_MB is the resident high-water mark of the call, counted from what was resident before
// it (the signal and the program), extra_MB the part above that.
void BM_EnergyTimeCurveFirst(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const M<double> x = testSignal(n);
    const bool peakKnown = resetPeak();
    const double before = peakMiB();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        M<double> etc = EnergyTimeCurve(x, 48000.0, 3.0, 1000.0, 1.0, 1.0);
        benchmark::DoNotOptimize(etc.re());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (peakKnown) {
        state.counters["peak_MB"] = peakMiB();
        state.counters["extra_MB"] = peakMiB() - before;
    }
}
BENCHMARK(BM_EnergyTimeCurveFirst)
    ->Arg(1 << 20)
    ->Arg(1 << 22)
    ->Arg(kChannel)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
