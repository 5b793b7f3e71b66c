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

// Sums and differences of int that stop at its ends (rectangles read from files).
inline int SaturatingAdd(int a, int b)
{
    const long long s = static_cast<long long>(a) + b;
    if (s > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}
inline int SaturatingSub(int a, int b)
{
    const long long s = static_cast<long long>(a) - b;
    if (s > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}
