#include "plot/CPlotCalculator.h"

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
#include "plot/PlotSettings.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"
#include "rat/Schroeder.h"

using namespace mlib;

double GetTimeAxisUnit(int axis, CString* label, double fs, double c)
{
    switch (axis) {
    case 0:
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
            const double in = sq(i + kHalf), out = sq(i - kHalf - 1);
            sum += in - out;
            passed += in + out + std::abs(sum);
            if (!(kEps * passed <= 1e-13 * sum)) {
                sum = direct(i);
                passed = sum;
            }
        }
        py[i] = std::sqrt(sum) / 200.0;
    }
    return y;
}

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
        AfxMessageBox("Could not find any measurement.");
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
    const int n = x.numel();

    // 3. DC removal, integration or differentiation.
    x = Row(TimeDataProcessing(Row(x), M<double>(settings.processType), M<double>(settings.removeDC ? 1.0 : 0.0),
                               M<double>(fs), window.windowType, window.IsHalfWindow()));

    // 4. The start of the response for the Schroeder curve.
    M<double> start(1.0);
    if (kind == 3) {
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
    if (settings.filtering && !view.FilterTimeData(A, B, F, fs, calc.bandwidth))
        return false;   // the design has told why
    int nb = A.rows() > 1 ? A.rows() : 1;

    // 7. Curve texts.
    const bool hamming = kind == 2 && filter.type == 0 && settings.schEtcSpecial == 3;
    if (hamming) {
        plot.SetCurveTexts(CString::Formatted(" (Hamming, %s Hz, %s oct.)", filter.bpBsCenterFreq.c_str(),
                                              filter.octave.c_str()),
                           CString::Formatted("Hamming%sHz%sOct", filter.bpBsCenterFreq.c_str(), filter.octave.c_str()),
                           0);
        nb = 1;
    } else if (!settings.filtering) {
        plot.SetCurveTexts("", "Normal", 0);
        seriesIndex = plot.FindSeriesWithSameBase(seriesIndex);
    }

    const bool bandFiltering = settings.filtering && !hamming;
    const double octaveFraction =
        (kind == 2 || kind == 3) ? ParseOctaveFractionChecked(filter.octave) : 1.0;
    std::optional<std::pair<M<double>, M<double>>> lastCurve;

    // 8. One curve per band.
    for (int b = 1; b <= nb; ++b) {
        const double f = (filter.type != 0 && filter.type != 4) ? AfxAtof(filter.cutOff)
                                                               : (F.numel() >= b ? F(b) : 0.0);
        M<double> y;
        if (bandFiltering) {
            const M<double> den = A.get(Idx(b), Idx(c_p));
            const M<double> num = B.get(Idx(b), Idx(c_p));
            if (AllNaN(den) && AllNaN(num)) {
                CString text = CString::Formatted("Was not able to generate a stable filter for %1.1f Hz", f);
                if (f > 500)
                    text += "\nThis may be because the sampling frequency is too low to give the required bandwidth";
                AfxMessageBox(text);
                continue;   // nothing to draw for this band; the others go on
            }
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
        if (settings.processType == 5)
            y = CumulativeEnergy(y);
        if (settings.processType == 6) {
            if (n / 2 < 200) {
                AfxMessageBox("The bin length is too large for the length of the time data. Increase the bin "
                              "length from the plot type settings.");
                break;
            }
            y = EnergyInBins(y);
        }
        y = Row(ShiftAndComputeYAxis(y, M<double>(settings.yAxis), M<double>(settings.yAxisShiftType),
                                     M<double>(settings.yAxisShiftFactor), M<double>(kind)));
        const double unit = GetTimeAxisUnit(ax, nullptr, fs, c);
        M<double> t(1, y.numel());
        for (int k = 0; k < y.numel(); ++k)
            t.re()[k] = k * unit;
        plot.AddCurve(t, y, measurement, channel, curveType, seriesIndex);
        lastCurve.emplace(std::move(t), std::move(y));
    }

    // 9. The time-window lines of the impulse-response plot.
    if (kind == 0) {
        if (all.timeData[0].displayFFTWin)
            plot.SetTimeWindowDialogs(all.timeData[0], window);
        else
            plot.RemoveTimeWindowLines();
    }
    // 10. The limit test runs on the curve actually drawn last.
    if (lastCurve)
        plot.RunLimitTest(lastCurve->first, lastCurve->second, plot.IsBottomAxisLogarithmic());
    if (ax == 0)
        plot.CheckSamplingRates();
    return true;
}
