#pragma once
// The rules of the measurement settings sheet on its values: sampling rate, durations, sweep and
// MLS lengths, the scope page's block length and frequency slider, the level step of a series and
// the calibrated level display. No window: the pages apply them to their live values.
#include <vector>

#include "engine/MeasSheetValues.h"
#include "platform/CString.h"

// A number typed by the user read like atof with a decimal point ("" gives 0).
double SheetNumber(const CString& text);
// A sampling rate the derived values can be computed from: finite and above 0.
bool IsUsableSamplingRate(double fs);

// Excitation code of the Imp/Freq Res stimulus index (0/1 sweep, 2 MLS, 3 none, 4 file, 5 pink,
// 6 white; other indices sweep).
int SignalTypeOfStimulus(int stimulusIndex);
// 2 (none) for the "External" output channel (index 0 or less), else the signal type.
int GeneralExcitationType(int outputChannel, int stimulusIndex);
// The scope page: 2 when not generator-only and the generator is off; else 1 pink, 2 white,
// 3 file, anything else the sinusoid.
int ScopeExcitationType(int mode, bool generatorOn, int signalIndex);

// The number before "(" in the step-1 text (the whole text when "(" is absent or at 0 or 1).
double ParseMaxDecayText(const CString& text);
// Upper sweep frequency: Fs / 2 unless the text's number lies above the start and not above it.
double EndFrequencyFor(double fs, const CString& endText, double startFrequency);

struct SweepLength {
    double samples = 0;      // 0 when the sampling rate or the sweep length is not usable
    bool resampling = false;
    int factor = 1;
};
// The sweep's period in samples: the next power of two not below round(Fs t), or with
// resampling k 2^ceil(log2(n / k)) with k = trunc(Fs / (2 margin fEnd)).
SweepLength ComputeSweepSequenceLength(double fs, double sweepSeconds, bool resampleOn, int lastRunExcitation,
                                       double endFrequency, double margin);

struct SheetDurations {
    bool valid = false;
    double total = 0, silence = 0, cycle = 0, sequence = 0;
};
// The sweep page's displays (no resampling): total, silence and cycle.
SheetDurations SweepDurations(double fs, double sweepSeconds, double preSends, double cycles, double syncSeconds);
// The MLS page's displays: sequence (2^m - 1) / Fs and total.
SheetDurations MlsDurations(double fs, int order, double averages, double preSends, double syncSeconds);

// The mode-2 duration rule. Raises the total duration where it is too short for the decay time
// and derives the MLS or sweep page's values. Returns the messages to show, in order. Nothing
// changes when the sampling rate is not usable or the decay time is not above 0.
std::vector<CString> AdjustDurations(MeasSheetValues& v, double fs, double maxDecay, int lastRunExcitation);
// The same rule read backwards for an MLS in mode 2, so that the total duration and the MLS
// averages are one value: when the total duration would give other averages than the MLS page
// holds, it becomes (averages + 1) sequences of the order the decay time asks for, written with
// the fewest decimals that give the averages back. True when the duration changed.
bool FitTotalDurationToAverages(MeasSheetValues& v, double fs, double maxDecay);

// ---- scope page ------------------------------------------------------------------------------
inline constexpr int kMinBlockLength = 256;      // 2^8, the shortest entry of the block list
// Samples of a block of `ms` milliseconds, snapped to a power of two within 0.1 %; at least
// kMinBlockLength (shorter blocks leave no bins for the slider); 0 when the sampling rate is not
// usable.
int ScopeBlockLength(double ms, double fs);
// Slider count of the frequency slider: L / 2 in the linear scale, L / 20 in the mixed scale.
int SliderCount(int blockLength, bool linear);
// Position x (0 counts as 1, limited to c) to frequency, at most Fs / 2.
double SliderToFrequency(int c, int x, double fs, int blockLength, bool linear);
// Frequency to position.
int FrequencyToSlider(int c, double f, double fs, bool linear);

// ---- levels page -----------------------------------------------------------------------------
// The stored level of a signal type (0 sweep, 1 MLS, 3 file, 4/5 noise, 6 sine, above 6 sweep;
// 2 gives -96).
double StoredLevelOfSignalType(const MeasSheetValues::Levels& l, int signalType);
// One measurement of a stepped series; false when the series ends (the caller switches the
// automatic restart off and restores the level with UpdateOutputLevel).
bool ApplyLevelIncrement(MeasSheetValues::Levels& l);

struct LevelUnitDisplay {
    double value = 0;
    CString unit;
    bool vrms = false;
    bool dbu = false;
    bool volts = false;   // the unit list is shown instead of the unit text
};
// The calibrated output level v (dB) in the unit of the quantity name.
LevelUnitDisplay CalibratedLevelDisplay(const CString& quantity, int electricalUnit, double v, bool dbFlag);
// A value typed in the calibrated unit: the new dBFS level, or false when the entry is to be
// ignored (a voltage of 0 or below, or no usable earlier value).
bool CalibratedEntryLevel(double level, double entered, double lastValue, bool vrms, double& newLevel);

// ---- correction and emphasis files ----------------------------------------------------------
// The correction set of a file name: lower case, cut before "_fs" and then before "_ch"; when
// either is missing, "" with emptyWhenNoSuffix, else the lower-cased name.
CString CorrectionBaseName(const CString& name, bool emptyWhenNoSuffix);
// "<setups>Measurement System Correction/<base>_ch<channel>_Fs<fs>.tvx".
CString SystemCorrectionPath(const CString& setupsRoot, const CString& base, int channel, int fs);
// The emphasis file name of a path inside the "Filters" folder (either separator, any letter
// case): the part after "Filters/" without its extension; false outside that folder.
bool EmphasisNameFromPath(const CString& path, CString& name);
