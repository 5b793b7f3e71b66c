#pragma once
// What a plot view needs of the program around it (the application's active and current view,
// the main frame's options, bars, status, cursor and popup menu, the measurement-tasks options,
// and the calls into Parts built elsewhere). The program installs its own before the main frame;
// tests install fakes.
#include <memory>

#include "core/CDataExportOptions.h"
#include "platform/CString.h"
#include "view/PlotCalculation.h"
#include "view/RoomAcResults.h"

class CChannelRef;
class CPlot;
class PlotProgress;
class CTaveloView;
class RoomAcProgress;

class PlotViewHost {
public:
    virtual ~PlotViewHost() = default;

    // The host in use: a view without one is a program fault, and the process stops naming it.
    static PlotViewHost& Current();
    static void Install(PlotViewHost* host);
    // The host installed now, or null.
    static PlotViewHost* Installed();

    // ---- program-wide views ---------------------------------------------------------------------
    virtual CTaveloView* GetActiveView() = 0;
    virtual void SetActiveView(CTaveloView* view) = 0;
    // The view last made (the current one): state the host keeps, the same for every host.
    CTaveloView* GetCurrentView() const { return m_current; }
    void SetCurrentView(CTaveloView* view) { m_current = view; }

    // ---- options --------------------------------------------------------------------------------
    // Measurement tasks "Plotting": 0 do not plot, 1 active window, 2 all windows (-1 never set).
    virtual int PlottingOption() = 0;
    // The main window's window-update mode: with 0 a measurement opened and plotted reaches the
    // active window only; any other value leaves the choice to "Plotting".
    virtual int WindowUpdateMode() = 0;
    virtual void SetWindowUpdateMode(int mode) = 0;
    // Measurement tasks memory for unplotted measurements: 0 don't keep, 1 keep.
    virtual int KeepUnplottedOption() = 0;
    virtual bool CalculateParametersOption() = 0;
    virtual bool OverlaySettingsBeforePlot() = 0;
    virtual void SetOverlaySettingsBeforePlot(bool on) = 0;
    virtual bool ShowPopupOnRightClick() = 0;
    // The main frame's "&Display this before next auto-refresh" (its profile value kept with it).
    virtual bool AskToRefreshPlot() = 0;
    virtual void SetAskToRefreshPlot(bool on) = 0;
    // The main frame is loading a measurement setup (its windows open and plot meanwhile).
    virtual bool IsLoadingMeasurementSetup() = 0;
    // The main window's option that measurement setups carry the measurements in memory
    // ("Measurements in memory (saved in a setups subfolder)"): a window's setup chart files then
    // hold its curves.
    virtual bool SetupsIncludeMeasurements() = 0;
    // The measurement panel's button a re-plot works for (-1 none): the measurements drawn then
    // take its number; snapshot curves are titled with the button's caption.
    virtual int PendingSnapshotNumber() = 0;
    virtual CString SnapshotCaption(int number) = 0;
    // The main frame's "&Link marker positions in all windows" (1 on, 0 off).
    virtual int GetMarkerLink() = 0;
    virtual void SetMarkerLink(int link) = 0;
    // The main frame prints all windows (charts clip their own series then).
    bool IsPrintAllMode() const { return m_printAll; }
    void SetPrintAllMode(bool on) { m_printAll = on; }

    // ---- main frame -----------------------------------------------------------------------------
    virtual void SetStatusText(const CString& text) = 0;
    // One pane of the main window's status bar (0 the message pane); indicator panes keep theirs.
    virtual void SetPaneText(int pane, const CString& text) = 0;
    // The curves of every window as one text for an export of all windows; false when none.
    virtual bool AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd,
                                         CString& text) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The plot popup (menu resource 348, first submenu) at a screen position.
    virtual void ShowPopupMenu(int menuId, int x, int y) = 0;
    // The main frame's count of open plot windows.
    virtual void IncrementOpenWindows() = 0;
    virtual void DecrementOpenWindows() = 0;
    virtual void ShowPlotTypeToolbar(CTaveloView& view) = 0;
    // The channel chosen in the main window's reference combo; empty without one.
    virtual CChannelRef SelectedReferenceChannel() = 0;
    virtual void ReadChartAxes(CTaveloView& view) = 0;
    virtual void ReloadBars(CTaveloView& view) = 0;
    // The time-window bar re-plots after a window line was dragged.
    virtual void RefreshTimeWindowBar(CTaveloView& view) = 0;
    virtual void RunAfterMeasurementAction() = 0;
    virtual void CalculateRoomAcoustics(CTaveloView& view) = 0;
    // A shown progress window over the view for a long computation; null: none is shown.
    virtual std::unique_ptr<PlotProgress> MakeProgress(CTaveloView& view, const CString& caption) = 0;

    // The room-acoustic computation's progress window over the view (it shows itself when the
    // computation opens it); null: none.
    virtual std::unique_ptr<RoomAcProgress> MakeRoomAcProgress(CTaveloView& view) = 0;

    // ---- calls into Parts built elsewhere -------------------------------------------------------
    // The view's frame closes (the document closes).
    virtual void CloseView(CTaveloView& view);
    // A plot window closes: the measurement wizard's run ends, its steps stay.
    virtual void EndWizardRun() = 0;
    // Every dialog of a plot window runs here, by its template: IDOK, IDCANCEL, or -1 when the
    // program has no such dialog (by default the registered runners answer).
    virtual int RunDialog(CTaveloView& view, int templateId, int instance);
    // The overlay dialog of the add-curve command: false when it was cancelled (without the
    // dialog the curves are added as the view's settings say).
    virtual bool RunOverlayDialog(CTaveloView& view);
    // Refresh-curves dialog before an automatic refresh, under the title: true for OK (and when
    // the program has no such dialog, so that the refresh goes on).
    virtual bool RunRefreshCurvesDialog(CTaveloView& view, const CString& title);
    // The measurement information dialog for the routed channel: 1 when it was shown, 0 when the
    // channel names no measurement (the program tells the user so).
    virtual int ShowMeasurementInfo(CTaveloView& view, const CChannelRef& channel) = 0;
    // A sound insulation rating (7 airborne, 10 impact): negative on failure.
    virtual int ComputeRating(CTaveloView& view, int kind, CString& name) = 0;

    // Writes a plot to a file (picture, chart or data, by the extension); reports its own failures.
    virtual bool ExportPlot(CTaveloView& view, CPlot& plot, const CString& path) = 0;
    // The main frame copies the active plot's data with its copy-data options.
    virtual void CopyActivePlotData(CTaveloView& view) = 0;
    // Listen: whatever runs is stopped, then the sound card plays the view's windowed response on
    // and on as a level test until the user stops it (the frame owns the engine and the test).
    virtual void CancelMeasurement() = 0;
    virtual void StartListening(CTaveloView& view) = 0;
    // The measurement-selection bar removes the measurements no plot shows (asking first when
    // `ask`) and reloads its lists.
    virtual void ClearUnplottedMeasurements(CTaveloView& view, bool ask) = 0;
    // The program's data export options (the main frame keeps them with the measurement setup).
    virtual CDataExportOptions GetExportOptions() = 0;
    virtual void SetExportOptions(const CDataExportOptions& options) = 0;
    virtual CString SetupsFolder() = 0;

    virtual std::unique_ptr<PlotCalculation> MakeCalculation();

    // ---- room acoustics -------------------------------------------------------------------------
    // The measurement-selection bar's "Update both plots with the same active measurement".
    virtual bool SameMeasurementInBothPlots() = 0;
    virtual void SetSameMeasurementInBothPlots(bool on) = 0;
    // The room-acoustics driver: the impulse response routed to the view's plot 0 (secondary: plot
    // 1) with the view's calculation options; false after it has reported its own failure.
    virtual bool ComputeRoomAcParameters(CTaveloView& view, bool secondary, RoomAcResults& results) = 0;
    // The results window, which also copies and prints as the view's calculation options say.
    virtual void ShowRoomAcResults(CTaveloView& view, const RoomAcResults& results) = 0;
    // Writes the result table and the names as text into the file; reports its own failures.
    virtual bool WriteRoomAcResultsText(const RoomAcResults& results, const CString& path) = 0;
    // The level calibration's voltage reference: 0 dBV, 1 dBu.
    virtual int GetVoltageReference() = 0;

private:
    CTaveloView* m_current = nullptr;
    bool m_printAll = false;
};
