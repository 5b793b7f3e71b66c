#pragma once
// The MDI child frame of the plot windows: a third of the screen in each direction, no document
// title in its caption; when maximised its caption becomes the main window's title.
#include <vector>

#include "framework/CMDIChildWnd.h"

class CMDIFrameWnd;

class CChildFrame : public CMDIChildWnd {
public:
    CChildFrame();
    bool Create(CMDIFrameWnd* mdiFrame, QWidget* viewWidget) override;

protected:
    void OnSize(unsigned type) override;
};

// The z index of a child window: how many child windows of its frame stand above it.
int CountChildWindowsBefore(const CMDIChildWnd* window);

// One plot in window stacking order.
struct PlotStackingRecord {
    int zIndex = 0;
    const void* chart = nullptr;
    bool whiteBackground = false;
};

// Every visible plot of the main document's windows, sorted by z index and then reversed: the
// window enumerated last comes first, and within one window the last plot first.
std::vector<PlotStackingRecord> GetAllPlotsByZOrder();
