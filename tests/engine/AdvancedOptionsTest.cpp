// The diagnosis options: defaults, the dialog's reading and clamping of percentages and lengths,
// and the backup that a cancelled dialog restores.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/CAdvancedOptions.h"
#include "mlib/CommaLocale.h"

// The five sync lengths come back as one array; kEndSync indexes its last entry.
TEST(AdvancedOptions, Defaults)
{
    const CAdvancedOptions o;
    EXPECT_EQ(o.GetSyncLengths(), (std::array<unsigned, 5>{10000, 4000, 8000, 8000, 2000}));
    EXPECT_EQ(o.GetSyncLength(CAdvancedOptions::kEndSync), 2000u);
    EXPECT_FLOAT_EQ(o.GetMlsSyncLevelLimit(), 15.0f);
    EXPECT_FLOAT_EQ(o.GetMlsAmplitude(), 21.0f);
    EXPECT_FLOAT_EQ(o.GetSyncPulseAmplitude(), 99.0f);
    EXPECT_FALSE(o.WriteSignalFiles());
    EXPECT_TRUE(o.FindSyncDuringMeasurement());
}

TEST(AdvancedOptions, PercentagesAsTheDialogReadsThem)
{
    struct Case {
        const char* text;
        float stored;
        const char* shown;
    };
    // "150" clamps to 100, while "-5", "abc" and "nan" fall back to 21, the MLS amplitude default;
    // " 7.5x" reads its leading number and ignores trailing text; "42.25" is stored exactly but
    // shown with one decimal as "42.2".
    const Case cases[] = {{"150", 100.0f, "100.0"}, {"-5", 21.0f, "21.0"}, {"abc", 21.0f, "21.0"},
                          {"nan", 21.0f, "21.0"},   {"42.25", 42.25f, "42.2"}, {"0", 0.0f, "0.0"},
                          {"100", 100.0f, "100.0"}, {" 7.5x", 7.5f, "7.5"}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CAdvancedOptions::ParsePercentage(c.text), c.stored) << c.text;
        EXPECT_EQ(CAdvancedOptions::FormatPercentage(CAdvancedOptions::ParsePercentage(c.text)), c.shown) << c.text;
    }
    CAdvancedOptions o;
    // The setters clamp like the parser: 150 is stored as 100, and NaN leaves the default 21 in
    // place.
    o.SetSyncPulseAmplitude(150.0);
    EXPECT_FLOAT_EQ(o.GetSyncPulseAmplitude(), 100.0f);
    o.SetMlsAmplitude(std::nan(""));
    EXPECT_FLOAT_EQ(o.GetMlsAmplitude(), 21.0f);
    // ParseLength gives 0 for text that is not a number.
    EXPECT_EQ(CAdvancedOptions::ParseLength("12345"), 12345u);
    EXPECT_EQ(CAdvancedOptions::ParseLength("x"), 0u);
}

TEST(AdvancedOptions, PercentagesKeepTheirDecimalsUnderADecimalCommaLocale)
{
    // The test runs only when the comma locale can be switched on, and it checks that a point is
    // still read and written as the separator.
    const CommaLocale german;
    if (!german.active())
        GTEST_SKIP() << "no de_DE locale on this machine";
    EXPECT_FLOAT_EQ(CAdvancedOptions::ParsePercentage("42.25"), 42.25f);
    EXPECT_EQ(CAdvancedOptions::FormatPercentage(7.5), "7.5");
}

TEST(AdvancedOptions, CancelRestoresEverything)
{
    CAdvancedOptions o;
    // Backup has to come before the changes, since RestoreBackup brings back whatever Backup held,
    // here the defaults that a fresh object has.
    o.Backup();
    // Each index up to kSyncLengths gets a distinct value, 1 to 5, so a length missed by the
    // restore would show.
    for (int i = 0; i < CAdvancedOptions::kSyncLengths; ++i)
        o.SetSyncLength(static_cast<CAdvancedOptions::SyncLength>(i), 1u + static_cast<unsigned>(i));
    o.SetMlsSyncLevelLimit(1.0);
    o.SetMlsAmplitude(2.0);
    o.SetSyncPulseAmplitude(3.0);
    o.SetWriteSignalFiles(true);
    o.SetFindSyncDuringMeasurement(false);
    o.RestoreBackup();
    const CAdvancedOptions fresh;
    EXPECT_EQ(o.GetSyncLengths(), fresh.GetSyncLengths());
    EXPECT_FLOAT_EQ(o.GetMlsSyncLevelLimit(), 15.0f);
    EXPECT_FLOAT_EQ(o.GetMlsAmplitude(), 21.0f);
    EXPECT_FLOAT_EQ(o.GetSyncPulseAmplitude(), 99.0f);
    EXPECT_FALSE(o.WriteSignalFiles());
    EXPECT_TRUE(o.FindSyncDuringMeasurement());
}

TEST(AdvancedOptions, TypedLengthsAreWholeDigitsWithinRange)
{
    // A sign, a fraction or text is no length: the stored value stays (it used to wrap "-5"
    // round to 4294967291 samples).
    const struct {
        const char* text;
        unsigned expected;
    } cases[] = {{"-5", 4000}, {"12.5", 4000}, {"abc", 4000}, {"", 4000}, {"0", 4000},
                 {"16777217", 4000}, {"99999999999", 4000}, {" 250 ", 250}, {"16777216", 16777216}, {"1", 1}};
    for (const auto& c : cases) {
        // A fresh object for each case, so every case starts from 4000.
        CAdvancedOptions o;
        o.ApplySyncLengthText(CAdvancedOptions::kPrePulse, c.text);
        EXPECT_EQ(o.GetSyncLength(CAdvancedOptions::kPrePulse), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(CAdvancedOptions::ParseLength("-5"), 0u);
    unsigned v = 7;
    // The bounds are inclusive, and a value out of range returns false and leaves v untouched.
    EXPECT_FALSE(CAdvancedOptions::ParseWholeNumber("65536", 0, 65535, v));
    EXPECT_EQ(v, 7u);
    EXPECT_TRUE(CAdvancedOptions::ParseWholeNumber("65535", 0, 65535, v));
    EXPECT_EQ(v, 65535u);
}
