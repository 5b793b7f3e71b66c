// The parameter plot type of the plot calculator: one number per channel of a measurement.
#include <algorithm>
#include <cmath>

#include "core/CChannelInfo.h"
#include "core/CMeasurement.h"
#include "core/FFTSizeRule.h"
#include "dsp/HarmonicsDetect.h"
#include "dsp/THDN.h"
#include "platform/PromptService.h"
#include "plot/BandLevels.h"
#include "plot/CPlotCalculator.h"
#include "plot/CRealFreqMarker.h"
#include "plot/DistortionPlusNoise.h"
#include "plot/NoMeasurementMessage.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"

using mlib::M;

namespace {

// The scope flag and the zero padding the frequency response of the distortion and level types
// is computed with; they are put back on every way out.
class FrequencyChoiceGuard {
public:
    // Stores a reference to the settings and copies the three values, so the settings must outlive
    // the guard; copying is deleted so that only one guard restores them.
    explicit FrequencyChoiceGuard(FreqDomainSettings& s)
        : m_s(s), m_scope(s.scope.transferFunctionsInScope), m_mode(s.fftSizeMode), m_size(s.fftSize)
    {
    }
    // Runs on every return, including the early false after a failed division, so the forced scope
    // flag, mode and FFT size never reach later plots.
    ~FrequencyChoiceGuard()
    {
        m_s.scope.transferFunctionsInScope = m_scope;
        m_s.fftSizeMode = m_mode;
        m_s.fftSize = m_size;
    }
    FrequencyChoiceGuard(const FrequencyChoiceGuard&) = delete;
    FrequencyChoiceGuard& operator=(const FrequencyChoiceGuard&) = delete;

private:
    FreqDomainSettings& m_s;
    bool m_scope;
    int m_mode;
    int m_size;
};

// The FFT size of the zero-padding choice in force over the time windows the view prepared.
int WindowFFTSize(const FreqDomainSettings& fd)
{
    const TimeWindowSettings& w = fd.timeWindow;
    const TimeWindowSettings& r = fd.RefTimeWindow();
    // Window lengths count both limits: limits 0 and 1023 give 1024 samples. The reference
    // window's length is passed too, with the flag telling whether the reference measurement is
    // the divisor.
    return ComputeFFTSize(fd.fftSizeMode, fd.fftSizeFixed, w.windowUpperLimitSamples - w.windowLowerLimitSamples + 1,
                          fd.divideUsingRefMeasAsDivisor != 0,
                          r.windowUpperLimitSamples - r.windowLowerLimitSamples + 1);
}

bool NoProcessingOrDCRemoved(const PlotViewSettings& s)
{
    // True when time-data processing is off, or when it is on and removes DC; only then is the 0
    // Hz bin zeroed below.
    return !(s.freqDomain.useTimeDataProcessing && !s.timeData[0].removeDC);
}

}  // namespace

int PolarityOf(double peak, double trough, int limitPercent)
{
    // Magnitudes are compared, so the trough's sign does not matter. Example with limit 50: peak
    // 1.0 and trough -0.3 give ratio 0.3, not above 0.5, so +1; trough -0.6 gives 0.6, above 0.5,
    // so 0.
    const double p = std::abs(peak), n = std::abs(trough);
    const double larger = std::max(p, n);
    // Silence has no polarity to tell.
    if (larger == 0 || !std::isfinite(larger))
        return 0;
    // Equal excursions give -1 here, and the test below turns that into 0 unless limitPercent is
    // 100 or more.
    const int y = p > n ? 1 : -1;
    return limitPercent / 100.0 < std::min(p, n) / larger ? 0 : y;
}

bool CPlotCalculator::PlotParameter(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel,
                                    int seriesIndex, PlotViewServices& view)
{
    if (!measurement)
        return false;
    PlotViewSettings& settings = view.Settings();
    const ParameterPlotSettings& p = settings.parameterPlot;
    const int type = p.type;

    double y = 0;
    double x = 0;
    bool xFromFundamental = false;
    M<double> labels;

    // RMS (type 0) and energy in dB (type 1), both about the mean. Example: data [1, 3] has mean 2
    // and energy 2, so type 0 gives 1 and type 1 gives 3.01 dB, plus 2.2185 when the voltage
    // reference is 1. All-constant data has energy 0 and gives -inf dB.
    if (type == 0 || type == 1) {
        M<double> data;
        const bool ok = p.useTimeDataProcessing ? view.GetProcessedTimeData(measurement, channel, data)
                                                : view.GetTimeData(measurement, channel, data);
        if (!ok || data.isempty()) {
            ShowNoMeasurement(measurement, channel);
            return false;
        }
        const int n = data.numel();
        double mean = 0;
        for (int k = 1; k <= n; ++k)
            mean += data(k);
        mean /= n;
        double energy = 0;
        for (int k = 1; k <= n; ++k)
            energy += (data(k) - mean) * (data(k) - mean);
        if (type == 0)
            y = std::sqrt(energy / n);
        else
            y = 10 * std::log10(energy) + (view.GetVoltageReference() == 1 ? 2.2185 : 0.0);
    } else if (type >= 2 && type <= 5) {
        M<double> f;
        // The band-sum level is written into y; a 0 return means failure and nothing is drawn.
        if (ComputeBandSumLevel(y, f, channel, measurement, view) == 0)
            return false;
    } else if (type == 6) {
        M<double> data;
        if (!view.GetTimeData(measurement, channel, data) || data.isempty()) {
            ShowNoMeasurement(measurement, channel);
            return false;
        }
        // The index is 0-based into the raw array, so the first sample gives 0 and a tie keeps the
        // earlier sample. y is that index times one sample's axis value; in ms at 48 kHz, sample
        // 480 gives 10 ms.
        int peak = 0;
        for (int k = 1; k < data.numel(); ++k)
            if (std::abs(data.re()[k]) > std::abs(data.re()[peak]))
                peak = k;
        const TimeWindowSettings& window = settings.freqDomain.timeWindow;
        const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
        y = peak * GetTimeAxisUnit(window.valuesUnit, nullptr, fs, settings.timeData[0].speedOfSoundInMeterPerSec);
    } else if (type >= 7 && type <= 13) {
        FreqDomainSettings& fd = settings.freqDomain;
        FrequencyChoiceGuard guard(fd);
        // These overrides must come before the FFT size is computed, because WindowFFTSize reads
        // the mode. Channel 0's info decides the mode for every channel.
        fd.scope.transferFunctionsInScope = true;
        if (!measurement->GetChannelInfo(0).IsTransient())
            fd.fftSizeMode = 1;
        M<double> f, H;
        fd.fftSize = WindowFFTSize(fd);
        // Fails without a message of its own.
        if (!view.DivideByFreqReference(f, H, measurement, channel, 0, false) || H.isempty())
            return false;
        const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
        const double nfft = fd.fftSize;
        M<double> mag(H.numel(), 1);
        for (int k = 1; k <= H.numel(); ++k)
            mag(k) = std::abs(H.c(k));
        // The 0 Hz bin is zeroed in both the magnitudes and H, so every distortion and marker type
        // below sees no DC.
        if (NoProcessingOrDCRemoved(settings) && !f.isempty() && f(1) == 0) {
            mag(1) = 0;
            H.setc(1, 0.0);
        }
        if (type == 7 || type == 8) {
            M<double> thd;
            const M<double> thdn = FindTHDN_OneFreqBin(mag, M<double>(nfft), M<double>(fs), thd);
            y = type == 7 ? thdn(1) : thd(1);
        } else if (type >= 9 && type <= 11) {
            M<double> peakLevel;
            const M<double> f0 = HarmonicsDetect(mag, M<double>(nfft), M<double>(fs), M<double>(1.0), M<double>(0.05),
                                                 peakLevel);
            // No fundamental found means no point. Type 10 places its point at the fundamental's
            // frequency instead of a measurement number; type 11 keeps the usual x.
            if (f0.isempty() || peakLevel.isempty())
                return false;
            if (type == 9) {
                y = DistortionPlusNoise(channel, measurement, &view, static_cast<float>(f0(1)));
            } else {
                y = 20 * std::log10(peakLevel(1));
                if (type == 10) {
                    x = f0(1);
                    xFromFundamental = true;
                }
            }
        } else if (type == 12) {
            M<double> t;
            if (!view.GetWindowedTimeData(measurement, channel, t) || t.isempty()) {
                ShowNoMeasurement(measurement, channel);
                return false;
            }
            // Polarity uses the extremes of the windowed time data, and the label array holds the
            // result so the mark shows +1, -1 or 0.
            double hi = t(1), lo = t(1);
            for (int k = 2; k <= t.numel(); ++k) {
                hi = std::max(hi, t(k));
                lo = std::min(lo, t(k));
            }
            y = PolarityOf(hi, lo, p.polarityLimit);
            labels = M<double>(y);
        } else {
            // The marker's bin must lie inside the response: a marker above fs/2 or at or below
            // 0 Hz has no value to read.
            const int k = static_cast<int>(p.markerFrequency / fs * nfft + 1);
            // Example: 1000 Hz at fs 48000 and nfft 4096 gives 85.33 + 1, truncated to bin 86.
            if (!(p.markerFrequency > 0) || k < 1 || k > H.numel() || p.markerFrequency > fs / 2) {
                AfxMessageBox("The marker frequency is outside the frequency range of the measurement.");
                return false;
            }
            // The value is the square root of the bin's complex magnitude.
            y = std::sqrt(std::abs(H.c(k)));
        }
    } else {
        // Unknown types return false without a message.
        return false;
    }

    plot.FrequencyMarker().Remove();

    // Where the point goes: the measurement number, or for a level at the marker frequency of a
    // series with a distance in its comment, the distance.
    double distance = 0;
    // Only type 13 uses the comment's "d=" value. Example: seriesIndex 2 with d=1.5 gives x 3;
    // without a distance, x is also 3.
    const bool byDistance = type == 13 && measurement->GetValueFromComment(channel, "d=", distance);
    if (!xFromFundamental) {
        if (seriesIndex >= 0)
            x = byDistance ? seriesIndex * distance : seriesIndex + 1;
        else
            x = byDistance ? plot.GetSeriesCount() * distance : FirstFreeMeasurementNumber(plot);
    }

    const M<double> X(x), Y(y);
    const bool marks = p.addMarks;
    // The mark decimals are clamped to 0..15 whatever the settings hold.
    const int decimals = std::clamp(p.markDecimals, 0, 15);
    // On replot, or when channels do not share a curve, each call draws its own one-point curve.
    if (view.IsReplotting() || !p.channelToSameCurve) {
        plot.AddCurveWithMarks(X, Y, marks, labels, decimals, measurement, channel, curveType, seriesIndex);
    } else {
        int count = plot.GetSeriesCount();
        // In shared-curve mode, curve i belongs to channel i. If that curve already has points,
        // the new point goes one past its last x (or at the fundamental) and only that point is
        // limit-tested.
        const M<double> xs = count >= channel + 1 ? plot.GetSeriesXValues(channel) : M<double>();
        if (!xs.isempty()) {
            const double at = xFromFundamental ? x : xs(xs.numel()) + 1;
            plot.AppendPoint(channel, at, y);
            plot.RunLimitTest(M<double>(at), Y, plot.IsBottomAxisLogarithmic());
            return true;
        }
        int series = -1;
        // An existing but empty channel curve is replaced in place.
        if (count >= channel + 1) {
            series = channel;
        } else {
            // Channels before this one get empty curves of their own, so that curve i is channel i.
            while (count < channel) {
                // Each filler gets a dummy point that is cleared right away. The title uses the
                // new count, so for channel 2 on an empty plot the fillers are "Empty Ch. 1" and
                // "Empty Ch. 2", and the new curve lands at index 2.
                plot.AddCurve(M<double>(1.0), M<double>(0.0), measurement, channel, curveType, -1);
                count = plot.GetSeriesCount();
                plot.ClearSeriesPoints(count - 1);
                plot.SetSeriesTitle(count - 1, CString::Formatted("Empty Ch. %i", count));
            }
        }
        // A new shared curve starts at x 1 unless the point belongs at the fundamental.
        if (!xFromFundamental)
            x = 1;
        plot.AddCurveWithMarks(M<double>(x), Y, marks, labels, decimals, measurement, channel, curveType, series);
        plot.SetSeriesTitle(channel, CString::Formatted("Channel %i", channel + 1));
        plot.RunLimitTest(M<double>(x), Y, plot.IsBottomAxisLogarithmic());
        return true;
    }
    plot.RunLimitTest(X, Y, plot.IsBottomAxisLogarithmic());
    return true;
}
