#pragma once
// One open mixer device: the calls the mixer wrapper makes. Results are the wave layer's codes
// (0 success). A control's values are one per channel (one when uniform), or one per item for
// the select controls.
#include <vector>

#include "platform/MixerTypes.h"

class IMixerDevice {
public:
    virtual ~IMixerDevice() = default;
    virtual int GetCaps(MixerCaps& caps) = 0;
    // By the query flag: destination index, destination and source index, line id, or component
    // type (the first destination of that type).
    virtual int GetLineInfo(MixerLine& line, uint32_t query) = 0;
    virtual int GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls) = 0;
    virtual int GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values) = 0;
    virtual int SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values) = 0;
};
