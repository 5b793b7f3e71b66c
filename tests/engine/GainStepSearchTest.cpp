// The gain-step search on synthetic recordings: a loop whose gain is the slider position over
// 65535 (the virtual mixer's volume law), recorded at 24 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/CGainStepSearch.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One block of a 1 kHz sine (whole periods at 48 kHz) at half of 24-bit full scale times the
// gain, in whole sample values.
std::vector<double> block(double gain)
{
    // 4800 samples at 48 kHz hold 100 periods of 1 kHz, so two blocks at the same gain have the
    // same level.
    std::vector<double> x(4800);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::round(0.5 * 8388607.0 * gain * std::sin(2 * kPi * 1000.0 * static_cast<double>(i) / 48000.0));
    return x;
}

// Runs a search from the top until it ends; returns the number of blocks fed.
int runSearch(CGainStepSearch& s, int start, int other, int* warnings = nullptr)
{
    // Reset first, so a reused search object starts from empty tables;
    // ResetEmptiesTheTablesOfALongerSearch depends on this.
    s.Reset();
    int P = start, blocks = 0;
    // The cap of 100000 blocks ends the loop even if the search never reports goOn as false.
    for (; blocks < 100000; ++blocks) {
        // The block is rebuilt from P on each pass, so the recorded gain always follows the
        // position last handed to ProcessBlock.
        const std::vector<double> x = block(P / 65535.0);
        const CGainStepSearch::BlockResult r = s.ProcessBlock(x.data(), static_cast<int>(x.size()), P, other);
        // Warnings are counted only when the caller passes a counter.
        if (warnings && r.warnDiverging)
            ++*warnings;
        if (!r.goOn)
            break;
    }
    return blocks;
}

}  // namespace

// Under this law a position p has the gain 20 log10(p / 65535) dB. For example, p = 32768 gives
// about -6.02 dB. The first row is the start position taken as the 0 dB reference.
TEST(GainStepSearch, VirtualVolumeLawGivesTwentyLogOfThePosition)
{
    CGainStepSearch s;
    runSearch(s, 65535, 50000);
    std::vector<double> positions, gains;
    ASSERT_TRUE(s.BuildTable(positions, gains));
    ASSERT_GT(positions.size(), 10u);
    EXPECT_EQ(positions.front(), 65535.0);
    EXPECT_EQ(gains.front(), 0.0);
    // Both columns must fall strictly from row to row: no repeated position and no level that
    // stays or rises.
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_LT(positions[i], positions[i - 1]);
        EXPECT_LT(gains[i], gains[i - 1]);
        // Rows below position 100 are not held to the 0.05 dB tolerance.
        if (positions[i] >= 100) {
            EXPECT_NEAR(gains[i], 20 * std::log10(positions[i] / 65535.0), 0.05) << positions[i];
        }
    }
}

TEST(GainStepSearch, ResetEmptiesTheTablesOfALongerSearch)
{
    CGainStepSearch s;
    runSearch(s, 65535, 50000);
    // The row count of a search from the top is the yardstick for the shorter search that follows.
    const size_t longer = s.Levels().size();
    // This second search starts at 2000 on the same object, so any row kept from the first search
    // would break both the count and the bound below.
    runSearch(s, 2000, 50000);
    EXPECT_LT(s.Levels().size(), longer);
    std::vector<double> positions, gains;
    ASSERT_TRUE(s.BuildTable(positions, gains));
    EXPECT_EQ(positions.front(), 2000.0);
    for (double p : positions)
        EXPECT_LE(p, 2000.0);
}

TEST(GainStepSearch, FewerThanThreeStepsGiveNoTable)
{
    CGainStepSearch s;
    // Starting at 70 leaves the search so little room that it ends with fewer than three steps,
    // and BuildTable then refuses.
    runSearch(s, 70, 50000);
    EXPECT_LT(s.Steps(), 3);
    std::vector<double> positions, gains;
    EXPECT_FALSE(s.BuildTable(positions, gains));
}

TEST(GainStepSearch, DivergingLevelsWarnOncePerSearch)
{
    // Levels that wander by 0.06 dB from block to block never settle.
    CGainStepSearch s;
    s.Reset();
    int P = 65535, warnings = 0;
    for (int i = 0; i < 200; ++i) {
        // Block 0 sets the 0 dB reference. After that the drop alternates: i = 1 gives -1.06 dB, i
        // = 2 gives -1.00 dB, and so on. The level never settles, whatever position the search
        // asks for.
        const double drop = (i == 0) ? 0.0 : -1.0 - 0.06 * (i % 2);
        // A drop of -1.06 dB is a gain of about 0.885 on the sine.
        const std::vector<double> x = block(std::pow(10.0, drop / 20.0));
        const CGainStepSearch::BlockResult r = s.ProcessBlock(x.data(), static_cast<int>(x.size()), P, 50000);
        warnings += r.warnDiverging ? 1 : 0;
    }
    // Across 200 diverging blocks the warning is raised on exactly one block.
    EXPECT_EQ(warnings, 1);
    // The next search may warn again.
    s.Reset();
    // P goes back to the top, so the second search is fed exactly like the first.
    P = 65535;
    for (int i = 0; i < 200; ++i) {
        const double drop = (i == 0) ? 0.0 : -1.0 - 0.06 * (i % 2);
        const std::vector<double> x = block(std::pow(10.0, drop / 20.0));
        warnings += s.ProcessBlock(x.data(), static_cast<int>(x.size()), P, 50000).warnDiverging ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2);
}

TEST(GainStepSearch, FileNameAndContents)
{
    // The colon, slash and backslash each become a space, so "USB: Card" keeps two spaces. The
    // non-empty parts are joined with underscores.
    EXPECT_EQ(CGainStepSearch::FileName("USB: Card/2\\x", "Mic", "13Dec2026").str(), "USB  Card 2 x_Mic_13Dec2026");
    // An empty second part is dropped together with its underscore.
    EXPECT_EQ(CGainStepSearch::FileName("Loop", "", "13Dec2026").str(), "Loop_13Dec2026");
    EXPECT_EQ(CGainStepSearch::InputTitle("Loop", "Line", "d").str(),
              "Tavelo mixer calibration for input Device: Loop ,Input Line: Line - d");

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavelo_gainstep_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.mxi").string();
    CString message;
    // The title takes the first line, then each row is written as position, tab, dB value, with no
    // trailing zeros such as -0.25.
    ASSERT_TRUE(CGainStepSearch::WriteGainStepFile(path, "T", {65535, 63675, 100}, {0, -0.25, -56.3292}, message));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "T\n65535\t0\n63675\t-0.25\n100\t-56.3292\n");
    EXPECT_TRUE(message.IsEmpty());
    // With two positions and one dB value, the call still returns true and reports the mismatch
    // only through message.
    ASSERT_TRUE(CGainStepSearch::WriteGainStepFile(path, "T", {1, 2}, {0}, message));
    EXPECT_EQ(message.str(), "Internal error. Length of index and dB-value is not equal");
    std::filesystem::remove_all(dir);
}
