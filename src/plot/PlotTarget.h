#pragma once
// The active plot of a plot window as the plot computations use it: pending curve texts, series
// lookup, adding a curve, the limit test and the time-window lines. An adapter over the chart
// layer's plot serves it; tests use a fake.
#include "mlib/M.h"
#include "platform/CString.h"

class CMeasurement;
class CRealFreqMarker;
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

    // ---- frequency plots ------------------------------------------------------------------
    // The running average of successive curves, when that option is on; H is replaced by it.
    virtual void AverageCurve(mlib::M<double>& H, CMeasurement* measurement, int channel, bool dB) = 0;
    // A curve, optionally with its values written as marks with `decimals` decimals.
    virtual void AddCurveEx(const mlib::M<double>& x, const mlib::M<double>& y, bool marks, int decimals,
                            CMeasurement* measurement, int channel, int curveType, int seriesIndex) = 0;
    // The same with other values as the marks (the room-acoustics plot marks each point with its
    // decay range).
    virtual void AddCurveWithMarks(const mlib::M<double>& x, const mlib::M<double>& y, bool marks,
                                   const mlib::M<double>& markValues, int decimals, CMeasurement* measurement,
                                   int channel, int curveType, int seriesIndex)
    {
        (void)markValues;
        AddCurveEx(x, y, marks, decimals, measurement, channel, curveType, seriesIndex);
    }
    // The value the chart draws as a gap.
    virtual double MissingValue() { return -1000000.1; }
    // The plot's place in its window: 0 the upper plot, 1 the lower.
    virtual int PlotIndex() { return 0; }
    // The index of the last curve, -1 without one.
    virtual int GetLastCurveIndex() = 0;
    // The minimum and maximum of the bottom axis.
    virtual void GetBottomAxisRange(double& min, double& max) = 0;
    // A horizontal guideline from fmin to fmax at level, replacing the line of that name, or
    // only removing it.
    virtual void AddGuidelineSeries(const CString& name, double fmin, double fmax, double level, int color,
                                    int width, int style, bool removeOnly) = 0;
    // Every series of the chart.
    virtual void RemoveAllSeries() = 0;
    // The waterfall, surface, spectrogram or line slices of a channel from the view's waterfall
    // settings; true when drawn.
    virtual bool Compute3DPlot(CMeasurement* measurement, int channel, int curveType) = 0;
    // The plot's frequency-resolution marker (the plot owns it).
    virtual CRealFreqMarker& FrequencyMarker() = 0;

    // ---- series by internal name (the frequency-resolution marker) --------------------------
    virtual int GetSeriesCount() = 0;
    // The horizontal values of a series.
    virtual mlib::M<double> GetSeriesXValues(int index) = 0;
    virtual CString GetSeriesName(int index) = 0;
    // A new line-shape series with that internal name, not in the legend; its index.
    virtual int AddShapeSeries(const CString& name) = 0;
    // A shape series' style, pen width and colour and its line from (x0, y) to (x1, y).
    virtual void SetShape(int index, int style, int width, int color, double x0, double x1, double y) = 0;
    virtual int GetShapeColor(int index) = 0;
    virtual void SetShapeColor(int index, int color) = 0;
    virtual void DeleteSeries(int index) = 0;

    // ---- curves that grow a point at a time (the parameter plot) ------------------------------
    virtual void AppendPoint(int /*index*/, double /*x*/, double /*y*/) {}
    virtual void ClearSeriesPoints(int /*index*/) {}
    virtual void SetSeriesTitle(int /*index*/, const CString& /*title*/) {}
};
