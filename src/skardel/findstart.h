#pragma once
// Start of an impulse response: the first sample whose energy rises clearly above the noise
// that ends the response.
#include "mlib/M.h"

namespace skardel {

// r: the response, a vector of samples. The last third (rounded) of r counts as noise; the
// threshold lies a quarter of the way (in dB) from the noise peak up to the largest energy.
// Returns the 1-based index of the first sample whose energy reaches it, or NaN when none
// does (also when r is too short to hold a noise window).
mlib::M<double> findstart(const mlib::M<double>& r);

}  // namespace skardel
