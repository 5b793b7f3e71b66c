#include "plot/WindowedSpectrum.h"

#include <fftw3.h>

#include <cmath>
#include <map>
#include <mutex>

#include "core/FreqDomainSettings.h"
#include "mlib/mlib.h"
#include "platform/PromptService.h"

using namespace mlib;

int NextPowerOfTwo(long long n)
{
    long long p = 1;
    while (p < n && p < (1LL << 30))
        p <<= 1;
    return static_cast<int>(p);
}

void ShowZeroPaddingRaised(int oldSize, int windowLength, int newSize)
{
    AfxMessageBox(CString::Formatted(
        "The zeropadding length is %d which is smaller than the window length (%d). The zeropadding length "
        "has been increased to the lowest possible power of two that is larger than or equal to the window "
        "response(%d). \n\nYou can set this from Plot->Plot Type Settings->General Frequency Response....",
        oldSize, windowLength, newSize));
}

namespace {

// The real-to-complex transform of the first n doubles of data, in place (data holds
// n / 2 + 1 complex values). Plans are kept by size and alignment and run on any array of that
// alignment, so the many equal transforms of a waterfall are planned once.
void RealTransformInPlace(std::complex<double>* data, int n)
{
    auto* real = reinterpret_cast<double*>(data);
    auto* complex = reinterpret_cast<fftw_complex*>(data);
    fftw_plan plan = nullptr;
    {
        FftPlannerLock guard;
        // Never freed: a program plans few sizes, and FFTW is not torn down before exit.
        static auto* plans = new std::map<std::pair<int, int>, fftw_plan>;
        const std::pair<int, int> key(n, fftw_alignment_of(real));
        auto it = plans->find(key);
        if (it != plans->end()) {
            plan = it->second;
        } else {
            plan = fftw_plan_dft_r2c_1d(n, real, complex, FFTW_ESTIMATE);
            if (plan)
                plans->emplace(key, plan);
        }
    }
    if (!plan)
        error("WindowedSpectrum: the transform could not be planned");
    fftw_execute_dft_r2c(plan, real, complex);
}

}  // namespace

bool WindowedSpectrumBins(std::vector<std::complex<double>>& bins, const M<double>& x, int nfft, int start, int end,
                          const M<double>& w, int scaling, bool halfOnly, FreqDomainSettings* settings, double dc)
{
    MLIB_FUNCTION("WindowedSpectrum");
    // The segment must lie inside the data: end = length(x) would read one past it. Checked
    // before the size is raised, so a bad window leaves the settings alone.
    if (start < 0 || end < start || end >= x.length()) {
        AfxMessageBox("Error. Window ending point is larger than the length of the measurement");
        return false;
    }
    const int L = end - start + 1;
    if (nfft < L) {
        const int raised = NextPowerOfTwo(L);
        ShowZeroPaddingRaised(nfft, L, raised);
        if (settings)
            settings->fftSize = raised;
        nfft = raised;
    }
    const bool rectangular = w.isempty();
    if (!rectangular && w.length() != L)
        error("WindowedSpectrum: the window length differs from the segment length");
    if (scaling < 0 || scaling > 4)
        return false;

    const double* px = x.re();
    const double* pw = w.re();
    double factor = 1.0;
    if (scaling == 1 || scaling == 3) {
        double sum = rectangular ? L : 0.0;
        for (int k = 0; !rectangular && k < L; ++k)
            sum += pw[k];
        const double coherentGain = sum / L;
        factor = scaling == 1 ? std::sqrt(2.0) / L / coherentGain : 1.0 / coherentGain / std::sqrt(double(L));
    } else if (scaling == 4) {
        factor = std::sqrt(double(L));
    }

    if (nfft > 131072 && (nfft & (nfft - 1)) != 0) {
        const int answer = AfxMessageBox(
            "The FFT size is large and not a power of 2. This may cause very slow plotting. To avoid this either "
            "reduce the size of the time data window or set the time window so it is a power of 2.\n\nClick 'OK' "
            "to continue with the computation (not recommended). Click 'Cancel' to cancel the plotting.",
            MB_OKCANCEL);
        if (answer == IDCANCEL)
            return false;
    }

    const int half = nfft / 2 + 1;
    // Written in the caller's array: its storage serves again when it is already that long.
    std::vector<std::complex<double>>& out = bins;
    out.resize(halfOnly ? half : nfft);
    // The segment, extended by repeating its last windowed sample (not by zeros), goes into the
    // array as nfft reals; the transform leaves the bins from DC to fs / 2 in their place.
    double* ps = reinterpret_cast<double*>(out.data());
    if (rectangular)
        for (int k = 0; k < L; ++k)
            ps[k] = (px[start + k] - dc) * factor;
    else
        for (int k = 0; k < L; ++k)
            ps[k] = (px[start + k] - dc) * pw[k] * factor;
    const double last = ps[L - 1];
    for (int k = L; k < nfft; ++k)
        ps[k] = last;
    RealTransformInPlace(out.data(), nfft);
    if (!halfOnly)
        for (int k = half; k < nfft; ++k)
            out[k] = std::conj(out[nfft - k]);
    return true;
}

bool WindowedSpectrum(M<double>& spectrum, const M<double>& x, int nfft, int start, int end, const M<double>& w,
                      int scaling, FreqDomainSettings* settings)
{
    std::vector<std::complex<double>> bins;
    if (!WindowedSpectrumBins(bins, x, nfft, start, end, w, scaling, false, settings))
        return false;
    const int n = static_cast<int>(bins.size());
    M<double> result(n, 1);
    result.makeComplex();
    for (int k = 0; k < n; ++k) {
        result.re()[k] = bins[k].real();
        result.im()[k] = bins[k].imag();
    }
    spectrum = std::move(result);
    return true;
}
