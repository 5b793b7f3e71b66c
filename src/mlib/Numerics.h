#pragma once
// Special functions, rational approximation and the normal random generator.
#include <string>

#include "mlib/M.h"

namespace mlib {

// The modified Bessel function of the first kind I_nu(x) for real orders and real x, element
// by element: nu and x of the same size, either of them a scalar, or nu a row and x a
// column (a table of length(x) rows by length(nu) columns). A negative x with a non-integer
// order gives the principal value exp(i pi nu) I_nu(|x|), complex. Power series for small x,
// the asymptotic expansion for large x; relative accuracy about 1e-15. Complex x raises
// MatrixError.
M<double> besseli(const M<double>& nu, const M<double>& x);

// sin(pi x) / (pi x) element by element, 1 at x = 0; complex x allowed.
M<double> sinc(const M<double>& x);

// [n, d] = rat(x, tol): continued-fraction approximations n ./ d of the elements of x with
// abs(x - n ./ d) < tol, d > 0; Inf gives 1/0 (and -Inf -1/0), NaN gives NaN/1. The default
// tol is 1e-6 * norm(x(:), 1) over the finite elements. Complex x raises MatrixError.
M<double> rat(const M<double>& x, M<double>& d);
M<double> rat(const M<double>& x, const M<double>& tol, M<double>& d);

// Normally distributed pseudo-random numbers (mean 0, variance 1). The generator is our own
// (xoshiro256** with the polar method and a logarithm of our own), so the draws are the same
// on every machine and compiler. It starts as after randn("state", 0).
//   randn()          one draw
//   randn(n)         n x n draws; n = [rows cols] gives that size
//   randn(m, n)      m x n draws (filled by columns)
//   randn("state", s) or randn("seed", s): restarts the generator from the non-negative
//                    integer s (the same draws follow every restart with the same s); returns
//                    the empty matrix. The option may also be given as a text matrix (TM).
// The generator is shared by all threads; each call draws under a lock.
M<double> randn();
M<double> randn(const M<double>& n);
M<double> randn(const M<double>& m, const M<double>& n);
M<double> randn(const char* option, const M<double>& value);
M<double> randn(const std::string& option, const M<double>& value);

}  // namespace mlib
