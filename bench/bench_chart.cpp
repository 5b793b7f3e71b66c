// The chart layer on a 2^24-point impulse response at 1200 x 700: adding it as arrays and drawing
// it (linear and log x) against a plain QPainter polyline of the same per-column minimum and
// maximum, and moving a cursor over it. Peak memory is reported in MiB (the points alone are
// 256 MiB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "chart/ui/ChartWidget.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "ResidentMemory.h"

namespace {

constexpr int kPoints = 1 << 24;
constexpr int kWidth = 1200, kHeight = 700;

void EnsureApp()
{
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench_chart";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// An impulse response: a decaying noise tail at 48 kHz, x in seconds (from 1 sample on, so a
// log axis shows it whole).
void Response(std::vector<double>& x, std::vector<double>& y)
{
    x.resize(kPoints);
    y.resize(kPoints);
    std::mt19937 rng(1);
    std::normal_distribution<double> n;
    for (int i = 0; i < kPoints; ++i) {
        x[static_cast<size_t>(i)] = (i + 1) / 48000.0;
        y[static_cast<size_t>(i)] = n(rng) * std::exp(-i / 48000.0 * 6.9 / 0.5);
    }
}

ChartWidget& Chart(bool logX)
{
    static ChartWidget* chart = nullptr;
    if (!chart) {
        EnsureApp();
        chart = new ChartWidget;
        chart->resize(kWidth, kHeight);
        ChartModel& m = chart->Model();
        m.legend.visible = false;
        std::vector<double> x, y;
        Response(x, y);
        m.Series(m.AddSeries(ChartSeries::FastLine))->AddArrays(std::move(x), std::move(y));
        m.AddTool(ChartTool::Cursor);
        m.Tool(0)->series = 0;
    }
    chart->Model().Axis(ChartAxis::Bottom)->logarithmic = logX;
    return *chart;
}

void BM_ChartDraw(benchmark::State& state)
{
    ChartWidget& chart = Chart(state.range(0) != 0);
    for (auto _ : state) {
        chart.Rebuild();
        benchmark::DoNotOptimize(chart.graphCount());
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_ChartDraw)->Arg(0)->Arg(1)->ArgNames({"logx"})->Unit(benchmark::kMillisecond);

// The reference: per-column minimum and maximum by a plain loop, drawn as one QPainter polyline.
void BM_PlainPolyline(benchmark::State& state)
{
    EnsureApp();
    const bool logX = state.range(0) != 0;
    static std::vector<double> x, y;
    if (x.empty())
        Response(x, y);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const double lo = logX ? std::log10(x.front()) : x.front();
        const double hi = logX ? std::log10(x.back()) : x.back();
        std::vector<double> mn(kWidth, 1e300), mx(kWidth, -1e300);
        double ymin = 1e300, ymax = -1e300;
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = logX ? std::log10(x[i]) : x[i];
            int c = static_cast<int>((t - lo) / (hi - lo) * (kWidth - 1));
            mn[static_cast<size_t>(c)] = std::min(mn[static_cast<size_t>(c)], y[i]);
            mx[static_cast<size_t>(c)] = std::max(mx[static_cast<size_t>(c)], y[i]);
            ymin = std::min(ymin, y[i]);
            ymax = std::max(ymax, y[i]);
        }
        QPolygonF line;
        for (int c = 0; c < kWidth; ++c) {
            if (mn[static_cast<size_t>(c)] > mx[static_cast<size_t>(c)])
                continue;
            const double a = (mn[static_cast<size_t>(c)] - ymin) / (ymax - ymin) * (kHeight - 1);
            const double b = (mx[static_cast<size_t>(c)] - ymin) / (ymax - ymin) * (kHeight - 1);
            line << QPointF(c, kHeight - 1 - a) << QPointF(c, kHeight - 1 - b);
        }
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::blue);
        p.drawPolyline(line);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PlainPolyline)->Arg(0)->Arg(1)->ArgNames({"logx"})->Unit(benchmark::kMillisecond);

void BM_CursorMove(benchmark::State& state)
{
    ChartWidget& chart = Chart(false);
    chart.Rebuild();
    ChartModel& m = chart.Model();
    double x = 1.0;
    for (auto _ : state) {
        x = x > 300 ? 1.0 : x + 0.37;
        m.Tool(0)->x = x;
        chart.RedrawTools();
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond);

// The four 3-D layouts of 100 slices of 1000 points at 1200 x 700, offscreen: separate lines and
// the colour grid by the widget, the waterfall and the surface by the oblique painter.
void BM_Draw3DLayout(benchmark::State& state)
{
    EnsureApp();
    const int layout = static_cast<int>(state.range(0));
    ChartWidget chart;
    chart.resize(kWidth, kHeight);
    ChartModel& m = chart.Model();
    m.legend.visible = false;
    m.painter3D = &ObliqueProjectionPainter::Instance();
    m.Axis(ChartAxis::Bottom)->logarithmic = layout != 3;
    const int kind = layout == 1 ? ChartSeries::Points3D : layout == 2 ? ChartSeries::Surface : ChartSeries::ColorGrid;
    const int sheet = layout == 0 ? -1 : m.AddSeries(kind);
    for (int k = 0; k < 100; ++k) {
        ChartSeries* s = layout == 0 ? m.Series(m.AddSeries(ChartSeries::Line)) : m.Series(sheet);
        for (int i = 0; i < 1000; ++i) {
            const double f = 20.0 * std::pow(1000.0, i / 999.0);
            const double level = -0.5 * k - 20 * std::abs(std::log10(f / 1000.0));
            if (layout == 0)
                s->AddXY(f, level);
            else
                s->AddXYZ(f, level, k * 5.0);
        }
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        chart.Rebuild();
        QPainter p(&image);
        chart.render(&p);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_Draw3DLayout)->DenseRange(0, 3)->ArgNames({"layout"})->Unit(benchmark::kMillisecond);

}  // namespace
