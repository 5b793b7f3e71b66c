#pragma once
// The limit operations of a time window: its stored values (in a time unit) turned into sample
// indices against the data of a source and kept within the data, and the conversions that keep
// the stored values in step with those indices. Units are the time-axis types (0 samples, 1 ms,
// 2 metres, 3 feet); distances use the speed of sound of the time-data settings.
#include "core/TimeWindowSettings.h"

class TimeWindowSource;

class TimeWindowLimits {
public:
    TimeWindowLimits(TimeWindowSettings& window, const TimeWindowSource& source, int timeDataUnit,
                     double speedOfSound);

    // The lower and upper sample indices recomputed from the stored values in the time-data
    // unit; the lower first, as the upper clamp reads it.
    int GetLowerLimitSamples();
    int GetUpperLimitSamples();
    // Both, into the record's sample fields, for a computation about to read them.
    void Refresh();
    // upper - lower + 1 of the last computed indices; below 1 the user is warned.
    int GetWindowLength() const;

    void UpdateLimitsFromLower(int unit, double lower);
    void UpdateUpperLimit(int unit, double upper);
    void SetLowerLimitSamples(int unit, int n);
    void SetUpperLimitSamples(int unit, int n);
    void SetFixedLength(int unit, double length);
    bool IsFixedLengthMode() const { return w_.useFixedSize == 1; }
    // The short window's length in `unit` (0 without a measurement) and the drag of its end.
    double GetShortWindowLength(int unit);
    void SetShortWindowEnd(int unit, double position);
    // The stored values re-expressed in newUnit (through whole samples).
    void ChangeTimeUnit(int newUnit);
    // The upper limit at the last sample of the data, in `unit`; false without data.
    bool SetEndAsUpperLimit(int unit);
    // The lower limit one sample before a detected impulse start (0-based start index).
    void SetLowerFromDetectedStart(int start, int unit);

    double SamplesToUnit(int unit, double samples) const;
    double UnitToSamples(int unit, double value) const;
    double SampleRate() const;

private:
    static double Rounded(double x);

    TimeWindowSettings& w_;
    const TimeWindowSource& source_;
    int timeDataUnit_;
    double c_;
    double lowerSamples_ = 0;
    double upperSamples_ = 0;
};
