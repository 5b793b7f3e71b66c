#pragma once
// Modulation transfer index per band of a modulation transfer matrix.
#include "mlib/M.h"

// MTI = calcmti(MTF): for each element m the apparent signal-to-noise ratio 10 log10(m / (1 - m)),
// clipped to +-15 dB, averaged over the row (the modulation frequencies) and mapped to 0 .. 1 by
// (SNR + 15) / 30. One value per row of MTF, as a column; any size. The transfer values lie in
// 0 .. 1; a value of 1 or more counts as +15 dB and one of 0 or less as -15 dB. NaN stays NaN.
mlib::M<double> calcmti(const mlib::M<double>& MTF);
