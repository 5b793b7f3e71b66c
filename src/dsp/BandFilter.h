#pragma once
// Band filtering of time data: band-pass in one band or in a bank of octave, third-octave or
// fractional-octave bands; band-stop, low-pass and high-pass Butterworth filters; and applying
// a filter forward and backward in time for zero phase.
//
// The band filters report failures through an error code (0 success) instead of raising:
//   FilterBP:      1 a band's upper edge lies above Fs/2, 2 the first band's design is
//                  unstable or empty, 10 a centre frequency lies above Fs/2 or below 0;
//   FilterBSLPHP:  1 the filter frequency lies above Fs/2 or below 0, 2 the upper edge of
//                  the stop band lies above Fs/2, 3 unknown filter type, 4 no usable design
//                  (unstable, or a filter order that is not a positive even number).
#include "mlib/M.h"

// [flog, b, a, h_filt, error_] = FilterBP(h, Fs, CenterFreq, OctDiv, FilterOrder,
// nFilterType, bFilterSignal).
//   CenterFreq: one value (a single band centred there) or [lowest, highest] bounding the
//   centres of a bank: the nominal octave list (OctDiv 1), the nominal third-octave list
//   (OctDiv 1/3) or bands of OctDiv octaves from the lowest centre up. OctDiv is the band width
//   in octaves; FilterOrder the band-pass order; nFilterType is not used.
//   flog: the centres used (0 after code 10). h_filt: for a bank one row per band (NaN when
//   bFilterSignal is false), for a single band the filtered h in its shape (empty when
//   bFilterSignal is false or the design failed). Unstable bands of a bank after the first
//   come back as NaN rows of b, a and h_filt with code 0.
mlib::M<double> FilterBP(const mlib::M<double>& h, const mlib::M<double>& Fs, const mlib::M<double>& CenterFreq,
                         const mlib::M<double>& OctDiv, const mlib::M<double>& FilterOrder,
                         const mlib::M<double>& nFilterType, const mlib::M<double>& bFilterSignal,
                         mlib::M<double>& b, mlib::M<double>& a, mlib::M<double>& h_filt, mlib::M<double>& error_);

// [b, a, hOut, error_] = FilterBSLPHP(h, Fs, FilterFreq, BSOctDiv, FilterOrder, nBPBSLPHP,
// nFilterType, bFilterSignal): nBPBSLPHP 1 band-stop (centre FilterFreq, BSOctDiv octaves
// wide), 2 low-pass, 3 high-pass, each a Butterworth filter of order FilterOrder. hOut is
// filter(b, a, h) when bFilterSignal is true and the design succeeded, otherwise h unchanged
// (hOut may be the same object as h). nFilterType is not used.
mlib::M<double> FilterBSLPHP(const mlib::M<double>& h, const mlib::M<double>& Fs, const mlib::M<double>& FilterFreq,
                             const mlib::M<double>& BSOctDiv, const mlib::M<double>& FilterOrder,
                             const mlib::M<double>& nBPBSLPHP, const mlib::M<double>& nFilterType,
                             const mlib::M<double>& bFilterSignal, mlib::M<double>& a, mlib::M<double>& hOut,
                             mlib::M<double>& error_);

// Filters the vector x in place with b/a forward and then backward in time (or backward only),
// after padding 100 zeros at each end; the result keeps the length and orientation of x. With
// both passes the magnitude response applies twice and the phase cancels. This is not
// filtfilt: there is no reflection at the ends. A matrix of several columns raises MatrixError.
// Returns true.
bool ZeroPhaseFilter(const mlib::M<double>& b, const mlib::M<double>& a, mlib::M<double>& x, bool backwardOnly);
