/*
 * Collects the chart widgets of the plots this window shows, in plot order, skipping hidden plots
 * and plots that have no widget.
 */
#include "shell/CPlotWindowView.h"

#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"

std::vector<const void*> CPlotWindowView::GetVisibleCharts() const
{
    std::vector<const void*> charts;
    CPlotCollection& plots = const_cast<CPlotWindowView*>(this)->Plots();
    for (int i = 0; i < plots.GetCount(); ++i)
        if (IsPlotShown(i))
            if (ChartWidget* w = plots.GetPlot(i)->GetChartCtrl().Widget())
                charts.push_back(w);
    return charts;
}
