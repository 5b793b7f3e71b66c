#pragma once
// Filtering functions of M<double>: the IIR filter, the up-sample/filter/down-sample
// operation and phase unwrapping. Each works along the first non-singleton dimension: down
// the columns of a matrix, along a row vector, which stays a row.
#include "mlib/M.h"

namespace mlib {

// y = filter(b, a, x): the direct form II transposed IIR filter b(z)/a(z), normalised by a(1),
// from a zero initial state; y has the size of x. b and a are non-empty vectors, a(1) is not
// zero. Complex coefficients and data are allowed.
M<double> filter(const M<double>& b, const M<double>& a, const M<double>& x);

// The energy (sum of squares) of filter(b, a, v) for the column v made of the len samples of x,
// each multiplied by scale and weight[k] when weight is given, followed by zeros zeros: the same
// sums as that filter's output would give, computed without holding v or the output. Real b
// and a only.
double filterEnergy(const M<double>& b, const M<double>& a, const double* x, size_t len, size_t zeros,
                    double scale = 1.0, const double* weight = nullptr);

// Up-samples each column of x by p (p - 1 zeros after every sample), filters it with the FIR
// filter h, and keeps every q-th sample starting with the first: ceil(((Lx - 1) p + Lh) / q)
// samples per column. A row vector x gives a row. p and q are positive integers.
M<double> upfirdn(const M<double>& x, const M<double>& h, const M<double>& p, const M<double>& q);

// Removes the 2 pi jumps of a phase: wherever two neighbours differ by more than tol (pi by
// default; a smaller tol acts as pi), the rest of the signal is shifted by the multiple of 2 pi
// nearest to that difference. A NaN makes the rest of its column NaN. Real x only.
M<double> unwrap(const M<double>& x);
M<double> unwrap(const M<double>& x, const M<double>& tol);

}  // namespace mlib
