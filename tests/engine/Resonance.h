#pragma once
// The response the run tests measure: a decaying 1 kHz resonance at 48 kHz.
#include <cmath>
#include <vector>

// `delay` zero samples, then `taps` samples of the resonance starting at `gain`.
inline std::vector<double> resonance(int delay, int taps, double gain)
{
    std::vector<double> h(static_cast<size_t>(delay + taps), 0.0);
    for (int i = 0; i < taps; ++i)
        h[static_cast<size_t>(delay + i)] = gain * std::exp(-i / 40.0) * std::cos(2.0 * M_PI * 1000.0 * i / 48000.0);
    return h;
}
