// Band centre labels on the frequency axis of band plots, and the third-octave tick marks drawn
// over the chart after it drew itself.
#include <cmath>
#include <utility>

#include "chart/ChartCanvas.h"
#include "charts/CPlot.h"

namespace {

// The name that marks the label series, used to find it, remove it and test for it.
const char* const kLabelSeries = "XaxisLabels";

struct BandLabel {
    double x;
    const char* text;
};

// Each label stands at its x on the axis. "Sum" sits at 32000, past the 16k band.
const BandLabel kOctaveLabels[] = {{63, "63"},     {125, "125"}, {250, "250"}, {500, "500"},   {1000, "1k"},
                                   {2000, "2k"},   {4000, "4k"}, {8000, "8k"}, {16000, "16k"}, {32000, "Sum"}};
const BandLabel kLowMidHighLabels[] = {{177, "177"}, {707, "707"}, {2828, "2828"}};

// The preferred third-octave frequencies from 1 Hz to 20 kHz.
std::vector<double> ThirdOctaveFrequencies()
{
    // One decade of preferred values, scaled to 1, 10, 100 and 1000. Adding the four values from
    // 10000 to 20000 gives 44 frequencies in all.
    static const double decade[] = {1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8};
    std::vector<double> f;
    for (double scale : {1.0, 10.0, 100.0, 1000.0})
        for (double d : decade)
            f.push_back(d * scale);
    for (double d : {10000.0, 12500.0, 16000.0, 20000.0})
        f.push_back(d);
    return f;
}

double AxisFlag(const ChartAxis& axis, const char* key)
{
    // A key the axis lacks reads as 0.
    const auto it = axis.flags.find(key);
    return it == axis.flags.end() ? 0.0 : it->second;
}

// The chart prints its own value labels on the bottom axis: only there may band labels stand.
bool AutomaticLabels(const ChartAxis& bottom) { return AxisFlag(bottom, "17") != 10 && AxisFlag(bottom, "11.17") == 0; }

}  // namespace

// Keeps a single label series for room acoustics plots and band-averaged responses on a
// logarithmic axis, and moves it to the front of the chart. It removes the series when labels do
// not apply. It returns true only when labels are in place, and false when it is re-entered or has
// no plot info.
bool CPlot::UpdateBandLabels()
{
    // m_bInBandLabels is raised while the series are changed, so a call made from inside that work
    // returns at once.
    if (m_bInBandLabels || !m_pPlotInfo)
        return false;
    ChartModel& chart = Chart();
    const ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
    const BandLabelFacts facts = m_pHooks->BandLabels();
    const int type = m_pPlotInfo->GetPlotType();
    const bool roomAcoustics = type == 9;
    const bool bandResponse = type == 4 && facts.bandAveraged;
    const bool linearAxis = bandResponse && !bottom.logarithmic;
    const bool singleValue = roomAcoustics && facts.singleValue;
    int index = FindSeriesIndex(kLabelSeries);
    // Every series with the label name goes, since more than one may exist. A chart that has none
    // is not invalidated.
    if (!(roomAcoustics || bandResponse) || !AutomaticLabels(bottom) || linearAxis || singleValue) {
        if (index < 0)
            return false;
        while (index >= 0) {
            RemoveSeries(index);
            index = FindSeriesIndex(kLabelSeries);
        }
        chart.Invalidate();
        return false;
    }

    std::vector<BandLabel> wanted;
    // Room acoustics in mode 1 uses the three low, mid and high labels; everything else uses the
    // octave labels.
    if (roomAcoustics && facts.roomAcousticsBands == 1)
        wanted.assign(std::begin(kLowMidHighLabels), std::end(kLowMidHighLabels));
    else
        wanted.assign(std::begin(kOctaveLabels), std::end(kOctaveLabels));

    // The labels are rewritten only when they change: this runs after every plot, and a chart
    // that changes redraws.
    ChartSeries* labels = index >= 0 ? chart.Series(index) : nullptr;
    // The series counts as unchanged only if count, x, text and the null state of every point all
    // match.
    bool same = labels && labels->Count() == static_cast<int>(wanted.size());
    for (size_t i = 0; same && i < wanted.size(); ++i)
        same = labels->XValue(static_cast<int>(i)) == wanted[i].x && labels->Label(static_cast<int>(i)) == wanted[i].text &&
               labels->IsNull(static_cast<int>(i));
    m_bInBandLabels = true;
    if (!same) {
        if (!labels) {
            index = chart.AddSeries(ChartSeries::Line);
            labels = chart.Series(index);
            labels->name = kLabelSeries;
            labels->title = kLabelSeries;
            labels->showInLegend = false;
        } else {
            labels->Clear();
        }
        for (const BandLabel& b : wanted)
            labels->AddNullXY(b.x, 0.0, b.text);
        labels->active = true;
    }
    // First in the chart: the curves keep drawing over it. What points at series by their place
    // (cursors, the selection, the statistics' choice) follows the move.
    for (int j = index; j > 0; --j)
        std::swap(*chart.Series(j), *chart.Series(j - 1));
    // For example, with index = 3, a reference to 3 becomes 0, references 0–2 shift to 1–3, and
    // higher or negative references stay as they are.
    auto follow = [index](int& i) {
        if (i == index)
            i = 0;
        else if (i >= 0 && i < index)
            ++i;
    };
    // The series was not moved when index was 0, so no reference needs changing.
    if (index > 0) {
        for (int t = 0; t < chart.ToolCount(); ++t)
            follow(chart.Tool(t)->series);
        follow(m_nSelectedSeries);
        follow(m_nHighlightedSeries);
        for (int& i : m_statisticsSelection)
            follow(i);
    }
    m_bInBandLabels = false;
    // Invalidates only when the labels were rewritten or moved.
    if (!same || index > 0)
        chart.Invalidate();
    return true;
}

// Draws third-octave ticks only when the label series exists and the plot is room acoustics in
// mode 3 or a frequency response of type above 3, with label style 2 not set on the bottom axis.
// It returns whether ticks were drawn.
bool CPlot::DrawBandTicks(ChartCanvas& canvas) const
{
    if (!m_pPlotInfo || FindSeriesIndex(kLabelSeries) < 0)
        return false;
    const ChartModel& chart = Chart();
    const ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
    const BandLabelFacts facts = m_pHooks->BandLabels();
    const int type = m_pPlotInfo->GetPlotType();
    const bool labelStyle2 = AxisFlag(bottom, "11.17") == 2;
    const bool wanted = (type == 9 && facts.roomAcousticsBands == 3 && !labelStyle2) ||
                        (type == 4 && facts.freqResponseType > 3 && !labelStyle2);
    if (!wanted)
        return false;
    const int yBottom = chart.AxisPosition(ChartAxis::Bottom);
    const int yTop = chart.AxisPosition(ChartAxis::Top);
    double lo = 0, hi = 0;
    chart.AxisRange(ChartAxis::Bottom, &lo, &hi);
    // A frequency exactly at either axis end is not drawn.
    auto inside = [&](double f) { return f > lo && f < hi; };
    auto pixel = [&](double f) { return static_cast<int>(std::lround(chart.CalcPosValue(ChartAxis::Bottom, f))); };
    if (facts.freqResponseType == 7) {
        // The rating's frequency range, 100 Hz to 3150 Hz, dotted across the plot.
        canvas.SetPen(m_bMetafileExport ? 0x000000 : 0xFFFFFF, 0, 2);
        for (double f : {100.0, 3150.0})
            if (inside(f))
                canvas.Line(pixel(f), yBottom, pixel(f), yTop);
    }
    canvas.SetPen(0x000000, 1, 0);
    for (double f : ThirdOctaveFrequencies()) {
        if (!inside(f))
            continue;
        const double p = chart.CalcPosValue(ChartAxis::Bottom, f);
        // A frequency the axis cannot place is skipped.
        if (std::isnan(p))
            continue;
        const int x = pixel(f);
        // Each tick is 7 pixels long, pointing inward from the bottom and top axes.
        canvas.Line(x, yBottom, x, yBottom - 7);
        canvas.Line(x, yTop, x, yTop + 7);
    }
    return true;
}
