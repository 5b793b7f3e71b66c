#pragma once
// Conversions between M<double> and Eigen's complex matrices, for the operations that hand
// their work to Eigen (products of complex matrices, solving, eigenvalues). Internal to mlib.
#include <Eigen/Dense>

#include "mlib/M.h"

namespace mlib::detail {

using CMat = Eigen::Matrix<cplx, Eigen::Dynamic, Eigen::Dynamic>;

inline CMat toComplexEigen(const M<double>& a)
{
    CMat m(a.rows(), a.cols());
    for (int k = 0; k < a.numel(); ++k)
        m.data()[k] = cplx(a.re()[k], a.im() ? a.im()[k] : 0.0);
    return m;
}

// The result drops an all-zero imaginary part, as the arithmetic does.
inline M<double> fromComplexEigen(const CMat& m)
{
    M<double> out(static_cast<int>(m.rows()), static_cast<int>(m.cols()));
    out.makeComplex();
    for (int k = 0; k < out.numel(); ++k) {
        out.re()[k] = m.data()[k].real();
        out.im()[k] = m.data()[k].imag();
    }
    out.dropZeroImag();
    return out;
}

}  // namespace mlib::detail
