#pragma once
// The fundamental and its harmonics in a magnitude spectrum, each refined to a thousandth of a
// bin by cubic-spline interpolation.
#include "mlib/M.h"

// f_plan: magnitude spectrum, bin i (from 1) at (i - 1) Fs / N_fft. Partial m (the fundamental
// is m = 1, at the strongest bin x1) is sought in the bins fix(m x1 -+ SearchRange x1); the
// search ends, with fewer partials, at the first window that reaches the last bin. Each
// partial is the largest bin of its window, refined by DetFreqSpline unless the window holds
// at most two bins or the peak lies within five bins of an end of the spectrum. Returns the
// partials' frequencies (Hz, a row); y_max receives their levels (at least the spectrum's
// maximum, even when no partial was found).
mlib::M<double> HarmonicsDetect(const mlib::M<double>& f_plan, const mlib::M<double>& N_fft,
                                const mlib::M<double>& Fs, const mlib::M<double>& max_harmonics,
                                const mlib::M<double>& SearchRange, mlib::M<double>& y_max);

// Refines the peak of the spectrum f at bin k_max: the spline through the bins k_max - 5 to
// k_max + 5 evaluated in steps of 0.001 bin. Returns the refined frequency (Hz); yi_max
// receives the interpolated peak value and freq_res the step in Hz (Fs * 0.001 / N_fft).
// Needs five bins on each side of k_max (else the runtime's index error).
mlib::M<double> DetFreqSpline(const mlib::M<double>& Fs, const mlib::M<double>& N_fft, const mlib::M<double>& f,
                              const mlib::M<double>& k_max, mlib::M<double>& yi_max, mlib::M<double>& freq_res);
mlib::M<double> DetFreqSpline(const mlib::M<double>& Fs, const mlib::M<double>& N_fft, const mlib::M<double>& f,
                              const mlib::M<double>& k_max, mlib::M<double>& yi_max);
