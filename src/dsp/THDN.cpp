#include "dsp/THDN.h"

#include <algorithm>
#include <cmath>

#include "mlib/mlib.h"

using namespace mlib;

M<double> FindTHDN_OneFreqBin(const M<double>& H_abs, const M<double>& /*N_fft*/, const M<double>& /*Fs*/,
                              M<double>& THD)
{
    MLIB_FUNCTION("FindTHDN_OneFreqBin");
    const int len = H_abs.numel();
    if (len == 0)
        error("FindTHDN_OneFreqBin: the spectrum is empty.");
    M<double> fund_vec;
    const double H_max = max(H_abs, nop_M, fund_vec).scalar();
    const int fund = static_cast<int>(fund_vec.scalar());
    const M<double> power = abs(H_abs);
    const double* p = power.re();

    // The fundamental band: nine bins where the spectrum allows. The power outside it is summed
    // directly rather than as total minus band, which could come out a rounding error below 0.
    const int lo = std::max(fund - 4, 1);
    const int hi = std::min(fund + 4, len);
    double B = 0.0, outside = 0.0;
    for (int k = 1; k <= len; ++k) {
        const double sq = p[k - 1] * p[k - 1];
        (k >= lo && k <= hi ? B : outside) += sq;
    }
    const double THDN = 100.0 * std::sqrt(outside) / std::sqrt(B);

    // Harmonic m lies at bin m (fund - 1) + 1; a fundamental in bin 1 has none.
    double harmonics = 0.0;
    const int step = fund - 1;
    if (step > 0)
        for (int k = 2 * fund - 1; k <= len; k += step)
            harmonics += p[k - 1] * p[k - 1];
    THD = M<double>(100.0 * std::sqrt(harmonics) / H_max);
    return M<double>(THDN);
}

M<double> FindTHDN_OneFreqBin(const M<double>& H_abs, const M<double>& N_fft, const M<double>& Fs)
{
    M<double> THD;
    return FindTHDN_OneFreqBin(H_abs, N_fft, Fs, THD);
}
