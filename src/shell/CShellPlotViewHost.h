#pragma once
// What a plot view asks of the program, answered by the application and the main frame: the
// active view, the status bar, the wait cursor, closing the view's window, the setups folder and
// the option to show the overlay settings before plotting. Calls whose owners are not built keep
// the view's defaults.
#include "view/PlotViewHost.h"

class CShellPlotViewHost : public PlotViewHost {
public:
    CTaveloView* GetActiveView() override;
    void SetActiveView(CTaveloView* view) override;

    bool OverlaySettingsBeforePlot() override;
    void SetOverlaySettingsBeforePlot(bool on) override;

    void SetStatusText(const CString& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // The window of the view closes as its close box would close it, after the view's own code
    // has returned.
    void CloseView(CTaveloView& view) override;
    CString SetupsFolder() override;
    // The main frame shows the measurement information.
    int ShowMeasurementInfo(CTaveloView& view, const CChannelRef& channel) override;
    // The program's progress window over the view.
    std::unique_ptr<PlotProgress> MakeProgress(CTaveloView& view, const CString& caption) override;

private:
    int m_waitDepth = 0;
};
