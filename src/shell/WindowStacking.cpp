/*
 * Gives a child window's position in its frame's z-ordered child list, and collects every visible
 * chart of the main document's plot windows with that position and their background option,
 * largest z index first.
 */
#include "shell/WindowStacking.h"

#include <algorithm>

#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "shell/CTaveloApp.h"
#include "shell/IPlotView.h"

int CountChildWindowsBefore(const CMDIChildWnd* window)
{
    if (!window || !window->GetMDIFrame())
        return 0;
    const std::vector<CMDIChildWnd*> order = window->GetMDIFrame()->GetChildrenByZOrder();
    const auto it = std::find(order.begin(), order.end(), window);
    // A window missing from the list gets the list's size.
    return static_cast<int>(it - order.begin());
}

std::vector<PlotStackingRecord> GetAllPlotsByZOrder()
{
    std::vector<PlotStackingRecord> records;
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return records;
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames()) {
        auto* view = dynamic_cast<IPlotView*>(frame->GetActiveView());
        if (!view)
            continue;
        const int z = CountChildWindowsBefore(frame);
        for (const void* chart : view->GetVisibleCharts())
            records.push_back({z, chart, view->IsWhiteBackground()});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const PlotStackingRecord& a, const PlotStackingRecord& b) { return a.zIndex < b.zIndex; });
    // Equal z indices keep their enumeration order through the stable sort, and the reverse flips
    // it. With A (z 0: a1, a2) and B (z 1: b1), the result is b1, a2, a1.
    std::reverse(records.begin(), records.end());
    return records;
}
