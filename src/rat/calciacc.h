#pragma once
// Interaural cross-correlation coefficient of one band-filtered binaural window.
#include "mlib/M.h"

// IACC = calciacc(temp, Niacctau)
//
// temp: two columns (left ear, right ear), one row per sample, whose first and last Niacctau
// rows are the zero padding the caller put around the window; Niacctau: the largest lag in
// samples. IACC is the largest magnitude of the cross-correlation over the lags -Niacctau ..
// +Niacctau, divided by the square root of the product of the two channels' energies in rows
// Niacctau + 1 .. end - Niacctau. A silent channel makes it not a finite number; nothing is
// validated beyond the shape.
mlib::M<double> calciacc(const mlib::M<double>& temp, const mlib::M<double>& Niacctau);
