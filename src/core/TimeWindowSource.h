#pragma once
// The data a time window is cut from: the channel of the view's active plot, or the reference
// measurement. The window converts its limits to samples against it.
class TimeWindowSource {
public:
    virtual ~TimeWindowSource() = default;
    // The data's sampling frequency and length in samples, and true; without data the sampling
    // frequency of the measurement settings, a length of 10,000,000 samples, and false.
    virtual bool GetSampleRateAndLength(double& fs, int& length) const = 0;
    // Whether the active plot's channel names a measurement: only then do the stored values
    // snap to whole samples.
    virtual bool NamesMeasurement() const = 0;
};
