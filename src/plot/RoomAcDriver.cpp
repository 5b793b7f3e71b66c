/*
 * Runs the room-acoustic parameter calculation for a plot view. ComputeRoomAcParameters reads one
 * impulse response, or a pair for the two-channel microphone types, through PlotViewServices and
 * trims and scales it. It then has BuildRacparArguments turn the calculation options and
 * user-defined settings into the numeric rows the racpar function takes, runs that function, and
 * reports its errors and warnings. The scope-mode option is held on only while the responses are
 * read and is restored before racpar runs. DefaultRacpar wraps the real racpar so that a caller
 * can pass another function of the same shape.
 */
#include "plot/RoomAcDriver.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "core/CChannelInfo.h"
#include "core/CFilePath.h"
#include "core/CMeasurement.h"
#include "mlib/Ops.h"
#include "platform/PromptService.h"
#include "plot/NoMeasurementMessage.h"
#include "plot/PlotViewServices.h"
#include "rat/RoomAcMessages.h"
#include "rat/racpar.h"

namespace {

// Stands for a first or last sample that the options leave unset.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The parameter sets of the calculation options.
enum { kSetUserDefined = 0, kSetSpeech = 1, kSetReverb = 2, kSetIso3382 = 3, kSetStage = 4, kSetStrength = 5,
       kSetSpaciousness = 6 };
// Microphone types 2, 3 and 4 take a second response from the lower plot; type 1 uses the lower
// plot only for the second calculation.
enum { kMicOmniFig8 = 2, kMicBinaural = 4 };
// Background noise taken from the measurement itself.
constexpr int kNoiseFromMeasurement = 2;
constexpr int kBandOctave = 0;
constexpr int kBandThirdOctave = 3;

// Text that is not a number reads as 0.
double Atof(const CString& text) { return std::atof(text.c_str()); }

// Each byte of the text becomes one double in a single row, so a name can travel as a numeric
// matrix.
mlib::M<double> CharRow(const CString& text)
{
    std::vector<double> codes;
    for (unsigned char c : std::string(text.c_str()))
        codes.push_back(c);
    return mlib::M<double>::fromRow(codes);
}

// Anything that is not already one column is transposed, so a row of samples becomes a column.
mlib::M<double> Column(const mlib::M<double>& h)
{
    return h.cols() != 1 ? mlib::ctranspose(h) : h;
}

// Rows first .. last (1-based) of a column.
mlib::M<double> Rows(const mlib::M<double>& h, int first, int last)
{
    // A reversed range gives n = 0 and an empty column. For example, first 3 and last 5 give h(3),
    // h(4) and h(5).
    const int n = std::max(0, last - first + 1);
    mlib::M<double> out(n, 1);
    for (int i = 0; i < n; ++i)
        out(i + 1) = h(first + i);
    return out;
}

// The file name without folder and extension.
CString FileStem(const CString& path)
{
    // Both slash kinds count as separators. "a/b/room.wav" gives "room", while ".cfg" keeps its
    // dot because dot must be above 0.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

// Keeps the scope-mode transfer-function option on while the responses are read (so that the
// level calibration applies) and puts the user's choice back on every way out.
class ScopeModeHeldOn {
public:
    // The reference ties the guard to the settings object, which must outlive it; the old value is
    // read before it is overwritten.
    explicit ScopeModeHeldOn(PlotViewSettings& settings)
        : m_flag(settings.freqDomain.scope.transferFunctionsInScope), m_old(m_flag)
    {
        m_flag = true;
    }
    ~ScopeModeHeldOn() { Restore(); }
    void Restore() { m_flag = m_old; }
    ScopeModeHeldOn(const ScopeModeHeldOn&) = delete;
    ScopeModeHeldOn& operator=(const ScopeModeHeldOn&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Drops the samples the user asked to ignore; false (after the message) when the count does not
// leave at least one sample.
bool DropFirstSamples(const CalculationOptions& calc, mlib::M<double>& h)
{
    // Samples are dropped only when the start is detected automatically and the ignore option is
    // on.
    if (calc.manualDetectionImpResStart != 0 || !calc.ignoreFirstPart)
        return true;
    // The count is truncated toward zero, so "10.7" drops 10 samples.
    const double count = std::trunc(Atof(calc.ignoreFirstPartSamples));
    const int length = h.length();
    // A negative count, or one that would leave no sample, fails. With 1000 samples the count must
    // be 0 to 999, and 10 keeps rows 11 to 1000.
    if (!(count >= 0 && count <= length - 1)) {
        AfxMessageBox(CString::Formatted("The number of samples to ignore must be between 0 and %d.",
                                         std::max(0, length - 1)));
        return false;
    }
    h = Rows(h, static_cast<int>(count) + 1, length);
    return true;
}

bool IsCalibratedPressure(CMeasurement* measurement, const PlotViewSettings& settings)
{
    CChannelInfo& info = measurement->GetChannelInfo(0);
    CScopeSettings scope = settings.freqDomain.scope;
    // Only a level-calibrated channel in pascals counts; the scope settings are copied because
    // UseLevelCalibration takes them by value or reference of that type.
    return info.UseLevelCalibration(scope) && info.GetUnitText() == "Pres. [Pa]";
}

void SetRow(mlib::M<double>& row, const std::vector<double>& values)
{
    row = mlib::M<double>::fromRow(values);
}

}  // namespace

// "50&80" and "80&50" both give smaller 50, larger 80 and two true; "80" gives 80 for both and two
// false.
void ParseClarityTimes(const CString& text, double& smaller, double& larger, bool& two)
{
    const int amp = text.Find('&');
    two = amp >= 0;
    if (!two) {
        smaller = larger = Atof(text);
        return;
    }
    const double a = Atof(text.Left(amp));
    const double b = Atof(text.Mid(amp + 1));
    smaller = std::min(a, b);
    larger = std::max(a, b);
}

RacparBuild BuildRacparArguments(const RacparRecipe& recipe)
{
    RacparBuild build;
    RacparArguments& args = build.args;
    const CalculationOptions& calc = recipe.calculation;
    const UserDefinedSettings& user = recipe.userDefined;
    const SpeechSettings& speech = user.speech;
    // A parameter set outside 0 to 6 is treated as user-defined.
    const int set = calc.parameterSet >= 0 && calc.parameterSet <= 6 ? calc.parameterSet : kSetUserDefined;
    const int miketype = calc.microphoneType;
    args.miketype = miketype;

    int bandwidth = calc.bandwidth;
    // Automatic truncation with compensation gives 0, automatic truncation without it gives 1, and
    // no automatic truncation gives 2.
    int deccomp = calc.autoTruncation ? (calc.truncationCompensation ? 0 : 1) : 2;
    const double noisemargin = std::trunc(Atof(calc.noiseFloorMargin));
    double first = calc.manualDetectionImpResStart == 1 ? recipe.lowerLimitSamples : kNaN;
    double last = calc.limitUsingUpperTimeWinLimit ? recipe.upperLimitSamples : kNaN;
    double claritySmall = 0, clarityLarge = 0;
    bool twoClarity = false;
    ParseClarityTimes(user.clarityEarly, claritySmall, clarityLarge, twoClarity);

    // The speech set always uses octave bands, and noise taken from the measurement switches
    // truncation off (2).
    if (set == kSetSpeech) {
        bandwidth = kBandOctave;
        if (speech.mtfComp == kNoiseFromMeasurement)
            deccomp = 2;
    }

    // Twenty-five selection flags; sel takes the 1-based element number, so element 25 lands in
    // settings[24].
    std::vector<double> settings(25, 0.0);
    auto sel = [&](int element, bool on) { settings[element - 1] = on ? 1.0 : 0.0; };
    // Element 25 goes with the MTF only when the revised option is 2.
    const bool rastiMtf = speech.mtf && speech.revisedMtiAndMtf == 2;
    auto speechElements = [&](bool on) {
        sel(18, on && speech.sti);
        sel(19, on && speech.stirMale);
        sel(20, on && speech.stirFemale);
        sel(21, on && speech.rasti);
        sel(22, on && speech.alcons);
        sel(23, on && speech.mti);
        sel(24, on && speech.mtf);
        sel(25, on && rastiMtf);
    };
    bool settingsEmpty = false;
    // A plotted index out of range falls back to 1.
    const int plotted = recipe.plotted >= 0 && recipe.plotted < RoomAcPlotSettings::kParameterCount ? recipe.plotted : 1;

    // From a plot, only the elements the plotted parameter needs are selected and the parameter
    // set is ignored.
    if (recipe.fromPlot) {
        int p = plotted;
        // A speech parameter with noise from the measurement turns truncation off and clears both
        // sample limits, so the whole response is used; speech always forces octave bands.
        if (p >= RoomAcPlotSettings::kFirstSpeech) {
            if (speech.mtfComp == kNoiseFromMeasurement) {
                build.checkSpeechNoise = true;
                deccomp = 2;
                first = kNaN;
                last = kNaN;
            }
            bandwidth = kBandOctave;
        }
        if (p == 0)
            p = 1;   // the initial time delay comes with the T30 columns
        // This test runs after speech forced octave bands. In third octaves only indices 1, 3 and
        // 7 may be plotted, so index 5 stops here.
        if (bandwidth == kBandThirdOctave && p != 1 && p != 3 && p != 7) {
            build.stop = RacparBuild::kThirdOctavePlot;
            return build;
        }
        // Parameter index of the plot settings -> the racpar elements it needs.
        static const std::vector<std::vector<int>> kElements = {
            {2, 3}, {2, 3}, {1}, {4, 5}, {6}, {7}, {9}, {10}, {11}, {12}, {13},
            {14}, {15}, {16}, {17}, {23}, {18}, {20}, {19}, {21}, {22}};
        // The table has 21 rows indexed by p; for example p = 3 selects elements 4 and 5. Row 0 is
        // never reached because p = 0 became 1.
        for (int e : kElements[p])
            sel(e, true);
    } else if (set == kSetSpeech) {
        build.checkSpeechNoise = speech.mtfComp == kNoiseFromMeasurement;
        sel(1, speech.edt);
        sel(9, speech.definition);
        speechElements(true);
    } else if (set == kSetStrength) {
        sel(10, true);
        sel(11, miketype == kMicOmniFig8);
    } else if (set == kSetSpaciousness) {
        // Omni plus figure-8 (type 2) selects elements 11 to 13; binaural (type 4) selects 14 to
        // 16; other types select none of them.
        sel(11, miketype == kMicOmniFig8);
        sel(12, miketype == kMicOmniFig8);
        sel(13, miketype == kMicOmniFig8);
        sel(14, miketype == kMicBinaural);
        sel(15, miketype == kMicBinaural);
        sel(16, miketype == kMicBinaural);
        // The speech group's RASTI columns are not part of spaciousness (and warn outside octaves).
        sel(25, false);
    } else if (set == kSetUserDefined) {
        // Speech parameters join a user-defined set only in octave bands.
        const bool withSpeech = user.speechParameters && bandwidth == kBandOctave;
        build.userSpeechWarning =
            withSpeech && speech.mtfComp == kNoiseFromMeasurement && calc.autoTruncation;
        sel(1, user.edt);
        sel(2, user.t30);
        sel(3, user.t30);
        sel(4, user.txx);
        sel(5, user.txx);
        sel(6, user.centreTime);
        sel(7, user.clarity);
        // Element 8 carries the second clarity time and is only on when two times were given.
        sel(8, user.clarity && twoClarity);
        sel(9, user.definition);
        sel(10, user.strength);
        sel(11, user.lateStrength);
        sel(12, user.lateralFraction);
        sel(13, user.lateralFractionCos);
        sel(14, user.iaccTotal);
        sel(15, user.iaccEarly);
        sel(16, user.iaccLate);
        sel(17, user.support);
        speechElements(withSpeech);
    } else {
        // These sets pass an empty settings matrix instead of the 25 flags.
        settingsEmpty = true;   // racpar fills its own reverberation, ISO 3382 or stage set
    }

    // Indices 7 and 8 in third octaves with strength type 2 stop, whether or not the call comes
    // from a plot.
    if ((plotted == 7 || plotted == 8) && bandwidth == kBandThirdOctave && user.strengthSettings.type == 2) {
        build.stop = RacparBuild::kIsoStrengthThirdOctave;
        return build;
    }

    double settingsset = 0;
    // The set number 2, 3 or 4 goes into options only outside a plot; otherwise it is 0.
    if (!recipe.fromPlot && (set == kSetReverb || set == kSetIso3382 || set == kSetStage))
        settingsset = set;
    // Options row of seven: bandwidth, truncation mode, noise margin, first and last sample, set
    // number and calibrated flag.
    SetRow(args.options, {static_cast<double>(bandwidth), static_cast<double>(deccomp), noisemargin, first, last,
                          settingsset, recipe.calibrated ? 1.0 : 0.0});
    if (settingsEmpty)
        args.settings = mlib::M<double>();
    else
        SetRow(args.settings, settings);

    // Thirteen limits. The fifth, the definition time, is fixed at 50 for the speech set outside a
    // plot.
    std::vector<double> limits = {Atof(user.txxUpper), Atof(user.txxLower), claritySmall, clarityLarge,
                                  set == kSetSpeech && !recipe.fromPlot ? 50.0 : Atof(user.definitionEarly),
                                  Atof(user.lateStrengthLate), Atof(user.lfDirect), Atof(user.lfEarly),
                                  Atof(user.iaccEarlyTime), Atof(user.iaccLateTime), Atof(user.supportDirect),
                                  Atof(user.supportEarly), Atof(user.supportLate)};
    // Outside a plot, spaciousness overwrites limits six to ten (late strength, the two
    // lateral-fraction times and the two IACC times) with 80, 5, 80, 80 and 80.
    if (set == kSetSpaciousness && !recipe.fromPlot) {
        const double fixed[5] = {80, 5, 80, 80, 80};
        for (int i = 0; i < 5; ++i)
            limits[5 + i] = fixed[i];
    }
    SetRow(args.limits, limits);

    const StrengthSettings& strength = user.strengthSettings;
    // The strength type, direct window and temperature, followed by one correction per octave.
    std::vector<double> dir = {static_cast<double>(strength.type), strength.directWindowMs, strength.temperature};
    for (double c : strength.calibration.octCorr)
        dir.push_back(c);
    SetRow(args.direnergyoptions, dir);

    // The noise option, then the speech and noise octave corrections, then a 1 only when the
    // revised option is 1.
    std::vector<double> mtf = {static_cast<double>(speech.mtfComp)};
    for (double v : speech.speechOctCorr)
        mtf.push_back(v);
    for (double v : speech.noiseOctCorr)
        mtf.push_back(v);
    mtf.push_back(speech.revisedMtiAndMtf == 1 ? 1.0 : 0.0);
    SetRow(args.mtfoptions, mtf);

    // Detection is automatic only when the manual start option is 0.
    args.start.automatic = calc.manualDetectionImpResStart == 0;
    args.start.aboveLevel = calc.searchAboveLevel;
    args.start.levelDb = Atof(calc.searchAboveLevelDB);
    return build;
}

// The lambda forwards every argument unchanged, so callers and tests share one RacparFunction
// signature.
RacparFunction DefaultRacpar()
{
    return [](const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& miketype,
              const mlib::M<double>& options, const mlib::M<double>& settings, const mlib::M<double>& limits,
              const mlib::M<double>& direnergyoptions, const mlib::M<double>& mtfoptions, mlib::M<double>& errmsg,
              mlib::M<double>& warnmsg, const RoomAcStartDetection& start, RoomAcProgress* progress) {
        return racpar(r, fs, miketype, options, settings, limits, direnergyoptions, mtfoptions, errmsg, warnmsg,
                      start, progress);
    };
}

void CheckSpeechNoiseMeasurement(CMeasurement* measurement, int channel)
{
    // A missing measurement or an out-of-range channel shows nothing.
    if (!measurement || channel < 0 || channel >= measurement->GetChannelCount())
        return;
    const CChannelInfo& info = measurement->GetChannelInfo(channel);
    // At most one warning shows: the averages check comes first, the calibration check second.
    if (info.averages != 1)
        AfxMessageBox(
            "Warning. When computing speech parameters (e.g. STI, RASTI) and the background noise is considered, the "
            "measurement should be performed using only one measurement cycle (average).\nTo remove this warning do "
            "one of the following:\n\nIf you are performing a new measurement, go to 'Measurement->Settings...' and "
            "set 'Total duration of measurement [s]' to the double of the number found in 'Max. decay time + system "
            "delay [s]'.\n\nOr:\n\nGo to 'Calculate->Speech->Settings...' and make sure 'Correction using background "
            "noise in measurement' is NOT selected.");
    else if (!info.inputCalibrated)
        AfxMessageBox(
            "Warning. When computing speech parameters (e.g. STI, RASTI) and the background noise is considered, the "
            "input measurement chain must be calibrated.");
}

// On success fills pars, fs and irname; fileName is set only when the call does not come from a
// plot. Every false return except racpar's -1 code follows a message.
bool ComputeRoomAcParameters(bool second, bool fromPlot, mlib::M<mlib::M<double>>& pars, double& fs,
                             mlib::M<double>& irname, CMeasurement* measurement, int channel, CString& fileName,
                             PlotViewServices& view, const RacparFunction& racpar)
{
    PlotViewSettings& settings = view.Settings();
    const CalculationOptions& calc = settings.calculation;
    const int miketype = calc.microphoneType;
    mlib::M<double> h;
    CString name1, name2;
    bool scale = false;
    {
        ScopeModeHeldOn scope(settings);
        if (!fromPlot) {
            // Outside a plot the passed measurement and channel are replaced by the plot's
            // channel. The lower plot is used only for microphone type 1 in the second
            // calculation.
            const int plot = miketype == 1 && second ? 1 : 0;
            measurement = view.GetPlotChannelMeasurement(plot, channel);
            if (!measurement) {
                AfxMessageBox(plot == 1
                                  ? "Secondary impulse response (typically taken from the lower plot) does not "
                                    "exist.\nTo obtain a measurement, select 'File->Open...' or 'Measurement->Start...'."
                                  : "Primary impulse response (typically taken from the upper plot) does not "
                                    "exist.\nTo obtain a measurement, select 'File->Open...' or 'Measurement->Start...'.");
                return false;
            }
        }
        if (!measurement || channel < 0 || channel >= measurement->GetChannelCount() ||
            !view.GetTimeData(measurement, channel, h) || h.isempty()) {
            ShowNoMeasurement(measurement, channel);
            return false;
        }
        fs = measurement->GetChannelInfo(channel).samplingFrequency;
        name1 = measurement->GetRoomAcFileName(channel);
        // The response becomes a column before samples are dropped, so Rows works on samples.
        h = Column(h);
        if (!DropFirstSamples(calc, h))
            return false;
        if (!fromPlot) {
            // The text file is named after the response with a "txt" extension.
            CFilePath file(name1.c_str());
            file.SetExtension("txt");
            fileName = file.GetPath();
        }
        scale = IsCalibratedPressure(measurement, settings);
        // Pascal values become multiples of the 20 µPa reference pressure.
        if (scale)
            h = h / 0.00002;
    }

    // The second response always comes from the lower plot, even when the call comes from a plot.
    const bool pair = miketype == 2 || miketype == 3 || miketype == 4;
    bool secondarySaved = false;
    if (pair) {
        int channel2 = 0;
        CMeasurement* secondary = view.GetPlotChannelMeasurement(1, channel2);
        mlib::M<double> h2;
        if (!secondary || channel2 < 0 || channel2 >= secondary->GetChannelCount() ||
            !view.GetTimeData(secondary, channel2, h2) || h2.isempty()) {
            AfxMessageBox("Secondary impulse response (typically taken from the lower plot) does not exist.\nTo "
                          "obtain a measurement, select 'File->Open...' or 'Measurement->Start...'.");
            return false;
        }
        const double fs2 = secondary->GetChannelInfo(channel2).samplingFrequency;
        name2 = secondary->GetRoomAcFileName(channel2);
        if (scale)
            h2 = h2 / 0.00002;
        h2 = Column(h2);
        if (!DropFirstSamples(calc, h2))
            return false;
        // Sampling rates are compared only after both responses were trimmed.
        if (fs2 != fs) {
            AfxMessageBox("Primary impulse response (upper plot) does not have\nthe same sampling frequency as "
                          "secondary impulse response (lower plot).");
            return false;
        }
        // The longer response is cut to the shorter, e.g. 48000 and 47000 samples both become
        // 47000, before they are joined into two columns.
        if (h.length() != h2.length()) {
            AfxMessageBox("Warning. Primary impulse response (upper plot) does not have\nthe same length as secondary "
                          "impulse response (lower plot).\nTruncating length of impulse response");
            if (h.length() > h2.length())
                h = Rows(h, 1, h2.length());
            else
                h2 = Rows(h2, 1, h.length());
        }
        h = mlib::horzcat(h, h2);
        secondarySaved = secondary->IsSaved();
        // The pair's text file carries both names: primary stem, secondary stem, ".txt".
        if (secondarySaved && !fromPlot && fileName.GetLength() >= 4)
            fileName = fileName.Left(fileName.GetLength() - 4) + FileStem(name2) + fileName.Right(4);
    }

    int depth = 1;
    bool withExtension = true;
    view.GetCurveNameDisplay(depth, withExtension);
    CString display = CFilePath(name1.c_str()).GetShortDisplayPath(depth, withExtension);
    // The secondary name is shown only when that measurement is saved.
    if (pair && secondarySaved)
        display += ", " + CFilePath(name2.c_str()).GetShortDisplayPath(depth, withExtension);
    irname = CharRow(display);

    RacparRecipe recipe;
    recipe.calculation = calc;
    recipe.userDefined = settings.userDefined;
    recipe.plotted = settings.roomAcPlot.PlotType();
    recipe.fromPlot = fromPlot;
    // Views that do not override this pass 0 for both limits.
    view.GetTimeWindowLimitSamples(measurement, channel, recipe.lowerLimitSamples, recipe.upperLimitSamples);
    recipe.calibrated = measurement->GetChannelInfo(channel).inputCalibrated;
    const RacparBuild build = BuildRacparArguments(recipe);
    if (build.stop == RacparBuild::kThirdOctavePlot) {
        AfxMessageBox("When 1/3-octave is chosen, only reverb times (T30, Txx) or strength (G) can be plotted.\nPlease "
                      "either change the bandwidth or the parameter to be plotted.\n\nTo change the bandwidth, click "
                      "the 'Calculation Options...' button in the dialog that is displayed next.\nThe parameter can be "
                      "changed in the dialog shown next.");
        // The plot-type settings are opened so the user can change the parameter or the bandwidth.
        view.OpenActivePlotTypeSettings();
        return false;
    }
    // The speech warnings only inform; the calculation continues after them.
    if (build.checkSpeechNoise)
        CheckSpeechNoiseMeasurement(measurement, channel);
    if (build.userSpeechWarning)
        AfxMessageBox(
            "Warning. You have selected to include Speech parameters when computing User Defined parameters. Note "
            "that the background noise will not be considered when computing the speech parameters. If you wish to do "
            "so, you must turn off the truncation in 'Advanced Calculation Options'. But note that this will affect "
            "the other parameters. Therefore you may wish to calculate speech parameters independent on the other "
            "parameters.");
    if (build.stop == RacparBuild::kIsoStrengthThirdOctave) {
        AfxMessageBox("Strenght according to ISO 3382 cannot be calculated in one-third octave bands.\nYou can either "
                      "change the Strength settings in 'Calculate->Strength->Settings...' or change the bandwidth from "
                      "'Calculate->Options...'.");
        return false;
    }

    const RacparArguments& a = build.args;
    mlib::M<double> errCode, warnCode;
    mlib::M<mlib::M<double>> result;
    // Any std::exception from the computation becomes a message and a false return.
    try {
        result = racpar(h, mlib::M<double>(fs), mlib::M<double>(a.miketype), a.options, a.settings, a.limits,
                        a.direnergyoptions, a.mtfoptions, errCode, warnCode, a.start, view.GetRoomAcProgress());
    } catch (const std::exception& e) {
        // A setting the computation cannot use: the user is told and nothing is changed.
        AfxMessageBox(CString("Error in room ac. parameter calculation.\n") + e.what());
        return false;
    }
    // pars takes the result before the error code is checked, so it holds the output even when
    // false is returned.
    pars = result;
    const double err = errCode.isempty() ? 0.0 : std::trunc(errCode(1));
    // Code -1 returns false without a message.
    if (err == -1)
        return false;
    if (err > 0) {
        AfxMessageBox(CString(FormatRoomAcErrors(errCode).c_str()));
        return false;
    }
    if (!warnCode.isempty() && warnCode(1) > 0)
        AfxMessageBox(CString(FormatRoomAcWarnings(warnCode).c_str()));
    double start = 0;
    // The detected start sample is taken from the second value of pars(4, 1) when present,
    // otherwise 0.
    if (pars.rows() >= 4 && pars.cols() >= 1 && pars(4, 1).numel() >= 2)
        start = std::trunc(pars(4, 1)(2));
    // The ignored samples are added back so the start refers to the untrimmed data, e.g. 10
    // ignored plus 250 detected gives 260.
    if (calc.manualDetectionImpResStart == 0 && calc.ignoreFirstPart)
        start = std::trunc(Atof(calc.ignoreFirstPartSamples) + start);
    // The return value is not checked; the calculation counts as done either way.
    view.SetRoomAcStartInTimeWindow(static_cast<int>(start));
    return true;
}
