#pragma once
// Level measurements on a channel's time data: the RMS of a (band-filtered) signal with the
// filter's transients cut off at both ends, and the distortion-plus-noise percentage of an
// external sine.
#include "mlib/M.h"

class CMeasurement;
class PlotViewServices;

// The RMS of x after a band-pass of frac octaves around fc of the given order (frac <= 0: no
// filter), without the first skip - 1 and the last skip samples. skip below 1 counts as 1;
// NaN when nothing is left.
double BandRmsLevel(mlib::M<double> x, double fs, double fc, double frac, int order, int skip);

// THD+N in percent of the total RMS for a fundamental at f0 Hz: the energy outside a 0.33-octave
// band around f0 against the total, over the processed time data of the channel without
// 20 % (at most 5000 samples) at each end. NaN for silence or unreadable data.
double DistortionPlusNoise(int channel, CMeasurement* measurement, PlotViewServices* view, float f0);
