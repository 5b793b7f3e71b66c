// CPlot's three-dimensional plots: the slices come from the plot computations, this part puts
// them on the chart in the chosen layout.
#include <algorithm>
#include <cmath>

#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "charts/CPlot.h"
#include "core/CAxisType.h"
#include "core/CMeasurement.h"
#include "core/ValueFormatting.h"
#include "plot/PlotViewServices.h"
#include "plot/WaterfallComputer.h"

namespace {

// The depth label of a slice: samples without decimals, other units with fewer decimals the
// larger the value.
CString DepthLabel(double z, int unit)
{
    if (unit == CAxisType::SAMPLES)
        return CString::Formatted("%3.0f", z);
    const double a = std::abs(z);
    // Decimals are chosen by magnitude, so negative values count by their size. For example, 0.25
    // gets 3 decimals, -12.3 gets 1 and 0 gets none.
    const int decimals = (a >= 100 || z == 0) ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : a >= 0.1 ? 3 : 4;
    return FormatValueDecimals(z, decimals);
}

// Puts the chart's repaint mode and the 3-D flag back on every exit.
struct ThreeDScope {
    ChartModel& chart;
    bool& flag;
    // The autoRepaint value taken at construction, before Compute3DPlot changes it.
    bool repaint;
    PlotViewServices* services;
    // Set only once BeginProgress has been called, so that EndProgress is paired with it.
    bool progress = false;
    // Sets the flag for as long as the scope lives and keeps the chart's repaint mode to put back
    // later.
    ThreeDScope(ChartModel& c, bool& f, PlotViewServices* s) : chart(c), flag(f), repaint(c.autoRepaint), services(s)
    {
        flag = true;
    }
    ~ThreeDScope()
    {
        // The progress flag is raised only after the null check on services, so services is
        // non-null here.
        if (progress)
            services->EndProgress();
        chart.autoRepaint = repaint;
        flag = false;
    }
    // A copy would restore the chart and clear the flag a second time from its own destructor.
    ThreeDScope(const ThreeDScope&) = delete;
    ThreeDScope& operator=(const ThreeDScope&) = delete;
};

}  // namespace

// Computes every slice and reads the layout from the reference slice's length. It then adds one
// series per slice (layout 0) or one shared series for all slices (layouts 1–3), frames the axes
// and records the last series name for the channel. It returns false on bad input, a missing
// compensation file, failed preparation or computation, or a negative layout.
bool CPlot::Compute3DPlot(CMeasurement* measurement, int channel, int curveType, int /*unused*/)
{
    PlotViewServices* services = m_pHooks->PlotServices();
    ChartModel& chart = Chart();
    // Built before any early return, so every exit, failures included, restores autoRepaint,
    // clears m_b3D and ends the progress.
    ThreeDScope scope(chart, m_b3D, services);
    // This runs before the argument checks, so it happens even when the plot then fails.
    m_pHooks->SetLogAxisMinorTicks(m_nIndex);
    if (!services || !measurement || channel < 0 || channel >= measurement->GetChannelCount())
        return false;
    const WaterfallSettings& w = services->Settings().waterfall;
    CString micFile;
    // With microphone compensation on, a channel whose compensation file cannot be found ends the
    // plot.
    if (w.micComp && !services->GetCompensationFile(micFile, channel, true))
        return false;
    // While slices are added, autoRepaint follows displayEachSlice; the scope puts back the
    // earlier value.
    chart.autoRepaint = w.displayEachSlice;

    WaterfallComputer computer(*services, measurement, channel);
    if (!computer.Prepare())
        return false;
    ChartAxis& bottom = *chart.Axis(4);
    bottom.logarithmic = w.xAxis == 1;
    // A logarithmic axis cannot start below zero, so a negative minimum becomes 1.
    if (bottom.logarithmic && bottom.minimum < 0)
        bottom.minimum = 1;

    CurveStyle style = m_pHooks->GetSlotStyle(m_nIndex);
    int color = style.color;
    if (curveType == 3) {
        auto lower = [](int c, int shift) { return std::max(((c >> shift) & 0xFF) - 100, 0) << shift; };
        // Each colour byte drops by 100 and stops at 0. For example, 0x80C0FF becomes 0x1C5C9B.
        color = lower(color, 0) | lower(color, 8) | lower(color, 16);
    }

    PlotProgress* progress = services->BeginProgress("Computing slices");
    // Raised even when BeginProgress returned null, because EndProgress is still owed.
    scope.progress = true;
    if (progress)
        progress->SetText("Computing slices...");
    if (!computer.ComputeAll(progress, WaterfallPointRange{}))
        return false;
    const std::vector<WaterfallSlice>& slices = computer.Slices();
    const int n = static_cast<int>(slices.size());
    // refSliceNr counts from 1. For example, with n = 5, a value of 0 gives index 0 and a value of
    // 9 gives index 4.
    const int reference = std::clamp(w.refSliceNr, 1, n) - 1;
    // The layout is chosen from the reference slice's point count; a negative result means no
    // layout fits.
    const int layout = computer.ChooseLayout(static_cast<int>(slices[static_cast<size_t>(reference)].f.size()));
    if (layout < 0)
        return false;

    chart.Axis(5)->flags["32"] = 1;
    // Only layout 0, the separate lines, leaves the chart's 3-D view off.
    chart.view3D.enabled = layout != 0;
    // Every layout but the spectrogram shows the slices over frequency, level and time: the
    // separate lines too stand one behind the other along the depth axis.
    if (layout != 3)
        chart.painter3D = &ObliqueProjectionPainter::Instance();
    int sheet = -1;
    // Layouts 1–3 draw every slice into this one series, kept in sheet; layout 0 never uses sheet.
    if (layout == 1 || layout == 2 || layout == 3) {
        sheet = chart.AddSeries(layout == 1 ? ChartSeries::Points3D
                                            : layout == 2 ? ChartSeries::Surface : ChartSeries::ColorGrid);
        chart.Series(sheet)->color = color;
        chart.Series(sheet)->name = "Waterfall3D";
        chart.Series(sheet)->showInLegend = false;
        chart.painter3D = &ObliqueProjectionPainter::Instance();
    }

    const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
    const double c = services->Settings().timeData[0].speedOfSoundInMeterPerSec;
    const int unit = std::clamp(w.zAxis, 0, 3);
    const CAxisType& axisType = CAxisType::TimeAxisUnits()[static_cast<size_t>(unit)];
    // Slices whose index is a multiple of this get a depth label, about eight in all. For example,
    // n = 20 gives 3 (slices 0, 3, 6, …), and n = 5 gives 1, so every slice is labelled.
    const int labelEvery = std::max((n + 8) / 8, 1);
    // curveType itself serves as the series kind, except that 100 stands for bars; an unknown kind
    // falls back to a line when the series is added.
    const int kind = curveType == 100 ? ChartSeries::Bar : curveType;
    CString lastName;
    for (int j = 0; j < n; ++j) {
        // With perspective on, the last slice is added first. j counts the drawing order and k is
        // the slice's own index.
        const int k = w.perspective ? n - 1 - j : j;
        const WaterfallSlice& slice = slices[static_cast<size_t>(k)];
        if (progress) {
            progress->SetText(CString::Formatted("Plotting slice %i...\nPress ESC to abort the operation.", k + 1));
            // Positions run from n to 2n-1, keyed by slice index.
            progress->SetPos(n + k);
        }
        // The slice's start, in samples, converted to the depth axis unit using the sampling rate
        // and speed of sound.
        const double z = axisType.SamplesToUnit(slice.start, fs, c);
        // An unlabelled slice gets a single space, which the legend test below relies on.
        const CString label = k % labelEvery == 0 ? DepthLabel(z, unit) : CString(" ");
        if (layout == 0) {
            const int index = chart.AddSeries(ChartSeries::IsKnownKind(kind) ? kind : ChartSeries::Line);
            ChartSeries& s = *chart.Series(index);
            // Later slices fade: lines toward black, areas toward white.
            int sliceColor = color;
            if (curveType == 0 || curveType == 6 || curveType == 3) {
                auto part = [&](int shift) {
                    const int v = (color >> shift) & 0xFF;
                    // Fading goes by drawing position j. For example, with n = 4 and j = 1, a byte
                    // of 200 falls to 200·0.75 = 150 for a line, while for curveType 3 a byte of
                    // 100 rises to 100 + 2/5·155 = 162.
                    const double scaled = curveType == 3 ? v + (j + 1.0) / (n + 1.0) * (255 - v)
                                                         : v * (1.0 - static_cast<double>(j) / n);
                    return std::clamp(static_cast<int>(scaled), 0, 255) << shift;
                };
                sliceColor = part(0) | part(8) | part(16);
            }
            s.color = sliceColor;
            s.pen = ChartPen{sliceColor, style.width, style.style, true};
            for (size_t i = 0; i < slice.f.size(); ++i)
                s.AddXY(slice.f[i], slice.H[i]);
            s.title = label;
            // The legend names the labelled slices; the others would only add blank rows.
            s.showInLegend = label != " ";
            // The slice's depth, which the oblique painter uses to place the line behind the
            // others.
            s.flags[ObliqueProjectionPainter::kDepthFlag] = z;
            // Each line is named after its slice index; lastName ends up holding the name of the
            // last line added.
            s.name = CString::Formatted("Waterfall%d", k);
            lastName = s.name;
        } else {
            ChartSeries& s = *chart.Series(sheet);
            for (size_t i = 0; i < slice.f.size(); ++i)
                s.AddXYZ(slice.f[i], slice.H[i], z);
            lastName = s.name;
        }
        // Shows the chart after each slice when the settings ask for it.
        if (w.displayEachSlice)
            chart.Repaint();
    }
    if (layout == 0 || layout == 1 || layout == 2) {
        // The axes frame the front face (the chart leaves the room behind it): each spans the
        // slices' data, so that the frequency axis ends where they end.
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (const WaterfallSlice& slice : slices) {
            for (double x : slice.f)
                if (!bottom.logarithmic || x > 0) {
                    xmin = std::min(xmin, x);
                    xmax = std::max(xmax, x);
                }
            for (double y : slice.H) {
                ymin = std::min(ymin, y);
                ymax = std::max(ymax, y);
            }
        }
        // If every x or every y value is equal, or there are no values, the axes stay automatic.
        if (xmax > xmin && ymax > ymin) {
            bottom.automatic = false;
            bottom.minimum = xmin;
            bottom.maximum = xmax;
            ChartAxis& left = *chart.Axis(1);
            left.automatic = false;
            left.minimum = ymin;
            left.maximum = ymax;
        }
    }
    if (layout == 3 && n > 0) {
        // The colour grid puts time on the vertical axis.
        ChartAxis& left = *chart.Axis(1);
        left.automatic = false;
        // Runs from the first slice's depth to the last one's, in the depth unit.
        left.minimum = axisType.SamplesToUnit(slices.front().start, fs, c);
        left.maximum = axisType.SamplesToUnit(slices.back().start, fs, c);
    }
    // For layouts 1–3 this is the shared series' name; for layout 0 it is the last line drawn.
    m_addedSeriesNames.push_back(lastName);
    m_curveMap[CChannelRef(measurement, channel)] = lastName;
    // Keeps the highlighted index within the slice count.
    if (m_nHighlightedSeries > n - 1)
        m_nHighlightedSeries = n - 1;
    // Flag "10" takes perspective for layout 0 and its inverse for the other layouts.
    chart.Axis(5)->flags["10"] = layout == 0 ? w.perspective : !w.perspective;
    chart.Repaint();
    return true;
}
