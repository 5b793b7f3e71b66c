#include "view/DefaultPlotCalculation.h"

#include "plot/CPlotCalculator.h"

bool DefaultPlotCalculation::PlotTimeData(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                                          PlotViewServices& view, const TimeDataSettings& settings)
{
    CPlotCalculator calculator;
    return calculator.PlotTimeData(plot, curveType, m, channel, series, view, settings);
}

bool DefaultPlotCalculation::PlotFrequencyResponse(mlib::M<double>&, mlib::M<double>&, int, CMeasurement*, int,
                                                   PlotViewServices&, PlotTarget&)
{
    return false;
}

bool DefaultPlotCalculation::AddFrequencyCurve(const mlib::M<double>&, const mlib::M<double>&, CMeasurement*, int,
                                               int, int, PlotViewServices&, PlotTarget&)
{
    return false;
}

bool DefaultPlotCalculation::PlotPhase(PlotTarget&, int, CMeasurement*, int, int, PlotViewServices&) { return false; }

bool DefaultPlotCalculation::PlotGroupDelay(PlotTarget&, int, CMeasurement*, int, int, PlotViewServices&)
{
    return false;
}

bool DefaultPlotCalculation::PlotWaterfall(PlotTarget&, CMeasurement*, int, PlotViewServices&) { return false; }

bool DefaultPlotCalculation::PlotParameter(PlotTarget&, int, CMeasurement*, int, int, PlotViewServices&)
{
    return false;
}
