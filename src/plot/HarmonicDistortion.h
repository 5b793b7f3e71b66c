#pragma once
// The harmonic distortion of a logarithmic sine-sweep measurement: each selected harmonic's
// impulse response is cut out of the (circular) impulse response with a time window,
// transformed, put on the frequency of the fundamental that excites it, and returned alone or
// as the power sum of the selected harmonics, optionally relative to the fundamental.
#include "mlib/M.h"

class CMeasurement;
class PlotViewServices;

// order < 0: the power sum of the selected orders; 2..49: that harmonic alone. fFund/HFund: the
// fundamental response (empty when it was not computed). checksFailed: the frequency-response
// plot refused distortion for this channel. originalLower: the general time window's lower
// limit before the computation. Moves the general time window (the caller restores it).
bool SweepHarmonicDistortion(int order, mlib::M<double>& f, mlib::M<double>& H, const mlib::M<double>& fFund,
                             const mlib::M<double>& HFund, CMeasurement* measurement, int channel,
                             PlotViewServices& view, bool checksFailed, int originalLower);

// Whether the channel's sweep data allow harmonic windows: a start frequency above 0 and below
// the end frequency (half the sampling frequency when the end lies outside 0..fs/2).
bool SweepAllowsHarmonics(double f1, double f2, double fs);
