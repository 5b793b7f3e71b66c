#pragma once
// The digital Butterworth band-pass of the fractional-octave filter banks.
#include "mlib/M.h"

// [num, den] = bpbutter(n, Wn): a band-pass of order 2n from the low-pass prototype of order
// n, for the band edges Wn = [W1 W2] (0 < W1 < W2 < 1, fractions of half the sampling rate).
// num and den are rows of 2n + 1 coefficients in descending powers of the delay operator,
// den(1) = 1; num has the zeros +1 and -1 n times each and the gain is 1 at the band centre
// (the digital image of the geometric centre of the prewarped edges). Wn is not validated;
// stability is not tested.
mlib::M<double> bpbutter(const mlib::M<double>& n, const mlib::M<double>& Wn, mlib::M<double>& den);

// [a, b, c, d] = BpbutterStateSpace(z, p, k): a real state-space model of k prod(s - z) /
// prod(s - p), built as a chain of first- and second-order sections from the roots ordered by
// cplxpair (a real pole heads the chain). Roots at infinity are dropped.
mlib::M<double> BpbutterStateSpace(const mlib::M<double>& z, const mlib::M<double>& p, const mlib::M<double>& k,
                                   mlib::M<double>& b, mlib::M<double>& c, mlib::M<double>& d);
