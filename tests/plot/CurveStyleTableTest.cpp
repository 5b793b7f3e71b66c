// The curve style table: combined style codes, the slot counters with their wrap and the copy
// that "Apply color changes to all windows" makes.
#include <gtest/gtest.h>

#include "plot/CCurveStyleTable.h"

TEST(CurveStyleTable, CodesSplitIntoWidthAndStyleAndJoinBack)
{
    struct Case {
        int code, width, style;
    };
    // The cases fit code = 5 * (width - 1) + style, e.g. 49 splits into width 10 and style 4,
    // while -1 splits into width 1 and style -1 and joins back to -1.
    const Case cases[] = {{0, 1, 0}, {7, 2, 2}, {49, 10, 4}, {4, 1, 4}, {5, 2, 0}, {-1, 1, -1}};
    for (const Case& c : cases) {
        CCurveStyleTable t;
        ASSERT_EQ(t.SetStyle(3, 0x123456, c.code), 1);
        int colour = 0, width = 0, style = 0, code = 99;
        ASSERT_EQ(t.GetStyle(3, colour, width, style), 1);
        EXPECT_EQ(colour, 0x123456);
        EXPECT_EQ(width, c.width) << c.code;
        EXPECT_EQ(style, c.style) << c.code;
        ASSERT_EQ(t.GetStyleCode(3, colour, code), 1);
        EXPECT_EQ(code, c.code);
    }
}

TEST(CurveStyleTable, RowsOutsideTheTableChangeNothing)
{
    CCurveStyleTable t;
    // Rows 20 and -1 lie outside the table: the setters return 0, and the getter leaves its
    // outputs as they were.
    EXPECT_EQ(t.SetStyle(20, 1, 7), 0);
    EXPECT_EQ(t.SetStyle(-1, 1, 7), 0);
    int colour = 5, width = 6, style = 7;
    EXPECT_EQ(t.GetStyle(20, colour, width, style), 0);
    EXPECT_EQ(colour, 5);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(style, 7);
    EXPECT_EQ(t.SetStyle(19, 255, 0), 1);   // the frequency-resolution line is a row too
}

TEST(CurveStyleTable, SlotsRunThroughTheRowsUpToTheWrapIndex)
{
    CCurveStyleTable t;
    // With wrap index 3 and slot 4's counter at 1, each NextSlotStyle call moves on one row and
    // returns the new counter, wrapping from 3 back to 1, so six calls end where they began.
    ASSERT_EQ(t.SetWrapIndex(3), 1);
    for (int row = 0; row < 3; ++row)
        t.SetStyle(row, 100 + row, row * 5);
    ASSERT_EQ(t.SetSlotCounter(4, 1), 1);
    const int expected[] = {2, 3, 1, 2, 3, 1};
    for (int e : expected)
        EXPECT_EQ(t.NextSlotStyle(4), e);
    int colour = 0, width = 0, style = 0;
    ASSERT_EQ(t.GetSlotStyle(4, colour, width, style), 1);
    // Counter 1 names row 0, whose colour was set to 100.
    EXPECT_EQ(colour, 100);   // counter back at row 1
    // Slot 8 lies outside the slots, so both calls return -1.
    EXPECT_EQ(t.NextSlotStyle(8), -1);
    EXPECT_EQ(t.GetSlotStyle(8, colour, width, style), -1);
    // Other slots did not move.
    EXPECT_EQ(t.GetSlotCounter(0), 1);
}

TEST(CurveStyleTable, SlotCountersAreBroughtIntoRange)
{
    struct Case {
        int slot, n, result, stored;
    };
    // Negative counters become 1, 16 is kept, larger ones are reduced (20 gives 4, 32 gives 0) and
    // 0 stays 0; slot 9 is refused with -1.
    const Case cases[] = {{2, -5, 1, 1}, {2, 20, 1, 4}, {2, 16, 1, 16}, {2, 32, 1, 0}, {2, 0, 1, 0}, {9, 3, -1, -1}};
    for (const Case& c : cases) {
        CCurveStyleTable t;
        EXPECT_EQ(t.SetSlotCounter(c.slot, c.n), c.result) << c.n;
        EXPECT_EQ(t.GetSlotCounter(c.slot), c.stored) << c.n;
    }
    // A counter of 0 points at no row: the query fails and leaves its outputs.
    CCurveStyleTable t;
    t.SetSlotCounter(1, 32);
    int colour = 7, width = 8, style = 9;
    EXPECT_EQ(t.GetSlotStyle(1, colour, width, style), 0);
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(style, 9);
}

TEST(CurveStyleTable, WrapIndexOutsideOneToSixteenIsRefused)
{
    CCurveStyleTable t;
    // Only 1 to 16 is accepted, and a refused value leaves the earlier index in place.
    ASSERT_EQ(t.SetWrapIndex(5), 1);
    EXPECT_EQ(t.SetWrapIndex(0), 0);
    EXPECT_EQ(t.SetWrapIndex(17), 0);
    EXPECT_EQ(t.GetWrapIndex(), 5);
    EXPECT_EQ(t.SetWrapIndex(16), 1);
    t.SetUseDefault(1);
    EXPECT_FALSE(t.UseDefault());
}

TEST(CurveStyleTable, CopyingTakesColoursAndWidthsAndKeepsLineStyles)
{
    CCurveStyleTable source, destination;
    source.SetStyle(0, 0xFF0000, 7);        // width 2 Dot
    destination.SetStyle(0, 0x00FF00, 4);   // width 1 Dash Dot Dot
    destination.SetWrapIndex(2);
    destination.SetSlotCounter(0, 2);
    // Only colours and widths come across; the destination keeps its line style 4, its wrap index
    // and its slot counter.
    CopyCurveStyles(source, 0, destination);
    int colour = 0, width = 0, style = 0;
    destination.GetStyle(0, colour, width, style);
    EXPECT_EQ(colour, 0xFF0000);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(style, 4);
    EXPECT_EQ(destination.GetWrapIndex(), 2);
    EXPECT_EQ(destination.GetSlotCounter(0), 2);
}
