// Writing a whole measurement setup, as every change of the measure bar does (the temporary
// setup), beside the same lines written to memory: the difference is the file and the profile
// passage of the dock state.
#define TAVELO_BENCH_DOCUMENT_HOST
#define TAVELO_BENCH_SETUPS_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "platform/AppFolders.h"
#include "platform/PromptService.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

namespace {
CTaveloApp* g_app = nullptr;

void BM_WriteSetupFile(benchmark::State& state)
{
    const CString path = g_app->GetMainFrame()->GetMeasSetupPath("temp\\bench");
    std::filesystem::create_directories(std::filesystem::path(path.c_str()).parent_path());
    for (auto _ : state)
        benchmark::DoNotOptimize(g_app->GetMainFrame()->WriteMeasSetupFile(path));
}
BENCHMARK(BM_WriteSetupFile)->Unit(benchmark::kMicrosecond);

void BM_WriteSetupToMemory(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream os;
        g_app->GetMainFrame()->WriteMeasSetupTo(os);
        benchmark::DoNotOptimize(os.str().size());
    }
}
BENCHMARK(BM_WriteSetupToMemory)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    const std::string home = std::filesystem::temp_directory_path().string() + "/tavelo-bench-" + std::to_string(::getpid());
    setenv("TAVELO_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qargc = 1;
    char name[] = "bench_shell";
    char* qargv[] = {name, nullptr};
    QApplication qapp(qargc, qargv);
    QueuedPrompts prompts;
    {
        CTaveloApp app;
        g_app = &app;
        if (!app.InitInstance({}))
            return 1;
        QApplication::processEvents();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_app = nullptr;
    }
    std::filesystem::remove_all(home);
    return 0;
}
