// Print colours swapped and restored; the name tables.
#include <gtest/gtest.h>

#include "chart/ChartModel.h"
#include "charts/CChartColors.h"
#include "charts/ChartNameTables.h"

namespace {

TEST(ChartColors, SaveAndRestoreLeaveEveryColourAsItWas)
{
    ChartModel chart;
    // A distinct value for each of the 24 entries, so an entry saved into or restored from the
    // wrong place shows up. Entry 23 gets 0x010203 * 24 = 0x183048.
    for (int i = 0; i < 24; ++i)
        CChartColors::Entry(chart, i) = 0x010203 * (i + 1);
    // Every entry is its own property.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(CChartColors::Entry(chart, i), 0x010203 * (i + 1)) << i;
    CChartColors saved;
    // With true, the screen colours go into saved and the print colours go on: white panel and
    // walls, black text and axes.
    SwapChartColors(saved, chart, true);
    EXPECT_EQ(chart.panel.color, 0xFFFFFF);
    EXPECT_EQ(chart.wallColor[2], 0xFFFFFF);
    EXPECT_EQ(chart.TextBlock(22)->fontColor, 0);
    EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->labelColor, 0);
    EXPECT_EQ(chart.Axis(ChartAxis::Right)->axisPen.color, 0);
    // Saving twice keeps the print colours in the second record.
    CChartColors second;
    // This second save runs while the print colours are already on, so second holds print colours
    // and restoring from it leaves the panel white.
    SwapChartColors(second, chart, true);
    SwapChartColors(second, chart, false);
    EXPECT_EQ(chart.panel.color, 0xFFFFFF);
    SwapChartColors(saved, chart, false);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(CChartColors::Entry(chart, i), 0x010203 * (i + 1)) << i;
}

TEST(ChartNameTables, StylesAndWindows)
{
    // These type ids map to style indices 0 to 6 in this order; type 2 is not in the table and
    // gives -1.
    const int types[] = {0, 100, 1, 3, 4, 14, 6};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SeriesStyleIndex(types[i]), i);
    EXPECT_EQ(SeriesStyleIndex(2), -1);
    EXPECT_STREQ(kSeriesStyles[0].name, "Line ");
    EXPECT_STREQ(kWindowFunctions[8].name, "Kaiser-Bessel (half)");
    // Each window function's id equals its position in the table.
    for (int i = 0; i < kWindowFunctionCount; ++i)
        EXPECT_EQ(kWindowFunctions[i].id, i);
}

}  // namespace
