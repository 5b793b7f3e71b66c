#include "shell/CPlotWindowView.h"

#include "charts/CPlot.h"

std::vector<const void*> CPlotWindowView::GetVisibleCharts() const
{
    std::vector<const void*> charts;
    CPlotCollection& plots = const_cast<CPlotWindowView*>(this)->Plots();
    for (int i = 0; i < plots.GetCount(); ++i)
        if (IsPlotShown(i))
            charts.push_back(&plots.GetPlot(i)->Chart());
    return charts;
}
