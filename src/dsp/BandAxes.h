#pragma once
// Smoothing bands laid over the bin frequencies of a spectrum. Each function returns the band
// centre frequencies (a row) and, through fli and fhi (rows of the same length), the index
// (from 1, as doubles) of the first and the last bin of each band; a band covers fli(i) to
// fhi(i), both included.
//
// f: the bin frequencies in Hz, ascending with a constant spacing f(2) - f(1), usually from
// 0 Hz; read by linear index, so a row or a column.
#include "mlib/M.h"

// Bands BW Hz wide whose centres lie BW / PperBW apart, the first centred at BW / 2, the last
// not above EndFreq (lowered so that the last band ends within the spectrum). A bin on a band
// edge belongs to neither neighbour.
mlib::M<double> lin_fr(const mlib::M<double>& f, const mlib::M<double>& PperBW, const mlib::M<double>& BW,
                       const mlib::M<double>& EndFreq, mlib::M<double>& fli, mlib::M<double>& fhi);

// Bands 1/L octave wide with M_ centres per 1/L octave, StartFreq * 2^(k / (M_ L)), from
// StartFreq (at most 0: the resolution) up to EndFreq (below StartFreq or above the last bin:
// the last bin). bAutoStop equal to 1 keeps every bin below the first band at least two bins
// wide as a band of its own. bOnlyFLog equal to 1 gives the centres alone (fli, fhi empty).
// All three outputs are empty for an empty spectrum or a StartFreq above the last bin.
mlib::M<double> log_fr(const mlib::M<double>& f, const mlib::M<double>& M_, const mlib::M<double>& L,
                       const mlib::M<double>& StartFreq, const mlib::M<double>& EndFreq,
                       const mlib::M<double>& bAutoStop, const mlib::M<double>& bOnlyFLog, mlib::M<double>& fli,
                       mlib::M<double>& fhi);
mlib::M<double> log_fr(const mlib::M<double>& f, const mlib::M<double>& M_, const mlib::M<double>& L,
                       const mlib::M<double>& StartFreq, const mlib::M<double>& EndFreq,
                       const mlib::M<double>& bAutoStop, const mlib::M<double>& bOnlyFLog);

// 1/L-octave bands around the centres fc (a row). Returns fc without the bands from the first
// one whose upper edge reaches the last bin. A bin on a lower edge belongs to the band; bands
// are then made contiguous (neither sharing a bin nor leaving one out). A 0 Hz first bin never
// belongs to a band.
mlib::M<double> octband(const mlib::M<double>& f, const mlib::M<double>& L, const mlib::M<double>& fc,
                        mlib::M<double>& fli, mlib::M<double>& fhi);
