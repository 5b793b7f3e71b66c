/*
 * Each PlotCalculation entry builds a fresh CPlotCalculator on the stack and forwards its
 * arguments to it unchanged, returning the calculator's answer. Because nothing is kept between
 * calls, the methods share no state and need no particular order of calls. The one entry that does
 * more is the ahead-of-time batch: it creates a FrequencyCurveBatch, runs its Compute, and hands
 * ownership to the caller only when that succeeds.
 */
#include "view/DefaultPlotCalculation.h"

#include "plot/CPlotCalculator.h"

bool DefaultPlotCalculation::PlotTimeData(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                                          PlotViewServices& view, const TimeDataSettings& settings)
{
    CPlotCalculator calculator;
    return calculator.PlotTimeData(plot, curveType, m, channel, series, view, settings);
}

// f and H are taken by non-const reference and passed straight through, so whatever the calculator
// writes into them reaches the caller. order follows the base class's scheme: -1, 1 or 2..49.
bool DefaultPlotCalculation::PlotFrequencyResponse(mlib::M<double>& f, mlib::M<double>& H, int order, CMeasurement* m,
                                                   int channel, PlotViewServices& view, PlotTarget& plot)
{
    CPlotCalculator calculator;
    return calculator.PlotFrequencyResponse(f, H, order, m, channel, view, plot);
}

// Here f and H are const, so the calculator only reads them. curveType and series pass through
// unchanged.
bool DefaultPlotCalculation::AddFrequencyCurve(const mlib::M<double>& f, const mlib::M<double>& H, CMeasurement* m,
                                               int channel, int curveType, int series, PlotViewServices& view,
                                               PlotTarget& plot)
{
    CPlotCalculator calculator;
    return calculator.AddFrequencyCurve(f, H, m, channel, curveType, series, view, plot);
}

bool DefaultPlotCalculation::PlotPhase(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                                       PlotViewServices& view)
{
    CPlotCalculator calculator;
    return calculator.PlotPhase(plot, curveType, m, channel, series, view);
}

bool DefaultPlotCalculation::PlotGroupDelay(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                                            PlotViewServices& view)
{
    CPlotCalculator calculator;
    return calculator.PlotGroupDelay(plot, curveType, m, channel, series, view);
}

// The view services are accepted to match the interface but are not passed on, because the
// calculator's waterfall call takes no view.
bool DefaultPlotCalculation::PlotWaterfall(PlotTarget& plot, int curveType, CMeasurement* m, int channel,
                                           PlotViewServices&)
{
    CPlotCalculator calculator;
    return calculator.PlotWaterfall(plot, curveType, m, channel);
}

// This replaces the base class's default, which always returns false, so room-acoustics plots
// reach the calculator.
bool DefaultPlotCalculation::PlotRoomAcoustics(PlotTarget& plot, int curveType, CMeasurement* m, int channel,
                                               int series, PlotViewServices& view)
{
    CPlotCalculator calculator;
    return calculator.PlotRoomAcoustics(plot, curveType, m, channel, series, view);
}

bool DefaultPlotCalculation::PlotParameter(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                                           PlotViewServices& view)
{
    CPlotCalculator calculator;
    return calculator.PlotParameter(plot, curveType, m, channel, series, view);
}

// If Compute fails, the caller gets null, which the interface reads as computing the curves one by
// one. On success the caller owns the batch.
std::unique_ptr<FrequencyCurveBatch> DefaultPlotCalculation::ComputeFrequencyCurvesAhead(
    const std::vector<CChannelRef>& channels, int plotType, PlotViewServices& view)
{
    auto batch = std::make_unique<FrequencyCurveBatch>();
    if (!batch->Compute(channels, plotType, view))
        return nullptr;
    return batch;
}
