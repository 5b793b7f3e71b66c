#pragma once
// Where a falling curve (a decay in dB) reaches given levels.
#include "mlib/M.h"

// cindex = fallfind(x, c): for each level c(k) the last sample of x (a vector that never rises,
// indexed linearly) that is at or above it, as a 1-based index. A level at or above x(1) gives 1,
// one at or below the last sample gives length(x) (that test comes second, so on a flat curve
// length(x) wins); the others are found by bisection. A NaN level gives 1. cindex has the shape
// of c. x must not be empty.
mlib::M<double> fallfind(const mlib::M<double>& x, const mlib::M<double>& c);
