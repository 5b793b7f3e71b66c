// Setup archives: what the writer makes reads back byte for byte with Debian's unzip and
// Python's zipfile, a cancelled or failed write leaves nothing behind, and unpacking refuses
// foreign names and damaged entries before the caller moves anything.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ZipArchive.h"
#include "FileBytes.h"
#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Archives made outside this program are read from the test data folder and are never written to.
fs::path fixture(const char* name) { return fs::path(TAVELO_TEST_DATA) / "platform" / name; }

// Every file below a folder with its bytes, by relative path.
std::vector<std::pair<std::string, std::string>> tree(const fs::path& root)
{
    // The pairs are sorted so that two trees compare equal whatever order the directory iteration
    // gives; a missing root gives an empty list rather than an exception.
    std::vector<std::pair<std::string, std::string>> out;
    if (!fs::exists(root))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.emplace_back(fs::relative(e.path(), root).generic_string(), readAll(e.path()));
    std::sort(out.begin(), out.end());
    return out;
}

// Bytes that deflate poorly, so archives have a predictable size.
std::string noise(size_t n, unsigned seed)
{
    // Each byte comes from bits 16 to 23 of a multiply-and-add state, so the same seed always
    // gives the same bytes.
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>(seed >> 16);
    }
    return s;
}

// Returns std::system's raw status; the tests only compare it with 0.
int run(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

TEST(ZipArchiveTest, WrittenArchiveListsWithPythonPassesUnzipAndUnpacksByteForByte)
{
    const fs::path dir = freshScratchFolder("zip", "roundtrip");
    writeAll(dir / "src/My Setup.tvm", "[SavedMeasurementsNo]\t0\r\n");
    writeAll(dir / "src/big.tvx", noise(300000, 7));
    writeAll(dir / "src/empty.txt", "");
    const std::vector<ZipArchive::Entry> entries = {
        {"SetupsMeasurement/My Setup.tvm", (dir / "src/My Setup.tvm").string()},
        {"Measurements/big.tvx", (dir / "src/big.tvx").string()},
        {"Docs/empty.txt", (dir / "src/empty.txt").string()},
    };
    std::vector<double> fractions;
    std::string error;
    const fs::path archive = dir / "out.zip";
    // The progress callback records each fraction and returns true to go on; the checks below need
    // a non-decreasing run that ends at exactly 1.0.
    ASSERT_TRUE(ZipArchive::Write(archive.string(), entries, [&](double f) { fractions.push_back(f); return true; },
                                  &error))
        << error;
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    for (size_t i = 1; i < fractions.size(); ++i)
        EXPECT_GE(fractions[i], fractions[i - 1]);
    // Nothing but the archive stays beside it (no temporary file).
    int files = 0;
    // Only regular files directly in dir are counted: src is a folder, and back and listed.txt do
    // not exist yet, so 1 means out.zip alone.
    for (const auto& e : fs::directory_iterator(dir))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);

    // unzip -t checks every entry's data without extracting it; -qq silences the output, so only
    // the exit status counts.
    EXPECT_EQ(run("unzip -tqq '" + archive.string() + "'"), 0);
    const fs::path listed = dir / "listed.txt";
    // Python prints the stored names one per line in directory order, and that order must match
    // the entry order given to Write.
    ASSERT_EQ(run("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                  "print('\\n'.join(i.filename for i in z.infolist()))\" '" +
                  archive.string() + "' > '" + listed.string() + "'"),
              0);
    EXPECT_EQ(readAll(listed), "SetupsMeasurement/My Setup.tvm\nMeasurements/big.tvx\nDocs/empty.txt\n");

    std::vector<std::string> written;
    // written receives one path for each file created, the zero-length entry included.
    ASSERT_TRUE(ZipArchive::ExtractAll(archive.string(), (dir / "back").string(), {}, &written, &error)) << error;
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(readAll(dir / "back/SetupsMeasurement/My Setup.tvm"), readAll(dir / "src/My Setup.tvm"));
    EXPECT_EQ(readAll(dir / "back/Measurements/big.tvx"), readAll(dir / "src/big.tvx"));
    EXPECT_TRUE(fs::is_regular_file(dir / "back/Docs/empty.txt"));
}

TEST(ZipArchiveTest, FailedOrCancelledWriteLeavesNoFile)
{
    const fs::path dir = freshScratchFolder("zip", "failed");
    writeAll(dir / "src/a.tvx", noise(2000000, 3));
    writeAll(dir / "out/keep.txt", "x");
    const std::vector<ZipArchive::Entry> entries = {{"a.tvx", (dir / "src/a.tvx").string()}};
    const auto outFiles = [&] { return tree(dir / "out"); };
    std::string error;

    // Cancelled from the progress callback.
    EXPECT_FALSE(ZipArchive::Write((dir / "out/c.zip").string(), entries, [](double f) { return f < 0.2; }, &error));
    // The callback returns false once the fraction reaches 0.2; afterwards only keep.txt may
    // remain in out.
    EXPECT_EQ(outFiles().size(), 1u) << error;

    // A source that cannot be read.
    EXPECT_FALSE(ZipArchive::Write((dir / "out/m.zip").string(), {{"gone.tvx", (dir / "src/gone.tvx").string()}}, {},
                                   &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(outFiles().size(), 1u);

    // An archive name that exists already is left alone.
    writeAll(dir / "out/old.zip", "old");
    // Write refuses to replace an existing file rather than overwriting it.
    EXPECT_FALSE(ZipArchive::Write((dir / "out/old.zip").string(), entries, {}, &error));
    EXPECT_EQ(readAll(dir / "out/old.zip"), "old");
    fs::remove(dir / "out/old.zip");

    // The disk (here the file-size limit) fills up half way.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // With SIGXFSZ ignored, writing past the limit makes the write fail with EFBIG instead of
    // ending the process; the limit and the handler are both restored right after the write,
    // before its result is checked.
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // The 2,000,000 noise bytes barely compress, so the archive must pass 500,000 bytes part way
    // through the entry.
    small.rlim_cur = 500000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = ZipArchive::Write((dir / "out/f.zip").string(), entries, {}, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(outFiles().size(), 1u) << error;
}

TEST(ZipArchiveTest, NameSafety)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // Backslashes count as separators, so a backslash '..' escapes just as '/..' does; '..' inside
    // a name and '.' parts are harmless, while empty, rooted and drive-letter names are refused.
    const Case cases[] = {
        {"SetupsMeasurement/Lab.tvm", true}, {"a..b/c", true}, {"./x", true}, {"SetupsMeasurement\\Lab.tvm", true},
        {"", false}, {"../x", false}, {"a/../../x", false}, {"a\\..\\x", false}, {"..", false},
        {"/abs", false}, {"\\abs", false}, {"C:\\x", false}, {"C:x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZipArchive::IsSafeName(c.name), c.safe) << c.name;
    // NormalizeName turns backslashes into slashes and drops the '.' parts.
    EXPECT_EQ(ZipArchive::NormalizeName("SetupsMeasurement\\temp\\./temp.tvm"), "SetupsMeasurement/temp/temp.tvm");
}

// Archives made by Python's zipfile: each is refused before (or, for damaged data, while) the
// entries are unpacked, and nothing lands outside the target folder.
TEST(ZipArchiveTest, ForeignOrDamagedArchivesAreRefused)
{
    struct Case {
        const char* file;
        bool writesNothing;   // refused on its names, before any file is made
    };
    // crc.zip has valid names, so its damage shows only while data is unpacked, and a partial file
    // may be left in target; every other case must leave target empty.
    const Case cases[] = {
        {"dotdot.zip", true}, {"inner_dotdot.zip", true}, {"backslash_dotdot.zip", true}, {"absolute.zip", true},
        {"drive.zip", true}, {"link.zip", true}, {"truncated.zip", true}, {"crc.zip", false},
    };
    for (const Case& c : cases) {
        const fs::path dir = freshScratchFolder("zip", std::string("refused_") + c.file);
        fs::create_directories(dir / "target");
        std::string error;
        std::vector<std::string> written;
        EXPECT_FALSE(ZipArchive::ExtractAll(fixture(c.file).string(), (dir / "target").string(), {}, &written, &error))
            << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        if (c.writesNothing) {
            EXPECT_TRUE(tree(dir / "target").empty()) << c.file;
        }
        // dir holds only target, so equal file counts mean nothing was written beside it or above
        // it.
        EXPECT_TRUE(tree(dir).size() == tree(dir / "target").size()) << c.file << ": a file outside the target";
    }
    const fs::path dir = freshScratchFolder("zip", "good");
    std::string error;
    // A well-formed archive from the same source does unpack, and nullptr is accepted for written.
    ASSERT_TRUE(ZipArchive::ExtractAll(fixture("good.zip").string(), dir.string(), {}, nullptr, &error)) << error;
    std::string lab;
    for (int i = 0; i < 40; ++i)
        lab += "[Key]\tvalue\r\n";
    EXPECT_EQ(readAll(dir / "SetupsMeasurement/Lab.tvm"), lab);
}
