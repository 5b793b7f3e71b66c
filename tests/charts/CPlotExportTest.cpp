// Curve data as text and the export by extension.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakePlotHooks.h"
#include "platform/PromptService.h"

using namespace charts_test;
using mlib::M;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes, so line ends are compared exactly as written.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each fixture has a two-channel measurement for its curves and a folder named after the process
// id in the temp directory. The folder is emptied on creation and removed on destruction.
struct ExportFixture : PlotFixture {
    std::unique_ptr<CMeasurement> m = MakeMeasurement(2, TestGuid());
    fs::path dir = fs::temp_directory_path() / ("tavelo_export_" + std::to_string(::getpid()));
    ExportFixture()
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ExportFixture() { fs::remove_all(dir); }
    void Curve(int channel, const char* title, std::vector<double> x, std::vector<double> y)
    {
        ASSERT_TRUE(Plot().AddCurve(M<double>::fromCol(std::move(x)), M<double>::fromCol(std::move(y)), m.get(), channel,
                                    0, -1));
        // The newest series, the one just added, gets the given title in place of its generated
        // one.
        Plot().Chart().Series(Plot().Chart().SeriesCount() - 1)->title = title;
    }
};

TEST(CurveDataExport, RowsOfTheMergedXInTheCLocale)
{
    // Each run saves the current locale and puts it back at the end, so later tests see the locale
    // they had.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, locale);   // a German locale must not turn the points into commas
        ExportFixture f;
        f.Curve(0, "A", {1, 2}, {10, 20});
        f.Curve(1, "B", {2, 3}, {30, 40.5});
        CString text;
        EXPECT_EQ(f.Plot().GetCurveDataText(text, -1, true, false, "\n", 7, 0), 2);
        // With merged x, the rows are the union of both x lists (1, 2 and 3), and a curve with no
        // point at an x leaves an empty cell. The returned count is the number of curves written.
        EXPECT_EQ(text, "x-axis\tA\tB\n1\t10\t\n2\t20\t30\n3\t\t40.5\n");
        // One x column per curve, and one curve alone.
        EXPECT_EQ(f.Plot().GetCurveDataText(text, -1, true, true, "\r\n", 7, 0), 2);
        // With one x column per curve, each curve's points go side by side, row by row.
        EXPECT_EQ(text, "x-axis\tA\tx-axis\tB\r\n1\t10\t2\t30\r\n2\t20\t3\t40.5\r\n");
        // Curve 1 alone, without the header and with arguments 2 and 1 in place of 7 and 0, is
        // written with two decimals.
        EXPECT_EQ(f.Plot().GetCurveDataText(text, 1, false, false, "\n", 2, 1), 1);
        EXPECT_EQ(text, "2.00\t30.00\n3.00\t40.50\n");
        std::setlocale(LC_ALL, saved.c_str());
    }
}

TEST(CurveDataExport, TitlesCutAndSinglePointsWithoutX)
{
    ExportFixture f;
    f.Curve(0, "0123456789012345678901234567890123456789", {5}, {1});
    f.Curve(1, "B", {5}, {2});
    CString text;
    EXPECT_EQ(f.Plot().GetCurveDataText(text, -1, true, false, "\n", 7, 0), 2);
    // The 40-character title is cut to its first 30 characters, and with only one point per curve
    // no x column is written.
    EXPECT_EQ(text, "012345678901234567890123456789\tB\n1\t2\n");
}

TEST(CurveDataExport, CancelledLongCurveKeepsTheTargetFile)
{
    // A 30001-point curve brings up a length warning before the export.
    ExportFixture f;
    std::vector<double> x(30001), y(30001, 1.0);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i);
    f.Curve(0, "Long", x, y);
    const fs::path target = f.dir / "out.txt";
    std::ofstream(target) << "old contents";
    QueuedPrompts prompts;
    prompts.queue(IDCANCEL);
    // Cancel at the warning ends the export with an error prompt and leaves the target file's old
    // contents.
    EXPECT_FALSE(f.Plot().ExportToTextFile(CString(target.string()), CDataExportOptions()));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    // The question names the curve by the title the legend shows, not by the series' internal key.
    EXPECT_EQ(prompts.asked()[0].text, "The curve Long has a length of 30001 points. This may make copying of data "
                                       "very slow, click CANCEL to cancel the operation.");
    EXPECT_EQ(prompts.asked()[1].text, "Error with exporting to text-file.  Perhaps the file is in use by another "
                                       "application, or there were no data to export.");
    EXPECT_EQ(ReadAll(target), "old contents");
    // OK goes on and writes every row.
    prompts.queue(IDOK);
    // After OK, the export overwrites the file, starting with the header and the x 0 row.
    EXPECT_TRUE(f.Plot().ExportToTextFile(CString(target.string()), CDataExportOptions()));
    EXPECT_EQ(ReadAll(target).substr(0, 14), "x-axis\tLong\n0\t");
}

TEST(CurveDataExport, ChartFilesGoStraightToThePathAndOtherExtensionsAreRefused)
{
    ExportFixture f;
    f.Curve(0, "A", {1, 2}, {10, 20});
    const fs::path cwd = fs::current_path();
    // Working inside the test folder means that a file written to a relative path would also show
    // up in the listing below.
    fs::current_path(f.dir);
    EXPECT_TRUE(f.Plot().ExportToTextFile(CString((f.dir / "c.TTX").string()), CDataExportOptions()));
    EXPECT_TRUE(f.Plot().ExportToTextFile(CString((f.dir / "c.tee").string()), CDataExportOptions()));
    EXPECT_FALSE(f.Plot().ExportToTextFile(CString((f.dir / "c.xyz").string()), CDataExportOptions()));
    fs::current_path(cwd);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(f.dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the .TTX and .tee files exist: the refused .xyz export wrote nothing, and the
    // upper-case extension is accepted.
    EXPECT_EQ(names, (std::vector<std::string>{"c.TTX", "c.tee"}));
    // The .TTX file starts with the chart file header, not with text rows.
    EXPECT_EQ(ReadAll(f.dir / "c.TTX").substr(0, 13), "TaveloChart 1");
}

}  // namespace
