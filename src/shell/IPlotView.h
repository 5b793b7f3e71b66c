#pragma once
// What the shell asks of a plot window's view: its post-processing setup name (the name of its
// window in a stored layout), its visible charts and its white-background option. The plot view
// implements it; until it does, a plain placeholder view serves.
#include <vector>

#include "platform/CString.h"

class IPlotView {
public:
    virtual ~IPlotView() = default;
    virtual CString GetSetupName() const = 0;
    virtual void SetSetupName(const CString& name) = 0;
    // Gives the window a post-processing setup: a stored one by its name, or (temporary) the
    // temporary copy that `name` names; a window without setups takes the name only.
    virtual void LoadSetup(const CString& name, bool /*temporary*/) { SetSetupName(name); }
    // The name of the window's own temporary copy, written now (empty: it has none).
    virtual CString SaveTemporaryCopy() { return CString(); }
    // The charts of the plots shown, in plot order: a plot window gives their chart widgets
    // (ChartWidget), which printing all windows draws.
    virtual std::vector<const void*> GetVisibleCharts() const = 0;
    virtual bool IsWhiteBackground() const = 0;
};
