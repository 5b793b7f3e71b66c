#include "engine/SweepHarmonics.h"

#include <algorithm>
#include <cmath>

double HarmonicAdvanceSeconds(int k, double T, double f1, double f2)
{
    if (!(f1 > 0.0) || !(f2 > f1) || !(T > 0.0) || !std::isfinite(T) || !std::isfinite(f2) || k < 1)
        return 0.0;
    return T * std::log(static_cast<double>(k)) / std::log(f2 / f1);
}

int RemoveSweepHarmonics(double* h, int length, double rate, double T, double f1, double f2, double keepSeconds)
{
    const double advance = HarmonicAdvanceSeconds(2, T, f1, f2);
    if (!h || length < 2 || !(rate > 0.0) || !std::isfinite(rate) || !(advance > 0.0))
        return 0;
    int peak = 0;
    double largest = -1.0;
    for (int i = 0; i < length; ++i)
        if (std::fabs(h[i]) > largest) {
            largest = std::fabs(h[i]);
            peak = i;
        }
    const double n = static_cast<double>(length);
    const double margin = std::ceil(0.5 * advance * rate);
    const double keep = keepSeconds > 0.0 && std::isfinite(keepSeconds) ? std::ceil(keepSeconds * rate) : 0.0;
    // From `reach` samples before the impulse up to `margin` before it; the period wraps, so
    // what lies further back than the period less the kept tail is that tail.
    const double reach = std::min({std::ceil(T * rate), n - keep, n - 1.0});
    if (!(reach > margin))
        return 0;
    const int first = static_cast<int>(reach), last = static_cast<int>(margin);
    for (int back = first; back > last; --back)
        h[((peak - back) % length + length) % length] = 0.0;
    return first - last;
}
