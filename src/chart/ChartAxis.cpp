/*
 * Maps between values and pixels: linearly on linear axes, and linearly in log10 on logarithmic
 * axes.
 */
#include "chart/ChartAxis.h"

#include <cmath>
#include <limits>

double ChartAxis::ValueToPixel(double value, double lo, double hi, bool log, double p0, double p1)
{
    if (log) {
        if (!(value > 0) || !(lo > 0) || !(hi > 0))
            return std::numeric_limits<double>::quiet_NaN();
        value = std::log10(value);
        lo = std::log10(lo);
        hi = std::log10(hi);
    }
    // A zero-width range puts every value at p0. Log example: lo 100, hi 10000, p0 0, p1 200 and
    // value 1000 give pixel 100.
    if (hi == lo)
        return p0;
    return p0 + (value - lo) / (hi - lo) * (p1 - p0);
}

double ChartAxis::PixelToValue(double pixel, double lo, double hi, bool log, double p0, double p1)
{
    // The inverse mapping; a zero-width pixel span answers lo.
    if (p1 == p0)
        return lo;
    if (log) {
        if (!(lo > 0) || !(hi > 0))
            return std::numeric_limits<double>::quiet_NaN();
        double l = std::log10(lo), h = std::log10(hi);
        return std::pow(10.0, l + (pixel - p0) / (p1 - p0) * (h - l));
    }
    return lo + (pixel - p0) / (p1 - p0) * (hi - lo);
}
