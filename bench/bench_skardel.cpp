// Room-acoustic parameters through the shared library's one export, loaded at run time as an
// outside program loads it: omnidirectional and figure-of-eight pair, every octave band with the
// speech indices, results written to a scratch file. The same responses as bench_racpar, so
// tools/bench_rat_scipy.py can set both beside the scipy chain.
//
//   build/bench/bench_skardel
//
// SKARDEL_LIBRARY in the environment names another build of the library to time, e.g. a copy of
// the one before a change.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using DllRacpar = int (*)(double*, double*, int, double, int, int, int, bool, int, int, char*, char*);

// Decaying noise (T = 1 s) after a direct impulse at sample 1001, with a -70 dB floor; column 2
// an independent decay. The generator and its order of draws are bench_racpar's.
std::vector<double> response(int length, int column)
{
    uint64_t x = 12345;
    auto unit = [&x] {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return (2.0 * static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0) - 1.0) * std::sqrt(3.0);
    };
    const double kp = 3 * std::log(10.0), fs = 48000;
    std::vector<double> r(static_cast<size_t>(length));
    for (int c = 0; c <= column; ++c)
        for (int n = 1; n <= length; ++n) {
            const double v = unit();
            const double s = n == 1001 ? 1.0 : n > 1001 ? v * std::exp(-kp * (n - 1001) / fs) : 0.0;
            const double value = s + 3e-4 * unit();
            if (c == column)
                r[static_cast<size_t>(n - 1)] = value;
        }
    return r;
}

void BM_dll_racpar(benchmark::State& state)
{
    const char* path = std::getenv("SKARDEL_LIBRARY");
    void* handle = dlopen(path && *path ? path : SKARDEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        state.SkipWithError(dlerror());
        return;
    }
    auto racpar = reinterpret_cast<DllRacpar>(dlsym(handle, "_Z10dll_racparPdS_idiiibiiPcS0_"));
    if (!racpar) {
        state.SkipWithError("dll_racpar not exported");
        dlclose(handle);
        return;
    }
    const int length = static_cast<int>(state.range(0));
    std::vector<double> omni = response(length, 0), fig8 = response(length, 1);
    std::string out = (std::filesystem::temp_directory_path() / "bench_skardel_rap.txt").string();
    char name[] = "bench";
    for (auto _ : state) {
        // The library reads its inputs only, but its signature takes them writable.
        if (racpar(omni.data(), fig8.data(), length, 48000.0, 2, 1, 20, false, -5, -25, name, out.data()) != 0) {
            state.SkipWithError("dll_racpar reported an error");
            break;
        }
    }
    std::remove(out.c_str());
    dlclose(handle);
}

// 5 s and 10 s at 48 kHz.
BENCHMARK(BM_dll_racpar)->Arg(240000)->Arg(480000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
