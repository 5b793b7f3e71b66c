#pragma once
// Decay, energy and spatial parameters of the room-acoustic computation: the values of the
// decay-time, centre-time, clarity, definition, strength, lateral, interaural and stage-support
// columns, from the per-band results of the band loop.
#include "rat/RacparState.h"

// trace_ = [fs, first-1, limitmax-1, NaN, NaN].
void racparStartTrace(RacparState& s);

// Fills row 2 of the parameter columns 1 to 17 of s.pars whose groups are computed, and the
// second channel's part of the trace.
void racparDecayEnergySpatial(RacparState& s);
