/*
 * Converts between sample positions and time or distance values for each axis unit, and holds the
 * fixed lists of time units and time-plot scales.
 */
#include "core/CAxisType.h"

#include <cmath>


double CAxisType::SamplesToUnit(double n, double fs, double c) const
{
    switch (m_nType) {
    case SAMPLES:
        return n;
    case MILLISECONDS:
        // Example: 480 samples at 48000 Hz give 10 ms; with c = 340 the metre case gives 480 × 340
        // / 48000 = 3.4 m.
        return fs == 0 ? 0.0 : n * 1000.0 / fs;
    case METERS:
        return fs == 0 ? 0.0 : n * c / fs;
    case FEET:
        return fs == 0 ? 0.0 : n * (c / 0.3048) / fs;
    default:
        return 0.0;
    }
}

double CAxisType::UnitToSamples(double v, double fs, double c) const
{
    switch (m_nType) {
    case SAMPLES:
        return std::round(v);
    case MILLISECONDS:
        return v * fs * 0.001;
    case METERS:
        return c == 0 ? 0.0 : fs * (v / c);
    case FEET:
        return c == 0 ? 0.0 : fs * (v / (c / 0.3048));
    default:
        return 0.0;
    }
}

const std::vector<CAxisType>& CAxisType::TimeAxisUnits()
{
    // Built once on the first call and returned by reference after that.
    static const std::vector<CAxisType> units = {
        {SAMPLES, "Time [samples]"}, {MILLISECONDS, "Time [ms]"}, {METERS, "Distance [meter]"}, {FEET, "Distance [feet]"}};
    return units;
}

const std::vector<CAxisType>& CAxisType::TimeScales()
{
    static const std::vector<CAxisType> scales = {{0, "dB"}, {1, "Linear"}, {2, "Squared"}};
    return scales;
}
