#pragma once
// Where a rising curve (an ascending grid) reaches given levels.
#include "mlib/M.h"

// cindex = risefind(x, c): for each level c(k) the last sample of x (a vector that never falls,
// indexed linearly) that is at or below it, as a 1-based index, by bisection: a level below x(2)
// (also one below x(1)) gives 1, one at or above the last sample gives length(x), a NaN level 1.
// cindex has the shape of c.
mlib::M<double> risefind(const mlib::M<double>& x, const mlib::M<double>& c);
