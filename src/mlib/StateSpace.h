#pragma once
// Linear time-invariant systems: conversions between transfer functions, zeros-poles-gain
// and state-space models (a, b, c, d), and the checks of their arguments.
#include "mlib/M.h"

namespace mlib {

// [a, b, c, d] = tf2ss(num, den): controller canonical form. den is a vector (leading zeros
// are dropped); each row of num is the numerator of one output. A numerator longer than
// the denominator must start with zeros, which are dropped; otherwise MatrixError. The
// model is normalised so that den(1) = 1: a = [-den(2:n); eye(n-2, n-1)], b = eye(n-1, 1),
// c = num(:, 2:n) - num(:, 1) * den(2:n), d = num(:, 1), num padded in front to length n.
M<double> tf2ss(const M<double>& num, const M<double>& den, M<double>& b, M<double>& c, M<double>& d);

// [a, b, c, d] = zp2ss(z, p, k): a real state-space model of the single-input system
// k * prod(s - z) / prod(s - p), built as a cascade of first- and second-order sections
// (each pair of complex-conjugate poles or zeros in one section, scaled for balance).
// Zeros and poles at infinity are dropped. Complex values must come in conjugate pairs and
// there may be no more zeros than poles; otherwise MatrixError. A matrix z with several
// columns gives one output per column, with the gains in the vector k.
M<double> zp2ss(const M<double>& z, const M<double>& p, const M<double>& k, M<double>& b, M<double>& c,
                M<double>& d);

// [z, p, k] = ss2zp(a, b, c, d, iu): zeros, poles and gain of the transfer function from input
// iu (default 1) to each output. The zeros are the finite transmission zeros of each output's
// single-input single-output system (found by deflating its infinite zeros), one column per
// output, padded with Inf where an output has fewer zeros; p = eig(a) (a column); k holds the
// gain of each output (a column). Models whose sizes do not fit, or iu out of range, raise
// MatrixError. Only real models are accepted.
M<double> ss2zp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                const M<double>& iu, M<double>& p, M<double>& k);
M<double> ss2zp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, M<double>& p,
                M<double>& k);

// The size check of a state-space model: an empty matrix when a, b, c and d fit together,
// otherwise the text (a row of character codes) of the first fault found:
// "The A matrix must be square.", "The A and B matrices must have the same number of rows.",
// "The A and C matrices must have the same number of columns.",
// "The C and D matrices must have the same number of rows.",
// "The B and D matrices must have the same number of columns.".
// Empty b, c or d matrices stand for zero matrices of the fitting size; the second form also
// gives back the four matrices to go on with, with those empty ones so sized.
M<double> abcdchk(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d);
M<double> abcdchk(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, M<double>& ao,
                  M<double>& bo, M<double>& co, M<double>& dout);

// The argument count check: "Not enough input arguments." when n < low, "Too many input
// arguments." when n > high (as a row of character codes), otherwise an empty matrix.
M<double> nargchk(const M<double>& low, const M<double>& high, const M<double>& n);

}  // namespace mlib
