#pragma once
// The playback stream of a run laid out in output slots before the device opens: optional sync
// signals, a lead-in for a fractional pre-send, the excitation period in one or two slots that
// are queued again as they come back until their plays run out, and trailing signals.
#include <cstdint>

#include "platform/PcmWaveFormat.h"

class CWaveEngine;

// Writes one period (length samples at the playback width) into dest: left and/or right of a
// stereo frame (right negated with invertRight), or the only channel. False with the width
// message for a width other than 16, 24 or 32 bits.
bool MLS_OutOpen(const int* excitation, int length, bool left, bool right, bool invertRight, uint8_t* dest,
                 const PcmWaveFormat& format);

// One slot: the sync pre-pad in silence, `periods` copies of the signal, the sync post-pad.
// Returns the next free slot, or 0.
int AddMLSbuf(CWaveEngine& engine, int slot, const int* signal, int length, int periods);
// One slot of pre + post frames with the pulse at frame `pre`; 0, or 1 on failure.
int AddPulseSyncBuf(CWaveEngine& engine, int pre, int post, int slot);
// PrePulse frames of silence, then PostPulse frames starting with the pulse; slot + 2, or 0.
int AddPulsePair(CWaveEngine& engine, int slot);
// `copies` slots of `length` frames holding the first `length` samples of source; the next free
// slot, or 0.
int AddRepeatedPeriods(CWaveEngine& engine, int slot, const int* source, int length, int copies);
// Slots first..last become a looped group with extraPlays more plays between them.
bool LoopSlots(CWaveEngine& engine, int first, int last, int extraPlays);

// The two layouts (with and without sync search during the measurement); 0, or 1 after a
// failure.
int BuildSyncSearchSequence(CWaveEngine& engine);
int BuildSyncSwitchSequence(CWaveEngine& engine);
