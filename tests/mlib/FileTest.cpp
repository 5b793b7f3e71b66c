// Files of the matrix runtime: file ids, lines, scanning, binary reading, formatted writing
// and the save/load pair. Octave's fscanf results come from tools/mlib_text_refs.m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommaLocale.h"
#include "mlib/mlib.h"

using namespace mlib;
namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// A fresh folder for each test.
class File : public testing::Test {
protected:
    // Each test gets its own folder, named after the test, inside the scratch folder. Removing it
    // first keeps leftovers from an earlier run out of entries().
    void SetUp() override
    {
        dir_ = fs::path(TAVELO_TEST_SCRATCH) / "mlib_file" /
               testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Closing everything resets the id table, so the first fopen in each test returns 3.
        // IdsStartAtThreeAndAreReused depends on this.
        fclose("all");   // ids count from 3 again
    }
    // Closes any files a failed check left open, so they do not carry over into the next test.
    void TearDown() override { fclose("all"); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Writes the bytes unchanged, with no newline translation. The temporary stream closes at the
    // end of the statement, before the returned path is used.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    // Returns the whole file as raw bytes, so a CRLF or a missing final newline shows up in
    // comparisons.
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists the names in directory order, which is unspecified, so callers sort them before
    // comparing.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir_))
            v.push_back(e.path().filename().string());
        return v;
    }

    fs::path dir_;
};

// Any NaN matches any NaN, and zeros must agree in sign, so -0 and +0 count as different. This is
// stricter than ==, which suits the save/load round trip.
bool sameBits(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Compares shape, whether the matrices are complex, and each element by bits, using a 0-based
// index into re() and im().
void expectSameMatrix(const M<double>& a, const M<double>& b)
{
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    ASSERT_EQ(a.iscomplex(), b.iscomplex());
    for (int k = 0; k < a.numel(); ++k) {
        EXPECT_TRUE(sameBits(a.re()[k], b.re()[k])) << "element " << k + 1 << ": " << a.re()[k] << " vs " << b.re()[k];
        if (a.iscomplex()) {
            EXPECT_TRUE(sameBits(a.im()[k], b.im()[k])) << "imaginary " << k + 1;
        }
    }
}

// When a file cannot be opened, fopen returns -1: a missing file, a missing folder, a folder, or
// an empty name. A mode it does not know is an error instead.
TEST_F(File, FopenGivesMinusOneWhenItCannotOpen)
{
    EXPECT_EQ(mlib::fopen(path("missing.txt"), "r").scalar(), -1);
    EXPECT_EQ(mlib::fopen(TM(path("no/such/folder/x.txt")), TM("w")).scalar(), -1);
    EXPECT_EQ(mlib::fopen(dir_.string(), "r").scalar(), -1);   // a folder is no file
    EXPECT_EQ(mlib::fopen("", "r").scalar(), -1);
    for (const char* mode : {"x", "", "rw", "r++", "rbt", "q"})
        EXPECT_THROW(mlib::fopen(path("a.txt"), mode), MatrixError) << mode;
}

// The ids 1 and 2 belong to stdout and stderr, so opened files count from 3.
TEST_F(File, IdsStartAtThreeAndAreReused)
{
    const std::string a = write("a.txt", "x");
    const M<double> f1 = mlib::fopen(a, "r");
    const M<double> f2 = mlib::fopen(TM(a));
    const M<double> f3 = mlib::fopen(TM(path("b.txt")), TM("wt"));
    EXPECT_EQ(f1.scalar(), 3);
    EXPECT_EQ(f2.scalar(), 4);
    EXPECT_EQ(f3.scalar(), 5);
    EXPECT_EQ(fclose(f2).scalar(), 0);
    // After id 4 is closed, the next open gets 4 again. The mode "rb" is accepted here.
    EXPECT_EQ(mlib::fopen(a, "rb").scalar(), 4);
    // f2 + 10 is 14, an id that was never opened.
    EXPECT_THROW(fclose(f2 + 10), MatrixError);
    EXPECT_EQ(fclose("all").scalar(), 0);
    // After fclose("all"), id 3 is no longer open, so closing it again throws.
    EXPECT_THROW(fclose(f1), MatrixError);   // already closed
    // stdout (id 1) is never in the table of files that can be closed.
    EXPECT_THROW(fclose(1), MatrixError);    // stdout stays open
    EXPECT_THROW(fclose("some"), MatrixError);
}

TEST_F(File, BadIdsAreErrorsNotCrashes)
{
    const M<double> w = mlib::fopen(path("w.txt"), "w");
    const M<double> r = mlib::fopen(write("r.txt", "1 2\n"), "r");
    // The bad ids are an unopened id, a negative id, a non-integer, a 1×2 matrix, and NaN. Every
    // file call must throw for each of them.
    for (const M<double>& bad : {M<double>(99), M<double>(-1), M<double>(2.5), BR(3, 4), M<double>(NaN)}) {
        EXPECT_THROW(fgetl(bad), MatrixError);
        EXPECT_THROW(fread(bad, 1, "uchar"), MatrixError);
        EXPECT_THROW(fscanf(bad, "%f", 1), MatrixError);
        EXPECT_THROW(fprintf(bad, "%d", 1), MatrixError);
        EXPECT_THROW(fclose(bad), MatrixError);
    }
    EXPECT_THROW(fgetl(w), MatrixError);            // open for writing only
    EXPECT_THROW(fprintf(r, "x"), MatrixError);     // open for reading only
    // None of the failed calls above read from r, so its first line is still there.
    EXPECT_EQ(fgetl(r).reVec(), TM("1 2").reVec());   // the failed calls changed nothing
}

TEST_F(File, FgetlReadsLfAndCrlfLinesAndAnUnendedLastLine)
{
    // The file mixes a CRLF line, an LF line, a line that is just CRLF, and a last line with no
    // newline.
    const M<double> fid = mlib::fopen(write("lines.txt", "line1\r\nline2\n\r\nlast"), "rt");
    std::vector<std::string> lines;
    for (;;) {
        const M<double> l = fgetl(fid);
        // At end of file fgetl returns the number -1, not text, so isstr ends the loop.
        if (!istrue(isstr(l)))
            break;
        lines.push_back(Mstr(l));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"line1", "line2", "", "last"}));
    // Reading past the end keeps returning -1 rather than throwing.
    EXPECT_EQ(fgetl(fid).scalar(), -1);
    EXPECT_EQ(fgetl(fid).scalar(), -1);
    fclose(fid);

    const M<double> empty = mlib::fopen(write("empty.txt", ""), "r");
    EXPECT_EQ(fgetl(empty).scalar(), -1);
}

TEST_F(File, FscanfMatchesOctave)
{
    // The file of the Octave run; each call reads one value (count 1).
    const M<double> fid = mlib::fopen(write("scan.txt", "1.5 abc 2\n  -Inf NaN 3e2x 7\n"), "r");
    struct Case {
        const char* format;
        bool text;
        const char* word;
        std::vector<double> values;
    };
    // Traced through the file: %f reads 1.5. The next %f meets "abc", returns empty, and consumes
    // nothing, so %s reads abc. Later, "3e2x" gives 300 to %f and leaves "x" for the following %s.
    // At the end, %f returns empty and %s returns an empty text.
    const Case cases[] = {
    {"%f", false, "", {1.5}},
    {"%f", false, "", {}},
    {"%s", true, "abc", {}},
    {"%f", false, "", {2}},
    {"%f", false, "", {-Inf}},
    {"%f", false, "", {NaN}},
    {"%f", false, "", {300}},
    {"%s", true, "x", {}},
    {"%f", false, "", {7}},
    {"%f", false, "", {}},
    {"%s", true, "", {}},
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++step);
        const M<double> r = fscanf(fid, c.format, 1);
        if (c.text) {
            EXPECT_TRUE(istrue(isstr(r)));
            EXPECT_EQ(Mstr(r), c.word);
        } else {
            // An expected list of size zero means the conversion matched nothing and the result is
            // empty.
            ASSERT_EQ(r.numel(), static_cast<int>(c.values.size()));
            for (size_t k = 0; k < c.values.size(); ++k)
                EXPECT_TRUE(sameBits(r.re()[k], c.values[k]));
        }
    }
    fclose(fid);

    // The full forms: every number up to the first mismatch, then every word after it.
    const M<double> again = mlib::fopen(path("scan.txt"), "r");
    // %f with no count stops at the first mismatch, "abc". %s with no count then joins every
    // remaining word with no separator.
    EXPECT_EQ(fscanf(again, "%f").reVec(), (std::vector<double>{1.5}));
    EXPECT_EQ(Mstr(fscanf(again, TM("%s"))), "abc2-InfNaN3e2x7");
    EXPECT_TRUE(fscanf(again, "%f", 1).isempty());
    EXPECT_EQ(fscanf(again, "%s", 1).rows(), 1);   // an empty text at the end

    // Several conversions with literal text between them, used again and again.
    const M<double> pairs = mlib::fopen(write("pairs.txt", "1,2\n3,4\n5,x"), "r");
    // The format is reused until it fails. It reads 1,2 and 3,4; then 5 and the comma match, and
    // %f stops at x. That leaves "x" for fgetl.
    EXPECT_EQ(fscanf(pairs, "%d,%f").reVec(), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Mstr(fgetl(pairs)), "x");
    // An unknown conversion is an error, and so is a negative count.
    EXPECT_THROW(fscanf(pairs, "%q"), MatrixError);
    EXPECT_THROW(fscanf(pairs, "%f", -1), MatrixError);
}

TEST_F(File, FreadDecodesLittleEndianValues)
{
    // Bytes of known values: int16 1, -1, -32768; float32 1.5, -2; float64 0.1; int32 -2; then
    // three bytes that make no whole int32.
    const std::string bytes = std::string("\x01\x00\xff\xff\x00\x80", 6) + std::string("\x00\x00\xc0\x3f\x00\x00\x00\xc0", 8) +
                              std::string("\x9a\x99\x99\x99\x99\x99\xb9\x3f", 8) + std::string("\xfe\xff\xff\xff", 4) +
                              std::string("\x01\x02\x03", 3);
    const M<double> fid = mlib::fopen(write("data.bin", bytes), "rb");
    // Values come back as a column, one per element read.
    const M<double> i16 = fread(fid, 3, "int16");
    EXPECT_EQ(i16.cols(), 1);
    EXPECT_EQ(i16.reVec(), (std::vector<double>{1, -1, -32768}));
    EXPECT_EQ(fread(fid, 2, TM("float32")).reVec(), (std::vector<double>{1.5, -2}));
    EXPECT_EQ(fread(fid, 1, "double").reVec(), (std::vector<double>{0.1}));
    EXPECT_EQ(fread(fid, 1, "int32").reVec(), (std::vector<double>{-2}));
    // The optional fourth argument receives the number of values read.
    M<double> count;
    // Three bytes cannot make a 4-byte int32, so nothing is read and the count is 0.
    EXPECT_TRUE(fread(fid, Inf, "int32", count).isempty());   // 3 bytes left: no whole value
    EXPECT_EQ(count.scalar(), 0);
    fclose(fid);

    // A file opened with plain "r" gives the same bytes to fread as one opened with "rb".
    const M<double> again = mlib::fopen(path("data.bin"), "r");
    // A count of 0 reads nothing and does not move the position, so the uint16 read that follows
    // starts at the first byte.
    EXPECT_TRUE(fread(again, 0, "uchar").isempty());
    EXPECT_EQ(fread(again, 2, "uint16").reVec(), (std::vector<double>{1, 65535}));
    // Without a precision, each byte is read as one uchar value.
    EXPECT_EQ(fread(again, 2).reVec(), (std::vector<double>{0, 128}));   // uchar by default
    const M<double> rest = fread(again, Inf, "uchar", count);
    // The first six bytes have been read at this point, so an Inf count takes all the rest.
    EXPECT_EQ(rest.numel(), static_cast<int>(bytes.size()) - 6);
    EXPECT_EQ(count.scalar(), rest.numel());
    EXPECT_THROW(fread(again, 1, "complex"), MatrixError);
    EXPECT_THROW(fread(again, 1.5, "uchar"), MatrixError);
}

TEST_F(File, FprintfWritesTheFormattedText)
{
    // The layout of the results writer: a name, then a tab-separated row.
    const M<double> fid = mlib::fopen(path("out.txt"), "wt");
    // fprintf returns the number of bytes written; "ir name" is 7.
    EXPECT_EQ(fprintf(fid, "%s", TM("ir name")).scalar(), 7);
    fprintf(fid, "\n");
    fprintf(fid, TM("%s"), TM("T20[s]"));
    // A format with one conversion repeats for each element of the matrix, so this writes a tab
    // before each of 63, 125, and 250.
    fprintf(fid, "\t%i", BR(63, 125, 250));
    // The format can be a text matrix assembled with BR. 1.005 prints as 1.00 because the nearest
    // double is slightly below 1.005.
    fprintf(fid, BR(TM("\t%."), int2str(2), TM("f")), 1.005);
    // %f writes NaN as the text NaN.
    fprintf(fid, "\t%.2f", NaN);
    fprintf(fid, "\n");
    fclose(fid);
    EXPECT_EQ(read("out.txt"), "ir name\nT20[s]\t63\t125\t250\t1.00\tNaN\n");

    // Appending, and ids 1 and 2 for stdout and stderr.
    const M<double> app = mlib::fopen(path("out.txt"), "a");
    fprintf(app, "%d;", BR(1, 2));
    fclose(app);
    EXPECT_EQ(read("out.txt").substr(read("out.txt").size() - 4), "1;2;");
    testing::internal::CaptureStdout();
    // Id 1 writes to the process's stdout, which gtest captures here.
    fprintf(1, "%s=%g\n", "x", 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x=0.5\n");
    testing::internal::CaptureStderr();
    fprintf(2, "e");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "e");
}

TEST_F(File, SaveAndLoadRoundTripBitForBit)
{
    // The values exercise the edges: -0, NaN, both infinities, subnormal numbers down to the
    // smallest double, DBL_MAX, -DBL_MIN, and values with many digits. Each must come back with
    // identical bits.
    const M<double> x = M<double>::fromData(
        3, 4,
        {1.0 / 3, -0.0, NaN, Inf, -Inf, 0.1, 1e-310, 4.9406564584124654e-324, DBL_MAX, -DBL_MIN,
         123456789.123, pi * 1e200});
    save(path("x.mat"), x);
    expectSameMatrix(load(path("x.mat")), x);

    const M<double> row = BR(1.0 / 3, 2.0 / 3, 1e22);
    save(TM(path("row.mat")), row);
    expectSameMatrix(load(TM(path("row.mat"))), row);
    const M<double> col = transpose(row);
    save(path("col.mat"), col);
    expectSameMatrix(load(path("col.mat")), col);

    // A complex frequency response, with zero, negative zero and NaN imaginary parts.
    M<double> h = M<double>::fromData(2, 2, {1.0 / 3, -2.5, 0, NaN}, {0, -0.0, -1.0 / 7, NaN});
    save(path("h.mat"), h);
    expectSameMatrix(load(path("h.mat")), h);

    // Saving again replaces the file whole and leaves no temporary file behind.
    save(path("x.mat"), BR(7));
    expectSameMatrix(load(path("x.mat")), BR(7));
    // nop_M saves and loads back as an empty matrix.
    save(path("empty.mat"), nop_M);
    EXPECT_TRUE(load(path("empty.mat")).isempty());
    // Exactly the five saved names remain; x.mat was saved twice, and no other file is left
    // behind.
    auto names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"col.mat", "empty.mat", "h.mat", "row.mat", "x.mat"}));

    // Saving into a missing folder or to an empty name throws instead of returning quietly.
    EXPECT_THROW(save(path("no/folder/x.mat"), x), MatrixError);
    EXPECT_THROW(save("", x), MatrixError);
}

TEST_F(File, LoadReadsColumnsOfANumericTextFile)
{
    // The file has comment lines starting with % and #, a blank line, commas, tabs, and runs of
    // spaces as separators, a trailing % note, CRLF endings, and a leading +. Each row must still
    // give three numbers.
    const std::string file = write("meas.txt",
                                   "% frequency response\r\n"
                                   "# exported\r\n"
                                   "\r\n"
                                   "  100, 1.5e-1\t-3\r\n"
                                   "200 Inf NaN   % a note\r\n"
                                   "300,-Inf,+2\r\n");
    const M<double> m = load(file);
    ASSERT_EQ(m.rows(), 3);
    ASSERT_EQ(m.cols(), 3);
    EXPECT_EQ(m(1, 1), 100);
    EXPECT_EQ(m(1, 2), 0.15);
    EXPECT_EQ(m(3, 3), 2);
    EXPECT_TRUE(std::isinf(m(2, 2)));
    EXPECT_TRUE(std::isnan(m(2, 3)));
    EXPECT_EQ(m(3, 2), -Inf);
    EXPECT_TRUE(m.isreal());

    try {
        load(write("ragged.txt", "1 2\n3 4\n5\n"));
        ADD_FAILURE() << "ragged rows were accepted";
    } catch (const MatrixError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(load(write("word.txt", "1 2\n3 four\n")), MatrixError);
    // "1e" is a number cut short, so the load throws.
    EXPECT_THROW(load(write("partial.txt", "1e\n")), MatrixError);
    EXPECT_THROW(load(path("missing.txt")), MatrixError);
}

TEST_F(File, NumbersInFilesUseTheCLocale)
{
    // The constructor switches the process locale, and the destructor restores the previous one
    // when the test returns, including after GTEST_SKIP.
    CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma is installed (de_DE or fr_FR; see locale -a)";
    save(path("x.mat"), BR(1.5, 0.25));
    // Under a comma locale, save still writes a decimal point, and load reads it back.
    EXPECT_EQ(read("x.mat"), "1.5 0.25\n");
    EXPECT_EQ(load(path("x.mat")).reVec(), (std::vector<double>{1.5, 0.25}));
    const M<double> fid = mlib::fopen(path("t.txt"), "w");
    fprintf(fid, "%.2f %g", 1.5, 2.5);
    fclose(fid);
    // fprintf also writes points, and fscanf reads them back as the same two values.
    EXPECT_EQ(read("t.txt"), "1.50 2.5");
    const M<double> in = mlib::fopen(path("t.txt"), "r");
    EXPECT_EQ(fscanf(in, "%f").reVec(), (std::vector<double>{1.5, 2.5}));
}

TEST_F(File, ThreadsShareTheTableOfIds)
{
    // Eight threads each open and close their own file forty times, and every id comes from the
    // one shared table.
    constexpr int kThreads = 8, kRounds = 40;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t]() {
            for (int r = 0; r < kRounds; ++r) {
                const std::string name = path("t" + std::to_string(t) + ".txt");
                const M<double> w = mlib::fopen(name, "w");
                fprintf(w, "%d %d\n", t, r);
                fclose(w);
                const M<double> rd = mlib::fopen(name, "r");
                const M<double> v = fscanf(rd, "%d");
                fclose(rd);
                // %d with no count reads both numbers. If any thread got the wrong id, its file or
                // its values would not match here.
                if (v.reVec() != std::vector<double>{double(t), double(r)})
                    ++failures[static_cast<size_t>(t)];
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
