#pragma once
// Loudness of a stationary sound from its third-octave spectrum by Zwicker's method, as the
// calculation program of DIN 45631 (1991) / ISO 532 B computes it.
#include "mlib/M.h"

// LT: 28 third-octave band levels in dB re 20 uPa, 25 Hz ... 12.5 kHz, read by linear index
// (row or column; elements after the 28th are ignored; fewer raise MatrixError).
// MS: the sound field as text; a first character "D" or "d" selects the diffuse field, anything
// else (also an empty text) the free field.
// Returns the total loudness N in sone (rounded half up to 3 decimals up to 16 sone, 2 above).
// NS: 1 x 240 specific loudness in sone/Bark, element k at k/10 Bark, not rounded.
// err: always 0.
// A band at -Inf or NaN adds no loudness.
mlib::M<double> DIN45631(const mlib::M<double>& LT, const mlib::M<double>& MS);
mlib::M<double> DIN45631(const mlib::M<double>& LT, const mlib::M<double>& MS, mlib::M<double>& NS);
mlib::M<double> DIN45631(const mlib::M<double>& LT, const mlib::M<double>& MS, mlib::M<double>& NS,
                         mlib::M<double>& err);
