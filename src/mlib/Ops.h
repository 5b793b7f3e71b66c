#pragma once
// Arithmetic, comparison and logical operators of M<double>. Element-wise operations expand
// a 1 x 1 operand; any other size mismatch raises MatrixError.
#include "mlib/M.h"

namespace mlib {

M<double> operator+(const M<double>& a, const M<double>& b);
M<double> operator-(const M<double>& a, const M<double>& b);
M<double> operator-(const M<double>& a);
M<double> operator+(const M<double>& a);
M<double> operator+(M<double>&& a, const M<double>& b);   // reuses a's storage
M<double> operator-(M<double>&& a, const M<double>& b);

// Matrix product (or product with a scalar).
M<double> operator*(const M<double>& a, const M<double>& b);
// Division by a scalar, or the matrix right division a * inv(b).
M<double> operator/(const M<double>& a, const M<double>& b);

M<double> times(const M<double>& a, const M<double>& b);     // .*
M<double> rdivide(const M<double>& a, const M<double>& b);   // ./
M<double> ldivide(const M<double>& a, const M<double>& b);   // .\ (b ./ a)
M<double> power(const M<double>& a, const M<double>& b);     // .^ (complex where needed)
M<double> mpower(const M<double>& a, const M<double>& b);    // ^ : square matrix to an integer power, or scalars
M<double> mldivide(const M<double>& a, const M<double>& b);  // a \ b (LinAlg)
M<double> mrdivide(const M<double>& a, const M<double>& b);  // a / b (LinAlg)

// Comparisons give 0/1 (logical) matrices; any comparison with NaN is false. Complex
// operands compare by real part, except == and != which compare both parts.
M<double> operator==(const M<double>& a, const M<double>& b);
M<double> operator!=(const M<double>& a, const M<double>& b);
M<double> operator<(const M<double>& a, const M<double>& b);
M<double> operator<=(const M<double>& a, const M<double>& b);
M<double> operator>(const M<double>& a, const M<double>& b);
M<double> operator>=(const M<double>& a, const M<double>& b);
M<double> operator&(const M<double>& a, const M<double>& b);
M<double> operator|(const M<double>& a, const M<double>& b);
M<double> operator!(const M<double>& a);
M<double> xor_(const M<double>& a, const M<double>& b);

M<double> transpose(const M<double>& a);    // .'
M<double> ctranspose(const M<double>& a);   // '  (conjugating)

// Truth of a condition: a non-empty matrix without zeros (NaN counts as true, as non-zero).
bool istrue(const M<double>& a);

}  // namespace mlib
