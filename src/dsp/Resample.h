#pragma once
// Rational resampling: changes the sampling rate of a signal by p/q with a Kaiser-windowed
// least-squares low-pass filter, and removes the filter delay so that the output holds exactly
// ceil(Lx p / q) samples.
#include "mlib/M.h"

// y = resample(x, p, q, N, beta_) and, with the filter used, [y, h] = resample(..., h).
//   x: a vector (row or column, which keeps its orientation) or a matrix whose columns are
//      separate signals.
//   p, q: positive integers (otherwise "P must be a positive integer." or "Q must be a
//      positive integer."); the ratio is reduced first, and a ratio of 1 returns x unchanged
//      (h = 1).
//   N: the filter half-length factor (2 N max(p, q) + 1 taps; 10 by default), or a vector of
//      two or more taps used as the filter as given; N <= 0 holds each input sample (p ones).
//   beta_: the Kaiser window parameter (5 by default).
// h comes back as a row: the designed (or given) filter.
mlib::M<double> resample(const mlib::M<double>& x, const mlib::M<double>& p, const mlib::M<double>& q);
mlib::M<double> resample(const mlib::M<double>& x, const mlib::M<double>& p, const mlib::M<double>& q,
                         const mlib::M<double>& N);
mlib::M<double> resample(const mlib::M<double>& x, const mlib::M<double>& p, const mlib::M<double>& q,
                         const mlib::M<double>& N, const mlib::M<double>& beta_);
mlib::M<double> resample(const mlib::M<double>& x, const mlib::M<double>& p, const mlib::M<double>& q,
                         const mlib::M<double>& N, const mlib::M<double>& beta_, mlib::M<double>& h);
