#pragma once
// Fractional-octave banks of Butterworth band-pass filters. A band of centre fc and width frac
// octaves has the edges fc / 2^(frac/2) and fc * 2^(frac/2); fc is its geometric centre.
#include "mlib/M.h"

// Whether every root of the denominator den lies inside the unit circle (a filter with it is
// stable); a denominator with a coefficient that is not finite is unstable.
bool isStableDenominator(const mlib::M<double>& den);

// [b, a] = desoctfb(fs, fc, frac, fb_order): one band-pass filter of order fb_order (an odd
// order is raised to the next even one) per centre frequency of fc (Hz), as rows of b and a
// with fb_order + 1 coefficients. A band whose design has a pole on or outside the unit circle,
// or a gain that is not finite, comes back as a row of NaN in both; a centre frequency of 0, or an empty fc (which still
// gives one row), gives the pass-through row b = a = [1 0 ... 0]. The edges are not checked
// against half the sampling rate here.
mlib::M<double> desoctfb(const mlib::M<double>& fs, const mlib::M<double>& fc, const mlib::M<double>& frac,
                         const mlib::M<double>& fb_order, mlib::M<double>& a);

// [b, a, error_] = BPFilterCoeffs(fs, FC, OctDiv, FB_ORDER): the bank of desoctfb for the
// band-filtering of time data, with an error code: 0 success, 1 the upper edge of some band
// lies above fs/2 (nothing is designed; b and a are empty), 2 no usable filter (the design is
// empty or its first band unstable). Unstable later bands come back as NaN rows with code 0.
mlib::M<double> BPFilterCoeffs(const mlib::M<double>& fs, const mlib::M<double>& FC, const mlib::M<double>& OctDiv,
                               const mlib::M<double>& FB_ORDER, mlib::M<double>& a, mlib::M<double>& error_);
