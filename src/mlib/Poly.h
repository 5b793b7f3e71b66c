#pragma once
// Polynomials as rows of coefficients in descending powers.
#include "mlib/M.h"

namespace mlib {

// poly(r) of a vector of roots: the monic polynomial with those roots, a row of
// length(r) + 1. poly(a) of a square matrix: its characteristic polynomial (from eig).
// poly([]) is 1. The result is real for a real input and for complex roots that come in
// exact conjugate pairs; otherwise complex.
M<double> poly(const M<double>& x);

// The roots of the polynomial p (a vector), as a column: the eigenvalues of its companion
// matrix after leading zeros are stripped; each trailing zero adds a root at 0. A constant
// gives a 0 x 1 column, all zeros or the empty matrix an empty matrix. Inf or NaN
// coefficients and matrices raise MatrixError.
M<double> roots(const M<double>& p);

// The polynomial p evaluated at every element of x (Horner's scheme); the result has the
// shape of x. An empty p gives zeros.
M<double> polyval(const M<double>& p, const M<double>& x);

}  // namespace mlib
