/*
 * Adapts one chart of the view's plot collection to the PlotTarget interface that the plot
 * computations write into, so that a computation can name, add and query curves without knowing
 * the chart. The adapter holds its CPlot by reference and its collection by pointer, and owns
 * neither. It also owns its own frequency marker. The view builds one adapter per plot slot and
 * picks it by plot index.
 */
#pragma once
// A chart-layer plot as the plot computations' target: pending texts, series lookup and curves
// go to the CPlot; the limit test and the time-window lines do nothing until they are built.
#include "plot/CRealFreqMarker.h"
#include "plot/PlotTarget.h"

class CPlot;
class CPlotCollection;

class CPlotTargetAdapter : public PlotTarget {
public:
    // Neither argument is copied or owned, so the plot and the collection must outlive the
    // adapter. The constructor itself does not check the collection pointer for null.
    CPlotTargetAdapter(CPlot& plot, CPlotCollection* collection) : m_plot(plot), m_collection(collection) {}

    void SetCurveTexts(const CString& title, const CString& name, int band) override;
    // Compares against m_pendingName, so call SetCurveTexts first. The view's frequency-response
    // code always calls SetCurveTexts immediately before this, and passes the result on as the
    // series to reuse.
    int FindSeriesWithSameBase(int seriesIndex) override;
    void MakeBandCurveTitle(const FilterSettings& filter, double frequency, int band) override;
    // Takes the same curve type and series index that the view passes to its computations. A
    // series index of -1 is what the view passes for a new curve.
    void AddCurve(const mlib::M<double>& x, const mlib::M<double>& y, CMeasurement* measurement, int channel,
                  int curveType, int seriesIndex) override;
    int RunLimitTest(const mlib::M<double>& x, const mlib::M<double>& y, bool bottomLogarithmic) override;
    bool IsBottomAxisLogarithmic() override;
    void CheckSamplingRates() override;
    void SetTimeWindowDialogs(const TimeDataSettings& timeData, const TimeWindowSettings& window) override;
    void RemoveTimeWindowLines() override;
    void AverageCurve(mlib::M<double>& H, CMeasurement* measurement, int channel, bool dB) override;
    void AddCurveEx(const mlib::M<double>& x, const mlib::M<double>& y, bool marks, int decimals,
                    CMeasurement* measurement, int channel, int curveType, int seriesIndex) override;
    void AddCurveWithMarks(const mlib::M<double>& x, const mlib::M<double>& y, bool marks,
                           const mlib::M<double>& markValues, int decimals, CMeasurement* measurement, int channel,
                           int curveType, int seriesIndex) override;
    double MissingValue() override;
    int PlotIndex() override;
    int GetLastCurveIndex() override;
    void GetBottomAxisRange(double& min, double& max) override;
    void AddGuidelineSeries(const CString& name, double fmin, double fmax, double level, int color, int width,
                            int style, bool removeOnly) override;
    void RemoveAllSeries() override;
    bool Compute3DPlot(CMeasurement* measurement, int channel, int curveType) override;
    // Returns the adapter's own marker by reference. The reference stays valid only as long as the
    // adapter does, so a caller must not keep it past the view's lifetime.
    CRealFreqMarker& FrequencyMarker() override { return m_marker; }
    int GetSeriesCount() override;
    mlib::M<double> GetSeriesXValues(int index) override;
    CString GetSeriesName(int index) override;
    int AddShapeSeries(const CString& name) override;
    void SetShape(int index, int style, int width, int color, double x0, double x1, double y) override;
    int GetShapeColor(int index) override;
    void SetShapeColor(int index, int color) override;
    void DeleteSeries(int index) override;
    void AppendPoint(int index, double x, double y) override;
    void ClearSeriesPoints(int index) override;
    void SetSeriesTitle(int index, const CString& title) override;

private:
    CPlot& m_plot;
    CPlotCollection* m_collection;
    CRealFreqMarker m_marker;   // lives with the plot: it keeps this target
    CString m_pendingName;   // the base name FindSeriesWithSameBase compares
};
