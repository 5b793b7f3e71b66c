// The numbers of an absolute level calibration, against analytic values: a sine of known peak,
// voltages read off a meter, a calibrator of known SPL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/CalibrationMath.h"

using namespace calibration;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> sine(double peak, double f, double fs, int n, double harmonic = 0.0)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] =
            peak * (std::sin(2 * kPi * f * i / fs) + harmonic * std::sin(2 * kPi * 3 * f * i / fs));
    return x;
}

ResultInputs inputChain(int procedure)
{
    ResultInputs in;
    in.procedure = procedure;
    return in;
}

}  // namespace

TEST(CalibrationFrequency, RefusesWhatTheFiltersCannotMeasureAt48kHz)
{
    const struct {
        double f;
        FrequencyCheck expected;
    } cases[] = {{40, FrequencyCheck::TooLow}, {47.9, FrequencyCheck::TooLow}, {48, FrequencyCheck::Ok},
                 {1000, FrequencyCheck::Ok},   {16970, FrequencyCheck::Ok},    {16971, FrequencyCheck::TooHigh},
                 {19200, FrequencyCheck::TooHigh}, {0, FrequencyCheck::TooLow}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckCalibratorFrequency(c.f, 48000), c.expected) << c.f;
}

TEST(CalibrationLevel, FullScaleSineReadsZeroDecibelsWithoutDistortion)
{
    for (double f : {1000.0, 250.0, 8000.0}) {
        const MeasuredLevel m = MeasureCalibrationLevel(sine(1.0, f, 48000, 48000), 48000, f);
        ASSERT_TRUE(m.valid) << f;
        EXPECT_NEAR(m.level, 0.0, 0.0005) << f;
        EXPECT_LT(m.distortion, 0.1) << f;
    }
    const MeasuredLevel low = MeasureCalibrationLevel(sine(0.1, 1000, 48000, 48000), 48000, 1000);
    EXPECT_NEAR(low.level, -20.0, 0.0005);
}

TEST(CalibrationLevel, DistortionIsTheAmplitudePercentOutsideTheBand)
{
    // A third harmonic of 2 % of the fundamental: 2 % distortion, which asks before completing.
    const MeasuredLevel m = MeasureCalibrationLevel(sine(0.5, 1000, 48000, 48000, 0.02), 48000, 1000);
    ASSERT_TRUE(m.valid);
    EXPECT_NEAR(m.distortion, 2.0, 0.05);
    EXPECT_NE(HighDistortionQuestion(m.distortion).Find("(2.0 percent)"), -1);
}

TEST(CalibrationLevel, SilenceGivesNoLevel)
{
    EXPECT_FALSE(MeasureCalibrationLevel(std::vector<double>(48000, 0.0), 48000, 1000).valid);
}

TEST(CalibrationResult, SoundCardInputFromAGenerator)
{
    // Full scale is 2 Vrms; a 1 Vrms generator reads -6.0206 dB re full scale.
    ResultInputs in = inputChain(0);
    in.calibratorLevel = 1.0;
    in.measuredLevel = 20 * std::log10(0.5);
    Result r = ComputeResult(in);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.value, 6.0206, 5e-5);
    in.dBu = true;
    r = ComputeResult(in);
    EXPECT_NEAR(r.value, 6.0206 + 2.2185, 5e-5);
}

TEST(CalibrationResult, MicrophoneSensitivityIsTheSameInDbvAndDbu)
{
    // 50 mV/Pa on a card whose full-scale sine is 0 dBV, at a 94 dB SPL calibrator.
    const double pascal = std::pow(10.0, 94.0 / 20.0) * 2e-5;
    for (bool dBu : {false, true}) {
        ResultInputs in = inputChain(1);
        in.transducer = true;
        in.unitEntry = 0;
        in.calibratorLevel = 94.0;
        in.soundCardLevel = 0.0;   // stored dBV
        in.dBu = dBu;
        in.measuredLevel = 20 * std::log10(0.050 * pascal);
        const Result r = ComputeResult(in);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.value, 50.000, 5e-4) << dBu;
    }
}

TEST(CalibrationResult, OutputLevelTakesThePlayedLevelOff)
{
    // A card whose full-scale output is 1 Vrms: the meter reads 1 V at 0 dBFS, 0.3162 V at -10.
    for (double c : {0.0, -10.0}) {
        ResultInputs in;
        in.outputChain = true;
        in.externalMeter = true;
        in.procedure = 0;
        in.outputLevel = c;
        in.calibratorLevel = std::pow(10.0, c / 20.0);
        const Result r = ComputeResult(in);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.value, 0.0, 1e-9) << c;
    }
}

TEST(CalibrationResult, CombinedInputCalibrationWithACalibrator)
{
    // 94 dB SPL recorded at -20 dB re a full-scale sine: 114 dB SPL at full scale.
    ResultInputs in = inputChain(2);
    in.transducer = true;
    in.calibratorLevel = 94.0;
    in.measuredLevel = -20.0;
    in.dBu = true;   // no shift with a transducer
    const Result r = ComputeResult(in);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.value, 114.0, 1e-9);
}

TEST(CalibrationResult, OutputThroughInputChannel1)
{
    CInputLevelParams record1;
    record1.useTransducer = true;
    record1.combinedCalibration = true;
    record1.totalConversion = 114.0;
    record1.transducerUnit = "Pres. [Pa] (Microphone)";

    // Loudspeaker sensitivity: 94 dB SPL (1.0024 Pa) measured while 0.5 V played (-6.0206 dBFS of a
    // 1 V card): 2.0047 Pa/V.
    ResultInputs in;
    in.outputChain = true;
    in.procedure = 1;
    in.transducer = true;
    in.unitText = record1.transducerUnit;
    in.inputChannel1 = &record1;
    in.measuredLevel = -20.0;
    in.outputLevel = 20 * std::log10(0.5);
    in.soundCardLevel = 0.0;
    Result r = ComputeResult(in);
    ASSERT_TRUE(r.ok) << r.message.c_str();
    EXPECT_NEAR(r.value, std::pow(10.0, 94.0 / 20.0) * 2e-5 / 0.5, 1e-4);

    // Combined: 94 dB SPL at -6.0206 dBFS played: 100.0206 dB SPL at full scale.
    in.procedure = 2;
    r = ComputeResult(in);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.value, 94.0 - 20 * std::log10(0.5), 1e-4);

    // Another unit on channel 1, or no transducer there: refused.
    in.unitText = "Acc[m/s^2] (Accelerometer)";
    r = ComputeResult(in);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.Find("same transducer unit"), -1);
    record1.useTransducer = false;
    in.unitText = record1.transducerUnit;
    r = ComputeResult(in);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.Find("Make sure input channel 1 is calibrated"), -1);
}

TEST(CalibrationResult, NonFiniteResultsAreRefused)
{
    ResultInputs in = inputChain(0);
    in.calibratorLevel = 0.0;   // a voltage of 0
    EXPECT_FALSE(ComputeResult(in).ok);
    in = inputChain(2);
    in.calibratorLevel = 1.0;
    in.measuredLevel = -HUGE_VAL;   // silence
    const Result r = ComputeResult(in);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.IsEmpty());
}
