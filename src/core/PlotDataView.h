#pragma once
// What a measurement asks of a plot view when it gives a channel's data in the view's forms:
// its settings, the requests to store or use the reference files, its filtering and time-data
// processing and its FFT windows (the plot library computes those), and a few view actions.
#include "core/FreqDomainSettings.h"
#include "core/ScopeSettings.h"
#include "mlib/M.h"

class CChannelInfo;
class CMeasurement;

class PlotDataView {
public:
    virtual ~PlotDataView() = default;

    virtual CScopeSettings& Scope() = 0;
    virtual FreqDomainSettings& FreqDomain() = 0;

    // The time-data settings' requests: store the time-domain reference once, subtract it.
    virtual bool& StoreTimeReference() = 0;
    virtual bool& SubtractTimeReference() = 0;
    // The frequency-domain settings' request to store the frequency-domain reference once.
    virtual bool& StoreFreqReference() = 0;
    // The time-data settings do no processing, or remove DC.
    virtual bool NoProcessingOrDCRemoved() const = 0;
    // The view's filtering and time-data processing applied to the data in place.
    virtual bool ProcessTimeData(mlib::M<double>& data, double fs) = 0;
    // The window of a type (0 to 4) over first..last (0-based), half or full; false on failure.
    virtual bool MakeFFTWindow(mlib::M<double>& w, int type, int first, int last, bool half) = 0;

    virtual bool IsActivePlotYAxisPlain() const = 0;
    // The reference measurement's samples and record; false when there is none.
    virtual bool GetReferenceData(mlib::M<double>& data, CChannelInfo& record) = 0;
    virtual const CMeasurement* GetReferenceMeasurement() const = 0;
    virtual void RefreshTimeDataPlots() = 0;
    // The level calibration's voltage reference: 0 dBV, 1 dBu.
    virtual int GetVoltageReference() const = 0;
};
