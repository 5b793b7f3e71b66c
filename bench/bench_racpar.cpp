// All room-acoustic parameters of two-channel responses, octave bands with the speech indices:
// time per call and the peak memory the call adds above its input.
//
//   build/bench/bench_racpar
//
// Counters: input_MB (the response), peak_MB (the largest resident memory above what was resident
// when the call began), peak_ratio (peak_MB / input_MB). On one thread the computation reads the
// response where it lies and filters one band at a time, so the ratio stays under 4 and the
// benchmark reports an error when it does not; with the pool each worker holds its own band
// buffers, bounded by the pool's memory budget rather than by the input. The peak comes from the kernel's high-water mark (/proc/self/status,
// VmHWM), reset before each call through /proc/self/clear_refs.
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ResidentMemory.h"
#include "mlib/M.h"
#include "rat/racpar.h"
#include "rat/racparBands.h"

namespace {

using mlib::M;

// Decaying noise (T = 1 s) after a direct impulse at sample 1001, with a -70 dB floor; a second,
// independent decay in column 2.
M<double> response(int length)
{
    uint64_t x = 12345;
    auto unit = [&x] {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return (2.0 * static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0) - 1.0) * std::sqrt(3.0);
    };
    const double kp = 3 * std::log(10.0), fs = 48000;
    M<double> r(length, 2);
    for (int c = 0; c < 2; ++c)
        for (int n = 1; n <= length; ++n) {
            const double v = unit();
            const double s = n == 1001 ? 1.0 : n > 1001 ? v * std::exp(-kp * (n - 1001) / fs) : 0.0;
            r.re()[static_cast<size_t>(c) * length + n - 1] = s + 3e-4 * unit();
        }
    return r;
}

// Arguments: length in samples, microphone type (2 omni and figure-of-eight: every parameter
// but the interaural ones; 4 binaural pair: the three IACC over windows as long as the response),
// threads for the bands (1 the calling thread alone, 0 the machine's cores).
void BM_racpar(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const double miketype = static_cast<double>(state.range(1));
    racparSetMaxWorkers(static_cast<int>(state.range(2)));
    const M<double> r = response(length);
    const M<double> fs(48000.0), mike(miketype);
    const M<double> options = M<double>::fromRow({0, 0, 0, mlib::NaN, mlib::NaN, 0, 1});
    const M<double> settings(1, 25, 1.0);
    const M<double> limits = M<double>::fromRow({-5, -25, 50, 80, 50, 80, 5, 80, 80, 80, 10, 20, 100});
    const M<double> direnergy = M<double>::fromRow({1, 5, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const M<double> mtf(1, 16, 0.0);
    const double inputMb = static_cast<double>(r.numel()) * sizeof(double) / 1048576.0;

    double worst = 0;
    for (auto _ : state) {
        const bool measured = resetPeak();
        const long before = statusKb("VmRSS");
        M<double> err, warn;
        M<M<double>> pars = racpar(r, fs, mike, options, settings, limits, direnergy, mtf, err, warn);
        benchmark::DoNotOptimize(pars);
        if (err(1) != 0) {
            state.SkipWithError("racpar reported an error");
            return;
        }
        if (measured && before > 0)
            worst = std::max(worst, (statusKb("VmHWM") - before) / 1024.0);
    }
    state.counters["input_MB"] = inputMb;
    state.counters["peak_MB"] = worst;
    state.counters["peak_ratio"] = worst / inputMb;
    racparSetMaxWorkers(0);
    // The bound holds for one thread; a pool adds the buffers of the bands in flight.
    if (state.range(2) == 1 && worst > 4 * inputMb)
        state.SkipWithError("peak memory above 4 times the input");
}

// 5 s and 10 s at 48 kHz, and an MLS order 20 period (2^20 - 1 samples).
BENCHMARK(BM_racpar)
    ->Args({240000, 2, 1})->Args({240000, 2, 0})
    ->Args({480000, 2, 1})->Args({480000, 2, 0})->Args({480000, 4, 1})->Args({480000, 4, 0})
    ->Args({1048575, 2, 1})->Args({1048575, 2, 0})->Args({1048575, 4, 1})->Args({1048575, 4, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
