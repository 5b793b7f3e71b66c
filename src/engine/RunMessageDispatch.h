#pragma once
// The procedures of the two callback windows: the wave messages of a run handed to the
// recording handlers, with the device layer's buffer bookkeeping around them (the device of a
// recorded buffer from its tag, queueing it again, returned playback buffers).
#include <cstdint>

struct WaveHeader;

// "WAVEClass_new": recording with sync search. Returns 0.
intptr_t DispatchSyncSearchMessage(unsigned message, uintptr_t stream, WaveHeader* header);
// "WAVEClass": recording with sync switching. Returns 0.
intptr_t DispatchSyncSwitchMessage(unsigned message, uintptr_t stream, WaveHeader* header);
