// CString: clamped pieces, searches, trimming, and C-locale formatting.
#include <gtest/gtest.h>

#include <clocale>

#include "platform/CString.h"

TEST(CString, PiecesClampToTheText)
{
    const CString s("Meas7.tvx");
    EXPECT_EQ(s.Left(4), "Meas");
    EXPECT_EQ(s.Left(99), "Meas7.tvx");
    // A negative count clamps to zero, so Left gives an empty string rather than failing.
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(3), "tvx");
    EXPECT_EQ(s.Mid(5), ".tvx");
    EXPECT_EQ(s.Mid(5, 2), ".t");
    // A start past the end, here 50 in a 9-character string, yields an empty piece whatever the
    // count.
    EXPECT_EQ(s.Mid(50, 2), "");
    EXPECT_EQ(s.Find('.'), 5);
    EXPECT_EQ(s.Find("tv"), 6);
    // Searching from 20, beyond the last index 8, finds nothing and returns -1.
    EXPECT_EQ(s.Find('x', 20), -1);
    EXPECT_EQ(s.ReverseFind('e'), 1);
    // Reading past the end returns the terminating '\0' instead of failing.
    EXPECT_EQ(s.GetAt(40), '\0');
}

TEST(CString, ChangesAndComparisons)
{
    CString s("  Hello World \r\n");
    // Trim strips the leading spaces and the trailing space, carriage return and line feed.
    s.Trim();
    EXPECT_EQ(s, "Hello World");
    EXPECT_EQ(s.CompareNoCase("hello world"), 0);
    // The argument is longer by one character and otherwise equal, so the shorter string compares
    // less.
    EXPECT_LT(s.CompareNoCase("hello worlds"), 0);
    EXPECT_EQ(s.Replace("o", "0"), 2);
    EXPECT_EQ(s, "Hell0 W0rld");
    // "Hell0 W0rld" holds three 'l's; removing them leaves "He0 W0rd", and deleting two characters
    // at 0 gives "0 W0rd".
    EXPECT_EQ(s.Remove('l'), 3);
    s.Delete(0, 2);
    EXPECT_EQ(s, "0 W0rd");
    s.Insert(0, "X");
    EXPECT_EQ(s.MakeUpper(), "X0 W0RD");
}

TEST(CString, FormatIgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // German numbers use a decimal comma, so where this locale exists Format must still print
    // "1.50".
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    CString s;
    s.Format("%.2f|%d|%s", 1.5, 42, "x");
    EXPECT_EQ(s, "1.50|42|x");
    // The saved locale is restored before any skip, so later tests run in the locale they started
    // with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_SKIP() << "no de_DE locale on this machine; formatted in the C locale only";
}

TEST(CString, LongFormatsAreNotCut)
{
    const std::string big(1000, 'a');
    CString s;
    s.Format("%s|%s", big.c_str(), big.c_str());
    // Two 1000-character pieces and the separator make 2001 characters, and all of them must come
    // back.
    EXPECT_EQ(s.GetLength(), 2001);
}
