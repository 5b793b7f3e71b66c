// The time window on an impulse-response chart: series names, texts, the early-reflections
// rectangle and dragging. The chart is 1000 pixels wide for 0..100 ms, so 10 pixels are 1 ms.
#include <gtest/gtest.h>

#include "chart/ChartModel.h"
#include "charts/CTimeWindowTracker.h"
#include "core/TimeWindowSettings.h"
#include "core/TimeWindowSource.h"
#include "platform/PromptService.h"

namespace {

struct Source : TimeWindowSource {
    // With 10 samples per millisecond, the 2000 samples of length span 0 to 199.9 ms, which is
    // twice the 100 ms the x axis shows.
    double fs = 10000;   // 10 samples per millisecond
    int length = 2000;
    // It always reports success. The tracker can therefore convert between milliseconds and
    // samples with the factor 10, so that 10 ms becomes sample 100.
    bool GetSampleRateAndLength(double& f, int& n) const override
    {
        f = fs;
        n = length;
        return true;
    }
    bool NamesMeasurement() const override { return true; }
};

// Members are initialised in declaration order, so chart must stay declared before tracker, which
// is built with a reference to it.
struct TrackerTest : ::testing::Test {
    ChartModel chart;
    Source source;
    TimeWindowSettings window;
    CTimeWindowTracker tracker{chart};
    // Index of the impulse-response series that SetUp adds; it stays -1 until then.
    int curve = -1;
    // Counts calls of the runTimeWindowDialog callback, so a test can see whether the tracker
    // opened the dialog.
    int dialogs = 0;

    void SetUp() override
    {
        // The axes are fixed rather than automatic so that the pixel mapping is known. The x axis
        // gives 1000 px for 100 ms, or 10 px per ms, and the y axis gives 600 px for 60 dB.
        ChartAxis& x = *chart.Axis(ChartAxis::Bottom);
        x.automatic = false;
        x.minimum = 0;
        x.maximum = 100;
        ChartAxis& y = *chart.Axis(ChartAxis::Left);
        y.automatic = false;
        y.minimum = -60;
        y.maximum = 0;
        chart.SetPlotRect({0, 0, 1000, 600});
        curve = chart.AddSeries(ChartSeries::FastLine);
        // One point per sample at x = n/10 ms, flat at -40 dB. The curve runs to 199.9 ms, past
        // the visible axis.
        for (int n = 0; n < source.length; ++n)
            chart.Series(curve)->AddXY(n / 10.0, -40.0);
        // A window from 10 to 50 ms, which is samples 100 to 500 at this rate.
        window.lowerLimit = 10;
        window.upperLimit = 50;
        CTimeWindowTracker::Context c;
        c.window = &window;
        c.source = &source;
        c.unit = 1;
        // The callbacks are read when the tracker needs them. A test can therefore swap
        // activeCurve later through GetContext/SetContext, as the early-reflections test does.
        c.activeCurve = [this] { return chart.Series(curve); };
        c.runTimeWindowDialog = [this] { ++dialogs; };
        tracker.SetContext(c);
    }
    // Returns the first series whose name matches exactly, or nullptr when none does.
    const ChartSeries* Named(const CString& name)
    {
        for (int i = 0; i < chart.SeriesCount(); ++i)
            if (chart.Series(i)->name == name)
                return chart.Series(i);
        return nullptr;
    }
    // Returns the series index, or -1 when no series has that name; the removal checks rely on
    // this.
    int IndexOf(const CString& name)
    {
        for (int i = 0; i < chart.SeriesCount(); ++i)
            if (chart.Series(i)->name == name)
                return i;
        return -1;
    }
};

TEST_F(TrackerTest, LinesCarryTheirTexts)
{
    // Index 0 places the lower line and index 1 the upper line. The -60 and 0 are the y range the
    // lines span.
    ASSERT_TRUE(tracker.PlaceLine(0, -60, 0, 0xFF, 1, 0, true));
    ASSERT_TRUE(tracker.PlaceLine(1, -60, 0, 0xFF, 1, 0, true));
    const ChartSeries* lower = Named("TimeWindowStart");
    const ChartSeries* upper = Named("TimeWindowEnd");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->cursor, -14);
    EXPECT_FALSE(lower->showInLegend);
    // The line is inset by 6 dB from each end of the -60..0 range it was given: -60 + 6 = -54 and
    // 0 - 6 = -6.
    EXPECT_NEAR(lower->shapeY0, -54, 1e-12);
    EXPECT_NEAR(lower->shapeY1, -6, 1e-12);
    // The shape straddles x = 10 ms, the lower limit, so it can be grabbed on either side of the
    // line.
    EXPECT_LT(lower->shapeX0, 10.0);
    EXPECT_GT(lower->shapeX1, 10.0);
    // The lower line carries three text lines and the upper at least four; the upper one begins
    // with the window type.
    ASSERT_EQ(lower->shapeText.size(), 3u);
    EXPECT_EQ(lower->shapeText[0], CString("Lower limit"));
    EXPECT_EQ(upper->shapeText[0], CString("Type: Rectangular"));
    EXPECT_EQ(upper->shapeText[3], CString("Upper limit"));

    // With textInside set, six blank lines are put before the label, which makes nine lines in
    // all.
    window.textInside = 1;
    ASSERT_TRUE(tracker.PlaceLine(0, -60, 0, 0xFF, 1, 0, true));
    lower = Named("TimeWindowStart");
    ASSERT_EQ(lower->shapeText.size(), 9u);
    for (int k = 0; k < 6; ++k) {
        // Trim changes the CString it is called on, so it runs on a copy and the series text is
        // left as it was.
        CString blank = lower->shapeText[k];
        EXPECT_EQ(blank.Trim(), CString(""));
    }
    EXPECT_EQ(lower->shapeText[6], CString("Lower limit"));
}

TEST_F(TrackerTest, HarmonicWindowsAreNamedByTheirHarmonic)
{
    // An entry for harmonic 3 with limits of 200 and 400 samples, which is 20 to 40 ms, as the
    // shape's x range confirms below.
    tracker.m_HarmonicWindows.push_back({3, 200, 400});
    // The trailing 3 selects the harmonic. The series names gain the suffix "3" and the texts the
    // prefix "H3 ".
    ASSERT_TRUE(tracker.PlaceLine(0, -60, 0, 0xFF, 1, 0, true, 3));
    ASSERT_TRUE(tracker.PlaceLine(1, -60, 0, 0xFF, 1, 0, true, 3));
    ASSERT_TRUE(tracker.DrawWindowShape(-60, 0, 0xFF, 0, 1, false, false, 3));
    ASSERT_TRUE(Named("TimeWindowStart3") && Named("TimeWindowEnd3") && Named("TimeWindowShape3"));
    EXPECT_EQ(Named("TimeWindowStart3")->shapeText[0], CString("H3 Lower limit"));
    EXPECT_EQ(Named("TimeWindowEnd3")->shapeText[3], CString("H3 Upper limit"));
    // Harmonic windows are rectangular whatever the window type.
    window.windowType = 2;
    ASSERT_TRUE(tracker.DrawWindowShape(-60, 0, 0xFF, 0, 1, false, false, 3));
    const ChartSeries* shape = Named("TimeWindowShape3");
    // Fifty points whose first and last x values fall on the harmonic's limits of 20 and 40 ms.
    // Every point sits at -6 dB, the top of the -60..0 range less its 6 dB inset, as for a
    // rectangular window.
    ASSERT_EQ(shape->Count(), 50);
    EXPECT_DOUBLE_EQ(shape->XValue(0), 20.0);
    EXPECT_DOUBLE_EQ(shape->XValue(49), 40.0);
    for (int k = 0; k < 50; ++k)
        EXPECT_NEAR(shape->YValue(k), -6.0, 1e-9);

    // Removal by prefix also catches the series that carry the harmonic suffix.
    tracker.RemoveWindowSeriesByPrefix();
    EXPECT_EQ(IndexOf("TimeWindowStart3"), -1);
    EXPECT_EQ(IndexOf("TimeWindowShape3"), -1);
}

TEST_F(TrackerTest, EarlyReflectionsRectangleSitsOnThePeak)
{
    // A 0 dB peak at 12 ms, two milliseconds (20 samples) after the lower limit.
    chart.Series(curve)->Clear();
    for (int n = 0; n < source.length; ++n)
        chart.Series(curve)->AddXY(n / 10.0, n == 120 ? 0.0 : -40.0);
    window.earlyReflectionPicture = true;
    // The peak is at sample 120 (12 ms). The rectangle pinned below starts before the 10 ms lower
    // limit (x0 = 5) and its top lies above the 0 dB peak (y0 = 17).
    tracker.DrawEarlyReflectionsPicture(true);
    const ChartSeries* map = Named("FirstReflectionsMap");
    ASSERT_TRUE(map);
    EXPECT_NEAR(map->shapeX0, 5.0, 1e-9);
    EXPECT_NEAR(map->shapeX1, 135.0, 1e-9);
    EXPECT_NEAR(map->shapeY0, 17.0, 1e-9);
    EXPECT_NEAR(map->shapeY1, -37.0, 1e-9);
    // A single Picture tool is attached and linked to the map series by its index.
    ASSERT_EQ(chart.ToolCount(), 1);
    EXPECT_EQ(chart.Tool(0)->type, ChartTool::Picture);
    EXPECT_EQ(chart.Tool(0)->series, IndexOf("FirstReflectionsMap"));

    // Lower limit on the last samples: the search stops at the curve's end; no curve, no picture.
    window.lowerLimit = 199.9;
    tracker.DrawEarlyReflectionsPicture(true);
    EXPECT_NE(IndexOf("FirstReflectionsMap"), -1);
    CTimeWindowTracker::Context c = tracker.GetContext();
    // GetContext hands back the context, which is edited here and set again so that no active
    // curve is reported.
    c.activeCurve = [] { return static_cast<const ChartSeries*>(nullptr); };
    tracker.SetContext(c);
    tracker.DrawEarlyReflectionsPicture(true);
    // With no curve the tracker removes both the map series and its tool, rather than leaving the
    // old ones in place.
    EXPECT_EQ(IndexOf("FirstReflectionsMap"), -1);
    EXPECT_EQ(chart.ToolCount(), 0);
}

TEST_F(TrackerTest, DraggingMovesTheWindowRecord)
{
    // Later lookups by name require the lower line, the upper line and the shape to exist.
    tracker.PlaceLine(0, -60, 0, 0xFF, 1, 0, true);
    tracker.PlaceLine(1, -60, 0, 0xFF, 1, 0, true);
    tracker.DrawWindowShape(-60, 0, 0xFF, 0, 1, false);
    EXPECT_EQ(Named("TimeWindowShape")->cursor, -9);

    // Upper line dropped onto the lower one: two samples after it.
    ASSERT_TRUE(tracker.OnClickSeries(IndexOf("TimeWindowEnd"), 0, 1, 0, 500, 300));
    EXPECT_EQ(tracker.DragKind(), 1);
    // The upper line is released at 100 px, which is 10 ms and sample 100, on the lower line. It
    // is kept two samples above it: 102 samples, or 10.2 ms.
    ASSERT_TRUE(tracker.OnMouseUp(1, 0, 100, 300));
    EXPECT_EQ(tracker.DragKind(), -1);
    EXPECT_EQ(window.windowUpperLimitSamples, 102);
    EXPECT_DOUBLE_EQ(window.upperLimit, 10.2);

    // The whole window moves by the mouse's travel.
    window.upperLimit = 50;
    ASSERT_TRUE(tracker.OnClickSeries(IndexOf("TimeWindowShape"), 0, 1, 0, 300, 300));
    ASSERT_TRUE(tracker.OnMouseUp(1, 0, 350, 300));
    EXPECT_DOUBLE_EQ(window.lowerLimit, 15.0);
    EXPECT_DOUBLE_EQ(window.upperLimit, 55.0);

    // Only the left button drags; other series are not the tracker's.
    EXPECT_FALSE(tracker.OnClickSeries(IndexOf("TimeWindowStart"), 0, 2, 0, 150, 300));
    EXPECT_FALSE(tracker.OnClickSeries(curve, 0, 1, 0, 150, 300));
    EXPECT_FALSE(tracker.OnMouseMove(0, 10, 10));
}

TEST_F(TrackerTest, FixedLengthUpperLineOpensTheDialogInsteadOfDragging)
{
    QueuedPrompts prompts;
    // With a fixed window size the upper line is not dragged. The click opens the dialog through
    // the callback and shows one prompt; only its first 47 characters are compared.
    window.useFixedSize = 1;
    tracker.PlaceLine(1, -60, 0, 0xFF, 1, 0, true);
    ASSERT_TRUE(tracker.OnClickSeries(IndexOf("TimeWindowEnd"), 0, 1, 0, 500, 300));
    EXPECT_EQ(tracker.DragKind(), -1);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Left(47), CString("If you want to change the upper window limit, c"));
    // No drag was started, so the move afterwards is not handled.
    EXPECT_FALSE(tracker.OnMouseMove(0, 700, 300));
}

}  // namespace
