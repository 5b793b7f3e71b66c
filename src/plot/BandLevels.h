#pragma once
// Band levels of a measurement channel: octave or third-octave levels by time-domain band
// filtering, the (weighted) power sum of the third-octave levels of the frequency response, and
// the next free position of a chart that shows one point per measurement.
#include "mlib/M.h"

class CMeasurement;
class PlotTarget;
class PlotViewServices;

// H: band levels in dB (10 log10 of band power, or of band energy for transient channels), f the
// band centres, both rows. Transient channels keep only the bands whose decay could be
// evaluated. False after a message when there are no time data or no band is left.
bool OctaveBandLevels(mlib::M<double>& H, mlib::M<double>& f, int channel, bool thirdOctave, CMeasurement* measurement,
                      PlotViewServices& view);

// The power sum in dB of the third-octave levels of the response between the band-sum settings'
// start and end bands, A-, B- or C-weighted by the band-sum type; f receives those bands.
// 1 on success, 0 after a message (or silently when the response cannot be computed).
int ComputeBandSumLevel(double& level, mlib::M<double>& f, int channel, CMeasurement* measurement,
                        PlotViewServices& view);

// The smallest i from 1 up that no single-point series of the chart holds (truncated).
int FirstFreeMeasurementNumber(PlotTarget& chart);
