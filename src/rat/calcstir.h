#pragma once
// Speech transmission indices (IEC 60268-16) from a modulation transfer matrix: the classic STI
// and the revised STIr for male and female speech, with the background-noise, auditory masking
// and reception-threshold corrections.
#include "mlib/M.h"

// [MTI, STI, MTF, MTF_noise, MTIr, MTFr, stiwarnmsg] = calcstir(MTF, noptions, roptions)
//
//   MTF       7 x fmlen modulation transfer values (rows the octave bands 125 Hz ... 8 kHz,
//             ascending; the weight tables fix the band count at 7, another count is an error)
//   noptions  [ncorrflag, 7 speech levels (dB), 7 noise levels (dB), mtfrflag]; ncorrflag
//             0 no noise influence, 1 levels from this row, 2 levels from the measured energies;
//             any other value counts as 0. mtfrflag is not used here.
//   roptions  [revcflag, calibration flag, 7 measured band energies (used with ncorrflag 2)]
//
//   returns MTI   7 x 1 indices of the noise-corrected matrix
//   STI           1 x 3 [STI, STIr male, STIr female], NaN where not computed (STIr needs
//                 revcflag, and with ncorrflag 2 also a calibrated measurement)
//   MTFout        the matrix after the noise correction (ncorrflag 1 only)
//   MTF_noise     1 x 7 noise-correction factors (ones unless ncorrflag is 1)
//   MTIr          7 x 1 indices of the masking-corrected matrix; empty when revcflag is 0
//   MTFr          the masking- and threshold-corrected matrix (MTFout when ncorrflag is 0)
//   stiwarnmsg    1 when a speech level is at or below 0 dB or at or above 120 dB, else empty
//
// Option rows too short for what they must hold raise MatrixError.
mlib::M<double> calcstir(const mlib::M<double>& MTF, const mlib::M<double>& noptions,
                         const mlib::M<double>& roptions, mlib::M<double>& STI, mlib::M<double>& MTFout,
                         mlib::M<double>& MTF_noise, mlib::M<double>& MTIr, mlib::M<double>& MTFr,
                         mlib::M<double>& stiwarnmsg);
