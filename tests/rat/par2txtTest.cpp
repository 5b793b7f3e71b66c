// The room-acoustic result table as a text file: the exact bytes, and files that cannot be
// written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mlib/MatrixError.h"
#include "FileBytes.h"
#include "mlib/Text.h"
#include "platform/StoredPath.h"
#include "rat/par2txt.h"

using mlib::M;
using mlib::NaN;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh, empty folder, so that counts of directory entries later in the test see
// only what par2txt left.
fs::path scratch(const std::string& name)
{
    const fs::path dir = fs::path(TAVELO_TEST_SCRATCH) / "par2txt" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Builds a 1-based matrix from row vectors; the column count is taken from the first row.
M<double> rows(std::vector<std::vector<double>> r)
{
    M<double> m(static_cast<int>(r.size()), static_cast<int>(r[0].size()));
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t k = 0; k < r[i].size(); ++k)
            m(static_cast<int>(i + 1), static_cast<int>(k + 1)) = r[i][k];
    return m;
}

// Fills one column of the four-row table: label, values, print attributes {decimals, 30}, and an
// optional extra block (the trace for r[m], the modulation frequencies for MTF).
void setColumn(M<M<double>>& pars, int c, const char* label, M<double> values, double decimals, M<double> extra = {})
{
    pars(1, c) = mlib::TM(label);
    pars(2, c) = std::move(values);
    pars(3, c) = M<double>::fromRow({decimals, 30});
    pars(4, c) = std::move(extra);
}

// Three bands; two rows of signal-to-noise ratio; NaN and infinities; 0 and 3 decimals; an MTF
// block and a relabelled "MTFr" block.
M<M<double>> table()
{
    M<M<double>> pars(4, 8);
    // The extra block of r[m] is a trace of five numbers, two of them NaN.
    setColumn(pars, 1, "r[m]", M<double>(7.154), 1, M<double>::fromRow({48000, 1000, 47999, NaN, NaN}));
    setColumn(pars, 2, "F[Hz]", M<double>::fromRow({62.5, 125, 250}), 0);
    setColumn(pars, 3, "snr[dB]", rows({{40.26, 38, mlib::Inf}, {NaN, 35.5, 30}}), 1);
    setColumn(pars, 4, "T30[s]", M<double>::fromRow({NaN, 1.234, 0.9876}), 2);
    setColumn(pars, 5, "Tc[ms]", M<double>::fromRow({73.4, 72.6, 10.2}), 0);
    setColumn(pars, 6, "corr", M<double>::fromRow({-0.99871, -mlib::Inf, -1}), 3);
    setColumn(pars, 7, "MTF", rows({{NaN, 0.95, 0.9}, {NaN, 0.9, 0.85}, {NaN, 0.8999, 0.8}}), 3,
              M<double>::fromCol({0.63, 0.8, 1}));
    setColumn(pars, 8, "MTFr", rows({{0.5, 0.4, 0.3}, {0.2, 0.1, 0}}), 3, M<double>::fromCol({0.63, 0.8}));
    return pars;
}

// In the expected bytes r[m] moves to the last line, 62.5 Hz rounds to 63 at 0 decimals, and NaN,
// Inf and -Inf all become empty cells. A second row of a column starts with an empty label, and
// MTF is a heading line followed by one row per modulation frequency, labelled with two decimals
// and "Hz". MTFr carries frequencies too, yet prints as an ordinary two-row column.
const char* const kExpected =
    "Room 1, seat 5\n"
    "F[Hz]\t63\t125\t250\n"
    "snr[dB]\t40.3\t38.0\t\n"
    "\t\t35.5\t30.0\n"
    "T30[s]\t\t1.23\t0.99\n"
    "Tc[ms]\t73\t73\t10\n"
    "corr\t-0.999\t\t-1.000\n"
    "MTF\n"
    "0.63Hz\t\t0.950\t0.900\n"
    "0.80Hz\t\t0.900\t0.850\n"
    "1.00Hz\t\t0.900\t0.800\n"
    "MTFr\t0.500\t0.400\t0.300\n"
    "\t0.200\t0.100\t0.000\n"
    "r[m]\t7.15\n";

TEST(par2txt, WritesTheTableByteForByte)
{
    const fs::path file = scratch("bytes") / "room.txt";
    const M<double> ret = par2txt(table(), mlib::TM("Room 1, seat 5"), mlib::TM(file.string()));
    // An empty return marks success; failures come as MatrixError.
    EXPECT_TRUE(ret.isempty());
    EXPECT_EQ(readAll(file), kExpected);
    EXPECT_EQ(mlib::errstack::depth(), 0);
}

TEST(par2txt, BasicColumnsOnlyAndNoDistance)
{
    M<M<double>> pars(4, 3);
    setColumn(pars, 1, "r[m]", M<double>(NaN), 1);
    setColumn(pars, 2, "F[Hz]", M<double>(0.0), 0);
    setColumn(pars, 3, "snr[dB]", M<double>(52.04), 1);
    const fs::path file = scratch("basic") / "bb.txt";
    par2txt(pars, mlib::TM("ir"), mlib::TM(file.string()));
    EXPECT_EQ(readAll(file), "ir\nF[Hz]\t0\nsnr[dB]\t52.0\nr[m]\t\n");
}

TEST(par2txt, ReplacesAnExistingFileWhole)
{
    const fs::path file = scratch("replace") / "room.txt";
    // A longer file already at that name: any leftover tail after the table would show in the
    // comparison.
    std::ofstream(file) << std::string(5000, 'x');   // longer than the table
    par2txt(table(), mlib::TM("Room 1, seat 5"), mlib::TM(file.string()));
    EXPECT_EQ(readAll(file), kExpected);
    // Exactly one entry is left in the folder, so no temporary or backup file remains beside the
    // table.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(par2txt, AFileThatCannotBeWrittenIsReportedAndNothingIsWritten)
{
    const fs::path dir = scratch("fail");
    // A folder that does not exist.
    const fs::path missing = dir / "no such folder" / "room.txt";
    EXPECT_THROW(par2txt(table(), mlib::TM("x"), mlib::TM(missing.string())), mlib::MatrixError);
    // The missing folder is not created on the way to the error.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    // A name taken by a folder: the folder stays as it was, no temporary is left behind.
    const fs::path taken = dir / "taken.txt";
    fs::create_directories(taken / "inside");
    try {
        par2txt(table(), mlib::TM("x"), mlib::TM(taken.string()));
        ADD_FAILURE() << "no error";
    } catch (const mlib::MatrixError& e) {
        // The error message must name the path that failed.
        EXPECT_NE(std::string(e.what()).find(taken.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    // Only the "taken.txt" folder remains in the scratch folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(mlib::errstack::depth(), 0);
}

TEST(par2txt, LongPathsAreWrittenWhereTheyName)
{
    // Beyond 260 characters: written at exactly that path, not at a shortened one.
    fs::path dir = scratch("long");
    // Appends 40-character components until the folder path alone reaches 300 characters.
    while (dir.string().size() < 300)
        dir /= std::string(40, 'd');
    fs::create_directories(dir);
    const fs::path file = dir / (std::string(60, 'n') + ".txt");
    ASSERT_GT(file.string().size(), 260u);
    par2txt(table(), mlib::TM("Room 1, seat 5"), mlib::TM(file.string()));
    EXPECT_EQ(readAll(file), kExpected);
}

TEST(par2txt, SetupsFolderMacroIsExpanded)
{
    const fs::path root = scratch("setups");
    // The provider returns the root with a trailing slash, and the macro path uses a backslash;
    // both must resolve to root/results.txt. The provider is cleared afterwards so later tests see
    // no setups root.
    StoredPath::SetSetupsRootProvider([root] { return root.string() + "/"; });
    par2txt(table(), mlib::TM("Room 1, seat 5"), mlib::TM("$(Setups)\\results.txt"));
    StoredPath::SetSetupsRootProvider({});
    EXPECT_EQ(readAll(root / "results.txt"), kExpected);
}

}  // namespace
