#pragma once
// The excitation generators: one period of the excitation as integer samples at the playback
// width, written into the run state's excitation buffer before every run. Every generator
// scales to a peak derived from the playback width and the output level of the Levels page.
#include "mlib/M.h"

class CWnd;

// Chooses the excitation type from the run modes and the settings, makes the sync sequence and
// fills the excitation buffer. 0 when ready, else the failing generator's non-zero result (the
// caller shows "Could not get Excitation Signal").
int GenerateExcitation(CWnd* owner);

// A sine sweep of the Sweep page's settings into out: the run's period (capacity samples at
// most; the rest of the period keeps its zeros), or with forSync the 16384-sample sync sweep.
// Stores the amplitude as the excitation amplitude. 1 after "Reduce the upper sine sweep
// frequency" when the end frequency lies above half the sampling rate, else 0. A negative
// capacity means the caller sized out for the whole sweep.
int GenerateSweep(int bits, int* out, bool forSync, int capacity = -1);

// A sinusoid with a whole number of cycles in the period; the frequency is adjusted in place.
int GenerateSinusoid(CWnd* owner, double* frequency);

// Normally distributed noise (the same every run), scaled so that its largest value is the
// amplitude, and saturated to the sample range. Always succeed.
void GenerateWhiteNoise(int bits, int* out, int count);
// As white noise, filtered by the pink filter before the scaling.
void GeneratePinkNoise(int bits, int* out, int count);

// The main frame's excitation file, scaled to the amplitude. 0, or 1 after its message.
int GenerateFromFile(CWnd* owner);
// Listen mode: the current view's windowed channel at full scale. Always 0.
int GenerateFromMeasurement(CWnd* owner);

// The pink filter (about -3 dB per octave): denominator a and numerator b as columns. Also the
// "Pink" emphasis filter.
bool GetPinkFilterCoefficients(mlib::M<double>& a, mlib::M<double>& b);

// With the sound card's sequence-as-sync option: the sync tap set of order 14 and the sync sweep
// in the sync buffer.
void GenerateSyncSequence(CWnd* owner);

// The sampling rate of the measurement settings (Hz).
double GetMeasSamplingRate();

// Scales a value to an integer sample: rounds half away from zero and saturates to +-fullScale
// (not a number gives 0), so that the buffer holds exactly what is played.
int SaturateSample(double value, int fullScale);
