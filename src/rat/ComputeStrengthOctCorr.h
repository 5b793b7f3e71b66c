#pragma once
// Reference energy of a loudspeaker per octave band, scaled to a source distance of 10 m: the
// kernel of the strength (G) calibration.
#include "mlib/M.h"

// ComputeStrengthOctCorr(r, fs, refenergyoptions, levelDb, searchAboveLevel, autoDetect,
//                        Eref, FC, errcode)
//
//   r                 the impulse response, one column (pressure in any scale)
//   fs                sampling frequency in Hz
//   refenergyoptions  [win, temperature (deg C), srdist (m)]: win 0 the whole response, 1 a
//                     rectangular 50 ms direct-sound window, 2 a falling half-Hamming 5 ms one
//                     (another value raises MatrixError); srdist 0 takes the distance from the
//                     arrival time of the direct sound
//   levelDb, searchAboveLevel, autoDetect: the start detection's settings (findstart)
//
//   Eref     row, per octave band the sum of the squared band-filtered samples at 10 m
//   FC       the band centre frequencies of the octave bank
//   errcode  0, or 1 when the start of the response was not found (Eref then all NaN)
//
// A direct-sound window that runs past the end of r raises MatrixError.
void ComputeStrengthOctCorr(const mlib::M<double>& r, const mlib::M<double>& fs,
                            const mlib::M<double>& refenergyoptions, double levelDb, bool searchAboveLevel,
                            bool autoDetect, mlib::M<double>& Eref, mlib::M<double>& FC, mlib::M<double>& errcode);
