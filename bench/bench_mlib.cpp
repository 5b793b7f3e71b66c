// Matrix runtime benchmarks: the signal paths at the sizes of a measurement (MLS order 24:
// 16.7 M samples per channel) and the cost of 1-based element access against a plain loop.
//   build/bench/bench_mlib [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

constexpr int kSignal = 1 << 24;   // 16,777,216 samples
constexpr int kLoop = 1 << 20;     // the element loops: 1 M elements

std::vector<double> noise(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = d(gen);
    return v;
}

const M<double>& signal()
{
    static const M<double> x = M<double>::fromCol(noise(kSignal, 1));
    return x;
}

// The floor under every function that returns a 16.7 M-sample matrix: allocating (and so
// zeroing and faulting in) its storage. A complex result costs twice this.
void BM_NewMatrix2p24(benchmark::State& state)
{
    for (auto _ : state) {
        M<double> y(kSignal, 1);
        benchmark::DoNotOptimize(y.re());
    }
    state.SetItemsProcessed(state.iterations() * kSignal);
}
BENCHMARK(BM_NewMatrix2p24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FftReal2p24(benchmark::State& state)
{
    const M<double>& x = signal();
    fft(x);   // plans outside the timed loop
    for (auto _ : state) {
        M<double> y = fft(x);
        benchmark::DoNotOptimize(y.re());
    }
    state.SetItemsProcessed(state.iterations() * kSignal);
}
BENCHMARK(BM_FftReal2p24)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of fft of real data: FFTW's own in-place r2c of the same length on a buffer
// allocated once, plus one pass that mirrors the upper half into separate re / im arrays.
void BM_FftwR2cPlusMirror2p24(benchmark::State& state)
{
    const M<double>& x = signal();
    const size_t n = kSignal;
    double* buf = fftw_alloc_real(n + 2);
    std::vector<double> re(n), im(n);
    fftw_plan p;
    {
        std::lock_guard<std::recursive_mutex> g(fftPlannerMutex());
        p = fftw_plan_dft_r2c_1d(kSignal, buf, reinterpret_cast<fftw_complex*>(buf), FFTW_ESTIMATE);
    }
    for (auto _ : state) {
        std::memcpy(buf, x.re(), n * sizeof(double));
        fftw_execute(p);
        for (size_t k = 0; k <= n / 2; ++k) {
            re[k] = buf[2 * k];
            im[k] = buf[2 * k + 1];
        }
        for (size_t k = n / 2 + 1; k < n; ++k) {
            re[k] = re[n - k];
            im[k] = -im[n - k];
        }
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
    }
    {
        std::lock_guard<std::recursive_mutex> g(fftPlannerMutex());
        fftw_destroy_plan(p);
    }
    fftw_free(buf);
    state.SetItemsProcessed(state.iterations() * kSignal);
}
BENCHMARK(BM_FftwR2cPlusMirror2p24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IfftReal2p24(benchmark::State& state)
{
    const M<double> spectrum = fft(signal());
    ifftReal(spectrum);
    for (auto _ : state) {
        M<double> y = ifftReal(spectrum);
        benchmark::DoNotOptimize(y.re());
    }
    state.SetItemsProcessed(state.iterations() * kSignal);
}
BENCHMARK(BM_IfftReal2p24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterOrder6(benchmark::State& state)
{
    // A 6th-order Butterworth low-pass at 0.2 of Nyquist, as the band filters of the plots use.
    const M<double> b = BR(0.00034053765272012754, 0.002043225916320765, 0.0051080647908019134,
                           0.0068107530544025512, 0.0051080647908019134, 0.002043225916320765,
                           0.00034053765272012754);
    const M<double> a = BR(1, -3.5794347983311923, 5.6586671659336254, -4.9654152287785696, 2.5294949058414469,
                           -0.70527411450990074, 0.083756479618678964);
    const M<double>& x = signal();
    for (auto _ : state) {
        M<double> y = filter(b, a, x);
        benchmark::DoNotOptimize(y.re());
    }
    state.SetItemsProcessed(state.iterations() * kSignal);
}
BENCHMARK(BM_FilterOrder6)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- element access: M<double>::operator() against the plain loop ------------------------------
// 1 M elements (8 MB a vector, beyond the core's caches) and 4096 (in L1, where the index check
// and the lost vectorisation show in full).

void BM_SumLoopM(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const M<double> x = M<double>::fromCol(noise(n, 2));
    for (auto _ : state) {
        double s = 0.0;
        for (int i = 1; i <= n; ++i)
            s += x(i);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SumLoopM)->Arg(kLoop)->Arg(4096);

void BM_SumLoopVector(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> x = noise(n, 2);
    for (auto _ : state) {
        double s = 0.0;
        for (int i = 0; i < n; ++i)
            s += x[i];
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SumLoopVector)->Arg(kLoop)->Arg(4096);

// y(i) = 0.5 * x(i) + y(i): reads two matrices and writes one, the usual shape of an element
// loop in the signal functions.
void BM_AxpyLoopM(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const M<double> x = M<double>::fromCol(noise(n, 3));
    M<double> y = M<double>::fromCol(noise(n, 4));
    for (auto _ : state) {
        for (int i = 1; i <= n; ++i)
            y(i) = 0.5 * x(i) + y(i);
        benchmark::DoNotOptimize(y.re());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AxpyLoopM)->Arg(kLoop)->Arg(4096);

void BM_AxpyLoopVector(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> x = noise(n, 3);
    std::vector<double> y = noise(n, 4);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            y[i] = 0.5 * x[i] + y[i];
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AxpyLoopVector)->Arg(kLoop)->Arg(4096);

// The same loop over (row, column) access of a matrix, 1024 x 1024.
void BM_AxpyLoopM2D(benchmark::State& state)
{
    const int n = 1024;
    const M<double> x = M<double>::fromData(n, n, noise(kLoop, 3));
    M<double> y = M<double>::fromData(n, n, noise(kLoop, 4));
    for (auto _ : state) {
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r)
                y(r, c) = 0.5 * x(r, c) + y(r, c);
        benchmark::DoNotOptimize(y.re());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLoop);
}
BENCHMARK(BM_AxpyLoopM2D);

}  // namespace
