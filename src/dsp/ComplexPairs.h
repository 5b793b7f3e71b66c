#pragma once
// Ordering of the roots of a real polynomial into complex-conjugate pairs.
#include "mlib/M.h"

// z = cplxpair(x, tol): each column of x reordered so that the complex-conjugate pairs come
// first, group by group in ascending real part and within a group by descending imaginary part,
// each pair as (negative imaginary part, positive) with both members exact conjugates; the real
// values (|imag| <= tol |x|) fill the bottom in ascending order. tol is relative; an empty tol
// means 100 eps. Values that cannot be paired raise "Filter problem.". An empty x is returned
// as it is.
mlib::M<double> cplxpair(const mlib::M<double>& x, const mlib::M<double>& tol);
mlib::M<double> cplxpair(const mlib::M<double>& x);
