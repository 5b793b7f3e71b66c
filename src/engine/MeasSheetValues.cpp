/*
 * Answers the sheet's derived queries from the stored page values and copies those values into the
 * engine's CMeasurementSettings record. In the impulse-response modes (mode above 1) the signal
 * and excitation types come from the Imp/Freq Res page, and in the other modes from the Scope
 * page. FillMeasurementSettings reads the accessors first and then each page in turn. Values that
 * depend on the sampling rate are written only for a usable rate, so the record otherwise keeps
 * its earlier ones.
 */
#include "engine/MeasSheetValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/CMeasurementSettings.h"
#include "engine/MeasSheetRules.h"

namespace {

// A free-text number of the Scope page: the page's default when the text holds no number or a
// number beyond double range, so that a typing slip cannot reach the recorder as a huge count.
double scopeNumber(const CString& text, double fallback)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod reads the leading number, so "12ms" gives 12. No digits leaves end at begin, and an
    // out-of-range text such as "1e999" gives an infinite value; both return the fallback.
    const double x = std::strtod(begin, &end);
    return end == begin || !std::isfinite(x) ? fallback : x;
}

}  // namespace

double MeasSheetValues::GetSamplingRate() const { return SheetNumber(general.strFs); }

int MeasSheetValues::GetSignalType() const
{
    // The excitation type below differs only here: an "External" output channel (index 0 or less)
    // turns it into 2, while the signal type still follows the stimulus.
    if (IsImpulseResponseMode())
        return SignalTypeOfStimulus(general.stimulusType);
    return ScopeExcitationType(mode, scope.useGenerator, scope.stimulusType);
}

int MeasSheetValues::GetExcitationType() const
{
    if (IsImpulseResponseMode())
        return GeneralExcitationType(general.externalStimulus, general.stimulusType);
    return ScopeExcitationType(mode, scope.useGenerator, scope.stimulusType);
}

bool MeasSheetValues::IsTriggeredRecording() const
{
    // The first two tests leave only mode 1, the scope, where the generator must be off, the input
    // transient and the trigger on.
    return !IsImpulseResponseMode() && !IsGeneratorOnlyMode() && !scope.useGenerator && scope.inputTransient == 1 &&
           scope.useTrigger;
}

void MeasSheetValues::FillMeasurementSettings(CMeasurementSettings& s, int lastRunExcitation) const
{
    const int signalType = GetSignalType();
    s.signalType = signalType;
    s.excitationType = GetExcitationType();
    s.impulseResponseMode = IsImpulseResponseMode();
    s.generatorOnlyMode = IsGeneratorOnlyMode();
    s.impulseResponseComputed = IsImpulseResponseComputed();
    s.triggeredRecording = IsTriggeredRecording();
    s.channelCount = GetChannelCount();
    s.externalStimulus = general.externalStimulus;

    const double fs = GetSamplingRate();
    // A rate must also lie below 10 MHz; larger rates are treated like unusable ones and leave the
    // rate-dependent fields untouched.
    const bool usable = IsUsableSamplingRate(fs) && fs < 1.0e7;
    if (usable)
        s.samplingRate = static_cast<float>(fs);
    s.startFrequency = general.startFreq;
    if (usable)
        s.endFrequency = EndFrequencyFor(fs, general.strEndFreq, general.startFreq);
    s.maxDecayTime = ParseMaxDecayText(general.strMaxRevTime);
    // A signal type of 1 (MLS in the levels page's numbering) never uses the loopback reference.
    s.usesLoopbackReference = IsImpulseResponseMode() && signalType != 1 && general.reference == 0;
    // Stimulus index 0 always deconvolves at the end, whatever deconvolveWhen holds.
    s.deconvolveAtEnd = general.stimulusType == 0 || general.deconvolveWhen != 0;
    s.preEmphasisOn = general.emphasisAt == 1 || general.emphasisAt == 2;
    s.deEmphasisOn = general.emphasisAt == 1 || general.emphasisAt == 3;
    s.emphasisType = general.emphasisType;
    s.systemCorrection = general.freqCalibOn;
    s.multiMode = general.result > 0;
    s.totalDuration = SheetNumber(general.strTotalDuration);
    s.subtractChannel1 = general.computePressureGradient;

    s.mlsAveragesText = mls.averages;
    s.mlsPreSendsText = mls.preSends;
    s.mlsOrderText = mls.order;
    s.mlsType = mls.type;

    s.sweepSpeed = sweep.type;
    s.sweepDuration = sweep.sweepLenInSec;
    s.sweepFade = sweep.fade;
    s.sweepInvert = sweep.invert;
    s.removeHarmonics = sweep.removeHarmonics;
    s.sweepAveragesText = sweep.strAvgNo;
    s.sweepPreSendsText = sweep.strPreSends;
    s.limitResponseLength = sweep.specifyImpLen;
    s.limitResponseSeconds = sweep.impResLenInSec;
    s.highPassNoiseFilter = sweep.filter;
    if (usable) {
        const SweepLength len = ComputeSweepSequenceLength(fs, sweep.sweepLenInSec, sweep.resample, lastRunExcitation,
                                                           s.endFrequency, sweep.resamplingMargin);
        // The range check keeps the int cast defined and skips the 0 of an unusable length. For
        // example, 2.7 s at 48000 Hz without resampling gives 129600, raised to 131072.
        if (len.samples >= 1.0 && len.samples <= 2147483647.0) {
            s.sweepSequenceLength = static_cast<int>(len.samples);
            s.resamplingOn = len.resampling;
            s.resamplingFactor = len.factor;
        }
        const int block = ScopeBlockLength(SheetNumber(scope.strCycleTime), fs);
        if (block > 0)
            s.blockLength = block;
    }

    s.adjustWith = levels.incLevel;
    s.invertOutput = levels.invertOutput;
    // Every slot first gets its stored level; type 2 stores -96.
    for (int type = 0; type < static_cast<int>(s.outputLevel.size()); ++type)
        s.outputLevel[static_cast<size_t>(type)] = StoredLevelOfSignalType(levels, type);
    // The current level carries the steps of a series for the signal in use.
    if (!levels.currentLevel.IsEmpty() && signalType != 2 && signalType >= 0 && signalType < 8) {
        const double current = SheetNumber(levels.currentLevel);
        if (std::isfinite(current))
            s.outputLevel[static_cast<size_t>(signalType)] = current;
    }

    s.scopeGeneratorOn = scope.useGenerator;
    // Outside the impulse-response modes the record tells a transient recording by this flag.
    s.scopeInputTransient = scope.inputTransient != 0;
    s.scopeAveragesText = scope.strAvgNo;
    s.sineFrequencyText = scope.sineFreqInHz;
    // The fallbacks -30, 10 and 300 equal the Scope page's defaults.
    s.triggerLevelDb = scopeNumber(scope.strTriggerLevel, -30.0);
    // A time before the start of the recording cannot be kept: negative times are none.
    s.triggerMilliseconds = std::max(scopeNumber(scope.strTriggerMilliSec, 10.0), 0.0);
    s.presendMilliseconds = std::max(scopeNumber(scope.strPresendMilliSec, 300.0), 0.0);
}
