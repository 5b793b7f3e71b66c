#pragma once
// Maximum-length sequences (orders 10 to 24, types A and B) from a linear feedback shift
// register, and their fast Hadamard transform, which turns one averaged period of a system's
// response to the sequence into its impulse response.
//
// Register convention, shared by the generator and the transform: s(k) = XOR over the taps t of
// s(k - t), with s(-1) ... s(-N) all 1. Because both start from the same register state, the
// transform returns the response at its own time origin: a system without delay gives its
// impulse at index 0, and no rotation is needed afterwards.
#include "engine/CMeasurementEngine.h"

class CWnd;

// The feedback taps of an order (10..24) and MLS type (0 "A", 1 "B"); false outside the table.
bool GetMlsTapSet(int order, int type, CMeasurementEngine::TapSet& set);

// Checks the order and the run state's MLS type, then fills the sync tap set (forSync) or the
// main tap set of the program-wide run state. "Wrong sequence order length" or "Wrong type of
// MLS sequence" (caption "Error in MLS_ShiftRegCond") and false, tap sets unchanged, otherwise.
bool MLS_ShiftRegCond(CWnd* owner, int order, bool forSync);

// Writes exactly 2^order - 1 values, oneValue where the sequence bit is 1 and zeroValue where it
// is 0, with the first tapCount taps of the run state's main or sync tap set. False (nothing
// written) for an order outside 2..30 or a tap set that does not fit it.
bool MLS_GenerateSequence(int* out, int order, int tapCount, int oneValue, int zeroValue, bool useSyncTaps);

// The run's excitation: the order is the smallest N with 2^N >= the sequence length; the
// sequence goes into the run state's excitation buffer (at most its length). 0 on success, 1
// when the tap selection fails.
int GenerateMLSExcitation(CWnd* owner, int zeroValue, int oneValue);

// Replaces the 2^order - 1 samples of data (one averaged period) by the impulse response, the
// circular cross-correlation with the +-1 sequence scaled by 1 / (2^order - 1). taps holds
// tapCount positions whose last is the order. Single precision, O(order 2^order) additions,
// one buffer of 2^order floats. For the table's tap sets that buffer is kept per thread for the
// next call, and the register's index tables (6 bytes per row) are kept for the next transform
// of the same register (see MLSTransformPlan). False with a message (caption "Error in
// MLS_fht()"), data unchanged, when memory cannot be had or the order or taps are unusable.
bool MLS_fht(CWnd* owner, float* data, int order, const int* taps, int tapCount);

// The in-place fast Walsh-Hadamard transform of 2^order floats (unscaled).
void FastWalshHadamard(float* w, int order);
