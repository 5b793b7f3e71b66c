#pragma once
// Schroeder decay of one energy signal with a search for the point where the decay sinks into
// the background noise, and an estimate of the energy the decay would have carried after it.
#include "mlib/M.h"

// [d, limit, rest, restt, etot] = decay(r, fs, decopt, first, lfflag, INT_NOISE_MARGIN)
//
//   r                 energy signal (squared, usually band-filtered samples), a vector
//   fs                sampling frequency in Hz
//   decopt            0 truncate at the noise and add the estimated tail, 1 truncate only,
//                     2 or more: no search, integrate the whole signal
//   first             1-based sample where the response starts; the integral runs from here
//   lfflag            non-zero for low-frequency bands (longer search intervals)
//   INT_NOISE_MARGIN  dB above the fitted noise floor at which the decay is cut
//
//   d      column of limit - first + 1 levels in dB, 0 at first, never rising
//   limit  1-based truncation sample (at most length(r))
//   rest   tail energy added before integrating (0 when not compensated, else at least eps)
//   restt  first time moment of that tail in energy times seconds (0 / at least eps likewise)
//   etot   energy from first to limit plus rest
//
// When no usable decay is found (no decay above the noise, a search that cannot settle, digital
// silence or a flat stretch where the search needs a slope, or first at or after limit) every
// output is the 1 x 1 NaN. A `first` below 1 raises MatrixError.
mlib::M<double> decay(const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& decopt,
                      const mlib::M<double>& first, const mlib::M<double>& lfflag,
                      const mlib::M<double>& INT_NOISE_MARGIN, mlib::M<double>& limit, mlib::M<double>& rest,
                      mlib::M<double>& restt, mlib::M<double>& etot);

// [d, limit, rest] = decay(...): the same computation without restt and etot.
mlib::M<double> decay(const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& decopt,
                      const mlib::M<double>& first, const mlib::M<double>& lfflag,
                      const mlib::M<double>& INT_NOISE_MARGIN, mlib::M<double>& limit, mlib::M<double>& rest);
