#pragma once
// The calculator through which a plot window fills one plot: for one channel of one measurement
// it computes the curves of the plot's type and hands them to the window's active plot. It keeps
// no state between calls; the view makes one for every plot it fills.
#include "mlib/M.h"
#include "platform/CString.h"
#include "plot/RoomAcDriver.h"

class CMeasurement;
class PlotTarget;
class PlotViewServices;
struct TimeDataSettings;

class CPlotCalculator {
public:
    CPlotCalculator() = default;
    virtual ~CPlotCalculator() = default;

    // The time plots (impulse response, step response, energy-time and Schroeder curve, by
    // settings.kind) of a channel, band by band when the time-data filter is on. curveType is
    // handed to the plot unchanged; seriesIndex is -1 for a new series or the series that the
    // curve replaces. False without a measurement, without time data, without a detectable start
    // (Schroeder) or without a Schroeder curve; true otherwise, also when bands were skipped.
    bool PlotTimeData(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel, int seriesIndex,
                      PlotViewServices& view, const TimeDataSettings& settings);

    // One curve of the frequency-response plot type, without touching the chart but for the
    // running average of `plot`. order -1: the response (with harmonic distortion on in power
    // sum mode, the summed distortion); 2..49: the distortion of that harmonic; 1: the plain
    // response. The view's time window and settings are as before on every exit, except for the
    // user's Yes to the shift question.
    bool PlotFrequencyResponse(mlib::M<double>& f, mlib::M<double>& H, int order, CMeasurement* measurement,
                               int channel, PlotViewServices& view, PlotTarget& plot);
    // Puts a computed frequency curve on the plot with its limit test, guidelines and
    // frequency-resolution marker. False without a measurement.
    bool AddFrequencyCurve(const mlib::M<double>& f, const mlib::M<double>& H, CMeasurement* measurement, int channel,
                           int curveType, int seriesIndex, PlotViewServices& view, PlotTarget& plot);
    // The phase curve of the phase plot type.
    bool PlotPhase(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel, int seriesIndex,
                   PlotViewServices& view);
    // The group-delay curve of the group-delay plot type.
    bool PlotGroupDelay(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel, int seriesIndex,
                        PlotViewServices& view);
    // Empties the plot and draws the channel's 3-D plot. False without a measurement (then
    // nothing is removed); true otherwise, whatever the drawing gave.
    bool PlotWaterfall(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel);
    // The room-acoustics plot type: the parameter the view's room-acoustics plot settings name,
    // per band or as one bar, its points marked and gaps where the decay range is too small. True
    // when the curve was drawn, and after the lower-plot message; false (after its message, if
    // any) otherwise. The calculation options' microphone type is as before on every way out.
    bool PlotRoomAcoustics(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel, int seriesIndex,
                           PlotViewServices& view, const RacparFunction& racpar = DefaultRacpar());
    // The parameter plot type: the number the view's parameter plot settings name (a level, an
    // energy, a band sum, a delay, a distortion figure, a polarity, the level at the marker
    // frequency) as one point, a curve of its own or appended to its channel's curve. False
    // (after its message, if any) when the number could not be computed; nothing is drawn then.
    // The frequency-domain scope flag and zero padding are as before on every way out.
    bool PlotParameter(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel, int seriesIndex,
                       PlotViewServices& view);
};

// +1 when the peak is the larger excursion, -1 when the trough is (or both are equal), 0 when the
// smaller one reaches more than limitPercent % of the larger (too alike to tell) and for silence.
int PolarityOf(double peak, double trough, int limitPercent);

// Cuts f and H to the band the measurement's sweep excited (and drops a 0 Hz point of a response
// whose DC was removed). False after "Error in computing upper/lower sweep frequency range."
bool ComputeSweepFrequencyRange(mlib::M<double>& f, mlib::M<double>& H, CMeasurement* measurement,
                                PlotViewServices& view);

// The time-axis value of one sample for axis id 0 samples, 1 ms, 3 feet, any other meters, at
// sampling frequency fs (Hz) and speed of sound c (m/s); label (when given) receives the unit.
double GetTimeAxisUnit(int axis, CString* label, double fs, double c);

// y(i) = sqrt(sum of x(i - 100 .. i + 100)^2) / 200, samples outside x counting as 0: the energy
// of each 201-sample bin. A running sum, refreshed directly whenever its rounding could exceed
// 1e-13 of its value.
mlib::M<double> EnergyInBins(const mlib::M<double>& x);
// cumsum(x.^2) in one pass, in x's shape.
mlib::M<double> CumulativeEnergy(const mlib::M<double>& x);
