#pragma once
// A PCM format as a WAV file's "fmt " chunk and the wave devices take it (the first 16 bytes, then the size of
// any extra format bytes, 0 for plain PCM).
#include <cstdint>

struct PcmWaveFormat {
    static constexpr uint16_t kPcm = 1;

    uint16_t formatTag = kPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 0;
};
