#pragma once
// Phase-derived curves: the analytic signal, the minimum phase of a magnitude response, the
// excess phase, and the group delay.
#include "mlib/M.h"

// The analytic signal of x (real part x, imaginary part the Hilbert transform), column by
// column (a row along its length, staying a row). The transform is that of x zero-padded to
// the next power of two, cut back to the length of x.
mlib::M<double> hilbert(const mlib::M<double>& x);

// The minimum phase (radians) belonging to the magnitude of H, a response over the bins from
// 0 Hz to half the sampling rate: the phase of the minimum-phase system with that magnitude,
// from the folded real cepstrum. A bin of zero magnitude makes it not finite.
mlib::M<double> ComputeMinPhase(const mlib::M<double>& H);

// H_PhUnwrapped - ComputeMinPhase(H).
mlib::M<double> ComputeExcessPhase(const mlib::M<double>& H, const mlib::M<double>& H_PhUnwrapped);

// The group delay in milliseconds, -d(phase)/d(f) / (2 pi) * 1000, from the phase H_Ph
// (radians) over bins Fs / FFT_size Hz apart, as a row (empty below 3 points). With bYaxisLog
// set, values at or below zero become 0.0001 so that a logarithmic axis can show them.
mlib::M<double> GroupDelay(const mlib::M<double>& H_Ph, const mlib::M<double>& Fs, const mlib::M<double>& FFT_size,
                           const mlib::M<double>& bYaxisLog);
