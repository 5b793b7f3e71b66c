#pragma once
// Small helpers over frequency vectors shared by the frequency-domain plots: the index range of
// a band, a response read at one frequency, the positive half of an FFT spectrum, and a
// response cut to a band. Indices are 1-based.
#include "mlib/M.h"

// first: the first index of f whose frequency is not below lo (n when all are below); last: the
// end of the run from first whose frequencies stay below hi (first when f(first + 1) >= hi).
void FreqIndexRange(int& first, int& last, mlib::M<double> f, float lo, float hi);

// y at frequency xi by a cubic spline through at most 41 points of (x, y) around xi; 0 when xi
// lies above fs / 2. Above the last element of x the spline's end piece continues.
mlib::M<double> ValueAtFrequency(const mlib::M<double>& x, const mlib::M<double>& y, const mlib::M<double>& xi,
                                 const mlib::M<double>& fs);

// H becomes its first bins from DC (from bin 2 with skipDC) up to the share fraction of the
// positive half (at least 3 bins, at most all N); f their frequencies (k - 1) fs / N, a row.
void PositiveHalfSpectrum(mlib::M<double>& H, mlib::M<double>& f, mlib::M<double> fs, bool skipDC, double fraction);
// The last bin (1-based) that PositiveHalfSpectrum keeps of N bins.
int PositiveHalfCount(int N, double fraction);
// The frequencies (k - 1) fs / N of bins k0 .. nmax, a row.
mlib::M<double> BinFrequencies(int N, double fs, int k0, int nmax);

// f is divided by divisor; then f and H keep the bins strictly between fmin and percentOfTop %
// of the highest frequency. False (f divided, H unchanged) when fmin lies above that limit.
bool TrimToFrequencyBand(mlib::M<double>& f, mlib::M<double>& H, int divisor, float fmin, float percentOfTop);
