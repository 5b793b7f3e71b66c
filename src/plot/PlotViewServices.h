#pragma once
// What the plot computations need of the plot view that owns them: its settings, a channel's
// time data in the forms the measurement offers, the frequency response with the reference
// measurement, the filter design of the time-data filter, and re-plotting. The plot view
// implements it; tests use a fake.
#include <vector>

#include "mlib/M.h"
#include "plot/PlotSettings.h"

class RoomAcProgress;

class CMeasurement;
class FrequencyCurveBatch;

// One harmonic's window in the impulse response of a sweep measurement (first and last sample).
struct HarmonicWindow {
    float order = 0;
    double first = 0;
    double last = 0;
};

// The progress window of a long computation, with its cancel button.
class PlotProgress {
public:
    virtual ~PlotProgress() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void SetText(const CString& text) = 0;
    // True once the user asked to stop.
    virtual bool IsCancelled() = 0;
};

class PlotViewServices {
public:
    virtual ~PlotViewServices() = default;

    virtual PlotViewSettings& Settings() = 0;
    // The advanced start choice of the program's active view (it may be another view than this).
    virtual const CalculationOptions& ActiveViewCalculationOptions() { return Settings().calculation; }

    // The channel's calibrated samples; false (after the measurement's own message) when there
    // are none.
    virtual bool GetTimeData(CMeasurement* measurement, int channel, mlib::M<double>& data) = 0;
    // The same after the view's filtering and time-data processing.
    virtual bool GetProcessedTimeData(CMeasurement* measurement, int channel, mlib::M<double>& data) = 0;
    // The samples in the general time window, DC removed and multiplied by its window function.
    virtual bool GetWindowedTimeData(CMeasurement* measurement, int channel, mlib::M<double>& data) = 0;
    // Processed or plain time data, as the frequency-domain settings ask.
    virtual bool GetPlotTimeData(CMeasurement* measurement, int channel, mlib::M<double>& data) = 0;
    // The channel's frequency response with the reference measurement applied.
    virtual bool DivideByFreqReference(mlib::M<double>& f, mlib::M<double>& H, CMeasurement* measurement,
                                       int channel, int levelOption, bool flag) = 0;

    // The design of the time-data filter: one row of denominator (a) and numerator (b)
    // coefficients per band and the band frequencies fc. False when it cannot be designed.
    virtual bool FilterTimeData(mlib::M<double>& a, mlib::M<double>& b, mlib::M<double>& fc, double fs,
                                int bandwidth) = 0;

    virtual void RefreshPlotsOfType(int plotType, bool all) = 0;

    // The path of the channel's microphone (or tune-EQ) compensation file; false (after the
    // settings' own message) when it cannot be found.
    virtual bool GetCompensationFile(CString& path, int channel, bool microphone) = 0;
    // The comment of the channel routed to the active plot; false when there is none.
    virtual bool GetActivePlotChannelComment(CString& comment) = 0;
    // The harmonic windows handed to the visible time-data plots; `any` is set when at least
    // one window was computed.
    virtual void SetHarmonicWindows(const std::vector<HarmonicWindow>& windows, bool any) = 0;
    // Runs the harmonic distortion settings dialog modally; true on OK.
    virtual bool RunHarmonicDistortionDialog() = 0;
    virtual void CheckSetupModified() = 0;
    // The measurement and channel routed to the view's active plot (measurement null: none).
    virtual CMeasurement* GetActivePlotChannel(int& channel) = 0;
    // The value range of the active series of the active plot; false without one.
    virtual bool GetSeriesValueRange(double& min, double& max) = 0;
    // A progress window for a computation of many steps; the view owns it.
    virtual PlotProgress* BeginProgress(const CString& caption) = 0;
    virtual void EndProgress() = 0;
    // The frequency-response curves the view had computed ahead for the channels it is adding
    // (the calculation takes each channel's part once), or null.
    virtual FrequencyCurveBatch* FrequencyCurvesAhead() { return nullptr; }

    // ---- what the room-acoustics calculation needs besides ----------------------------------------
    // The measurement and channel routed to the view's plot 0 (upper) or 1 (lower); null: none.
    virtual CMeasurement* GetPlotChannelMeasurement(int /*plot*/, int& channel)
    {
        channel = 0;
        return nullptr;
    }
    // The general time window's lower and upper limits in samples against the analysed data.
    virtual void GetTimeWindowLimitSamples(CMeasurement* /*measurement*/, int /*channel*/, int& lower, int& upper)
    {
        lower = 0;
        upper = 0;
    }
    // Moves the general time window of the analysed view to the 0-based sample and re-plots.
    virtual bool SetRoomAcStartInTimeWindow(int /*sample*/) { return true; }
    // How curve names show a file: folders kept and whether the extension stays.
    virtual void GetCurveNameDisplay(int& depth, bool& withExtension)
    {
        depth = 1;
        withExtension = true;
    }
    // The progress window of the room-acoustic computation; null: none is shown.
    virtual RoomAcProgress* GetRoomAcProgress() { return nullptr; }
    // The plot-type settings dialog of the active plot.
    virtual void OpenActivePlotTypeSettings() {}
    // The calculation options dialog, modally; true for OK.
    virtual bool RunCalculationOptionsDialog() { return true; }

    // ---- what the parameter plot needs besides ------------------------------------------------
    // The level calibration's voltage reference: 0 dBV, 1 dBu.
    virtual int GetVoltageReference() { return 0; }
    // True while the view re-plots the curves it holds.
    virtual bool IsReplotting() { return false; }
};
