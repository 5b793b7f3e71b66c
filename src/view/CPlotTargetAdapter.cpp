/*
 * Forwards a plot target's calls to one chart plot, translating arguments where the two differ and
 * reaching into the plot's chart for series and axis queries. The curve name given to
 * SetCurveTexts is kept and reused by FindSeriesWithSameBase, so the texts must be set before that
 * search. Calls that name a series by index do nothing, or return an empty or zero value, when the
 * chart has no series at that index. The time-window calls do nothing at all, and guideline series
 * need the optional collection.
 */
#include "view/CPlotTargetAdapter.h"

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "plot/PlotSettings.h"

void CPlotTargetAdapter::SetCurveTexts(const CString& title, const CString& name, int band)
{
    // Kept for FindSeriesWithSameBase, which takes no name of its own.
    m_pendingName = name;
    m_plot.SetCurveTexts(title, name, band);
}

int CPlotTargetAdapter::FindSeriesWithSameBase(int seriesIndex)
{
    return m_plot.FindSeriesWithSameBase(seriesIndex, m_pendingName);
}

void CPlotTargetAdapter::MakeBandCurveTitle(const FilterSettings& filter, double frequency, int band)
{
    // Only the band fields the plot needs are copied, and the multiple-bands flag goes over as 1
    // or 0.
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

int CPlotTargetAdapter::RunLimitTest(const mlib::M<double>& x, const mlib::M<double>& y, bool bottomLogarithmic)
{
    return m_plot.RunLimitTest(x, y, bottomLogarithmic);
}

bool CPlotTargetAdapter::IsBottomAxisLogarithmic()
{
    // A chart without a bottom axis counts as linear.
    const ChartAxis* a = m_plot.Chart().Axis(ChartAxis::Bottom);
    return a && a->logarithmic;
}

void CPlotTargetAdapter::CheckSamplingRates() { m_plot.CheckSamplingRates(); }

// Both time-window calls are accepted and do nothing for this target.
void CPlotTargetAdapter::SetTimeWindowDialogs(const TimeDataSettings&, const TimeWindowSettings&) {}

void CPlotTargetAdapter::RemoveTimeWindowLines() {}

void CPlotTargetAdapter::AverageCurve(mlib::M<double>& H, CMeasurement* measurement, int channel, bool dB)
{
    m_plot.AverageCurve(H, measurement, channel, dB);
}

void CPlotTargetAdapter::AddCurveEx(const mlib::M<double>& x, const mlib::M<double>& y, bool marks, int decimals,
                                    CMeasurement* measurement, int channel, int curveType, int seriesIndex)
{
    // The y values double as the mark values. The final false is what sets this apart from
    // AddCurveWithMarks, which passes true.
    m_plot.AddCurveEx(x, y, marks, y, decimals, measurement, channel, curveType, seriesIndex, false);
}

void CPlotTargetAdapter::AddCurveWithMarks(const mlib::M<double>& x, const mlib::M<double>& y, bool marks,
                                           const mlib::M<double>& markValues, int decimals, CMeasurement* measurement,
                                           int channel, int curveType, int seriesIndex)
{
    // Band and parameter values come point by point: only that way does a missing value become a
    // gap (not a point at the level that marks it missing) and each point carry its label.
    m_plot.AddCurveEx(x, y, marks, markValues, decimals, measurement, channel, curveType, seriesIndex, true);
}

double CPlotTargetAdapter::MissingValue() { return CPlot::kMissingValue; }

int CPlotTargetAdapter::PlotIndex() { return m_plot.GetIndex(); }

int CPlotTargetAdapter::GetLastCurveIndex() { return m_plot.GetLastCurveIndex(); }

void CPlotTargetAdapter::GetBottomAxisRange(double& min, double& max)
{
    const ChartAxis* a = m_plot.Chart().Axis(ChartAxis::Bottom);
    // Without a bottom axis, both ends are reported as 0.
    min = a ? a->minimum : 0.0;
    max = a ? a->maximum : 0.0;
}

void CPlotTargetAdapter::AddGuidelineSeries(const CString& name, double fmin, double fmax, double level, int color,
                                            int width, int style, bool removeOnly)
{
    // Without a collection the guideline is neither added nor removed; the collection is given
    // this plot's index.
    if (m_collection)
        m_collection->AddGuidelineSeries(name, m_plot.GetIndex(), fmin, fmax, level, color, width, style, removeOnly);
}

void CPlotTargetAdapter::RemoveAllSeries() { m_plot.Chart().RemoveAllSeries(); }

int CPlotTargetAdapter::GetSeriesCount() { return m_plot.Chart().SeriesCount(); }

mlib::M<double> CPlotTargetAdapter::GetSeriesXValues(int index)
{
    const ChartSeries* s = m_plot.Chart().Series(index);
    return s ? mlib::M<double>::fromCol(s->XValues()) : mlib::M<double>();
}

CString CPlotTargetAdapter::GetSeriesName(int index)
{
    const ChartSeries* s = m_plot.Chart().Series(index);
    return s ? s->name : CString();
}

int CPlotTargetAdapter::AddShapeSeries(const CString& name)
{
    // The series gets the same name and title and is hidden from the legend. The index is returned
    // even if the chart gives no series for it.
    const int i = m_plot.Chart().AddSeries(ChartSeries::Shape);
    if (ChartSeries* s = m_plot.Chart().Series(i)) {
        s->name = name;
        s->title = name;
        s->showInLegend = false;
    }
    return i;
}

void CPlotTargetAdapter::SetShape(int index, int style, int width, int color, double x0, double x1, double y)
{
    if (ChartSeries* s = m_plot.Chart().Series(index)) {
        s->shapeStyle = style;
        s->pen.width = width;
        s->pen.color = color;
        s->color = color;
        s->shapeX0 = x0;
        s->shapeX1 = x1;
        // Both y ends take the same level, so the shape spans x0 to x1 at height y. The colour
        // goes to the pen and to the series alike.
        s->shapeY0 = s->shapeY1 = y;
    }
}

int CPlotTargetAdapter::GetShapeColor(int index)
{
    const ChartSeries* s = m_plot.Chart().Series(index);
    // Returns 0 when there is no series at that index.
    return s ? s->color : 0;
}

void CPlotTargetAdapter::SetShapeColor(int index, int color)
{
    if (ChartSeries* s = m_plot.Chart().Series(index)) {
        s->color = color;
        // Pen and series colour are set together, as in SetShape, so the two stay the same.
        s->pen.color = color;
    }
}

void CPlotTargetAdapter::DeleteSeries(int index) { m_plot.Chart().RemoveSeries(index); }

void CPlotTargetAdapter::AppendPoint(int index, double x, double y)
{
    if (ChartSeries* s = m_plot.Chart().Series(index)) {
        s->AddXY(x, y);
    }
}

void CPlotTargetAdapter::ClearSeriesPoints(int index)
{
    if (ChartSeries* s = m_plot.Chart().Series(index)) {
        s->Clear();
    }
}

void CPlotTargetAdapter::SetSeriesTitle(int index, const CString& title)
{
    if (ChartSeries* s = m_plot.Chart().Series(index))
        s->title = title;
}

bool CPlotTargetAdapter::Compute3DPlot(CMeasurement* measurement, int channel, int curveType)
{
    return m_plot.Compute3DPlot(measurement, channel, curveType, -1);
}
