/*
 * Builds one channel's frequency curve in steps: fetching the referenced spectrum, turning it into
 * the plot's quantity, smoothing, mic and tuning compensation with the level shift, and separately
 * the octave band, phase and group delay paths. Each step works in place on the f and H (or P, G)
 * it is given by reference, so a caller chains them and keeps only the last result. The row and
 * column helpers reshape without copying: smoothing and phase take H as a column, and every step
 * hands its results back as rows. Settings are read through the view and never written. A step
 * that fails returns false after the called function's message, or silently for a too-short group
 * delay spectrum.
 */
#include "plot/FrequencyCurveSteps.h"

#include <cmath>

#include "core/CMeasurement.h"
#include "dsp/MinimumPhase.h"
#include "dsp/PhaseResponse.h"
#include "mlib/InPlace.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "plot/BandLevels.h"
#include "plot/MicrophoneCompensation.h"
#include "plot/PlotSettings.h"
#include "plot/PlotViewServices.h"
#include "plot/SmoothSpent.h"

using namespace mlib;

namespace {

// The level subtracted from band levels of a calibrated channel, by its unit text.
double BandReferenceLevel(const CString& unit)
{
    // The unit text must match exactly; any other text gives 0, so nothing is subtracted. For
    // "Pres. [Pa]", 20·log10(2e-05) ≈ -93.98, so a band at 0 dB ends at about +93.98 dB.
    if (unit == "Pres. [Pa]")
        return 20.0 * std::log10(2e-05);
    if (unit == "Vel. [m/s]")
        return 20.0 * std::log10(1e-09);
    if (unit == "Acc[m/s^2]" || unit == "Force [N]")
        return 20.0 * std::log10(1e-06);
    if (unit == "[Volts]")
        return 20.0 * std::log10(0.775);
    return 0.0;
}

// A vector as a row or a column in place: a long spectrum is not copied to change its shape.
void MakeRow(M<double>& v)
{
    v.reshapeInPlace(1, v.numel());
}
void MakeColumn(M<double>& v)
{
    v.reshapeInPlace(v.numel(), 1);
}

}  // namespace

bool FrequencyCurveBands(M<double>& f, M<double>& H, CMeasurement* measurement, int channel, PlotViewServices& view)
{
    const int type = view.Settings().freqResponse.type;
    // The flag is false only for type 3. OctaveBandLevels shows its own message on failure, so
    // false is passed on without another one.
    if (!OctaveBandLevels(H, f, channel, type != 3, measurement, view))
        return false;
    CChannelInfo& info = measurement->GetChannelInfo(channel);
    // Only a channel calibrated for the current scope has its reference level removed; the
    // subtraction applies to every entry of H.
    if (info.UseLevelCalibration(view.Settings().freqDomain.scope))
        H = H - BandReferenceLevel(info.GetUnitText());
    return true;
}

bool FrequencyCurveSpectrum(M<double>& f, M<double>& H, CMeasurement* measurement, int channel,
                            PlotViewServices& view)
{
    // The reference operation's false is passed on unchanged. On success f and H become rows, so
    // later steps can index them as 1×n.
    if (!view.DivideByFreqReference(f, H, measurement, channel, 0, false))
        return false;
    MakeRow(f);
    MakeRow(H);
    return true;
}

// Types 1 and 2 take parts of the complex H. Types 8 and 9 scale each bin by incidenceCos and take
// |(h−1)/(h+1)|. For example, h = 3 with cos 1 gives a reflection of 0.5 and an absorption of 0.5;
// with cos 0.5, h = 1.5 gives 0.2 and 0.8.
void FrequencyCurveQuantity(M<double>& H, int type, double incidenceCos)
{
    if (type == 1)
        H = real(H);
    else if (type == 2)
        H = imag(H);
    else if (type == 8 || type == 9) {
        // R is always a 1×n row, whatever H's shape was.
        M<double> R(1, H.numel());
        for (int k = 1; k <= H.numel(); ++k) {
            const cplx h = H.isempty() ? cplx(0) : H.c(k) * incidenceCos;
            R(k) = std::abs((h - 1.0) / (h + 1.0));
            if (type == 9)
                R(k) = 1.0 - R(k);
        }
        H = std::move(R);
    } else if (!H.isempty())
        H = abs_inplace(std::move(H));
}

double FrequencyCurveIncidence(const CString& comment)
{
    // Find returns -1 when the text is absent, and 7 skips "theta =". For example, "theta = 30,
    // mic 2" leaves " 30", which gives 30·π/180 ≈ 0.5236 rad.
    const int at = comment.Find("theta =");
    if (at < 0)
        return 0.0;
    CString rest = comment.Mid(at + 7);
    const int comma = rest.Find(",");
    if (comma >= 0)
        rest = rest.Left(comma);
    return AfxAtof(rest) * pi / 180.0;
}

bool FrequencyCurveSmoothed(const FreqResponseSettings& fr)
{
    // Types 3 to 7 are smoothed even when useSmoothing is off.
    return fr.useSmoothing || (fr.type >= 3 && fr.type <= 7);
}

void FrequencyCurveSmoothing(M<double>& f, M<double>& H, const FreqResponseSettings& fr, double fs, bool energy)
{
    M<double> options = fr.smoothing.GetParamVector();
    // Only the band types are band codes of the smoothing; the others smooth as set.
    options(5) = fr.type >= 3 && fr.type <= 6 ? fr.type : 0;
    options(6) = energy ? 1.0 : 0.0;
    // SmoothSpent works on a column; afterwards both H and f are made rows, so the step leaves
    // them in the same shape as the others.
    MakeColumn(H);
    H = SmoothSpent(fr.smoothing, std::move(H), f, fs, options);
    MakeRow(H);
    MakeRow(f);
}

bool FrequencyCurveLevels(M<double>& f, M<double>& H, const FreqResponseSettings& fr, bool distortion, double fs,
                          float lo, float hi, const CString& micFile, const CString& tuneFile)
{
    // The band table's end marker (0 at -1 Hz) is not a band: it is kept out of the
    // compensation and the normalisation, and carries the total of the bands.
    const bool total = f.numel() > 0 && f(f.numel()) == -1.0;
    if (total) {
        f = f.get(Idx::range(1, f.numel() - 1));
        H = H.get(Idx::range(1, H.numel() - 1));
    }
    const int type = fr.type;
    // Types 5 and 6 always work in dB (output type 0); the others follow the y axis.
    const int outputType = (type == 5 || type == 6) ? 0 : fr.GetYAxisType();
    double norm = 0;
    // Each file is applied only when its switch is on and a path is given; the mic file is also
    // skipped for distortion curves. norm receives the shift but is not used here.
    if (!MicrophoneCompensation(H, norm, outputType, f, M<double>(fs), micFile.c_str(),
                                fr.micCompensation && !distortion && !micFile.IsEmpty(), tuneFile.c_str(),
                                fr.tuneEQ && !tuneFile.IsEmpty(), lo, hi, fr.shiftType,
                                fr.fixAtFrequency, fr.fixMagnitude, static_cast<float>(fr.GetShiftInDB()),
                                fr.shiftMagnitude)) {
        AfxMessageBox("Could not calculate frequency response");
        return false;
    }
    if (total) {
        // The total is a power sum in the output unit. In dB it is 10·log10(Σ10^(v/10)), in linear
        // units √Σv², and for type 2 a plain sum. Two bands at 80 dB give ≈ 83.01 dB.
        double sum = 0.0;
        for (int k = 1; k <= H.numel(); ++k) {
            const double v = H(k);
            sum += outputType == 0 ? std::pow(10.0, v / 10.0) : outputType == 1 ? v * v : v;
        }
        const double value = outputType == 0 ? 10.0 * std::log10(sum) : outputType == 1 ? std::sqrt(sum) : sum;
        // The total comes back at 31500 Hz, not at the −1 marker it came in with.
        f = horzcat(f, M<double>(31500.0));
        H = horzcat(H, M<double>(value));
    }
    return true;
}

bool FrequencyCurvePhase(M<double>& f, M<double>& P, CMeasurement* measurement, int channel, PlotViewServices& view)
{
    const PhaseSettings& ph = view.Settings().phase;
    M<double> H;
    if (!view.DivideByFreqReference(f, H, measurement, channel, 0, false))
        return false;
    const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
    // The range is cut to fs/2 before the lower end is lowered to it, so that a range above fs/2
    // still removes the delay at fs/2.
    double from = ph.removeDelayFrom, to = ph.removeDelayTo;
    // With fs = 48000, a range of 1000..30000 becomes 1000..24000, and 30000..40000 becomes
    // 24000..24000.
    if (ph.removeDelay) {
        if (to > fs / 2.0)
            to = fs / 2.0;
        if (from > to)
            from = to;
    }
    const SmoothingSettings& sm = ph.smoothing;
    M<double> fOut;
    // ComputePhase takes H as a column and f as a row. The frequencies it returns in fOut replace
    // f.
    MakeColumn(H);
    MakeRow(f);
    P = ComputePhase(H, f, M<double>(static_cast<double>(ph.phaseType)), M<double>(fs),
                     M<double>(ph.yAxis == 1 ? 1.0 : 0.0), M<double>(ph.subtractDelay ? 1.0 : 0.0),
                     M<double>(static_cast<double>(ph.subtractDelayMs)), M<double>(ph.removeDelay ? 1.0 : 0.0),
                     M<double>(from), M<double>(to), M<double>(ph.useSmoothing ? 1.0 : 0.0), sm.GetParamVector(),
                     M<double>(sm.OctaveFraction()), M<double>(sm.ConstantBandwidth()),
                     M<double>(sm.PointsPerBandwidth()), M<double>(sm.StartOctaveFrequency()), fOut);
    f = std::move(fOut);
    MakeRow(f);
    MakeRow(P);
    return true;
}

bool FrequencyCurveGroupDelay(M<double>& f, M<double>& G, CMeasurement* measurement, int channel,
                              PlotViewServices& view)
{
    const GroupDelaySettings& gd = view.Settings().groupDelay;
    M<double> H;
    if (!view.DivideByFreqReference(f, H, measurement, channel, 0, false))
        return false;
    MakeRow(f);
    // The bin spacing below needs f(1) and f(2). A spectrum of fewer than three bins returns false
    // with no message.
    if (f.numel() < 3)
        return false;
    const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
    const SmoothingSettings& sm = gd.smoothing;
    M<double> fOut;
    MakeColumn(H);
    // By the argument order of the phase call, this phase has no y-axis option, no delay
    // subtraction or removal, and no smoothing. Any smoothing is applied to the group delay
    // afterwards.
    const M<double> phase =
        ComputePhase(H, f, M<double>(gd.processingType + 1.0), M<double>(fs), M<double>(0.0), M<double>(0.0),
                     M<double>(0.0), M<double>(0.0), M<double>(1.0), M<double>(1.0), M<double>(0.0),
                     sm.GetParamVector(), M<double>(sm.OctaveFraction()), M<double>(sm.ConstantBandwidth()),
                     M<double>(sm.PointsPerBandwidth()), M<double>(sm.StartOctaveFrequency()), fOut);
    // The bin spacing of the spectrum itself: the settings' FFT size can be smaller than the
    // size the spectrum was actually made with.
    const double fftSize = fs / (f(2) - f(1));
    G = GroupDelay(phase, M<double>(fs), M<double>(fftSize), M<double>(gd.yAxis == 1 ? 1.0 : 0.0));
    MakeRow(G);
    if (gd.useSmoothing) {
        MakeColumn(G);
        // The smoothing's parameter vector is passed as it is, with no band code as in
        // FrequencyCurveSmoothing.
        G = SmoothSpent(sm, std::move(G), f, fs, sm.GetParamVector());
        MakeRow(G);
        MakeRow(f);
    }
    return true;
}
