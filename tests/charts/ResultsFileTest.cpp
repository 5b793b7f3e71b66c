// The results file every measurement appends its curves to: header and blocks byte for byte,
// windows matched to the header in any order, and a refused or cut-short append leaving the
// file's bytes as they were.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakePlotHooks.h"
#include "charts/ResultsFile.h"

using namespace charts_test;
using mlib::M;
namespace fs = std::filesystem;

namespace {

// Binary mode and the whole buffer, so the comparison covers every byte, "\n" included.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Window "A" with two plots, "B" with one, each plot one curve.
struct TwoWindows {
    FakePlotHooks hooks;
    CPlotCollection plotsA{nullptr, &hooks};
    CPlotCollection plotsB{nullptr, &hooks};
    std::unique_ptr<CMeasurement> m = MakeMeasurement(1, TestGuid());
    std::string path;
    TwoWindows()
    {
        hooks.collection = &plotsA;
        // Named by process id, so test processes running side by side use separate files. It is
        // removed first, so each fixture starts with no file.
        path = (fs::temp_directory_path() / ("tavelo-results-" + std::to_string(::getpid()) + ".txt")).string();
        fs::remove(path);
        // A0 has two points, A1 one point and B0 two, matching the counts 2 and 1 in kHeader.
        curve(*plotsA.GetPlot(0), {1, 2}, {10, 20});
        curve(*plotsA.GetPlot(1), {100}, {0.5});
        curve(*plotsB.GetPlot(0), {1, 3}, {-1, -3});
    }
    ~TwoWindows() { fs::remove(path); }
    void curve(CPlot& plot, std::vector<double> x, std::vector<double> y)
    {
        plot.SetPlotInfo(CPlotInfo::Template(4), false);
        // In this void helper a failed ASSERT_TRUE returns from the helper only; the test goes on.
        ASSERT_TRUE(plot.AddCurve(M<double>::fromCol(std::move(x)), M<double>::fromCol(std::move(y)), m.get(), 0, 0, -1));
    }
    std::vector<ResultsWindow> windows()
    {
        // Windows and their plots in the order in which the blocks are written.
        return {{"A", {plotsA.GetPlot(0), plotsA.GetPlot(1)}}, {"B", {plotsB.GetPlot(0)}}};
    }
};

// Version 1 and the window count, then each window's name followed by its plot count.
const char* const kHeader = "[Version]\t1\n[WindowsCount]\t2\n[WindowName]\tA\n[PlotCount]\t2\n"
                            "[WindowName]\tB\n[PlotCount]\t1\n";
// A one-point curve has no x column.
const char* const kBlock = "[WindowName]\tA\n[PlotNumber]\t0\n1\t10\n2\t20\n[PlotNumber]\t1\n0.5\n"
                           "[WindowName]\tB\n[PlotNumber]\t0\n1\t-1\n3\t-3\n";

}  // namespace

TEST(ResultsFile, AMissingFileGetsItsHeaderAndEachMeasurementABlock)
{
    TwoWindows w;
    ASSERT_TRUE(ResultsFile::AppendResultsToFile(w.path, w.windows(), 7, 0));
    EXPECT_EQ(readAll(w.path), std::string(kHeader) + kBlock);
    // The second append writes no header again and adds only a block.
    ASSERT_TRUE(ResultsFile::AppendResultsToFile(w.path, w.windows(), 7, 0));
    EXPECT_EQ(readAll(w.path), std::string(kHeader) + kBlock + kBlock);

    std::vector<ResultsFile::Entry> entries;
    ASSERT_TRUE(ResultsFile::ReadResultsFile(w.path, entries));
    // The header's windows with their plot counts, in file order.
    EXPECT_EQ(entries, (std::vector<ResultsFile::Entry>{{"A", 2}, {"B", 1}}));
}

TEST(ResultsFile, WindowsMatchTheHeaderInAnyOrderAndBlocksFollowTheWindows)
{
    TwoWindows w;
    // Names with blanks read whole.
    const std::string header = "[Version]\t1\n[WindowsCount]\t2\n[WindowName]\tB\n[PlotCount]\t1\n"
                               "[WindowName]\tA\n[PlotCount]\t2\n";
    // The header lists B before A, yet the append succeeds and its block keeps the windows' order,
    // A then B.
    std::ofstream(w.path, std::ios::binary) << header;
    ASSERT_TRUE(ResultsFile::AppendResultsToFile(w.path, w.windows(), 7, 0));
    EXPECT_EQ(readAll(w.path), header + kBlock);

    std::vector<ResultsFile::Entry> entries;
    std::ofstream(w.path, std::ios::binary) << "[Version]\t1\n[WindowsCount]\t1\n[WindowName]\tRoom 1 left\n[PlotCount]\t3\n";
    ASSERT_TRUE(ResultsFile::ReadResultsFile(w.path, entries));
    EXPECT_EQ(entries, (std::vector<ResultsFile::Entry>{{"Room 1 left", 3}}));
}

TEST(ResultsFile, AnAppendThatIsRefusedOrCutShortKeepsTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::string before;
        // The case count is applied by resize below, after C is added: 1 drops B, 2 keeps A and B,
        // 3 keeps A, B and C.
        int windows;   // how many of A, B and a third window "C" are open
    } cases[] = {
        {"a third window opened", std::string(kHeader) + kBlock, 3},
        {"a window closed", std::string(kHeader), 1},
        {"a header of no windows", "[Version]\t1\n[WindowsCount]\t0\n", 2},
        {"not a results file", "hello\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoWindows w;
        std::ofstream(w.path, std::ios::binary) << c.before;
        std::vector<ResultsWindow> windows = w.windows();
        // C has no plots and is not in any header.
        if (c.windows == 3)
            windows.push_back({"C", {}});
        windows.resize(static_cast<size_t>(c.windows));
        EXPECT_FALSE(ResultsFile::AppendResultsToFile(w.path, windows, 7, 0));
        // In every refused case the file's bytes stay the same, including a file that is not a
        // results file at all.
        EXPECT_EQ(readAll(w.path), c.before);
    }

    // A file size limit stops the block half way: the file is cut back to its header.
    TwoWindows w;
    // Writes the header alone, since the cut-back file equals kHeader.
    ASSERT_TRUE(ResultsFile::WriteResultsFile(w.path, w.windows()));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // test process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The header plus 20 bytes, fewer than kBlock holds, so the append fails part way through the
    // block.
    small.rlim_cur = std::strlen(kHeader) + 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool appended = ResultsFile::AppendResultsToFile(w.path, w.windows(), 7, 0);
    // The limit and the signal handler are restored before the checks and before the fixture's
    // destructor removes the file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(appended);
    EXPECT_EQ(readAll(w.path), kHeader);
}
