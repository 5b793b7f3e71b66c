#pragma once
// Reductions, running sums, differences, searches and sorting. They work down the columns of a
// matrix, along a row vector's length, or along a given dimension (1: down the columns, 2:
// along the rows; a dimension above 2 leaves every element on its own, as Octave does).
//
// Without a dimension they take the first one whose size is not 1, and the empty 0 x 0
// matrix reduces to one value: sum([]) = 0, prod([]) = 1, mean([]) = NaN, any([]) = false,
// all([]) = true.
#include <string>

#include "mlib/M.h"

namespace mlib {

// ---- sums and products ----------------------------------------------------------------------------
M<double> sum(const M<double>& x);
M<double> sum(const M<double>& x, int dim);
M<double> prod(const M<double>& x);
M<double> prod(const M<double>& x, int dim);
M<double> cumsum(const M<double>& x);
M<double> cumsum(const M<double>& x, int dim);
M<double> cumprod(const M<double>& x);
M<double> cumprod(const M<double>& x, int dim);
// diff(x, n, dim): n-th order differences (dim 1 or 2); an order at or beyond the length
// along the dimension leaves that dimension empty. diff of a scalar is the 0 x 0 matrix.
M<double> diff(const M<double>& x, int order = 1);
M<double> diff(const M<double>& x, int order, int dim);

// ---- statistics -------------------------------------------------------------------------------------
M<double> mean(const M<double>& x);
M<double> mean(const M<double>& x, int dim);
// Standard deviation normalised by n - 1 (opt 0) or by n (opt 1); 0 for one element.
M<double> stdM(const M<double>& x);
M<double> stdM(const M<double>& x, int opt);
M<double> stdM(const M<double>& x, int opt, int dim);

// ---- extremes -----------------------------------------------------------------------------------------
// max(x) and min(x) skip NaN (a slice of NaN only gives NaN); the index output is the first
// position of the extreme value (1 for a slice of NaN only). Complex values compare by
// magnitude, then by phase angle in (-pi, pi].
//
// The second output: max(x, nop_M, index) is [m, index] = max(x), and
// max(x, nop_M, dim, index) is [m, index] = max(x, [], dim). A two-argument call max(a, b) is
// always the element-wise form, so max(start, start0) can never mistake start0 for an output.
//
// max(a, b): element by element with scalar expansion; a NaN loses against a number.
M<double> max(const M<double>& x);
M<double> max(const M<double>& a, const M<double>& b);
M<double> max(const M<double>& x, const M<double>& empty, int dim);
M<double> max(const M<double>& x, const M<double>& empty, M<double>& index);
M<double> max(const M<double>& x, const M<double>& empty, int dim, M<double>& index);
M<double> min(const M<double>& x);
M<double> min(const M<double>& a, const M<double>& b);
M<double> min(const M<double>& x, const M<double>& empty, int dim);
M<double> min(const M<double>& x, const M<double>& empty, M<double>& index);
M<double> min(const M<double>& x, const M<double>& empty, int dim, M<double>& index);

// ---- logical reductions -------------------------------------------------------------------------------
// Logical results. A NaN counts neither as true for any nor as false for all.
M<double> any(const M<double>& x);
M<double> any(const M<double>& x, int dim);
M<double> all(const M<double>& x);
M<double> all(const M<double>& x, int dim);

// ---- searching and sorting ---------------------------------------------------------------------------
// Linear indices (1-based, ascending) of the non-zero elements: a row for a row vector, a
// column otherwise (0 x 0 when x is 0 x 0 or a scalar zero). find(x, k): the first k.
M<double> find(const M<double>& x);
M<double> find(const M<double>& x, int k);

// Ascending and stable; NaN last; complex values by magnitude, then phase angle. The index
// output gives each sorted element's position in its slice of x.
M<double> sort(const M<double>& x);
M<double> sort(const M<double>& x, int dim);
M<double> sort(const M<double>& x, M<double>& index);
M<double> sort(const M<double>& x, int dim, M<double>& index);

// ---- derivatives ------------------------------------------------------------------------------------------
// Central differences inside, one-sided at the ends. For a vector, along its length; for a
// matrix, gradient(m) is the x-direction (along each row, as Octave's first output), and the
// four-argument form also gives the y-direction (down each column; zeros for a vector). A
// spacing is a scalar step or a vector of coordinates as long as that direction.
M<double> gradient(const M<double>& y);
M<double> gradient(const M<double>& y, const M<double>& h);
M<double> gradient(const M<double>& m, const M<double>& hx, const M<double>& hy, M<double>& dy);

// ---- norms ------------------------------------------------------------------------------------------------
// Vectors: the p-norm (p = 2 by default; Inf, -Inf: largest, smallest magnitude; 0: count of
// non-zeros; "fro" as 2). Matrices: 1 (largest column sum), 2 (largest singular value), Inf
// (largest row sum), "fro". The type may be given as a number or as text ("fro", "inf").
M<double> norm(const M<double>& x);
M<double> norm(const M<double>& x, double p);
M<double> norm(const M<double>& x, int p);
M<double> norm(const M<double>& x, const char* type);
M<double> norm(const M<double>& x, const std::string& type);
M<double> norm(const M<double>& x, const M<double>& p);

}  // namespace mlib
