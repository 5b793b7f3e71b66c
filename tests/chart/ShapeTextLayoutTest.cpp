// The rule the chart lays the texts beside shape series out by (the time window's lines): each on
// its line's side unless the plot's edge cuts it there, none over another, stacked no lower than
// needed.
#include <gtest/gtest.h>

#include <vector>

#include "chart/ShapeTextLayout.h"

namespace {

using Box = ShapeTextLayout::Box;

Box LineText(double x, bool left, double width, double height, double offset = 0)
{
    Box b;
    b.lineLeft = x - 2;
    b.lineRight = x + 2;
    b.top = 50;
    b.offset = offset;
    b.width = width;
    b.height = height;
    b.left = left;
    return b;
}

}  // namespace

TEST(ShapeTextLayoutTest, BoxesKeepTheirSideAndPlaceWhenFree)
{
    // Lower limit's text on the left, upper limit's on the right, far apart: as asked.
    const auto placed = ShapeTextLayout::Place({LineText(300, true, 100, 40), LineText(500, false, 120, 80)}, 0, 800, 600);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed[0].left);
    EXPECT_DOUBLE_EQ(placed[0].x, 298 - ShapeTextLayout::kGap - 100);
    EXPECT_DOUBLE_EQ(placed[0].y, 50);
    EXPECT_FALSE(placed[1].left);
    EXPECT_DOUBLE_EQ(placed[1].x, 502 + ShapeTextLayout::kGap);
    EXPECT_DOUBLE_EQ(placed[1].y, 50);
}

TEST(ShapeTextLayoutTest, CloseLinesStackTheirTextsAndAGapBelowIsFilled)
{
    // Texts to the right of lines 20 px apart. The second asks to stand 100 px lower and does;
    // the third would cover the first and goes just under it, into the room above the second;
    // the fourth finds no room before the second's end and goes under it.
    const double g = ShapeTextLayout::kStackGap;
    const std::vector<Box> boxes{LineText(100, false, 120, 40), LineText(120, false, 120, 80, 100),
                                 LineText(140, false, 120, 40), LineText(160, false, 120, 40)};
    const auto placed = ShapeTextLayout::Place(boxes, 0, 800, 600);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_DOUBLE_EQ(placed[0].y, 50);
    EXPECT_DOUBLE_EQ(placed[1].y, 150);
    EXPECT_DOUBLE_EQ(placed[2].y, 50 + 40 + g);
    EXPECT_DOUBLE_EQ(placed[3].y, 150 + 80 + g);
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b)
            EXPECT_FALSE(placed[a].Intersects(placed[b])) << a << " " << b;
}

TEST(ShapeTextLayoutTest, AStackThatWouldPassTheBottomUsesTheLinesOtherSide)
{
    // Three tall texts right of close lines: the third would end below the plot (bottom 200) and
    // goes to its line's left, where it fits beside the first and under nothing but the second.
    const std::vector<Box> boxes{LineText(300, false, 100, 70), LineText(310, false, 100, 70),
                                 LineText(320, false, 100, 70)};
    const auto placed = ShapeTextLayout::Place(boxes, 0, 800, 200);
    EXPECT_FALSE(placed[0].left);
    EXPECT_FALSE(placed[1].left);
    EXPECT_DOUBLE_EQ(placed[1].y, 50 + 70 + ShapeTextLayout::kStackGap);
    EXPECT_TRUE(placed[2].left);
    EXPECT_LE(placed[2].y + placed[2].height, 200);
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b)
            EXPECT_FALSE(placed[a].Intersects(placed[b])) << a << " " << b;
    // With room enough below the stack goes on.
    const auto tall = ShapeTextLayout::Place(boxes, 0, 800, 600);
    EXPECT_FALSE(tall[2].left);
}

TEST(ShapeTextLayoutTest, ATextTheEdgeWouldCutGoesToTheOtherSideWhenItFitsThere)
{
    struct Case {
        double x;
        bool left;
        bool expectedLeft;
    };
    const Case cases[] = {
        {20, true, false},    // lower limit at the start: its left text would leave the plot
        {780, false, true},   // upper limit at the end: its right text would
        {60, false, false},   // fits where asked
        {50, true, true},     // fits on neither side (the plot is too narrow): stays as asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const double right = c.x == 50 ? 140 : 800;
        const auto placed = ShapeTextLayout::Place({LineText(c.x, c.left, 100, 40)}, 0, right, 600);
        EXPECT_EQ(placed[0].left, c.expectedLeft);
    }
}
