#pragma once
// The Schroeder decay curve of the time-data plot: the room-acoustic decay analysis of the
// squared response, shifted to the total energy and lined up with the response's samples.
#include "mlib/M.h"

// Sch = Schroeder(h, Fs, first, bPerformFiltering, nBPBSLPHP, FilterFreq, OctDiv, DECOPT,
//                 NoiseMarginDB, nBandChoice, bAutoTruncation, bTruncationCompensation)
//
//   h                  the (possibly band-filtered) impulse response, a vector
//   Fs                 sampling rate in Hz
//   first              1-based start of the response
//   bPerformFiltering, nBPBSLPHP, FilterFreq, OctDiv
//                      the plot's band filter: on/off, type (0 band-pass, 1 band-stop, 2 low-pass,
//                      3 high-pass, 4 band-pass in the room-acoustic bands, 5 low-pass plus
//                      high-pass), centre or cut-off frequency (Hz), band width (octaves); they
//                      choose the low-frequency search of the decay analysis
//   DECOPT             replaced by the truncation choice below (kept for the callers' order)
//   NoiseMarginDB      noise-floor margin in dB for the truncation
//   nBandChoice        band choice of the view's calculation options (0 "1 oct.", 1
//                      "Low-Mid-High", 2 broadband, 3 "1/3 oct.")
//   bAutoTruncation, bTruncationCompensation
//                      the view's advanced calculation options
//
// Returns a column in dB (10 log10 of the backward-integrated energy), one value per sample
// from 1 to the truncation point; samples before `first` repeat the value at `first`. When the
// decay analysis finds no usable decay the values are NaN.
mlib::M<double> Schroeder(const mlib::M<double>& h, const mlib::M<double>& Fs, const mlib::M<double>& first,
                          const mlib::M<double>& bPerformFiltering, const mlib::M<double>& nBPBSLPHP,
                          const mlib::M<double>& FilterFreq, const mlib::M<double>& OctDiv,
                          const mlib::M<double>& DECOPT, int NoiseMarginDB, int nBandChoice, bool bAutoTruncation,
                          bool bTruncationCompensation);
