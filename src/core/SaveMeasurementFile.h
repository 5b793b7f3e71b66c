#pragma once
// Writes one channel of a measurement: its record and its samples as 32-bit floats, as the
// binary measurement file (the 928-byte record, then the samples) or as the text measurement
// file (a header of "#" lines, then one "%f" sample a line, in the C locale). The file appears
// only when it was written completely.
#include <ostream>

#include "core/CChannelInfo.h"
#include "platform/CString.h"

// Sets the record's magic, version (4 binary, 1 text) and data offset (928), then writes
// record.length samples. 0 when the file was written completely, 1 otherwise.
int SaveMeasurementFile(const CString& path, const float* samples, bool asText, CChannelInfo& channelInfo);

// The eleven header lines of the text measurement file.
void WriteTextHeader(std::ostream& out, const CChannelInfo& channelInfo);
