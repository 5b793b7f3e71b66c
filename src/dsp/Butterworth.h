#pragma once
// Butterworth IIR design: low-pass, band-pass, high-pass and band-stop filters, digital (the
// default) or analog, as a transfer function, as zeros, poles and gain, or as a state-space
// model. The design runs through the analog prototype, the prototype frequency transforms and
// the bilinear transform; the zeros and the numerator are then replaced by exact ones, since
// the state-space route leaves them only roughly where they belong.
//
// Options are a list of up to two words: a type word ("low", "bandpass", "high", "stop") and a
// domain word ("s" analog, "z" digital) which, when given, comes last; case does not matter.
// Digital edge frequencies are fractions of half the sampling rate; analog ones are angular
// frequencies. Faults of the arguments raise MatrixError with the texts of iirchk.
#include "mlib/M.h"

// [num, den] = butter(n, Wn, options): coefficient rows in descending powers, den(1) = 1.
mlib::M<double> butter(const mlib::M<double>& n, const mlib::M<double>& Wn,
                       const mlib::M<mlib::M<double>>& options, mlib::M<double>& den);
// [z, p, k] = butter(n, Wn, options): zeros and poles as columns, the gain as a scalar.
mlib::M<double> butter(const mlib::M<double>& n, const mlib::M<double>& Wn,
                       const mlib::M<mlib::M<double>>& options, mlib::M<double>& p, mlib::M<double>& k);
// [a, b, c, d] = butter(n, Wn, options): a real state-space model of order n (2n for band
// filters).
mlib::M<double> butter(const mlib::M<double>& n, const mlib::M<double>& Wn,
                       const mlib::M<mlib::M<double>>& options, mlib::M<double>& b, mlib::M<double>& c,
                       mlib::M<double>& d);

// The argument check of the IIR designs: returns the filter type (1 low-pass, 2 band-pass,
// 3 high-pass, 4 band-stop) and sets analog (0 or 1) and errStr, a text that is empty when
// the arguments are valid. After a fault, the type and the domain hold what had been set.
mlib::M<double> iirchk(const mlib::M<double>& Wn, const mlib::M<mlib::M<double>>& options,
                       mlib::M<double>& analog, mlib::M<double>& errStr);

// [z, p, k] = buttap(n): the analog Butterworth low-pass prototype with cut-off 1 rad/s; no
// zeros, the poles in conjugate pairs (the real pole -1 last for odd n), real gain.
mlib::M<double> buttap(const mlib::M<double>& n, mlib::M<double>& p, mlib::M<double>& k);

// The exact zeros of a designed filter (a column), from its type, order, centre or cut-off
// frequency (prewarped for a digital filter), bandwidth and domain.
mlib::M<double> ButterZeros(const mlib::M<double>& btype, const mlib::M<double>& n, const mlib::M<double>& Wn,
                            const mlib::M<double>& Bw, const mlib::M<double>& analog);

// The exact numerator row for the denominator den, scaled so that the gain is 1 at one reference
// frequency (zero frequency, the centre, or half the sampling rate).
mlib::M<double> ButterNumerator(const mlib::M<double>& btype, const mlib::M<double>& n, const mlib::M<double>& Wn,
                                const mlib::M<double>& Bw, const mlib::M<double>& analog,
                                const mlib::M<double>& den);

// sum of c(q) e^(-jw(q-1)): the polynomial c in descending powers of the delay operator at the
// frequency w (radians per sample), in double-double arithmetic. The sum of the coefficients
// can exceed the value by many orders of magnitude near a cluster of poles (narrow low bands),
// where a plain sum keeps no correct digit; the coefficients as stored are what the filter runs,
// so they are evaluated, not the roots they were made from.
mlib::cplx DelayPolynomialAt(const mlib::M<double>& c, double w);

// The real numerator scale that gives a response of magnitude 1 from ratio = den / num at the
// reference frequency: |ratio|, with the sign of its real part.
double UnitGainScale(mlib::cplx ratio);
