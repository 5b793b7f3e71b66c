#pragma once
// Backward-integrated (Schroeder) decay curve of one band, truncated where the decay sinks
// into the background noise, optionally with the energy of the cut-off tail added.
#include "mlib/M.h"

namespace skardel {

// r: the squared band-filtered response (energy per sample), a vector; fs: sampling rate in Hz;
// decopt: 0 integrates the whole response without searching the noise floor, 1 truncates at
// the found point, any other value truncates and adds the energy of an exponential tail;
// first: 1-based start sample of the response; lfflag: true for bands below 125 Hz (longer,
// coarser intervals in the search).
//
// Returns d, the decay curve in dB (a column of limit - first + 1 values, d(1) = 0), and sets
// limit (the 1-based truncation sample), rest (the tail energy, 0 without a tail, else at
// least eps), restt (the tail's energy weighted with time in s) and etot (the energy from first
// to limit plus rest). When no usable decay is found (noise less than 10 dB below the strongest
// interval, no interval length that works, no interval below the noise margin, a truncation
// point before sample 1 or before first) all five results are NaN (d the scalar NaN).
mlib::M<double> decay(const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& decopt,
                      const mlib::M<double>& first, const mlib::M<double>& lfflag, mlib::M<double>& limit,
                      mlib::M<double>& rest, mlib::M<double>& restt, mlib::M<double>& etot);
// The same without restt and etot.
mlib::M<double> decay(const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& decopt,
                      const mlib::M<double>& first, const mlib::M<double>& lfflag, mlib::M<double>& limit,
                      mlib::M<double>& rest);

// The same in two steps, for a caller that still reads r between them and needs no copy of it
// afterwards: decayLimits finds limit, rest and restt as decay sets them (all NaN where decay
// gives NaN); decayCurveInPlace then turns r itself into the curve decay returns (r is left
// empty) and sets etot. Given limits that decay would not have found, it returns the scalar NaN.
struct DecayLimits {
    double limit, rest, restt;
};
DecayLimits decayLimits(const mlib::M<double>& r, double fs, double decopt, double first, bool lfflag);
mlib::M<double> decayCurveInPlace(mlib::M<double>&& r, double first, const DecayLimits& limits, double& etot);
// The last value of the curve decayCurveInPlace makes, the level at the truncation point, for a
// caller that needs no more of it: the same sums, read-only, and two logarithms instead of one
// per sample. NaN where decayCurveInPlace gives the scalar NaN.
double decayCurveEnd(const mlib::M<double>& r, double first, const DecayLimits& limits);

}  // namespace skardel
