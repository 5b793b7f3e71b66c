#pragma once
// Magnitudes of many complex values at once: sqrt(re^2 + im^2) of every bin of a spectrum,
// two values per instruction (the same correctly rounded results as one at a time).
#include <cstddef>

// out[k] = sqrt(re[k] * re[k] + im[k] * im[k]) for k < n; out may be re or im.
void MagnitudeArray(const double* re, const double* im, double* out, std::size_t n);
