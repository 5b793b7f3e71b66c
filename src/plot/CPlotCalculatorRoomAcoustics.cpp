// The room-acoustics plot type of the plot calculator.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/CMeasurement.h"
#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"

namespace {

// The microphone arrangement each plotted parameter needs (LG, LF, LFC: omni and fig-8; the IACC
// values: a binaural pair; everything else one omni response).
int MicrophoneFor(int parameter)
{
    // Codes 2 and 4 both count as needing two measurements: the check below tests for 2 or more.
    if (parameter >= 8 && parameter <= 10)
        return 2;
    if (parameter >= 11 && parameter <= 13)
        return 4;
    return 0;
}

CString CellText(const mlib::M<double>& codes)
{
    std::string s;
    // Each element is taken as one character code, truncated to char, and at most 1000 characters
    // are read.
    for (int k = 1; k <= codes.numel() && k <= 1000; ++k)
        s += static_cast<char>(codes(k));
    return CString(s.c_str());
}

const char* const kNotEnoughDecay =
    "Room acoustics parameter could not be calculated.\nSignal-to-noise ratio was not sufficient.\n\nTry to change "
    "the 'edr' limit in the plot type settings (type F5 to access the plot type settings).\nIf this does not work, "
    "in order to be able to do the calculation for any decay range/signal-to-noise ratio, go to Room "
    "Acoustics->Calculation Options. In the Integration Options list box, select \"whole response\". Please note that "
    "this will probably give wrong result so it is recommended that you instead repeat the measurement, if possible.";

// Puts the calculation options' microphone type back on every way out.
class MicrophoneTypeGuard {
public:
    // Copies the value before PlotRoomAcoustics overrides it, so the destructor puts back the
    // user's choice and not the per-parameter one.
    explicit MicrophoneTypeGuard(int& type) : m_type(type), m_old(type) {}
    ~MicrophoneTypeGuard() { m_type = m_old; }
    MicrophoneTypeGuard(const MicrophoneTypeGuard&) = delete;
    MicrophoneTypeGuard& operator=(const MicrophoneTypeGuard&) = delete;

private:
    int& m_type;
    int m_old;
};

}  // namespace

bool CPlotCalculator::PlotRoomAcoustics(PlotTarget& plot, int curveType, CMeasurement* measurement, int channel,
                                        int seriesIndex, PlotViewServices& view, const RacparFunction& racpar)
{
    if (!measurement)
        return false;
    PlotViewSettings& settings = view.Settings();
    RoomAcPlotSettings& plotSettings = settings.roomAcPlot;
    const int parameter = plotSettings.PlotType();
    MicrophoneTypeGuard guard(settings.calculation.microphoneType);
    settings.calculation.microphoneType = MicrophoneFor(parameter);
    const bool pair = settings.calculation.microphoneType >= 2;
    // In the lower plot, a two-measurement parameter ends with true after the message, so the
    // caller treats the plot as handled even though nothing is drawn.
    if (plot.PlotIndex() == 1 && pair) {
        AfxMessageBox("It is not supported to use Room Acoustics Parameters as plot-type in lower plot\nwhen two "
                      "measurements are needed to compute the parameter. Please change plot type.");
        return true;
    }
    if (settings.calculation.displayBeforeCalculating && pair && !view.RunCalculationOptionsDialog())
        return false;

    mlib::M<mlib::M<double>> pars;
    double fs = 0;
    mlib::M<double> irname;
    CString fileName;
    // A failed calculation returns false without a message here.
    if (!ComputeRoomAcParameters(false, true, pars, fs, irname, measurement, channel, fileName, view, racpar))
        return false;
    // Row 1 holds the labels as character codes, row 2 the values and row 3 the decimals. Column 1
    // is the distance, column 2 the band frequencies, and column 4 is the parameter, or the decay
    // range when its label says so.
    if (pars.numel() <= 15 || pars.rows() < 3) {
        AfxMessageBox("The room acoustics parameter could not be plotted.");
        return false;
    }
    const mlib::M<double> f = pars(2, 2);
    int k = 4;
    CString label = CellText(pars(1, 4));
    // racpar names the decay-range column "edr[dB]"; the parameter follows it.
    const bool edrColumn = label.Find("edr") >= 0;
    if (edrColumn) {
        k = 5;
        if (pars.cols() < 5) {
            AfxMessageBox("The room acoustics parameter could not be plotted.");
            return false;
        }
        label = CellText(pars(1, 5));
    }
    plotSettings.yTitle = label;
    mlib::M<double> y;
    // Parameter 0 plots the single distance value, or 0 when none is given.
    if (parameter == 0) {
        plotSettings.yTitle = "Distance [meter]";
        y = mlib::M<double>(pars(2, 1).isempty() ? 0.0 : pars(2, 1)(1));
    } else {
        y = pars(2, k);
    }
    const int n = y.numel();
    if (n == 0) {
        AfxMessageBox("The room acoustics parameter could not be plotted.");
        return false;
    }

    const bool single = plotSettings.IsSingleValueParameter();
    bool edrCheck = false;
    bool decimalsFixed = false;
    int decimals = 1;
    mlib::M<double> marks;
    mlib::M<double> edr;
    const CalculationOptions& calc = settings.calculation;
    if (single) {
        if (std::isnan(y(1))) {
            AfxMessageBox(kNotEnoughDecay);
            return false;
        }
    } else if (parameter == RoomAcPlotSettings::kFirstSpeech && settings.userDefined.speech.mtfComp == 2) {
        edrCheck = false;
    } else if (calc.autoTruncation && calc.truncationCompensation && edrColumn) {
        edrCheck = true;
        edr = pars(2, 4);
        if (plotSettings.displaySnr) {
            marks = edr;
            decimalsFixed = true;
        }
    }
    if (!decimalsFixed && parameter != 0)
        decimals = pars(3, k).isempty() ? 1 : static_cast<int>(std::trunc(pars(3, k)(1)));
    if (!decimalsFixed)
        marks = y;

    const double missing = plot.MissingValue();
    int valid = 0;
    // NaN bands, and bands whose edr is under the limit when dontPlot is set, become the plot's
    // missing value and so are drawn as gaps. Example: edr [30, 12, 25] with limit 20 leaves band
    // 2 empty.
    for (int i = 1; i <= n; ++i) {
        if (std::isnan(y(i)))
            y(i) = missing;
        else if (edrCheck && plotSettings.dontPlot && i <= edr.numel() && edr(i) < plotSettings.dontPlotSnrLimit)
            y(i) = missing;
        else
            ++valid;
    }
    if (valid == 0) {
        AfxMessageBox(kNotEnoughDecay);
        return false;
    }

    mlib::M<double> x;
    int type = curveType;
    // A single value becomes one bar at the series number (seriesIndex + 1, or count + 1 for a new
    // series), drawn with curve type 1.
    if (n == 1) {
        x = mlib::M<double>(seriesIndex >= 0 ? seriesIndex + 1.0 : plot.GetSeriesCount() + 1.0);
        type = 1;
    } else {
        x = f;
    }
    plot.AddCurveWithMarks(x, y, plotSettings.displayMark, marks, decimals, measurement, channel, type, seriesIndex);
    // The plot's limit curve, when its test is on, judges the parameter values; a band left as a
    // gap has no value to judge.
    std::vector<double> testedX, testedY;
    // Gaps are left out, so the limit test judges only drawn values.
    for (int i = 1; i <= n && i <= x.numel(); ++i)
        if (y(i) != missing) {
            testedX.push_back(x(i));
            testedY.push_back(y(i));
        }
    plot.RunLimitTest(mlib::M<double>::fromCol(std::move(testedX)), mlib::M<double>::fromCol(std::move(testedY)),
                      plot.IsBottomAxisLogarithmic());
    return true;
}
