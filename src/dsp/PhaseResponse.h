#pragma once
// The phase curve of the phase plot: wrapped, unwrapped, minimum or excess phase of a complex
// frequency response, optionally corrected for a linear phase fitted between two frequencies,
// with a pure delay removed, smoothed, in degrees or radians.
#include "mlib/M.h"

// H: the complex response, a column over the frequency axis f (Hz); Fs: the sampling rate.
// PhaseMode: 0 wrapped, 1 unwrapped, 2 minimum phase, 3 excess phase. bCorrLinPh removes the
// linear phase fitted between CorrLinPhMinFreq and CorrLinPhMaxFreq (a minimum above the
// maximum gives an empty curve); bSubtractDelay removes the phase of a delay of DelayInMilliSec;
// both are ignored for the minimum phase. bSmoothing smooths with freqsmooth (band means) and
// the Sm* settings, which replaces the frequency axis. Returns the phase; f_out receives the
// frequency axis (f, or the smoothed axis). f_out may be f itself.
mlib::M<double> ComputePhase(const mlib::M<double>& H, const mlib::M<double>& f, const mlib::M<double>& PhaseMode,
                             const mlib::M<double>& Fs, const mlib::M<double>& bDegrees,
                             const mlib::M<double>& bSubtractDelay, const mlib::M<double>& DelayInMilliSec,
                             const mlib::M<double>& bCorrLinPh, const mlib::M<double>& CorrLinPhMinFreq,
                             const mlib::M<double>& CorrLinPhMaxFreq, const mlib::M<double>& bSmoothing,
                             const mlib::M<double>& SmType, const mlib::M<double>& SmOctDiv,
                             const mlib::M<double>& SmLinearBW, const mlib::M<double>& SmPointsPerDiv,
                             const mlib::M<double>& SmStartOctFreq, mlib::M<double>& f_out);

// H_Ph (spanning 0 to Fs/2) less the line k * Grad, k = 1 .. length, where Grad is the mean
// phase step per bin between the two frequencies (bins round(freq * l / (Fs/2)), kept within
// the curve). A column.
mlib::M<double> CorrLinPh(const mlib::M<double>& H_Ph, const mlib::M<double>& Fs,
                          const mlib::M<double>& CorrLinPhMinFreq, const mlib::M<double>& CorrLinPhMaxFreq);

// H_Ph (spanning 0 to Fs/2 over its l points) with the phase -2 pi f tau of a delay of
// DelayInMilliSek added back, f = k (Fs/2) / (l - 1). A column.
mlib::M<double> SubtractDelay(const mlib::M<double>& H_Ph, const mlib::M<double>& Fs,
                              const mlib::M<double>& DelayInMilliSek);
