#pragma once
// Conversions of a double to int that stay defined for every value: NaN gives 0 and values
// beyond the range of int give its nearest end (a bare cast would be undefined there).
#include <cmath>
#include <limits>

// C's truncation towards zero.
inline int TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Rounding half away from zero.
inline int RoundToInt(double v) { return TruncToInt(std::round(v)); }
