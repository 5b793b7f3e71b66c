#pragma once
// Level measurements on a channel's time data: the RMS of a (band-filtered) signal with the
// filter's transients cut off at both ends, and the distortion-plus-noise percentage of an
// external sine.
#include "engine/Emphasis.h"
#include "mlib/M.h"

class CMeasurement;
class PlotViewServices;

// BandRmsLevel (engine/Emphasis.h) measures the band levels.
// THD+N in percent of the total RMS for a fundamental at f0 Hz: the energy outside a 0.33-octave
// band around f0 against the total, over the processed time data of the channel without
// 20 % (at most 5000 samples) at each end. NaN for silence or unreadable data.
double DistortionPlusNoise(int channel, CMeasurement* measurement, PlotViewServices* view, float f0);
