/*
 * Owns kPlots CPlot objects, each created with its index and the shared hooks, and binds each
 * one's chart control to consecutive control IDs during data exchange. ShowPlots shows the first n
 * plots, hides and empties the rest, and redraws the parent only when the number of visible plots
 * changes. The active index picks one plot, and out-of-range indices fall back. AddGuidelineSeries
 * replaces a named horizontal line on one plot.
 */
#include "charts/CPlotCollection.h"

#include <algorithm>

#include "chart/ui/ChartWidget.h"
#include "framework/CDataExchange.h"
#include "framework/CWnd.h"

CPlotCollection::CPlotCollection(CWnd* parent, PlotHooks* hooks) : m_pParent(parent), m_pHooks(hooks)
{
    // The chart window class is registered before any plot is created.
    ChartWidget::RegisterWindowClass();
    for (int i = 0; i < kPlots; ++i)
        m_plots.push_back(std::make_unique<CPlot>(parent, i, hooks));
}

CPlotCollection::~CPlotCollection() = default;

void CPlotCollection::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kPlots; ++i)
        DDX_Control(pDX, kFirstControlId + i, m_plots[static_cast<size_t>(i)]->GetChartCtrl());
}

void CPlotCollection::ShowPlots(int n)
{
    // For example, 10 shows all 8 plots and -1 shows none.
    const int shown = std::clamp(n, 0, kPlots);
    int visibleBefore = 0;
    for (const auto& p : m_plots)
        if (p->GetChartCtrl().m_hWnd && p->GetChartCtrl().IsWindowVisible())
            ++visibleBefore;
    for (int i = 0; i < kPlots; ++i) {
        CPlot& p = *m_plots[static_cast<size_t>(i)];
        if (p.GetChartCtrl().m_hWnd)
            p.GetChartCtrl().ShowWindow(i < shown ? SW_SHOW : SW_HIDE);
        // Hidden plots lose all their series, not just their visibility.
        if (i >= shown)
            p.Chart().RemoveAllSeries();
    }
    // The parent redraws only when the visible count changed and the parent has a window.
    if (shown != visibleBefore && m_pParent && m_pParent->m_hWnd)
        m_pParent->RedrawWindow(nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    m_nShown = shown;
}

CPlot* CPlotCollection::GetPlot(int i) const
{
    return i >= 0 && i < GetCount() ? m_plots[static_cast<size_t>(i)].get() : nullptr;
}

// A stored index at or above the count reads as 0, without being changed.
int CPlotCollection::GetActiveIndex() const { return m_nActive < GetCount() ? m_nActive : 0; }

int CPlotCollection::SetActiveIndex(int i)
{
    m_nActive = i >= 0 && i < GetCount() ? i : 0;
    return m_nActive;
}

CPlot* CPlotCollection::GetActivePlot()
{
    // Unlike GetActiveIndex, an out-of-range index here falls to the last plot and is stored.
    if (m_nActive >= GetCount() || m_nActive < 0)
        m_nActive = GetCount() - 1;
    return m_plots[static_cast<size_t>(m_nActive)].get();
}

int CPlotCollection::GetVisibleCount() const
{
    int n = 0;
    for (const auto& p : m_plots) {
        // A single plot without a window makes the whole count 0.
        if (!p->GetChartCtrl().m_hWnd)
            return 0;
        n += p->GetChartCtrl().IsWindowVisible() ? 1 : 0;
    }
    return n;
}

bool CPlotCollection::IsPlotTypeAbsent(int n, int type) const
{
    for (int i = 0; i < n && i < GetCount(); ++i)
        if (CPlotInfo::GetPlotType(m_plots[static_cast<size_t>(i)]->GetPlotInfo()) == type)
            return false;
    return true;
}

bool CPlotCollection::AddGuidelineSeries(const CString& name, int plot, double x1, double x2, double y, int color,
                                         int width, int style, bool removeOnly)
{
    CPlot* p = GetPlot(plot);
    if (!p)
        return false;
    ChartModel& chart = p->Chart();
    // Every series with this name is removed, so a call replaces rather than adds.
    for (int i = CPlot::FindSeriesByName(chart, name); i >= 0; i = CPlot::FindSeriesByName(chart, name))
        chart.RemoveSeries(i);
    // With removeOnly, the result is false even though series were removed.
    if (removeOnly)
        return false;
    ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Shape));
    s.name = name;
    s.color = color;
    s.shapeStyle = 3;
    s.pen.color = color;
    // The line runs from x1 to x2 at height y, with a pen one wider than asked.
    s.pen.width = width + 1;
    s.pen.style = style;
    bool shown = false;
    int option = 0;
    m_pHooks->GuidelineMarks(&shown, &option);
    s.marksVisible = shown;
    s.flags["30.1013"] = option;
    s.shapeX0 = x1;
    s.shapeX1 = x2;
    s.shapeY0 = y;
    s.shapeY1 = y;
    return true;
}
