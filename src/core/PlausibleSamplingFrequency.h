#pragma once
// Sampling frequencies read from files: anything not finite or outside 1 Hz .. 10 MHz is damage,
// and letting it through only turns every time and frequency derived from it into nonsense.
#include <cmath>

inline constexpr double kMinSamplingFrequency = 1.0;
inline constexpr double kMaxSamplingFrequency = 1e7;

inline bool IsPlausibleSamplingFrequency(double fs)
{
    return std::isfinite(fs) && fs >= kMinSamplingFrequency && fs <= kMaxSamplingFrequency;
}
