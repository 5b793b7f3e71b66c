/*
 * Reports the sampling rate and length that a time window is cut from, and returns true only when
 * the channel exists and has a positive sampling frequency.
 */
#include "view/ViewTimeWindowSource.h"

#include "core/CMeasurement.h"
#include "core/ui/MainDocumentHost.h"

ViewTimeWindowSource::ViewTimeWindowSource(const CMeasurement* data, int channel, bool namesMeasurement)
    : data_(data), channel_(channel), names_(namesMeasurement)
{
}

bool ViewTimeWindowSource::GetSampleRateAndLength(double& fs, int& length) const
{
    if (data_ && channel_ >= 0 && channel_ < data_->GetChannelCount()) {
        const CChannelInfo& info = data_->GetChannelInfo(channel_);
        if (info.samplingFrequency > 0) {
            fs = info.samplingFrequency;
            length = info.length;
            return true;
        }
    }
    // Otherwise the host's rate is used, or 48000 when it is not positive (NaN included, through
    // the negated test), and false tells the caller that no channel was used.
    fs = MainDocumentHost::Current().GetSamplingRate();
    if (!(fs > 0))
        fs = 48000.0;
    length = kFallbackLength;
    return false;
}
