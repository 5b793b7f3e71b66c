#pragma once
// Names one channel of one measurement: what plots, readouts and dialogs pass around. A value:
// copied freely, ordered by measurement and then channel. An empty reference names no
// measurement.
#include "platform/CObject.h"
#include "platform/CString.h"

class CMeasurement;

class CChannelRef : public CObject {
    DECLARE_DYNAMIC(CChannelRef)

public:
    CChannelRef() = default;
    CChannelRef(CMeasurement* measurement, int channel) : measurement(measurement), channel(channel) {}
    CChannelRef(const CChannelRef&) = default;
    CChannelRef& operator=(const CChannelRef&) = default;
    ~CChannelRef() override = default;

    bool operator==(const CChannelRef& other) const
    {
        return channel == other.channel && measurement == other.measurement;
    }
    bool operator!=(const CChannelRef& other) const { return !(*this == other); }
    bool operator<(const CChannelRef& other) const;

    // The channel's title, or "<Unavailable>" without a measurement.
    CString GetName() const;

    CMeasurement* measurement = nullptr;
    int channel = 0;
};
