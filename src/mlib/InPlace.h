#pragma once
// Forms of matrix functions that take their argument's storage for the result: a long
// spectrum's magnitude, its transpose or its smoothed values need no second array, whose fresh
// pages cost more than the arithmetic. The results are those of abs, transpose and spline.
#include "mlib/M.h"

namespace mlib {

// abs(x) in x's storage.
M<double> abs_inplace(M<double>&& x);
// transpose(a); a vector keeps its storage.
M<double> transpose_inplace(M<double>&& a);
// spline(x, y, xi), written into the memory of `storage` (a spent array, not xi itself) when it
// is real and holds as many elements as xi; else into a new array.
M<double> spline_into(const M<double>& x, const M<double>& y, const M<double>& xi, M<double>&& storage);

}  // namespace mlib
