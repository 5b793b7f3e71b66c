#pragma once
// The crossfade of two full FFT spectra of one response: H1 (long window) below a band,
// H2 (short window) above it, and weights between.
#include <complex>

#include "mlib/M.h"

// Result = H1 .* a + H2 .* b with b = 1 - a: a = 1 up to bin m, 0 from bin n on (the mirrored
// upper half included), and between them the weights of cr_fd_type (1 linear, 2 logarithmic,
// 3 exponential, 4 sine; another type is reported and taken as linear, code 2). m and n are
// the 1-based bins of start_cr_fq and stop_cr_fq (Hz), kept inside the spectrum. errorCode: 0,
// or 1 when H1 and H2 differ in length (the result is H1).
mlib::M<double> fft_div(const mlib::M<double>& H1, const mlib::M<double>& H2, double Fs, double start_cr_fq,
                        double stop_cr_fq, int cr_fd_type, int& errorCode);

// The same crossfade into H1 over its first count bins, for spectra of Nfft bins (count may be
// the positive half only).
void CrossfadeSpectra(std::complex<double>* H1, const std::complex<double>* H2, int count, int Nfft, double Fs,
                      double start_cr_fq, double stop_cr_fq, int cr_fd_type, int& errorCode);

// The crossfade's band bins m and n (1-based) for a spectrum of Nfft bins.
void CrossfadeBins(int Nfft, double Fs, double start_cr_fq, double stop_cr_fq, int& m, int& n);
