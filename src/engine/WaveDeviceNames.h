#pragma once
// Device names as the wave layer reports them, and the test for sound cards whose playback and
// recording run in step.
#include "platform/CString.h"

// Empty when the device cannot be queried.
CString GetWaveInDeviceName(int deviceId);
CString GetWaveOutDeviceName(int deviceId);
// The name, lowered, contains one of the synchronised cards' name parts (the virtual loopback
// card among them: its playback and recording share one clock).
bool IsSynchronisedCardName(const CString& name);
// The name of the device lowered contains `part` (lower case); false when it cannot be queried.
bool WaveOutNameContains(int deviceId, const char* part);
bool WaveInNameContains(int deviceId, const char* part);
