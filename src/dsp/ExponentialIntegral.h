#pragma once
// The exponential integral E1 and the sine integral Si, element by element, for the 1/f^2
// weighting of least-squares differentiators.
#include "mlib/M.h"

// y = expint(x): E1(x), the integral of exp(-t)/t from x to infinity, for real or complex x,
// by a power series near the origin and a continued fraction elsewhere (the regions split by a
// polynomial in the real part). A negative real x gives a complex result with imaginary part
// -pi; expint(0) is Inf. y has the shape of x.
mlib::M<double> expint(const mlib::M<double>& x);

// y = FirlsSineIntegral(x): Si(x), the integral of sin(t)/t from 0 to x, for real x, from
// pi/2 + imag(E1(i x)); odd in x, 0 at 0, tending to pi/2.
mlib::M<double> FirlsSineIntegral(const mlib::M<double>& x);
