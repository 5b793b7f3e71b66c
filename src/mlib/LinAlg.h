#pragma once
// Linear algebra over Eigen: solving, inverse, eigenvalues, norms.
#include "mlib/M.h"

namespace mlib {
// mldivide and mrdivide are declared with the operators (Ops.h).
}  // namespace mlib
