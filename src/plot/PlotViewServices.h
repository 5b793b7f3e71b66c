#pragma once
// What the plot computations need of the plot view that owns them: its settings, a channel's
// time data in the forms the measurement offers, the frequency response with the reference
// measurement, the filter design of the time-data filter, and re-plotting. The plot view
// implements it; tests use a fake.
#include "mlib/M.h"
#include "plot/PlotSettings.h"

class CMeasurement;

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
};
