// General utilities: path pieces, text lists, file helpers on a scratch folder, free file
// numbers, folder copies (including the copy into itself) and the registry helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/FileUtilities.h"
#include "core/PathUtilities.h"
#include "core/RegistryUtilities.h"
#include "core/StringUtilities.h"
#include "platform/ProfileStore.h"
#include "platform/StoredPath.h"
#include "platform/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test uses its own named folder. Later counts of folder entries rely on that folder starting
// empty.
fs::path folder(const char* name) { return freshScratchFolder("utilities", name); }

void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of the statement, before anything
    // reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

CString c(const fs::path& p) { return CString(p.string()); }

}  // namespace

TEST(PathUtilities, TrailingSeparator)
{
    // An empty path gets a forward slash. A trailing backslash or slash that is already there is
    // kept as it is.
    EXPECT_EQ(AddTrailingBackslash(""), "/");
    EXPECT_EQ(AddTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(AddTrailingBackslash("/a/"), "/a/");
    EXPECT_EQ(AddTrailingBackslash("/a"), "/a/");
}

TEST(PathUtilities, SplitPathPieces)
{
    const struct {
        const char* path;
        const char *drive, *dir, *name, *ext;
    } cases[] = {
        {"C:\\Setups\\Sub\\meas.tvx", "C:", "\\Setups\\Sub\\", "meas", ".tvx"},
        {"/home/u/a.b/file.tar.gz", "", "/home/u/a.b/", "file.tar", ".gz"},
        {"mixed\\dir/name", "", "mixed\\dir/", "name", ""},
        {"name", "", "", "name", ""},
        {".fpla", "", "", "", ".fpla"},
        {"C:x.txt", "C:", "", "x", ".txt"},
        {"", "", "", "", ""},
    };
    for (const auto& k : cases) {
        CString d, f, n, e;
        SplitPath(k.path, &d, &f, &n, &e);
        EXPECT_EQ(d, k.drive) << k.path;
        EXPECT_EQ(f, k.dir) << k.path;
        EXPECT_EQ(n, k.name) << k.path;
        EXPECT_EQ(e, k.ext) << k.path;
        EXPECT_EQ(GetFileDrive(k.path), k.drive);
        EXPECT_EQ(GetFileDir(k.path), k.dir);
        EXPECT_EQ(GetFileExt(k.path), k.ext);
        EXPECT_EQ(GetFileNameAndExt(k.path), CString(k.name) + k.ext);
    }
    SplitPath("a/b.c", nullptr, nullptr, nullptr, nullptr);   // nothing wanted: no crash
    EXPECT_EQ(GetFileFolder("C:\\a\\b.txt"), "C:\\a\\");
    EXPECT_EQ(GetFileFolder("/a/b.txt"), "/a/");
    EXPECT_EQ(GetFileFolder("b.txt"), "");   // beside the file, not the root
}

TEST(PathUtilities, PathInFolderAndSafeNames)
{
    // Matching ignores case, mixes separators, and treats a trailing separator as optional. The
    // folder itself counts as inside. A name that merely starts the same ("setupsX") does not, and
    // neither does a parent folder.
    EXPECT_TRUE(IsPathInFolder("/Data/Setups/x.tvm", "/data/setups"));
    EXPECT_TRUE(IsPathInFolder("C:\\Data\\Setups\\x.tvm", "c:/data/SETUPS/"));
    EXPECT_TRUE(IsPathInFolder("/data/setups", "/data/setups/"));
    EXPECT_FALSE(IsPathInFolder("/data/setupsX/x.tvm", "/data/setups"));
    EXPECT_FALSE(IsPathInFolder("/data", "/data/setups"));

    CString name = "a/b:c\\d e";
    // The name is changed in place and also returned. Slash, colon and backslash each become a
    // space.
    EXPECT_EQ(MakeFileNameSafe(name), "a b c d e");
    EXPECT_EQ(name, "a b c d e");
    EXPECT_EQ(IntToString(-42), "-42");
}

TEST(StringUtilities, SplitAndJoin)
{
    const struct {
        const char* text;
        std::vector<CString> items;
    } cases[] = {
        {"a,b,", {"a", "b"}}, {",", {""}}, {"", {}}, {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},    {"abc", {"abc"}}, {",,", {"", ""}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(SplitString(k.text, ','), k.items) << k.text;
    }
    EXPECT_EQ(JoinStrings({"a", "", "b"}, '|'), "a||b");
    EXPECT_EQ(JoinStrings({}, '|'), "");
    // Splitting a path list and joining it again must return the same text.
    EXPECT_EQ(JoinStrings(SplitString("$(Setups)\\|$(Setups)", '|'), '|'), "$(Setups)\\|$(Setups)");
}

TEST(StringUtilities, IntegerPatternsNeverReadBeyondTheirValues)
{
    // Only integer conversions take values, and flags, width and the l length are honoured. %s and
    // %n are copied as text. A conversion with no value left prints 0, and a lone % at the end is
    // kept.
    EXPECT_EQ(FormatIntPattern("rep%d_%02d.txt", {5, 3}), "rep5_03.txt");
    EXPECT_EQ(FormatIntPattern("%i-%x-%X-%o-%u", {-1, 255, 255, 8, 7}), "-1-ff-FF-10-7");
    EXPECT_EQ(FormatIntPattern("%s%n%d%%", {7}), "%s%n7%");
    EXPECT_EQ(FormatIntPattern("%d and %d", {1}), "1 and 0");
    EXPECT_EQ(FormatIntPattern("%-4d|%+d|%ld", {3, 4, 5}), "3   |+4|5");
    EXPECT_EQ(FormatIntPattern("end %", {}), "end %");
}

TEST(FileUtilities, ExistenceAndComparison)
{
    const fs::path dir = folder("exist");
    // The length 7 keeps the embedded NUL, so the comparison has to be by bytes, not by C string.
    // c.bin differs only in its last byte.
    writeBytes(dir / "a.bin", std::string("abc\0def", 7));
    writeBytes(dir / "b.bin", std::string("abc\0def", 7));
    writeBytes(dir / "c.bin", std::string("abc\0deF", 7));
    writeBytes(dir / "d.bin", "abc");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(c(dir)));   // a folder is no file
    EXPECT_TRUE(FileExists(c(dir / "a.bin")));
    EXPECT_TRUE(FileExists(c(dir / "A.BIN")));   // stored names match without case
    EXPECT_FALSE(FileExists(c(dir / "z.bin")));

    EXPECT_EQ(FilesDiffer(c(dir / "a.bin"), c(dir / "b.bin")), 0);
    EXPECT_EQ(FilesDiffer(c(dir / "a.bin"), c(dir / "c.bin")), 1);
    EXPECT_EQ(FilesDiffer(c(dir / "a.bin"), c(dir / "d.bin")), 1);
    // A missing second file gives 0, the same as equal contents, so 0 alone does not prove the
    // files are equal.
    EXPECT_EQ(FilesDiffer(c(dir / "a.bin"), c(dir / "missing")), 0);

    std::string big(200000, 'x');
    writeBytes(dir / "big1", big);
    // The single difference lies 150000 bytes in, so the comparison must read far beyond the start
    // of the files.
    big[150000] = 'y';
    writeBytes(dir / "big2", big);
    EXPECT_EQ(FilesDiffer(c(dir / "big1"), c(dir / "big2")), 1);

    // $(Setups) expands to the provider's folder, in any letter case and with or without a
    // separator after it. The empty provider set afterwards keeps later tests from seeing this
    // folder.
    StoredPath::SetSetupsRootProvider([dir] { return dir.string(); });
    EXPECT_TRUE(FileExists("$(Setups)\\a.bin"));
    EXPECT_TRUE(FileExists("$(SETUPS)a.bin"));
    StoredPath::SetSetupsRootProvider({});
}

TEST(FileUtilities, TextFilesAndLines)
{
    const fs::path dir = folder("text");
    writeBytes(dir / "crlf.txt", "one\r\ntwo\r\n\r\nlast");
    CString text;
    ASSERT_TRUE(ReadTextFile(c(dir / "crlf.txt"), text));
    // CRLF becomes LF, the empty line is kept, and a last line without a newline is still read.
    EXPECT_EQ(text, "one\ntwo\n\nlast");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFileLines(c(dir / "crlf.txt"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));

    EXPECT_FALSE(ReadTextFile(c(dir / "none.txt"), text));
    EXPECT_EQ(text, "");
    // Stale contents must be cleared when the read fails.
    lines = {"stale"};
    EXPECT_FALSE(ReadTextFileLines(c(dir / "none.txt"), lines));
    EXPECT_TRUE(lines.empty());
    // A file that opens but cannot be read (here: an I/O error at its first byte) is a failure,
    // never an empty text.
    EXPECT_FALSE(ReadTextFile("/proc/self/mem", text));
    EXPECT_FALSE(ReadTextFileLines("/proc/self/mem", lines));

    ASSERT_TRUE(WriteTextFileLines(c(dir / "out.txt"), {"a", "", "b"}));
    // Every line is written with a newline, the last one included. WriteTextFile writes the text
    // as it is and replaces the earlier contents.
    EXPECT_EQ(readBytes(dir / "out.txt"), "a\n\nb\n");
    ASSERT_TRUE(WriteTextFile("replaced", c(dir / "out.txt")));
    EXPECT_EQ(readBytes(dir / "out.txt"), "replaced");

    // A write that cannot happen leaves nothing behind.
    EXPECT_FALSE(WriteTextFileLines(c(dir / "no" / "such" / "x.txt"), {"a"}));
    EXPECT_FALSE(WriteTextFile("x", c(dir / "no" / "x.txt")));
    // Only crlf.txt and out.txt remain: the failed writes created no folders or files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(FileUtilities, NumbersOfATextFile)
{
    const fs::path dir = folder("words");
    writeBytes(dir / "n.txt", "1 2.5\r\n-3e2\t+4 .5 abc 6");
    std::vector<double> v = {99};
    ASSERT_TRUE(ReadTextFileWords(c(dir / "n.txt"), v));
    // The earlier 99 is replaced. Reading stops at the first word that is not a number ("abc"), so
    // the 6 after it is not read. Signs, exponents and a leading ".5" are accepted.
    EXPECT_EQ(v, (std::vector<double>{1, 2.5, -300, 4, 0.5}));
    writeBytes(dir / "e.txt", "");
    // An empty file is a successful read of no numbers. Only a missing file fails.
    ASSERT_TRUE(ReadTextFileWords(c(dir / "e.txt"), v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(ReadTextFileWords(c(dir / "none.txt"), v));
}

TEST(FileUtilities, FindFilesByWildcard)
{
    const fs::path dir = folder("find");
    for (const char* n : {"b.tvm", "A.TVM", "c.txt", "ab.tvm.bak", "noext"})
        writeBytes(dir / n, "x");
    fs::create_directories(dir / "sub.tvm");
    auto names = [&](const char* mask) { return FindFiles(c(dir) + "/" + mask); };
    // Masks match without case and must cover the whole name, so "ab.tvm.bak" is not matched by
    // "*.tvm". Folders are listed too. "*.*" also matches a name without a dot, and "?" stands for
    // exactly one character.
    EXPECT_EQ(names("*.tvm"), (std::vector<CString>{"A.TVM", "b.tvm", "sub.tvm"}));
    EXPECT_EQ(names("*.*"), (std::vector<CString>{"A.TVM", "ab.tvm.bak", "b.tvm", "c.txt", "noext", "sub.tvm"}));
    EXPECT_EQ(names("?.t*"), (std::vector<CString>{"A.TVM", "b.tvm", "c.txt"}));
    EXPECT_TRUE(names("*.wav").empty());
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(FindFiles(c(dir / "missing" / "*.*")).empty());
}

TEST(FileUtilities, CreatingFolders)
{
    const fs::path dir = folder("create");
    // Both separators are accepted, a trailing one is ignored, and every missing level is created.
    EXPECT_TRUE(CreateFolderPath(c(dir) + "\\one\\two/three\\"));
    EXPECT_TRUE(fs::is_directory(dir / "one" / "two" / "three"));
    EXPECT_TRUE(CreateFolderPath(c(dir / "one")));   // existing levels are simply left
    EXPECT_TRUE(CreateFolderIfMissing(c(dir / "single")));
    EXPECT_TRUE(fs::is_directory(dir / "single"));
    EXPECT_FALSE(CreateFolderIfMissing(c(dir / "a" / "b")));   // one level only
    writeBytes(dir / "file", "x");
    // A file standing where a folder level should be makes the creation fail.
    EXPECT_FALSE(CreateFolderPath(c(dir / "file" / "below")));

    StoredPath::SetSetupsRootProvider([dir] { return dir.string(); });
    EXPECT_TRUE(CreateFolderPath("$(Setups)\\Measurement System Correction"));
    EXPECT_TRUE(fs::is_directory(dir / "Measurement System Correction"));
    StoredPath::SetSetupsRootProvider({});
}

TEST(FileUtilities, CopyFolderCopiesTheTree)
{
    const fs::path dir = folder("copy");
    writeBytes(dir / "src" / "a.tvm", "A");
    writeBytes(dir / "src" / "sub" / "b.tvq", "B");
    writeBytes(dir / "src" / "sub" / "deeper" / "c", "C");
    fs::create_directories(dir / "src" / "empty");
    fs::create_directory_symlink("..", dir / "src" / "sub" / "up");   // a loop if it were followed
    // The destination file is longer than the source, so reading back exactly "A" shows it was
    // replaced completely, not overwritten in part.
    writeBytes(dir / "dst" / "a.tvm", "old and longer");

    ASSERT_TRUE(CopyFolder(c(dir / "src"), c(dir / "dst")));
    EXPECT_EQ(readBytes(dir / "dst" / "a.tvm"), "A");
    EXPECT_EQ(readBytes(dir / "dst" / "sub" / "b.tvq"), "B");
    EXPECT_EQ(readBytes(dir / "dst" / "sub" / "deeper" / "c"), "C");
    EXPECT_TRUE(fs::is_directory(dir / "dst" / "empty"));
    // The symlink is copied as a link, not followed.
    EXPECT_TRUE(fs::is_symlink(dir / "dst" / "sub" / "up"));

    EXPECT_FALSE(CopyFolder(c(dir / "missing"), c(dir / "dst2")));
    // A missing source fails without creating the destination.
    EXPECT_FALSE(fs::exists(dir / "dst2"));
}

TEST(FileUtilities, CopyFolderIntoItselfIsRefused)
{
    const fs::path dir = folder("self");
    writeBytes(dir / "src" / "a", "A");
    // The destination inside the source, the source itself, a path with "." and mixed separators,
    // and one with ".." must all be recognised. That holds even when the source has a trailing
    // separator.
    const std::vector<std::pair<CString, CString>> cases = {
        {c(dir / "src"), c(dir / "src" / "backup")},
        {c(dir / "src"), c(dir / "src")},
        {c(dir / "src") + "/", c(dir) + "\\src\\.\\deep\\er"},
        {c(dir / "src"), c(dir / "other" / ".." / "src" / "x")},
    };
    for (const auto& [from, to] : cases) {
        EXPECT_FALSE(CopyFolder(from, to)) << to.c_str();
    }
    EXPECT_FALSE(fs::exists(dir / "src" / "backup"));
    EXPECT_FALSE(fs::exists(dir / "src" / "deep"));
    // Only src and src/a exist: none of the refused copies created anything.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator()), 2);
    // A sibling whose name only starts like the source is fine.
    EXPECT_TRUE(CopyFolder(c(dir / "src"), c(dir / "src2")));
    EXPECT_EQ(readBytes(dir / "src2" / "a"), "A");
}

// Progress texts come at most every 100 ms, by a fake clock that moves a fixed step per copied
// file: the first file starts the clock, and a text needs more than 100 ms since the last one.
TEST(FileUtilities, CopyFolderProgressIsSpaced)
{
    const fs::path dir = folder("progress");
    for (int k = 0; k < 30; ++k)
        writeBytes(dir / "src" / ("f" + std::to_string(k)), "x");
    struct Case {
        int stepMs;
        size_t texts;
    };
    const Case cases[] = {
        {1, 0},     // 30 files in 29 ms
        {30, 7},    // texts at 120, 240, ..., 840 ms
        {50, 9},    // exactly 100 ms is not enough: every third file
        {101, 29},  // every file after the first
    };
    for (const Case& k : cases) {
        // The fake clock starts at zero and returns its current value before each step. With 30 ms
        // steps, file k reads 30k ms, so texts fall at 120, 240 and so on up to 840 ms. With 50 ms
        // steps they fall at 150, 300 and so on up to 1350 ms.
        std::chrono::steady_clock::time_point t{};
        SetCopyProgressClock([&t, &k] {
            const auto now = t;
            t += std::chrono::milliseconds(k.stepMs);
            return now;
        });
        std::vector<CString> texts;
        const fs::path dst = dir / ("dst" + std::to_string(k.stepMs));
        // The third argument receives each progress text. Every text must start with "Copying "
        // and end with "...".
        ASSERT_TRUE(CopyFolder(c(dir / "src"), c(dst), [&](const CString& text) { texts.push_back(text); }));
        EXPECT_EQ(texts.size(), k.texts) << k.stepMs << " ms per file";
        for (const CString& text : texts) {
            EXPECT_EQ(text.Left(8), "Copying ");
            EXPECT_EQ(text.Right(3), "...");
        }
    }
    // An empty clock puts back the default for later tests.
    SetCopyProgressClock({});
}

TEST(FileUtilities, FreeFileNumbers)
{
    const fs::path dir = folder("free");
    for (int n = 0; n <= 4; ++n)
        writeBytes(dir / ("Report" + std::to_string(n) + "_0.txt"), "x");
    writeBytes(dir / "Report5_1.txt", "x");
    writeBytes(dir / "Plot6.png", "x");
    const CString pattern = c(dir) + "/Report%d_%d.txt";
    // Report0_0 to Report4_0 and Report5_1 exist. With one second index, 5 is free. With two,
    // Report5_1 blocks 5, so the answer is 6. Plot6.png then blocks 6, since its pattern uses only
    // the first value, giving 7.
    EXPECT_EQ(FindFreeFileNumber({pattern}, 1), 5);
    EXPECT_EQ(FindFreeFileNumber({pattern}, 2), 6);
    EXPECT_EQ(FindFreeFileNumber({pattern, c(dir) + "/Plot%d.png"}, 2), 7);
    EXPECT_EQ(FindFreeFileNumber({}, 2), 0);

    // The first free number fills the pattern. A name without a number is returned if free and
    // gives "" when taken.
    EXPECT_EQ(GetFirstFreeFileName(c(dir) + "/Report%d_0.txt"), c(dir) + "/Report5_0.txt");
    EXPECT_EQ(GetFirstFreeFileName(c(dir) + "/fixed.txt"), c(dir) + "/fixed.txt");
    writeBytes(dir / "fixed.txt", "x");
    EXPECT_EQ(GetFirstFreeFileName(c(dir) + "/fixed.txt"), "");
}

TEST(FileUtilities, ClipboardTextAndErrors)
{
    // An empty string gives an empty buffer, not a lone terminator. Other text is copied with a
    // trailing NUL.
    EXPECT_TRUE(StringToGlobalMem("").empty());
    EXPECT_EQ(StringToGlobalMem("ab"), (std::vector<char>{'a', 'b', '\0'}));
    errno = ENOENT;
    // The error text here is taken from errno.
    EXPECT_FALSE(GetLastErrorText().IsEmpty());
}

TEST(RegistryUtilities, KeysAndValuesOverAProfileStore)
{
    const fs::path dir = folder("registry");
    ProfileStore store((dir / "reg.ini").string());
    const RegistryKey root(store);
    const CString report = "Software\\VB and VBA Program Settings\\Tavelo\\ReportGen";
    EXPECT_EQ(ReadRegistryString(root, report, "Prev_Default", "none"), "none");
    ASSERT_TRUE(WriteRegistryString(root, report, "Prev_Default", "/data/Template.dot"));
    ASSERT_TRUE(WriteRegistryString(root, "Software/Other", "Empty", ""));
    // An empty key path is refused.
    EXPECT_FALSE(WriteRegistryString(root, "", "AtRoot", "x"));

    // A second store opened on the same file proves the values were written to it.
    ProfileStore reread((dir / "reg.ini").string());
    const RegistryKey again(reread);
    EXPECT_EQ(ReadRegistryString(again, report, "Prev_Default", "none"), "/data/Template.dot");
    // The key written with a slash is read with backslashes. A stored empty value comes back as
    // "", not as the default.
    EXPECT_EQ(ReadRegistryString(again, "Software\\Other", "Empty", "none"), "");
    EXPECT_EQ(EnumRegistrySubkeys(again), (std::vector<CString>{"Software"}));
    EXPECT_EQ(EnumRegistrySubkeys(again.Subkey("Software")), (std::vector<CString>{"Other", "VB and VBA Program Settings"}));
    EXPECT_TRUE(again.Subkey("Software\\VB and VBA Program Settings").Exists());
    // A key is found only by its full name: "Software\\VB" is not part of "VB and VBA Program
    // Settings".
    EXPECT_FALSE(again.Subkey("Software\\VB").Exists());

    // Bar states: 32-bit values are listed, text values skipped.
    store.WriteProfileInt("ToolbarReg_1", "Visible", 1);
    store.WriteProfileInt("ToolbarReg_1", "XPos", -5);
    store.WriteProfileString("ToolbarReg_1", "Name", "Measure bar");
    store.WriteProfileString("ToolbarReg_1", "Huge", "99999999999");
    // Values are written through store and read through root. "Name" is text, and "Huge" does not
    // fit in 32 bits, so only two values are listed. -5 comes back as its 32-bit two's-complement
    // pattern.
    const auto values = EnumRegistryDwordValues(root.Subkey("ToolbarReg_1"));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], (std::pair<CString, uint32_t>{"Visible", 1u}));
    EXPECT_EQ(values[1], (std::pair<CString, uint32_t>{"XPos", 0xFFFFFFFBu}));
    // A key that does not exist gives an empty list.
    EXPECT_TRUE(EnumRegistryDwordValues(root.Subkey("Nothing")).empty());
}
