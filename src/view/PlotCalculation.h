#pragma once
// The computations the plot view asks for one curve of a plot type. Virtual, so tests can record
// the calls and make them fail; DefaultPlotCalculation hands them to the plot computations.
#include <memory>
#include <vector>

#include "mlib/M.h"
#include "plot/FrequencyCurveBatch.h"

class CMeasurement;
class PlotTarget;
class PlotViewServices;
struct TimeDataSettings;

class PlotCalculation {
public:
    virtual ~PlotCalculation() = default;
    virtual bool PlotTimeData(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                              PlotViewServices& view, const TimeDataSettings& settings) = 0;
    // order: -1 response or power sum, 1 fundamental, 2..49 a harmonic.
    virtual bool PlotFrequencyResponse(mlib::M<double>& f, mlib::M<double>& H, int order, CMeasurement* m,
                                       int channel, PlotViewServices& view, PlotTarget& plot) = 0;
    virtual bool AddFrequencyCurve(const mlib::M<double>& f, const mlib::M<double>& H, CMeasurement* m, int channel,
                                   int curveType, int series, PlotViewServices& view, PlotTarget& plot) = 0;
    virtual bool PlotPhase(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                           PlotViewServices& view) = 0;
    virtual bool PlotGroupDelay(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                                PlotViewServices& view) = 0;
    virtual bool PlotWaterfall(PlotTarget& plot, int curveType, CMeasurement* m, int channel, PlotViewServices& view) = 0;
    // Plot type 9: one room-acoustic parameter of the channel.
    virtual bool PlotRoomAcoustics(PlotTarget& /*plot*/, int /*curveType*/, CMeasurement* /*m*/, int /*channel*/,
                                   int /*series*/, PlotViewServices& /*view*/)
    {
        return false;
    }
    virtual bool PlotParameter(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                               PlotViewServices& view) = 0;
    // The heavy part of the frequency-response, phase or group-delay curves (plot type 4, 5 or
    // 6) of the channels, computed ahead for the plot calls to take; null when they are
    // computed one by one.
    virtual std::unique_ptr<FrequencyCurveBatch> ComputeFrequencyCurvesAhead(const std::vector<CChannelRef>&, int,
                                                                             PlotViewServices&)
    {
        return nullptr;
    }
};
