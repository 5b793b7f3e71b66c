#pragma once
// The readable description of a channel's record that the "Measurement information" dialog
// lists and copies to the clipboard.
#include <vector>

#include "core/CChannelRef.h"
#include "platform/CString.h"

// Replaces the lines by the information of the referenced channel; with no measurement the
// lines stay empty.
void BuildMeasurementInfoLines(const CChannelRef& reference, std::vector<CString>& lines);
