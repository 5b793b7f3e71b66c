#pragma once
// A chart-layer plot as the plot computations' target: pending texts, series lookup and curves
// go to the CPlot; the limit test and the time-window lines do nothing until they are built.
#include "plot/PlotTarget.h"

class CPlot;

class CPlotTargetAdapter : public PlotTarget {
public:
    explicit CPlotTargetAdapter(CPlot& plot) : m_plot(plot) {}

    void SetCurveTexts(const CString& title, const CString& name, int band) override;
    int FindSeriesWithSameBase(int seriesIndex) override;
    void MakeBandCurveTitle(const FilterSettings& filter, double frequency, int band) override;
    void AddCurve(const mlib::M<double>& x, const mlib::M<double>& y, CMeasurement* measurement, int channel,
                  int curveType, int seriesIndex) override;
    int RunLimitTest(const mlib::M<double>& x, const mlib::M<double>& y, bool bottomLogarithmic) override;
    bool IsBottomAxisLogarithmic() override;
    void CheckSamplingRates() override;
    void SetTimeWindowDialogs(const TimeDataSettings& timeData, const TimeWindowSettings& window) override;
    void RemoveTimeWindowLines() override;

private:
    CPlot& m_plot;
    CString m_pendingName;   // the base name FindSeriesWithSameBase compares
};
