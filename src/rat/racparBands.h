#pragma once
// The band loop of the room-acoustic computation: per band, the filtered response's
// signal-to-noise ratio, decay analysis, decay times, early and late energies, modulation
// transfer values, strength reference, lateral and interaural energies and stage support.
#include "mlib/M.h"
#include "rat/RacparState.h"
#include "rat/RoomAcProgress.h"

// Fills the per-band results of s band by band from the response r (as the set-up left s).
// Polls progress (may be null) after every band and returns false as soon as it reports a
// cancel, true after the last band.
bool racparBands(RacparState& s, const mlib::M<double>& r, RoomAcProgress* progress);
