#pragma once
// The FFT window family: symmetric window columns (n x 1), the selector by window type that can
// also give the falling half of a window, and the sizing from a sample range.
//
// Window types, in the order of the program's window list: 0 rectangular, 1 4-term
// Blackman-Harris, 2 Hann with zero end points (cosine), 3 Hamming, 4 Kaiser with beta 6.
#include "mlib/M.h"

// The window of type WindowType and length n; with bHalf equal to 1, the elements n + 1 to 2n
// of the window of length 2n (from just after its centre down to its end). Another type gives
// the empty matrix.
mlib::M<double> FFTWindow(const mlib::M<double>& n, const mlib::M<double>& bHalf, const mlib::M<double>& WindowType);

// w = FFTWindow(last - first + 1, half, type) for types 0 to 4 (true); false for a larger type,
// leaving w as it was.
bool ComputeFFTWindow(mlib::M<double>& w, unsigned type, int first, int last, bool half);

// 0.35875 - 0.48829 cos(a k) + 0.14128 cos(2 a k) - 0.01168 cos(3 a k), a = 2 pi / (n - 1).
mlib::M<double> blackmanharris(const mlib::M<double>& n);
// 0.5 - 0.5 cos(2 pi k / (n - 1)): zero at both ends.
mlib::M<double> cosine(const mlib::M<double>& n);
// 0.54 - 0.46 cos(2 pi k / (n - 1)); hamming(1) is 0.08; n below 1 raises
// "N must be greater than 0.".
mlib::M<double> hamming(const mlib::M<double>& n);
// 0.5 (1 - cos(2 pi (k + 1) / (n + 1))): no zero end points.
mlib::M<double> hanning(const mlib::M<double>& n);
// I0(beta sqrt(1 - (2k/(n-1) - 1)^2)) / I0(beta), built from the centre outwards.
mlib::M<double> kaiser(const mlib::M<double>& n, const mlib::M<double>& beta_);

// Point k (0 .. n - 1) of the window of length n above, for callers that want a long window's
// points where they use them rather than as one column: the same values as the columns'.
double blackmanharrisPoint(double n, int k);
double hammingPoint(double n, int k);
double hanningPoint(double n, int k);
