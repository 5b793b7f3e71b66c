#pragma once
// Total harmonic distortion plus noise (THD+N) and total harmonic distortion (THD), in percent,
// from the magnitude spectrum of a recording of one sinusoid.
#include "mlib/M.h"

// H_abs: one magnitude per bin, bin i (from 1) at (i - 1) Fs / N_fft; the fundamental is the
// strongest bin (the first on ties). THD+N: the root of the power outside the nine bins around
// the fundamental, over the root of the power inside them. THD: the root of the power of the
// single bins 2 fund - 1, 3 fund - 2, ... (the harmonics), over the fundamental's magnitude.
// N_fft and Fs are not used. Returns THD+N; THD through the out-reference.
mlib::M<double> FindTHDN_OneFreqBin(const mlib::M<double>& H_abs, const mlib::M<double>& N_fft,
                                    const mlib::M<double>& Fs, mlib::M<double>& THD);
mlib::M<double> FindTHDN_OneFreqBin(const mlib::M<double>& H_abs, const mlib::M<double>& N_fft,
                                    const mlib::M<double>& Fs);
