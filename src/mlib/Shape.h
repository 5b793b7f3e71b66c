#pragma once
// Building matrices and asking or changing their shape. Sizes given as matrices must be
// whole numbers; a negative size counts as 0.
#include "mlib/M.h"

namespace mlib {

// ---- construction --------------------------------------------------------------------------------
// zeros(n) is n x n; zeros(sz) takes the size from a vector [m n] (as zeros(size(x))).
M<double> zeros(int n);
M<double> zeros(int m, int n);
M<double> zeros(const M<double>& sz);
M<double> zeros(const M<double>& m, const M<double>& n);
M<double> ones(int n);
M<double> ones(int m, int n);
M<double> ones(const M<double>& sz);
M<double> ones(const M<double>& m, const M<double>& n);
M<double> eye(int n);
M<double> eye(int m, int n);
M<double> eye(const M<double>& sz);
M<double> eye(const M<double>& m, const M<double>& n);

// colon(a, b) is a:b and colon(a, step, b) is a:step:b: a row running to the last value not
// beyond b. The count allows for rounding as Octave's ranges do (0:0.1:0.3 has 4 elements,
// the last one exactly 0.3); a step of 0, or one pointing away from b, gives a 1 x 0 row.
// A NaN bound gives NaN; an unbounded range is an error.
M<double> colon(double a, double b);
M<double> colon(double a, double step, double b);
M<double> colon(const M<double>& a, const M<double>& b);
M<double> colon(const M<double>& a, const M<double>& step, const M<double>& b);

// ---- diagonals, shape changes, copies ---------------------------------------------------------------
// diag(v, k): a vector on the k-th diagonal of a square matrix (k > 0 above the main one);
// diag(A, k): the k-th diagonal of a matrix as a column (0 x 1 when k is beyond A).
M<double> diag(const M<double>& x, int k = 0);

// The elements keep their column order. One size may be given as the empty matrix (nop_M),
// which takes what the element count leaves. An rvalue argument gives up its storage.
M<double> reshape(M<double> x, int m, int n);
M<double> reshape(M<double> x, const M<double>& m, const M<double>& n);
M<double> reshape(M<double> x, const M<double>& sz);

// repmat(x, m, n) tiles x m times down and n times across; repmat(x, m) is m x m tiles and
// repmat(x, [m n]) takes both counts from a vector.
M<double> repmat(const M<double>& x, int m, int n);
M<double> repmat(const M<double>& x, const M<double>& m, const M<double>& n);
M<double> repmat(const M<double>& x, const M<double>& mn);

M<double> flipud(const M<double>& x);
M<double> fliplr(const M<double>& x);
// Matrices have two dimensions: the order [1 2] leaves x as it is and [2 1] transposes it
// (without conjugating). Further entries may follow only in their own places ([2 1 3]).
M<double> permute(const M<double>& x, const M<double>& order);
M<double> ipermute(const M<double>& x, const M<double>& order);

// ---- shape queries ---------------------------------------------------------------------------------
M<double> size(const M<double>& x);            // [rows cols]
M<double> size(const M<double>& x, int dim);   // dim 1, 2 (1 beyond)
// The two-output form [r, c] = size(x): returns the rows and sets cols. The dimension form
// takes an int, so a matrix variable as second argument always means this form.
M<double> size(const M<double>& x, M<double>& cols);
M<double> length(const M<double>& x);     // the largest dimension, 0 when empty
M<double> numel(const M<double>& x);
M<double> isempty(const M<double>& x);    // logical
// Same size and same values (complex parts both compared; a real matrix equals a complex one
// with zero imaginary parts). NaN is equal to nothing, itself included.
M<double> isequal(const M<double>& a, const M<double>& b);
M<double> isequal(const M<double>& a, const M<double>& b, const M<double>& c);

// ceil(log2(abs(x))) element by element, exact at powers of two; nextpow2(0) is 0.
M<double> nextpow2(const M<double>& x);

}  // namespace mlib
