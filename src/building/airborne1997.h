#pragma once
// Airborne sound insulation between two rooms from third-octave measurements: level difference
// with background-noise correction and normalisation (ISO 140-4), single-number ratings with
// spectrum adaptation terms (ISO 717-1).
#include "mlib/M.h"

// Inputs: L1, L2, B2, T2 with 21 elements each (50 ... 5000 Hz, read by linear index): sending
// and receiving room levels, background level (dB), receiving room reverberation time (s);
// S specimen area (m^2), V receiving room volume (m^3), T0 reference reverberation time (s);
// Pp the quantity whose curves come back in Ldiff/Lref: 0 R', 1 D, 2 Dn, 3 DnT.
//
// Outputs (all always set; rows):
//   f_corr, f_ignore  bands (Hz) corrected for background noise / too noisy to correct
//   f                 the 21 band frequencies
//   Ldiff             the chosen curve (1 x 21), empty for another Pp
//   f_ref, Lref       the 16 rating bands 100 ... 3150 Hz and the shifted reference curve there,
//                     empty for another Pp
//   Rw, dRmax         R'w and the largest unfavourable deviation of R' (rounded, 0 when none)
//   Dw, Dnw, DnTw     the other weighted ratings
//   CRw               C, Ctr, C50-3150, C50-5000, C100-5000, Ctr,50-3150, Ctr,50-5000, Ctr,100-5000
//   CDnTw             C, Ctr of DnT,w
// A quantity none of whose rating bands can become unfavourable, or with a band at -Inf (for
// example S, V, T0 or a reverberation time of 0, or an all-NaN curve), has no rating: its rating,
// its shifted reference curve and its adaptation terms are NaN.
// With a band count other than 21 it displays "Data set is not in desired range (50-5000 Hz)!",
// sets every rating and term to a single NaN and the curves empty.
// The progress lines go to the runtime's display. Returns an empty matrix.
mlib::M<double> airborne1997(const mlib::M<double>& L1, const mlib::M<double>& L2, const mlib::M<double>& B2,
                             const mlib::M<double>& T2, const mlib::M<double>& S, const mlib::M<double>& V,
                             const mlib::M<double>& T0, const mlib::M<double>& Pp, mlib::M<double>& f_corr,
                             mlib::M<double>& f_ignore, mlib::M<double>& f, mlib::M<double>& Ldiff,
                             mlib::M<double>& f_ref, mlib::M<double>& Lref, mlib::M<double>& Rw,
                             mlib::M<double>& dRmax, mlib::M<double>& Dw, mlib::M<double>& Dnw,
                             mlib::M<double>& DnTw, mlib::M<double>& CRw, mlib::M<double>& CDnTw);
