#pragma once
// Linear algebra over Eigen: solving, inverse, eigenvalues, norms.
#include "mlib/M.h"

namespace mlib {
// mldivide and mrdivide are declared with the operators (Ops.h). a \ b solves a square system
// by LU with partial pivoting; when a is singular to machine precision (reciprocal condition
// below eps) it warns "matrix singular to machine precision" (see warning()) and, like a
// non-square a, solves in the least-squares sense with the solution of least norm.

// Inverse of a square matrix (real or complex). A matrix that is singular to machine
// precision (reciprocal condition estimate rcond with rcond + 1 == 1) or holds Inf or NaN
// gives a matrix of Inf of its size with the warning "matrix singular to machine precision",
// as the reference runtime does, without raising: callers that invert a singular state
// matrix rely on getting that result back. A non-square matrix raises MatrixError. The empty
// matrix gives the empty matrix.
M<double> inv(const M<double>& a);

// Eigenvalues of a square matrix, as a column. An exactly symmetric (Hermitian) matrix gives
// real values in ascending order; any other matrix is balanced first (diagonal scaling by
// powers of 2, which improves the accuracy for companion matrices) and gives complex values
// where needed; a real matrix then gives exact conjugate pairs. The order of the values of
// a non-symmetric matrix is the solver's. Inf or NaN elements raise MatrixError.
M<double> eig(const M<double>& a);

// [V, D] = eig(a): returns V, whose columns are the eigenvectors scaled to unit 2-norm, and
// sets d to the diagonal matrix of the eigenvalues in the same order (a V = V d).
M<double> eig(const M<double>& a, M<double>& d);

}  // namespace mlib
