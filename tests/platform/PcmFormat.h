#pragma once
// A plain PCM format of the channels, bits and rate, with its block and byte rate filled in.
#include <cstdint>

#include "platform/PcmWaveFormat.h"

inline PcmWaveFormat pcmFormat(int channels, int bits, int rate)
{
    PcmWaveFormat f;
    f.channels = static_cast<uint16_t>(channels);
    f.bitsPerSample = static_cast<uint16_t>(bits);
    f.samplesPerSec = static_cast<uint32_t>(rate);
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
    return f;
}
