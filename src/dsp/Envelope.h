#pragma once
// The band-limited envelope of a real signal by the FFT (the analytic signal with windowed
// one-sided spectral weights) and the energy-time curve built on it.
#include "mlib/M.h"

// y = hilbert_LH(x, ZeroPad, nWindow, Fs, LowFreqLim, HighFreqLim): the complex analytic signal
// of the real part of x, as long and in the same orientation as x (a matrix column by column);
// its magnitude is the envelope. ZeroPad 1 pads the FFT to the next power of two, 0 uses the
// number of samples; other values raise MatrixError. The one-sided weights from DC up are
// shaped by nWindow: 0 flat, 1 a falling half Hann window, 2 a Blackman-Harris window over the
// whole band, 3 a Hamming window over LowFreqLim..HighFreqLim (Hz) with zeros outside, its bins
// clamped to the band from the first bin to half the sampling rate. Any other nWindow returns
// the spectrum itself (fft of x with the padded length).
mlib::M<double> hilbert_LH(const mlib::M<double>& x, const mlib::M<double>& ZeroPad, const mlib::M<double>& nWindow,
                           const mlib::M<double>& Fs, const mlib::M<double>& LowFreqLim,
                           const mlib::M<double>& HighFreqLim);

// ETC_magndB = EnergyTimeCurve(h, Fs, nWindow, CenterFreq, OctDiv, ZeroPad): the envelope of h
// in dB (20 log10 |hilbert_LH|, -Inf where it is 0, not normalised), for the band of OctDiv
// octaves around CenterFreq (used by nWindow 3).
mlib::M<double> EnergyTimeCurve(const mlib::M<double>& h, const mlib::M<double>& Fs, const mlib::M<double>& nWindow,
                                const mlib::M<double>& CenterFreq, const mlib::M<double>& OctDiv,
                                const mlib::M<double>& ZeroPad);
