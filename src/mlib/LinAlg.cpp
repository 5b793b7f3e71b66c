#include "mlib/LinAlg.h"

#include <Eigen/Dense>

#include "mlib/Ops.h"

namespace mlib {

namespace {
using CMat = Eigen::Matrix<cplx, Eigen::Dynamic, Eigen::Dynamic>;

CMat toEigen(const M<double>& a)
{
    CMat m(a.rows(), a.cols());
    for (int k = 0; k < a.numel(); ++k)
        m.data()[k] = cplx(a.re()[k], a.im() ? a.im()[k] : 0.0);
    return m;
}

M<double> fromEigen(const CMat& m)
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
}  // namespace

M<double> mldivide(const M<double>& a, const M<double>& b)
{
    if (a.numel() == 1)
        return rdivide(b, a);
    if (a.rows() != b.rows())
        error("Matrix dimensions must agree");
    const CMat A = toEigen(a), B = toEigen(b);
    // Square systems by LU with partial pivoting, others in the least-squares sense.
    if (a.rows() == a.cols())
        return fromEigen(A.partialPivLu().solve(B));
    return fromEigen(A.colPivHouseholderQr().solve(B));
}

M<double> mrdivide(const M<double>& a, const M<double>& b)
{
    if (b.numel() == 1)
        return rdivide(a, b);
    return transpose(mldivide(transpose(b), transpose(a)));
}

}  // namespace mlib
