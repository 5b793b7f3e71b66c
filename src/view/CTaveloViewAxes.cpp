// The plot window's layout and axis commands (legend, grid lines, titles, 3-D view, log axis) and
// the chart operations behind them that the plots and the drawing call: grid-line and minor-tick
// state, log axes, clipping of series to the axes and moving reference curves to the front.
#include <algorithm>
#include <utility>

#include "charts/CPlot.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CCmdUI.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

namespace {

// The round values a log axis limit steps through; 30000 is listed twice, which only makes an
// empty interval.
constexpr double kRoundValues[] = {0.001, 0.01, 0.1, 1, 10, 20, 100, 1000, 10000, 20000, 21000, 22000, 23000,
                                   24000, 25000, 30000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 100000,
                                   1e6, 1e7};
constexpr int kRoundCount = static_cast<int>(sizeof kRoundValues / sizeof kRoundValues[0]);

// The axes whose grid and minor ticks are kept, in the order of SavedAxisState.
constexpr int kKeptAxes[3] = {ChartAxis::Left, ChartAxis::Bottom, ChartAxis::Depth};

// The chart model draws the minor grid of a log axis with its grid; the minor grid's own flag is
// kept with the axis (and so in chart files) for what it had before grid lines were hidden.
const char* const kMinorGridFlag = "MinorGrid.Visible";
const char* const kTitleVisibleFlag = "Title.Visible";
const char* const kClipFlag = "ClipPoints";

bool FlagOf(const ChartAxis& a, const char* key)
{
    auto it = a.flags.find(key);
    return it == a.flags.end() || it->second != 0;
}

void SetFlag(ChartAxis& a, const char* key, bool on) { a.flags[key] = on ? 1.0 : 0.0; }

}   // namespace

double NextRoundAxisValue(double value, bool up)
{
    const double first = kRoundValues[0], last = kRoundValues[kRoundCount - 1];
    if (up) {
        if (value < first)
            return first;
        if (value > last)
            return value;
        // The last interval holding the value: an entry itself moves on to the next one.
        for (int i = kRoundCount - 1; i >= 1; --i)
            if (kRoundValues[i - 1] <= value && value <= kRoundValues[i])
                return kRoundValues[i];
        return value;
    }
    if (value > last)
        return last;
    if (value < first)
        return value;
    // The lowest interval holding the value: an entry itself moves back to the one before.
    for (int i = 1; i < kRoundCount; ++i)
        if (kRoundValues[i - 1] <= value && value <= kRoundValues[i])
            return kRoundValues[i - 1];
    return value;
}

// ---- chart operations ------------------------------------------------------------------------

void CTaveloView::SetAxisLogarithmic(CPlot& plot, int axis, bool log, bool minimumOne, bool fixRange)
{
    ChartAxis* a = plot.Chart().Axis(axis);
    if (!a)
        return;
    // An automatic axis's own minimum and maximum are stale: the range it shows is the data's.
    double lo = 0, hi = 0;
    plot.Chart().AxisRange(axis, &lo, &hi);
    if (log && lo <= 0) {
        const double limit = minimumOne ? 1.0 : 0.01;
        if (hi <= limit)
            hi = 10.0;
        // A fixed range keeps the maximum it showed.
        a->maximum = hi;
        a->minimum = limit;
        if (fixRange)
            a->automatic = false;
    }
    a->logarithmic = log;
}

void CTaveloView::SetLogAxisMinorTicks(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return;
    SavedAxisState& saved = m_savedAxes[static_cast<size_t>(n)];
    for (int k = 0; k < 3; ++k) {
        ChartAxis* a = plot->Chart().Axis(kKeptAxes[k]);
        // The chart's log axes are all base 10: the eight minor ticks 2..9 of each decade.
        a->minorTickCount = a->logarithmic ? 8 : saved.minorTicks[static_cast<size_t>(k)];
    }
}

void CTaveloView::SaveMinorTickCounts(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return;
    for (int k = 0; k < 3; ++k)
        m_savedAxes[static_cast<size_t>(n)].minorTicks[static_cast<size_t>(k)] =
            plot->Chart().Axis(kKeptAxes[k])->minorTickCount;
}

void CTaveloView::RestoreMinorTickCounts(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return;
    for (int k = 0; k < 3; ++k)
        plot->Chart().Axis(kKeptAxes[k])->minorTickCount =
            m_savedAxes[static_cast<size_t>(n)].minorTicks[static_cast<size_t>(k)];
}

// Every plot keeps its own grid state: a plot whose grid lines were hidden gets them back.
void CTaveloView::SaveGridlines(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return;
    SavedAxisState& saved = m_savedAxes[static_cast<size_t>(n)];
    for (int k = 0; k < 3; ++k) {
        const ChartAxis& a = *plot->Chart().Axis(kKeptAxes[k]);
        saved.grid[static_cast<size_t>(k)] = a.gridVisible;
        saved.minorGrid[static_cast<size_t>(k)] = FlagOf(a, kMinorGridFlag);
    }
}

void CTaveloView::HideGridlines(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return;
    for (int axis : kKeptAxes) {
        ChartAxis& a = *plot->Chart().Axis(axis);
        a.gridVisible = false;
        SetFlag(a, kMinorGridFlag, false);
    }
    plot->Chart().Invalidate();
}

void CTaveloView::RestoreGridlines(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return;
    const SavedAxisState& saved = m_savedAxes[static_cast<size_t>(n)];
    for (int k = 0; k < 3; ++k) {
        ChartAxis& a = *plot->Chart().Axis(kKeptAxes[k]);
        a.gridVisible = saved.grid[static_cast<size_t>(k)];
        SetFlag(a, kMinorGridFlag, saved.minorGrid[static_cast<size_t>(k)]);
    }
    plot->Chart().Invalidate();
}

void CTaveloView::ClipSeriesToAxes(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || !plot->GetChartCtrl().GetSafeHwnd() || n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return;
    ChartModel& chart = plot->Chart();
    if (PlotViewHost::Current().IsPrintAllMode() || chart.view3D.enabled) {
        // 3-D series and printed pages are clipped by the chart itself.
        chart.flags[kClipFlag] = 1;
        return;
    }
    chart.flags[kClipFlag] = 0;
    ChartModel::Rect r;
    r.left = chart.AxisPosition(ChartAxis::Left) - 1;
    r.right = chart.AxisPosition(ChartAxis::Right);
    r.top = chart.AxisPosition(ChartAxis::Top) + 1;
    r.bottom = chart.AxisPosition(ChartAxis::Bottom) + 1;
    m_savedAxes[static_cast<size_t>(n)].clip = r;
}

ChartModel::Rect CTaveloView::GetSeriesClipRect(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_savedAxes.size()))
        return {};
    return m_savedAxes[static_cast<size_t>(n)].clip;
}

void CTaveloView::MoveSeriesFirst(ChartModel& chart, const CString& title)
{
    const bool repaint = chart.autoRepaint;
    chart.autoRepaint = false;
    // From the last series down, each match bubbles to the front. After a move the index is looked
    // at again: it now holds the series that stood before the moved one, which may match too.
    int moved = 0;
    for (int i = chart.SeriesCount() - 1; i >= moved;) {
        if (chart.Series(i)->title == title) {
            for (int j = i; j > 0; --j)
                std::swap(*chart.Series(j), *chart.Series(j - 1));
            ++moved;
        } else {
            --i;
        }
    }
    chart.autoRepaint = repaint;
    chart.Invalidate();
}

// ---- commands ----------------------------------------------------------------------------------

void CTaveloView::MarkLayoutModified()
{
    m_bSetupModified = true;
    SetFrameTitle(BuildPlotWindowTitle(GetActivePlotChannel()));
}

void CTaveloView::OnPlotLayoutLegend()
{
    if (CPlot* plot = m_plots->GetActivePlot()) {
        plot->Chart().legend.visible = !plot->Chart().legend.visible;
        plot->Chart().Invalidate();
        MarkLayoutModified();
    }
}

void CTaveloView::OnUpdatePlotLayoutLegend(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->SetCheck(plot && plot->Chart().legend.visible ? 1 : 0);
}

void CTaveloView::OnPlotLayoutGridlines()
{
    const int n = m_plots->GetActiveIndex();
    if (n < 0 || n >= static_cast<int>(m_gridLines.size()) || !m_plots->GetPlot(n))
        return;
    bool& shown = m_gridLines[static_cast<size_t>(n)];
    shown = !shown;
    if (shown) {
        RestoreGridlines(n);
    } else {
        SaveGridlines(n);
        HideGridlines(n);
    }
    MarkLayoutModified();
}

void CTaveloView::OnUpdatePlotLayoutGridlines(CCmdUI* ui)
{
    const int n = m_plots->GetActiveIndex();
    ui->SetCheck(n >= 0 && n < static_cast<int>(m_gridLines.size()) && m_gridLines[static_cast<size_t>(n)] ? 1 : 0);
}

void CTaveloView::OnPlotLayoutAxisLabeling()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    ChartModel& chart = plot->Chart();
    // The bottom axis title decides for all three.
    const bool visible = !FlagOf(*chart.Axis(ChartAxis::Bottom), kTitleVisibleFlag);
    for (int axis : kKeptAxes)
        SetFlag(*chart.Axis(axis), kTitleVisibleFlag, visible);
    chart.Invalidate();
    MarkLayoutModified();
}

void CTaveloView::OnUpdatePlotLayoutAxisLabeling(CCmdUI* ui)
{
    bool any = false;
    if (CPlot* plot = m_plots->GetActivePlot())
        for (int axis : kKeptAxes)
            any = any || FlagOf(*plot->Chart().Axis(axis), kTitleVisibleFlag);
    ui->SetCheck(any ? 1 : 0);
}

void CTaveloView::OnPlotLayoutFooter()
{
    if (CPlot* plot = m_plots->GetActivePlot()) {
        ChartTextBlock& foot = *plot->Chart().TextBlock(10);
        foot.visible = !foot.visible;
        plot->Chart().Invalidate();
        MarkLayoutModified();
    }
}

void CTaveloView::OnUpdatePlotLayoutFooter(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->SetCheck(plot && plot->Chart().TextBlock(10)->visible ? 1 : 0);
}

void CTaveloView::OnPlotLayoutTitle()
{
    if (CPlot* plot = m_plots->GetActivePlot()) {
        ChartTextBlock& title = *plot->Chart().TextBlock(22);
        title.visible = !title.visible;
        plot->Chart().Invalidate();
        MarkLayoutModified();
    }
}

void CTaveloView::OnUpdatePlotLayoutTitle(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->SetCheck(plot && plot->Chart().TextBlock(22)->visible ? 1 : 0);
}

void CTaveloView::OnPlotLayout3D()
{
    if (CPlot* plot = m_plots->GetActivePlot()) {
        plot->Chart().view3D.enabled = !plot->Chart().view3D.enabled;
        plot->Chart().Invalidate();
        MarkLayoutModified();
        // The bars follow the chart into and out of 3-D.
        PlotViewHost::Current().ReadChartAxes(*this);
    }
}

void CTaveloView::OnUpdatePlotLayout3D(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->SetCheck(plot && plot->Chart().view3D.enabled ? 1 : 0);
}

void CTaveloView::OnLogarithmicHorizontalAxis()
{
    const int n = m_plots->GetActiveIndex();
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return;
    const bool log = !plot->Chart().Axis(ChartAxis::Bottom)->logarithmic;
    // With the routed channel's curve on the chart the range is fixed where the log axis can show it.
    SetAxisLogarithmic(*plot, ChartAxis::Bottom, log, true, FindActiveCurve() >= 0);
    // The plot type keeps the scaling, so that the next plot of that type draws it the same way.
    switch (GetPlotType(n)) {
    case 4: m_settings.freqResponse.xAxis = log ? 1 : 0; break;
    case 5: m_settings.phase.xAxis = log ? 1 : 0; break;
    case 6: m_settings.groupDelay.xAxis = log ? 1 : 0; break;
    case 7: m_settings.waterfall.xAxis = log ? 1 : 0; break;
    default: break;
    }
    SetLogAxisMinorTicks(n);
    plot->Chart().Invalidate();
}

void CTaveloView::OnUpdateLogarithmicHorizontalAxis(CCmdUI* ui)
{
    const int n = m_plots->GetActiveIndex();
    CPlot* plot = m_plots->GetPlot(n);
    ui->SetCheck(plot && plot->Chart().Axis(ChartAxis::Bottom)->logarithmic ? 1 : 0);
    if (plot && m_plotTypeDlg->GetPlotTypeInfo(n))
        ui->Enable(plot->IsFrequencyPlot());
}

namespace {

// The first cursor-value tool of the chart (-1: none).
int FindCursorValueTool(const ChartModel& chart)
{
    for (int i = 0; i < chart.ToolCount(); ++i)
        if (chart.Tool(i)->type == ChartTool::Annotation)
            return i;
    return -1;
}

}   // namespace

void CTaveloView::OnPlotLayoutCursorValue()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    const int i = FindCursorValueTool(plot->Chart());
    if (i < 0) {
        AfxMessageBox(CString("Cursor value tool is not found, it has to be inserted to the plot. Click 'OK' to "
                              "open the help-file that describes how to do this."));
        ::ShowHelpTopic(418, this);
        return;
    }
    ChartTool& tool = *plot->Chart().Tool(i);
    tool.active = !tool.active;
    plot->Chart().Invalidate();
}

void CTaveloView::OnUpdatePlotLayoutCursorValue(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    const int i = plot ? FindCursorValueTool(plot->Chart()) : -1;
    ui->SetCheck(i >= 0 && plot->Chart().Tool(i)->active ? 1 : 0);
}

void CTaveloView::OnPlotLayoutBackgroundColor()
{
    AfxMessageBox(CString("The background color is set from 'Plot->Layout->Edit...'.\nClick 'OK' to open the "
                          "help-file that describes how to do this."));
    ::ShowHelpTopic(392, this);
}

void CTaveloView::OnEnableOpenGLIfActivePlotIs3D()
{
    m_bOpenGL = !m_bOpenGL;
    CPlot* plot = m_plots->GetActivePlot();
    if (plot && plot->Chart().view3D.enabled) {
        // The chart keeps the choice with its 3-D view; a flat chart has nothing to render that way.
        plot->Chart().flags["View3D.OpenGL.Active"] = m_bOpenGL ? 1 : 0;
        plot->Chart().Invalidate();
    }
}

void CTaveloView::OnUpdateEnableOpenGLIfActivePlotIs3D(CCmdUI* ui) { ui->SetCheck(m_bOpenGL ? 1 : 0); }
