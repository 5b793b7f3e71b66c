#pragma once
// The eight charts of a plot window: creates the plots, binds their chart controls to the
// window's controls 10000..10007, shows the first n and remembers the active one.
#include <array>
#include <memory>
#include <vector>

#include "charts/CPlot.h"

class CDataExchange;
class CWnd;
class PlotHooks;

class CPlotCollection {
public:
    static constexpr int kPlots = 8;
    static constexpr int kFirstControlId = 10000;

    CPlotCollection(CWnd* parent, PlotHooks* hooks);
    virtual ~CPlotCollection();
    CPlotCollection(const CPlotCollection&) = delete;
    CPlotCollection& operator=(const CPlotCollection&) = delete;

    void DoDataExchange(CDataExchange* pDX);
    void ShowPlots(int n);
    int GetShownCount() const { return m_nShown; }
    int GetCount() const { return static_cast<int>(m_plots.size()); }
    // Null outside 0..7.
    CPlot* GetPlot(int i) const;
    int GetActiveIndex() const;
    int SetActiveIndex(int i);
    CPlot* GetActivePlot();
    int GetVisibleCount() const;
    bool IsPlotTypeAbsent(int n, int type) const;
    bool AddGuidelineSeries(const CString& name, int plot, double x1, double x2, double y, int color, int width,
                            int style, bool removeOnly);

private:
    int m_nShown = 0;
    CWnd* m_pParent;
    PlotHooks* m_pHooks;
    std::vector<std::unique_ptr<CPlot>> m_plots;
    int m_nActive = 0;
};
