#pragma once
// Bank of fractional-octave Butterworth band-pass filters, one per centre frequency.
#include "mlib/M.h"

namespace skardel {

// fs: sampling rate in Hz; fc: centre frequencies in Hz (a vector; 0 asks for a band that
// passes the signal unchanged); frac: bandwidth in octaves; fb_order: order of each band-pass
// (an odd order is raised to the next even one).
// Returns b and sets a: one row of fb_order + 1 coefficients per element of fc, in the order
// filter() takes them. A band whose design is not finite or whose denominator has a root on or
// outside the unit circle has NaN in every element of both rows, so filtering with it gives NaN.
// Band edges are not checked: an upper edge at or above half the sampling rate is designed
// as it comes (the caller drops such bands first).
mlib::M<double> desoctfb(const mlib::M<double>& fs, const mlib::M<double>& fc, const mlib::M<double>& frac,
                         const mlib::M<double>& fb_order, mlib::M<double>& a);

}  // namespace skardel
