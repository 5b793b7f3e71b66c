// The MLS deconvolution: the fast Hadamard transform of one period against the same circular
// cross-correlation done with FFTW (plans made once, the sequence's spectrum prepared once, as
// the engine keeps its excitation spectra), against one memcpy of the transform's buffer, the
// cost of a single pass over its memory, and against one bare random permutation of the buffer
// through a ready index table, the naive cost of one of the transform's two permutations.
// Orders 20 and 24 (1 M and 16.7 M samples).
//
// The transform's "per_stage" counter (time / order) compares with the memcpy time directly.
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <map>
#include <memory>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "engine/CMeasurementEngine.h"
#include "engine/MLSSequence.h"
#include "engine/MLSTransformBuffer.h"
#include "engine/MLSTransformPlan.h"
#include "mlib/Fourier.h"

namespace {

struct Period {
    std::vector<float> data;   // a noisy response to the sequence
    std::vector<int> sequence; // +-1
    CMeasurementEngine::TapSet taps;
};

// The register's taps as the plan takes them: bit t-1 for tap t.
uint32_t tapMask(const CMeasurementEngine::TapSet& taps)
{
    uint32_t mask = 0;
    for (int i = 0; i < taps.count; ++i)
        mask |= uint32_t{1} << (taps.taps[static_cast<size_t>(i)] - 1);
    return mask;
}

const Period& period(int order)
{
    static std::map<int, Period> cache;
    auto it = cache.find(order);
    if (it != cache.end())
        return it->second;
    Period p;
    GetMlsTapSet(order, 0, p.taps);
    CMeasurementEngine::Instance().mainTaps = p.taps;
    const size_t L = (size_t{1} << order) - 1;
    p.sequence.resize(L);
    MLS_GenerateSequence(p.sequence.data(), order, p.taps.count, -1, 1, false);
    std::mt19937 rng(1);
    std::normal_distribution<float> g(0.0f, 0.01f);
    p.data.resize(L);
    for (size_t k = 0; k < L; ++k)
        p.data[k] = static_cast<float>(p.sequence[(k + L - 100) % L]) + g(rng);
    return cache.emplace(order, std::move(p)).first->second;
}

void BM_MlsFht(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const Period& p = period(order);
    std::vector<float> work(p.data.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), p.data.data(), work.size() * sizeof(float));
        state.ResumeTiming();
        MLS_fht(nullptr, work.data(), order, p.taps.taps.data(), p.taps.count);
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["per_stage"] =
        benchmark::Counter(static_cast<double>(order), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.data.size()));
}

// The butterflies alone (no permutations).
void BM_WalshHadamard(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    std::vector<float> w(size_t{1} << order, 1.0f);
    for (auto _ : state) {
        FastWalshHadamard(w.data(), order);
        benchmark::DoNotOptimize(w.data());
        state.PauseTiming();
        std::fill(w.begin(), w.end(), 1.0f);
        state.ResumeTiming();
    }
}

// FFT cross-correlation of n points: r2c of the data, product with the conjugate spectrum of the
// sequence, c2r. n = 2^order - 1 is the exact circular correlation of one period; n = 2^order
// (flag 1) is FFTW's fastest length, for comparison.
void BM_FftCrossCorrelation(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const bool powerOfTwo = state.range(1) != 0;
    const Period& p = period(order);
    const int n = static_cast<int>(p.data.size()) + (powerOfTwo ? 1 : 0);
    const int bins = n / 2 + 1;
    double* in = fftw_alloc_real(static_cast<size_t>(n));
    double* out = fftw_alloc_real(static_cast<size_t>(n));
    fftw_complex* spectrum = fftw_alloc_complex(static_cast<size_t>(bins));
    fftw_complex* seq = fftw_alloc_complex(static_cast<size_t>(bins));
    fftw_plan forward, backward;
    {
        // Measured plans, with the planning time bounded (the odd length 2^24 - 1 would
        // otherwise be planned for minutes).
        std::lock_guard<std::recursive_mutex> lock(mlib::fftPlannerMutex());
        fftw_set_timelimit(20.0);
        forward = fftw_plan_dft_r2c_1d(n, in, spectrum, FFTW_MEASURE);
        backward = fftw_plan_dft_c2r_1d(n, spectrum, out, FFTW_MEASURE);
    }
    for (int k = 0; k < n; ++k)
        in[k] = k < static_cast<int>(p.sequence.size()) ? p.sequence[static_cast<size_t>(k)] : 0.0;
    fftw_execute(forward);
    const double scale = 1.0 / (static_cast<double>(n) * static_cast<double>(p.data.size()));
    for (int k = 0; k < bins; ++k) {
        seq[k][0] = spectrum[k][0] * scale;
        seq[k][1] = -spectrum[k][1] * scale;
    }
    for (auto _ : state) {
        for (int k = 0; k < n; ++k)
            in[k] = k < static_cast<int>(p.data.size()) ? p.data[static_cast<size_t>(k)] : 0.0;
        fftw_execute(forward);
        for (int k = 0; k < bins; ++k) {
            const double re = spectrum[k][0] * seq[k][0] - spectrum[k][1] * seq[k][1];
            const double im = spectrum[k][0] * seq[k][1] + spectrum[k][1] * seq[k][0];
            spectrum[k][0] = re;
            spectrum[k][1] = im;
        }
        fftw_execute(backward);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.data.size()));
    {
        std::lock_guard<std::recursive_mutex> lock(mlib::fftPlannerMutex());
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
    }
    fftw_free(in);
    fftw_free(out);
    fftw_free(spectrum);
    fftw_free(seq);
}

// One pass over the transform's buffer: 2^order floats copied.
void BM_MemcpyOfTheBuffer(benchmark::State& state)
{
    const size_t count = size_t{1} << state.range(0);
    std::vector<float> a(count, 1.0f), b(count, 0.0f);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), count * sizeof(float));
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(count * sizeof(float)));
}

// The MLS transform's four passes one by one (0 the period into the row blocks, 1 the low
// stages, 2 the high stages, 3 the output), on one thread or on as many as the transform takes
// (threads 0), each to set beside one memcpy of the buffer.
void BM_MlsPass(benchmark::State& state)
{
    const int pass = static_cast<int>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    const Period& p = period(order);
    const std::shared_ptr<const MLSTransformPlan> plan = MLSTransformPlan::Get(order, tapMask(p.taps));
    const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2)) : plan->Threads();
    // The transform's own kind of buffer (huge pages where the system gives them).
    const size_t size = plan->WorkSize(threads);
    MLSTransformBuffer<float> buffer(size);
    float* const W = buffer.get();
    std::vector<float> data(p.data);
    // Every pass starts from what the passes before it left.
    for (int before = 0; before < pass; ++before) {
        if (before == 0)
            plan->ScatterInput(data.data(), W, threads);
        else if (before == 1)
            plan->LowStages(W, threads);
        else
            plan->HighStages(W, threads);
    }
    const std::vector<float> start(W, W + size);
    for (auto _ : state) {
        if (pass == 1 || pass == 2) {
            state.PauseTiming();
            std::memcpy(W, start.data(), size * sizeof(float));
            state.ResumeTiming();
        }
        switch (pass) {
        case 0:
            plan->ScatterInput(data.data(), W, threads);
            break;
        case 1:
            plan->LowStages(W, threads);
            break;
        case 2:
            plan->HighStages(W, threads);
            break;
        default:
            plan->GatherOutput(W, data.data(), threads);
            break;
        }
        benchmark::DoNotOptimize(W);
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["threads"] = threads;
}

// The whole transform through its plan on a set number of threads (the transform itself takes
// the idle cores), to show what each added thread buys and what waking it costs.
void BM_MlsRun(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const Period& p = period(order);
    const std::shared_ptr<const MLSTransformPlan> plan = MLSTransformPlan::Get(order, tapMask(p.taps));
    std::vector<float> work(p.data.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), p.data.data(), work.size() * sizeof(float));
        state.ResumeTiming();
        plan->Run(work.data(), threads);
        benchmark::DoNotOptimize(work.data());
    }
}

// Making the register's plan, which the first transform of a run with a new order or type pays.
void BM_MlsPlan(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    CMeasurementEngine::TapSet taps;
    GetMlsTapSet(order, 0, taps);
    const uint32_t mask = tapMask(taps);
    for (auto _ : state) {
        MLSTransformPlan plan(order, mask);
        benchmark::DoNotOptimize(&plan);
    }
}

// out[i] = in[index[i]] with the index a seeded shuffle of 0..2^order - 1 (made once).
void BM_RandomGather(benchmark::State& state)
{
    const size_t count = size_t{1} << state.range(0);
    std::vector<float> a(count), b(count, 0.0f);
    std::vector<uint32_t> index(count);
    for (size_t i = 0; i < count; ++i) {
        a[i] = static_cast<float>(i);
        index[i] = static_cast<uint32_t>(i);
    }
    std::shuffle(index.begin(), index.end(), std::mt19937(1));
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i)
            b[i] = a[index[i]];
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

void BM_MlsGenerateSequence(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const Period& p = period(order);
    CMeasurementEngine::Instance().mainTaps = p.taps;
    std::vector<int> out(p.sequence.size());
    for (auto _ : state) {
        MLS_GenerateSequence(out.data(), order, p.taps.count, -100, 100, false);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(BM_MlsFht)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalshHadamard)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FftCrossCorrelation)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({24, 0})
    ->Args({24, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MemcpyOfTheBuffer)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MlsPass)
    ->ArgsProduct({{0, 1, 2, 3}, {20, 24}, {1, 2, 4, 0}})
    ->ArgNames({"pass", "order", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MlsRun)
    ->ArgsProduct({{20, 24}, {1, 2, 4, 8}})
    ->ArgNames({"order", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MlsPlan)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomGather)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MlsGenerateSequence)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
