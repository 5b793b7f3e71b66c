#pragma once
// One-dimensional interpolation of M<double>: the cubic spline and interp1.
#include <string>

#include "mlib/M.h"

namespace mlib {

// yi = spline(x, y, xi): the cubic spline with not-a-knot end conditions through the points
// (x, y), evaluated at xi; yi has the shape of xi. Beyond the data the end pieces go on, so the
// spline extrapolates. x: at least 2 distinct values in any order (2 points give the line,
// 3 the parabola); y: a vector as long as x, real or complex.
M<double> spline(const M<double>& x, const M<double>& y, const M<double>& xi);

// yi = interp1(x, y, xi, method): interpolation of y(x) at xi with the method "linear" (the
// default) or "spline" (the spline above); NaN wherever xi lies outside x. x: at least 2 values
// in any order (for "linear", repeated values make a jump, the right-hand value counting at the
// jump). y: a vector as long as x, giving yi of the shape of xi, or a matrix with one column
// per data set and a row per x, giving one column per data set with a row per element of xi.
M<double> interp1(const M<double>& x, const M<double>& y, const M<double>& xi);
M<double> interp1(const M<double>& x, const M<double>& y, const M<double>& xi, const M<double>& method);
M<double> interp1(const M<double>& x, const M<double>& y, const M<double>& xi, const std::string& method);

}  // namespace mlib
