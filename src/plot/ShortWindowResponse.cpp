#include "plot/ShortWindowResponse.h"

#include <complex>
#include <vector>

#include "core/ShortWindowResponseHook.h"
#include "dsp/FFTWindows.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "plot/FrequencyAxis.h"
#include "plot/WindowedSpectrum.h"
#include "plot/fft_div.h"

using namespace mlib;
using Bins = std::vector<std::complex<double>>;

namespace {

// The DC estimate: the mean of the first half for a half or rectangular window (the tail of an
// impulse response is not its DC), of all samples otherwise. The spectra subtract it from the
// samples they read, so the response is not copied.
double DCEstimate(const M<double>& x, bool halfWindow, int windowType)
{
    const int n = x.numel();
    const int count = (halfWindow || windowType == 0) ? n / 2 : n;
    if (count < 1)
        return 0.0;
    const double* p = x.re();
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
        sum += p[k];
    return sum / count;
}

// The long-window spectrum, joined to the short-window one when the short window is on and
// shorter than the long one. False when a window or spectrum fails.
bool LongAndShortSpectrum(Bins& H, const M<double>& x, double dc, double fs, int nfft, bool halfOnly, int windowType,
                          int start, int end, bool halfWindow, int levelType, const TimeWindowSettings& shortWindow,
                          bool scaleShort, const char* failureText)
{
    // The last short window is kept: the slices of a waterfall use one window many times. A
    // window as long as the response is not kept beside its spectrum.
    struct WindowCache {
        int type = -1, length = -1;
        bool half = false;
        M<double> w;
    };
    thread_local WindowCache cache;
    const int length = end - start + 1;
    M<double> w;   // empty: rectangular, which needs no window
    const bool cached = cache.type == windowType && cache.length == length && cache.half == halfWindow && length > 0;
    if (windowType != 0) {
        if (cached)
            w = cache.w;
        else if (!ComputeFFTWindow(w, static_cast<unsigned>(windowType), start, end, halfWindow))
            return false;
    }
    if (windowType != 0 && !cached && length <= 65536) {
        cache.type = windowType;
        cache.length = length;
        cache.half = halfWindow;
        cache.w = w;
    }
    if (!WindowedSpectrumBins(H, x, nfft, start, end, w, levelType, halfOnly, nullptr, dc))
        return false;
    w = M<double>();
    if (!shortWindow.adaptiveWin)
        return true;
    const int nShort = static_cast<int>(AfxAtof(shortWindow.adaptiveWinLen) * fs * 0.001);
    if (nShort >= end - start)
        return true;   // a short window as long as the long one is no short window
    M<double> w2;
    if (windowType != 0 && !ComputeFFTWindow(w2, static_cast<unsigned>(windowType), start, start + nShort, halfWindow))
        return false;
    Bins Hs;
    if (!WindowedSpectrumBins(Hs, x, nfft, start, start + nShort, w2, levelType, halfOnly, nullptr, dc))
        return false;
    if (scaleShort && levelType == 1) {
        const double scale = static_cast<double>(nShort) / (end - start + 1);
        for (auto& v : Hs)
            v *= scale;
    }
    int err = 0;
    CrossfadeSpectra(H.data(), Hs.data(), static_cast<int>(H.size()), nfft, fs, AfxAtof(shortWindow.adaptiveFreqStart),
                     AfxAtof(shortWindow.adaptiveFreqEnd), 1, err);
    if (err > 0)
        AfxMessageBox(failureText);
    return true;
}

}  // namespace

bool ShortWindowResponse(M<double>& H, M<double>& f, const M<double>& x, const M<double>& xr, M<double> fs,
                         int divMode, int nfft, int windowType, int start, int end, int refWindowType, int refStart,
                         int refEnd, bool invert, bool removeDC, bool halfWindow, bool refHalfWindow, bool fullSpectrum,
                         int levelType, double fraction, bool plotReference, const TimeWindowSettings& window,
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
    // Every step below works bin by bin, so the positive half alone suffices unless the whole
    // spectrum (or more than its half) is asked for.
    const int nmax = fullSpectrum ? nfft : PositiveHalfCount(nfft, fraction);
    const bool halfOnly = nmax <= nfft / 2 + 1;

    const double dc = removeDC ? DCEstimate(x, halfWindow, windowType) : 0.0;
    // The long spectrum's array is kept for the next call (up to a size worth keeping): a
    // response's fresh pages cost more than its transform, and waterfall slices come by the
    // hundred.
    struct KeptArray {
        Bins& in;
        Bins kept;
        explicit KeptArray(Bins& b) : in(b) { kept.swap(in); }
        ~KeptArray()
        {
            if (kept.capacity() * sizeof(std::complex<double>) <= (16u << 20))
                in.swap(kept);
        }
    };
    thread_local Bins keptResponse;
    KeptArray keep(keptResponse);
    Bins& response = keep.kept;
    if (!LongAndShortSpectrum(response, x, dc, rate, nfft, halfOnly, windowType, start, end, halfWindow, levelType,
                              window, true, "An error has occured when computing Short window."))
        return false;

    if (withReference) {
        const double refDC = removeDC ? DCEstimate(xr, refHalfWindow, refWindowType) : 0.0;
        Bins Hr;
        if (!LongAndShortSpectrum(Hr, xr, refDC, rate, nfft, halfOnly, refWindowType, refStart, refEnd, refHalfWindow,
                                  levelType, refWindow, false,
                                  "An error has occured when computing Short window for reference (division) "
                                  "measurement."))
            return false;
        for (size_t k = 0; k < response.size(); ++k) {
            const std::complex<double> a = response[k], b = Hr[k];
            switch (divMode) {
            case 1: response[k] = a / b; break;
            case 2: response[k] = a * std::conj(b); break;
            case 3: response[k] = std::norm(a * std::conj(b)) / (std::norm(a) * std::norm(b)); break;
            default: break;
            }
        }
        if (plotReference)
            response = std::move(Hr);
    }
    if (invert)
        for (auto& v : response)
            v = 1.0 / v;

    const int count = fullSpectrum ? nfft : nmax;
    M<double> result(count, 1);
    result.makeComplex();
    for (int k = 0; k < count; ++k) {
        result.re()[k] = response[k].real();
        result.im()[k] = response[k].imag();
    }
    if (!fullSpectrum)
        f = BinFrequencies(nfft, rate, 1, nmax);
    H = std::move(result);
    return true;
}

void InstallShortWindowResponseHook()
{
    SetShortWindowResponseHook(&ShortWindowResponse);
}
