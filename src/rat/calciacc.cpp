#include "rat/calciacc.h"

#include <cmath>
#include <string>

#include "mlib/Elementwise.h"
#include "mlib/Fourier.h"
#include "mlib/MatrixError.h"
#include "mlib/Ops.h"
#include "mlib/Shape.h"

using mlib::M;

M<double> calciacc(const M<double>& temp, const M<double>& Niacctau)
{
    MLIB_FUNCTION("calciacc");
    if (temp.cols() < 2)
        mlib::error("calciacc: temp must have two columns");
    if (Niacctau.numel() != 1 || !(Niacctau(1) >= 0) || Niacctau(1) != std::floor(Niacctau(1)))
        mlib::error("calciacc: Niacctau must be a whole number of samples");
    const int L = temp.rows();
    const int tau = static_cast<int>(Niacctau(1));

    // Energies of the window between the zero paddings.
    const int iaccfirst = tau + 1;
    const int iacclast = L - tau;
    const double* x1 = temp.re();
    const double* x2 = temp.re() + L;
    double E1 = 0, E2 = 0;
    for (int n = iaccfirst; n <= iacclast; ++n) {
        E1 += x1[n - 1] * x1[n - 1];
        E2 += x2[n - 1] * x2[n - 1];
    }
    const double normaliser = std::sqrt(E1 * E2);

    // Circular cross-correlation c(k) = sum x1(n + k) x2(n) by FFT; the transform length is the
    // power of two at or above L.
    const M<double> N_iaccfft = mlib::power(M<double>(2.0), mlib::nextpow2(M<double>(L)));
    const int N = static_cast<int>(N_iaccfft(1));
    const M<double> X1 = mlib::fft(temp(mlib::c_p, 1), N_iaccfft);
    const M<double> X2 = mlib::fft(temp(mlib::c_p, 2), N_iaccfft);
    const M<double> c = mlib::ifftReal(mlib::times(X1, mlib::conj(X2)), N_iaccfft);

    // Lags 0 .. +tau sit at the start, -1 .. -tau at the end of the circular result.
    double peak = 0;
    bool nan = false;
    for (int k = -tau; k <= tau; ++k) {
        const int idx = ((k % N) + N) % N;
        const double v = std::fabs(c(idx + 1));
        nan = nan || std::isnan(v);
        if (v > peak)
            peak = v;
    }
    if (nan)
        return M<double>(mlib::NaN);
    return M<double>(peak / normaliser);
}
