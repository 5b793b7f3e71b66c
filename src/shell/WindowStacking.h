#pragma once
// Plot windows in stacking order: a window's z index and every visible plot of the main
// document's windows in the order printing all charts takes them.
#include <vector>

class CMDIChildWnd;

// The z index of a child window: how many child windows of its frame stand above it.
int CountChildWindowsBefore(const CMDIChildWnd* window);

// One plot in window stacking order.
struct PlotStackingRecord {
    int zIndex = 0;
    const void* chart = nullptr;   // what IPlotView::GetVisibleCharts gave
    bool whiteBackground = false;
};

// Every visible plot of the main document's windows, sorted by z index and then reversed: the
// window enumerated last comes first, and within one window the last plot first.
std::vector<PlotStackingRecord> GetAllPlotsByZOrder();
