#include "dsp/Envelope.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/FFTWindows.h"
#include "mlib/mlib.h"

using namespace mlib;

M<double> hilbert_LH(const M<double>& xIn, const M<double>& ZeroPad, const M<double>& nWindow, const M<double>& Fs,
                     const M<double>& LowFreqLim, const M<double>& HighFreqLim)
{
    MLIB_FUNCTION("hilbert_LH");
    const int orgLen = xIn.numel();
    const bool row = xIn.rows() == 1;
    const M<double> xt = row ? transpose(real(xIn)) : M<double>();
    const M<double>& x = row ? xt : xIn;
    const int n = x.rows();
    const int cc = x.cols();

    int m = 0;
    const double pad = ZeroPad.scalar();
    if (pad == 1.0)
        m = static_cast<int>(std::pow(2.0, nextpow2(M<double>(n)).scalar()));
    else if (pad == 0.0)
        m = orgLen;
    else
        error("hilbert_LH: ZeroPad must be 0 or 1");
    if (m == 0)
        return xIn;

    M<double> y = x.iscomplex() ? fft(real(x), M<double>(m)) : fft(x, M<double>(m));

    if (m != 1) {
        // One-sided weights: 1 at DC, 2 for positive frequencies, 1 at the Nyquist bin for even
        // m, 0 for negative frequencies.
        std::vector<double> h(static_cast<size_t>(m), 0.0);
        h[0] = 1.0;
        const int positive = (m - 1) / 2;
        for (int k = 1; k <= positive; ++k)
            h[k] = 2.0;
        if (m % 2 == 0)
            h[positive + 1] = 1.0;

        const int half = m / 2 + m % 2;
        M<double> w;
        const double type = nWindow.scalar();
        if (type == 0.0) {
            w = ones(half, 1);
        } else if (type == 1.0) {
            const M<double> full = hanning(M<double>(2 * half));
            w = full(Idx::range(half + 1, 2 * half));
        } else if (type == 2.0) {
            w = blackmanharris(M<double>(half));
        } else if (type == 3.0) {
            const double nyquist = Fs.scalar() / 2.0;
            // Bands reaching past half the sampling rate (the 16 kHz octave at 44.1 kHz) or
            // below the first bin are cut at the ends of the weights.
            int wSt = static_cast<int>(std::lround(half * LowFreqLim.scalar() / nyquist));
            int wEnd = static_cast<int>(std::lround(half * HighFreqLim.scalar() / nyquist));
            wSt = std::clamp(wSt, 1, half);
            wEnd = std::clamp(wEnd, wSt, half);
            const M<double> hm = hamming(M<double>(wEnd - wSt + 1));
            w = zeros(half, 1);
            for (int k = 0; k < hm.numel(); ++k)
                w.re()[wSt - 1 + k] = hm.re()[k];
        } else {
            return y;
        }
        for (int k = 0; k < half; ++k)
            h[k] *= w.re()[k];

        y.makeComplex();
        for (int c = 0; c < cc; ++c) {
            double* re = y.re() + static_cast<size_t>(c) * m;
            double* im = y.im() + static_cast<size_t>(c) * m;
            for (int k = 0; k < m; ++k) {
                re[k] *= h[k];
                im[k] *= h[k];
            }
        }
    }

    y = ifft(y, M<double>(m));
    if (m != n)
        y = y(Idx::range(1, n), c_p);
    if (row)
        y = transpose(y);
    if (y.numel() != orgLen)
        y = y(Idx::range(1, orgLen));
    return y;
}

M<double> EnergyTimeCurve(const M<double>& h, const M<double>& Fs, const M<double>& nWindow,
                          const M<double>& CenterFreq, const M<double>& OctDiv, const M<double>& ZeroPad)
{
    MLIB_FUNCTION("EnergyTimeCurve");
    const double step = std::pow(2.0, OctDiv.scalar() / 2.0);
    const M<double> low(CenterFreq.scalar() / step);
    const M<double> high(CenterFreq.scalar() * step);
    const M<double> etc = hilbert_LH(h, ZeroPad, nWindow, Fs, low, high);
    M<double> db(etc.rows(), etc.cols());
    const long long n = etc.numel();
    const double* re = etc.re();
    const double* im = etc.im();
    for (long long k = 0; k < n; ++k)
        db.re()[k] = 20.0 * std::log10(im ? std::hypot(re[k], im[k]) : std::fabs(re[k]));
    return db;
}
