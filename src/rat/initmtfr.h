#pragma once
// The modulation-frequency grid of the RASTI 2 kHz band.
#include "mlib/M.h"

// [fcRASTIi, FMR2in, dFMr, MTFR] = initmtfr(FC, FCRASTI, f, FMR2, DFM)
//
//   FC       analysis band centres; FCRASTI the RASTI bands ([500 2000])
//   f, DFM   the bin frequencies and spacing of initmtf; FMR2 the 2 kHz modulation frequencies
//
//   returns fcRASTIi  the indices into FC equal to FCRASTI(2) (empty when there is none)
//   FMR2in            per modulation frequency the last bin at or below it
//   dFMr              column: its fractional position between bins FMR2in and FMR2in + 1
//   MTFR              1 x length(FMR2) of NaN
mlib::M<double> initmtfr(const mlib::M<double>& FC, const mlib::M<double>& FCRASTI, const mlib::M<double>& f,
                         const mlib::M<double>& FMR2, const mlib::M<double>& DFM, mlib::M<double>& FMR2in,
                         mlib::M<double>& dFMr, mlib::M<double>& MTFR);
