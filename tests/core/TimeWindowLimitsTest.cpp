// The time window's limits against the data, and the Fourier-transform size. Expected values are
// worked out by hand from the sampling frequency (n = t * fs, t = n / fs).
#include <gtest/gtest.h>

#include "core/FFTSizeRule.h"
#include "core/TimeWindowLimits.h"
#include "core/TimeWindowSource.h"
#include "platform/PromptService.h"

namespace {

// With data false, the source reports a length of 10,000,000 samples, returns false and names no
// measurement. The snapping test depends on this case.
struct FakeSource : TimeWindowSource {
    double fs = 48000;
    int length = 96000;
    bool data = true;
    bool GetSampleRateAndLength(double& f, int& n) const override
    {
        f = fs;
        n = data ? length : 10000000;
        return data;
    }
    bool NamesMeasurement() const override { return data; }
};

struct LimitCase {
    const char* what;
    double fs;
    int length;
    double lower, upper;   // ms
    int useFixed;
    double fixed;          // ms
    int lowerSamples, upperSamples;
};

TEST(TimeWindowLimits, SampleIndicesStayInsideTheData)
{
    // Worked values at 48 kHz: 1000 ms is 48000 samples and 10 ms is 480. An upper limit past
    // short data is clamped to length-1 (16383). An upper limit at or before the lower one becomes
    // lower+2 (482). A lower limit at or past the end becomes length-2, with the upper at
    // length-1. At 44.1 kHz a fixed 200 ms after 10 ms ends at 210 ms, which is 9261 samples.
    const LimitCase cases[] = {
        {"defaults on 2 s", 48000, 96000, 0, 1000, 0, 200, 0, 48000},
        {"upper past short data", 48000, 16384, 0, 1000, 0, 200, 0, 16383},
        {"upper equal to lower", 48000, 96000, 10, 10, 0, 200, 480, 482},
        {"upper before lower", 48000, 96000, 10, 5, 0, 200, 480, 482},
        {"lower 2 s on 1 s", 48000, 48000, 2000, 3000, 0, 200, 47998, 47999},
        {"lower at the length", 48000, 48000, 1000, 1000, 0, 200, 47998, 47999},
        {"lower at length - 1", 48000, 48000, 47999.0 / 48, 1000, 0, 200, 47998, 47999},
        {"negative lower", 48000, 96000, -5, 10, 0, 200, 0, 480},
        {"fixed length 10 + 200 ms", 44100, 441000, 10, 1000, 1, 200, 441, 9261},
        {"one sample", 48000, 1, 0, 1000, 0, 200, 0, 0},
        {"three samples", 48000, 3, 0, 0, 0, 200, 0, 2},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSource src;
        src.fs = c.fs;
        src.length = c.length;
        TimeWindowSettings w;
        w.lowerLimit = c.lower;
        w.upperLimit = c.upper;
        w.useFixedSize = c.useFixed;
        w.fixedLength = c.fixed;
        TimeWindowLimits limits(w, src, 1, 344.0);
        const int lower = limits.GetLowerLimitSamples();
        const int upper = limits.GetUpperLimitSamples();
        EXPECT_EQ(lower, c.lowerSamples);
        EXPECT_EQ(upper, c.upperSamples);
        // Whatever the settings, neither index may point past the last sample.
        EXPECT_LE(upper, c.length - 1);
        EXPECT_LE(lower, c.length - 1);
    }
}

TEST(TimeWindowLimits, EmptyDataGivesNoIndexPastTheEnd)
{
    FakeSource src;
    src.length = 0;
    TimeWindowSettings w;
    TimeWindowLimits limits(w, src, 1, 344.0);
    EXPECT_EQ(limits.GetLowerLimitSamples(), 0);
    // With no samples the upper index comes out negative, one before the first sample.
    EXPECT_LT(limits.GetUpperLimitSamples(), 0);
    // The queue is created just before GetWindowLength, so the single expected prompt comes from
    // that call.
    QueuedPrompts prompts;
    EXPECT_LT(limits.GetWindowLength(), 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, CString("Possible Error. The time data window size is not correct."));
}

TEST(TimeWindowLimits, StoredValuesSnapToTheDataOnlyWithAMeasurement)
{
    FakeSource src;
    src.length = 16384;
    TimeWindowSettings w;
    TimeWindowLimits limits(w, src, 1, 344.0);
    limits.Refresh();
    // The default 1000 ms is 48000 samples, past the 16384 available. It snaps to the last index,
    // 16383, and 16383 / 48 = 341.3125 ms.
    EXPECT_DOUBLE_EQ(w.upperLimit, 341.3125);
    EXPECT_EQ(w.windowUpperLimitSamples, 16383);

    // Without data the length falls back to 10,000,000 samples and the values stay as typed.
    src.data = false;
    TimeWindowSettings free;
    free.lowerLimit = 0.01;
    TimeWindowLimits unnamed(free, src, 1, 344.0);
    unnamed.Refresh();
    EXPECT_DOUBLE_EQ(free.lowerLimit, 0.01);
    EXPECT_DOUBLE_EQ(free.upperLimit, 1000.0);
    // Without a measurement, 1000 ms still becomes 48000 samples, and the stored values are not
    // clamped.
    EXPECT_EQ(free.windowUpperLimitSamples, 48000);
}

TEST(TimeWindowLimits, UnitChangeGoesThroughWholeSamples)
{
    FakeSource src;
    TimeWindowSettings w;
    w.lowerLimit = 10.5;
    w.upperLimit = 100;
    w.fixedLength = 200;
    TimeWindowLimits limits(w, src, 1, 344.0);
    // In unit 0 the values become sample counts at 48 kHz: 10.5 ms gives 504, 100 ms gives 4800
    // and 200 ms gives 9600. Going back to unit 1 divides by 48 and restores 10.5 exactly.
    limits.ChangeTimeUnit(0);
    EXPECT_DOUBLE_EQ(w.lowerLimit, 504);
    EXPECT_DOUBLE_EQ(w.upperLimit, 4800);
    EXPECT_DOUBLE_EQ(w.fixedLength, 9600);
    EXPECT_EQ(w.valuesUnit, 0);
    limits.ChangeTimeUnit(1);
    EXPECT_DOUBLE_EQ(w.lowerLimit, 10.5);
    // Metres at 344 m/s: 4800 samples at 48 kHz are 0.1 s, 34.4 m.
    limits.ChangeTimeUnit(2);
    EXPECT_NEAR(w.upperLimit, 34.4, 1e-12);
}

TEST(TimeWindowLimits, ShortWindowEndKeepsTwoSamplesAfterTheLower)
{
    FakeSource src;
    TimeWindowSettings w;
    w.lowerLimit = 10;
    TimeWindowLimits limits(w, src, 1, 344.0);
    limits.GetLowerLimitSamples();
    // The lower limit of 10 ms is sample 480. An end at 481 (or at 5 ms, before the lower) is
    // moved to 482. The stored length is then 2 / 48 ms, formatted to three decimals as 0.042. An
    // end at 20 ms gives 10.000, and the short window in samples is 480.
    limits.SetShortWindowEnd(1, 10.0 + 1.0 / 48);
    EXPECT_EQ(w.adaptiveWinLen, CString("0.042"));
    limits.SetShortWindowEnd(1, 5);
    EXPECT_EQ(w.adaptiveWinLen, CString("0.042"));
    limits.SetShortWindowEnd(1, 20);
    EXPECT_EQ(w.adaptiveWinLen, CString("10.000"));
    EXPECT_DOUBLE_EQ(limits.GetShortWindowLength(0), 480);
}

TEST(TimeWindowLimits, DetectedStartAndEndOfData)
{
    FakeSource src;
    src.length = 48000;
    TimeWindowSettings w;
    TimeWindowLimits limits(w, src, 1, 344.0);
    limits.SetLowerFromDetectedStart(100, 0);
    // The stored lower limit comes out one below the detected start: 100 becomes 99.
    EXPECT_DOUBLE_EQ(w.lowerLimit, 99);
    ASSERT_TRUE(limits.SetEndAsUpperLimit(1));
    // The end is the last sample, 47999, so the upper limit is 47999 / 48 ms. Without data the
    // call reports false.
    EXPECT_DOUBLE_EQ(w.upperLimit, 47999.0 / 48);
    src.data = false;
    EXPECT_FALSE(limits.SetEndAsUpperLimit(1));
}

TEST(TimeWindowSettings, WindowTypesOutsideTheTableAreRectangular)
{
    const struct {
        int type, shape;
        bool half;
    } cases[] = {{0, 0, false}, {4, 4, false}, {5, 1, true}, {8, 4, true}, {9, 0, false}, {-3, 0, false}, {500, 0, false}};
    for (const auto& c : cases) {
        TimeWindowSettings w;
        w.windowType = c.type;
        EXPECT_EQ(w.WindowShape(), c.shape) << c.type;
        EXPECT_EQ(w.IsHalfWindow(), c.half) << c.type;
    }
}

TEST(FFTSizeRule, SizeFromModeAndWindows)
{
    const struct {
        int mode;
        const char* fixed;
        int window;
        bool reference;
        int refWindow;
        int size;
    } cases[] = {
        {0, "16384", 1000, false, 0, 1024},
        {0, "16384", 1024, false, 0, 1024},
        {0, "16384", 1025, false, 0, 2048},
        {0, "16384", 3000, true, 5000, 8192},
        {0, "16384", 3000, false, 5000, 4096},
        {1, "16384", 1000, false, 0, 1000},
        {1, "16384", 1000, true, 1500, 1500},
        {2, "16384", 1000, false, 0, 16384},
        {2, "1000", 2000, false, 0, 1000},
        // Unusable setup values fall back to the power of two above the window.
        {2, "0", 1000, false, 0, 1024},
        {2, "", 1000, false, 0, 1024},
        {2, "x", 1000, false, 0, 1024},
        {5, "16384", 1000, false, 0, 1024},
        {-1, "16384", 1000, false, 0, 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeFFTSize(c.mode, c.fixed, c.window, c.reference, c.refWindow), c.size)
            << c.mode << " '" << c.fixed << "' " << c.window;
}

}  // namespace
