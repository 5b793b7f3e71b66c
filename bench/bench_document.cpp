// Saving and opening a measurement of 24 channels of 2^20 samples: as 24 binary files and as one
// WAV file, beside a raw write (same fsync and rename) and a raw read of the same bytes. The
// counter peak_MB is the process's peak resident memory during the run (reset before each).
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CFileNameManager.h"
#include "core/CMeasurement.h"
#include "platform/PromptService.h"
#include "ResidentMemory.h"

namespace {

// Each channel holds 2^20 = 1,048,576 samples, so the 24 float channels come to 96 MiB.
constexpr int kChannels = 24;
constexpr int kSamples = 1 << 20;

CTaveloDoc* fakeDocument()
{
    // Each call returns this same address, so every measurement in the run is given the same
    // document pointer.
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

std::string folder()
{
    // Built once, and create_directories is a no-op when the folder already exists, so later runs
    // reuse it.
    static const std::string dir = [] {
        const std::string d = std::filesystem::temp_directory_path().string() + "/tavelo_bench_document";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

CMeasurement& measurement()
{
    // Built on first use and never freed, so every benchmark saves and loads the same 24 channels.
    static CMeasurement* m = [] {
        auto* mm = new CMeasurement(fakeDocument());
        std::vector<std::vector<float>> data(kChannels, std::vector<float>(kSamples));
        std::vector<CChannelInfo> recs(kChannels);
        std::vector<const float*> ptrs;
        for (int c = 0; c < kChannels; ++c) {
            for (int i = 0; i < kSamples; ++i)
                data[c][i] = static_cast<float>(10000.0 * std::sin(0.001 * i * (c + 1)));
            recs[c].SetDefaults();
            recs[c].samplingFrequency = 48000.0f;
            recs[c].inputBits = 16;
            recs[c].length = kSamples;
            ptrs.push_back(data[c].data());
        }
        mm->SetChannels(kChannels, ptrs.data(), recs.data(), false, GUID());
        return mm;
    }();
    return *m;
}

std::string tvxPath(int c)
{
    // Channel files are numbered from 1: channel 0 goes to ch1.tvx and channel 23 to ch24.tvx.
    return folder() + "/ch" + std::to_string(c + 1) + ".tvx";
}

void saveAs(CMeasurement& m, bool oneWav)
{
    CFileNameManager fm;
    // Type 2 with the one-file flag writes every channel into all.wav, and type 0 writes one file
    // per channel.
    fm.fileType = oneWav ? 2 : 0;
    fm.fileName1 = oneWav ? (folder() + "/all.wav").c_str() : tvxPath(0).c_str();
    fm.multiChannelWavInOneFile = oneWav;
    for (int c = 0; c < kChannels; ++c)
        m.GetFile(c).SetPath(oneWav ? (folder() + "/all.wav").c_str() : tvxPath(c).c_str());
    if (!m.Save(&fm, false))
        std::fprintf(stderr, "save failed\n");
}

// The bytes written whole to a temporary, synced and renamed over the target, as saving does.
void rawWrite(const std::string& path, const std::vector<char>& bytes)
{
    const std::string tmp = path + ".tmp";
    // If open fails, fd is -1 and the write below fails too, so that case is reported as a failed
    // write.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::fprintf(stderr, "raw write failed\n");
    ::fsync(fd);
    ::close(fd);
    std::rename(tmp.c_str(), path.c_str());
}

void rawRead(const std::string& path, std::vector<char>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    // A single read call fills the buffer, and only a negative result is reported.
    if (::read(fd, bytes.data(), bytes.size()) < 0)
        std::fprintf(stderr, "raw read failed\n");
    ::close(fd);
}

void BM_SaveTvx(benchmark::State& state)
{
    QueuedPrompts quiet;
    CMeasurement& m = measurement();
    // The peak is reset after the measurement exists, so the channel data counts as resident but
    // the vectors used to build it do not.
    resetPeak();
    for (auto _ : state)
        saveAs(m, false);
    state.counters["peak_MB"] = peakMiB();
    // Each file is counted as 928 bytes plus 4 bytes a sample: 928 + 4,194,304 = 4,195,232 bytes,
    // which comes to about 100.7 MB for 24 files.
    state.SetBytesProcessed(state.iterations() * kChannels * (928LL + 4LL * kSamples));
}

void BM_RawWriteTvxBytes(benchmark::State& state)
{
    // Same size as one channel file, filled with ones, and written 24 times per iteration to match
    // BM_SaveTvx.
    std::vector<char> bytes(928 + 4 * static_cast<size_t>(kSamples), 1);
    resetPeak();
    for (auto _ : state)
        for (int c = 0; c < kChannels; ++c)
            rawWrite(folder() + "/raw" + std::to_string(c) + ".bin", bytes);
    state.counters["peak_MB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * kChannels * static_cast<long long>(bytes.size()));
}

void BM_SaveOneWav(benchmark::State& state)
{
    QueuedPrompts quiet;
    CMeasurement& m = measurement();
    resetPeak();
    for (auto _ : state)
        saveAs(m, true);
    state.counters["peak_MB"] = peakMiB();
    // Counted at 2 bytes a sample, the 16 input bits set on each channel: 24 × 2 × 2^20 =
    // 50,331,648 bytes.
    state.SetBytesProcessed(state.iterations() * kChannels * 2LL * kSamples);
}

void BM_RawWriteWavBytes(benchmark::State& state)
{
    // 50,331,648 + 22,464 + 1,000 = 50,355,112 bytes, written as one file.
    std::vector<char> bytes(static_cast<size_t>(kChannels) * 2 * kSamples + 24 * 936 + 1000, 1);
    resetPeak();
    for (auto _ : state)
        rawWrite(folder() + "/raw.wav", bytes);
    state.counters["peak_MB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}

// Loading takes at most 23 files, so 23 of the 24 channel files are opened.
void BM_OpenTvx23(benchmark::State& state)
{
    QueuedPrompts quiet;
    // Saves first so the channel files exist, then passes only the first 23 paths.
    saveAs(measurement(), false);
    std::vector<CString> paths;
    for (int c = 0; c < kChannels - 1; ++c)
        paths.push_back(tvxPath(c).c_str());
    resetPeak();
    for (auto _ : state) {
        // A fresh measurement each iteration, destroyed at its end, so every load starts empty.
        CMeasurement m(fakeDocument());
        benchmark::DoNotOptimize(m.Load(paths.data(), static_cast<int>(paths.size())));
    }
    state.counters["peak_MB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * (kChannels - 1) * (928LL + 4LL * kSamples));
}

void BM_RawReadTvxBytes(benchmark::State& state)
{
    saveAs(measurement(), false);
    // One buffer the size of a channel file, reused for each of the 23 reads.
    std::vector<char> bytes(928 + 4 * static_cast<size_t>(kSamples));
    resetPeak();
    for (auto _ : state)
        for (int c = 0; c < kChannels - 1; ++c)
            rawRead(tvxPath(c), bytes);
    state.counters["peak_MB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * (kChannels - 1) * static_cast<long long>(bytes.size()));
}

void BM_OpenOneWav(benchmark::State& state)
{
    QueuedPrompts quiet;
    saveAs(measurement(), true);
    const CString path = (folder() + "/all.wav").c_str();
    resetPeak();
    for (auto _ : state) {
        CMeasurement m(fakeDocument());
        benchmark::DoNotOptimize(m.Load(&path, 1));
    }
    state.counters["peak_MB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * kChannels * 2LL * kSamples);
}

void BM_RawReadWavBytes(benchmark::State& state)
{
    saveAs(measurement(), true);
    // Sized from the file saving actually wrote, so the raw read covers exactly its bytes.
    std::vector<char> bytes(std::filesystem::file_size(folder() + "/all.wav"));
    resetPeak();
    for (auto _ : state)
        rawRead(folder() + "/all.wav", bytes);
    state.counters["peak_MB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}

}  // namespace

// A fixed three iterations, since each one moves tens to about a hundred megabytes through the
// disk.
BENCHMARK(BM_SaveTvx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawWriteTvxBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveOneWav)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawWriteWavBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenTvx23)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawReadTvxBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenOneWav)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawReadWavBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
