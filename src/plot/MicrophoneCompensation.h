#pragma once
// Correction of a frequency response by two-column text files (a microphone compensation curve
// divided out, a tune-EQ curve multiplied in), its conversion to dB and the level
// normalisation of the frequency-response settings.
//
// Correction file: header lines that do not begin with a number, then pairs "frequency
// magnitude-in-dB" separated by white space or by a lone ","; the list ends at the first pair
// that cannot be read whole. The frequencies must rise strictly.
#include "mlib/M.h"

// The pairs of a correction file as two rows; both empty when the file cannot be opened or
// holds no complete pair. The name may begin with "$(Setups)".
void ReadFreqMagFile(const char* name, mlib::M<double>& freq, mlib::M<double>& Hmag);

// One inverse magnitude 10^(-dB/20) per frequency of f (a column), the file's curve held flat
// from its first frequency down to 0 Hz; the scalar 0 when the file cannot be used (after a
// message when its frequencies do not rise). fs is not used.
mlib::M<double> InverseMagnitudeFromFile(const char* name, const mlib::M<double>& f, const mlib::M<double>& fs);

// L = L - norm, norm by mode: 0 none, 1 maximum over [lo, hi), 2 L at fixFreq minus fixLevel,
// 3 -shiftDB, 4 mean over [lo, hi); any other mode is taken as 0.
void NormalizeLevel(const mlib::M<double>& f, const mlib::M<double>& fs, mlib::M<double>& L, double& norm, float lo,
                    float hi, int mode, float fixFreq, float fixLevel, float shiftDB);

// H (magnitudes on the grid f) corrected by the files that are switched on, turned into dB
// (a zero magnitude gives -400 dB), normalised, and delivered as outputType 0 dB, 1 linear
// (minus linearSubtract for mode 3), 2 squared. False after a message when a file cannot be
// used, and for another output type.
bool MicrophoneCompensation(mlib::M<double>& H, double& norm, int outputType, const mlib::M<double>& f,
                            const mlib::M<double>& fs,
                            const char* microphoneFile, bool microphoneOn, const char* tuneEqFile, bool tuneEqOn,
                            float lo, float hi, int mode, float fixFreq, float fixLevel, float shiftDB,
                            double linearSubtract);
