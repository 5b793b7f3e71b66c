#pragma once
// Pre- and de-emphasis: an IIR filter H = B/A shapes the played excitation (pre-emphasis) and
// its inverse A/B can take the shaping out of a computed impulse response (de-emphasis). The
// settings choose the filter: 0-2 speech weighting, 3 pink, 4 user-defined, 5 from a file.
#include "mlib/M.h"

class CWnd;

// The filter of the selected emphasis type at the measurement sampling rate: denominator A and
// numerator B. False when it cannot be had (its owner's or the file reader's message shown).
bool GetEmphasisFilter(mlib::M<double>& A, mlib::M<double>& B);

// The emphasis file of the measure bar: two columns, A then B. False after "Could not read the
// emphasis file %s" or "No elements can be read from the emphasis file %s" (caption "Tavelo
// Error").
bool ReadEmphasisFile(mlib::M<double>& A, mlib::M<double>& B);

// Filters x as one period of a periodic signal: the last PadLen samples are put in front and the
// first PadLen behind (taken periodically, so any length of x works), the padded signal is
// filtered by b/a from rest and the middle nx samples returned, in x's orientation. The result
// is the steady-state periodic response.
mlib::M<double> FilterPrePostPad(const mlib::M<double>& b, const mlib::M<double>& a, const mlib::M<double>& x,
                                 int PadLen);

// Pre-emphasis of the run state's excitation (any excitation type) with H = B/A; keeps the
// unfiltered copy when the deconvolution reference needs it. False after a message (the
// excitation unchanged) when the filter cannot be had, has more coefficients than the period or
// raises the peak above full scale.
bool ComputeFilteredMLS(CWnd* owner);

// Forward emphasis of count samples in place. False (after the coefficient-count message) when
// the filter has more coefficients than the run's period.
bool FilterWithEmphasis(double* data, int count, const mlib::M<double>& A, const mlib::M<double>& B);

// The RMS of x after a band-pass of frac octaves around fc of the given order (frac <= 0: no
// filter), without the first skip - 1 and the last skip samples. skip below 1 counts as 1;
// NaN when nothing is left. The distortion plot and the level calibration measure with it.
double BandRmsLevel(mlib::M<double> x, double fs, double fc, double frac, int order, int skip);
