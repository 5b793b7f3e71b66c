#pragma once
// Least-squares linear-phase FIR design: the filter whose amplitude response is closest, in the
// weighted least-squares sense, to a desired response that is linear in frequency over each band.
//
// N is the filter order (N + 1 taps); F the band edges, two per band, from 0 to 1 (1 is half
// the sampling rate), non-decreasing; A the desired amplitudes at the edges; W one weight per
// band (all 1 by default). ftype selects the antisymmetric types: "hilbert" (or "h") and
// "differentiator" (or "d", which weights each band with non-zero amplitude by 1/f^2), in any
// case; empty for the ordinary symmetric filters. Faults raise MatrixError with the texts
// "F must have even length", "F and A must be equal lengths", "There should be one weight per
// band.", "Frequencies in F must be nondecreasing.", "Frequencies in F must be in range [0,1]."
// and "Requires symmetry to be 'Hilbert' or 'differentiator'.".
//
// When the bands leave no gaps, all weights are equal and no band is weighted by 1/f^2, the taps
// follow in closed form; otherwise one square system is solved.
#include <string>

#include "mlib/M.h"

// h = firls(N, F, A): symmetric, unit weights. h is a row.
mlib::M<double> firls(const mlib::M<double>& N, const mlib::M<double>& F, const mlib::M<double>& A);
// h = firls(N, F, A, W): symmetric, with band weights.
mlib::M<double> firls(const mlib::M<double>& N, const mlib::M<double>& F, const mlib::M<double>& A,
                      const mlib::M<double>& W);
// h = firls(N, F, A, ftype): the type word in the place of the weights; unit weights.
mlib::M<double> firls(const mlib::M<double>& N, const mlib::M<double>& F, const mlib::M<double>& A,
                      const std::string& ftype);
// h = firls(N, F, A, W, ftype): an empty W means unit weights.
mlib::M<double> firls(const mlib::M<double>& N, const mlib::M<double>& F, const mlib::M<double>& A,
                      const mlib::M<double>& W, const std::string& ftype);
// [h, a] = firls(N, F, A, W, ftype): as above; a is set to 1.
mlib::M<double> firls(const mlib::M<double>& N, const mlib::M<double>& F, const mlib::M<double>& A,
                      const mlib::M<double>& W, const std::string& ftype, mlib::M<double>& a);
