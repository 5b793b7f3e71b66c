// Level conversion of a calibrated chain to physical units, the quantity names and the setup
// lines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/CInputLevelParams.h"

TEST(InputLevelParams, ConversionByUnitAndMode)
{
    // sine is 10·log10(2) ≈ 3.0103 dB, a term every expected conversion includes.
    const double sine = -10.0 * std::log10(0.5);
    struct Case {
        const char* name;
        bool combined;
        bool transducer;
        const char* unit;
        double total;
        double soundCard;
        double expected;
    };
    // Each unit brings its own reference term. Pa adds 20·log10(2e-5) ≈ -93.98 dB, m/s subtracts
    // 180 dB, and m/s^2 and N subtract 120 dB. "Displ. [m]" and a bare "[Pa]" get no term.
    const Case cases[] = {
        // The combined value is rounded to single precision before the reference term.
        {"Pa", true, true, "Pres. [Pa] (Microphone)", 94.0,  0.0,
         static_cast<double>(94.0f) + 20.0 * std::log10(2e-5) + sine},
        {"m/s", true, true, "Vel. [m/s]", 10.0, 0.0, 10.0 - 20.0 * std::log10(1e9) + sine},
        {"m/s^2", true, true, "Acc[m/s^2]", 10.0, 0.0, 10.0 - 120.0 + sine},
        {"N", true, true, "Force [N] (Force Transducer)", 10.0, 0.0, 10.0 - 120.0 + sine},
        {"no reference", true, true, "Displ. [m]", 10.25, 0.0, 10.25 + sine},
        {"bracket first", true, true, "[Pa]", 10.25, 0.0, 10.25 + sine},
        {"0 dBV", false, false, "", 0.0, 0.0, sine},
    };
    // A fresh CInputLevelParams per case keeps one case's fields from leaking into the next.
    for (const Case& c : cases) {
        CInputLevelParams p;
        p.combinedCalibration = c.combined;
        p.useTransducer = c.transducer;
        p.transducerUnit = c.unit;
        p.totalConversion = c.total;
        p.soundCardLevel = c.soundCard;
        EXPECT_NEAR(p.GetConversionDb(), c.expected, 1e-9) << c.name;
    }
}

TEST(InputLevelParams, IndividualCalibrationAndMixerTerm)
{
    CInputLevelParams p;
    p.combinedCalibration = false;
    p.soundCardLevel = 2.0;
    p.preAmpUsed = true;
    p.preampGain = 20.0;
    p.useTransducer = true;
    p.transducerSensitivity = 50.0;   // mV/Pa
    // With individual calibration the preamp gain is subtracted, and the 50 mV/Pa sensitivity
    // counts as 0.05 V/Pa. That gives 2 - 20 + 26.02 + 3.01 ≈ 11.03 dB.
    EXPECT_NEAR(p.GetConversionDb(), 2.0 - 20.0 - 20.0 * std::log10(0.05) + 3.0103, 1e-4);

    CInputLevelParams m;
    m.combinedCalibration = true;
    m.useTransducer = false;
    m.totalConversion = 1.0;
    m.mixerRelativelyCalibrated = true;
    m.mixerLevelAtCalibration = -6.0;
    // A relatively calibrated mixer adds its level at calibration: 1.0 + (-6.0) = -5.0, plus the
    // sine term.
    EXPECT_NEAR(m.GetConversionDb(), -5.0 + 3.0103, 1e-4);
}

TEST(InputLevelParams, QuantityNames)
{
    CInputLevelParams p;
    p.useTransducer = false;
    // Without a transducer the quantity is volts. With one, the unit text loses its trailing
    // parenthesised part, so "Force [N] (Force Transducer)" becomes "Force [N]".
    EXPECT_EQ(p.GetQuantityName().str(), "[Volts]");
    p.useTransducer = true;
    p.transducerUnit = "Force [N] (Force Transducer)";
    EXPECT_EQ(p.GetQuantityName().str(), "Force [N]");
    p.transducerUnit = "Pres. [Pa] (Microphone)";
    EXPECT_EQ(p.GetQuantityName().str(), "Pres. [Pa]");
}

TEST(InputLevelParams, SetupRoundTripKeepsEmptyUnitAndDropsMixerLevel)
{
    CInputLevelParams p;
    p.preAmpUsed = true;
    p.combinedCalibration = false;
    p.useTransducer = true;
    p.preampGain = 12.5;
    p.totalConversion = -3.25;
    p.transducerSensitivity = 48.5;
    p.transducerUnit = "";
    p.mixerRelativelyCalibrated = true;
    p.mixerLevelAtCalibration = -7.5;
    p.soundCardLevel = 1.5;
    p.soundCardCalDate = "Last cal: 10:00:00, 12Dec2026";
    p.calibratorFrequency = {250.0f, 1000.0f, 500.0f};
    p.calibratorLevel = {94.0f, 114.0f, -10.0f};
    p.calibratorExternal = {true, false, true};
    std::stringstream ss;
    ASSERT_TRUE(p.WriteSetup(ss));
    // Calibrator arrays are written one key per entry, suffixed by index and tab-separated, so the
    // third frequency sits under ...Frequency2.
    EXPECT_NE(ss.str().find("[InputLevelParams_dCalibratorFrequency2]\t500"), std::string::npos);

    CInputLevelParams q;
    // Presetting a non-empty unit shows that the empty unit written by p really overwrites it on
    // read.
    q.transducerUnit = "something";
    ASSERT_TRUE(q.ReadSetup(ss));
    EXPECT_EQ(q.transducerUnit.str(), "");
    EXPECT_EQ(q.preAmpUsed, true);
    EXPECT_EQ(q.combinedCalibration, false);
    EXPECT_DOUBLE_EQ(q.preampGain, 12.5);
    EXPECT_DOUBLE_EQ(q.totalConversion, -3.25);
    EXPECT_DOUBLE_EQ(q.transducerSensitivity, 48.5);
    EXPECT_TRUE(q.mixerRelativelyCalibrated);
    // Calibrated with the gain steps: the level in force then stays part of the calibration.
    EXPECT_DOUBLE_EQ(q.mixerLevelAtCalibration, -7.5);
    // Without them the stored level means nothing.
    std::stringstream plain;
    // Here p still holds -7.5 as the mixer level, yet r reads back 0.0 once relative calibration
    // is off.
    p.mixerRelativelyCalibrated = false;
    ASSERT_TRUE(p.WriteSetup(plain));
    CInputLevelParams r;
    ASSERT_TRUE(r.ReadSetup(plain));
    EXPECT_DOUBLE_EQ(r.mixerLevelAtCalibration, 0.0);
    // These checks return to q, the first round trip.
    EXPECT_DOUBLE_EQ(q.soundCardLevel, 1.5);
    EXPECT_EQ(q.soundCardCalDate.str(), "Last cal: 10:00:00, 12Dec2026");
    EXPECT_EQ(q.calibratorFrequency, p.calibratorFrequency);
    EXPECT_EQ(q.calibratorLevel, p.calibratorLevel);
    EXPECT_EQ(q.calibratorExternal, p.calibratorExternal);

    // A setup holding only its first key is incomplete, and ReadSetup reports failure.
    std::stringstream cut("[InputLevelParams_bPreAmpGain]\t1\n");
    EXPECT_FALSE(q.ReadSetup(cut));
}
