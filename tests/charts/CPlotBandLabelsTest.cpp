// Band labels on the frequency axis of band plots, drawn by a real chart widget, and the
// third-octave tick marks at the pixels a log axis puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "FakePlotHooks.h"
#include "chart/ChartCanvas.h"
#include "chart/ui/ChartWidget.h"

using namespace charts_test;

namespace {

// Hands the plot whatever facts the test stored, so each case picks the kind of band plot that
// UpdateBandLabels and DrawBandTicks see.
struct BandHooks : FakePlotHooks {
    BandLabelFacts facts;
    BandLabelFacts BandLabels() override { return facts; }
};

// One stroke in pixels, from (x1, y1) to (x2, y2).
struct Stroke {
    int x1, y1, x2, y2;
};

// Keeps only the lines, in the order they are drawn. Pen, font and text calls are dropped, so the
// tests see the tick geometry alone.
struct RecordingCanvas : ChartCanvas {
    std::vector<Stroke> lines;
    void SetPen(int, int, int) override {}
    void Line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
    void SetFont(const CString&, int, int) override {}
    void TextOut(int, int, const CString&, int) override {}
};

// Plot 0 of its own collection, with a fixed 20 Hz to 20 kHz bottom axis and no legend, shown in
// an 800 by 400 widget so that axis positions are settled.
struct BandChart {
    BandHooks hooks;
    CPlotCollection plots{nullptr, &hooks};
    ChartWidget widget;
    explicit BandChart(int plotType, bool logarithmic = true)
    {
        hooks.collection = &plots;
        plot().SetPlotInfo(CPlotInfo::Template(plotType), false);
        ChartAxis& bottom = *plot().Chart().Axis(ChartAxis::Bottom);
        bottom.logarithmic = logarithmic;
        bottom.automatic = false;
        bottom.minimum = 20;
        bottom.maximum = 20000;
        plot().Chart().legend.visible = false;
        widget.SetModel(&plot().Chart());
        widget.resize(800, 400);
        widget.show();
    }
    CPlot& plot() { return *plots.GetPlot(0); }
    // The labels the widget's bottom axis prints after drawing.
    QVector<QString> axisLabels()
    {
        // Rebuilding and replotting first makes the labels follow the model as the test last left
        // it.
        widget.Rebuild();
        widget.replot();
        return widget.xAxis->tickVectorLabels();
    }
};

}  // namespace

TEST(BandLabels, BandPlotsGetTheirBandCentresAndOtherPlotsLoseThem)
{
    const std::vector<QString> octaves = {"63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
    struct Case {
        const char* name;
        int plotType;
        BandLabelFacts facts;
        bool logarithmic;
        std::vector<QString> labels;   // empty: none, and no label series
    } cases[] = {
        {"third-octave response", 4, {4, true, 0, false}, true, octaves},
        {"smoothed response in bands", 4, {0, true, 0, false}, true, octaves},
        {"narrow-band response", 4, {0, false, 0, false}, true, {}},
        {"band response on a linear axis", 4, {4, true, 0, false}, false, {}},
        {"room acoustics in octaves", 9, {0, false, 0, false}, true, octaves},
        {"room acoustics low-mid-high", 9, {0, false, 1, false}, true, {"177", "707", "2828"}},
        {"room acoustics single value", 9, {0, false, 3, true}, true, {}},
        {"impulse response", 0, {4, true, 0, false}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandChart chart(c.plotType, c.logarithmic);
        chart.hooks.facts = c.facts;
        // One curve over the whole axis range, so a label series, when one is made, is the second
        // series.
        ASSERT_TRUE(chart.plot().AddAuxiliaryCurve("Curve", {20, 20000}, {0, 1}, 0xFF, 1, 0, false));
        // A label series left from an earlier plot must go when labels are not wanted.
        if (c.labels.empty()) {
            // A label series as an earlier plot would have left it: a line series with the label
            // series' name and one null point labelled "63".
            const int i = chart.plot().Chart().AddSeries(ChartSeries::Line);
            chart.plot().Chart().Series(i)->name = "XaxisLabels";
            chart.plot().Chart().Series(i)->AddNullXY(63, 0, "63");
        }
        // UpdateBandLabels answers true just where the case expects labels.
        EXPECT_EQ(chart.plot().UpdateBandLabels(), !c.labels.empty());
        const int labels = chart.plot().FindSeriesIndex("XaxisLabels");
        if (c.labels.empty()) {
            EXPECT_EQ(labels, -1);
            const QVector<QString> printed = chart.axisLabels();
            EXPECT_FALSE(printed.contains("63") || printed.contains("125"));
            continue;
        }
        EXPECT_EQ(labels, 0) << "the labels stand first, under the curves";
        EXPECT_FALSE(chart.plot().Chart().Series(0)->showInLegend);
        const QVector<QString> printed = chart.axisLabels();
        // Copied into a std::vector so it can be compared in order with the case's list.
        EXPECT_EQ(std::vector<QString>(printed.begin(), printed.end()), c.labels);
        // Updating again changes nothing and keeps one label series.
        EXPECT_TRUE(chart.plot().UpdateBandLabels());
        EXPECT_EQ(chart.plot().FindSeriesIndex("XaxisLabels"), 0);
        // The label series and the curve, nothing more.
        EXPECT_EQ(chart.plot().Chart().SeriesCount(), 2);
    }
}

TEST(BandLabels, ThirdOctaveTicksStandInsideTheAxisRangeSevenPixelsLong)
{
    BandChart chart(4);
    chart.hooks.facts = {4, true, 0, false};
    ASSERT_TRUE(chart.plot().UpdateBandLabels());
    // The labels are unused here; the call rebuilds and replots the widget before the plot
    // rectangle is read.
    chart.axisLabels();
    RecordingCanvas canvas;
    ASSERT_TRUE(chart.plot().DrawBandTicks(canvas));

    // 25 Hz ... 16 kHz: 28 third-octave frequencies lie strictly inside 20 Hz ... 20 kHz, each
    // marked at the bottom and at the top axis.
    const double expected[] = {25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,
                               630,  800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500,
                               16000};
    const ChartModel::Rect r = chart.plot().Chart().PlotRect();
    // At this width neighbouring third-octaves lie about 400 × log10(2) / 9 ≈ 13 pixels apart, so
    // the 1-pixel tolerance below cannot match the wrong tick.
    ASSERT_GT(r.right - r.left, 400);
    ASSERT_EQ(canvas.lines.size(), 2 * std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i]);
        // Where a log axis from 20 Hz to 20 kHz puts f across the plot rectangle.
        const double x = r.left + std::log10(expected[i] / 20.0) / 3.0 * (r.right - r.left);
        // Each frequency gives two strokes in turn: the first from the bottom edge, the second
        // from the top edge.
        const Stroke& up = canvas.lines[2 * i];
        const Stroke& down = canvas.lines[2 * i + 1];
        EXPECT_NEAR(up.x1, x, 1.0);
        EXPECT_EQ(up.x2, up.x1);
        EXPECT_EQ(up.y1, r.bottom);
        // Screen y grows downward, so the bottom stroke ends 7 pixels higher and the top stroke
        // ends 7 pixels lower.
        EXPECT_EQ(up.y1 - up.y2, 7);
        EXPECT_EQ(down.x1, up.x1);
        EXPECT_EQ(down.y1, r.top);
        EXPECT_EQ(down.y2 - down.y1, 7);
    }

    // Octave bands and narrow-band plots get labels at most, never third-octave ticks.
    chart.hooks.facts.freqResponseType = 3;
    RecordingCanvas none;
    EXPECT_FALSE(chart.plot().DrawBandTicks(none));
    EXPECT_TRUE(none.lines.empty());
}

TEST(BandLabels, AnAirborneRatingMarksItsRangeBeforeTheTicks)
{
    BandChart chart(4);
    chart.hooks.facts = {7, true, 0, false};
    ASSERT_TRUE(chart.plot().UpdateBandLabels());
    chart.axisLabels();
    RecordingCanvas canvas;
    ASSERT_TRUE(chart.plot().DrawBandTicks(canvas));
    ASSERT_GE(canvas.lines.size(), 2u);
    const ChartModel::Rect r = chart.plot().Chart().PlotRect();
    // The first two strokes cross the whole plot height at 100 Hz and 3150 Hz. 100 Hz lies
    // log10(5) / 3 ≈ 0.23 of the width from the left.
    for (int i = 0; i < 2; ++i) {
        const double f = i == 0 ? 100 : 3150;
        EXPECT_NEAR(canvas.lines[i].x1, r.left + std::log10(f / 20.0) / 3.0 * (r.right - r.left), 1.0);
        EXPECT_EQ(canvas.lines[i].y1, r.bottom);
        EXPECT_EQ(canvas.lines[i].y2, r.top);
    }
    // The two range strokes, plus a bottom and a top tick for each of the 29 frequencies of the
    // test before.
    EXPECT_EQ(canvas.lines.size(), 2u + 2 * 29);
}
