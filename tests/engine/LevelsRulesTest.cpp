// The rules behind the levels window: meter scale, volumes on sliders and in percent, the mixer
// step rule, the gain-step lookup and the automatic volume's decision.
#include <gtest/gtest.h>

#include "engine/LevelsRules.h"

using namespace levels;

// Counts made with scipy's not-a-knot CubicSpline by tools/levels_meter_reference.py.
TEST(LevelsRules, MeterPositionsMatchTheScipySpline)
{
    const struct {
        double level;
        int position;
    } cases[] = {{-130.0, 55}, {-60.5, 317}, {-3.0, 1119}, {-0.01, 1199}};
    for (const auto& c : cases)
        EXPECT_EQ(MeterPosition(c.level), c.position) << c.level;
    // The scale passes through its marks: entry 80 is -120 dB, entry 1200 is 0 dB.
    EXPECT_NEAR(MeterScale()[79], -120.0, 1e-9);
    EXPECT_NEAR(MeterScale()[599], -27.200582901554, 1e-9);
    EXPECT_NEAR(MeterScale()[1199], 0.0, 1e-9);
}

TEST(LevelsRules, ZeroDbfsAndAboveIsTheClipMark)
{
    // 0 dBFS is where the recording clips: it must reach the clip position, not stop one short.
    EXPECT_EQ(MeterPosition(0.0), kMeterSteps);
    EXPECT_EQ(MeterPosition(0.5), kMeterSteps);
    EXPECT_EQ(MeterPosition(-400.0), 0);
}

TEST(LevelsRules, VolumesOnSlidersAndInPercent)
{
    EXPECT_EQ(FormatVolumePercent(65535).str(), "100 %");
    EXPECT_EQ(FormatVolumePercent(32768).str(), "50.0");
    EXPECT_EQ(FormatVolumePercent(0).str(), "0.0");
    // Top of the slider is loud.
    EXPECT_EQ(VolumeToSliderPosition(65535), 0);
    EXPECT_EQ(VolumeToSliderPosition(0), 32767);
    EXPECT_EQ(SliderPositionToVolume(0), 65535);
    EXPECT_EQ(SliderPositionToVolume(32767), 0);
    EXPECT_EQ(SliderPositionToVolume(16383), 32768);
    // A volume from a file (65536) stays on the slider's range.
    EXPECT_EQ(VolumeToSliderPosition(65536), 0);
    // Typed percentages: x 655.35, never negative, never above the mixer's top.
    EXPECT_EQ(PercentToVolume(50.0), 32767);
    EXPECT_EQ(PercentToVolume(-5.0), 0);
    EXPECT_EQ(PercentToVolume(150.0), 65535);
}

TEST(LevelsRules, StepRuleMovesAQuarterDecibelAtLeastFiftyAndStaysInRange)
{
    const struct {
        int position;
        bool down;
        int expected;
    } cases[] = {
        {32768, true, 31838},   // 32768 x 10^(-0.25/20), truncated
        {100, false, 150},      // 102 is raised to 50 above
        {65530, false, 65535},  // never past the mixer's top
        {30, true, 0},          // never below 0
        {0, false, 51},         // 0 counts as 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepMixerPosition(c.position, c.down), c.expected) << c.position << (c.down ? " down" : " up");
}

TEST(LevelsRules, GainStepLookup)
{
    GainStepTable t;
    t.calibrated = true;
    t.positions = {65535, 60000, 50000, 40000, 30000};
    t.gains = {0.0, -0.8, -2.3, -4.3, -6.8};
    const struct {
        double value;
        int step;
        double gain;
        int slider;
    } cases[] = {
        {65535, 0, 0.0, 65535},
        {62768, 0, 0.0, 65535},     // just above the midpoint of entries 1 and 2
        {62767, 0, -0.8, 60000},    // at the midpoint: the next entry
        {45001, 0, -2.3, 50000},
        {45000, 0, -4.3, 40000},
        {100, 0, -6.8, 30000},      // below every midpoint: the last entry
        {50000, 1, -0.8, 60000},    // one step louder
        {50000, -1, -4.3, 40000},   // one step softer
        {65535, 1, 0.0, 65535},     // no louder than the first entry
        {30000, -1, -6.8, 30000},   // no softer than the last
    };
    for (const auto& c : cases) {
        double gain = 0.0;
        int slider = -1;
        EXPECT_TRUE(LookupMixerGainCalibration(t, c.value, c.step, gain, slider)) << c.value;
        EXPECT_DOUBLE_EQ(gain, c.gain) << c.value << " step " << c.step;
        EXPECT_EQ(slider, c.slider) << c.value << " step " << c.step;
    }
    double gain = 0.0;
    int slider = 7;
    GainStepTable empty;
    empty.calibrated = true;
    EXPECT_FALSE(LookupMixerGainCalibration(empty, 1000, 0, gain, slider));
    EXPECT_EQ(gain, 1000000.0);
    t.calibrated = false;
    EXPECT_FALSE(LookupMixerGainCalibration(t, 1000, 0, gain, slider));
    EXPECT_EQ(gain, 1000000.0);
}

TEST(LevelsRules, AutomaticVolumeSteps)
{
    const double low = -10.0, high = -1.5;
    const struct {
        const char* what;
        double level;
        int volume;
        int roundsBefore;
        AutoVolumeAction action;
        bool advice;
        bool cancelSecondPhase;
    } cases[] = {
        {"inside, first time: once more", -5.0, 30000, 0, AutoVolumeAction::AnotherRound, false, false},
        {"inside, second time: done", -5.0, 30000, 1, AutoVolumeAction::Finished, false, false},
        {"at the high limit is inside", -1.5, 30000, 1, AutoVolumeAction::Finished, false, false},
        {"too loud: down", -0.5, 30000, 0, AutoVolumeAction::StepDown, false, false},
        {"too soft: up", -20.0, 30000, 0, AutoVolumeAction::StepUp, false, false},
        {"too soft at the top: stuck, once more", -20.0, 65535, 0, AutoVolumeAction::AnotherRound, true, false},
        {"too soft at the top: stuck, done", -20.0, 65535, 1, AutoVolumeAction::Finished, true, false},
        // At the top a level that is too loud still steps down instead of ending as "stuck".
        {"too loud at the top: down", -0.5, 65535, 0, AutoVolumeAction::StepDown, false, false},
        {"inside at the top: no warning", -5.0, 65535, 0, AutoVolumeAction::AnotherRound, false, false},
        // At 0 a level that is too loud cannot step down: it ends with the warning.
        {"too loud at 0: too high", -0.5, 0, 0, AutoVolumeAction::Finished, true, true},
        {"at the high limit at 0: too high", -1.5, 0, 0, AutoVolumeAction::Finished, true, true},
        {"too soft at 0: up", -20.0, 0, 0, AutoVolumeAction::StepUp, false, false},
    };
    for (const auto& c : cases) {
        int rounds = c.roundsBefore;
        const AutoVolumeDecision d = DecideAutoVolumeStep(c.level, c.volume, low, high, rounds);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(!d.advice.IsEmpty(), c.advice) << c.what;
        EXPECT_EQ(d.cancelSecondPhase, c.cancelSecondPhase) << c.what;
    }
    int rounds = 0;
    EXPECT_EQ(DecideAutoVolumeStep(-20.0, 65535, low, high, rounds).advice.str(),
              "Warning. Was not able to get optimal input signal.\n (-20.0 dB below max)");
    rounds = 0;
    EXPECT_EQ(DecideAutoVolumeStep(0.0, 0, low, high, rounds).advice.str(),
              "Warning. The input level is too high.\n\nThe gain must be decreased. To do this, reduce the number in "
              "'Output calibration level [dBFS]'.");
    // A step starts the count of accepted rounds anew.
    rounds = 1;
    DecideAutoVolumeStep(-20.0, 30000, low, high, rounds);
    EXPECT_EQ(DecideAutoVolumeStep(-5.0, 30000, low, high, rounds).action, AutoVolumeAction::AnotherRound);
}
