#include "shell/CPlotWindowView.h"

#include "charts/CPlot.h"

std::vector<const void*> CPlotWindowView::GetVisibleCharts() const
{
    std::vector<const void*> charts;
    CPlotCollection& plots = const_cast<CPlotWindowView*>(this)->Plots();
    for (int i = 0; i < plots.GetCount(); ++i) {
        CPlot* p = plots.GetPlot(i);
        if (p->GetChartCtrl().m_hWnd && p->GetChartCtrl().IsWindowVisible())
            charts.push_back(&p->Chart());
    }
    return charts;
}
