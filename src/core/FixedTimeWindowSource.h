#pragma once
// Data of a known sampling frequency and length that belongs to no measurement in memory: a
// reference read from a file.
#include "core/TimeWindowSource.h"

class FixedTimeWindowSource : public TimeWindowSource {
public:
    FixedTimeWindowSource(double fs, int length, bool namesMeasurement) : fs_(fs), length_(length), names_(namesMeasurement) {}
    bool GetSampleRateAndLength(double& fs, int& length) const override
    {
        fs = fs_;
        length = length_;
        return true;
    }
    bool NamesMeasurement() const override { return names_; }

private:
    double fs_;
    int length_;
    bool names_;
};
