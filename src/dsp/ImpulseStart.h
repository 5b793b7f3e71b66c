#pragma once
// The start of an impulse response (the first sample of the direct sound), which anchors the
// Schroeder decay, the room-acoustic parameters and the lower limit of a time window.
#include <functional>

#include "mlib/M.h"

// first = findstart(r, ThresholdDB, bManualThreshold, bDetectStart): the index (from 1) of the
// first sample whose energy r.^2 reaches the threshold, NaN when none does; 1 when bDetectStart
// is false. The automatic threshold lies a quarter of the way (in dB) from the noise peak (the
// largest energy of the last third of r) up to the maximum. With bManualThreshold the threshold
// is ThresholdDB dB below the maximum, when the peak-to-noise ratio is larger than that.
mlib::M<double> findstart(const mlib::M<double>& r, double ThresholdDB, bool bManualThreshold, bool bDetectStart);

// The engine's start detection: given n samples, it sets the index of the peak and returns the
// distance from the start to the peak in samples (at least 1), or a negative code.
using ImpulseStartDetector = std::function<int(const double* x, int n, int& peakIndex)>;

// Hands the samples of x to the engine's start detection shiftImpulseToPeak and returns its
// result; peakIndex receives the peak index as that detection sets it. When the working copy
// cannot be allocated it shows "Could not allocate memory for temporary impulse response." and
// returns -1; without a detection it returns -3 (detection failed).
int FindImpulseStartIndex(const mlib::M<double>& x, int& peakIndex, const ImpulseStartDetector& shiftImpulseToPeak);
