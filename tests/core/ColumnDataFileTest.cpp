// Column-data blocks and multiple-window files read into recording sinks.
#include <gtest/gtest.h>

#include <map>

#include "core/CColumnDataFile.h"
#include "core/ColumnSeriesSink.h"
#include "core/MeasFileTestSupport.h"
#include "platform/PromptService.h"

namespace {

// RecordingSink keeps every callback by curve index so a test can compare whole maps at once.
// BeginCurve only touches points[curve], so a curve that is begun but gets no points still shows
// as an empty entry.
struct RecordingSink : ColumnSeriesSink {
    std::map<int, std::vector<std::pair<double, double>>> points;
    std::map<int, CString> titles;
    void BeginCurve(int curve) override { points[curve]; }
    void AddPoint(int curve, double x, double y) override { points[curve].emplace_back(x, y); }
    void SetCurveTitle(int curve, const CString& title) override { titles[curve] = title; }
};

// Writes the text to data.txt inside the folder meastest::Folder gives for this name, and returns
// that path. Tests that use different names therefore never share a file.
std::string write(const char* name, const std::string& text)
{
    const std::string path = meastest::Folder(name) + "/data.txt";
    meastest::WriteBytes(path, text);
    return path;
}

}  // namespace

TEST(ColumnDataFile, HeaderNamesTheCurvesWhateverTheLineEnds)
{
    // The same content is read with LF and then with CRLF endings. A reader that kept the '\r' on
    // the last field would show "Right\r" in the titles or lose the last column's values.
    for (const char* end : {"\n", "\r\n"}) {
        const std::string nl = end;
        // The header row names the curves after its first, x column. The row for 400 has an empty
        // Left field, so curve 0 gets two points while curve 1 gets three.
        const std::string path = write("columns", "Frequency data" + nl + "f\tLeft\tRight" + nl + "100\t1\t2" + nl +
                                                      "200\t3\t4" + nl + "400\t\t6" + nl);
        CColumnDataFile file;
        file.SetFileName(path.c_str());
        RecordingSink sink;
        ASSERT_TRUE(file.ReadIntoView(&sink, "data"));
        EXPECT_EQ(sink.titles, (std::map<int, CString>{{0, "Left"}, {1, "Right"}}));
        EXPECT_EQ(sink.points[0], (std::vector<std::pair<double, double>>{{100, 1}, {200, 3}}));   // empty field skipped
        // Compared whole: a reader that loses the curve fails here with a message, and the
        // tests after this one still run.
        EXPECT_EQ(sink.points[1], (std::vector<std::pair<double, double>>{{100, 2}, {200, 4}, {400, 6}}));
    }
    // The committed fixture (CRLF) gives the same names.
    CColumnDataFile fixture;
    fixture.SetFileName(TAVELO_TEST_DATA "/core/document/columns.txt");
    RecordingSink sink;
    // The view name passed here differs from the one above, yet the titles still come from the
    // file's header row.
    ASSERT_TRUE(fixture.ReadIntoView(&sink, "x"));
    EXPECT_EQ(sink.titles[1], "Right");
}

TEST(ColumnDataFile, UnnamedCurvesAtMostAHundredAndCorruptLines)
{
    // Builds one row: x = 1 followed by the 150 values 0..149, which offers 150 curves. Only 100
    // are expected back.
    std::string row = "1";
    for (int i = 0; i < 150; ++i)
        row += "\t" + std::to_string(i);
    CColumnDataFile file;
    file.SetFileName(write("wide", row + "\n").c_str());
    RecordingSink sink;
    // With no header row, each title is the view name, a comma and the 1-based curve number: curve
    // 0 gives "...\m\data, 1" and curve 99 gives "...\m\data, 100".
    ASSERT_TRUE(file.ReadIntoView(&sink, "...\\m\\data"));
    EXPECT_EQ(sink.points.size(), 100u);
    EXPECT_EQ(sink.titles[0], "...\\m\\data, 1");
    EXPECT_EQ(sink.titles[99], "...\\m\\data, 100");

    // Records the prompts shown while it exists, so the corrupt-file message can be checked by its
    // text.
    QueuedPrompts prompts;
    // The second line is 2000 characters with no separator. This file must be reported as corrupt.
    file.SetFileName(write("long", "1\t2\n" + std::string(2000, '3') + "\n").c_str());
    RecordingSink other;
    file.ReadIntoView(&other, "d");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The data column file is corrupt.");
    // After the corrupt report the reader has also cleared its file name.
    EXPECT_TRUE(file.GetFileName().IsEmpty());
}

TEST(ColumnDataFile, MultipleWindowsSkipWindowsThatAreNotOpen)
{
    // Each window block gives a [WindowName] and a [PlotNumber], then a header and data rows. The
    // plot number picks which sink in that window's list receives the block.
    const std::string text =
        "[MultipleWindowsVersion]\t1\n"
        "[WindowName]\tClosed\n[PlotNumber]\t0\nx\tGone\n1\t9\n"
        "[WindowName]\tOpen\n[PlotNumber]\t1\nx\tKept\n5\t6\n7\t8\n";
    CColumnDataFile file;
    file.SetFileName(write("multi", text).c_str());
    EXPECT_TRUE(file.IsMultipleWindowsFile());
    RecordingSink plot0, plot1;
    // Only "Open" is listed. The "Closed" block must be passed over even though its plot number 0
    // would map to plot0.
    const std::vector<CColumnDataFile::Window> windows = {{"Open", {&plot0, &plot1}}};
    EXPECT_TRUE(file.ReadMultipleWindows(windows, "d"));
    // plot0 is empty, which shows the row from the Closed block was never delivered.
    EXPECT_TRUE(plot0.points.empty());
    EXPECT_EQ(plot1.titles[0], "Kept");
    EXPECT_EQ(plot1.points[0].size(), 2u);

    // A version of 2 is not accepted; only version 1 marks a multiple-windows file here.
    file.SetFileName(write("notmulti", "[MultipleWindowsVersion]\t2\n").c_str());
    EXPECT_FALSE(file.IsMultipleWindowsFile());
}
