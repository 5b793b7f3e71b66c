/*
 * Declares the PlotCalculation the view uses. It overrides all seven pure virtual entries and also
 * both defaulted ones, PlotRoomAcoustics and ComputeFrequencyCurvesAhead. As a result, neither the
 * base class's false default nor its null default applies through this class. Each signature
 * matches the base exactly, and each implementation forwards to a new CPlotCalculator for that
 * call.
 */
#pragma once
// The plot computations behind the view. Parameter plots are not computed in this build: they
// report failure, so their dispatch ends without a curve.
#include "view/PlotCalculation.h"

class DefaultPlotCalculation : public PlotCalculation {
public:
    bool PlotTimeData(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                      PlotViewServices& view, const TimeDataSettings& settings) override;
    bool PlotFrequencyResponse(mlib::M<double>& f, mlib::M<double>& H, int order, CMeasurement* m, int channel,
                               PlotViewServices& view, PlotTarget& plot) override;
    bool AddFrequencyCurve(const mlib::M<double>& f, const mlib::M<double>& H, CMeasurement* m, int channel,
                           int curveType, int series, PlotViewServices& view, PlotTarget& plot) override;
    bool PlotPhase(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                   PlotViewServices& view) override;
    bool PlotGroupDelay(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                        PlotViewServices& view) override;
    // The view parameter is kept for the interface, but the implementation ignores it.
    bool PlotWaterfall(PlotTarget& plot, int curveType, CMeasurement* m, int channel, PlotViewServices& view) override;
    // Overrides the base default, which always fails.
    bool PlotRoomAcoustics(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                           PlotViewServices& view) override;
    bool PlotParameter(PlotTarget& plot, int curveType, CMeasurement* m, int channel, int series,
                       PlotViewServices& view) override;
    // Can return null when the batch cannot be computed, and callers must then fall back to
    // computing each curve separately.
    std::unique_ptr<FrequencyCurveBatch> ComputeFrequencyCurvesAhead(const std::vector<CChannelRef>& channels,
                                                                     int plotType, PlotViewServices& view) override;
};
