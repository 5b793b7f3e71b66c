// The plot settings' sections of the post-processing setup: the time plots with their filters,
// the frequency response, the phase and the group delay, bound to the view's records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "view/PostProcSetupFile.h"

namespace fs = std::filesystem;

namespace {

std::string fixture()
{
    std::ifstream in(fs::path(TAVELO_TEST_DATA) / "setups" / "three_plots.tvq", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string written(PlotViewSettings& v)
{
    PostProcSetupFile file(&v);
    std::ostringstream out;
    EXPECT_TRUE(file.WriteTo(out));
    return out.str();
}

}  // namespace

TEST(SettingsSections, FixtureReadsIntoTheRecords)
{
    PlotViewSettings v;
    PostProcSetupFile file(&v);
    std::istringstream in(fixture());
    ASSERT_TRUE(file.ReadFrom(in));
    EXPECT_EQ(v.timeData[0].xAxis, 2);
    EXPECT_DOUBLE_EQ(v.timeData[0].speedOfSoundInMeterPerSec, 342.9);
    EXPECT_TRUE(v.timeData[0].filtering);
    EXPECT_EQ(v.timeData[0].filter.octave, "1/3");
    EXPECT_EQ(v.timeData[0].filter.bpBsType, 1);
    EXPECT_EQ(v.timeData[1].processType, 1);
    EXPECT_EQ(v.timeData[2].schEtcSpecial, 3);
    EXPECT_EQ(v.timeData[2].filter.type, 4);
    EXPECT_TRUE(v.timeData[2].filter.multipleBands);
    EXPECT_EQ(v.timeData[3].filter.type, 5);
    EXPECT_EQ(v.timeData[3].filter.lpHpType, 2);
    EXPECT_DOUBLE_EQ(v.timeData[3].yAxisShiftFactor, 0.5);
    EXPECT_EQ(v.freqResponse.micFile, "Mic_MultiCh1-4");
    EXPECT_EQ(v.freqResponse.shiftType, 3);
    EXPECT_FLOAT_EQ(v.freqResponse.shiftMagnitude, -6.5f);
    EXPECT_TRUE(v.freqResponse.useSmoothing);
    EXPECT_EQ(v.phase.phaseType, 1);
    EXPECT_FLOAT_EQ(v.phase.subtractDelayMs, 2.0f);
    EXPECT_EQ(v.groupDelay.processingType, 2);
    EXPECT_TRUE(v.groupDelay.useSmoothing);
    // The sections come before the time windows, which still read where they belong.
    EXPECT_EQ(v.freqDomain.timeWindow.windowType, 6);
}

TEST(SettingsSections, DefaultAndChangedRecordsWriteReadWriteTheSameBytes)
{
    PlotViewSettings changed;
    changed.timeData[0].speedOfSoundInMeterPerSec = 1125 * 0.3048;
    changed.timeData[0].filter.bpBsOrder = "8";
    changed.timeData[3].filter.bpBsCenterFreqEnd = "12500";
    changed.freqResponse.micFile = "My mic";
    changed.freqResponse.fixAtFrequency = 31.5f;
    changed.phase.removeDelayTo = 8000.5f;
    changed.groupDelay.yAxis = 1;
    for (PlotViewSettings* v : {new PlotViewSettings, &changed}) {
        const std::string first = written(*v);
        PlotViewSettings back;
        PostProcSetupFile file(&back);
        std::istringstream in(first);
        ASSERT_TRUE(file.ReadFrom(in));
        EXPECT_EQ(written(back), first);
        if (v != &changed)
            delete v;
    }
    EXPECT_NE(written(changed).find("[Time_SpeedOfSoundInMeterPerSec]\t342.9\n"), std::string::npos);
    // Only the time-data plot stores whether its window is shown.
    const std::string text = written(changed);
    size_t count = 0;
    for (size_t at = text.find("[Time_DisplayFFTWin]"); at != std::string::npos; at = text.find("[Time_DisplayFFTWin]", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}

TEST(SettingsSections, FileCutMidwayLeavesTheRecordsAsTheyWere)
{
    const std::string text = fixture();
    struct Cut {
        const char* at;   // the file ends just before this text
        bool phaseKept;   // the cut section and everything after it keep their values
    };
    // Inside the phase section; inside the Schroeder curve's filter section.
    const Cut cuts[] = {{"[PhaseResponse_RemoveDelay]", true}, {"[Filter_LP_HP_Order]\t6\n[Filter_Type]\t5", false}};
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.at);
        const size_t at = text.find(c.at);
        ASSERT_NE(at, std::string::npos);
        PlotViewSettings v;
        v.phase.phaseType = 3;
        v.timeData[3].filter.octave = "1/6";
        const PlotViewSettings before = v;
        PostProcSetupFile file(&v);
        std::istringstream in(text.substr(0, at));
        EXPECT_FALSE(file.ReadSections(in));
        EXPECT_EQ(v.phase == before.phase, c.phaseKept);
        EXPECT_EQ(v.timeData[3].filter, before.timeData[3].filter);
        EXPECT_EQ(v.freqDomain.timeWindow.windowType, before.freqDomain.timeWindow.windowType);
    }
}
