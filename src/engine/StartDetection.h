#pragma once
// Where an impulse response starts when its beginning has wrapped around the end of the period,
// and the rotations that move that start (or the sound card's delay) to sample 0.
#include "mlib/M.h"

// Rotates count values left by shift: they become [shift .. count-1] followed by [0 .. shift-1].
// A negative shift has count added (a rotation right). A shift that still lies outside the data
// shows "Error. The sound card delay is set longer than the length of the data." and gives false,
// values unchanged.
bool MovVectorLeft(float* values, int count, int shift);
bool MovVectorLeft(int* values, int count, int shift);

// The number of samples at the end of h(1 .. length) that belong to the start of the response:
// windows of step samples walk back from the end over the last half of the data; a window's
// energy is the standard deviation of its samples; the first window from the end whose energy
// lies below the smallest energy times limitFactor gives (window - 1) step. -step when none does.
// Only whole windows inside h are used.
int EnergyDetect(const mlib::M<double>& h, double limitFactor, int length, int step);

// Finds the start of a response whose beginning lies at the end of the data and rotates it to
// sample 0; start receives the number of samples moved from the end to the front (0 .. count-1).
// The threshold (dB) sets the energy limit. Short data use what they have. False after a
// message when the data cannot be rotated or no working memory can be had.
bool DetectStartAndShift(float* values, int count, int& start, double thresholdDb);

// Waits the milliseconds without yielding.
void BusyWait(int milliseconds);
