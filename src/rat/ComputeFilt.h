#pragma once
// The band-pass filter banks of the room-acoustic bands.
#include "mlib/M.h"

// [b, a, FC] = ComputeFilt(fs, bandwidth)
//
// bandwidth: 0 octave bands 62.5 ... 16000 Hz, 1 "Low-Mid-High" (176.8, 707.1, 2828.4 Hz, two
// octaves each), 3 one-third-octave bands 40 ... 10000 Hz, any other value (2, broadband) a single
// pass-through band with FC = 0.
//
// b and a hold one row of 7 coefficients per band (sixth-order Butterworth band-pass, a(1) = 1),
// FC the row of centre frequencies kept, ascending. Bands whose upper edge would reach half the
// sampling rate are left out; a band whose sixth-order design is unstable comes back as a
// fourth-order one (two trailing zero coefficients), or is left out when that is unstable too.
// So callers take the band count from FC. When every band is left out, FC is empty and b, a hold
// one pass-through row.
mlib::M<double> ComputeFilt(const mlib::M<double>& fs, const mlib::M<double>& bandwidth, mlib::M<double>& a,
                            mlib::M<double>& FC);
