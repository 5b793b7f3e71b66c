#pragma once
// Finite transmission zeros of a continuous state-space system (a, b, c, d) by the staircase
// reduction of the system matrix with Householder reflections and column pivoting (Emami-Naeini
// and Van Dooren). The prototype transforms hand back a numerator as gain times the polynomial
// of these zeros.
#include "mlib/M.h"

// [z, gain] = tzero(a, b, c, d): z is a column (0 x 1 when there are none). The gain is formed
// for a system of one input and one output; for several inputs or outputs it is empty. With b
// and c both empty, z is 0 x 1 and the gain is d. Sizes that do not fit raise MatrixError with
// the text of abcdchk.
mlib::M<double> tzero(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                      const mlib::M<double>& d, mlib::M<double>& gain);
// z = tzero(a, b, c, d): the zeros alone (no gain is formed).
mlib::M<double> tzero(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                      const mlib::M<double>& d);

// One reduction stage of the system matrix abcd with m input columns, order n and p output
// rows; ro and sigma are the rank data of the previous stage. Returns the reduced matrix and
// sets mu and nu (nu is the order of the remaining pencil).
mlib::M<double> tzreduce(const mlib::M<double>& abcd, const mlib::M<double>& m, const mlib::M<double>& n,
                         const mlib::M<double>& p, const mlib::M<double>& Zeps, const mlib::M<double>& ro,
                         const mlib::M<double>& sigma, mlib::M<double>& mu, mlib::M<double>& nu);

// The Householder vector of u with pivot position j: returns u (a column, or u unchanged when
// negligible) and sets s (of the reflection I - s u u') and zero (1 when the norm of u is at
// most heps).
mlib::M<double> TzeroHouseholderStep(const mlib::M<double>& u, const mlib::M<double>& j, const mlib::M<double>& heps,
                                     mlib::M<double>& s, mlib::M<double>& zero);
