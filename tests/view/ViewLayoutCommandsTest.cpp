// The computations behind the time-data buttons of the plot window: a time-axis value in another
// unit, and the filter band stepped up and down.
#include <gtest/gtest.h>

#include <vector>

#include "view/CTaveloView.h"

// Expected values by hand: n samples at fs are n / fs s; a distance is that time times the speed
// of sound; a foot is 0.3048 m.
TEST(ConvertTimeAxisValue, GoesThroughWholeSamples)
{
    struct Case {
        double value;
        int from, to;
        double fs, c, expected;
    };
    const Case cases[] = {
        {480, 0, 1, 48000, 344, 10.0},                    // samples -> ms
        {10, 1, 2, 48000, 344, 3.44},                     // ms -> m
        {3.44, 2, 3, 48000, 344, 3.44 / 0.3048},          // m -> ft (11.2861)
        {3.44 / 0.3048, 3, 0, 48000, 344, 480.0},         // ft -> samples
        {100, 1, 0, 48000, 344, 4800.0},                  // 100 ms at 48 kHz
        {0, 1, 0, 48000, 344, 0.0},
        {10.01, 1, 1, 48000, 344, 480.0 / 48.0},          // 480.48 samples round to 480
        {1, 2, 1, 44100, 343, 1000.0 * 129.0 / 44100.0},  // 1 m = 128.57 samples -> 129
        {5, 0, 9, 48000, 344, 5.0},                       // an unknown unit leaves the value
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertTimeAxisValue(c.value, c.from, c.to, c.fs, c.c), c.expected, 1e-9)
            << c.value << " from " << c.from << " to " << c.to;
}

TEST(StepFilterBand, StepsThroughThirdsAndOctavesAndSwitchesTheFilter)
{
    struct Case {
        const char* what;
        int type;
        const char* octave;
        const char* centre;     // the stepped text (the cutoff for types 2, 3, 5)
        const char* end;
        bool filtering, up;
        const char* expectedText;
        const char* expectedOctave;
        bool expectedFiltering;
    };
    const Case cases[] = {
        {"third up past the end band switches off", 0, "1/3", "1000", "1000", true, true, "1000", "1/3", false},
        {"off, up starts at the lowest third", 0, "1/3", "1000", "1000", false, true, "40", "1/3", true},
        {"third up", 0, "1/3", "1000", "20000", true, true, "1260", "1/3", true},
        {"third down", 0, "1/3", "1000", "20000", true, false, "800", "1/3", true},
        {"down at the lowest band switches off", 0, "1/3", "40", "20000", true, false, "40", "1/3", false},
        {"off, down starts at the end band", 0, "1/3", "40", "5000", false, false, "5000", "1/3", true},
        {"up at the top band wraps to the lowest", 0, "1/3", "20000", "20000", true, true, "40", "1/3", true},
        {"62.5 shows as 63", 0, "1/3", "50", "20000", true, true, "63", "1/3", true},
        {"octave band-pass up", 0, "1", "1000", "20000", true, true, "2000", "1", true},
        {"wide band-stop steps octaves", 1, "2", "250", "20000", true, false, "125", "1", true},
        {"band-pass narrower than half an octave steps thirds", 0, "1/6", "1000", "20000", true, true, "1260", "1/3", true},
        {"low-pass steps its cutoff in thirds", 2, "1", "100", "20000", true, true, "125", "1/3", true},
    };
    for (const Case& c : cases) {
        FilterSettings f;
        f.type = c.type;
        f.octave = c.octave;
        f.bpBsCenterFreqEnd = c.end;
        f.multipleBands = true;
        const bool cutOff = c.type == 2 || c.type == 3 || c.type == 5;
        (cutOff ? f.cutOff : f.bpBsCenterFreq) = c.centre;
        bool filtering = c.filtering;
        ASSERT_TRUE(StepFilterBand(f, filtering, c.up, {})) << c.what;
        EXPECT_EQ((cutOff ? f.cutOff : f.bpBsCenterFreq).str(), c.expectedText) << c.what;
        EXPECT_EQ(f.octave.str(), c.expectedOctave) << c.what;
        EXPECT_EQ(filtering, c.expectedFiltering) << c.what;
        EXPECT_EQ(f.multipleBands, cutOff) << c.what << ": a stepped band is a single band";
    }
}

TEST(StepFilterBand, RoomAcousticsBankStepsItsOwnBandsAndNeedsThem)
{
    FilterSettings f;
    f.type = 4;
    f.bpBsCenterFreq = "125";
    f.bpBsCenterFreqEnd = "4000";
    bool filtering = true;
    EXPECT_FALSE(StepFilterBand(f, filtering, true, {}));
    EXPECT_EQ(f.bpBsCenterFreq, "125");
    EXPECT_TRUE(filtering);
    const std::vector<double> bands = {63, 125, 250, 500, 1000, 2000, 4000};
    ASSERT_TRUE(StepFilterBand(f, filtering, true, bands));
    EXPECT_EQ(f.bpBsCenterFreq, "250");
}
