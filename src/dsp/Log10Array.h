#pragma once
// Common logarithms of many values at once: the level of every bin of a long spectrum. On
// x86-64 the C library's vector logarithm does four or eight values per call (within 3 units
// in the last place of the scalar log10); elsewhere it is the scalar log10.
#include <cstddef>

// out[k] = log10(in[k]) for k < n; in and out may be the same array.
void Log10Array(const double* in, double* out, std::size_t n);
