/*
 * Rules for a measurement sheet whose fields are text: they read those fields as numbers, map
 * stimulus and mode choices to signal and excitation types, work out sweep and MLS lengths and
 * durations, and set the other fields to fit a maximum decay time D. AdjustDurations and
 * FitTotalDurationToAverages change a MeasSheetValues in place and share the local helpers for
 * order, averages and the duration tolerance, so both reach the same averages for a given
 * duration. The rest maps the scope's sliders to frequencies, steps output levels, picks
 * calibrated units, and builds correction and emphasis names from paths.
 */
#include "engine/MeasSheetRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/NameTables.h"
#include "platform/AfxNumbers.h"

namespace {

CString format(const char* fmt, double v)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

CString formatInt(long long v)
{
    return CString(std::to_string(v).c_str());
}

// Raises the total duration; the page shows it with two decimals.
void raiseTotal(MeasSheetValues& v, double& T, double required)
{
    T = required;
    v.general.strTotalDuration = format("%3.2f", T);
}

// Short only by more than 0.01 s, the page's resolution: T = 1.995 against 2.0 is accepted.
bool shortfall(double T, double required) { return T - required < -0.01; }

// The MLS order the decay time asks for: the smallest n with 2^n >= trunc(Fs D).
int mlsOrderFor(double fs, double D)
{
    const double samples = std::trunc(fs * D);
    int n = 0;
    while (n < 31 && std::exp2(n) < samples)
        ++n;
    return n;
}

// The averages a total duration gives with sequences of L seconds ("1" in place of 0).
long long mlsAveragesFor(double T, double L)
{
    const long long averages = std::llround(T / L) - 1;
    return averages == 0 ? 1 : averages;
}

}  // namespace

double SheetNumber(const CString& text) { return AfxAtof(text.c_str()); }

bool IsUsableSamplingRate(double fs) { return std::isfinite(fs) && fs > 0.0; }

// Stimulus indices 2 to 6 give signal types 1 to 5; every other index gives 0.
int SignalTypeOfStimulus(int stimulusIndex)
{
    switch (stimulusIndex) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    default: return 0;
    }
}

int GeneralExcitationType(int outputChannel, int stimulusIndex)
{
    return outputChannel <= 0 ? 2 : SignalTypeOfStimulus(stimulusIndex);
}

int ScopeExcitationType(int mode, bool generatorOn, int signalIndex)
{
    if (mode != 0 && !generatorOn)
        return 2;
    switch (signalIndex) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 3;
    default: return 6;
    }
}

double ParseMaxDecayText(const CString& text)
{
    // A '(' at index 0 or 1 is ignored and the whole text is read.
    const int paren = text.Find('(');
    const CString number = paren > 1 ? text.Left(paren) : text;
    return SheetNumber(number);
}

// Falls back to Nyquist when the entry is not above the start or lies beyond Nyquist: fs = 48000
// and "30000" give 24000.
double EndFrequencyFor(double fs, const CString& endText, double startFrequency)
{
    const double n = fs / 2.0;
    const double e = SheetNumber(endText);
    return (e <= startFrequency || e > n) ? n : e;
}

// Invalid input or more than 4e9 samples returns the default SweepLength. Example with resampling:
// fs = 48000, margin 1, end 8000 Hz give rate 16000 and factor 3; 1 s is 48000 samples, 16000 per
// factor rounds up to 16384, so 49152 samples against 65536 without.
SweepLength ComputeSweepSequenceLength(double fs, double sweepSeconds, bool resampleOn, int lastRunExcitation,
                                       double endFrequency, double margin)
{
    SweepLength r;
    if (!IsUsableSamplingRate(fs) || !std::isfinite(sweepSeconds))
        return r;
    const double n = std::trunc(fs * sweepSeconds + 0.5);
    if (!(n >= 1.0) || n > 4.0e9)
        return r;
    const double rate = 2.0 * margin * endFrequency;
    r.resampling = resampleOn && lastRunExcitation == 0 && fs > rate && rate > 0.0;
    if (r.resampling) {
        const double k = std::trunc(fs / rate);
        if (k <= 1.0 || !std::isfinite(k))
            r.resampling = false;
        else
            r.factor = static_cast<int>(std::min(k, 1.0e6));
    }
    if (r.resampling)
        r.samples = r.factor * std::exp2(std::ceil(std::log2(n / r.factor)));
    else
        r.samples = std::exp2(std::ceil(std::log2(n)));
    return r;
}

// The sweep is padded to the next power of two: fs = 48000 and 1 s give N = 65536, a cycle of
// 1.365 s and 0.365 s of silence.
SheetDurations SweepDurations(double fs, double sweepSeconds, double preSends, double cycles, double syncSeconds)
{
    SheetDurations d;
    if (!IsUsableSamplingRate(fs) || !std::isfinite(sweepSeconds))
        return d;
    const double n = std::trunc(fs * sweepSeconds + 0.5);
    if (!(n >= 1.0))
        return d;
    const double N = std::exp2(std::ceil(std::log2(n)));
    d.valid = true;
    d.total = syncSeconds + (std::trunc(preSends) + std::trunc(cycles)) * N / fs;
    d.silence = (N - n) / fs;
    d.cycle = N / fs;
    return d;
}

SheetDurations MlsDurations(double fs, int order, double averages, double preSends, double syncSeconds)
{
    SheetDurations d;
    if (!IsUsableSamplingRate(fs) || order < 1 || order > 31)
        return d;
    d.valid = true;
    d.sequence = (std::exp2(order) - 1.0) / fs;
    d.total = syncSeconds + (std::trunc(averages) + std::trunc(preSends)) * d.sequence;
    return d;
}

// Only signal types 1 (MLS) and 0 (sweep) are changed; messages come back in the order the changes
// were made, empty when nothing was raised.
std::vector<CString> AdjustDurations(MeasSheetValues& v, double fs, double D, int lastRunExcitation)
{
    std::vector<CString> messages;
    const int s = v.GetSignalType();
    if (!IsUsableSamplingRate(fs) || !(D > 0.0) || !std::isfinite(D))
        return messages;
    double T = SheetNumber(v.general.strTotalDuration);
    // MLS: total at least 2 D, one pre-send, the order from D and the averages from the total.
    if (s == 1) {
        const double required = 2.0 * D;
        if (shortfall(T, required)) {
            messages.push_back(
                "The measurement duration has to be 2 times longer than the maximum reverberation time (because we "
                "needed to pre-send one sequence before starting the measurement). This is now done.");
            raiseTotal(v, T, required);
        }
        v.mls.preSends = "1";
        const int n = mlsOrderFor(fs, D);
        const double L = (std::exp2(n) - 1.0) / fs;
        v.mls.order = formatInt(n);
        v.mls.averages = formatInt(mlsAveragesFor(T, L));
    } else if (s == 0) {
        v.sweep.fade = false;
        v.sweep.invert = false;
        v.sweep.type = 1;
        const double fEnd = EndFrequencyFor(fs, v.general.strEndFreq, v.general.startFreq);
        // Sweep lengths here are the power-of-two sample counts, resampling factor included.
        const auto lengthOf = [&](double seconds) {
            return ComputeSweepSequenceLength(fs, seconds, v.sweep.resample, lastRunExcitation, fEnd,
                                              v.sweep.resamplingMargin)
                .samples;
        };
        if (v.general.stimulusType == 0) {
            v.sweep.strPreSends = "0";
            v.sweep.strAvgNo = "1";
            const double f = v.general.result == 0 ? 3.0 : 2.0;
            if (shortfall(T, f * D)) {
                messages.push_back(format("The measurement duration has to be at least %3.1f times longer than the "
                                          "maximum reverberation time. This is now done.",
                                          f));
                raiseTotal(v, T, f * D);
            }
            // With result 0 the total holds a padded sweep plus a D tail: fs = 48000, T = 3, D = 1
            // give 2 s, 131072 samples, so 2.731 - 1 = 1.731 s without resampling.
            if (v.general.result == 0) {
                v.sweep.sweepLenInSec = T - D;
                v.sweep.sweepLenInSec = lengthOf(v.sweep.sweepLenInSec) / fs - D;
            } else {
                v.sweep.sweepLenInSec = T;
                v.sweep.sweepLenInSec = lengthOf(v.sweep.sweepLenInSec) / fs;
            }
        } else {
            v.sweep.strPreSends = "1";
            if (shortfall(T, 2.0 * D)) {
                messages.push_back("The measurement duration has to be 2 times longer than the maximum reverberation "
                                   "time. This is now set.");
                raiseTotal(v, T, 2.0 * D);
            }
            v.sweep.sweepLenInSec = 2.0 * D;
            v.sweep.sweepLenInSec = lengthOf(v.sweep.sweepLenInSec) / fs;
            // The averages are set only for a positive length, which keeps the division defined.
            if (v.sweep.sweepLenInSec > 0.0)
                v.sweep.strAvgNo = formatInt(std::llround(T / v.sweep.sweepLenInSec));
        }
        // The impulse response length is tied to D only without harmonic distortion.
        if (!v.general.includeHarmDist) {
            v.sweep.impResLenInSec = D;
            v.sweep.specifyImpLen = true;
        } else {
            v.sweep.specifyImpLen = false;
        }
    }
    return messages;
}

// Only in mode 2 with an MLS signal and a whole number of averages in 1..1e6; returns true only
// when it rewrote the total duration.
bool FitTotalDurationToAverages(MeasSheetValues& v, double fs, double D)
{
    if (v.mode != 2 || v.GetSignalType() != 1 || !IsUsableSamplingRate(fs) || !(D > 0.0) || !std::isfinite(D))
        return false;
    const double wanted = SheetNumber(v.mls.averages);
    if (!(wanted >= 1.0 && wanted <= 1.0e6) || wanted != std::trunc(wanted))
        return false;
    const long long averages = static_cast<long long>(wanted);
    const double L = (std::exp2(mlsOrderFor(fs, D)) - 1.0) / fs;
    // What the sheet would make of the duration at hand, raised first where it is too short.
    double T = SheetNumber(v.general.strTotalDuration);
    // Mirrors AdjustDurations raising the total to 2 D.
    if (shortfall(T, 2.0 * D))
        T = 2.0 * D;
    if (mlsAveragesFor(T, L) == averages)
        return false;
    // (averages + 1) sequences, one being the pre-send; each format is tried in turn until the
    // text, read back, gives the same count and is not short: averages 3 with L = 65535 / 48000
    // give 5.46125, and "5.46" already yields round(3.999) - 1 = 3.
    const double fitted = static_cast<double>(averages + 1) * L;
    for (const char* f : {"%.2f", "%.3f", "%.4f", "%.5f", "%.6f", "%.9f"}) {
        const CString text = format(f, fitted);
        const double back = SheetNumber(text);
        if (!shortfall(back, 2.0 * D) && mlsAveragesFor(back, L) == averages) {
            v.general.strTotalDuration = text;
            return true;
        }
    }
    return false;
}

// Zero for unusable input; otherwise at least kMinBlockLength and at most 2^30 samples.
int ScopeBlockLength(double ms, double fs)
{
    if (!IsUsableSamplingRate(fs) || !std::isfinite(ms))
        return 0;
    const double raw = std::trunc(ms * fs * 0.001);
    if (!(raw >= kMinBlockLength))
        return kMinBlockLength;
    if (raw > 1 << 30)
        return 1 << 30;
    int n = static_cast<int>(raw);
    const double l = std::log2(static_cast<double>(n));
    const double m = std::round(l);
    // Snapped to a power of two when log2 is within 0.1% of a whole number: 21.3 ms at 48000 Hz is
    // 1022 samples, log2 9.9972, so 1024. The tolerance is relative to the exponent and widens
    // with it.
    if (std::fabs(l / m - 1.0) < 0.001)
        n = static_cast<int>(std::exp2(m));
    return n;
}

int SliderCount(int blockLength, bool linear) { return linear ? blockLength / 2 : blockLength / 20; }

namespace {
// Fraction of the Nyquist frequency at position i of the mixed scale.
double mixedFraction(int c, int i)
{
    const int h = c / 2;
    if (i <= h)
        return 0.05 * i / h;
    const double k = h / std::log10(20.0);
    return 0.05 * std::pow(10.0, (i - h) / k);
}
}  // namespace

double SliderToFrequency(int c, int x, double fs, int blockLength, bool linear)
{
    if (!IsUsableSamplingRate(fs) || c < 2)
        return 0.0;
    x = std::clamp(x, 1, c);
    const double nyquist = fs / 2.0;
    if (linear)
        return fs * (static_cast<double>(x) / c) / 2.0;
    // The upper end of an odd count lies above the Nyquist frequency by the formula.
    double f = std::min(mixedFraction(c, x) * nyquist, nyquist);
    const int H = blockLength / 2;
    if (H < 1)
        return f;
    // Snapped to the nearest of H bins: fs = 48000, block 1024, c = 100, x = 25 give 600 Hz, bin
    // trunc(13.3) = 13, so 609.375 Hz.
    const double B = std::trunc(H * f / nyquist + 0.5);
    f = nyquist * B / H;
    return f;
}

int FrequencyToSlider(int c, double f, double fs, bool linear)
{
    if (!IsUsableSamplingRate(fs) || c < 2 || !std::isfinite(f))
        return 0;
    if (linear) {
        const double x = std::round(f * c / (fs / 2.0));
        return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(c)));
    }
    const double target = 2.0 * f / fs;
    // The fractions rise with i, so the count is the highest position at or below the frequency, 0
    // below the first.
    int count = 0;
    for (int i = 1; i <= c; ++i)
        if (mixedFraction(c, i) <= target)
            ++count;
    return count;
}

double StoredLevelOfSignalType(const MeasSheetValues::Levels& l, int signalType)
{
    switch (signalType) {
    case 1: return l.mlsLevel;
    // Type 2 has a fixed level; types 4 and 5 share the noise level and unknown types read the
    // sweep level.
    case 2: return -96.0;
    case 3: return l.fileLevel;
    case 4:
    case 5: return l.noiseLevel;
    case 6: return l.generatorLevel;
    default: return l.sweepLevel;
    }
}

bool ApplyLevelIncrement(MeasSheetValues::Levels& l)
{
    if (!l.incLevel)
        return true;
    double v = SheetNumber(l.currentLevel);
    // The level holds for incCount calls, then the counter restarts at 1 and inc is added: "-20",
    // inc 5, incCount 2, counter 2 give "-15.00".
    if (l.counter < l.incCount) {
        ++l.counter;
    } else {
        l.counter = 1;
        v += l.inc;
    }
    const double stop = SheetNumber(l.stopInc);
    // False once the new level passes the stop in the direction of inc; currentLevel is then left
    // as it was, though the counter has already been reset.
    const bool ended = l.inc > 0.0 ? stop < v : stop > v;
    if (ended)
        return false;
    l.currentLevel = format("%1.2f", v);
    return true;
}

LevelUnitDisplay CalibratedLevelDisplay(const CString& q, int electricalUnit, double v, bool dbFlag)
{
    LevelUnitDisplay d;
    d.value = v;
    struct Row {
        const char* quantity;
        const char* unit;
        double reference;   // 0: none
    };
    static const Row rows[] = {
        {QuantityNames[0], "[SPL]", 2e-05},  {QuantityNames[1], "[dB r.1m]", 0.0}, {QuantityNames[2], "[VdB]", 1e-09},
        {QuantityNames[3], "[AdB]", 1e-06}, {QuantityNames[4], "[dBF]", 1e-06},
    };
    for (const Row& r : rows) {
        if (q == r.quantity) {
            d.unit = r.unit;
            // With a reference and without dbFlag, the value is shifted by minus 20 log10 of the
            // reference: 2e-05 adds about 93.98.
            if (r.reference > 0.0 && !dbFlag)
                d.value = v - 20.0 * std::log10(r.reference);
            return d;
        }
    }
    // A quantity that matches nothing keeps the value and the default unit.
    if (q == VoltsUnit) {
        d.volts = true;
        switch (electricalUnit) {
        case 0:
            d.unit = "[Vrms]";
            // Vrms shows the value as a linear amplitude, 10^(v / 20); dBu adds 2.2185, dBV keeps
            // v.
            d.value = std::pow(10.0, 0.05 * v);
            d.vrms = true;
            break;
        case 2:
            d.unit = "[dBu]";
            d.value = v + 2.2185;
            d.dbu = true;
            break;
        default:
            d.unit = "[dBV]";
            break;
        }
    }
    return d;
}

// The level moves by the change made to the shown value, in dB for Vrms: level 90, last 1 V,
// entered 2 V give 96.02. newLevel is untouched when false is returned.
bool CalibratedEntryLevel(double level, double entered, double lastValue, bool vrms, double& newLevel)
{
    double d = 0.0;
    if (vrms) {
        // A voltage at or below zero has no level.
        if (!(entered > 0.0) || !(lastValue > 0.0))
            return false;
        d = 20.0 * std::log10(entered / lastValue);
    } else {
        d = entered - lastValue;
    }
    if (!std::isfinite(d) || !std::isfinite(level))
        return false;
    newLevel = level + d;
    return true;
}

// Lowercased, cut at the first "_fs" and then at the first "_ch" before it: "Mic_Ch1_Fs48000.tvx"
// gives "mic". Without both, the whole lowercased name or an empty one.
CString CorrectionBaseName(const CString& name, bool emptyWhenNoSuffix)
{
    CString lower = name;
    lower.MakeLower();
    const int fs = lower.Find("_fs");
    const CString beforeFs = fs >= 0 ? lower.Left(fs) : lower;
    const int ch = beforeFs.Find("_ch");
    if (fs < 0 || ch < 0)
        return emptyWhenNoSuffix ? CString() : lower;
    return beforeFs.Left(ch);
}

CString SystemCorrectionPath(const CString& setupsRoot, const CString& base, int channel, int fs)
{
    char name[512];
    std::snprintf(name, sizeof name, "%s_ch%i_Fs%i.%s", base.c_str(), channel, fs, "tvx");
    std::string root = setupsRoot.str();
    // A separator is added only to a non-empty root that does not already end in one.
    if (!root.empty() && root.back() != '/' && root.back() != '\\')
        root += '/';
    return CString((root + "Measurement System Correction/" + name).c_str());
}

bool EmphasisNameFromPath(const CString& path, CString& name)
{
    std::string p = path.str();
    for (char& c : p)
        if (c == '\\')
            c = '/';
    std::string lower = p;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The last "filters/" is matched in any case, but the name is cut from the original text:
    // "C:\Data\Filters\Sub\A.flt" gives "Sub/A". False leaves name unchanged.
    const size_t at = lower.rfind("filters/");
    if (at == std::string::npos)
        return false;
    std::string rest = p.substr(at + 8);
    const size_t dot = rest.rfind('.');
    // Only a dot in the last path component starts an extension.
    if (dot != std::string::npos && rest.find('/', dot) == std::string::npos)
        rest.erase(dot);
    name = CString(rest.c_str());
    return true;
}
