#pragma once
// Assembly of the room-acoustic result table: the basic columns (distance, band frequencies,
// signal-to-noise ratio, decay range), the parameter columns filled by their groups with their
// print attributes, only the selected ones kept, and the trace.
#include "rat/RacparState.h"

// Turns the per-band results of s into the final s.pars and trims s.warnmsg (its leading 0
// goes when a warning was raised).
void racparAssemble(RacparState& s);
