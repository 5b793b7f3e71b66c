// Chart files: everything the model holds comes back, byte for byte when saved again; bad files
// change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "chart/ChartFile.h"
#include "chart/ChartModel.h"
#include "mlib/CommaLocale.h"

namespace {

// A chart with every kind of series and each part the plots set.
void Fill(ChartModel& m)
{
    // Every setting gets a value other than the default, so a field that the writer or the reader
    // drops would change the rewritten text.
    m.panel.color = 0x123456;
    m.panel.gradientVisible = true;
    m.panel.picturePath = "C:\\pics\\logo.bmp";
    m.wallColor[2] = 0xEEEEEE;
    m.legend.checkBoxes = false;
    m.view3D.rotation = 300;
    m.flags["Printer.24"] = 2;
    // An empty middle line and a tab inside a line test how text lines are separated and escaped.
    m.TextBlock(22)->lines = {"Frequency response", "", "tab\there"};
    m.TextBlock(10)->lines = {"Level [dB]"};
    ChartAxis& b = *m.Axis(ChartAxis::Bottom);
    b.title = "Frequency [Hz]";
    b.logarithmic = true;
    b.automatic = false;
    b.minimum = 20;
    b.maximum = 20000;
    b.flags["31"] = 0;
    m.Axis(ChartAxis::Left)->gridPen.style = 1;
    // Eleven series kinds whose indices 0-10 follow this order, so series 5 is kind 7 and series 8
    // is kind 29, as the reading test expects.
    const int kinds[] = {0, 1, 3, 4, 6, 7, 13, 14, 29, 30, 33};
    for (int kind : kinds) {
        ChartSeries& s = *m.Series(m.AddSeries(kind));
        s.name = CString::Formatted("C%dMain_ABC1", kind);
        // Quotes and a backslash in every title must survive escaping.
        s.title = "Ch. 1 \"quoted\" / back\\slash";
        s.color = 0x0000FF + kind;
        s.active = kind % 2 == 0;
        s.valueFormat = "0.000";
        s.flags["30.1013"] = 4;
        if (kind == 7) {
            s.shapeStyle = 3;
            s.shapeX0 = 100;
            s.shapeX1 = 1000;
            s.shapeY0 = s.shapeY1 = -3.5;
        } else if (kind == 13 || kind == 29 || kind == 30 || kind == 33) {
            // These kinds take x, y, z points; 1e-300 and -1000000.1 check that values are written
            // with enough digits to read back exactly.
            s.AddXYZ(1, 2, 3, "a");
            s.AddXYZ(0.1, -1000000.1, 1e-300);
        } else {
            // A labelled null point sits between two values, and 1/3 and 1e300 need full precision
            // to compare equal after reading.
            s.AddXY(0.1, -1000000.1);
            s.AddNullXY(2, 0, "gap");
            s.AddXY(1.0 / 3.0, 1e300, "third");
        }
    }
    // Tools are numbered in the order they are added: 0 the cursor, 1 the annotation with a
    // carriage return in its text, 2 the picture.
    const int cursor = m.AddTool(ChartTool::Cursor);
    m.Tool(cursor)->series = 2;
    m.Tool(cursor)->x = 1000.5;
    m.Tool(cursor)->followMouse = true;
    m.Tool(m.AddTool(ChartTool::Annotation))->text = "x=1\ry=2";
    m.Tool(m.AddTool(ChartTool::Picture))->picturePath = "pass.bmp";
}

TEST(ChartFile, EverythingComesBackAndSavesToTheSameBytes)
{
    // Runs once in the default locale and once with a comma decimal separator active, so writing
    // and reading numbers must not depend on the locale; the optional destroys the locale object
    // at the end of each pass.
    for (bool comma : {false, true}) {
        std::optional<CommaLocale> locale;
        if (comma) {
            locale.emplace();
            EXPECT_TRUE(locale->active());
        }
        ChartModel a;
        Fill(a);
        const std::string text = ChartFile::Write(a, true);
        // rfind at position 0 tests that the text starts with the version header.
        ASSERT_EQ(text.rfind("TaveloChart 1\n", 0), 0u);
        ChartModel b;
        ASSERT_TRUE(ChartFile::Read(b, text));
        // A second write of the read model must equal the first byte for byte, which catches any
        // field lost or reformatted on the way.
        EXPECT_EQ(ChartFile::Write(b, true), text) << comma;
        ASSERT_EQ(b.SeriesCount(), 11);
        const ChartSeries& line = *b.Series(0);
        EXPECT_EQ(line.XValue(0), 0.1);
        EXPECT_EQ(line.YValue(0), -1000000.1);
        EXPECT_TRUE(line.IsNull(1));
        EXPECT_EQ(line.Label(1), "gap");
        EXPECT_EQ(line.XValue(2), 1.0 / 3.0);
        EXPECT_EQ(line.title, "Ch. 1 \"quoted\" / back\\slash");
        EXPECT_EQ(b.Series(8)->ZValue(0), 3);
        EXPECT_EQ(b.Series(8)->ZValue(1), 1e-300);
        EXPECT_EQ(b.Series(5)->shapeY0, -3.5);
        EXPECT_EQ(b.Series(3)->flags.at("30.1013"), 4);
        EXPECT_EQ(b.TextBlock(22)->lines, a.TextBlock(22)->lines);
        EXPECT_TRUE(b.Axis(ChartAxis::Bottom)->logarithmic);
        EXPECT_EQ(b.Axis(ChartAxis::Bottom)->title, "Frequency [Hz]");
        EXPECT_EQ(b.Tool(0)->x, 1000.5);
        EXPECT_EQ(b.Tool(1)->text, "x=1\ry=2");
        EXPECT_EQ(b.panel.picturePath, "C:\\pics\\logo.bmp");
        EXPECT_EQ(b.flags.at("Printer.24"), 2);
    }
}

TEST(ChartFile, WithoutDataKeepsTheLookOnly)
{
    ChartModel a;
    Fill(a);
    ChartModel b;
    // Writing without data keeps all eleven series and their look, but none of their points.
    ASSERT_TRUE(ChartFile::Read(b, ChartFile::Write(a, false)));
    ASSERT_EQ(b.SeriesCount(), 11);
    EXPECT_EQ(b.Series(0)->Count(), 0);
    EXPECT_EQ(b.Series(0)->color, a.Series(0)->color);
}

TEST(ChartFile, BadFilesChangeNothing)
{
    ChartModel source;
    Fill(source);
    const std::string good = ChartFile::Write(source, true);
    // Removes the first point line with its newline, so the announced count is one higher than the
    // points present.
    const size_t firstPoint = good.find("[P]");
    std::string missingPoint = good;
    missingPoint.erase(firstPoint, good.find('\n', firstPoint) - firstPoint + 1);
    std::string garbled = good;
    // 18 characters are exactly "[Axis4.Minimum]", the tab and "20", so the minimum becomes "2x".
    garbled.replace(good.find("[Axis4.Minimum]\t20"), 18, "[Axis4.Minimum]\t2x");
    std::string extraSeries = good;
    // 11 characters replace "[Series]\t11", so the file announces one series more than it holds.
    extraSeries.replace(good.find("[Series]\t11"), 11, "[Series]\t12");
    // Text line counts above the fields present: once they were padded up to, so a 26-byte line
    // asked for 200 million lines (and one past 2^31 wrapped).
    std::string hugeLines = good;
    hugeLines.insert(good.find("[Series]"), "[Text10.Lines]\t200000000\t\n");
    std::string wrappedLines = good;
    // 4294967298 is 2^32 + 2, which cut to 32 bits would match the two fields that follow.
    wrappedLines.insert(good.find("[Series]"), "[Text10.Lines]\t4294967298\ta\tb\n");
    std::string twoMissing = good;
    twoMissing.insert(good.find("[Series]"), "[Text10.Lines]\t3\ta\t\n");
    const std::string cases[] = {
        good.substr(0, good.size() / 2),              // truncated
        good.substr(0, good.rfind("[End]")),          // no end mark
        missingPoint,                                 // fewer points than announced
        garbled,                                      // a number that is not one
        extraSeries,                                  // a count that does not match
        hugeLines,
        wrappedLines,
        twoMissing,                                   // only one empty last line can be left off
        "TaveloChart 2\n[End]\t1\n",                  // a newer version
        "Something else\n",
        "",
    };
    for (const std::string& text : cases) {
        const auto start = std::chrono::steady_clock::now();
        ChartModel m;
        // The model is filled before each read, so the checks below show that a failed read leaves
        // it as it was.
        m.Series(m.AddSeries(0))->name = "keep";
        m.Axis(ChartAxis::Left)->title = "Level";
        EXPECT_FALSE(ChartFile::Read(m, text)) << text.substr(0, 40);
        // The one-second limit catches a reader that allocates or loops over an announced count
        // instead of the fields present.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        ASSERT_EQ(m.SeriesCount(), 1);
        EXPECT_EQ(m.Series(0)->name, "keep");
        EXPECT_EQ(m.Axis(ChartAxis::Left)->title, "Level");
    }
    // Unknown keys of the same version are skipped.
    std::string newer = good;
    // Unknown keys, one on an axis and one at the top level, are put ahead of the series; under
    // the same version header they must not stop the read.
    newer.insert(newer.find("[Series]"), "[Axis4.Wobble]\t3\n[Unheard]\tof\n");
    ChartModel m;
    EXPECT_TRUE(ChartFile::Read(m, newer));
}

TEST(ChartFile, FilesAreWrittenWholeAndReadBack)
{
    // The files go into a chartfile folder under TAVELO_TEST_SCRATCH, created if it is absent.
    const std::filesystem::path dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "chartfile";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Standard.tee").string();
    ChartModel a;
    Fill(a);
    ASSERT_TRUE(ChartFile::Save(a, path, true));
    ChartModel b;
    ASSERT_TRUE(ChartFile::Load(b, path));
    EXPECT_EQ(ChartFile::Write(b, true), ChartFile::Write(a, true));
    // Loading a file that is not there, and saving into folders that do not exist, both return
    // false.
    EXPECT_FALSE(ChartFile::Load(b, (dir / "missing.tee").string()));
    EXPECT_FALSE(ChartFile::Save(a, (dir / "no" / "such" / "x.tee").string(), true));
}

}  // namespace
