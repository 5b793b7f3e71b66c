#pragma once
// The program's WAV writer: RIFF "WAVE" with "fmt " (16 bytes), with channel records one "TAVL"
// chunk per channel and a "TAVC" chunk of 100 conversion factors, then "data". One file can be
// written at a time. The file appears under its name only when mode 4 finishes it; a failed
// append or finish leaves any earlier file of that name as it was.
#include <cstddef>
#include <cstdint>

#include "core/CChannelInfo.h"
#include "platform/PcmWaveFormat.h"
#include "platform/CString.h"

// A block of sample bytes to append (a recorded buffer, or any data with its byte count).
struct WaveBlock {
    const void* data = nullptr;
    size_t bytesRecorded = 0;
};

// Mode 1 creates the file (records: one per channel of the format, or null for none), mode 3
// appends the block to the data chunk, mode 4 finishes and closes. 0 on success; 1 when the file
// or a chunk failed (modes 1 and 4), 4 when an append failed; other modes do nothing.
int WriteWaveFile(int mode, const CString& path, const WaveBlock* block, const PcmWaveFormat* format,
                  const CChannelInfo* records, int recordCount);
