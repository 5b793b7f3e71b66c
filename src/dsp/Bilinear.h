#pragma once
// The bilinear transform of an analog filter (s domain) into a digital one (z domain), with
// optional prewarping so that the frequency fp (Hz) maps exactly. fs is the sampling rate in
// Hz. The form is chosen as the runtime's bilinear chooses it, from the shapes of the first two
// arguments and the number of results:
//   - zeros, poles, gain when p has one column, z fewer than two columns, and fewer than four
//     results are asked for;
//   - otherwise a transfer function when z and p are single rows (fewer than four results),
//     or a state-space model (four results);
//   - anything else raises "First two arguments must have the same orientation.".
// More zeros than poles (or a longer numerator than denominator) raises "Numerator cannot be
// higher order than denominator.".
#include "mlib/M.h"

// Three results: [zd, pd, kd] = bilinear(z, p, k, fs) and, prewarped, (z, p, k, fs, fp).
mlib::M<double> bilinear(const mlib::M<double>& z, const mlib::M<double>& p, const mlib::M<double>& k,
                         const mlib::M<double>& fs, mlib::M<double>& pd, mlib::M<double>& kd);
mlib::M<double> bilinear(const mlib::M<double>& z, const mlib::M<double>& p, const mlib::M<double>& k,
                         const mlib::M<double>& fs, const mlib::M<double>& fp, mlib::M<double>& pd,
                         mlib::M<double>& kd);

// Two results: [numd, dend] = bilinear(num, den, fs) and, prewarped, (num, den, fs, fp).
mlib::M<double> bilinear(const mlib::M<double>& num, const mlib::M<double>& den, const mlib::M<double>& fs,
                         mlib::M<double>& dend);
mlib::M<double> bilinear(const mlib::M<double>& num, const mlib::M<double>& den, const mlib::M<double>& fs,
                         const mlib::M<double>& fp, mlib::M<double>& dend);

// Four results: [ad, bd, cd, dd] = bilinear(a, b, c, d, fs) and, prewarped, (a, b, c, d, fs, fp).
mlib::M<double> bilinear(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                         const mlib::M<double>& d, const mlib::M<double>& fs, mlib::M<double>& bd,
                         mlib::M<double>& cd, mlib::M<double>& dd);
mlib::M<double> bilinear(const mlib::M<double>& a, const mlib::M<double>& b, const mlib::M<double>& c,
                         const mlib::M<double>& d, const mlib::M<double>& fs, const mlib::M<double>& fp,
                         mlib::M<double>& bd, mlib::M<double>& cd, mlib::M<double>& dd);
