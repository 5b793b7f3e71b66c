#pragma once
// What a plot view asks of the program, answered by the application, the main frame with its bars,
// status bar and options, the measurement tasks and the program's dialogs: every call is answered
// here, except the few whose default in the host is already the program's own behaviour (the
// dialogs through their registered runners, the overlay and refresh-curves dialogs among them,
// and the plot computations). Before the main frame exists, the values kept below answer.
#include "view/PlotViewHost.h"

class CStatusBar;

class CShellPlotViewHost : public PlotViewHost {
public:
    CTaveloView* GetActiveView() override;
    void SetActiveView(CTaveloView* view) override;

    bool OverlaySettingsBeforePlot() override;
    void SetOverlaySettingsBeforePlot(bool on) override;
    bool ShowPopupOnRightClick() override;
    // The main frame's "&Display this before next auto-refresh"; a change is kept in the profile
    // at once.
    bool AskToRefreshPlot() override;
    void SetAskToRefreshPlot(bool on) override;
    bool IsLoadingMeasurementSetup() override;
    int GetMarkerLink() override;
    void SetMarkerLink(int link) override;
    void IncrementOpenWindows() override;
    void DecrementOpenWindows() override;
    // The link the main frame keeps with the measurement setup it read or stores.
    bool SetupsIncludeMeasurements() override;
    // The main frame's pending snapshot number and the measurement panel's captions.
    int PendingSnapshotNumber() override;
    CString SnapshotCaption(int number) override;
    // What the measurement tasks say to do with a new measurement (CShellPlotViewHostTasks.cpp):
    // which windows plot it, whether unplotted ones are kept, the parameters computed for the
    // window, and the data exported after the run.
    int PlottingOption() override;
    int WindowUpdateMode() override { return m_windowUpdateMode; }
    void SetWindowUpdateMode(int mode) override { m_windowUpdateMode = mode; }
    int KeepUnplottedOption() override;
    bool CalculateParametersOption() override;
    void CalculateRoomAcoustics(CTaveloView& view) override;
    void RunAfterMeasurementAction() override;

    void SetStatusText(const CString& text) override;
    void SetPaneText(int pane, const CString& text) override;
    bool AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd, CString& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // The window of the view closes as its close box would close it, after the view's own code
    // has returned.
    void CloseView(CTaveloView& view) override;
    void EndWizardRun() override;
    CString SetupsFolder() override;
    // The main frame shows the measurement information.
    int ShowMeasurementInfo(CTaveloView& view, const CChannelRef& channel) override;
    // The plot popup opens at the position of the click, owned by the main frame, whose command
    // route reaches the active view.
    void ShowPopupMenu(int menuId, int x, int y) override;
    // The main frame's toolbar of the active plot's type.
    void ShowPlotTypeToolbar(CTaveloView& view) override;
    CChannelRef SelectedReferenceChannel() override;
    // The zoom bar shows the axes of the active chart of the view it works on.
    void ReadChartAxes(CTaveloView& view) override;
    // The measurement-selection bar reloads its lists for the view it works on.
    void ReloadBars(CTaveloView& view) override;
    void RefreshTimeWindowBar(CTaveloView& view) override;
    void CopyActivePlotData(CTaveloView& view) override;
    // Listen stops what runs and starts the frame's level test on the view's windowed response.
    void CancelMeasurement() override;
    void StartListening(CTaveloView& view) override;
    // The measurement-selection bar clears what no plot shows.
    void ClearUnplottedMeasurements(CTaveloView& view, bool ask) override;
    // The chart commander points at the view's active chart while it is in 3-D.
    void AttachChartCommander(CTaveloView& view);
    // The selection bar's "same measurement in both plots".
    bool SameMeasurementInBothPlots() override;
    void SetSameMeasurementInBothPlots(bool on) override;
    // Pictures (by the extension), chart files (".tee", ".ttx") and the curves' data (".txt",
    // tab-separated columns under a header line), each written whole or not at all; a failure is
    // told to the user.
    bool ExportPlot(CTaveloView& view, CPlot& plot, const CString& path) override;
    // The airborne (7) or impact (10) rating from the "Mean" curves of the main document's
    // windows, its settings dialog first when the settings say so; the curves go to the view.
    int ComputeRating(CTaveloView& view, int kind, CString& name) override;
    CDataExportOptions GetExportOptions() override;
    void SetExportOptions(const CDataExportOptions& options) override;
    // The program's progress window over the view.
    std::unique_ptr<PlotProgress> MakeProgress(CTaveloView& view, const CString& caption) override;

    // The room-acoustics driver on the view's routed responses.
    bool ComputeRoomAcParameters(CTaveloView& view, bool secondary, RoomAcResults& results) override;
    std::unique_ptr<RoomAcProgress> MakeRoomAcProgress(CTaveloView& view) override;
    // The result table as a text file, written whole or not at all; a failure is told to the user.
    bool WriteRoomAcResultsText(const RoomAcResults& results, const CString& path) override;
    // Each result table opens a results window of its own.
    void ShowRoomAcResults(CTaveloView& view, const RoomAcResults& results) override;
    int GetVoltageReference() override;

    // The width of a status bar pane that shows a cursor readout: its longest text whole, unit
    // and all.
    static int ReadoutPaneWidth(const CStatusBar& bar);

private:
    int m_waitDepth = 0;
    // What the calls answer before the main frame exists.
    CTaveloView* m_active = nullptr;
    bool m_overlayBeforePlot = false;
    CDataExportOptions m_exportOptions;
    bool m_sameMeasurement = false;
    // The main window's window-update mode (0 the active window only); the calculation options set
    // it to 0 while they open a file.
    int m_windowUpdateMode = 1;
};
