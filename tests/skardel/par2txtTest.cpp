// The results file: layout, number formats, empty cells, and whole-or-nothing writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticResponse.h"
#include "mlib/M.h"
#include "skardel/par2txt.h"

using mlib::M;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder, plus helpers that build a two-row parameter table, write
// it through par2txt and read the written bytes back.
class SkardelPar2txt : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(TAVELO_TEST_SCRATCH) / "par2txt" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing the folder first removes files left by an earlier run of the same test, so
        // filesInDir counts only what this test produced.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // A table from label/value pairs, column 1 first.
    static M<M<double>> table(const std::vector<std::pair<const char*, M<double>>>& columns)
    {
        // Row 1 holds each column's label and row 2 its values. The expected texts show F(Hz)
        // first and r(m) last, whatever order the columns are given in here.
        M<M<double>> pars(2, static_cast<int>(columns.size()));
        for (size_t k = 0; k < columns.size(); ++k) {
            pars(1, static_cast<int>(k + 1)) = mlib::TM(columns[k].first);
            pars(2, static_cast<int>(k + 1)) = columns[k].second;
        }
        return pars;
    }

    // Passes 48000 as the sample rate and "room 1", which the expected texts show as the file's
    // first line. Without a status pointer, any status other than 0 fails the test; with one, the
    // caller checks the status itself.
    std::string write(const M<M<double>>& pars, const char* name = "out.txt", double* status = nullptr)
    {
        const std::string path = (dir_ / name).string();
        const double s = skardel::par2txt(pars, M<double>(48000.0), mlib::TM("room 1"), mlib::TM(path)).scalar();
        if (status)
            *status = s;
        else
            EXPECT_EQ(s, 0.0);
        // Reading in binary mode keeps the bytes as written, so the comparisons with "\n" see the
        // real line endings.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    size_t filesInDir() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

}  // namespace

TEST_F(SkardelPar2txt, DistanceAndFrequenciesOnly)
{
    const std::string text = write(table({{"r(m)", M<double>(7.154)}, {"F(Hz)", M<double>::fromRow({62.5, 125})}}));
    // 7.154 is written as 7.15, with two decimals. Frequencies are written without decimals, so
    // 62.5 appears as 63.
    EXPECT_EQ(text, "room 1\nF(Hz)\t63\t125\nr(m)\t7.15\n");
}

TEST_F(SkardelPar2txt, ValuesRowsAndEmptyCells)
{
    const std::string text = write(table({
        {"r(m)", M<double>(mlib::NaN)},
        {"F(Hz)", M<double>::fromRow({500, 1000, 2000})},
        {"SNR(dB)", M<double>::fromData(2, 3, {60.004, 1e3, 58.5, mlib::NaN, 3.14159, mlib::Inf})},
        {"T30(s)", M<double>::fromRow({1.0, mlib::NaN, -mlib::Inf})},
        {"STI", M<double>(0.5849)},
    }));
    // The 2x3 SNR matrix, filled column by column, gives two lines; the second has an empty label.
    // NaN, Inf and -Inf become empty cells, and the scalar NaN for r(m) leaves one empty field
    // after the tab.
    EXPECT_EQ(text,
              "room 1\n"
              "F(Hz)\t500\t1000\t2000\n"
              "SNR(dB)\t60.00\t58.50\t3.14\n"
              "\t1000.00\t\t\n"
              "T30(s)\t1.00\t\t\n"
              "STI\t0.58\n"
              "r(m)\t\n");
}

TEST_F(SkardelPar2txt, ReplacesAnExistingFile)
{
    const auto pars = table({{"r(m)", M<double>(1.0)}, {"F(Hz)", M<double>(1000.0)}});
    {
        std::ofstream old(dir_ / "out.txt");
        old << "an older and much longer file\nwith two lines\n";
    }
    EXPECT_EQ(write(pars), "room 1\nF(Hz)\t1000\nr(m)\t1.00\n");
    EXPECT_EQ(filesInDir(), 1u);   // no temporary file left behind
}

TEST_F(SkardelPar2txt, FileThatCannotBeWrittenIsReportedAndNothingChanges)
{
    const auto pars = table({{"r(m)", M<double>(1.0)}, {"F(Hz)", M<double>(1000.0)}});
    double status = 0.0;
    // The parent folder does not exist, so par2txt returns -1 and must not create that folder.
    write(pars, "missing-folder/out.txt", &status);
    EXPECT_EQ(status, -1.0);
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));

    // A folder of that name stays a folder, and no temporary file is left beside it.
    fs::create_directories(dir_ / "taken" / "inner");
    const std::string taken = (dir_ / "taken").string();
    // A path naming an existing directory also gives -1. A count of 1 means only the folder
    // "taken" is in the scratch folder.
    EXPECT_EQ(skardel::par2txt(pars, M<double>(48000.0), mlib::TM("x"), mlib::TM(taken)).scalar(), -1.0);
    EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inner"));
    EXPECT_EQ(filesInDir(), 1u);
}
