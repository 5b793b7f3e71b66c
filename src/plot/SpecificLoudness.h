#pragma once
// The specific loudness curve of the frequency-response plot's loudness types: the 28 third-octave
// levels (25 Hz to 12.5 kHz) become the specific loudness over the critical-band rate.
#include "mlib/M.h"

class PlotViewServices;

// For response types 5 (diffuse field) and 6 (free field): L (28 levels in dB) becomes the
// specific loudness (240 values, sone/Bark) and z the critical-band rate 0.1 ... 24 Bark.
// Other types leave both unchanged; another number of levels shows a message and leaves them.
// True when the curve now lies over critical bands.
bool SpecificLoudnessCurve(mlib::M<double>& L, mlib::M<double>& z, PlotViewServices& view);
