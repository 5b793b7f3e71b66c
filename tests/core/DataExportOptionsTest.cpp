// The data export options: the number format of exported text, the digits typed into the
// dialogs, and the four lines of the measurement setup. Expected texts are C printf output
// ("%.*f", "%.*e", "%.*g"), made with Python's % operator.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>

#include "core/CDataExportOptions.h"

using O = CDataExportOptions;

TEST(DataExportOptions, NumbersAreWrittenInTheChosenFormat)
{
    const double pi = 3.141592653589793;
    struct Case {
        double value;
        int digits, format;
        const char* text;
    };
    const Case cases[] = {
        {pi * 1e6, 3, O::Fixed, "3141592.654"},
        {pi * 1e6, 2, O::Scientific, "3.14e+06"},
        {pi * 1e6, 7, O::Automatic, "3141593"},
        {pi * 1e6, 6, O::Automatic, "3.14159e+06"},
        {pi * 1e6, 1, O::Automatic, "3e+06"},
        {pi * 1e6, 50, O::Fixed, "3141592.65358979301527142524719238281250000000000000000000"},
        {1e-5, 3, O::Automatic, "1e-05"},
        {-0.00004, 4, O::Fixed, "-0.0000"},
        {0.0, 2, O::Scientific, "0.00e+00"},
        {123456789.0, 5, O::Automatic, "1.2346e+08"},
        // Digits outside 1..50 are brought into range rather than passed to the formatter.
        {pi * 1e6, 0, O::Fixed, "3141592.7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(O::FormatNumber(c.value, c.digits, c.format), c.text) << c.text;
}

TEST(DataExportOptions, TheSampleDoesNotFollowTheUsersLocale)
{
    // A locale with a decimal comma must not reach exported numbers.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(O::PrecisionSample(3.141592653589793, 3, O::Fixed), "Sample: 3141592.654");
    EXPECT_EQ(O::PrecisionSample(3.141592653589793, 2, O::Scientific), "Sample: 3.14e+06");
    EXPECT_EQ(O::PrecisionSample(3.141592653589793, 7, O::Automatic), "Sample: 3141593");
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed: checked in the C locale only";
}

TEST(DataExportOptions, TypedDigitsAreBroughtIntoRange)
{
    struct Case {
        const char* text;
        int digits;
    };
    const Case cases[] = {{"0", 1}, {"-3", 1}, {"abc", 1}, {"", 1}, {"75", 50}, {"50", 50}, {"12", 12},
                          {" 4", 4}, {"7x", 7}, {"99999999999999999999", 50}};
    for (const Case& c : cases)
        EXPECT_EQ(O::DigitsFromText(c.text), c.digits) << '"' << c.text << '"';
    EXPECT_STREQ(O::DigitsLabel(O::Automatic), "# of significant digits:");
    EXPECT_STREQ(O::DigitsLabel(O::Fixed), "# of digits after decimal point:");
}

TEST(DataExportOptions, SetupLinesRoundTripAndOnlyOneIsTrue)
{
    O o;
    o.includeHeader = false;
    o.exportAllWindows = true;
    o.multipleXAxis = false;
    o.mergeWindows = true;
    std::ostringstream os;
    ASSERT_TRUE(o.WriteSetup(os));
    EXPECT_EQ(os.str(), "[IncludeHeader]\t0\n[ExportAllWindows]\t1\n[MultipleXAxis]\t0\n[MergeWindows]\t1\n");

    O back;
    std::istringstream is(os.str());
    ASSERT_TRUE(back.ReadSetup(is));
    EXPECT_FALSE(back.includeHeader);
    EXPECT_TRUE(back.exportAllWindows);
    EXPECT_TRUE(back.mergeWindows);

    O two;
    std::istringstream twos("[IncludeHeader]\t2\n[ExportAllWindows]\t1\n[MultipleXAxis]\t1\n[MergeWindows]\t0\n");
    ASSERT_TRUE(two.ReadSetup(twos));
    EXPECT_FALSE(two.includeHeader);   // 2 is not 1
    EXPECT_TRUE(two.multipleXAxis);
}

TEST(DataExportOptions, AValueThatCannotBeReadKeepsTheOnesBefore)
{
    O o;
    o.includeHeader = false;
    o.mergeWindows = true;
    std::istringstream is("[IncludeHeader]\t1\n[ExportAllWindows]\t1\n[MultipleXAxis]\tx\n[MergeWindows]\t0\n");
    EXPECT_TRUE(o.ReadSetup(is));   // only a bad stream is a failure of the reader
    EXPECT_TRUE(is.fail());
    EXPECT_TRUE(o.includeHeader);
    EXPECT_TRUE(o.exportAllWindows);
    EXPECT_FALSE(o.multipleXAxis);
    EXPECT_TRUE(o.mergeWindows);   // not reached
}
