#pragma once
// The units of a time axis (samples, milliseconds, metres, feet) and the vertical scales of time
// plots, each a type number with its display name, and the conversions between a sample position
// and a value in a unit.
#include <vector>

#include "platform/CString.h"

class CAxisType {
public:
    CAxisType(int type, const char* name) : m_nType(type), m_strName(name) {}

    int m_nType;
    CString m_strName;

    // n samples in the record's unit at sampling rate fs and speed of sound c (m/s). 0 for an
    // unknown type, and for time or distance when fs is 0.
    double SamplesToUnit(double n, double fs, double c) const;
    // The inverse: samples (rounded to whole samples, halves away from zero, for type 0). 0 for
    // an unknown type, and for distances when c is 0.
    double UnitToSamples(double v, double fs, double c) const;

    // 0 "Time [samples]", 1 "Time [ms]", 2 "Distance [meter]", 3 "Distance [feet]".
    static const std::vector<CAxisType>& TimeAxisUnits();
    // 0 "dB", 1 "Linear", 2 "Squared".
    static const std::vector<CAxisType>& TimeScales();

    enum : int { SAMPLES = 0, MILLISECONDS = 1, METERS = 2, FEET = 3 };
};
