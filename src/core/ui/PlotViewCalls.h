#pragma once
// What the main document calls in a plot view. The plot view implements it beside its CView
// base; the document finds it in its views with dynamic_cast and passes over views without it.
#include <vector>

#include "core/CChannelRef.h"
#include "platform/CString.h"

class CColumnDataFile;
class ColumnSeriesSink;
class CMeasurement;

class PlotViewCalls {
public:
    virtual ~PlotViewCalls() = default;

    virtual CString GetViewName() const = 0;
    virtual void SetFrameTitle(const CString& title) = 0;
    // The measurement and channel routed to the active plot (empty when none).
    virtual CChannelRef GetActivePlotChannel() const = 0;
    virtual CString BuildPlotWindowTitle(CMeasurement* measurement, int channel) const = 0;
    virtual void UpdateAllPlots() = 0;
    // The view's update handler with these arguments (hint 4 on averaging goes here directly).
    virtual void DoUpdate(long hint, CObject* hintObject) = 0;
    // Switches off the pass/fail display of the active plot when it is shown.
    virtual void HidePassFail() = 0;
    // The measurements its plots show and its frequency-domain reference; plots beyond the
    // visible count lose their routing.
    virtual std::vector<CMeasurement*> CollectUsedMeasurements() = 0;
    virtual void SyncCurveMaps() = 0;
    virtual void RefillMeasurementCombos() = 0;
    virtual int GetVisiblePlotCount() const = 0;
    // Writes the active curve of plot i as a reference-curve file; false when it has none.
    virtual bool WriteReferenceCurve(int plot, const CString& path) = 0;
    virtual bool GetSoloCurve() const = 0;
    virtual void SetSoloCurve(bool on) = 0;
    virtual void ApplySoloCurve() = 0;
    // The room-acoustics microphone type (2 and above: pairs of microphones).
    virtual int GetMicrophoneType() const = 0;
    // Reads a column-data file into the active plot.
    virtual bool ReadColumnsIntoActivePlot(CColumnDataFile& file) = 0;
    // Routes a channel to a plot (its plot-type settings); with redraw the frequency-domain time
    // window then sets its automatic limits again, whose result is the answer.
    virtual int GetActivePlotIndex() const = 0;
    virtual bool RouteChannel(int plot, const CChannelRef& channel, bool redraw) = 0;
    // Draws plot i anew with the channel now routed to it (after RouteChannel, whose routing
    // alone shows nothing until then).
    virtual void ReplotPlot(int plot) = 0;
    // The channel routed to plot n (0 the upper plot, 1 the lower): the one its title names and
    // the room-acoustics calculation takes. Empty outside 0..7.
    virtual CChannelRef GetPlotChannel(int n) const = 0;

    // Copies the marker of a plot of the source view to this view's plots of the same type.
    virtual void SyncMarkerFrom(PlotViewCalls* source, int plot) = 0;
    // The frequency-domain settings store their reference measurement.
    virtual void SaveFreqReferenceMeasurement() = 0;

    // Column data of a multiple-window file: the number of plots, and the chart of plot i
    // (null when the plot has none).
    virtual int GetPlotCount() const = 0;
    virtual ColumnSeriesSink* GetPlotSink(int plot) = 0;
};
