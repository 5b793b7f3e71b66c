// Adding curves: names, thinning, null points, titles, range cuts and the running average.
#include <gtest/gtest.h>

#include <cmath>

#include "FakePlotHooks.h"
#include "platform/PromptService.h"

using namespace charts_test;
using mlib::M;

namespace {

// Builds a column of n values counting up by 1 from `from`. Ramp(4) is 1, 2, 3, 4, so each point's
// x and y equal its index plus 1.
M<double> Ramp(int n, double from = 1.0)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = from + i;
    return M<double>::fromCol(v);
}

// Each series name joins "C", the series index, the pending name with dots dropped, and the role
// (Main, Extra for the HD title, Main3 for band 3). It then adds "_", the measurement's GUID and
// the channel number plus 1.
TEST(CPlotCurves, SeriesNamesCarryRoleNameAndChannelId)
{
    PlotFixture f;
    auto m = MakeMeasurement(2, TestGuid());
    CPlot& p = f.Plot();
    struct Case {
        const char* title;
        const char* name;
        int band;
        int channel;
        const char* expected;
    } cases[] = {
        {"", "Normal", -1, 0, "C0NormalMain_0123456789ABCDEF0123456789ABCDEF1"},
        {" (HD)", "Harm.Dist", -1, 1, "C1HarmDistExtra_0123456789ABCDEF0123456789ABCDEF2"},
        {" (BP)", "Main63Hz1/3oct", 3, 0, "C2Main63Hz1 3octMain3_0123456789ABCDEF0123456789ABCDEF1"},
    };
    int index = 0;
    for (const Case& c : cases) {
        p.SetCurveTexts(c.title, c.name, c.band);
        ASSERT_TRUE(p.AddCurve(Ramp(4), Ramp(4), m.get(), c.channel, 0, -1));
        CString expected = c.expected;
        // Expected strings are compared with spaces removed, so case three expects
        // "C2Main63Hz13octMain3_..." and the slash of "1/3" leaves nothing in the name.
        expected.Remove(' ');
        EXPECT_EQ(p.Chart().Series(index)->name, expected);
        ++index;
    }
    // Pending texts are used once.
    ASSERT_TRUE(p.AddCurve(Ramp(4), Ramp(4), m.get(), 0, 0, -1));
    // The fourth curve gets neither a title nor a name text, only the role Main.
    EXPECT_EQ(p.Chart().Series(3)->name, "C3Main_0123456789ABCDEF0123456789ABCDEF1");
    // Computed curves without a measurement are named after the series count.
    ASSERT_TRUE(p.AddCurve(Ramp(4), Ramp(4), nullptr, 0, 0, -1));
    EXPECT_EQ(p.Chart().Series(4)->name, "C4Main_Statistics5");
    // Only Main series of a measurement are curves; series 3 took channel 0's entry over.
    EXPECT_TRUE(p.IsCurve(3));
    EXPECT_FALSE(p.IsCurve(0));
    EXPECT_FALSE(p.IsCurve(1));
    EXPECT_FALSE(p.IsCurve(4));
}

// With thinning on, step 10 and threshold 1000, the 1005-point curve is thinned. Added point by
// point, it keeps indices 0, 10, ..., 1000: 101 points ending at x 1001. Added as arrays, it keeps
// 100 points ending at index 990, x 991.
TEST(CPlotCurves, ThinningPointByPointAndAsArrays)
{
    PlotFixture f;
    f.hooks.layout.plotOnlyEach = true;
    f.hooks.layout.plotEachStep = 10;
    f.hooks.layout.plotEachThreshold = 1000;
    CPlot& p = f.Plot();
    ASSERT_TRUE(p.AddCurveEx(Ramp(1005), Ramp(1005), false, M<double>(), 0, nullptr, 0, 0, -1, true));
    ASSERT_TRUE(p.AddCurveEx(Ramp(1005), Ramp(1005), false, M<double>(), 0, nullptr, 0, 0, -1, false));
    const ChartSeries& byPoint = *p.Chart().Series(0);
    const ChartSeries& byArray = *p.Chart().Series(1);
    ASSERT_EQ(byPoint.Count(), 101);
    EXPECT_EQ(byPoint.XValue(100), 1001);
    ASSERT_EQ(byArray.Count(), 100);
    EXPECT_EQ(byArray.XValue(99), 991);
    // At the threshold nothing is thinned.
    ASSERT_TRUE(p.AddCurve(Ramp(1000), Ramp(1000), nullptr, 0, 0, -1));
    EXPECT_EQ(p.Chart().Series(2)->Count(), 1000);
}

// Only the exact value -1000000.1 becomes a null point, and that point keeps its x of 2;
// -1000000.0 stays an ordinary point.
TEST(CPlotCurves, MissingValueBecomesANullPointOnlyWhenExact)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    const M<double> y = M<double>::fromCol({1.0, -1000000.1, -1000000.0, 2.0});
    ASSERT_TRUE(p.AddCurveEx(Ramp(4), y, false, M<double>(), 0, nullptr, 0, 0, -1, true));
    const ChartSeries& s = *p.Chart().Series(0);
    ASSERT_EQ(s.Count(), 4);
    EXPECT_TRUE(s.IsNull(1));
    EXPECT_EQ(s.XValue(1), 2);
    EXPECT_FALSE(s.IsNull(2));
    EXPECT_EQ(s.YValue(2), -1000000.0);
}

TEST(CPlotCurves, RefusalsAndMessages)
{
    PlotFixture f;
    QueuedPrompts prompts;
    auto m = MakeMeasurement(2, TestGuid());
    CPlot& p = f.Plot();
    // A refused curve raises one prompt naming both lengths, x first.
    EXPECT_FALSE(p.AddCurve(Ramp(3), Ramp(4), m.get(), 0, 0, -1));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The # of elements in x(3) does not equal the # in y(4)");
    EXPECT_FALSE(p.AddCurve(Ramp(4), Ramp(4), m.get(), 2, 0, -1));   // no channel 2
    EXPECT_FALSE(p.AddCurve(Ramp(4), Ramp(4), m.get(), 0, 0, 0));    // no series 0 to refill
    // None of the three refusals leaves a series behind.
    EXPECT_EQ(p.Chart().SeriesCount(), 0);
}

// rangeStart and rangeEnd are point indices counted from 0, and both ends are kept. Start 2 and
// end 5 on Ramp(10) keep indices 2 to 5: four points whose first x is 3.
TEST(CPlotCurves, RangeCutIsClampedToTheCurve)
{
    PlotFixture f;
    f.hooks.layout.plotRange = true;
    CPlot& p = f.Plot();
    struct Case {
        int start, end, length, count;
        double firstX;
    } cases[] = {
        {2, 5, 10, 4, 3},     // points 3..6
        {8, 100, 10, 2, 9},   // end past the curve
        {20, 30, 10, 1, 10},  // start past the end falls back to the last point
        {-5, 3, 10, 4, 1},    // a negative start keeps the curve's start
        {0, 5, 0, 0, 0},      // an empty curve adds nothing and reads nothing
    };
    int index = 0;
    for (const Case& c : cases) {
        f.hooks.layout.rangeStart = c.start;
        f.hooks.layout.rangeEnd = c.end;
        // Even the empty curve of the last case is accepted, with zero points.
        ASSERT_TRUE(p.AddCurve(Ramp(c.length), Ramp(c.length), nullptr, 0, 0, -1)) << c.start;
        const ChartSeries& s = *p.Chart().Series(index++);
        ASSERT_EQ(s.Count(), c.count) << c.start;
        if (c.count) {
            EXPECT_EQ(s.XValue(0), c.firstX) << c.start;
        }
    }
}

// Repeated curves of one channel reuse the first title with " (2)" and " (3)" added; with no
// measurement the title is "Mean".
TEST(CPlotCurves, TitlesOfTheSameChannelAreNumbered)
{
    PlotFixture f;
    auto m = MakeMeasurement(1, TestGuid());
    CPlot& p = f.Plot();
    ASSERT_TRUE(p.AddCurve(Ramp(3), Ramp(3), m.get(), 0, 0, -1));
    ASSERT_TRUE(p.AddCurve(Ramp(3), Ramp(3), m.get(), 0, 0, -1));
    ASSERT_TRUE(p.AddCurve(Ramp(3), Ramp(3), m.get(), 0, 0, -1));
    const CString t = p.Chart().Series(0)->title;
    EXPECT_FALSE(t.IsEmpty());
    EXPECT_EQ(p.Chart().Series(1)->title, t + " (2)");
    EXPECT_EQ(p.Chart().Series(2)->title, t + " (3)");
    EXPECT_EQ(p.MakeCurveTitle(nullptr, 0, -1), "Mean");
}

// A curve of a stored file is named from its path as the window's legend options ask: its own
// folder with "Include folder in curve names", the extension with "Include file extension in
// curve name". An unsaved measurement keeps its "Meas" name with the channel whatever they say.
TEST(CPlotCurves, FileCurvesAreNamedAsTheLegendOptionsAsk)
{
    struct Case {
        bool folder, extension;
        const char* title;
    };
    const Case cases[] = {
        {false, false, ".../a"},
        {false, true, ".../a.wav"},
        {true, false, ".../room/a"},
        {true, true, ".../room/a.wav"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh fixture, so its stored-file curve is series 0 of an empty plot.
        PlotFixture f;
        f.hooks.refresh.folderInNames = c.folder;
        f.hooks.refresh.fileExtensionInNames = c.extension;
        auto m = MakeMeasurement(1, TestGuid());
        m->GetFile(0).SetPath("/data/room/a.wav");
        m->SetSaved(true);
        ASSERT_TRUE(f.Plot().AddCurve(Ramp(3), Ramp(3), m.get(), 0, 0, -1));
        EXPECT_EQ(f.Plot().Chart().Series(0)->title, c.title) << c.folder << c.extension;
    }

    PlotFixture f;
    f.hooks.refresh.folderInNames = true;
    f.hooks.refresh.fileExtensionInNames = true;
    auto unsaved = MakeMeasurement(2, TestGuid());
    // Channel 1 shows as "ch. 2", one more than its index, after the measurement's sequence
    // number.
    ASSERT_TRUE(f.Plot().AddCurve(Ramp(3), Ramp(3), unsaved.get(), 1, 0, -1));
    EXPECT_EQ(f.Plot().Chart().Series(0)->title,
              CString::Formatted("Meas%d, ch. 2", unsaved->GetSequenceNumber()));
}

// A two-point curve becomes a bar series that uses its origin, has no flag "4.32" and has format
// "0.000". A one-point curve has no origin, flags "4.20" at 0 and "4.32" at 1, and format "0.".
// The two calls differ in the fifth argument (3 against 0) and the eighth (100 against 1).
TEST(CPlotCurves, BarKindsAndValueFormat)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    ASSERT_TRUE(p.AddCurveEx(Ramp(2), Ramp(2), false, M<double>(), 3, nullptr, 0, 100, -1, false));
    ASSERT_TRUE(p.AddCurveEx(Ramp(1), Ramp(1), false, M<double>(), 0, nullptr, 0, 1, -1, false));
    const ChartSeries& two = *p.Chart().Series(0);
    const ChartSeries& one = *p.Chart().Series(1);
    EXPECT_EQ(two.kind, ChartSeries::Bar);
    EXPECT_TRUE(two.barUseOrigin);
    EXPECT_EQ(two.flags.count("4.32"), 0u);
    EXPECT_EQ(two.valueFormat, "0.000");
    EXPECT_FALSE(one.barUseOrigin);
    EXPECT_EQ(one.flags.at("4.20"), 0);
    EXPECT_EQ(one.flags.at("4.32"), 1);
    EXPECT_EQ(one.valueFormat, "0.");
}

// The running average is exponential with weight a = exp(-T / tau) on the old value, where T is
// the block length over 48 kHz. Here 24000 / 48000 = 0.5 s equals tau, so a = exp(-1), about
// 0.368.
TEST(CPlotCurves, ChannelsAveragedInOneRunStayApart)
{
    PlotFixture f;
    f.hooks.running = true;
    f.hooks.freq.average = true;
    f.hooks.freq.timeConstant = "0.5";
    f.hooks.blockLength = 24000;   // T = 0.5 s at 48 kHz
    auto m = MakeMeasurement(2, TestGuid());
    CPlot& p = f.Plot();
    // Setting m_bFirstAverage makes the next block start the average, so that block passes through
    // unchanged.
    p.m_bFirstAverage = true;
    const double a = std::exp(-1.0);   // exp(-T / tau) with T = tau
    // First block: channel 0 at 1, channel 1 at 100.
    M<double> c0 = M<double>::fromCol({1.0, 1.0}), c1 = M<double>::fromCol({100.0, 100.0});
    ASSERT_TRUE(p.AverageCurve(c0, m.get(), 0, false));
    ASSERT_TRUE(p.AverageCurve(c1, m.get(), 1, false));
    EXPECT_EQ(c0(1), 1.0);
    EXPECT_EQ(c1(1), 100.0);
    // Second block: 3 and 300.
    c0 = M<double>::fromCol({3.0, 3.0});
    c1 = M<double>::fromCol({300.0, 300.0});
    ASSERT_TRUE(p.AverageCurve(c0, m.get(), 0, false));
    ASSERT_TRUE(p.AverageCurve(c1, m.get(), 1, false));
    // Each channel averages with its own history. Channel 0 gives 0.368 + 0.632 * 3, about 2.26,
    // and channel 1 gives about 226.4, not a mix of both.
    EXPECT_NEAR(c0(1), a * 1 + (1 - a) * 3, 1e-12);
    EXPECT_NEAR(c1(2), a * 100 + (1 - a) * 300, 1e-12);
    // In dB the average is taken over power.
    p.m_bFirstAverage = true;
    M<double> d = M<double>::fromCol({0.0});
    ASSERT_TRUE(p.AverageCurve(d, m.get(), 0, true));
    d = M<double>::fromCol({10.0});
    ASSERT_TRUE(p.AverageCurve(d, m.get(), 0, true));
    // 0 dB and 10 dB become powers 1 and 10. Then 0.368 + 0.632 * 10 is about 6.69, which is about
    // 8.25 dB.
    EXPECT_NEAR(d(1), 10 * std::log10(a * 1 + (1 - a) * 10), 1e-12);
    // A size change is refused with the status text.
    M<double> wrong = M<double>::fromCol({1.0, 2.0, 3.0});
    // After two one-value blocks, the three-value curve no longer matches the stored average, so
    // it is refused and the status text is posted.
    EXPECT_FALSE(p.AverageCurve(wrong, m.get(), 0, true));
    ASSERT_FALSE(f.hooks.status.empty());
    EXPECT_EQ(f.hooks.status.back(), "Wrong size of curve data to be added");
}

// The second value comes back unchanged in every case: "1.0 (Slow)" with no run going, and "0",
// "-1" and "Slow" during a run.
TEST(CPlotCurves, NoAveragingWithoutARunOrATimeConstant)
{
    PlotFixture f;
    f.hooks.freq.average = true;
    auto m = MakeMeasurement(1, TestGuid());
    CPlot& p = f.Plot();
    for (const char* tau : {"1.0 (Slow)", "0", "-1", "Slow"}) {
        // Only the first time constant is tried with no run, so the other three test the time
        // constant itself.
        f.hooks.running = std::string(tau) != "1.0 (Slow)";
        f.hooks.freq.timeConstant = tau;
        f.hooks.blockLength = 4800;
        M<double> y = M<double>::fromCol({5.0});
        ASSERT_TRUE(p.AverageCurve(y, m.get(), 0, false));
        y = M<double>::fromCol({7.0});
        ASSERT_TRUE(p.AverageCurve(y, m.get(), 0, false));
        EXPECT_EQ(y(1), 7.0) << tau;
    }
}

// For these cases FormatBandFrequency gives whole hertz except for 31.5, which keeps its decimal:
// 62.5 gives "63" and 176.8 gives "177".
TEST(CPlotCurves, BandFrequenciesAndTitles)
{
    struct Case {
        double f;
        const char* text;
    } cases[] = {{1000, "1000"}, {62.5, "63"}, {31.5, "31.5"}, {176.8, "177"}, {707.1, "707"}, {2828.4, "2828"}};
    for (const Case& c : cases)
        EXPECT_EQ(CPlot::FormatBandFrequency(c.f), c.text);
    PlotFixture f;
    CPlot& p = f.Plot();
    BandFilterValues filter;
    filter.type = 0;
    filter.octave = "1/3";
    filter.centerFreq = "1000";
    // Band 2 sets the role Main2; the title and name texts are then read back with TakeTitleText
    // and TakeNameText.
    p.MakeBandCurveTitle(filter, 0, 2);
    EXPECT_EQ(p.GetCurveRole(), "Main2");
    EXPECT_EQ(p.TakeTitleText(), " (BP, 1000 Hz, 1/3 oct.)");
    EXPECT_EQ(p.TakeNameText(), "Main1000Hz1/3oct");
    filter.type = 4;
    filter.multipleBands = 1;
    // Type 4 with one band calls the band of 707.1 Hz "Mid"; with multipleBands 2, the same call
    // gives " (Broadband)".
    p.MakeBandCurveTitle(filter, 707.1, 1);
    EXPECT_EQ(p.TakeTitleText(), " (BP, Mid)");
    filter.multipleBands = 2;
    p.MakeBandCurveTitle(filter, 707.1, 1);
    EXPECT_EQ(p.TakeTitleText(), " (Broadband)");
    filter.type = 5;
    filter.centerFreq = "62.5";
    filter.centerFreqEnd = "2000";
    p.MakeBandCurveTitle(filter, 0, 0);
    // Type 5 shows both ends, with the 62.5 start written as 63.
    EXPECT_EQ(p.TakeTitleText(), " (LP+HP, 63 - 2000 Hz)");
}

}  // namespace
