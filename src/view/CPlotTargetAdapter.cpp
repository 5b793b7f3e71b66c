#include "view/CPlotTargetAdapter.h"

#include "charts/CPlot.h"
#include "plot/PlotSettings.h"

void CPlotTargetAdapter::SetCurveTexts(const CString& title, const CString& name, int band)
{
    m_pendingName = name;
    m_plot.SetCurveTexts(title, name, band);
}

int CPlotTargetAdapter::FindSeriesWithSameBase(int seriesIndex)
{
    return m_plot.FindSeriesWithSameBase(seriesIndex, m_pendingName);
}

void CPlotTargetAdapter::MakeBandCurveTitle(const FilterSettings& filter, double frequency, int band)
{
    BandFilterValues v;
    v.type = filter.type;
    v.octave = filter.octave;
    v.centerFreq = filter.bpBsCenterFreq;
    v.centerFreqEnd = filter.bpBsCenterFreqEnd;
    v.multipleBands = filter.multipleBands ? 1 : 0;
    m_plot.MakeBandCurveTitle(v, frequency, band);
}

void CPlotTargetAdapter::AddCurve(const mlib::M<double>& x, const mlib::M<double>& y, CMeasurement* measurement,
                                  int channel, int curveType, int seriesIndex)
{
    m_plot.AddCurve(x, y, measurement, channel, curveType, seriesIndex);
}

int CPlotTargetAdapter::RunLimitTest(const mlib::M<double>&, const mlib::M<double>&, bool) { return 0; }

bool CPlotTargetAdapter::IsBottomAxisLogarithmic()
{
    const ChartAxis* a = m_plot.Chart().Axis(ChartAxis::Bottom);
    return a && a->logarithmic;
}

void CPlotTargetAdapter::CheckSamplingRates() { m_plot.CheckSamplingRates(); }

void CPlotTargetAdapter::SetTimeWindowDialogs(const TimeDataSettings&, const TimeWindowSettings&) {}

void CPlotTargetAdapter::RemoveTimeWindowLines() {}
