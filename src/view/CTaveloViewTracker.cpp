// The time window on the impulse-response plots: each plot's tracker is told the window record,
// the data it is cut from and the time unit before it draws or is dragged, and the view places the
// lines and the shape in the styles of the curve-style table's rows 16 (lower line), 17 (upper and
// short-window line) and 18 (window shape).
#include <cmath>
#include <filesystem>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "charts/CPlot.h"
#include "platform/AppFolders.h"
#include "charts/CTimeWindowTracker.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"
#include "view/ViewTimeWindowSource.h"

namespace {

constexpr int kTimeWindowDialog = 176;
constexpr int kLowerLineStyle = 16;
constexpr int kUpperLineStyle = 17;
constexpr int kShapeStyle = 18;

// The tracker's series: the main lines and shape, and the short and harmonic windows' variants
// (the main names with "Short" or the harmonic's number appended).
bool IsWindowSeries(const CString& name)
{
    for (const char* n : CTimeWindowTracker::kNames)
        if (name.Left(static_cast<int>(std::strlen(n))) == n)
            return true;
    return false;
}

// Where the tracker's own series stand, to tell whether placing them again moved anything.
std::vector<double> WindowSeriesExtents(const ChartModel& chart)
{
    std::vector<double> extents;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries& s = *chart.Series(i);
        if (IsWindowSeries(s.name)) {
            extents.insert(extents.end(), {s.shapeX0, s.shapeX1, s.shapeY0, s.shapeY1});
            if (s.Count() > 0)
                extents.insert(extents.end(), {s.XValue(0), s.YValue(0), s.XValue(s.Count() - 1)});
        }
    }
    return extents;
}

bool SameExtents(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]) && !(std::isnan(a[i]) && std::isnan(b[i])) &&
            std::fabs(a[i] - b[i]) > 1e-9 * (1.0 + std::fabs(a[i])))
            return false;
    return true;
}

// The window's lines and shape stay behind the curves in the series list (curves plotted after
// them move ahead), so that the curves keep the places they were plotted in; cursors and pictures
// stay on the series they were placed on.
void KeepWindowSeriesLast(ChartModel& chart)
{
    const int count = chart.SeriesCount();
    std::vector<int> order;   // old indices in their new order
    std::vector<int> window;
    for (int i = 0; i < count; ++i) {
        (IsWindowSeries(chart.Series(i)->name) ? window : order).push_back(i);
    }
    order.insert(order.end(), window.begin(), window.end());
    bool moved = false;
    for (int k = 0; k < count; ++k)
        moved = moved || order[static_cast<size_t>(k)] != k;
    if (!moved)
        return;
    std::vector<ChartSeries> series;
    series.reserve(static_cast<size_t>(count));
    for (int i : order)
        series.push_back(std::move(*chart.Series(i)));
    std::vector<int> newIndex(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        *chart.Series(k) = std::move(series[static_cast<size_t>(k)]);
        newIndex[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;
    }
    for (int t = 0; t < chart.ToolCount(); ++t) {
        int& bound = chart.Tool(t)->series;
        if (bound >= 0 && bound < count)
            bound = newIndex[static_cast<size_t>(bound)];
    }
}

}   // namespace

void CTaveloView::SetTrackerContext(CPlot& plot)
{
    const int n = plot.GetIndex();
    const TimeDataSettings& td = m_settings.timeData[0];
    // The window is cut against the active plot's channel, as the computations cut it.
    const CChannelRef data = GetActivePlotChannel();
    auto source = std::make_shared<ViewTimeWindowSource>(data.measurement, data.channel, data.measurement != nullptr);
    if (n >= 0 && n < static_cast<int>(m_trackerSources.size()))
        m_trackerSources[static_cast<size_t>(n)] = source;
    CTimeWindowTracker::Context c;
    c.window = &m_settings.freqDomain.timeWindow;
    c.source = source.get();
    c.unit = td.xAxis >= 0 && td.xAxis <= 3 ? td.xAxis : 1;
    c.speedOfSound = td.speedOfSoundInMeterPerSec;
    c.displayTimeWindow = td.displayFFTWin;
    c.plotType = GetPlotType(n);
    c.yAxisType = td.yAxis;
    CPlot* p = &plot;
    c.activeCurve = [this, p]() -> const ChartSeries* {
        const int i = p->FindCurveIndex(GetActivePlotChannel());
        return i >= 0 ? p->Chart().Series(i) : nullptr;
    };
    CString folder = SetupsFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    // A picture the user put into the setups folder wins over the one shipped with the program.
    c.picturePath = folder + "chart/EarlyReflections.bmp";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(c.picturePath.c_str(), ec))
        c.picturePath = CString(AppFolders::resourceDir()) + "/chart/EarlyReflections.bmp";
    c.runTimeWindowDialog = [this] { RunDialog(kTimeWindowDialog, 0); };
    c.limitsMoved = [this] { PlotViewHost::Current().RefreshTimeWindowBar(*this); };
    plot.GetTimeWindowTracker().SetContext(std::move(c));
}

bool CTaveloView::DrawTimeWindowLines(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return false;
    CTimeWindowTracker& tracker = plot->GetTimeWindowTracker();
    SetTrackerContext(*plot);
    ChartModel& chart = plot->Chart();
    const bool repaint = chart.autoRepaint;
    chart.autoRepaint = false;
    const std::vector<double> before = WindowSeriesExtents(chart);
    bool drawn = false;
    if (GetPlotType(n) != 0 || !m_settings.timeData[0].displayFFTWin || plot->CountCurves() < 1) {
        tracker.RemoveAllWindowSeries();
    } else {
        double lo = 0, hi = 1;
        chart.AxisRange(ChartAxis::Left, &lo, &hi);
        const CurveStyle lower = GetCurveStyle(kLowerLineStyle);
        const CurveStyle upper = GetCurveStyle(kUpperLineStyle);
        const CurveStyle shape = GetCurveStyle(kShapeStyle);
        const int dragged = tracker.DragKind();
        // The line being dragged keeps the drag's grey until the button is released.
        if (dragged != 0 && dragged != 2)
            tracker.PlaceLine(0, lo, hi, lower.color, lower.width, lower.style, false);
        if (dragged != 1)
            tracker.PlaceLine(1, lo, hi, upper.color, upper.width, upper.style, false);
        // The short and harmonic windows are drawn anew each time: the ones no longer in use go.
        const bool harmonics = m_bHarmonicWindows && m_settings.freqResponse.distortion;
        tracker.m_HarmonicWindows.clear();
        if (harmonics)
            for (const HarmonicWindow& h : m_harmonicWindows)
                tracker.m_HarmonicWindows.push_back(
                    {static_cast<int>(std::lround(h.order)), h.first, h.last});
        tracker.m_bHarmonicWindows = harmonics;
        const bool shortWindow = m_settings.freqDomain.timeWindow.adaptiveWin && GetActivePlotChannel().measurement;
        for (int i = chart.SeriesCount() - 1; i >= 0; --i) {
            const CString& name = chart.Series(i)->name;
            const bool isShort = name.Right(5) == "Short";
            if (IsWindowSeries(name) && name != "TimeWindowStart" && name != "TimeWindowEnd" &&
                name != "TimeWindowShape" && !(isShort && dragged == 3))
                chart.RemoveSeries(i);
        }
        for (const CTimeWindowTracker::HarmonicWindow& h : tracker.m_HarmonicWindows) {
            tracker.PlaceLine(0, lo, hi, lower.color, lower.width, lower.style, true, h.harmonic);
            tracker.PlaceLine(1, lo, hi, upper.color, upper.width, upper.style, true, h.harmonic);
            tracker.DrawWindowShape(lo, hi, shape.color, shape.style, shape.width, false, false, h.harmonic);
        }
        if (shortWindow) {
            if (dragged != 3)
                tracker.PlaceLine(1, lo, hi, upper.color, upper.width, upper.style, true, 0, true);
            tracker.DrawWindowShape(lo, hi, shape.color, shape.style, shape.width, false, true);
        }
        tracker.DrawWindowShape(lo, hi, shape.color, shape.style, shape.width, false);
        // The picture follows the lower limit and the vertical scale (it is for dB axes only).
        tracker.DrawEarlyReflectionsPicture(true);
        KeepWindowSeriesLast(chart);
        drawn = true;
    }
    chart.autoRepaint = repaint;
    const bool moved = !SameExtents(before, WindowSeriesExtents(chart));
    if (moved)
        chart.Repaint();
    return drawn;
}

bool CTaveloView::TrackerClickSeries(int n, int series, int index, int button, int shift, int x, int y)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || GetPlotType(n) != 0)
        return false;
    SetTrackerContext(*plot);
    return plot->GetTimeWindowTracker().OnClickSeries(series, index, button, shift, x, y);
}

void CTaveloView::TrackerMouseMove(int n, int shift, int x, int y)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || plot->GetTimeWindowTracker().DragKind() < 0)
        return;
    if (plot->GetTimeWindowTracker().OnMouseMove(shift, x, y))
        DrawTimeWindowLines(n);
}
