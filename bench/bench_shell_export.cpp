// Exporting a setup of 256 MB to a zip archive (setups, charts and the measurements they refer
// to), beside Debian's `zip -q` packing the same files at its default level. Both compress with
// deflate; the measurements are 16-bit responses in noise, as recorded, so they shrink little.
// Run from the build tree: build/bench/bench_shell_export (needs `zip` on the PATH for the
// reference; it is skipped with a message when missing).
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ZipArchive.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMeasurementBytes = 32ull << 20;   // eight of them: 256 MB
constexpr int kMeasurements = 8;

// The tree to export, made once and removed when the program ends.
struct Tree {
    fs::path root;
    fs::path archive;
    std::vector<ZipArchive::Entry> entries;
    std::vector<std::string> names;
    std::uint64_t bytes = 0;

    Tree()
    {
        root = fs::temp_directory_path() / ("tavelo-bench-export-" + std::to_string(::getpid()));
        archive = root.string() + ".zip";
        fs::create_directories(root / "SetupsMeasurement");
        fs::create_directories(root / "SetupsPostProcessing");
        fs::create_directories(root / "Measurements");
        add("SetupsMeasurement/Room_A.tvm", setupText(400));
        add("SetupsPostProcessing/Room_A.tvq", setupText(900));
        // A decaying response in noise, 16-bit little-endian, as a measurement holds it.
        std::uint32_t seed = 12345;
        for (int m = 0; m < kMeasurements; ++m) {
            std::string data(kMeasurementBytes, '\0');
            for (std::uint64_t i = 0; i < kMeasurementBytes / 2; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const double noise = (static_cast<int>(seed >> 20) - 2048) * 0.5;
                const double t = static_cast<double>(i % 48000) / 48000.0;
                const double response = 20000.0 * std::exp(-t * 30.0) * std::sin(2.0 * M_PI * 1000.0 * t);
                const auto v = static_cast<std::int16_t>(std::lround(response + noise));
                data[2 * i] = static_cast<char>(v & 0xff);
                data[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
            }
            add("Measurements/Response_" + std::to_string(m + 1) + ".tvx", data);
        }
    }
    ~Tree()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove(archive, ec);
    }

    static std::string setupText(int lines)
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "[Key" + std::to_string(i) + "]\t" + std::to_string(i * 7 % 1000) + "\n";
        return text;
    }
    void add(const std::string& name, const std::string& data)
    {
        const fs::path path = root / name;
        std::ofstream(path, std::ios::binary) << data;
        entries.push_back({name, path.string()});
        names.push_back(name);
        bytes += data.size();
    }
};

Tree& tree()
{
    static Tree t;
    return t;
}

void BM_ExportZipArchive(benchmark::State& state)
{
    Tree& t = tree();
    for (auto _ : state) {
        std::string error;
        if (!ZipArchive::Write(t.archive.string(), t.entries, nullptr, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        state.counters["archive_MB"] = static_cast<double>(fs::file_size(t.archive)) / (1 << 20);
        fs::remove(t.archive);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
}
BENCHMARK(BM_ExportZipArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Debian's zip over the same files, started as the program would start any tool: an argument
// vector, no shell, in the setups folder so that the names are relative.
void BM_ExportDebianZip(benchmark::State& state)
{
    Tree& t = tree();
    if (std::system("command -v zip >/dev/null 2>&1") != 0) {
        state.SkipWithError("zip is not installed");
        return;
    }
    std::vector<std::string> args = {"zip", "-q", t.archive.string()};
    args.insert(args.end(), t.names.begin(), t.names.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, t.root.c_str());
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "zip", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zip failed");
            break;
        }
        state.PauseTiming();
        state.counters["archive_MB"] = static_cast<double>(fs::file_size(t.archive)) / (1 << 20);
        fs::remove(t.archive);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
}
BENCHMARK(BM_ExportDebianZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
