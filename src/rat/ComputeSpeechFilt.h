#pragma once
// A recursive filter shaped like a long-term speech spectrum: the emphasis filter of the speech
// excitations.
#include "mlib/M.h"

// [b, a] = ComputeSpeechFilt(fs, type_)
//
// type_ 0: the STI/RASTI speech spectrum, 1: the male spectrum of the revised STI, 2: the female
// one (another type raises MatrixError). A cascade of first-order shelves and one second-order
// peak with an overall gain; b and a are rows in ascending powers of z^-1 with a(1) = 1, of 6, 5
// and 7 coefficients for the three types. A design with a pole on or outside the unit circle
// comes back as NaN coefficients (at sampling rates above about 3.1 kHz it never does).
mlib::M<double> ComputeSpeechFilt(const mlib::M<double>& fs, const mlib::M<double>& type_, mlib::M<double>& a);
