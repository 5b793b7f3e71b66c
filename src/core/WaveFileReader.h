#pragma once
// The program's WAV reader: opens a WAV file, reads its format, the per-channel "TAVL" records
// and the "TAVC" conversion factors (into ChannelScaleTable), and leaves the file at its first
// sample. One file can be open at a time. Sizes in the file are checked against the file:
// chunks are never read past its end and the data size is what the file really holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CChannelInfo.h"
#include "platform/PcmWaveFormat.h"
#include "platform/CString.h"

// Mode 2 opens path and fills format and the records (the list grows to hold the channels
// read; a channel without its chunk gets source field 2); 0 on success, 1 on failure (file
// closed; the records and the factor table are
// then left as they were). Mode 4 closes. Mode 6 gives the number of data bytes not yet read. Other modes 0.
long long ReadWaveFile(int mode, const CString& path, PcmWaveFormat* format, std::vector<CChannelInfo>* records);

// Reads up to bytes of sample data from the open file; the number of bytes read.
size_t ReadWaveData(void* buffer, size_t bytes);
