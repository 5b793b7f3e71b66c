#include "plot/ShortWindowResponse.h"

#include <complex>

#include "core/ShortWindowResponseHook.h"
#include "dsp/FFTWindows.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "plot/FrequencyAxis.h"
#include "plot/WindowedSpectrum.h"
#include "plot/fft_div.h"

using namespace mlib;

namespace {

// Subtracts the DC estimate: the mean of the first half for a half or rectangular window (the
// tail of an impulse response is not its DC), of all samples otherwise.
void RemoveDC(M<double>& x, bool halfWindow, int windowType)
{
    const int n = x.numel();
    const int count = (halfWindow || windowType == 0) ? n / 2 : n;
    if (count < 1)
        return;
    double* p = x.re();
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
        sum += p[k];
    const double dc = sum / count;
    for (int k = 0; k < n; ++k)
        p[k] -= dc;
}

// The long-window spectrum joined to the short-window one when the short window is on and
// shorter than the long one. False when a window or spectrum fails.
bool LongAndShortSpectrum(M<double>& H, const M<double>& x, double fs, int nfft, int windowType, int start, int end,
                          bool halfWindow, int levelType, const TimeWindowSettings& shortWindow, bool scaleShort,
                          const char* failureText)
{
    M<double> w;
    if (!ComputeFFTWindow(w, static_cast<unsigned>(windowType), start, end, halfWindow))
        return false;
    if (!WindowedSpectrum(H, x, nfft, start, end, w, levelType))
        return false;
    if (!shortWindow.adaptiveWin)
        return true;
    const int nShort = static_cast<int>(AfxAtof(shortWindow.adaptiveWinLen) * fs * 0.001);
    if (nShort >= end - start)
        return true;   // a short window as long as the long one is no short window
    M<double> w2;
    if (!ComputeFFTWindow(w2, static_cast<unsigned>(windowType), start, start + nShort, halfWindow))
        return false;
    M<double> Hs;
    if (!WindowedSpectrum(Hs, x, nfft, start, start + nShort, w2, levelType))
        return false;
    if (scaleShort && levelType == 1)
        Hs = Hs * (static_cast<double>(nShort) / (end - start + 1));
    int err = 0;
    fft_div_inplace(H, Hs, fs, AfxAtof(shortWindow.adaptiveFreqStart), AfxAtof(shortWindow.adaptiveFreqEnd), 1, err);
    if (err > 0)
        AfxMessageBox(failureText);
    return true;
}

void EnsureComplex(M<double>& H)
{
    if (!H.iscomplex())
        H.makeComplex();
}

}  // namespace

bool ShortWindowResponse(M<double>& H, M<double>& f, M<double> x, M<double> xr, M<double> fs, int divMode, int nfft,
                         int windowType, int start, int end, int refWindowType, int refStart, int refEnd, bool invert,
                         bool removeDC, bool halfWindow, bool refHalfWindow, bool fullSpectrum, int levelType,
                         double fraction, bool plotReference, const TimeWindowSettings& window,
                         const TimeWindowSettings& refWindow)
{
    MLIB_FUNCTION("ShortWindowResponse");
    const double rate = fs.scalar();
    const bool withReference = divMode >= 1 || plotReference;
    int L = end - start + 1;
    if (withReference && refEnd - refStart + 1 > L)
        L = refEnd - refStart + 1;
    if (nfft < L) {
        const int raised = NextPowerOfTwo(L);
        ShowZeroPaddingRaised(nfft, L, raised);
        nfft = raised;
    }

    if (removeDC)
        RemoveDC(x, halfWindow, windowType);
    M<double> response;
    if (!LongAndShortSpectrum(response, x, rate, nfft, windowType, start, end, halfWindow, levelType, window, true,
                              "An error has occured when computing Short window."))
        return false;
    x = M<double>();   // the samples are no longer needed; free them before the reference

    if (withReference) {
        if (removeDC)
            RemoveDC(xr, refHalfWindow, refWindowType);
        M<double> Hr;
        if (!LongAndShortSpectrum(Hr, xr, rate, nfft, refWindowType, refStart, refEnd, refHalfWindow, levelType,
                                  refWindow, false,
                                  "An error has occured when computing Short window for reference (division) "
                                  "measurement."))
            return false;
        xr = M<double>();
        EnsureComplex(response);
        EnsureComplex(Hr);
        double* hr = response.re();
        double* hi = response.im();
        const double* rr = Hr.re();
        const double* ri = Hr.im();
        const int count = response.numel();
        for (int k = 0; k < count; ++k) {
            const std::complex<double> a(hr[k], hi[k]), b(rr[k], ri[k]);
            std::complex<double> r = a;
            switch (divMode) {
            case 1: r = a / b; break;
            case 2: r = a * std::conj(b); break;
            case 3: {
                const double cross = std::norm(a * std::conj(b));
                r = cross / (std::norm(a) * std::norm(b));
                break;
            }
            default: break;
            }
            hr[k] = r.real();
            hi[k] = r.imag();
        }
        if (plotReference)
            response = std::move(Hr);
    }

    if (invert) {
        EnsureComplex(response);
        double* hr = response.re();
        double* hi = response.im();
        for (int k = 0; k < response.numel(); ++k) {
            const std::complex<double> r = 1.0 / std::complex<double>(hr[k], hi[k]);
            hr[k] = r.real();
            hi[k] = r.imag();
        }
    }
    if (!fullSpectrum)
        PositiveHalfSpectrum(response, f, fs, false, fraction);
    H = std::move(response);
    return true;
}

void InstallShortWindowResponseHook()
{
    SetShortWindowResponseHook(&ShortWindowResponse);
}
