#pragma once
// The active plot of a plot window as the plot computations use it: pending curve texts, series
// lookup, adding a curve, the limit test and the time-window lines. An adapter over the chart
// layer's plot serves it; tests use a fake.
#include "mlib/M.h"
#include "platform/CString.h"

class CMeasurement;
struct FilterSettings;
struct TimeDataSettings;
struct TimeWindowSettings;

class PlotTarget {
public:
    virtual ~PlotTarget() = default;

    // The title suffix and name the next added curve takes, and its band index.
    virtual void SetCurveTexts(const CString& title, const CString& name, int band) = 0;
    // The series that a new curve with the pending name replaces; seriesIndex below 0 stays.
    virtual int FindSeriesWithSameBase(int seriesIndex) = 0;
    // Sets the pending texts of a band curve from the filter, its frequency and band index.
    virtual void MakeBandCurveTitle(const FilterSettings& filter, double frequency, int band) = 0;
    virtual void AddCurve(const mlib::M<double>& x, const mlib::M<double>& y, CMeasurement* measurement,
                          int channel, int curveType, int seriesIndex) = 0;
    // Runs the limit test on the curve just plotted when it is switched on for the chart.
    virtual int RunLimitTest(const mlib::M<double>& x, const mlib::M<double>& y, bool bottomLogarithmic) = 0;
    virtual bool IsBottomAxisLogarithmic() = 0;
    // Warns once when the plotted measurements differ in sampling frequency.
    virtual void CheckSamplingRates() = 0;
    // The time-window lines of a time-data plot: bound to the settings, or removed.
    virtual void SetTimeWindowDialogs(const TimeDataSettings& timeData, const TimeWindowSettings& window) = 0;
    virtual void RemoveTimeWindowLines() = 0;
};
