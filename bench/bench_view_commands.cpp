// The cost of a plot window's setup bookkeeping: the bare setup-file write, the modified check
// that every settings change runs (temporary copy and comparison with the stored setup), and the
// chart files of eight plots holding a 2^20-point curve each.
#define TAVELO_BENCH_DOCUMENT_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "charts/CPlot.h"
#include "platform/StoredPath.h"
#include "view/CTaveloView.h"

namespace {

constexpr int kPoints = 1 << 20;

std::string benchRoot()
{
    static const std::string root = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("tavelo_bench_setups_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "SetupsPostProcessing" / "temp");
        return dir.string() + "/";
    }();
    StoredPath::SetSetupsRootProvider([] { return root; });
    return root;
}

// A window of eight plots, each with one curve of 2^20 points, its setup stored once.
struct Window {
    CTaveloView view;
    Window()
    {
        benchRoot();
        view.Create(nullptr);
        view.PlotTypeSettings().m_nPlotCountChoice = 7;
        view.ShowPlots(8);
        for (int p = 0; p < 8; ++p) {
            ChartModel& chart = view.Plots().GetPlot(p)->Chart();
            ChartSeries* s = chart.Series(chart.AddSeries(0));
            for (int n = 0; n < kPoints; ++n)
                s->AddXY(n / 48.0, std::sin(n * 1e-3));
        }
        view.m_strSetupName = "bench";
        view.m_advancedLayout.saveChartFile = true;
        view.OnSavePostProcessingSetup();
    }
};

void BM_BareSetupWrite(benchmark::State& state)
{
    Window w;
    const CString path = CString(benchRoot().c_str()) + "SetupsPostProcessing/temp/bare.tvq";
    for (auto _ : state)
        benchmark::DoNotOptimize(w.view.SetupFile().Write(path));
}
BENCHMARK(BM_BareSetupWrite)->Unit(benchmark::kMillisecond);

void BM_ModifiedCheck(benchmark::State& state)
{
    Window w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.view.CheckSetupModifiedNow());
}
BENCHMARK(BM_ModifiedCheck)->Unit(benchmark::kMillisecond);

void BM_ChartFilesOfEightPlots(benchmark::State& state)
{
    Window w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.view.SaveSetupChartFiles());
}
BENCHMARK(BM_ChartFilesOfEightPlots)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchRoot());
    return 0;
}
