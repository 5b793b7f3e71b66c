// Sorted insertion and text search over the entries of combo and list boxes.
#include <gtest/gtest.h>

#include <QStringList>

#include "framework/ListEntries.h"

namespace {

// "Hz" and "hz" differ only in case, and "Octave" is a prefix of "octave band", so a case-blind or
// prefix search has two candidates and the start position decides between them.
const QStringList kEntries = {"Hz", "kHz", "Octave", "octave band", "hz"};

// The lambda holds its own copy of the list, so the temporary passed as over({}) outlives the call
// that made it.
list_entries::TextAt over(const QStringList& entries)
{
    return [entries](int i) { return entries.at(i); };
}

}  // namespace

TEST(ListEntries, SearchesIgnoreCaseStartAfterTheGivenEntryAndWrapRound)
{
    struct Case {
        int startAfter;
        const char* text;
        bool exact;
        int found;
    };
    // Each row is start after, text, exact, expected index: after 2 ("Octave") the prefix "oct"
    // reaches 3, after 3 it wraps to 2; exact "OCTAVE" after 2 wraps back to 2 itself; starts of
    // 99 or -7 search from the top; empty or null text matches the first entry.
    const Case cases[] = {
        {-1, "k", false, 1},       {-1, "OCT", false, 2},      {2, "oct", false, 3},
        {3, "oct", false, 2},      {1, "h", false, 4},         {4, "h", false, 0},
        {-1, "octave", true, 2},   {2, "OCTAVE", true, 2},     {-1, "Oct", true, -1},
        {99, "hz", true, 0},       {-7, "hz", true, 0},        {-1, "", false, 0},
        {-1, nullptr, false, 0},   {-1, "x", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_entries::Find(static_cast<int>(kEntries.size()), over(kEntries), c.startAfter, c.text, c.exact),
                  c.found)
            << c.startAfter << " '" << (c.text ? c.text : "(null)") << "' exact " << c.exact;
    EXPECT_EQ(list_entries::Find(0, over({}), -1, "", false), -1) << "an empty list finds nothing";
}

TEST(ListEntries, ASortedListPutsANewEntryAfterItsEquals)
{
    const QStringList sorted = {"alpha", "Beta", "beta", "delta"};
    const auto at = over(sorted);
    // "BETA" equals both betas ignoring case and goes after them, at 3.
    EXPECT_EQ(list_entries::SortedInsertIndex(4, at, "BETA"), 3);
    EXPECT_EQ(list_entries::SortedInsertIndex(4, at, "a"), 0);
    EXPECT_EQ(list_entries::SortedInsertIndex(4, at, "Gamma"), 4);
    EXPECT_EQ(list_entries::SortedInsertIndex(0, over({}), "x"), 0);
}
