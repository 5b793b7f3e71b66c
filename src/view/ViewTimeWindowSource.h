#pragma once
// The data a plot view's time window is cut from: a measurement's channel (the active plot's, or
// the reference measurement's), or, without one, the measurement settings' sampling frequency
// and the long fallback length.
#include "core/TimeWindowSource.h"

class CMeasurement;

class ViewTimeWindowSource : public TimeWindowSource {
public:
    // `data` with `channel` is the measurement the window is cut from (null: none);
    // namesMeasurement tells whether the view's active plot shows a measurement at all.
    ViewTimeWindowSource(const CMeasurement* data, int channel, bool namesMeasurement);

    bool GetSampleRateAndLength(double& fs, int& length) const override;
    bool NamesMeasurement() const override { return names_; }

    static constexpr int kFallbackLength = 10000000;

private:
    const CMeasurement* data_;
    int channel_;
    bool names_;
};
