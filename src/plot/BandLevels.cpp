/*
 * Computes dB band levels for one measurement channel in two ways, and finds a free position on a
 * chart. OctaveBandLevels filters the processed time data band by band with the filter bank from
 * ComputeFilt and squares each band signal. It then takes each level from decay's total energy for
 * energy-level channels, or from the power inside the clamped time window for others.
 * ComputeBandSumLevel works instead on the response divided by the frequency reference: it smooths
 * the response into bands, applies microphone compensation, keeps the bands between the configured
 * start and end, and weights and power-sums them into one value. FirstFreeMeasurementNumber looks
 * for the first gap among the x values of the chart's single-point series.
 */
#include "plot/BandLevels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CMeasurement.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "plot/FrequencyWeighting.h"
#include "plot/MicrophoneCompensation.h"
#include "plot/NoMeasurementMessage.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"
#include "rat/ComputeFilt.h"
#include "rat/decay.h"

using namespace mlib;

namespace {

// Puts the scope-mode flag back on every exit.
class ScopeFlagScope {
public:
    // The current value is saved before it is overwritten, so the destructor puts back exactly
    // what was there at construction, even when the guarded function returns early.
    ScopeFlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~ScopeFlagScope() { flag_ = saved_; }
    // Copying is deleted because a copy would restore the flag a second time, possibly over a
    // later change.
    ScopeFlagScope(const ScopeFlagScope&) = delete;
    ScopeFlagScope& operator=(const ScopeFlagScope&) = delete;

private:
    // This refers to the caller's flag, so the guard must not outlive it.
    bool& flag_;
    bool saved_;
};

// The index of a third-octave band from 10 Hz in the weighting tables.
int WeightingBand(double f)
{
    // Rounding maps nominal centres to whole third-octave steps from 1 kHz, which sits at index
    // 20. For example, 1000 Hz gives 0 + 20 = 20, 10 Hz gives round(-20) + 20 = 0, and 125 Hz
    // gives round(-9.03) + 20 = 11.
    return static_cast<int>(std::lround(10.0 * std::log10(f / 1000.0))) + 20;
}

}  // namespace

bool OctaveBandLevels(M<double>& H, M<double>& f, int channel, bool thirdOctave, CMeasurement* measurement,
                      PlotViewServices& view)
{
    // A null measurement fails silently, without the no-measurement message.
    if (!measurement)
        return false;
    PlotViewSettings& settings = view.Settings();
    CChannelInfo& info = measurement->GetChannelInfo(channel);
    // This flag chooses the path below: decay's total energy when true, the mean window power when
    // false.
    const bool energy = info.IsEnergyLevel(settings.freqDomain.scope);
    const double fs = info.samplingFrequency;

    M<double> x;
    // Both a failed fetch and an empty array show the message; n and the clamps below rely on x
    // being non-empty.
    if (!view.GetProcessedTimeData(measurement, channel, x) || x.isempty()) {
        ShowNoMeasurement(measurement, channel);
        return false;
    }
    const int bandwidth = thirdOctave ? 3 : 0;
    const CalculationOptions& calc = settings.calculation;
    int decayOption = 2;
    // This applies to energy channels only. Automatic truncation off gives 2; truncation on with
    // compensation gives 0; truncation on without compensation gives 1.
    if (energy)
        decayOption = !calc.autoTruncation ? 2 : (calc.truncationCompensation ? 0 : 1);

    const int n = x.numel();
    // After both clamps, 0 <= lower <= upper <= n-1. For example, with n = 1000, a lower setting
    // of -5 becomes 0 and an upper setting of 5000 becomes 999.
    const int lower = std::clamp(settings.freqDomain.timeWindow.windowLowerLimitSamples, 0, n - 1);
    const int upper = std::clamp(settings.freqDomain.timeWindow.windowUpperLimitSamples, lower, n - 1);

    M<double> a, fc;
    // b and a hold one coefficient row per band, read as b(i, c_p), and fc receives the matching
    // centre frequencies.
    const M<double> b = ComputeFilt(M<double>(fs), M<double>(static_cast<double>(bandwidth)), a, fc);
    const int bands = fc.numel();
    // Bands whose centre is at or below this limit pass 1 as decay's fifth argument; all other
    // bands pass 0.
    const double lowLimit = thirdOctave ? 125.0 : 63.0;
    // The margin text is truncated toward zero, so "5.7" becomes 5.
    const double margin = std::trunc(AfxAtof(calc.noiseFloorMargin));

    std::vector<double> levels, centres;
    const M<double> column = reshape(x, n, 1);
    for (int i = 1; i <= bands; ++i) {
        M<double> s = filter(b(i, c_p), a(i, c_p), column);
        double* ps = s.re();
        // Squaring in place turns s into instantaneous power, which both the decay path and the
        // window sum use.
        for (int k = 0; k < n; ++k)
            ps[k] *= ps[k];
        double level = NaN;
        if (energy) {
            M<double> limit, rest, restt, etot;
            // lower + 1 converts the 0-based window start into the 1-based index that decay
            // receives.
            decay(s, M<double>(fs), M<double>(static_cast<double>(decayOption)),
                  M<double>(static_cast<double>(lower + 1)), M<double>(fc(i) <= lowLimit ? 1.0 : 0.0),
                  M<double>(margin), limit, rest, restt, etot);
            // The band energy is decay's total energy output.
            level = 10.0 * std::log10(etot.isempty() ? NaN : etot(1));
            // A band whose energy is missing or negative yields NaN and is skipped, so levels and
            // centres stay paired. A zero energy gives -inf, which is kept.
            if (std::isnan(level))
                continue;
        } else {
            double sum = 0.0;
            for (int k = lower; k <= upper; ++k)
                sum += ps[k];
            // The sum covers only lower..upper but is divided by the full length n. For example,
            // 100 window samples out of n = 1000 are averaged as if over 1000.
            level = 10.0 * std::log10(sum / n);
        }
        levels.push_back(level);
        centres.push_back(fc(i));
    }
    // Only the energy path can drop bands. The other path pushes every band, so it returns true,
    // with empty rows only when the bank has no bands.
    if (energy && levels.empty()) {
        AfxMessageBox(CString::Formatted(
            "Was not able to compute Schroeder Curve\nfor %s.\nThe reason is probably that the noise level was not "
            "detected because of a too low SNR.\n\nThe Schroeder Curve can be computed (independent on SNR) if you "
            "go to 'Calculate->Calculation Options....'. Then click the 'Advanced Calculation Options...' button. "
            "Then make sure the checkbox 'Automatic truncation' is NOT checked. ",
            measurement->GetChannelTitle(channel).c_str()));
        return false;
    }
    H = M<double>::fromRow(levels);
    f = M<double>::fromRow(centres);
    return true;
}

int ComputeBandSumLevel(double& level, M<double>& f, int channel, CMeasurement* measurement, PlotViewServices& view)
{
    if (!measurement)
        return 0;
    PlotViewSettings& settings = view.Settings();
    // Transfer functions stay in scope for the whole computation and are restored on every return
    // below.
    ScopeFlagScope scope(settings.freqDomain.scope.transferFunctionsInScope, true);

    M<double> H;
    // A failure here returns 0 without a message.
    if (!view.DivideByFreqReference(f, H, measurement, channel, 0, false))
        return 0;
    CChannelInfo& info = measurement->GetChannelInfo(channel);
    const double fs = info.samplingFrequency;
    const bool energy = info.IsEnergyLevel(settings.freqDomain.scope);

    // Third-octave band sums of power from 10 Hz, with the end marker the band table carries.
    const FreqResponseSettings& fr = settings.freqResponse;
    // The last entry is 1 for energy-level channels and 0 otherwise.
    M<double> options = M<double>::fromRow({0, 0, 0, 1, 4, energy ? 1.0 : 0.0});
    // The smoother rewrites the axis to the band centres, so it gets a copy, and f takes the
    // result back as a row.
    M<double> axis = f;
    H = fr.smoothing.Smooth(reshape(abs(H), H.numel(), 1), axis, fs, options);
    f = reshape(axis, 1, axis.numel());
    H = reshape(H, 1, H.numel());

    CString micFile;
    // A compensation file that cannot be obtained ends the computation with 0 and no message from
    // this function.
    if (fr.micCompensation && !view.GetCompensationFile(micFile, channel, true))
        return 0;
    double norm = 0;
    if (!MicrophoneCompensation(H, norm, 0, f, M<double>(fs), micFile.c_str(), fr.micCompensation, "", false, 0, 0,
                                0, 0, 0, 0, 0)) {
        AfxMessageBox("Could not calculate frequency response");
        return 0;
    }

    const double start = AfxAtof(settings.parameterPlot.octStart);
    const double end = AfxAtof(settings.parameterPlot.octEnd);
    std::vector<double> bands, values;
    for (int i = 1; i <= f.numel(); ++i) {
        // Both limits are inclusive, in hertz.
        if (f(i) >= start && f(i) <= end) {
            bands.push_back(f(i));
            values.push_back(H(i));
        }
    }
    if (bands.empty()) {
        AfxMessageBox("Error. The frequency range is too limited. Increase the frequency range.");
        return 0;
    }
    const int type = settings.parameterPlot.type;
    // Types 3, 4 and 5 select A, B and C weighting. Any other type passes '\0' to
    // FrequencyWeighting.
    const char weighting = type == 3 ? 'A' : type == 4 ? 'B' : type == 5 ? 'C' : '\0';
    double sum = 0.0;
    for (size_t i = 0; i < bands.size(); ++i)
        sum += std::pow(10.0, (values[i] + FrequencyWeighting(weighting, WeightingBand(bands[i]))) / 10.0);
    level = 10.0 * std::log10(sum);
    // f is narrowed to the bands actually summed.
    f = M<double>::fromRow(bands);
    return 1;
}

int FirstFreeMeasurementNumber(PlotTarget& chart)
{
    std::vector<int> used;
    const int count = chart.GetSeriesCount();
    for (int i = 0; i < count; ++i) {
        const M<double> x = chart.GetSeriesXValues(i);
        // Only series with exactly one point count, and their x value is truncated to an int.
        if (x.numel() == 1)
            used.push_back(static_cast<int>(x(1)));
    }
    // After sorting, the first index i whose value is not i+1 is a gap. For example, {1, 2, 4}
    // gives 3, {1, 2, 3} gives 4, and an empty chart gives 1.
    std::sort(used.begin(), used.end());
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i] != static_cast<int>(i) + 1)
            return static_cast<int>(i) + 1;
    return static_cast<int>(used.size()) + 1;
}
