// The placement of a plot window's charts, with the worked cases of a 1000 x 600 client area.
#include <gtest/gtest.h>

#include "view/PlotLayout.h"

namespace {

// Builds a Compute input over a 1000 x 600 client area at the origin; other fields such as
// maximised keep their defaults.
PlotLayout::Input input(int visible, int chosen, bool stacked = false, int ratio = 50)
{
    PlotLayout::Input in;
    in.client = CRect(0, 0, 1000, 600);
    in.visible = visible;
    in.chosen = chosen;
    in.stacked = stacked;
    in.ratio = ratio;
    return in;
}

}  // namespace

TEST(PlotLayout, GridOfThreeAndSeven)
{
    // Charts keep 5 pixels from the client edge and 10 from each other, so two columns run 5 to
    // 495 and 505 to 995.
    const auto three = PlotLayout::Compute(input(3, 3)).rects;
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], CRect(5, 5, 495, 295));
    EXPECT_EQ(three[1], CRect(505, 5, 995, 295));
    EXPECT_EQ(three[2], CRect(5, 305, 995, 595));   // the odd last one twice as wide

    // Seven form four columns of 250 above and three below, where the last one takes two columns'
    // width (505 to 995).
    const auto seven = PlotLayout::Compute(input(7, 7)).rects;
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[3], CRect(755, 5, 995, 295));
    EXPECT_EQ(seven[4], CRect(5, 305, 245, 595));
    EXPECT_EQ(seven[6], CRect(505, 305, 995, 595));

    // Six form three columns in two rows.
    const auto six = PlotLayout::Compute(input(6, 6)).rects;
    EXPECT_EQ(six[2], CRect(671, 5, 994, 295));   // right = truncate(666 + 333.3)
    // The second row's first column ends at 333.3 less the 5-pixel gap, truncated to 328.
    EXPECT_EQ(six[3], CRect(5, 305, 328, 595));
}

TEST(PlotLayout, TwoPlotsShareByRatioAndOneFillsTheWindow)
{
    // Stacked places the two charts side by side, unstacked one above the other, with the same
    // 10-pixel gap.
    const auto side = PlotLayout::Compute(input(2, 2, true, 50)).rects;
    EXPECT_EQ(side[0], CRect(5, 5, 494, 595));
    EXPECT_EQ(side[1], CRect(505, 5, 995, 595));
    const auto above = PlotLayout::Compute(input(2, 2, false, 50)).rects;
    EXPECT_EQ(above[0], CRect(5, 5, 995, 294));
    EXPECT_EQ(above[1], CRect(5, 305, 995, 595));
    const auto one = PlotLayout::Compute(input(1, 1)).rects;
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], CRect(5, 5, 995, 595));
}

TEST(PlotLayout, RatioIsNormalisedAndReturnedForStoring)
{
    struct Case {
        int ratio, stored, firstRight;
    };
    // Ratios below 8 or above 92 are clamped to those ends, 10 and 90 pass unchanged, and the
    // first chart's right edge follows the stored ratio.
    for (const Case c : {Case{5, 8, 74}, Case{95, 92, 914}, Case{10, 10, 94}, Case{90, 90, 894}}) {
        const auto out = PlotLayout::Compute(input(2, 2, true, c.ratio));
        EXPECT_EQ(out.ratio, c.stored) << c.ratio;
        EXPECT_EQ(out.rects[0].right, c.firstRight) << c.ratio;
    }
}

TEST(PlotLayout, MaximisedGivesEveryChartTheClientAndTheFrameIsInflated)
{
    auto in = input(3, 3);
    in.maximised = true;
    // Maximised ignores margins and gaps, so all three charts cover the whole client area.
    for (const CRect& r : PlotLayout::Compute(in).rects)
        EXPECT_EQ(r, CRect(0, 0, 1000, 600));
    // The frame grows a chart's rectangle by the 5-pixel margin on every side.
    EXPECT_EQ(PlotLayout::FrameAround(CRect(5, 5, 495, 295)), CRect(0, 0, 500, 300));
}
