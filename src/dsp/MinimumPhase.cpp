#include "dsp/MinimumPhase.h"

#include <cmath>

#include "dsp/TimeData.h"
#include "mlib/mlib.h"

using namespace mlib;

M<double> hilbert(const M<double>& x)
{
    MLIB_FUNCTION("hilbert");
    const bool isRow = x.rows() == 1;
    M<double> xr = real(x);
    if (isRow)
        xr.reshapeInPlace(xr.cols(), 1);
    const int n = xr.rows();
    const int cc = xr.cols();
    if (n == 0)
        return M<double>(x.rows(), x.cols());
    const int m = static_cast<int>(std::ldexp(1.0, static_cast<int>(nextpow2(M<double>(n)).scalar())));
    M<double> y = fft(xr, m);
    xr.clear();
    if (m != 1) {
        // One-sided spectrum: DC and (for even m) Nyquist once, positive frequencies twice,
        // negative ones dropped.
        const int twice = (m - 1) / 2;
        for (int c = 0; c < cc; ++c) {
            double* re = y.re() + static_cast<size_t>(c) * m;
            double* im = y.im() ? y.im() + static_cast<size_t>(c) * m : nullptr;
            for (int k = 1; k < m; ++k) {
                const double h = k <= twice ? 2.0 : (k == m / 2 && m % 2 == 0 ? 1.0 : 0.0);
                re[k] *= h;
                if (im)
                    im[k] *= h;
            }
        }
    }
    y = ifft(y, m);
    if (m != n)
        y = y(Idx::range(1, n), c_p);
    if (isRow)
        y.reshapeInPlace(1, n);
    return y;
}

M<double> ComputeMinPhase(const M<double>& H)
{
    MLIB_FUNCTION("ComputeMinPhase");
    // H covers the bins from 0 Hz to half the sampling rate. Its log magnitude, mirrored into
    // the whole circle, gives the real cepstrum; folding that onto positive quefrencies gives
    // the log spectrum of the minimum-phase response, whose imaginary part is the phase.
    const int L = H.numel();
    M<double> MinimumPhase(H.rows(), H.cols());
    if (L == 0)
        return MinimumPhase;
    const M<double> magnitude = abs(H);
    const double* mag = magnitude.re();
    double* out = MinimumPhase.re();
    if (L == 1) {
        out[0] = 0.0 * std::log(mag[0]);   // no phase, but a zero magnitude stays not finite
        return MinimumPhase;
    }
    const int N = 2 * (L - 1);
    M<double> H_Magn_log(N, 1);
    double* lm = H_Magn_log.re();
    for (int k = 0; k < L; ++k)
        lm[k] = std::log(mag[k]);
    for (int k = 1; k < L - 1; ++k)
        lm[N - k] = lm[k];
    M<double> cepstrum = ifftReal(H_Magn_log);
    H_Magn_log.clear();
    double* c = cepstrum.re();
    for (int k = 1; k < N / 2; ++k)
        c[k] *= 2.0;
    for (int k = N / 2 + 1; k < N; ++k)
        c[k] = 0.0;
    const M<double> logSpectrum = fft(cepstrum);
    const double* im = logSpectrum.im();
    for (int k = 0; k < L; ++k)
        out[k] = im ? im[k] : 0.0;
    return MinimumPhase;
}

M<double> ComputeExcessPhase(const M<double>& H, const M<double>& H_PhUnwrapped)
{
    MLIB_FUNCTION("ComputeExcessPhase");
    const M<double> MinimumPhase = ComputeMinPhase(H);
    return H_PhUnwrapped - MinimumPhase;
}

M<double> GroupDelay(const M<double>& H_Ph, const M<double>& Fs, const M<double>& FFT_size, const M<double>& bYaxisLog)
{
    MLIB_FUNCTION("GroupDelay");
    const double DeltaXInHz = Fs.scalar() / FFT_size.scalar();
    M<double> H_GD = Derivative(H_Ph, DeltaXInHz);
    const bool logAxis = bYaxisLog.scalar() != 0.0;
    double* g = H_GD.re();
    for (int k = 0; k < H_GD.numel(); ++k) {
        g[k] = 1000.0 * -g[k] / (2.0 * pi);
        if (logAxis && g[k] <= 0.0)
            g[k] = 0.0001;   // a logarithmic axis cannot show it
    }
    return H_GD;
}
