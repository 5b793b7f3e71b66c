#pragma once
// Impact sound insulation from third-octave measurements in the receiving room: background-noise
// correction, normalised or standardised level (ISO 140), single-number rating and spectrum
// adaptation terms (ISO 717-2).
#include "mlib/M.h"

// Inputs: L2, B2, T2 of length 21 (50 ... 5000 Hz, read by linear index; L2 and T2 of the same
// shape): receiving room impact level and background level (dB), reverberation time (s);
// V receiving room volume (m^3), T0 reference reverberation time (s); P 0 for L'n, 1 for L'nT.
//
// Outputs (all set on return):
//   f_corr, f_ignore  bands (Hz) corrected for background noise / too noisy to correct, rows
//   Par               the rated band levels (L'n or L'nT) after correction, shape of L2
//   Parw              the rating L'n,w or L'nT,w
//   Dev               16 x 1, Par - shifted reference in 100 ... 3150 Hz (positive above it)
//   Refs              1 x 21 shifted reference curve, NaN outside 100 ... 3150 Hz
//   CI                1 x 2, CI over 100-2500 Hz and over 50-2500 Hz
//   f                 1 x 21 band frequencies
// A curve with no band that can become unfavourable or with a band at +Inf (an all-NaN curve,
// V, T0 or a reverberation time of 0) has no rating: Parw, Dev, Refs and CI are NaN.
// A length other than 21 displays "Data set is not in desired range (50-5000 Hz)!" and leaves
// every output empty. A P other than 0 or 1, or L2 and T2 of different shapes, raise
// MatrixError before any output is set. The progress lines go to the runtime's display.
// Returns an empty matrix.
mlib::M<double> impactISO717(const mlib::M<double>& L2, const mlib::M<double>& B2, const mlib::M<double>& T2,
                             const mlib::M<double>& V, const mlib::M<double>& T0, const mlib::M<double>& P,
                             mlib::M<double>& f_corr, mlib::M<double>& f_ignore, mlib::M<double>& Par,
                             mlib::M<double>& Parw, mlib::M<double>& Dev, mlib::M<double>& Refs,
                             mlib::M<double>& CI, mlib::M<double>& f);
