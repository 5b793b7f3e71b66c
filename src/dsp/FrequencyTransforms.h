#pragma once
// Frequency transforms of an analog low-pass prototype with cut-off 1 rad/s: to a low-pass with
// cut-off wo, a high-pass with cut-off wo, a band-pass or a band-stop with centre wo and
// bandwidth bw. Each works on a state-space model (a, b, c, d); the transfer-function forms
// (num, den, rows in descending powers of s) go through state space and back.
//
// A model whose sizes do not fit raises MatrixError with the text of abcdchk.
#include "mlib/M.h"

// State-space forms: return at and set bt, ct, dt.
mlib::M<double> lp2lp(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                      const mlib::M<double>& d, const mlib::M<double>& wo, mlib::M<double>& bt,
                      mlib::M<double>& ct, mlib::M<double>& dt);
mlib::M<double> lp2hp(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                      const mlib::M<double>& d, const mlib::M<double>& wo, mlib::M<double>& bt,
                      mlib::M<double>& ct, mlib::M<double>& dt);
mlib::M<double> lp2bp(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                      const mlib::M<double>& d, const mlib::M<double>& wo, const mlib::M<double>& bw,
                      mlib::M<double>& bt, mlib::M<double>& ct, mlib::M<double>& dt);
mlib::M<double> lp2bs(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                      const mlib::M<double>& d, const mlib::M<double>& wo, const mlib::M<double>& bw,
                      mlib::M<double>& bt, mlib::M<double>& ct, mlib::M<double>& dt);

// Transfer-function forms: return the new numerator and set the new denominator. A column
// numerator or denominator is taken as the row of its elements.
mlib::M<double> lp2lp(const mlib::M<double>& num, const mlib::M<double>& den, const mlib::M<double>& wo,
                      mlib::M<double>& denOut);
mlib::M<double> lp2hp(const mlib::M<double>& num, const mlib::M<double>& den, const mlib::M<double>& wo,
                      mlib::M<double>& denOut);
mlib::M<double> lp2bp(const mlib::M<double>& num, const mlib::M<double>& den, const mlib::M<double>& wo,
                      const mlib::M<double>& bw, mlib::M<double>& denOut);
mlib::M<double> lp2bs(const mlib::M<double>& num, const mlib::M<double>& den, const mlib::M<double>& wo,
                      const mlib::M<double>& bw, mlib::M<double>& denOut);
