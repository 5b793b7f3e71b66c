#pragma once
// One buffer handed back by a recording device: the device, its recorded bytes, the slot tag,
// and whether frames were lost before it (an overrun, or a gap of the loopback card).
#include <cstdint>

struct CapturedBuffer {
    int device = 0;
    const uint8_t* bytes = nullptr;
    int byteCount = 0;
    int tag = 0;
    bool discontinuity = false;
};
