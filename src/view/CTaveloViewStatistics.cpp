// The statistics series of a plot after its curves were drawn: when the plot type's statistics
// update automatically, or when the user asked for them through Add Curve.
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "view/CTaveloView.h"

void CTaveloView::ComputePlotStatistics(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot || !plot->GetPlotInfo())
        return;
    const int type = plot->GetPlotInfo()->GetPlotType();
    const bool automatic = m_settings.layout.IsStatisticsAutoUpdate(type);
    const bool asked = m_bAddingStatistics && n == m_plots->GetActiveIndex();
    if (!automatic && !asked)
        return;
    if (asked)
        plot->SetStatistics(m_addCurve.statisticsKind, m_statisticsSeries[static_cast<size_t>(n)]);
    const ChartAxis* left = plot->Chart().Axis(ChartAxis::Left);
    plot->ComputeStatistics(0, left ? left->title : CString(), type, automatic && !asked);
}

int CTaveloView::StatisticsType(int plotType)
{
    return m_settings.layout.GetStatisticsType(plotType);
}

bool CTaveloView::StatisticsWeights(std::vector<double>& weights)
{
    weights = m_window.statWeights;
    return m_bAddingStatistics && m_addCurve.weights;
}
