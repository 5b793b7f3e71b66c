// The chart model alone: value to pixel along lin and log axes, automatic ranges, series and
// tool bookkeeping.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/ChartModel.h"

namespace {

ChartModel::Rect rect(int l, int t, int r, int b)
{
    ChartModel::Rect x;
    x.left = l;
    x.top = t;
    x.right = r;
    x.bottom = b;
    return x;
}

TEST(ChartModel, ValueToPixelFollowsTheAxisScale)
{
    ChartModel m;
    m.SetPlotRect(rect(100, 50, 1100, 650));
    ChartAxis& bottom = *m.Axis(ChartAxis::Bottom);
    bottom.automatic = false;
    bottom.minimum = 10;
    bottom.maximum = 1000;
    bottom.logarithmic = true;
    // One decade is half the width: 100 sits in the middle, 31.62 at a quarter.
    EXPECT_DOUBLE_EQ(m.CalcPosValue(ChartAxis::Bottom, 100), 600);
    EXPECT_NEAR(m.CalcPosValue(ChartAxis::Bottom, std::sqrt(1000.0)), 350, 1e-9);
    EXPECT_TRUE(std::isnan(m.CalcPosValue(ChartAxis::Bottom, 0)));
    EXPECT_NEAR(m.CalcPosPoint(ChartAxis::Bottom, 850), std::pow(10.0, 2.5), 1e-9);

    ChartAxis& left = *m.Axis(ChartAxis::Left);
    left.automatic = false;
    left.minimum = -40;
    left.maximum = 20;
    // Vertical axes grow upwards: the minimum at the bottom row.
    EXPECT_DOUBLE_EQ(m.CalcPosValue(ChartAxis::Left, -40), 650);
    EXPECT_DOUBLE_EQ(m.CalcPosValue(ChartAxis::Left, 20), 50);
    EXPECT_DOUBLE_EQ(m.CalcPosValue(ChartAxis::Left, -10), 350);
    EXPECT_DOUBLE_EQ(m.CalcPosPoint(ChartAxis::Left, 350), -10);
    EXPECT_EQ(m.AxisPosition(ChartAxis::Bottom), 650);
    EXPECT_EQ(m.AxisPosition(ChartAxis::Left), 100);
    EXPECT_TRUE(std::isnan(m.CalcPosValue(9, 1)));
}

TEST(ChartModel, AutomaticRangeSkipsNullsInactiveSeriesMarksAndNonPositiveLogValues)
{
    ChartModel m;
    ChartSeries& s = *m.Series(m.AddSeries(ChartSeries::Line));
    s.AddXY(0, 5);
    s.AddXY(20, -3);
    s.AddNullXY(30, -1000);
    s.AddXY(20000, 7);
    ChartSeries& hidden = *m.Series(m.AddSeries(ChartSeries::Line));
    hidden.AddXY(1e6, 1e6);
    hidden.active = false;
    // Marks placed over the data (a window's line reaching past the curve, its shape) are drawn
    // where they are but never move an automatic axis.
    ChartSeries& mark = *m.Series(m.AddSeries(ChartSeries::Shape));
    mark.shapeX0 = -50;
    mark.shapeX1 = 40000;
    mark.shapeY0 = -100;
    mark.shapeY1 = 100;
    mark.inAutoRange = false;
    ChartSeries& shape = *m.Series(m.AddSeries(ChartSeries::FastLine));
    shape.AddXY(-10, 50);
    shape.AddXY(30000, -50);
    shape.inAutoRange = false;
    double lo, hi;
    m.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 7);
    m.Axis(ChartAxis::Bottom)->logarithmic = true;
    m.AxisRange(ChartAxis::Bottom, &lo, &hi);
    EXPECT_EQ(lo, 20);   // the 0 Hz bin has no place on a log axis
    EXPECT_EQ(hi, 20000);
    // An empty chart still has a usable range.
    ChartModel empty;
    empty.AxisRange(ChartAxis::Bottom, &lo, &hi);
    EXPECT_LT(lo, hi);
}

TEST(ChartModel, BadIndicesAndKindsChangeNothing)
{
    ChartModel m;
    EXPECT_EQ(m.AddSeries(2), -1);
    EXPECT_EQ(m.AddSeries(ChartSeries::FastLine), 0);
    EXPECT_FALSE(m.ChangeSeriesType(0, 99));
    EXPECT_FALSE(m.ChangeSeriesType(1, ChartSeries::Line));
    EXPECT_FALSE(m.RemoveSeries(-1));
    EXPECT_FALSE(m.RemoveSeries(1));
    EXPECT_EQ(m.SeriesCount(), 1);
    EXPECT_EQ(m.Series(5), nullptr);
    EXPECT_EQ(m.Axis(0), nullptr);
    EXPECT_EQ(m.Axis(6), nullptr);
    EXPECT_EQ(m.TextBlock(11), nullptr);
    EXPECT_EQ(m.AddTool(3), -1);
    EXPECT_FALSE(m.DeleteTool(0));
}

TEST(ChartModel, CursorsFollowTheirSeriesWhenEarlierSeriesGo)
{
    ChartModel m;
    for (int i = 0; i < 3; ++i)
        m.AddSeries(ChartSeries::Line);
    const int a = m.AddTool(ChartTool::Cursor), b = m.AddTool(ChartTool::Cursor);
    m.Tool(a)->series = 2;
    m.Tool(b)->series = 0;
    ASSERT_TRUE(m.RemoveSeries(0));
    EXPECT_EQ(m.Tool(a)->series, 1);
    EXPECT_EQ(m.Tool(b)->series, -1);
}

TEST(ChartSeries, NullsLabelsAndArraysKeepTheirPlaces)
{
    ChartSeries s;
    s.AddXY(1, 10);
    s.AddNullXY(2, 0);
    s.AddXY(3, 30, "c");
    ASSERT_EQ(s.Count(), 3);
    EXPECT_FALSE(s.IsNull(0));
    EXPECT_TRUE(s.IsNull(1));
    EXPECT_EQ(s.XValue(1), 2);   // a null point keeps its x
    EXPECT_EQ(s.Label(0), "");
    EXPECT_EQ(s.Label(2), "c");
    // A label on the very first point is kept too (band labels start there).
    ChartSeries labels;
    labels.AddNullXY(63, 0, "63");
    labels.AddNullXY(125, 0, "125");
    EXPECT_EQ(labels.Label(0), "63");
    EXPECT_EQ(labels.Label(1), "125");
    EXPECT_EQ(s.Locate(3), 2);
    EXPECT_EQ(s.Locate(2.5), -1);
    EXPECT_TRUE(s.AddArrays({4, 5}, {40, 50}));
    EXPECT_EQ(s.Count(), 5);
    EXPECT_FALSE(s.IsNull(4));
    EXPECT_EQ(s.Label(4), "");
    EXPECT_FALSE(s.AddArrays({1, 2}, {1}));
    EXPECT_EQ(s.Count(), 5);
    // Extents leave the null point out.
    EXPECT_EQ(s.YExtent().min, 10);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_FALSE(s.HasNulls());
}

TEST(ChartSeries, ArraysAreTakenOverWithoutACopy)
{
    std::vector<double> x(1000, 1.0), y(1000, 2.0);
    const double* data = x.data();
    ChartSeries s;
    ASSERT_TRUE(s.AddArrays(std::move(x), std::move(y)));
    EXPECT_EQ(s.XValues().data(), data);
}

}  // namespace

// A curve that is constant up to rounding (a loopback's flat response) keeps a readable automatic
// range around its value; a curve that really varies, however little, keeps its own extent.
TEST(ChartModel, AutomaticRangeOfANearlyConstantCurveHasAReadableSpan)
{
    struct Case {
        const char* what;
        bool log;
        std::vector<double> ys;
        double lo, hi;
        double minimumSpan = 0.0;
        double floorBelowTop = 0.0;
    };
    const std::vector<Case> cases = {
        {"flat 0 dB with rounding noise", false, {-1e-14, 2e-14, 0.0, -3e-15}, -1 + 5e-15, 1 + 5e-15},
        // A level axis given a minimum span of 10 dB: a loopback's ripple of 1e-5 dB is centred in it,
        // a response that spans more keeps its own extent.
        {"level axis, ripple of 1e-5 dB", false, {-0.5e-5, 0.5e-5, 0.0}, -5.0, 5.0, 10.0},
        {"level axis, 3 dB of ripple", false, {-80.0, -86.0, -83.0}, -88.0, -78.0, 10.0},
        {"level axis, 40 dB span", false, {-60.0, -20.0}, -60.0, -20.0, 10.0},
        {"exact constant", false, {5, 5, 5}, 4, 6},
        {"flat 94 dB with rounding noise", false, {94.0, 94.0 + 1.4e-14, 94.0 - 1.4e-14}, 93, 95},
        {"small real variation", false, {0.001, 0.0015, 0.002}, 0.001, 0.002},
        {"faint impulse", false, {-2e-7, 0.0, 3e-7}, -2e-7, 3e-7},
        {"log, constant up to rounding", true, {1000.0, 1000.0 * (1 + 2e-16), 1000.0 * (1 + 4e-16)}, 100, 10000},
        {"log, real variation", true, {1.0, 1.001}, 1.0, 1.001},
        // A waveform in dB with a floor 90 dB below its top: the exact zeros (-400 dB) fall off
        // the range, a signal within the floor keeps its own extent, a log axis has no floor.
        {"dB waveform with zeros", false, {84.3, -400.0, 78.0, -400.0}, 84.3 - 90.0, 84.3, 10.0, 90.0},
        {"dB decay within the floor", false, {0.0, -30.0, -60.0}, -60.0, 0.0, 10.0, 90.0},
        {"log axis, no floor", true, {1e-20, 1.0}, 1e-20, 1.0, 0.0, 90.0},
    };
    for (const Case& c : cases) {
        ChartModel m;
        ChartSeries& s = *m.Series(m.AddSeries(ChartSeries::Line));
        for (size_t i = 0; i < c.ys.size(); ++i)
            s.AddXY(double(i + 1), c.ys[i]);
        m.Axis(ChartAxis::Left)->logarithmic = c.log;
        m.Axis(ChartAxis::Left)->minimumSpan = c.minimumSpan;
        m.Axis(ChartAxis::Left)->floorBelowTop = c.floorBelowTop;
        double lo = 0, hi = 0;
        m.AxisRange(ChartAxis::Left, &lo, &hi);
        EXPECT_NEAR(lo, c.lo, 1e-12 + 1e-12 * std::fabs(c.lo)) << c.what;
        EXPECT_NEAR(hi, c.hi, 1e-12 + 1e-12 * std::fabs(c.hi)) << c.what;
    }
}
