// The FFT engine's forward real transform against FFTW's own plan executed directly on the same
// arrays (the floor): what the engine adds per transform. Both plans are measured, the direct
// one after the engine's, so both come from the same wisdom.
//
//   build/bench/bench_dsp --benchmark_filter=Forward
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "dsp/CFFTEngine.h"
#include "mlib/Fourier.h"

namespace {

CFFTEngine& engine()
{
    // The wisdom goes to a scratch file, never to the user's.
    static CFFTEngine e((std::filesystem::temp_directory_path() / "tavelo_bench_dsp.fpla").string());
    return e;
}

struct Arrays {
    int n = 0;
    double* in = nullptr;
    double* out = nullptr;
    fftw_plan direct = nullptr;
};

// One pair of arrays per length, with the engine's plan made and the direct plan measured.
Arrays& arrays(int n)
{
    static std::map<int, Arrays> all;
    Arrays& a = all[n];
    if (a.n == n)
        return a;
    a.n = n;
    a.in = fftw_alloc_real(static_cast<size_t>(n));
    a.out = fftw_alloc_real(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        a.in[i] = std::sin(0.001 * i) + ((i * 7919) % 13) * 0.01;
    engine().RealFFTForward(a.in, n, a.out);
    {
        std::lock_guard<std::recursive_mutex> guard(mlib::fftPlannerMutex());
        fftw_set_timelimit(CFFTEngine::kPlannerTimeLimit);
        // Measuring overwrites the arrays: plan on copies, then run on the real ones.
        double* scratchIn = fftw_alloc_real(static_cast<size_t>(n));
        double* scratchOut = fftw_alloc_real(static_cast<size_t>(n));
        a.direct = fftw_plan_r2r_1d(n, scratchIn, scratchOut, FFTW_R2HC, FFTW_MEASURE);
        fftw_free(scratchIn);
        fftw_free(scratchOut);
    }
    return a;
}

void BM_EngineForward(benchmark::State& state)
{
    const int n = 1 << state.range(0);
    Arrays& a = arrays(n);
    for (auto _ : state) {
        engine().RealFFTForward(a.in, n, a.out);
        benchmark::DoNotOptimize(a.out[1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DirectForward(benchmark::State& state)
{
    const int n = 1 << state.range(0);
    Arrays& a = arrays(n);
    if (!a.direct) {
        state.SkipWithError("FFTW could not plan the transform");
        return;
    }
    for (auto _ : state) {
        fftw_execute_r2r(a.direct, a.in, a.out);
        benchmark::DoNotOptimize(a.out[1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Engine and floor alternate by length, so both see the same machine state. 2^8 points show the
// engine's fixed cost per call (finding its plan), which the large lengths hide in their noise.
BENCHMARK(BM_EngineForward)->Arg(8)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK(BM_DirectForward)->Arg(8)->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK(BM_EngineForward)->Arg(16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DirectForward)->Arg(16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EngineForward)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectForward)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineForward)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_DirectForward)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
