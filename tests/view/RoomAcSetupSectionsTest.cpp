// The room-acoustics lines of a post-processing setup: the plot settings' five lines and the
// user-defined settings' 65, in their order, read back to the window's records, and a reading
// that stops part way.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "view/PostProcSetupFile.h"

namespace fs = std::filesystem;

namespace {

// Splits on newlines with getline, so a trailing newline adds no empty entry and five written
// lines give a vector of exactly five.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Takes the table by value because the tests pass the temporaries returned by UserDefinedTable and
// RoomAcPlotTable. A failed Write is recorded by EXPECT_TRUE without stopping the test, and
// whatever was written is still returned.
std::string written(PostProcTable t)
{
    std::ostringstream os;
    EXPECT_TRUE(t.Write(os));
    return os.str();
}

}  // namespace

TEST(RoomAcSetupSections, DefaultsWriteTheirLinesInOrder)
{
    PlotViewSettings v;
    // One table spans two records, userDefined and calculation, so its 65 lines mix keys from both
    // in one fixed order.
    const std::vector<std::string> user = lines(written(PostProcSetupFile::UserDefinedTable(v.userDefined, v.calculation)));
    ASSERT_EQ(user.size(), 65u);
    EXPECT_EQ(user[0], "[RoomAcSettings_bC]\t1");
    // An empty string setting is written as its key and tab with nothing after them, so the line
    // still counts toward the 65.
    EXPECT_EQ(user[31], "[RoomAcSettings_strNoiseMargin]\t");
    EXPECT_EQ(user[35], "[RoomAcSettings_nDirEnergyOpt]\t1");
    EXPECT_EQ(user[40], "[RoomAcSettings_dSourceDist]\t3");
    EXPECT_EQ(user[41], "[RoomAcSettings_dDirEnergyOctCorr0]\t0");
    EXPECT_EQ(user[50], "[RoomAcSettings_DirEnergyCompute_fTemperature]\t20");
    EXPECT_EQ(user[51], "[RoomAcSettings_dMTFNoiseOctCorr0]\t0");
    EXPECT_EQ(user[64], "[RoomAcSettings_dMTFSpeechOctCorr6]\t0");

    const std::vector<std::string> plot = lines(written(PostProcSetupFile::RoomAcPlotTable(v.roomAcPlot)));
    // Each line is the bracketed key, a tab and the value; the list also pins the order of the
    // five lines.
    EXPECT_EQ(plot, (std::vector<std::string>{"[RoomAcPlotType_bDisplaySNR]\t0", "[RoomAcPlotType_nPlotType]\t1",
                                              "[RoomAcPlotType_bDisplaySNRTransparent]\t0",
                                              "[RoomAcPlotType_dDontPlotSNRLimit]\t15",
                                              "[RoomAcPlotType_bDontPlot]\t0"}));
}

TEST(RoomAcSetupSections, TheFixtureReadsToTheWindowsRecords)
{
    // tools/make_setup_fixtures.py: clarity plotted with 'edr' marks, "50&80", an empty noise
    // margin, calibrated strength with its corrections, NR30 as the noise levels.
    std::istringstream in(readAll(fs::path(TAVELO_TEST_DATA) / "setups" / "three_plots.tvq"));
    // The fixture is a whole setup file, so ReadFrom must walk past the other sections to reach
    // the room-acoustics lines.
    PostProcSetupFile file;
    ASSERT_TRUE(file.ReadFrom(in));
    const PlotViewSettings& v = file.view();
    EXPECT_EQ(v.roomAcPlot.plotType, 5);
    EXPECT_TRUE(v.roomAcPlot.displaySnr);
    EXPECT_DOUBLE_EQ(v.roomAcPlot.dontPlotSnrLimit, 12.5);
    EXPECT_FALSE(v.roomAcPlot.displayMark);
    EXPECT_EQ(v.userDefined.clarityEarly, "50&80");
    EXPECT_EQ(v.userDefined.txxLower, "-35");
    // The noise margin is read back as an empty string, not as a default value.
    EXPECT_EQ(v.calculation.noiseFloorMargin, "");
    EXPECT_EQ(v.calculation.microphoneType, 1);
    EXPECT_TRUE(v.calculation.toPopup);
    EXPECT_EQ(v.userDefined.strengthSettings.type, 2);
    EXPECT_FLOAT_EQ(v.userDefined.strengthSettings.temperature, 21.5f);
    EXPECT_EQ(v.userDefined.strengthSettings.calibration.windowType, 2);
    EXPECT_DOUBLE_EQ(v.userDefined.strengthSettings.calibration.octCorr[1], 1.5);
    EXPECT_DOUBLE_EQ(v.userDefined.strengthSettings.calibration.octCorr[8], 93.9);
    EXPECT_DOUBLE_EQ(v.userDefined.speech.noiseOctCorr[0], 48.1);
    EXPECT_DOUBLE_EQ(v.userDefined.speech.noiseOctCorr[6], 22.9);
    EXPECT_EQ(v.userDefined.speech.mtfComp, 1);
    EXPECT_EQ(v.userDefined.speech.speechDBA, "60");
}

TEST(RoomAcSetupSections, AReadingStopsAtTheFirstBadValue)
{
    PlotViewSettings source;
    source.userDefined.clarityEarly = "80";
    source.calculation.noiseFloorMargin = "7.9";
    source.calculation.microphoneType = 3;
    // Writing from a source whose values differ from the target's defaults shows which lines were
    // applied before the stop.
    std::string text = written(PostProcSetupFile::UserDefinedTable(source.userDefined, source.calculation));
    const std::string good = "[RoomAcSettings_nMikeType]\t3";
    ASSERT_NE(text.find(good), std::string::npos);
    // The value "x" cannot be read as a number, so this line is where the read stops.
    text.replace(text.find(good), good.size(), "[RoomAcSettings_nMikeType]\tx");

    PlotViewSettings target;
    std::istringstream in(text);
    // ReadEach counts in done the lines it applied before it stopped.
    size_t done = 0;
    EXPECT_FALSE(PostProcSetupFile::UserDefinedTable(target.userDefined, target.calculation).ReadEach(in, done));
    // The 32 lines before it are applied, the microphone keeps its value.
    EXPECT_EQ(done, 32u);
    EXPECT_EQ(target.userDefined.clarityEarly, "80");
    EXPECT_EQ(target.calculation.noiseFloorMargin, "7.9");
    // The noise margin is user[31] in the default layout and the microphone type follows it at
    // index 32, so done is 32. The target keeps its default microphone type of 0.
    EXPECT_EQ(target.calculation.microphoneType, 0);

    // A plot type outside the parameter list is read as it stands and used as the default.
    std::istringstream plot("[RoomAcPlotType_bDisplaySNR]\t0\n[RoomAcPlotType_nPlotType]\t25\n"
                            "[RoomAcPlotType_bDisplaySNRTransparent]\t0\n[RoomAcPlotType_dDontPlotSNRLimit]\t15\n"
                            "[RoomAcPlotType_bDontPlot]\t0\n");
    RoomAcPlotSettings r;
    ASSERT_TRUE(PostProcSetupFile::RoomAcPlotTable(r).Read(plot));
    // The fallback 1 is the same value the default plot table writes for nPlotType.
    EXPECT_EQ(r.PlotType(), 1);
    EXPECT_FALSE(r.IsSingleValueParameter());
}
