/*
 * Computes sweep harmonics by writing each selected order's sample range into the settings'
 * general time window, fetching the windowed response with the reference operation switched off,
 * converting it to the plot's quantity and mic-compensating it, then trimming it to the band of
 * its fundamental. A single order is returned as it is. A sum interpolates every order onto the
 * first order's axis and adds the weighted squares. The result can then be divided by the
 * fundamental. The view's settings are shared state: the window type and limits are overwritten
 * and left so, the reference operation is zeroed only around each fetch, and the harmonic windows
 * are reported to the view.
 */
#include "plot/HarmonicDistortion.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/CMeasurement.h"
#include "dsp/ExcitationGenerators.h"
#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/FrequencyAxis.h"
#include "plot/MicrophoneCompensation.h"
#include "plot/PlotViewServices.h"

using namespace mlib;

namespace {

// The response with the reference operation off (or the reference measurement's own response).
bool ResponseWithoutReference(M<double>& f, M<double>& H, CMeasurement* measurement, int channel,
                              PlotViewServices& view, bool referenceResponse)
{
    // operation refers into the settings, so zeroing it changes what DivideByFreqReference sees.
    // It is restored whether or not the call succeeds.
    int& operation = view.Settings().freqDomain.divideUsingRefMeasAsDivisor;
    const int saved = operation;
    operation = 0;
    const bool ok = view.DivideByFreqReference(f, H, measurement, channel, 0, referenceResponse);
    operation = saved;
    return ok;
}

M<double> Converted(const M<double>& H, int type)
{
    switch (type) {
    case 1: return real(H);
    case 2: return imag(H);
    // Every other type, band types included, gets the magnitude.
    default: return abs(H);
    }
}

// The microphone compensation factors at f; false after the settings' or the compensation's
// message.
bool MicrophoneFactors(M<double>& g, const M<double>& f, double fs, int channel, PlotViewServices& view)
{
    CString file;
    if (!view.GetCompensationFile(file, channel, true))
        return false;
    g = InverseMagnitudeFromFile(file.c_str(), f, M<double>(fs));
    // InverseMagnitudeFromFile returns a scalar 0 for a missing or invalid file, so without any
    // positive factor this fails.
    for (int k = 1; k <= g.numel(); ++k)
        if (g(k) > 0)
            return true;
    AfxMessageBox("Microphone compensation could not be performed.", MB_ICONWARNING);
    return false;
}

}  // namespace

bool SweepAllowsHarmonics(double f1, double f2, double fs)
{
    // For example, f1 = 20, f2 = 30000 and fs = 48000 give fe = 24000, which allows harmonics; f1
    // = 0 never does.
    const double fe = (f2 < f1 || f2 > fs / 2.0) ? fs / 2.0 : f2;
    return f1 > 0 && f1 < fe;
}

bool SweepHarmonicDistortion(int order, M<double>& f, M<double>& H, const M<double>& fFundIn, const M<double>& HFundIn,
                             CMeasurement* measurement, int channel, PlotViewServices& view, bool checksFailed,
                             int originalLower)
{
    if (!measurement)
        return false;
    PlotViewSettings& settings = view.Settings();
    const HarmonicDistortionSettings& hd = settings.harmonics;
    const int operation = settings.freqDomain.divideUsingRefMeasAsDivisor;
    const int type = settings.freqResponse.type;
    const bool micOn = settings.freqResponse.micCompensation;

    M<double> fFund = fFundIn, HFund = HFundIn;
    // When the result is not divided by the fundamental but a reference operation is on, the
    // fundamental is fetched again as the reference measurement's own response.
    if (!hd.divWithFundamental && operation != 0) {
        if (!ResponseWithoutReference(fFund, HFund, measurement, channel, view, true))
            return false;
        HFund = Converted(HFund, type);
    }
    const std::string method = hd.interpType == 1 ? "spline" : "linear";
    TimeWindowSettings& window = settings.freqDomain.timeWindow;
    // The window type is set to 0 before the checksFailed return, so the settings change even when
    // distortion is refused.
    window.windowType = 0;
    if (checksFailed)
        return false;

    const CChannelInfo& info = measurement->GetChannelInfo(channel);
    const double fs = info.samplingFrequency;
    const double f1 = info.sweepStart, f2 = info.sweepEnd, T = info.sweepDuration;
    const int N = measurement->GetData(channel).numel();
    // Orders 0 and 1 have no harmonic window (their start lies at infinity or at the fundamental).
    const int first = order < 0 ? 2 : order, last = order < 0 ? 49 : order;
    if (first < 2 || last > 49)
        return false;

    std::vector<HarmonicWindow> windows;
    int counted = 0;
    M<double> fr, A;
    for (int k = first; k <= last; ++k) {
        if (!hd.orderSelected[k])
            continue;
        // An order whose fundamental range lies below the sweep start adds nothing; a power sum
        // keeps what the lower orders gave.
        if (!(f1 < fs / 2.0 / k * hd.freqRangePercent / 100.0)) {
            if (order < 0)
                break;
            return false;
        }
        ++counted;
        const int s1 = SweepFrequencyToSample(k, f1, f2, T, N, fs, originalLower, hd.sweepInverted);
        const int s2 =
            SweepFrequencyToSample(hd.sweepInverted ? k + 1 : k - 1, f1, f2, T, N, fs, originalLower, hd.sweepInverted);
        // The window runs from order k's sample toward the neighbouring order's sample, over
        // winLenPercent of the gap, in integer arithmetic. For example, s1 = 1000, s2 = 3000 and
        // 50 % give 2000.
        const int lastSample = s1 + (s2 - s1) * hd.winLenPercent / 100;
        windows.push_back({static_cast<float>(k), static_cast<double>(s1), static_cast<double>(lastSample)});
        // Writing these limits is how the fetch below transforms only this harmonic's slice.
        window.windowLowerLimitSamples = s1;
        window.windowUpperLimitSamples = lastSample;

        M<double> fk, Hk;
        if (!ResponseWithoutReference(fk, Hk, measurement, channel, view, false)) {
            view.SetHarmonicWindows(windows, true);
            return false;
        }
        Hk = Converted(Hk, type);
        if (type != 1 && type != 2 && micOn) {
            M<double> g;
            if (!MicrophoneFactors(g, fk, fs, channel, view)) {
                view.SetHarmonicWindows(windows, true);
                return false;
            }
            Hk = times(Hk, reshape(g, Hk.rows(), Hk.cols()));
        }
        // If an earlier order already set the axis, the message is shown and the loop stops,
        // keeping the orders summed so far.
        if (!TrimToFrequencyBand(fk, Hk, k, static_cast<float>(f1), static_cast<float>(hd.freqRangePercent))) {
            AfxMessageBox("Error in computing distortion");
            if (fr.isempty()) {
                // No order before this one gave an axis: there is nothing to return.
                view.SetHarmonicWindows(windows, true);
                return false;
            }
            break;
        }
        if (order < 0) {
            if (fr.isempty()) {
                // The first order that passes fixes the axis; later orders are interpolated onto
                // it.
                fr = fk;
                A = zeros(fr.rows(), fr.cols());
            }
            const M<double> Hi = interp1(fk, Hk, fr, method);
            const double w = hd.useWeights ? hd.weight[k] / 100.0 : 1.0;
            const int n = fr.numel();
            int i = 1;
            // Only the first unbroken run of finite values is added; values after a non-finite gap
            // are dropped.
            while (i <= n && !std::isfinite(Hi(i)))
                ++i;
            for (; i <= n && std::isfinite(Hi(i)); ++i)
                A(i) = A(i) + w * Hi(i) * Hi(i);
            if (counted == 1)
                H = Hk;
        } else {
            fr = fk;
            H = Hk;
        }
    }
    view.SetHarmonicWindows(windows, !windows.empty());
    if (counted == 0) {
        AfxMessageBox("No harmonics were selected. Select the harmonics you wish to include in the 'Plot->Plot Type "
                      "Settings->Harmonics Distortion' dialog that will appear next.");
        if (view.RunHarmonicDistortionDialog())
            view.CheckSetupModified();
        return false;
    }
    if (fr.isempty())
        return false;
    f = fr;
    if (counted > 1)
        H = sqrt(A);

    if (hd.divWithFundamental || operation != 0) {
        // Interpolating the fundamental needs at least two points.
        if (fFund.numel() < 2)
            return false;
        M<double> Hf = interp1(fFund, HFund, f, method);
        if (micOn) {
            M<double> g;
            if (!MicrophoneFactors(g, f, fs, channel, view))
                return false;
            H = times(H, reshape(g, H.rows(), H.cols()));
        }
        // Each harmonic bin is divided by the fundamental interpolated at the same frequency.
        H = rdivide(H, reshape(Hf, H.rows(), H.cols()));
    }
    return true;
}
