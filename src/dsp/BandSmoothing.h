#pragma once
// Smoothing of spectra in bands: the reduction of each band of bins to one value, and the
// entry point that builds the band axis from the smoothing settings.
#include "mlib/M.h"

// One row per band (fli(i) to fhi(i), elements of H by linear index), as many columns as H,
// each element of row i set to the band's value: with bSmoothRMS nonzero the root of the sum
// (bIntegrate) or of the mean of the squares, else the sum or the mean. An empty band gives 0
// as a sum and NaN as a mean.
mlib::M<double> smooth(const mlib::M<double>& H, const mlib::M<double>& fli, const mlib::M<double>& fhi,
                       const mlib::M<double>& bSmoothRMS, bool bIntegrate = false);

// Frequency smoothing of the spectrum H (a column, one value per bin) over the bin
// frequencies f (a row) at the sampling frequency Fs. SmoothType holds at least 6 elements:
//   1 band type: 0 fractional-octave bands, 1 constant-bandwidth bands up to Fs/2,
//     2 constant bandwidth up to StartOctFreq and fractional-octave bands from there on
//   2 1: no smoothing at low frequencies   3 1: interpolate the band values back onto f
//   4 nonzero: power smoothing             5 band code: 3 octave, 4 third-octave (with an end
//     marker: value 0 at frequency -1), 5 and 6 third-octave 25 Hz - 12.5 kHz; band sums of
//     power, other settings ignored
//   6 1 with a band code: H is divided by the square root of its length first
// OctDiv: the octave fraction of a band (1/3: third octaves); LinearBW: the constant bandwidth
// in Hz; PointsPerDiv: band centres per bandwidth. bIntegrate: band sums instead of means.
// Returns the band values as a row (one per band, constant-bandwidth bands first) and their
// centre frequencies as a column in f_axis; with interpolation back, the values at f and f.
// f_axis may be f itself: it is written last.
mlib::M<double> freqsmooth(const mlib::M<double>& H, const mlib::M<double>& f, const mlib::M<double>& Fs,
                           const mlib::M<double>& SmoothType, const mlib::M<double>& OctDiv,
                           const mlib::M<double>& LinearBW, const mlib::M<double>& PointsPerDiv,
                           const mlib::M<double>& StartOctFreq, bool bIntegrate, mlib::M<double>& f_axis);
mlib::M<double> freqsmooth(const mlib::M<double>& H, const mlib::M<double>& f, const mlib::M<double>& Fs,
                           const mlib::M<double>& SmoothType, const mlib::M<double>& OctDiv,
                           const mlib::M<double>& LinearBW, const mlib::M<double>& PointsPerDiv,
                           const mlib::M<double>& StartOctFreq, bool bIntegrate = false);
// The same, H given up: the values interpolated back onto f take its memory.
mlib::M<double> freqsmooth(mlib::M<double>&& H, const mlib::M<double>& f, const mlib::M<double>& Fs,
                           const mlib::M<double>& SmoothType, const mlib::M<double>& OctDiv,
                           const mlib::M<double>& LinearBW, const mlib::M<double>& PointsPerDiv,
                           const mlib::M<double>& StartOctFreq, bool bIntegrate, mlib::M<double>& f_axis);
