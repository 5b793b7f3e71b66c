// Octave-fraction texts and the time-axis unit conversions (reference values worked by hand).
#include <gtest/gtest.h>

#include "core/CAxisType.h"
#include "core/OctaveFraction.h"
#include "platform/PromptService.h"

TEST(OctaveFraction, ParsesANumberOrAQuotientAndRefusesTheRest)
{
    struct Case {
        const char* text;
        double value;
    };
    // "1/x" reads as 1 and "1/3 octave" as 1/3, so a denominator that isn't a number leaves the
    // numerator, and text after a readable quotient is ignored. Blanks before the number and
    // around the slash are skipped. "-1" and "0/5" are accepted here because this form doesn't
    // check the sign.
    const Case ok[] = {{"1/3", 1.0 / 3}, {"1 / 3", 1.0 / 3}, {"2", 2}, {"1/x", 1}, {"1/3 octave", 1.0 / 3},
                       {" 1/24", 1.0 / 24}, {"0.5", 0.5}, {"-1", -1}, {"0/5", 0}};
    for (const Case& c : ok)
        EXPECT_DOUBLE_EQ(ParseOctaveFraction(c.text), c.value) << c.text;
    // A zero denominator, empty text, a bare word and a missing numerator each throw a plain int
    // rather than an exception class.
    for (const char* bad : {"1/0", "", "x", "/3"})
        EXPECT_THROW(ParseOctaveFraction(bad), int) << bad;
    EXPECT_EQ(kOctaveFractionLabels[0], CString("4"));
    EXPECT_EQ(kOctaveFractionLabels[11], CString("1/24"));
    // Every label offered in the table must parse to a value above zero, from "4" at index 0 down
    // to "1/24" at index 11.
    for (const char* label : kOctaveFractionLabels)
        EXPECT_GT(ParseOctaveFraction(label), 0) << label;
}

TEST(OctaveFraction, TheCheckedFormRefusesValuesNotAboveZero)
{
    QueuedPrompts prompts;
    EXPECT_DOUBLE_EQ(ParseOctaveFractionChecked("1/6"), 1.0 / 6);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    for (const char* bad : {"-1", "0/5", "1/0", "none"}) {
        // Each refused text returns 1 and adds one prompt. "-1" and "0/5" parse but are not above
        // zero, while "1/0" and "none" don't parse at all, and both routes end in the same
        // message.
        EXPECT_DOUBLE_EQ(ParseOctaveFractionChecked(bad), 1) << bad;
        ASSERT_FALSE(prompts.asked().empty());
        EXPECT_EQ(prompts.asked().back().text, "The octave value is illegal");
    }
    EXPECT_EQ(prompts.asked().size(), 4u) << prompts.askedTexts();
}

TEST(AxisType, SamplesAndUnitsConvertBothWays)
{
    const auto& u = CAxisType::TimeAxisUnits();
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[2].m_strName, "Distance [meter]");
    EXPECT_EQ(CAxisType::TimeScales()[2].m_strName, "Squared");
    // 480 samples at 48 kHz: 10 ms; with c = 343 m/s: 3.43 m = 3.43 / 0.3048 ft.
    EXPECT_DOUBLE_EQ(u[0].SamplesToUnit(480, 48000, 343), 480);
    EXPECT_DOUBLE_EQ(u[1].SamplesToUnit(480, 48000, 343), 10);
    EXPECT_DOUBLE_EQ(u[2].SamplesToUnit(480, 48000, 343), 3.43);
    EXPECT_NEAR(u[3].SamplesToUnit(480, 48000, 343), 11.253280839895013, 1e-12);
    for (const CAxisType& t : u) {
        // Converting to a unit and back must give 480 samples again for every unit, within
        // rounding.
        EXPECT_NEAR(t.UnitToSamples(t.SamplesToUnit(480, 48000, 343), 48000, 343), 480, 1e-9) << t.m_nType;
        if (t.m_nType != CAxisType::SAMPLES) {
            // With a sampling rate of 0 every unit except samples converts to 0, because only the
            // samples unit doesn't divide by the rate.
            EXPECT_EQ(t.SamplesToUnit(480, 0, 343), 0) << "no sampling rate";
        }
    }
    // UnitToSamples rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(u[0].UnitToSamples(2.5, 48000, 343), 3);
    EXPECT_EQ(u[0].UnitToSamples(-2.5, 48000, 343), -3);
    EXPECT_EQ(u[2].UnitToSamples(1, 48000, 0), 0) << "no speed of sound";
    // A type number outside the four known units converts to 0 in both directions.
    EXPECT_EQ(CAxisType(7, "?").SamplesToUnit(480, 48000, 343), 0);
    EXPECT_EQ(CAxisType(7, "?").UnitToSamples(480, 48000, 343), 0);
}
