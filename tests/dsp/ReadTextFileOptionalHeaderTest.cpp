// Numeric text files with an optional header (limit and tolerance curves).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dsp/ReadTextFileOptionalHeader.h"

namespace {

// Writes the text to a file under the scratch directory and returns its path; binary mode keeps
// each byte as given, so the crlf case reaches the reader with its carriage returns.
std::string writeFile(const std::string& name, const std::string& text)
{
    const std::filesystem::path dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "textfiles";
    std::filesystem::create_directories(dir);
    const std::filesystem::path p = dir / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the reader opens it.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

}  // namespace

TEST(ReadTextFileOptionalHeader, Files)
{
    struct Case {
        const char* name;
        const char* text;
        int rows, cols, error;
    };
    // rows and cols are what the reader keeps: reading stops at the first line after the data that
    // is blank, has a comma or changes the column count, and error 2 marks files with no numeric
    // row at all.
    const Case cases[] = {
        {"header", "Frequency Level\n100 3\n200 4\n", 2, 2, 0},
        {"crlf", "Frequency Level\r\n100 3\r\n200 4\r\n", 2, 2, 0},
        {"last_unterminated", "Header\n100 3\n200 4", 2, 2, 0},
        {"units_after", "100 3 dB\n200 4 dB\n", 2, 2, 0},
        {"headers_only", "one\ntwo\n", 0, 0, 2},
        {"empty", "", 0, 0, 2},
        {"comma_ends", "100 3\n100, 3\n300 5\n", 1, 2, 0},
        {"blank_ends", "100 3\n\n300 5\n", 1, 2, 0},
        {"columns_change", "100 3\n200 4 5\n", 1, 2, 0},
        // Words glibc's "%f" would take for numbers stay headers.
        {"words", "Information 3\nnan 3\ninf 2\n0x10 3\n100 3\n", 1, 2, 0},
        {"exponent", "1e3 -2.5E-1\n", 1, 2, 0},
    };
    for (const Case& c : cases) {
        mlib::M<double> m;
        // Starting at -1 makes a call that never sets error fail the check.
        int error = -1;
        ReadTextFileOptionalHeader(writeFile(c.name, c.text), m, error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(m.rows(), c.rows) << c.name;
        EXPECT_EQ(m.cols(), c.cols) << c.name;
    }
    mlib::M<double> m;
    int error = 0;
    ReadTextFileOptionalHeader(writeFile("values", "x\n100 3\n200 4"), m, error);
    ASSERT_EQ(m.rows(), 2);
    EXPECT_EQ(m(1, 1), 100.0);
    EXPECT_EQ(m(2, 2), 4.0);
    ReadTextFileOptionalHeader(writeFile("exp2", "1e3 -2.5E-1\n"), m, error);
    EXPECT_EQ(m(1, 1), 1000.0);
    EXPECT_EQ(m(1, 2), -0.25);

    // m still holds the previous result here, so its emptiness shows that a missing file clears
    // it; error 1 marks the failed open.
    ReadTextFileOptionalHeader(std::string(TAVELO_TEST_SCRATCH) + "/textfiles/missing.txt", m, error);
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(m.isempty());
}

TEST(ReadTextFileOptionalHeader, LongPathIsKeptWhole)
{
    // A path past 259 characters still names its own file.
    std::string dir = std::string(TAVELO_TEST_SCRATCH) + "/textfiles/";
    // Folder segments are appended until the directory alone reaches 300 characters.
    while (dir.size() < 300)
        dir += "long_folder_name_segment/";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "curve.txt") << "100 3\n";
    mlib::M<double> m;
    int error = -1;
    ReadTextFileOptionalHeader(dir + "curve.txt", m, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(m.rows(), 1);
}
