// Setup files are rewritten on every change of a setting (the temporary setups) and compared
// with the stored ones: writing and reading a whole measurement setup (.tvm) and post-processing
// setup (.tvq), beside one raw write of the same bytes.
#define TAVELO_BENCH_DOCUMENT_HOST
#define TAVELO_BENCH_SETUPS_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "view/PostProcSetupFile.h"

namespace {

std::string folder()
{
    const std::string dir = (std::filesystem::temp_directory_path() / "tavelo_bench_setups").string();
    std::filesystem::create_directories(dir);
    return dir + "/";
}

std::string tvmBytes()
{
    CMeasBarSettings s;
    std::ostringstream os;
    s.WriteTo(os);
    return os.str();
}

void BM_WriteTvm(benchmark::State& state)
{
    QueuedPrompts prompts;
    CMeasBarSettings s;
    const CString path = (folder() + "bench.tvm").c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Write(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tvmBytes().size()));
}
BENCHMARK(BM_WriteTvm)->Unit(benchmark::kMicrosecond);

void BM_ReadTvm(benchmark::State& state)
{
    QueuedPrompts prompts;
    CMeasBarSettings s;
    s.loadHardware = true;
    const CString path = (folder() + "bench.tvm").c_str();
    s.Write(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Read(path));
}
BENCHMARK(BM_ReadTvm)->Unit(benchmark::kMicrosecond);

void BM_WriteTvq(benchmark::State& state)
{
    QueuedPrompts prompts;
    PostProcSetupFile file;
    file.plots.resize(8);
    const CString path = (folder() + "bench.tvq").c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Write(path));
}
BENCHMARK(BM_WriteTvq)->Unit(benchmark::kMicrosecond);

void BM_ReadTvq(benchmark::State& state)
{
    QueuedPrompts prompts;
    PostProcSetupFile file;
    file.plots.resize(8);
    const CString path = (folder() + "bench.tvq").c_str();
    file.Write(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Read(path));
}
BENCHMARK(BM_ReadTvq)->Unit(benchmark::kMicrosecond);

// The same bytes as a measurement setup, written once with a plain stream and once whole or
// not at all (temporary file, sync, rename).
void BM_RawWrite(benchmark::State& state)
{
    const std::string bytes = tvmBytes();
    const std::string path = folder() + "raw.tvm";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMicrosecond);

void BM_RawAtomicWrite(benchmark::State& state)
{
    const std::string bytes = tvmBytes();
    const std::string path = folder() + "raw_atomic.tvm";
    for (auto _ : state) {
        AtomicFile out(path);
        out.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(out.Commit());
    }
}
BENCHMARK(BM_RawAtomicWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
