// Room-acoustic kernels at the size of a long measurement: the octave filter bank, band
// filtering and the Schroeder decay of every band of a 10 s response at 48 kHz.
//   build/bench/bench_rat [--benchmark_filter=...]
// tools/bench_rat_scipy.py times the same work with scipy (lfilter and a cumulative sum).
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "mlib/mlib.h"
#include "rat/ComputeFilt.h"
#include "rat/decay.h"

using namespace mlib;

namespace {

constexpr double kFs = 48000;
constexpr int kLength = 480000;   // 10 s

// Gaussian noise decaying by 60 dB in 1.5 s over a steady noise floor 70 dB down.
const M<double>& response()
{
    static const M<double> h = [] {
        std::mt19937 gen(1);
        std::normal_distribution<double> d;
        M<double> x(kLength, 1);
        for (int k = 1; k <= kLength; ++k)
            x(k) = d(gen) * std::pow(10.0, -3.0 * (k - 1) / (1.5 * kFs)) + 3.16e-4 * d(gen);
        return x;
    }();
    return h;
}

M<double> squared(const M<double>& y)
{
    M<double> r(y.rows(), y.cols());
    const double* p = y.re();
    double* q = r.re();
    for (int k = 0; k < y.numel(); ++k)
        q[k] = p[k] * p[k];
    return r;
}

void BM_OctaveBandsFilterAndDecay10s(benchmark::State& state)
{
    const M<double>& h = response();
    for (auto _ : state) {
        M<double> a, FC;
        const M<double> b = ComputeFilt(kFs, 0, a, FC);
        for (int band = 1; band <= FC.numel(); ++band) {
            const M<double> y = filter(b(band, c_p), a(band, c_p), h);
            M<double> limit, rest, restt, etot;
            const M<double> d = decay(squared(y), kFs, 0, 1, FC(band) < 125 ? 1.0 : 0.0, 0, limit, rest, restt, etot);
            benchmark::DoNotOptimize(d.re());
        }
    }
}
BENCHMARK(BM_OctaveBandsFilterAndDecay10s)->Unit(benchmark::kMillisecond);

// The parts on their own: the design, the filtering, and the decay of one band.
void BM_ComputeFiltOctaves(benchmark::State& state)
{
    for (auto _ : state) {
        M<double> a, FC;
        benchmark::DoNotOptimize(ComputeFilt(kFs, 0, a, FC).re());
    }
}
BENCHMARK(BM_ComputeFiltOctaves)->Unit(benchmark::kMicrosecond);

void BM_FilterOneBand10s(benchmark::State& state)
{
    const M<double>& h = response();
    M<double> a, FC;
    const M<double> b = ComputeFilt(kFs, 0, a, FC);
    const M<double> b5 = b(5, c_p), a5 = a(5, c_p);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter(b5, a5, h).re());
}
BENCHMARK(BM_FilterOneBand10s)->Unit(benchmark::kMillisecond);

// decopt 0 searches for the noise and adds the estimated tail; 2 integrates the whole signal.
void BM_DecayOneBand10s(benchmark::State& state)
{
    const double decopt = static_cast<double>(state.range(0));
    M<double> a, FC;
    const M<double> b = ComputeFilt(kFs, 0, a, FC);
    const M<double> r = squared(filter(b(5, c_p), a(5, c_p), response()));
    for (auto _ : state) {
        M<double> limit, rest, restt, etot;
        benchmark::DoNotOptimize(decay(r, kFs, decopt, 1, 0, 0, limit, rest, restt, etot).re());
    }
}
BENCHMARK(BM_DecayOneBand10s)->ArgName("decopt")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
