// The curve map: lookups, rebuilding after a chart file, removals and the selection.
#include <gtest/gtest.h>

#include "FakePlotHooks.h"

using namespace charts_test;
using mlib::M;

namespace {

// A column 1, 2, ..., n, used for both x and y; Line(3) gives 1, 2, 3.
M<double> Line(int n)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i + 1.0;
    return M<double>::fromCol(v);
}

TEST(CPlotBookkeeping, TwelveChannelsMapToTheirOwnSeriesAfterARebuild)
{
    PlotFixture f;
    auto m = MakeMeasurement(12, TestGuid());
    f.hooks.measurements = {m.get()};
    CPlot& p = f.Plot();
    // Channels 12 down to 1: channel 1's id is the start of channels 10..12's.
    for (int c = 11; c >= 0; --c)
        ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m.get(), c, 0, -1));
    const auto before = p.GetCurveMap();
    // Rebuilding the map from the chart's series must reproduce the map that AddCurve kept.
    p.RebuildCurveMap();
    EXPECT_EQ(p.GetCurveMap(), before);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(p.FindCurveIndex(CChannelRef(m.get(), c)), 11 - c) << c;
    EXPECT_EQ(p.GetCurveRefs().size(), 12u);
    // A negative index comes back unchanged, as the call with -3 shows.
    EXPECT_EQ(p.FindSeriesWithSameBase(-3, "Main"), -3);
}

TEST(CPlotBookkeeping, SameBaseMeansTheSameChannelId)
{
    PlotFixture f;
    auto m = MakeMeasurement(12, TestGuid());
    CPlot& p = f.Plot();
    // Channel 1 first, then channel 10 and channel 1's harmonic curve.
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m.get(), 0, 0, -1));
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m.get(), 9, 0, -1));
    // The texts apply to the next curve added, which marks channel 1's second curve as Harm2.
    p.SetCurveTexts(" (H2)", "Harm2", -1);
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m.get(), 0, 0, -1));
    EXPECT_EQ(p.FindSeriesWithSameBase(0, "Main"), 0);   // not channel 10's series 1
    EXPECT_EQ(p.FindSeriesWithSameBase(0, "Harm2"), 2);
    // Channel 10 has no Harm2 series, so there is no match.
    EXPECT_EQ(p.FindSeriesWithSameBase(1, "Harm2"), -1);
}

TEST(CPlotBookkeeping, ACurveAddedTwiceReplacesItsMapEntry)
{
    PlotFixture f;
    auto m = MakeMeasurement(1, TestGuid());
    CPlot& p = f.Plot();
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m.get(), 0, 0, -1));
    // The same channel again: its old slot 0 is left empty and slot 1 holds it. So one curve
    // counts, and the last index is 1.
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m.get(), 0, 0, -1));
    EXPECT_EQ(p.GetCurve(0), CChannelRef());
    EXPECT_EQ(p.GetCurve(1), CChannelRef(m.get(), 0));
    EXPECT_EQ(p.CountCurves(), 1);
    EXPECT_EQ(p.GetLastCurveIndex(), 1);
    std::vector<CChannelRef> list;
    p.GetCurveList(list);
    EXPECT_EQ(list, std::vector<CChannelRef>{CChannelRef(m.get(), 0)});
    EXPECT_TRUE(p.RemoveCurve(CChannelRef(m.get(), 0)));
    // The curve is gone after the first removal, so the second removal finds nothing.
    EXPECT_FALSE(p.RemoveCurve(CChannelRef(m.get(), 0)));
    // Syncing drops the empty slot left behind, which empties the map.
    p.SyncCurveMap();
    EXPECT_TRUE(p.GetCurveMap().empty());
}

TEST(CPlotBookkeeping, RemovingAMeasurementsSeriesNeedsItsId)
{
    PlotFixture f;
    auto a = MakeMeasurement(2, TestGuid());
    auto b = MakeMeasurement(1, GUID::Create());
    CPlot& p = f.Plot();
    // The channel argument is 0 for a's first curve, 0 for b, and 1 for a's second curve, because
    // by then the chart holds series.
    for (CMeasurement* m : {a.get(), b.get(), a.get()})
        ASSERT_TRUE(p.AddCurve(Line(3), Line(3), m, m == a.get() && p.Chart().SeriesCount() ? 1 : 0, 0, -1));
    // A curve with no measurement; its result is not checked.
    p.AddCurve(Line(3), Line(3), nullptr, 0, 0, -1);
    // A reference without a measurement has no id: nothing is removed.
    p.RemoveMeasurementSeries(CChannelRef());
    EXPECT_EQ(p.Chart().SeriesCount(), 4);
    // Removal goes by the measurement's id. Both of a's channels go, although the reference names
    // channel 0, leaving b's curve and the curve without a measurement.
    p.RemoveMeasurementSeries(CChannelRef(a.get(), 0));
    ASSERT_EQ(p.Chart().SeriesCount(), 2);
    EXPECT_EQ(p.GetCurve(0), CChannelRef(b.get(), 0));
}

TEST(CPlotBookkeeping, EraseKeepsAuxiliarySeries)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    ChartModel& c = p.Chart();
    for (const char* name : {"C0Main_x1", "UpperLimit", "Mean", "C1Main_x2"})
        c.Series(c.AddSeries(0))->name = name;
    // Series 3, turned inactive, is the hidden curve.
    c.Series(3)->active = false;
    EXPECT_TRUE(p.HasHiddenCurves());
    p.EraseCurves(false);
    EXPECT_EQ(c.SeriesCount(), 3);
    EXPECT_FALSE(p.HasHiddenCurves());
    p.EraseCurves(true);   // statistics series go, auxiliary ones stay
    ASSERT_EQ(c.SeriesCount(), 1);
    EXPECT_EQ(c.Series(0)->name, "UpperLimit");
    // Whether "Mean" counts as auxiliary depends on the flag, and the name match is
    // case-sensitive, as "upperlimit" shows.
    EXPECT_TRUE(CPlot::IsAuxiliarySeriesName("Mean", true));
    EXPECT_FALSE(CPlot::IsAuxiliarySeriesName("Mean", false));
    EXPECT_FALSE(CPlot::IsAuxiliarySeriesName("upperlimit", true));
}

TEST(CPlotBookkeeping, SnapshotsSurviveTheOtherCurvesRemoval)
{
    PlotFixture f;
    auto normal = MakeMeasurement(1, GUID::Create());
    auto snap = MakeMeasurement(2, GUID::Create());
    // A snapshot number marks the measurement's series as a snapshot, whose name carries
    // "_Snapshot_3".
    snap->snapshotNumber = 3;
    CPlot& p = f.Plot();
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), normal.get(), 0, 0, -1));
    ASSERT_TRUE(p.AddCurve(Line(3), Line(3), snap.get(), 1, 0, -1));
    f.plots.AddGuidelineSeries("GuidelineMaxGain", 0, 1, 2, 3, 0, 1, 0, false);
    EXPECT_NE(p.Chart().Series(1)->name.Find("_Snapshot_3"), -1);
    // The normal curve goes; the snapshot and the guideline stay, and the guideline is now second.
    p.RemoveCurvesExceptSnapshots();
    ASSERT_EQ(p.Chart().SeriesCount(), 2);
    EXPECT_EQ(p.Chart().Series(1)->name, "GuidelineMaxGain");
    // Only snapshot 3's series go, leaving the guideline.
    p.RemoveSnapshotCurves(3);
    ASSERT_EQ(p.Chart().SeriesCount(), 1);
}

TEST(CPlotBookkeeping, SelectionHighlightsAndRestores)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    // Nothing to select.
    EXPECT_EQ(p.SelectCurve(-1), -1);
    EXPECT_EQ(p.SelectCurve(5), -1);
    ChartModel& c = p.Chart();
    for (int i = 0; i < 3; ++i)
        c.Series(c.AddSeries(0))->color = 0x100 + i;
    EXPECT_EQ(p.SelectCurve(1), 1);
    // Selecting swaps the series colour for the highlight; the original colour comes back when the
    // selection moves, as the next step shows.
    EXPECT_EQ(c.Series(1)->color, CPlot::kHighlightColor);
    EXPECT_EQ(p.SelectCurve(2), 2);
    EXPECT_EQ(c.Series(1)->color, 0x101);
    // -1 twice: first the highlight goes, then the last series is selected.
    EXPECT_EQ(p.SelectCurve(-1), -1);
    EXPECT_EQ(c.Series(2)->color, 0x102);
    EXPECT_EQ(p.SelectCurve(-1), 2);
    EXPECT_EQ(c.Series(2)->color, CPlot::kHighlightColor);
    // Past the end wraps to 0; the count itself only clears the highlight.
    EXPECT_EQ(p.SelectCurve(3), 3);
    EXPECT_EQ(c.Series(2)->color, 0x102);
    EXPECT_EQ(p.SelectCurve(7), 0);
    // A highlight left behind by a cleared chart is dropped, not coloured.
    p.SelectCurve(2);
    // Clearing the chart drops series 2 while it is still the selection.
    p.ClearChart();
    // With no series, nothing is selected.
    EXPECT_EQ(p.SelectCurve(1), -1);
    c.Series(c.AddSeries(0))->color = 0x555;
    EXPECT_EQ(p.SelectCurve(0), 0);
    EXPECT_EQ(c.Series(0)->color, CPlot::kHighlightColor);
    p.SelectCurve(-1);
    // Deselecting restores the new series' own colour, not one remembered from before the clear.
    EXPECT_EQ(c.Series(0)->color, 0x555);
}

TEST(CPlotBookkeeping, SoloModeShowsUpToTheSelection)
{
    PlotFixture f;
    // In solo mode the selection also decides which series are active.
    f.hooks.solo = true;
    CPlot& p = f.Plot();
    ChartModel& c = p.Chart();
    for (int i = 0; i < 4; ++i)
        c.AddSeries(0);
    // Series up to and including the selection stay active; the rest are turned off.
    p.SelectCurve(1);
    EXPECT_TRUE(c.Series(0)->active);
    EXPECT_TRUE(c.Series(1)->active);
    EXPECT_FALSE(c.Series(2)->active);
    EXPECT_FALSE(c.Series(3)->active);
}

}  // namespace
