#pragma once
// The windowed FFT of one time segment: cut, window, extend to the FFT size, scale by the
// channel's level type and transform. Every frequency curve starts here.
#include <complex>
#include <vector>

#include "mlib/M.h"

struct FreqDomainSettings;

// spectrum receives all nfft complex bins of the segment x(start .. end) (0-based, inclusive)
// times the window w (end - start + 1 values). scaling is the level type: 0 and 2 none,
// 1 / mean(w) * sqrt(2) / L (a sine's peak reads as its RMS), 3 / mean(w) / sqrt(L), 4 * sqrt(L).
// An FFT size below the window length is raised to the next power of two, with a message, and
// kept in settings (when given). False, spectrum unchanged, after a message for a segment
// outside the data, after Cancel on the slow-size question, and for a scaling outside 0 to 4.
bool WindowedSpectrum(mlib::M<double>& spectrum, const mlib::M<double>& x, int nfft, int start, int end,
                      const mlib::M<double>& w, int scaling, FreqDomainSettings* settings = nullptr);

// The same into a plain array: all nfft bins, or with halfOnly the floor(nfft / 2) + 1 bins from
// DC to fs / 2, computed by one real transform in the array's own storage. dc is subtracted
// from every sample of the segment before the window; an empty w is the rectangular window
// (exactly as a window of ones, without making one as long as the segment).
bool WindowedSpectrumBins(std::vector<std::complex<double>>& bins, const mlib::M<double>& x, int nfft, int start,
                          int end, const mlib::M<double>& w, int scaling, bool halfOnly,
                          FreqDomainSettings* settings = nullptr, double dc = 0.0);

// The lowest power of two at or above n (1 for n below 2).
int NextPowerOfTwo(long long n);
// The message shown when an FFT size is raised to a window's length.
void ShowZeroPaddingRaised(int oldSize, int windowLength, int newSize);
