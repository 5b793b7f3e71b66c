#pragma once
// The band loop of the room-acoustic computation: per band, the filtered response's
// signal-to-noise ratio, decay analysis, decay times, early and late energies, modulation
// transfer values, strength reference, lateral and interaural energies and stage support.
#include "mlib/M.h"
#include "rat/RacparState.h"
#include "rat/RoomAcProgress.h"

// Fills the per-band results of s band by band from the response r (as the set-up left s).
// The bands are independent and run on a small pool of threads (at most the machine's cores,
// every one joined before the call returns); the results are those of one thread, bit for bit.
// Polls progress (may be null) on the calling thread after every band, in band order, and
// returns false as soon as it reports a cancel, true after the last band.
bool racparBands(RacparState& s, const mlib::M<double>& r, RoomAcProgress* progress);

// At most this many threads for the bands from now on (never more than the machine's cores);
// 0, the default, takes as many as the memory of the bands in flight allows (extra threads
// hold at most 256 MB or twice the response), 1 computes on the calling thread alone.
void racparSetMaxWorkers(int workers);
