/*
 * Turns a measurement channel into plotted curves. PlotTimeData takes time data through
 * processing, optional band filtering, Schroeder or energy-time conversion, cumulative or binned
 * energy and y-axis shifting, then adds one curve per band on a time axis. PlotFrequencyResponse
 * either replays steps computed ahead by a FrequencyCurveBatch or runs the spectrum, quantity,
 * distortion, smoothing and levelling steps itself. FrequencySettingsGuard puts back the window,
 * filtering and scope settings those steps change. PlotPhase and PlotGroupDelay trim their result
 * to the sweep band and then draw it. They, and AddFrequencyCurve, manage the frequency-resolution
 * marker, and PlotWaterfall hands over to the plot's 3D routine.
 */
#include "plot/CPlotCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/CMeasurement.h"
#include "core/OctaveFraction.h"
#include "dsp/BandFilter.h"
#include "dsp/Envelope.h"
#include "dsp/ImpulseStart.h"
#include "dsp/TimeData.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "plot/NoMeasurementMessage.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"
#include "rat/Schroeder.h"
#include "dsp/ExcitationGenerators.h"
#include "plot/CRealFreqMarker.h"
#include "plot/FrequencyAxis.h"
#include "plot/FrequencyCurveBatch.h"
#include "plot/FrequencyCurveSteps.h"
#include "plot/FrequencyGuidelines.h"
#include "plot/HarmonicDistortion.h"
#include "plot/SpecificLoudness.h"

using namespace mlib;

// The function returns the axis length of one sample. For example, at fs = 48000, milliseconds
// give 0.0208 per sample and metres with c = 343 give 0.00715. Axis 2 and any unlisted value fall
// through to metres, and feet divide metres by 0.3048.
double GetTimeAxisUnit(int axis, CString* label, double fs, double c)
{
    switch (axis) {
    case 0:
        // A null label skips the text and returns only the scale.
        if (label)
            *label = "[samples]";
        return 1.0;
    case 1:
        if (label)
            *label = "[ms]";
        return 1000.0 / fs;
    case 3:
        if (label)
            *label = "[feet]";
        return c / 0.3048 / fs;
    default:
        if (label)
            *label = "[meters]";
        return c / fs;
    }
}

M<double> EnergyInBins(const M<double>& x)
{
    // Each output sums the squares over the 201 samples from i-100 to i+100, counting samples
    // outside the data as zero.
    constexpr int kHalf = 100;
    const int n = x.numel();
    const double* px = x.re();
    auto sq = [&](long long i) { return i >= 0 && i < n ? px[i] * px[i] : 0.0; };
    auto direct = [&](long long i) {
        double s = 0.0;
        for (long long k = i - kHalf; k <= i + kHalf; ++k)
            s += sq(k);
        return s;
    };
    M<double> y(x.rows(), x.cols());
    double* py = y.re();
    // The running sum's rounding grows with the magnitudes that passed through it; once that
    // bound could reach 1e-13 of the sum (a decay leaves the window), it is summed afresh.
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    double sum = 0.0, passed = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            sum = direct(0);
            passed = sum;
        } else {
            // The running sum adds the sample entering at i+100 and removes the one leaving at
            // i-101. At i = 1, the leaving index is -100, which counts as zero.
            const double in = sq(i + kHalf), out = sq(i - kHalf - 1);
            sum += in - out;
            passed += in + out + std::abs(sum);
            // The test is negated so that a NaN sum also forces a fresh sum.
            if (!(kEps * passed <= 1e-13 * sum)) {
                sum = direct(i);
                passed = sum;
            }
        }
        // The root of the window sum is divided by 200, although the window holds 201 samples.
        py[i] = std::sqrt(sum) / 200.0;
    }
    return y;
}

// Output k is the sum of squares of x(0..k), in x's shape. For example, [1, 2, 3] gives [1, 5,
// 14].
M<double> CumulativeEnergy(const M<double>& x)
{
    M<double> y(x.rows(), x.cols());
    const double* px = x.re();
    double* py = y.re();
    double sum = 0.0;
    for (int k = 0; k < x.numel(); ++k) {
        sum += px[k] * px[k];
        py[k] = sum;
    }
    return y;
}

namespace {

// An empty matrix counts as all NaN.
bool AllNaN(const M<double>& m)
{
    for (int k = 0; k < m.numel(); ++k)
        if (!std::isnan(m.re()[k]))
            return false;
    return true;
}

M<double> Row(const M<double>& m)
{
    return m.rows() == 1 ? m : reshape(m, 1, m.numel());
}

}  // namespace

bool CPlotCalculator::PlotTimeData(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel,
                                   int seriesIndex, PlotViewServices& view, const TimeDataSettings& settings)
{
    // 1-2. The channel's time data.
    if (!measurement)
        return false;
    M<double> x;
    if (!view.GetTimeData(measurement, channel, x)) {
        ShowNoMeasurement(measurement, channel);
        return false;
    }
    PlotViewSettings& all = view.Settings();
    const CalculationOptions& calc = all.calculation;
    const FilterSettings& filter = all.TimeFilter();
    const TimeWindowSettings& window = all.freqDomain.timeWindow;
    const int kind = settings.kind;
    const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
    const double c = settings.speedOfSoundInMeterPerSec;
    const int ax = settings.xAxis;
    // n is the length before processing. The start check and the bin-length check below both use
    // it.
    const int n = x.numel();

    // 3. DC removal, integration or differentiation.
    x = Row(TimeDataProcessing(Row(x), M<double>(settings.processType), M<double>(settings.removeDC ? 1.0 : 0.0),
                               M<double>(fs), window.windowType, window.IsHalfWindow()));

    // 4. The start of the response for the Schroeder curve.
    M<double> start(1.0);
    if (kind == 3) {
        // Start detection is automatic when manual detection is set to 0.
        const bool automatic = view.ActiveViewCalculationOptions().manualDetectionImpResStart == 0;
        start = findstart(x, AfxAtof(calc.searchAboveLevelDB), calc.searchAboveLevel, automatic);
        // No start found: the index past the data, or NaN.
        if (start.isempty() || std::isnan(start(1)) || start(1) == n) {
            AfxMessageBox("Error! The start of the time data was not detected. Please check that your time data "
                          "has a well defined start.");
            return false;
        }
    }

    // 5-6. The filter design, one row per band.
    M<double> A(0.0), B(0.0), F(0.0);
    // Without filtering, A, B and F stay scalar zeros, so one unfiltered curve is drawn.
    if (settings.filtering && !view.FilterTimeData(A, B, F, fs, calc.bandwidth))
        return false;   // the design has told why
    int nb = A.rows() > 1 ? A.rows() : 1;

    // 7. Curve texts.
    const bool hamming = kind == 2 && filter.type == 0 && settings.schEtcSpecial == 3;
    // The Hamming energy-time case draws exactly one curve from unfiltered data, because
    // bandFiltering below is false. EnergyTimeCurve then receives the special setting and the
    // centre frequency.
    if (hamming) {
        plot.SetCurveTexts(CString::Formatted(" (Hamming, %s Hz, %s oct.)", filter.bpBsCenterFreq.c_str(),
                                              filter.octave.c_str()),
                           CString::Formatted("Hamming%sHz%sOct", filter.bpBsCenterFreq.c_str(), filter.octave.c_str()),
                           0);
        nb = 1;
    } else if (!settings.filtering) {
        plot.SetCurveTexts("", "Normal", 0);
        // Series sharing the same base name are looked up, so a redraw can target the existing
        // series.
        seriesIndex = plot.FindSeriesWithSameBase(seriesIndex);
    }

    const bool bandFiltering = settings.filtering && !hamming;
    // The octave fraction is parsed only for the energy-time and Schroeder kinds; other kinds use
    // 1.0.
    const double octaveFraction =
        (kind == 2 || kind == 3) ? ParseOctaveFractionChecked(filter.octave) : 1.0;
    // This holds the most recent curve actually added, so bands skipped by continue do not reach
    // the limit test.
    std::optional<std::pair<M<double>, M<double>>> lastCurve;

    // 8. One curve per band.
    for (int b = 1; b <= nb; ++b) {
        // Filter types other than 0 and 4 take the configured cut-off for every band. Types 0 and
        // 4 take band b's designed centre, or 0 when F has fewer entries.
        const double f = (filter.type != 0 && filter.type != 4) ? AfxAtof(filter.cutOff)
                                                               : (F.numel() >= b ? F(b) : 0.0);
        M<double> y;
        if (bandFiltering) {
            const M<double> den = A.get(Idx(b), Idx(c_p));
            const M<double> num = B.get(Idx(b), Idx(c_p));
            // A band whose design came back all NaN is reported and skipped; the remaining bands
            // are still drawn.
            if (AllNaN(den) && AllNaN(num)) {
                CString text = CString::Formatted("Was not able to generate a stable filter for %1.1f Hz", f);
                if (f > 500)
                    text += "\nThis may be because the sampling frequency is too low to give the required bandwidth";
                AfxMessageBox(text);
                continue;   // nothing to draw for this band; the others go on
            }
            // Forward-reverse is checked before backwards, so a filter that is both uses the first
            // branch.
            if (filter.IsForwardReverse()) {
                y = x;
                ZeroPhaseFilter(num, den, y, false);
            } else if (filter.IsBackwards(calc.bandwidth)) {
                y = x;
                ZeroPhaseFilter(num, den, y, true);
            } else {
                y = mlib::filter(num, den, x);
            }
            plot.MakeBandCurveTitle(filter, f, b - 1);
            seriesIndex = plot.FindSeriesWithSameBase(seriesIndex);
        } else {
            y = x;
        }

        if (kind == 3) {
            const int margin = static_cast<int>(AfxAtof(calc.noiseFloorMargin));
            y = Schroeder(y, M<double>(fs), start, M<double>(settings.filtering ? 1.0 : 0.0), M<double>(filter.type),
                          M<double>(f), M<double>(octaveFraction), M<double>(0.0), margin, calc.bandwidth,
                          calc.autoTruncation, calc.truncationCompensation);
            // A failed Schroeder curve aborts the whole plot. Curves already added stay, but the
            // window lines and the limit test are skipped.
            if (AllNaN(y)) {
                AfxMessageBox(CString::Formatted(
                    "Was not able to compute Schroeder Curve\nfor %s.\nThe reason is probably that the noise level "
                    "was not detected because of a too low SNR.\n\nThe Schroeder Curve can be computed (independent "
                    "on SNR) if you go to 'Calculate->Calculation Options....'. Then click the 'Advanced "
                    "Calculation Options...' button. Then make sure the checkbox 'Automatic truncation' is NOT "
                    "checked. ",
                    measurement->GetChannelTitle(channel).c_str()));
                return false;
            }
        }
        if (kind == 2)
            y = EnergyTimeCurve(y, M<double>(fs), M<double>(settings.schEtcSpecial),
                                M<double>(AfxAtof(filter.bpBsCenterFreq)), M<double>(octaveFraction),
                                M<double>(settings.etcZeropadding ? 1.0 : 0.0));
        // Process type 5 plots cumulative energy, and type 6 plots energy in bins.
        if (settings.processType == 5)
            y = CumulativeEnergy(y);
        if (settings.processType == 6) {
            // For example, n = 399 gives 199, which is below 200. The break leaves the band loop,
            // but the window lines and limit test below still run on any earlier curve.
            if (n / 2 < 200) {
                AfxMessageBox("The bin length is too large for the length of the time data. Increase the bin "
                              "length from the plot type settings.");
                break;
            }
            y = EnergyInBins(y);
        }
        y = Row(ShiftAndComputeYAxis(y, M<double>(settings.yAxis), M<double>(settings.yAxisShiftType),
                                     M<double>(settings.yAxisShiftFactor), M<double>(kind)));
        // The time axis always starts at 0 for the first sample, whatever start the Schroeder
        // search found.
        const double unit = GetTimeAxisUnit(ax, nullptr, fs, c);
        M<double> t(1, y.numel());
        for (int k = 0; k < y.numel(); ++k)
            t.re()[k] = k * unit;
        plot.AddCurve(t, y, measurement, channel, curveType, seriesIndex);
        lastCurve.emplace(std::move(t), std::move(y));
    }

    // 9. The time-window lines of the impulse-response plot.
    if (kind == 0) {
        // Only the impulse-response kind shows or removes the time-window lines.
        if (all.timeData[0].displayFFTWin)
            plot.SetTimeWindowDialogs(all.timeData[0], window);
        else
            plot.RemoveTimeWindowLines();
    }
    // 10. The limit test runs on the curve actually drawn last.
    if (lastCurve)
        plot.RunLimitTest(lastCurve->first, lastCurve->second, plot.IsBottomAxisLogarithmic());
    // The sampling-rate check runs only when the x axis is in samples.
    if (ax == 0)
        plot.CheckSamplingRates();
    return true;
}

// ---- frequency response, phase and group delay ---------------------------------------------

namespace {

// Puts back what a frequency computation changes in the view's settings while it runs.
class FrequencySettingsGuard {
public:
    // The original values are copied when the guard is built, before any step changes them.
    explicit FrequencySettingsGuard(PlotViewSettings& s)
        : s_(s), window_(s.freqDomain.timeWindow), filtering_(s.timeData[0].filtering),
          scope_(s.freqDomain.scope.transferFunctionsInScope)
    {
    }
    // Only the window type, the two window limits, the filtering flag and the scope flag are put
    // back. Other changes, such as a new shift type, persist.
    ~FrequencySettingsGuard()
    {
        s_.freqDomain.timeWindow.windowType = window_.windowType;
        s_.freqDomain.timeWindow.windowLowerLimitSamples = window_.windowLowerLimitSamples;
        s_.freqDomain.timeWindow.windowUpperLimitSamples = window_.windowUpperLimitSamples;
        s_.timeData[0].filtering = filtering_;
        s_.freqDomain.scope.transferFunctionsInScope = scope_;
    }
    FrequencySettingsGuard(const FrequencySettingsGuard&) = delete;
    FrequencySettingsGuard& operator=(const FrequencySettingsGuard&) = delete;
    // This gives the window as it was before the run, which distortion uses even after the upper
    // limit has been cut.
    const TimeWindowSettings& Window() const { return window_; }

private:
    PlotViewSettings& s_;
    TimeWindowSettings window_;
    bool filtering_;
    bool scope_;
};

// A vector as a row in place: a long spectrum is not copied to change its shape.
void MakeRow(M<double>& v)
{
    v.reshapeInPlace(1, v.numel());
}

// v without its first element, as a row, in its own storage (waterfalls do this for every
// slice, and a long response's fresh array costs more than moving its values).
void DropFirst(M<double>& v)
{
    // v must have at least one element; ComputeSweepFrequencyRange ensures this by requiring f to
    // have more than one.
    const int n = v.numel();
    v.reshapeInPlace(1, n);
    std::copy(v.re() + 1, v.re() + n, v.re());
    if (v.iscomplex())
        std::copy(v.im() + 1, v.im() + n, v.im());
    v.resize(1, n - 1);   // a row shrinks at its end, in place
}

bool NoProcessingOrDCRemoved(const PlotViewSettings& s)
{
    // The result is false only when time-data processing is on and the DC is kept, because that is
    // the one case where the 0 Hz bin stays.
    return !(s.freqDomain.useTimeDataProcessing && !s.timeData[0].removeDC);
}

// The channel's curve steps as the view computed them ahead, if it did.
std::unique_ptr<FrequencyCurveBatch::Curve> TakeAhead(PlotViewServices& view, CMeasurement* measurement, int channel,
                                                      int plotType)
{
    // Without a batch, or when the batch returns null for this channel and plot type, the caller
    // computes the curve itself.
    FrequencyCurveBatch* batch = view.FrequencyCurvesAhead();
    return batch ? batch->Take(measurement, channel, plotType) : nullptr;
}

const char* const kDistortionPrefix =
    "Error in Frequency Response - Spectrum Plot Type. Distortion is turned on in the plot type settings, but it "
    "cannot be plotted.";

}  // namespace

bool ComputeSweepFrequencyRange(M<double>& f, M<double>& H, CMeasurement* measurement, PlotViewServices& view)
{
    // A single-point or empty axis, or a null measurement, is accepted unchanged.
    if (f.numel() <= 1 || !measurement)
        return true;
    if (NoProcessingOrDCRemoved(view.Settings()) && f(1) == 0.0) {
        DropFirst(f);
        DropFirst(H);
    }
    // The sweep test always reads channel 0's information, whatever channel the curve belongs to.
    const CChannelInfo& info = measurement->GetChannelInfo(0);
    if (info.GetMeasurementMode() == "Sweep") {
        // A trim failure is reported and returns false, leaving f and H as they were after any DC
        // drop.
        if (!TrimToFrequencyBand(f, H, 1, static_cast<float>(info.sweepStart), 100.0f)) {
            AfxMessageBox("Error in computing upper/lower sweep frequency range.");
            return false;
        }
    }
    return true;
}

bool CPlotCalculator::PlotFrequencyResponse(M<double>& f, M<double>& H, int order, CMeasurement* measurement,
                                            int channel, PlotViewServices& view, PlotTarget& plot)
{
    if (!measurement)
        return false;
    PlotViewSettings& settings = view.Settings();
    FreqResponseSettings& fr = settings.freqResponse;
    CChannelInfo& info = measurement->GetChannelInfo(channel);
    const double fs = info.samplingFrequency;
    // The guard is declared before any setting changes, so every return below restores them.
    FrequencySettingsGuard guard(settings);
    const int N = measurement->GetData(channel).numel();
    const int type = fr.type;

    // Band path: octave and third-octave levels by filtering in the time domain. The loudness
    // types need the 28 bands of the loudness calculation, which only the spectrum path gives.
    if ((type == 3 || type == 4) && fr.typeFast == 0) {
        std::unique_ptr<FrequencyCurveBatch::Curve> ahead = TakeAhead(view, measurement, channel, 4);
        // The band path ends here, without levelling, sweep trimming or averaging.
        if (ahead ? !FrequencyCurveBatch::Replay(*ahead, f, H) : !FrequencyCurveBands(f, H, measurement, channel, view))
            return false;
        SpecificLoudnessCurve(H, f, view);
        return true;
    }

    const bool distortion = fr.distortion;
    // A failed check is reported but does not abort; the flag is passed on to
    // SweepHarmonicDistortion.
    bool checksFailed = false;
    if (distortion) {
        CString reason;
        // Only the first matching reason is reported, in the order of the version, sweep type and
        // multiple-sweep checks.
        if (info.version <= 3)
            reason = " This measurement is performed using an older version of Tavelo and does not support this "
                     "calculation of distortion.";
        else if (info.GetMeasurementMode().Find("Sweep") < 0 ||
                 !SweepAllowsHarmonics(info.sweepStart, info.sweepEnd, fs))
            reason = " The measurement has to be a logarithmic sine sweep. To do this, make sure Sweep is selected as "
                     "generator type in 'Measurement->Settings...'.\nThen perform a new measurement.";
        else if (info.multipleSweeps)
            reason = " The impulse response is truncated. In order to include the harmonic distortion components when "
                     "measuring, go to 'Measurement->Settings...' and make sure '9. Ability to calculate harmonic "
                     "distortion (log sweep only)' is checked.";
        if (!reason.IsEmpty()) {
            AfxMessageBox(CString(kDistortionPrefix) + reason);
            checksFailed = true;
        }
        if (fr.shiftType != 0) {
            const int answer = AfxMessageBox(
                "The current setting of the 'Frequency Response - Spectrum' plot type is set to shift the level. To "
                "plot distortion, 'No shift or normalization' must be selected in the plot type settings. Select 'Yes' "
                "to set this (recommended).",
                MB_YESNO);
            // Answering yes changes the shift type permanently, because the guard does not restore
            // it.
            if (answer == IDYES)
                fr.shiftType = 0;
            else
                checksFailed = true;
        }
    }

    // The heavy steps may have run ahead on the worker pool (never with distortion).
    std::unique_ptr<FrequencyCurveBatch::Curve> ahead = distortion ? nullptr : TakeAhead(view, measurement, channel, 4);
    bool levelled = false;
    if (ahead) {
        if (!FrequencyCurveBatch::Replay(*ahead, f, H))
            return false;
        levelled = ahead->levelled;
    } else {
        M<double> fFund, HFund;
        // The spectrum is computed for plain responses and for distortion divided by the
        // fundamental.
        if (!distortion || settings.harmonics.divWithFundamental) {
            if (distortion && !checksFailed) {
                TimeWindowSettings& window = settings.freqDomain.timeWindow;
                const HarmonicDistortionSettings& hd = settings.harmonics;
                const int cut = hd.sweepInverted ? SweepFrequencyToSample(2, info.sweepStart, info.sweepEnd,
                                                                          info.sweepDuration, N, fs,
                                                                          guard.Window().windowLowerLimitSamples, true)
                                                 : N / 2;
                // The window is only ever shortened: the cut comes from SweepFrequencyToSample for
                // an inverted sweep, or is half the data otherwise. The guard restores the
                // original afterwards.
                if (cut < window.windowUpperLimitSamples) {
                    window.windowUpperLimitSamples = cut;
                    // The type-0 plots are refreshed so they show the narrowed window.
                    view.RefreshPlotsOfType(0, false);
                }
            }
            if (!FrequencyCurveSpectrum(f, H, measurement, channel, view))
                return false;
        }

        // The reflection types need the complex response.
        double incidenceCos = 1.0;
        if (type == 8 || type == 9) {
            CString comment;
            if (!view.GetActivePlotChannelComment(comment))
                return false;
            // The incidence from the channel comment is passed to std::cos, which reads it as
            // radians; other types keep the factor 1.
            incidenceCos = std::cos(FrequencyCurveIncidence(comment));
        }
        FrequencyCurveQuantity(H, type, incidenceCos);
        if (distortion) {
            // The fundamental is copied before the distortion step rewrites f and H.
            fFund = f;
            HFund = H;
        }

        if (distortion) {
            if (!SweepHarmonicDistortion(order, f, H, fFund, HFund, measurement, channel, view, checksFailed,
                                         guard.Window().windowLowerLimitSamples))
                return false;
            MakeRow(f);
            MakeRow(H);
        }

        if (FrequencyCurveSmoothed(fr)) {
            if (!fr.smoothing.Validate())
                return false;
            FrequencyCurveSmoothing(f, H, fr, fs, info.IsEnergyLevel(settings.freqDomain.scope));
        }
    }

    // A replayed curve may already be levelled; only unlevelled curves are levelled here.
    if (!levelled) {
        float lo = 0, hi = 0;
        if (fr.shiftType == 4) {
            lo = static_cast<float>(settings.guidelines.freqMin);
            hi = static_cast<float>(settings.guidelines.freqMax);
        } else {
            double mn = 0, mx = 0;
            plot.GetBottomAxisRange(mn, mx);
            lo = static_cast<float>(mn);
            hi = static_cast<float>(mx);
            // An empty, reversed or non-positive axis range falls back to 0..fs/2, for example
            // 0..24000 at fs = 48000.
            if (!(mn < mx) || !(mx > 0)) {
                lo = 0;
                hi = static_cast<float>(fs / 2.0);
            }
        }
        // A compensation curve that cannot be found was reported; the response goes without it.
        CString micFile, tuneFile;
        // A missing compensation file is reported by the view, and the response is then computed
        // without it.
        if (fr.micCompensation && !view.GetCompensationFile(micFile, channel, true))
            micFile.Empty();
        if (fr.tuneEQ && !view.GetCompensationFile(tuneFile, channel, false))
            tuneFile.Empty();
        if (!FrequencyCurveLevels(f, H, fr, distortion, fs, lo, hi, micFile, tuneFile))
            return false;
    }
    // Types 5 and 6 always average as output type 0.
    const int outputType = (type == 5 || type == 6) ? 0 : fr.GetYAxisType();
    // The sweep's band is a range of frequencies: a loudness curve over critical bands (Bark)
    // keeps all of them (cut by the sweep's start in hertz, 16 Hz would drop 0.1 to 16 Bark).
    if (!SpecificLoudnessCurve(H, f, view) && !ComputeSweepFrequencyRange(f, H, measurement, view))
        return false;
    plot.AverageCurve(H, measurement, channel, outputType == 0);
    return true;
}

bool CPlotCalculator::AddFrequencyCurve(const M<double>& f, const M<double>& H, CMeasurement* measurement, int channel,
                                        int curveType, int seriesIndex, PlotViewServices& view, PlotTarget& plot)
{
    if (!measurement)
        return false;
    PlotViewSettings& settings = view.Settings();
    CRealFreqMarker& marker = plot.FrequencyMarker();
    // The marker is removed before the new curve is added, and it is attached again only if the
    // resolution line is enabled.
    marker.Remove();
    plot.AddCurveEx(f, H, settings.freqResponse.addMarks, settings.freqResponse.GetMarkDecimals(), measurement,
                    channel, curveType, seriesIndex);
    plot.RunLimitTest(f, H, plot.IsBottomAxisLogarithmic());
    AddFrequencyGuidelines(view, plot, H, f, measurement->GetChannelInfo(channel).samplingFrequency);
    if (settings.freqDomain.addLineIndicatingFreqResolution) {
        marker.Attach(&plot, &settings.freqDomain.timeWindow, &view);
        marker.Update();
    } else {
        marker.Remove();
    }
    return true;
}

namespace {

void AddPhaseLikeCurve(PlotTarget& plot, PlotViewServices& view, const M<double>& f, M<double>& y,
                       CMeasurement* measurement, int channel, int curveType, int seriesIndex, bool average)
{
    CRealFreqMarker& marker = plot.FrequencyMarker();
    marker.Remove();
    // Phase averages before adding its curve, while group delay adds its curve without averaging.
    if (average)
        plot.AverageCurve(y, measurement, channel, false);
    plot.AddCurve(f, y, measurement, channel, curveType, seriesIndex);
    plot.RunLimitTest(f, y, plot.IsBottomAxisLogarithmic());
    PlotViewSettings& settings = view.Settings();
    if (settings.freqDomain.addLineIndicatingFreqResolution) {
        marker.Attach(&plot, &settings.freqDomain.timeWindow, &view);
        marker.Update();
    } else {
        marker.Remove();
    }
}

}  // namespace

bool CPlotCalculator::PlotPhase(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel,
                                int seriesIndex, PlotViewServices& view)
{
    if (!measurement)
        return false;
    M<double> f, P;
    // The batch is asked with plot type 5 here and with type 6 for group delay, while the response
    // uses type 4.
    if (std::unique_ptr<FrequencyCurveBatch::Curve> ahead = TakeAhead(view, measurement, channel, 5)) {
        if (!FrequencyCurveBatch::Replay(*ahead, f, P))
            return false;
    } else {
        PhaseSettings& ph = view.Settings().phase;
        // Smoothing settings are validated only when smoothing is on and the curve was not
        // computed ahead.
        if (ph.useSmoothing && !ph.smoothing.Validate())
            return false;
        if (!FrequencyCurvePhase(f, P, measurement, channel, view))
            return false;
    }
    // Phase is DC-dropped and sweep-trimmed in the same way as the response.
    if (!ComputeSweepFrequencyRange(f, P, measurement, view))
        return false;
    AddPhaseLikeCurve(plot, view, f, P, measurement, channel, curveType, seriesIndex, true);
    return true;
}

bool CPlotCalculator::PlotGroupDelay(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel,
                                     int seriesIndex, PlotViewServices& view)
{
    if (!measurement)
        return false;
    M<double> f, G;
    if (std::unique_ptr<FrequencyCurveBatch::Curve> ahead = TakeAhead(view, measurement, channel, 6)) {
        if (!FrequencyCurveBatch::Replay(*ahead, f, G))
            return false;
    } else {
        GroupDelaySettings& gd = view.Settings().groupDelay;
        if (gd.useSmoothing && !gd.smoothing.Validate())
            return false;
        if (!FrequencyCurveGroupDelay(f, G, measurement, channel, view))
            return false;
    }
    if (!ComputeSweepFrequencyRange(f, G, measurement, view))
        return false;
    AddPhaseLikeCurve(plot, view, f, G, measurement, channel, curveType, seriesIndex, false);
    return true;
}

bool CPlotCalculator::PlotWaterfall(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel)
{
    if (!measurement)
        return false;
    // All existing series are cleared before the 3D plot is computed, and the function returns
    // true for any non-null measurement.
    plot.RemoveAllSeries();
    plot.Compute3DPlot(measurement, channel, curveType);
    return true;
}
