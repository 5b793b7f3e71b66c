// The settings sheet's rules on stored values, against values made with numpy
// (tools/setups_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/NameTables.h"
#include "engine/CMeasurementSettings.h"
#include "engine/MeasSheetRules.h"
#include "engine/MeasSheetValues.h"

namespace {

// Reads whitespace-separated name/value pairs, so a value cannot contain spaces; if the file is
// missing, the map is empty and each at() call throws.
std::map<std::string, std::string> reference()
{
    std::map<std::string, std::string> r;
    std::ifstream in(TAVELO_TEST_DATA "/setups/sheet_rules_reference.txt");
    std::string name, value;
    while (in >> name >> value)
        r[name] = value;
    return r;
}

// Throws on text that holds no number, which fails the test rather than comparing against zero.
double num(const std::string& s) { return std::stod(s); }

// Only the sampling-rate text is set; every other field keeps the sheet's defaults.
MeasSheetValues at48k()
{
    MeasSheetValues v;
    v.general.strFs = "48000";
    return v;
}

}  // namespace

TEST(MeasSheetRules, AdjustDurationsForMls)
{
    const auto ref = reference();
    MeasSheetValues v = at48k();
    // With a total of 3 s and a decay of 1.0, the sheet accepts the values without a message and
    // derives the order and averages itself.
    v.general.stimulusType = 2;   // MLS
    v.general.strTotalDuration = "3";
    EXPECT_TRUE(AdjustDurations(v, 48000, 1.0, 0).empty());
    EXPECT_EQ(v.mls.order, ref.at("mls_order").c_str());
    EXPECT_EQ(v.mls.averages, ref.at("mls_averages").c_str());
    EXPECT_EQ(v.mls.preSends, "1");

    // A total of 1.5 s is too short for the decay, so exactly one message is given and the
    // duration is raised to the reference value.
    v.general.strTotalDuration = "1.5";
    const auto messages = AdjustDurations(v, 48000, 1.0, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find("2 times longer"), -1);
    EXPECT_EQ(v.general.strTotalDuration, ref.at("mls_raised_total").c_str());
}

TEST(MeasSheetRules, AdjustDurationsForSingleSweep)
{
    const auto ref = reference();
    MeasSheetValues v = at48k();
    v.general.strTotalDuration = "2";
    v.sweep.fade = v.sweep.invert = true;
    // For a single sweep, a 2 s total is below 3.0 times the 1.0 s decay. Raising the duration
    // also switches off fade and invert, sets pre-sends to 0 and fixes the response length at 1.0
    // s.
    const auto messages = AdjustDurations(v, 48000, 1.0, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The measurement duration has to be at least 3.0 times longer than the maximum "
                           "reverberation time. This is now done.");
    EXPECT_EQ(v.general.strTotalDuration, ref.at("single_sweep_total").c_str());
    EXPECT_NEAR(v.sweep.sweepLenInSec, num(ref.at("single_sweep_length")), 1e-12);
    EXPECT_FALSE(v.sweep.fade);
    EXPECT_FALSE(v.sweep.invert);
    EXPECT_EQ(v.sweep.strPreSends, "0");
    EXPECT_TRUE(v.sweep.specifyImpLen);
    EXPECT_DOUBLE_EQ(v.sweep.impResLenInSec, 1.0);
}

TEST(MeasSheetRules, UnusableSamplingRateChangesNothing)
{
    // The rates cover empty text, a placeholder, zero, a negative rate and NaN. Every rule must
    // then return zero or invalid, and filling the settings must leave the rate and sweep length
    // untouched with a finite end frequency.
    for (const char* fs : {"", "Type in value", "0", "-48000", "nan"}) {
        MeasSheetValues v;
        v.general.strFs = fs;
        v.general.strTotalDuration = "0.5";
        const MeasSheetValues before = v;
        EXPECT_TRUE(AdjustDurations(v, v.GetSamplingRate(), 1.0, 0).empty()) << fs;
        EXPECT_EQ(v.general.strTotalDuration, before.general.strTotalDuration) << fs;
        EXPECT_DOUBLE_EQ(v.sweep.sweepLenInSec, before.sweep.sweepLenInSec) << fs;
        EXPECT_EQ(ComputeSweepSequenceLength(v.GetSamplingRate(), 2.7, true, 0, 24000, 1.3).samples, 0.0) << fs;
        EXPECT_FALSE(SweepDurations(v.GetSamplingRate(), 2.7, 1, 1, 0).valid) << fs;
        EXPECT_EQ(ScopeBlockLength(50, v.GetSamplingRate()), 0) << fs;
        EXPECT_EQ(SliderToFrequency(51, 10, v.GetSamplingRate(), 1024, false), 0.0) << fs;

        CMeasurementSettings s;
        const float rate = s.samplingRate;
        const int len = s.sweepSequenceLength;
        v.FillMeasurementSettings(s, 0);
        EXPECT_EQ(s.samplingRate, rate) << fs;
        EXPECT_EQ(s.sweepSequenceLength, len) << fs;
        EXPECT_TRUE(std::isfinite(s.endFrequency)) << fs;
    }
}

TEST(MeasSheetRules, SweepAndMlsLengths)
{
    const auto ref = reference();
    // 2.7 s at 48 kHz is 129600 samples. The reference gives the exact count, and the silence and
    // cycle are compared as two-decimal texts, as the sheet shows them.
    const SweepLength plain = ComputeSweepSequenceLength(48000, 2.7, true, 0, 24000, 1.3);
    EXPECT_EQ(plain.samples, num(ref.at("sweep27_samples")));
    EXPECT_FALSE(plain.resampling);
    const SheetDurations d = SweepDurations(48000, 2.7, 0, 1, 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%1.2f", d.silence);
    EXPECT_EQ(std::string(buf), ref.at("sweep27_silence"));
    std::snprintf(buf, sizeof buf, "%1.2f", d.cycle);
    EXPECT_EQ(std::string(buf), ref.at("sweep27_cycle"));

    // An end frequency of 2000 Hz switches resampling on with factor 9. A different excitation in
    // the last run, or resampling turned off, gives the plain 131072 = 2^17, and 18000 Hz needs no
    // resampling.
    const SweepLength resampled = ComputeSweepSequenceLength(48000, 2.7, true, 0, 2000, 1.3);
    EXPECT_EQ(resampled.samples, num(ref.at("resampled_2000_samples")));
    EXPECT_TRUE(resampled.resampling);
    EXPECT_EQ(resampled.factor, 9);
    // Another excitation in the last run, or resampling off: the plain power of two.
    EXPECT_EQ(ComputeSweepSequenceLength(48000, 2.7, true, 1, 2000, 1.3).samples, 131072.0);
    EXPECT_EQ(ComputeSweepSequenceLength(48000, 2.7, false, 0, 2000, 1.3).samples, 131072.0);
    EXPECT_FALSE(ComputeSweepSequenceLength(48000, 2.7, true, 0, 18000, 1.3).resampling);

    const SheetDurations mls = MlsDurations(48000, 16, 4, 1, 0.25);
    std::snprintf(buf, sizeof buf, "%.2f", mls.sequence);
    EXPECT_EQ(std::string(buf), ref.at("mls16_sequence"));
    // The total is the 0.25 s argument plus the seconds of the sequence cycles.
    EXPECT_NEAR(mls.total, 0.25 + num(ref.at("mls16_cycles_seconds")), 1e-12);
}

TEST(MeasSheetRules, ScopeBlockAndSlider)
{
    const auto ref = reference();
    EXPECT_EQ(ScopeBlockLength(21.33, 48000), std::stoi(ref.at("block_21_33")));
    // 50 ms at 48 kHz is 0.05 × 48000 = 2400 samples; 0 ms and 0.5 ms (24 samples) are both raised
    // to kMinBlockLength.
    EXPECT_EQ(ScopeBlockLength(50, 48000), 2400);
    // Blocks shorter than the list's shortest entry would leave no bins.
    EXPECT_EQ(ScopeBlockLength(0, 48000), kMinBlockLength);
    EXPECT_EQ(ScopeBlockLength(0.5, 48000), kMinBlockLength);

    const int c = SliderCount(1024, false);
    EXPECT_EQ(c, 51);
    EXPECT_DOUBLE_EQ(SliderToFrequency(c, 50, 48000, 1024, false), num(ref.at("slider_50_hz")));
    // The odd count's last position stays at the Nyquist frequency.
    EXPECT_DOUBLE_EQ(SliderToFrequency(c, 51, 48000, 1024, false), num(ref.at("slider_51_hz")));
    const int pos = FrequencyToSlider(c, 1000, 48000, false);
    EXPECT_EQ(pos, std::stoi(ref.at("slider_1000_position")));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%1.2f", SliderToFrequency(c, pos, 48000, 1024, false));
    EXPECT_EQ(std::string(buf), ref.at("slider_1000_hz"));
    // Positions 0 and 1 both map to the lowest frequency.
    EXPECT_EQ(SliderToFrequency(c, 0, 48000, 1024, false), SliderToFrequency(c, 1, 48000, 1024, false));
    // Linear scale, block 4096.
    EXPECT_DOUBLE_EQ(SliderToFrequency(2048, 1024, 48000, 4096, true), 12000.0);
}

TEST(MeasSheetRules, SteppedLevelSeries)
{
    MeasSheetValues::Levels l;
    l.incLevel = true;
    l.inc = 5;
    l.incCount = 2;
    l.stopInc = "0";
    l.currentLevel = "-20";
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ApplyLevelIncrement(l));
        seen.push_back(l.currentLevel.c_str());
    }
    // The first call only reformats the start level to two decimals; with incCount 2, -15 is kept
    // for two calls before the step to -10.
    EXPECT_EQ(seen, (std::vector<std::string>{"-20.00", "-15.00", "-15.00", "-10.00"}));

    l.incCount = 1;
    l.currentLevel = "0";
    EXPECT_FALSE(ApplyLevelIncrement(l));   // 5 passes the stop at 0

    MeasSheetValues::Levels down;
    down.incLevel = true;
    down.inc = -5;
    down.stopInc = "-25";
    down.currentLevel = "-20";
    EXPECT_TRUE(ApplyLevelIncrement(down));   // -25
    EXPECT_FALSE(ApplyLevelIncrement(down));  // -30 below the stop

    // With stepping off, the call succeeds and the text is not even reformatted.
    MeasSheetValues::Levels off;
    off.currentLevel = "-20";
    EXPECT_TRUE(ApplyLevelIncrement(off));
    EXPECT_EQ(off.currentLevel, "-20");
}

TEST(MeasSheetRules, CalibratedLevelUnits)
{
    const auto ref = reference();
    const LevelUnitDisplay spl = CalibratedLevelDisplay(QuantityNames[0], -1, 0.0, false);
    EXPECT_EQ(spl.unit, "[SPL]");
    EXPECT_NEAR(spl.value, num(ref.at("spl_of_0_db")), 1e-9);
    EXPECT_DOUBLE_EQ(CalibratedLevelDisplay(QuantityNames[0], -1, 0.0, true).value, 0.0);
    const LevelUnitDisplay dbu = CalibratedLevelDisplay(VoltsUnit, 2, -10.0, false);
    EXPECT_EQ(dbu.unit, "[dBu]");
    EXPECT_NEAR(dbu.value, -10.0 + num(ref.at("dbu_offset")), 1e-4);
    EXPECT_TRUE(dbu.dbu && dbu.volts);
    const LevelUnitDisplay vrms = CalibratedLevelDisplay(VoltsUnit, 0, -20.0, false);
    // -20 dB is 10^(-20/20) = 0.1 V rms.
    EXPECT_NEAR(vrms.value, 0.1, 1e-12);
    EXPECT_TRUE(vrms.vrms);

    double level = 0;
    ASSERT_TRUE(CalibratedEntryLevel(-20.0, 0.2, 0.1, true, level));
    EXPECT_NEAR(level, -20.0 + num(ref.at("vrms_doubled_db")), 1e-9);
    // A voltage at or below zero has no level: ignored, no NaN.
    EXPECT_FALSE(CalibratedEntryLevel(-20.0, 0.0, 0.1, true, level));
    EXPECT_FALSE(CalibratedEntryLevel(-20.0, -0.5, 0.1, true, level));
    // Outside volts the level moves by the difference of the two entries: -20 + (97 - 94) = -17.
    ASSERT_TRUE(CalibratedEntryLevel(-20.0, 97.0, 94.0, false, level));
    EXPECT_DOUBLE_EQ(level, -17.0);
}

TEST(MeasSheetRules, SignalAndExcitationTypes)
{
    struct Case {
        int mode, output, stimulus;
        bool generator;
        int scopeSignal, signal, excitation;
    };
    // Each row gives the mode, the output, the stimulus, whether the scope generator is on, the
    // scope signal, then the expected signal and excitation types.
    const Case cases[] = {
        {2, 3, 0, false, 0, 0, 0}, {2, 3, 1, false, 0, 0, 0}, {2, 3, 2, false, 0, 1, 1}, {2, 5, 6, false, 0, 5, 5},
        {2, 0, 0, false, 0, 0, 2}, {3, 3, 3, false, 0, 2, 2}, {1, 3, 0, false, 1, 2, 2}, {1, 3, 0, true, 1, 4, 4},
        {0, 3, 0, false, 0, 6, 6},  {0, 3, 0, false, 3, 3, 3},
    };
    for (const Case& c : cases) {
        MeasSheetValues v;
        v.mode = c.mode;
        v.general.externalStimulus = c.output;
        v.general.stimulusType = c.stimulus;
        v.scope.useGenerator = c.generator;
        v.scope.stimulusType = c.scopeSignal;
        EXPECT_EQ(v.GetSignalType(), c.signal) << c.mode << " " << c.stimulus;
        EXPECT_EQ(v.GetExcitationType(), c.excitation) << c.mode << " " << c.stimulus;
    }
    // Only the leading number counts, and text with none gives 0; "Max" takes half the sampling
    // rate, 44100 / 2 = 22050.
    EXPECT_DOUBLE_EQ(ParseMaxDecayText("0.7        (living room)"), 0.7);
    EXPECT_DOUBLE_EQ(ParseMaxDecayText("(x)"), 0.0);
    EXPECT_DOUBLE_EQ(EndFrequencyFor(44100, "Max", 20000), 22050);
    EXPECT_DOUBLE_EQ(EndFrequencyFor(48000, "2000", 16), 2000);
}

TEST(MeasSheetRules, FillsTheEngineRecordOnStore)
{
    MeasSheetValues v = at48k();
    v.mode = 3;
    v.sweep.sweepLenInSec = 1.5;
    v.levels.currentLevel = "-12.5";
    CMeasurementSettings s;
    v.FillMeasurementSettings(s, 0);
    EXPECT_EQ(s.signalType, 0);
    // 1.5 s at 48 kHz is 72000 samples, stored as the sequence length 131072.
    EXPECT_EQ(s.sweepSequenceLength, 131072);
    EXPECT_EQ(s.samplingRate, 48000.0f);
    EXPECT_DOUBLE_EQ(s.endFrequency, 24000.0);
    EXPECT_DOUBLE_EQ(s.GetOutputLevel(0), -12.5);
    EXPECT_DOUBLE_EQ(s.GetOutputLevel(1), -13.0);
}

TEST(MeasSheetRules, SweepAndImpResOptionsReachTheRun)
{
    MeasSheetValues v = at48k();
    CMeasurementSettings s;
    v.FillMeasurementSettings(s, 0);
    // The low-frequency filter is on as the page comes; length limit and Ch 2 - Ch 1 are off.
    EXPECT_TRUE(s.highPassNoiseFilter);
    EXPECT_FALSE(s.limitResponseLength);
    EXPECT_FALSE(s.subtractChannel1);

    v.sweep.filter = false;
    v.sweep.specifyImpLen = true;
    v.sweep.impResLenInSec = 0.5;
    v.general.computePressureGradient = true;
    v.FillMeasurementSettings(s, 0);
    EXPECT_FALSE(s.highPassNoiseFilter);
    EXPECT_TRUE(s.limitResponseLength);
    EXPECT_DOUBLE_EQ(s.limitResponseSeconds, 0.5);
    EXPECT_TRUE(s.subtractChannel1);
}

// The Scope page's trigger and pre-send are free text: what is no number takes the page's
// default, a time before the recording is none.
TEST(MeasSheetRules, TriggerAndPreSendTexts)
{
    struct Case {
        const char* level;
        const char* trigger;
        const char* presend;
        double wantLevel, wantTrigger, wantPresend;
    };
    // Text with no number, an empty entry and an overflowing value all take the page defaults -30,
    // 10 and 300. A negative time becomes 0, and a leading number followed by units, such as "-6
    // dB" or "20ms", is read.
    const Case cases[] = {
        {"-30", "10", "300", -30, 10, 300},
        {"-10.5", "2.5", "0", -10.5, 2.5, 0},
        {"abc", "abc", "abc", -30, 10, 300},
        {"", "", "", -30, 10, 300},
        {"1e999", "1e999", "-1e999", -30, 10, 300},
        {"-50", "-50", "-50", -50, 0, 0},
        {"-6 dB", "1e12", "20ms", -6, 1e12, 20},
    };
    for (const Case& c : cases) {
        MeasSheetValues v = at48k();
        v.scope.strTriggerLevel = c.level;
        v.scope.strTriggerMilliSec = c.trigger;
        v.scope.strPresendMilliSec = c.presend;
        CMeasurementSettings s;
        v.FillMeasurementSettings(s, 0);
        EXPECT_DOUBLE_EQ(s.triggerLevelDb, c.wantLevel) << c.level;
        EXPECT_DOUBLE_EQ(s.triggerMilliseconds, c.wantTrigger) << c.trigger;
        EXPECT_DOUBLE_EQ(s.presendMilliseconds, c.wantPresend) << c.presend;
    }
}

TEST(MeasSheetRules, CorrectionAndEmphasisNames)
{
    // With the flag set, the channel and rate suffix is cut off and the rest lowercased, and a
    // name without that suffix gives an empty base; without the flag, the name is only lowercased.
    EXPECT_EQ(CorrectionBaseName("Room_ch1_Fs48000", true), "room");
    EXPECT_EQ(CorrectionBaseName("room", true), "");
    EXPECT_EQ(CorrectionBaseName("Room", false), "room");
    CString name;
    // The name is taken relative to a Filters folder in any letter case, keeping subfolders with
    // forward slashes; a path outside such a folder fails.
    ASSERT_TRUE(EmphasisNameFromPath("C:\\Tavelo\\FILTERS\\pink.emp", name));
    EXPECT_EQ(name, "pink");
    ASSERT_TRUE(EmphasisNameFromPath("/home/u/setups/Filters/sub/speech.emp", name));
    EXPECT_EQ(name, "sub/speech");
    EXPECT_FALSE(EmphasisNameFromPath("/home/u/other/pink.emp", name));
}

// The duration that follows the MLS averages: (averages + 1) sequences of (2^n - 1) / Fs, n the
// order the decay time asks for, with the fewest decimals that give the averages back; the
// sheet's own rule then derives the same averages without a message. A duration that already
// gives them, another stimulus or the advanced mode stay as they are.
TEST(MeasSheetRules, TheDurationFollowsTheMlsAverages)
{
    const struct {
        double fs, D;
        const char* averages;
        const char* total;      // before
        const char* expected;   // after
        const char* order;
    } cases[] = {
        {48000, 1.0, "2", "3", "4.10", "16"},      // 3 x 65535 / 48000 = 4.0959
        {48000, 1.0, "1", "4", "2.73", "16"},      // 2 x 65535 / 48000 = 2.7306
        {44100, 0.4, "16", "3", "12.63", "15"},    // 17 x 32767 / 44100 = 12.6313
        {192000, 0.1, "7", "3", "1.37", "15"},     // 8 x 32767 / 192000 = 1.3653
        {48000, 1.0, "3", "5", "5", "16"},         // 5 / 1.3653 rounds to 4 sequences: 3 averages
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.averages + std::string(" at ") + std::to_string(c.fs));
        MeasSheetValues v;
        v.mode = 2;
        v.general.stimulusType = 2;
        v.mls.averages = c.averages;
        v.general.strTotalDuration = c.total;
        // The function reports true exactly when it changed the duration text; the last case, 5 s,
        // already gives 3 averages and is kept.
        EXPECT_EQ(FitTotalDurationToAverages(v, c.fs, c.D), std::string(c.total) != c.expected);
        EXPECT_EQ(v.general.strTotalDuration, c.expected);
        // The fitted duration must satisfy the sheet's own rule: no message, the same averages,
        // and the order the decay asks for.
        EXPECT_TRUE(AdjustDurations(v, c.fs, c.D, 0).empty());
        EXPECT_EQ(v.mls.averages, c.averages);
        EXPECT_EQ(v.mls.order, c.order);
    }
    // MLS in mode 3 and other stimuli in mode 2 are left alone, and the call reports no change.
    for (const auto& [mode, stimulus] : {std::pair{2, 0}, std::pair{2, 1}, std::pair{3, 2}}) {
        MeasSheetValues v;
        v.mode = mode;
        v.general.stimulusType = stimulus;
        v.mls.averages = "2";
        v.general.strTotalDuration = "3";
        EXPECT_FALSE(FitTotalDurationToAverages(v, 48000, 1.0)) << mode << " " << stimulus;
        EXPECT_EQ(v.general.strTotalDuration, "3");
    }
}
