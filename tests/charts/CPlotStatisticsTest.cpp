// Curve statistics against hand-computed values: power averaging in decibels, the spread on
// powers, the sum, weights by the curve's place, and the fast way against point by point.
#include <gtest/gtest.h>

#include <cmath>

#include "FakePlotHooks.h"
#include "platform/PromptService.h"

using namespace charts_test;
using mlib::M;

namespace {

// Fake hooks for statistics: the kind is returned whatever the plot index, and the weights are
// copied out while the returned flag says whether they apply.
struct StatisticsHooks : FakePlotHooks {
    int kind = 0;
    bool weighting = false;
    std::vector<double> weights;
    int StatisticsType(int) override { return kind; }
    bool StatisticsWeights(std::vector<double>& w) override
    {
        w = weights;
        return weighting;
    }
};

struct StatisticsFixture {
    StatisticsHooks hooks;
    CPlotCollection plots{nullptr, &hooks};
    // A measurement with three channels supplies the channels the curves are added from.
    std::unique_ptr<CMeasurement> m = MakeMeasurement(3, TestGuid());
    StatisticsFixture()
    {
        hooks.collection = &plots;
        // The active channel points at channel 0 of that measurement before any curve is added.
        hooks.active = CChannelRef(m.get(), 0);
        plots.GetPlot(0)->SetPlotInfo(CPlotInfo::Template(4), false);
    }
    CPlot& Plot() { return *plots.GetPlot(0); }
    // Adds a curve for one channel of the measurement; ASSERT_TRUE inside a void helper only ends
    // this helper, so the calling test continues after a failure here.
    void Curve(int channel, std::vector<double> x, std::vector<double> y)
    {
        ASSERT_TRUE(Plot().AddCurve(M<double>::fromCol(std::move(x)), M<double>::fromCol(std::move(y)), m.get(), channel,
                                    0, -1));
    }
    const ChartSeries* Series(const char* name) { return Plot().Chart().Series(Plot().FindSeriesByName(name)); }
};

TEST(CurveStatistics, DecibelsAreAveragedAsPowers)
{
    // a is the level of the first curve and b the level of the second, both flat over 100 and 200
    // Hz; only the first statistics point is compared.
    struct Case {
        int kind;
        double a, b;
        const char* series;
        // With a kind of 3, only an "Add" series is expected; a "Mean" series should not be drawn.
        double expected;   // NaN: no such series, or no point in it
    } cases[] = {
        {3, 0, 0, "Add", 3.0103},         // 10 log10(2)
        {3, 0, 0, "Mean", NAN},
        {1, 0, 3, "Mean", 1.7540},        // 10 log10((1 + 10^0.3) / 2)
        {1, 0, 3, "MaxSTD", 3.4270},      // sample std of the powers above the mean power
        {1, 0, 3, "MinSTD", -1.0025},
        {1, 0, 20, "MinSTD", NAN},        // mean power 50.5 less a spread of 70.0: no level
        {2, 0, 3, "Max", 3.0},
        {2, 0, 3, "Min", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        StatisticsFixture f;
        f.hooks.kind = c.kind;
        f.Curve(0, {100, 200}, {c.a, c.a});
        f.Curve(1, {100, 200}, {c.b, c.b});
        // Statistics are computed in decibels here, so the levels are turned into powers before
        // averaging, as the expected values show.
        ASSERT_TRUE(f.Plot().ComputeStatistics(0, "Level [dB]", 4, true));
        const ChartSeries* s = f.Series(c.series);
        if (std::isnan(c.expected)) {
            // A statistic that has no level may either leave its series out or draw it with no
            // points; both are accepted.
            EXPECT_TRUE(s == nullptr || s->Count() == 0);
            continue;
        }
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Count(), 2);
        EXPECT_NEAR(s->YValue(0), c.expected, 5e-5);
    }
}

TEST(CurveStatistics, WeightsFollowTheCurvesPlaceNotTheSeriesIndex)
{
    for (bool labelsFirst : {false, true}) {
        SCOPED_TRACE(labelsFirst);
        StatisticsFixture f;
        // The helper series takes index 0, so the curves sit at indices 1 and 2; the weights must
        // still go to the first and the second curve.
        if (labelsFirst)   // a helper series before the curves must not shift the weights
            f.Plot().AddAuxiliaryCurve("XaxisLabels", {1, 2}, {0, 0}, 0, 0, 0, false);
        f.hooks.weighting = true;
        // Weights 1 and 3 are scaled to an average of 1, which gives 0.5 and 1.5.
        f.hooks.weights = {1, 3};
        f.Curve(0, {1, 2}, {2, 2});
        f.Curve(1, {1, 2}, {4, 4});
        ASSERT_TRUE(f.Plot().ComputeStatistics(0, "Value", 4, true));
        // Weights 0.5 and 1.5: (2 * 0.5 + 4 * 1.5) / 2.
        EXPECT_DOUBLE_EQ(f.Series("Mean")->YValue(0), 3.5);
    }
    // Fewer weights than curves: the missing one counts 100.
    StatisticsFixture f;
    f.hooks.weighting = true;
    f.hooks.weights = {100};
    f.Curve(0, {1, 2}, {2, 2});
    f.Curve(1, {1, 2}, {4, 4});
    ASSERT_TRUE(f.Plot().ComputeStatistics(0, "Value", 4, true));
    // The missing weight counts 100, the same as the given one, so the mean is the plain (2 + 4) /
    // 2 = 3.
    EXPECT_DOUBLE_EQ(f.Series("Mean")->YValue(0), 3.0);
}

TEST(CurveStatistics, FastWayEqualsPointByPoint)
{
    std::vector<double> x, a, b;
    // The two curves differ at every point, so each statistics point is checked over 1001 samples.
    for (int i = 0; i < 1001; ++i) {
        x.push_back(i + 1);
        a.push_back(std::sin(i * 0.01) * 10);
        b.push_back(std::cos(i * 0.013) * 10);
    }
    auto run = [&](int n, bool weighted) {
        StatisticsFixture f;
        f.hooks.kind = 1;
        f.hooks.weighting = weighted;   // equal weights force the point-by-point way
        f.hooks.weights = {1, 1};
        f.Curve(0, {x.begin(), x.begin() + n}, {a.begin(), a.begin() + n});
        f.Curve(1, {x.begin(), x.begin() + n}, {b.begin(), b.begin() + n});
        EXPECT_TRUE(f.Plot().ComputeStatistics(0, "Level dB", 4, true));
        return std::make_pair(f.Series("MaxSTD")->YValues(), f.Series("Mean")->YValues());
    };
    // Unweighted takes the fast way; weighted with equal weights takes the point-by-point way.
    // Both must agree within 1e-9.
    const auto fast = run(1001, false);
    const auto slow = run(1001, true);
    ASSERT_EQ(fast.first.size(), slow.first.size());
    for (size_t i = 0; i < fast.first.size(); ++i) {
        EXPECT_NEAR(fast.first[i], slow.first[i], 1e-9);
        EXPECT_NEAR(fast.second[i], slow.second[i], 1e-9);
    }
}

TEST(CurveStatistics, DifferentXIsReportedAndEmptySelectionDrawsNothing)
{
    QueuedPrompts prompts;
    StatisticsFixture f;
    // With no curves, the call returns false without a prompt: the single prompt checked below
    // comes from the second call.
    EXPECT_FALSE(f.Plot().ComputeStatistics(0, "dB", 4, true));
    f.Curve(0, {1, 2, 3}, {1, 1, 1});
    // The x values differ from the first curve, so statistics are refused with one message and no
    // Mean series is drawn.
    f.Curve(1, {9, 2, 4}, {1, 1, 1});
    EXPECT_FALSE(f.Plot().ComputeStatistics(0, "Level dB", 4, true));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "Error. Could not compute statistics, the horizontal axis is not the same at horizontal axis sample value "
              "3.\n\nStatistics can only be computed for curves that have the same horizontal axis values.");
    EXPECT_EQ(f.Series("Mean"), nullptr);
}

TEST(CurveStatistics, KindChangeSwapsTheSpreadSeries)
{
    StatisticsFixture f;
    f.Curve(0, {1, 2}, {1, 2});
    f.Curve(1, {1, 2}, {3, 4});
    f.hooks.kind = 1;
    ASSERT_TRUE(f.Plot().ComputeStatistics(0, "Value", 4, true));
    EXPECT_NE(f.Series("MaxSTD"), nullptr);
    // Changing the kind from 1 to 2 removes the spread series left by the first run and draws Max
    // and Min point by point: {3, 4} and {1, 2}.
    f.hooks.kind = 2;
    ASSERT_TRUE(f.Plot().ComputeStatistics(0, "Value", 4, true));
    EXPECT_EQ(f.Series("MaxSTD"), nullptr);
    EXPECT_EQ(f.Series("MinSTD"), nullptr);
    EXPECT_EQ(f.Series("Max")->YValues(), (std::vector<double>{3, 4}));
    EXPECT_EQ(f.Series("Min")->YValues(), (std::vector<double>{1, 2}));
}

}  // namespace
