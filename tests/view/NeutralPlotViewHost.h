/*
 * Answers the PlotViewHost calls a CTaveloView makes with fixed or stored values, so a view can
 * run without the rest of the program. The calls that come in get/set pairs keep their value in a
 * private member, so what is set is read back: the active view, window update mode,
 * overlay-before-plot, ask-to-refresh, marker link, export options and same-measurement flag. The
 * other calls return constants, empty strings, null pointers or false, and the void ones do
 * nothing. The open and close calls move a counter that OpenWindows exposes.
 */
#pragma once
// A program around a plot view that answers every call neutrally: no options set, nothing shown,
// nothing computed. Tests derive their fakes from it and override what they watch.
#include <memory>

#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

class NeutralPlotViewHost : public PlotViewHost {
public:
    // The one the view tests run under whenever a test has not installed its own.
    static NeutralPlotViewHost& Shared()
    {
        // A function-local static: it is built on the first call and kept until the program ends,
        // so values set through the setters, the active view and the window count carry over from
        // one test to the next.
        static NeutralPlotViewHost host;
        return host;
    }

    // The get/set pairs keep their value in a member, so whatever a test or a view sets is what it
    // reads back.
    CTaveloView* GetActiveView() override { return m_active; }
    void SetActiveView(CTaveloView* view) override { m_active = view; }
    // The fixed answers ignore all state and return the same value on every call.
    int PlottingOption() override { return 2; }
    int WindowUpdateMode() override { return m_windowUpdateMode; }
    void SetWindowUpdateMode(int mode) override { m_windowUpdateMode = mode; }
    int KeepUnplottedOption() override { return 1; }
    bool CalculateParametersOption() override { return false; }
    bool OverlaySettingsBeforePlot() override { return m_overlayBeforePlot; }
    void SetOverlaySettingsBeforePlot(bool on) override { m_overlayBeforePlot = on; }
    bool ShowPopupOnRightClick() override { return true; }
    bool AskToRefreshPlot() override { return m_askToRefresh; }
    void SetAskToRefreshPlot(bool on) override { m_askToRefresh = on; }
    bool IsLoadingMeasurementSetup() override { return false; }
    int GetMarkerLink() override { return m_markerLink; }
    void SetMarkerLink(int link) override { m_markerLink = link; }
    bool SetupsIncludeMeasurements() override { return false; }
    int PendingSnapshotNumber() override { return -1; }
    CString SnapshotCaption(int) override { return CString(); }
    void SetStatusText(const CString&) override {}
    void SetPaneText(int, const CString&) override {}
    bool AllWindowsCurveDataText(const CDataExportOptions&, const CString&, CString&) override { return false; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowPopupMenu(int, int, int) override {}
    // A view raises and lowers this count over its life, so OpenWindows shows whether its opens
    // and closes balance.
    void IncrementOpenWindows() override { ++m_openWindows; }
    void DecrementOpenWindows() override { --m_openWindows; }
    void ShowPlotTypeToolbar(CTaveloView&) override {}
    CChannelRef SelectedReferenceChannel() override { return CChannelRef(); }
    void ReadChartAxes(CTaveloView&) override {}
    void ReloadBars(CTaveloView&) override {}
    void RefreshTimeWindowBar(CTaveloView&) override {}
    void RunAfterMeasurementAction() override {}
    void CalculateRoomAcoustics(CTaveloView&) override {}
    // Both progress factories return nullptr, so a caller receives no progress object.
    std::unique_ptr<PlotProgress> MakeProgress(CTaveloView&, const CString&) override { return nullptr; }
    std::unique_ptr<RoomAcProgress> MakeRoomAcProgress(CTaveloView&) override { return nullptr; }
    void EndWizardRun() override {}
    int ShowMeasurementInfo(CTaveloView&, const CChannelRef&) override { return 0; }
    int ComputeRating(CTaveloView&, int, CString&) override { return -1; }
    bool ExportPlot(CTaveloView&, CPlot&, const CString&) override { return false; }
    void CopyActivePlotData(CTaveloView&) override {}
    void CancelMeasurement() override {}
    void StartListening(CTaveloView&) override {}
    void ClearUnplottedMeasurements(CTaveloView&, bool) override {}
    CDataExportOptions GetExportOptions() override { return m_exportOptions; }
    void SetExportOptions(const CDataExportOptions& options) override { m_exportOptions = options; }
    CString SetupsFolder() override { return CString(); }
    bool SameMeasurementInBothPlots() override { return m_sameMeasurement; }
    void SetSameMeasurementInBothPlots(bool on) override { m_sameMeasurement = on; }
    bool ComputeRoomAcParameters(CTaveloView&, bool, RoomAcResults&) override { return false; }
    void ShowRoomAcResults(CTaveloView&, const RoomAcResults&) override {}
    bool WriteRoomAcResultsText(const RoomAcResults&, const CString&) override { return false; }
    int GetVoltageReference() override { return 0; }

    int OpenWindows() const { return m_openWindows; }

private:
    CTaveloView* m_active = nullptr;
    bool m_overlayBeforePlot = false;
    bool m_askToRefresh = false;
    CDataExportOptions m_exportOptions;
    bool m_sameMeasurement = false;
    // These starting values are what the getters return until a setter changes them.
    int m_windowUpdateMode = 1;
    int m_openWindows = 0;
    int m_markerLink = 0;
};
