#include "dsp/ImpulseStart.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "mlib/mlib.h"
#include "platform/PromptService.h"

using namespace mlib;

M<double> findstart(const M<double>& rIn, double ThresholdDB, bool bManualThreshold, bool bDetectStart)
{
    MLIB_FUNCTION("findstart");
    const double DETECT = 0.25;
    const double NWIN = 1.0 / 3.0;
    if (!bDetectStart)
        return M<double>(1.0);

    const long long N = rIn.numel();
    if (N == 0)
        return M<double>(NaN);
    // Energies are formed on the fly: a response may be a whole channel, not worth a copy.
    const double* xr = rIn.re();
    const double* xi = rIn.im();
    auto energy = [xr, xi](long long k) {
        // The energy of a complex sample is taken as the real part of its square, as r.^2 has it.
        return xi ? xr[k] * xr[k] - xi[k] * xi[k] : xr[k] * xr[k];
    };

    // The noise window is the last third of the response, but never empty nor longer than it.
    const long long window = std::clamp(static_cast<long long>(std::llround(N * NWIN)), 1LL, N);
    auto maxOf = [&](long long from) {
        double m = NaN;
        for (long long k = from; k < N; ++k) {
            const double e = energy(k);
            if (!std::isnan(e) && (std::isnan(m) || e > m))
                m = e;
        }
        return m;
    };
    double noisepeak = maxOf(N - window);
    if (noisepeak == 0.0)
        noisepeak = eps;
    const double peak = maxOf(0);
    const double ratio = peak / noisepeak;
    double threshold = noisepeak * std::pow(ratio, DETECT);

    if (bManualThreshold) {
        const double t = std::pow(10.0, 0.1 * ThresholdDB);
        if (ratio > t)
            threshold = peak / t;
    }

    for (long long k = 0; k < N; ++k)
        if (energy(k) >= threshold)
            return M<double>(static_cast<double>(k + 1));
    return M<double>(NaN);
}

int FindImpulseStartIndex(const M<double>& x, int& peakIndex, const ImpulseStartDetector& shiftImpulseToPeak)
{
    const long long n = x.numel();
    std::vector<double> copy;
    try {
        copy.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(CString("Could not allocate memory for temporary impulse response."));
        return -1;
    }
    std::copy(x.re(), x.re() + n, copy.begin());
    if (!shiftImpulseToPeak)
        return -3;
    return shiftImpulseToPeak(copy.data(), static_cast<int>(n), peakIndex);
}
