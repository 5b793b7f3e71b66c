#pragma once
// Element-wise functions of M<double>. Each keeps the shape of its argument; a complex
// argument is handled wherever the function has a complex meaning, and a real argument
// outside a function's real domain (sqrt or log of a negative number, asin of 2) gives the
// complex result. Results whose imaginary parts are all zero come back real.
//
// Under `using namespace mlib;` a call with a plain double still picks the C library's
// function (sqrt(-1.0) is NaN there): pass an M<double> to get these semantics.
#include "mlib/M.h"

namespace mlib {

// ---- complex parts ---------------------------------------------------------------------------
M<double> abs(const M<double>& x);
M<double> angle(const M<double>& x);   // atan2(imag, real); -0 gives pi as atan2 does
M<double> conj(const M<double>& x);
M<double> real(const M<double>& x);
M<double> imag(const M<double>& x);

// ---- powers, exponentials, logarithms ---------------------------------------------------------
M<double> msqrt(const M<double>& x);
M<double> sqrt(const M<double>& x);    // same as msqrt
M<double> exp(const M<double>& x);
M<double> log(const M<double>& x);     // log(0) = -Inf; log(-1) = i*pi
M<double> log10(const M<double>& x);
M<double> log2(const M<double>& x);

// ---- trigonometric and hyperbolic --------------------------------------------------------------
M<double> sin(const M<double>& x);
M<double> cos(const M<double>& x);
M<double> tan(const M<double>& x);
M<double> asin(const M<double>& x);
M<double> acos(const M<double>& x);
M<double> atan(const M<double>& x);
M<double> atan2(const M<double>& y, const M<double>& x);   // real only; scalar expansion
M<double> sinh(const M<double>& x);
M<double> cosh(const M<double>& x);
M<double> tanh(const M<double>& x);

// ---- rounding and remainders -------------------------------------------------------------------
M<double> round(const M<double>& x);   // halves away from zero
M<double> fix(const M<double>& x);     // towards zero
M<double> floor(const M<double>& x);
M<double> ceil(const M<double>& x);
// rem(x, y) = x - fix(x./y).*y, sign of x; rem(x, 0) is NaN.
M<double> rem(const M<double>& x, const M<double>& y);
// mod(x, y) = x - floor(x./y).*y, sign of y (floored); mod(x, 0) is x.
// For a non-integer y, a quotient within eps of an integer counts as that integer, so
// mod(0.3, 0.1) is 0 and not 0.1 less a rounding error. Real arguments only.
M<double> mod(const M<double>& x, const M<double>& y);
M<double> sign(const M<double>& x);    // -1, 0, 1 (NaN stays NaN); x./abs(x) for complex

// ---- tests (logical results) --------------------------------------------------------------------
M<double> isnan(const M<double>& x);     // either part NaN
M<double> isinf(const M<double>& x);     // either part infinite
M<double> isfinite(const M<double>& x);  // both parts finite
M<double> finite(const M<double>& x);    // same as isfinite

}  // namespace mlib
