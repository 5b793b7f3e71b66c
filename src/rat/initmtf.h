#pragma once
// The modulation-frequency grid of the speech transmission index.
#include "mlib/M.h"

// [fcSTIi, N_fft, DFM, f, FMin, dFMs, MTF] = initmtf(FC, FCSTI, ir_length, fs, DFM_MIN, FM)
//
//   FC         analysis band centres (ascending); FCSTI the STI bands (ascending)
//   ir_length  response length in samples; fs sampling rate; DFM_MIN coarsest grid spacing (Hz)
//   FM         the modulation frequencies (ascending)
//
//   returns fcSTIi  indices into FC from the last band at or below FCSTI(1) to the first at or
//                   above FCSTI(end) (1 x 0 when either is missing)
//   N_fft           2^nextpow2(max(ir_length, fs / DFM_MIN))
//   DFM             fs / N_fft, the bin spacing
//   f               0 : DFM : FM(end) + DFM, the bin frequencies
//   FMin            per modulation frequency the last bin at or below it (1-based)
//   dFMs            column: the fractional position of each modulation frequency between bins
//                   FMin and FMin + 1
//   MTF             length(FCSTI) x length(FM) of NaN
mlib::M<double> initmtf(const mlib::M<double>& FC, const mlib::M<double>& FCSTI, const mlib::M<double>& ir_length,
                        const mlib::M<double>& fs, const mlib::M<double>& DFM_MIN, const mlib::M<double>& FM,
                        mlib::M<double>& N_fft, mlib::M<double>& DFM, mlib::M<double>& f, mlib::M<double>& FMin,
                        mlib::M<double>& dFMs, mlib::M<double>& MTF);
