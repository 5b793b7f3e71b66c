#pragma once
// Decay times of a decay curve: a least-squares line between two levels, extrapolated to a
// 60 dB decay.
#include "mlib/M.h"

namespace skardel {

// dec: the decay curve in dB, one value per sample, falling from 0 dB. from, to: vectors of
// the same length, the upper and the lower level of each fit range. A lower level of +-Inf
// fits down to -35 dB, or to the end of the curve where it ends above -35 dB; a lower level
// below the curve's end fits to the end.
// Returns a column of decay times in seconds, one per range. A range that cannot be fitted
// is NaN: one whose lower level is not below its upper one, one of a single sample, or one
// whose lower level the curve reaches before the upper one.
mlib::M<double> dectime(const mlib::M<double>& dec, const mlib::M<double>& fs, const mlib::M<double>& from,
                        const mlib::M<double>& to);

// The last index of a falling curve whose value is at or above c (a bisection); 1 when c lies
// above the whole curve or is NaN, the last index when c lies at or below the whole curve.
mlib::M<double> fallfind(const mlib::M<double>& dec, const mlib::M<double>& c);

}  // namespace skardel
