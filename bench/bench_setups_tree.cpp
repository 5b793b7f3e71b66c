// The setup tree reads three header keys of every measurement setup it lists. With 200 setups of
// 500 lines each, one pass per file that takes the three keys is set against three separate
// lookups of one key each, which read the file up to three times.
#define TAVELO_BENCH_DOCUMENT_HOST
#define TAVELO_BENCH_SETUPS_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SetupLines.h"
#include "setups/SetupTreeModel.h"

namespace {

constexpr int kSetups = 200;
constexpr int kLines = 500;

// The folder of setups, made once: the three keys sit where a measurement setup has them, the
// last one near the end of the file.
const std::vector<CString>& setupFiles()
{
    static const std::vector<CString> files = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavelo_bench_setups_tree";
        std::filesystem::create_directories(dir);
        std::vector<CString> out;
        for (int s = 0; s < kSetups; ++s) {
            const std::filesystem::path file = dir / ("Room_" + std::to_string(s) + ".tvm");
            std::ofstream os(file);
            for (int i = 0; i < kLines; ++i) {
                if (i == 20)
                    os << "[LoadHardwareSettings]\t" << (s % 2) << '\n';
                else if (i == 250)
                    os << "[LinkMeasurementsToMeasSetup]\t0\n";
                else if (i == kLines - 20)
                    os << "[LoadPostProcSetupWhenLoadingMeasSetup]\t1\n";
                else
                    os << "[Setting_" << i << "]\t" << i * 0.5 << '\n';
            }
            out.emplace_back(file.string().c_str());
        }
        return out;
    }();
    return files;
}

void BM_TreeFlagsOnePass(benchmark::State& state)
{
    const std::vector<CString>& files = setupFiles();
    for (auto _ : state) {
        unsigned all = 0;
        for (const CString& f : files) {
            unsigned flags = 0;
            SetupTreeModel::ReadIncludeFlags(f, flags);
            all += flags;
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSetups);
}
BENCHMARK(BM_TreeFlagsOnePass)->Unit(benchmark::kMillisecond);

void BM_TreeFlagsThreeLookups(benchmark::State& state)
{
    const std::vector<CString>& files = setupFiles();
    for (auto _ : state) {
        unsigned all = 0;
        for (const CString& f : files) {
            CString v;
            for (const char* key : {"LoadHardwareSettings", "LinkMeasurementsToMeasSetup",
                                    "LoadPostProcSetupWhenLoadingMeasSetup"})
                if (GetSetupKeyValue(f, key, v) && v == "1")
                    ++all;
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSetups);
}
BENCHMARK(BM_TreeFlagsThreeLookups)->Unit(benchmark::kMillisecond);

}  // namespace
