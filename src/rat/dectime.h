#pragma once
// Decay times of a decay curve by least-squares line fits between level pairs.
#include "mlib/M.h"

// [T, rho] = dectime(dec, fs, from, to)
//
//   dec       decay curve in dB, one value per sample, falling from about 0 dB
//   fs        sampling rate in Hz
//   from, to  upper and lower level (dB) of each fit range, vectors of one length. An infinite
//             lower level means -35 dB, or the end of the curve when that lies above -35 dB;
//             lower levels below the curve's end are moved to it.
//
//   returns T  column: the time (s) the fitted line takes to fall 60 dB
//   rho        column: the correlation coefficient of each fit (-1 for a straight decay)
//
// A fit runs from the last sample at or above the upper level to the first sample below the
// lower level (at most the last sample). A one-sample range gives NaN for both; a rising range a
// negative T and a positive rho.
mlib::M<double> dectime(const mlib::M<double>& dec, const mlib::M<double>& fs, const mlib::M<double>& from,
                        const mlib::M<double>& to, mlib::M<double>& rho);
