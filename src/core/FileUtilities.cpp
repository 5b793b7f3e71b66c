/*
 * File helpers built on std::filesystem and C stdio. Functions that take a CString path turn it
 * into a native path with StoredPath::Resolve first. Reading goes through ReadFileBytes, which
 * fails on a read error rather than returning part of a file. Writing goes through
 * WriteFileReplacing, which writes into an AtomicFile and answers with its Commit. CopyFolder
 * walks the tree recursively, copies links as links, and reports progress at most once per 100
 * milliseconds on one program-wide clock that SetCopyProgressClock can replace.
 */
#include "core/FileUtilities.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <charconv>
#include <chrono>
#include <optional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "core/PathUtilities.h"
#include "core/StringUtilities.h"
#include "platform/AtomicFile.h"
#include "platform/StoredPath.h"

namespace fs = std::filesystem;

namespace {

std::string resolve(const CString& path) { return StoredPath::Resolve(path.str()); }

// Drops a '\r' only when a '\n' follows it, so a lone '\r' stays: "a\r\nb\r" becomes "a\nb\r".
std::string crlfToLf(const std::string& s)
{
    std::string o;
    o.reserve(s.size());
    for (size_t k = 0; k < s.size(); ++k)
        if (!(s[k] == '\r' && k + 1 < s.size() && s[k + 1] == '\n'))
            o += s[k];
    return o;
}

// Case-insensitive match of '*' and '?' against the whole name. With "*.wav" on "Take.WAV", the
// star records a resume point; each mismatch with '.' moves resume on by one character until
// ".wav" lines up with ".WAV".
bool matchNoCase(const char* pat, const char* name)
{
    // Iterative wildcard match with one back-tracking point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pat == '*') {
            star = pat++;
            resume = name;
        } else if (*pat == '?' ||
                   (*pat && std::tolower(static_cast<unsigned char>(*pat)) ==
                                std::tolower(static_cast<unsigned char>(*name)))) {
            ++pat;
            ++name;
        } else if (star) {
            pat = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc".
    while (*pat == '*')
        ++pat;
    return *pat == 0;
}

// Orders without case and breaks ties between names that differ only in case with the
// case-sensitive comparison, so the sort always gives the same order.
bool lessNoCase(const CString& a, const CString& b)
{
    const int c = a.CompareNoCase(b);
    return c != 0 ? c < 0 : a.Compare(b) < 0;
}

// True when `inner` is `outer` or lies below it (both made absolute with links resolved as far
// as they exist).
bool isSameOrInside(const fs::path& outer, const fs::path& inner)
{
    std::error_code ec;
    const fs::path o = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    const fs::path i = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    auto oi = o.begin(), ii = i.begin();
    for (; oi != o.end(); ++oi, ++ii) {
        // A path ending in a separator has an empty last element; skipping it lets "/a/b/" contain
        // "/a/b/c".
        if (oi->empty() && std::next(oi) == o.end())
            break;   // a trailing separator
        if (ii == i.end() || *oi != *ii)
            return false;
    }
    return true;
}

// now and last are guarded by m; last stays empty until the first file copied after start-up or
// after SetCopyProgressClock.
struct ProgressClock {
    std::mutex m;
    std::function<std::chrono::steady_clock::time_point()> now;   // empty: the steady clock
    std::optional<std::chrono::steady_clock::time_point> last;
};

ProgressClock& progressClock()
{
    // One clock for the whole program, so nested and consecutive copies share the spacing.
    static ProgressClock c;
    return c;
}

void reportProgress(const std::function<void(const CString&)>& progress, const fs::path& file)
{
    ProgressClock& c = progressClock();
    std::unique_lock<std::mutex> lock(c.m);
    const auto now = c.now ? c.now() : std::chrono::steady_clock::now();
    if (!c.last) {
        c.last = now;   // the first copied file starts the clock
        return;
    }
    // Drops every call closer than 100 ms to the last report, and every call without a callback.
    // Files at 0, 50, 150 and 200 ms report only the one at 150 ms, because the first call only
    // starts the clock.
    if (!progress || now - *c.last <= std::chrono::milliseconds(100))
        return;
    c.last = now;
    // The lock is released before the callback, so a callback that copies again or sets the clock
    // does not block on the mutex.
    lock.unlock();
    progress(CString("Copying ") + CString(file.filename().string()) + "...");
}

bool copyTree(const fs::path& src, const fs::path& dst, const std::function<void(const CString&)>& progress)
{
    std::error_code ec;
    fs::create_directories(dst, ec);
    if (!fs::is_directory(dst, ec))
        return false;
    // Entries are collected first, and an iteration error stops the copy before any entry of this
    // folder is copied.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec)
        return false;
    for (const fs::directory_entry& e : entries) {
        const fs::path target = dst / e.path().filename();
        // A symbolic link is recreated as a link after whatever is at the target is removed, so a
        // link to a folder is never followed.
        if (e.is_symlink(ec)) {
            fs::remove(target, ec);
            fs::copy_symlink(e.path(), target, ec);
            if (ec)
                return false;
        } else if (e.is_directory(ec)) {
            if (!copyTree(e.path(), target, progress))
                return false;
        } else {
            // Existing files are overwritten; the first failure stops the whole copy and leaves
            // what was already copied in place.
            if (!fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing, ec) || ec)
                return false;
            reportProgress(progress, e.path());
        }
    }
    return true;
}

}  // namespace

// Counts a path only when it is not a folder and can be opened for reading; an empty path, a
// folder and an unreadable file all give false.
bool FileExists(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const std::string p = resolve(path);
    std::error_code ec;
    if (fs::is_directory(p, ec))
        return false;
    std::ifstream in(p);
    return in.is_open();
}

// Returns 1 for different and 0 for equal, and also 0 when either side is a folder or cannot be
// opened, so a missing file never reports a difference.
int FilesDiffer(const CString& pathA, const CString& pathB)
{
    const std::string a = resolve(pathA), b = resolve(pathB);
    std::error_code ec;
    if (fs::is_directory(a, ec) || fs::is_directory(b, ec))
        return 0;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa.is_open() || !fb.is_open())
        return 0;
    fa.seekg(0, std::ios::end);
    fb.seekg(0, std::ios::end);
    if (fa.tellg() != fb.tellg())
        return 1;
    fa.seekg(0);
    fb.seekg(0);
    char ba[65536], bb[65536];
    for (;;) {
        fa.read(ba, sizeof ba);
        fb.read(bb, sizeof bb);
        const std::streamsize na = fa.gcount(), nb = fb.gcount();
        if (na != nb || std::memcmp(ba, bb, static_cast<size_t>(na)) != 0)
            return 1;
        // Ends after a short or empty block, once both streams have reached the end with equal
        // contents.
        if (na == 0 || !fa || !fb)
            return 0;
    }
}

bool ReadTextFile(const CString& path, CString& text)
{
    text.Empty();
    std::string bytes;
    if (!ReadFileBytes(resolve(path), bytes))
        return false;
    text = CString(crlfToLf(bytes));
    return true;
}

bool WriteTextFile(const CString& text, const CString& path) { return WriteFileReplacing(resolve(path), text.str()); }

// Splits on '\n' and drops one trailing '\r' per line, so CRLF and LF files give the same lines. A
// last line without a newline still counts, and a final '\n' adds no empty line.
bool ReadTextFileLines(const CString& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::string bytes;
    if (!ReadFileBytes(resolve(path), bytes))
        return false;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return true;
}

// Every line, the last one included, ends with '\n'; the total size is reserved first so the text
// grows in one allocation.
bool WriteTextFileLines(const CString& path, const std::vector<std::string>& lines)
{
    std::string out;
    size_t total = 0;
    for (const std::string& l : lines)
        total += l.size() + 1;
    out.reserve(total);
    for (const std::string& l : lines) {
        out += l;
        out += '\n';
    }
    return WriteFileReplacing(resolve(path), out);
}

// Reads whitespace-separated numbers up to the end or to the first text that is not a number.
// wholeFile tells which of the two ended the list, and false is returned only when the file could
// not be read.
bool ReadTextFileWords(const CString& path, std::vector<double>& words, bool* wholeFile)
{
    words.clear();
    if (wholeFile)
        *wholeFile = false;
    std::string bytes;
    if (!ReadFileBytes(resolve(path), bytes))
        return false;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    for (;;) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p == end) {
            if (wholeFile)
                *wholeFile = true;
            break;
        }
        const char* start = p;
        // from_chars accepts no leading '+', so one is skipped: "+5" reads 5, while "+-5" is left
        // as it is and ends the list.
        if (*start == '+' && start + 1 < end && start[1] != '-')
            ++start;
        const unsigned char c0 = static_cast<unsigned char>(*start);
        if (!(std::isdigit(c0) || c0 == '.' || c0 == '-'))
            break;   // text that is no number ends the list, as a stream extraction would
        double v = 0;
        const std::from_chars_result r = std::from_chars(start, end, v);
        if (r.ec != std::errc())
            break;
        words.push_back(v);
        p = r.ptr;
    }
    return true;
}

// Matches the name part of the pattern against the entries of its folder, folders included, or of
// the current folder when the pattern has none. "*.*" widens to "*" so names without a dot match
// too. Returns bare names, sorted without case.
std::vector<CString> FindFiles(const CString& pattern)
{
    std::vector<CString> names;
    CString drive, dir, name, ext;
    SplitPath(pattern, &drive, &dir, &name, &ext);
    CString mask = name + ext;
    if (mask == "*.*")
        mask = "*";
    const CString folder = drive + dir;
    const std::string native = folder.IsEmpty() ? std::string(".") : resolve(folder);
    std::error_code ec;
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (matchNoCase(mask.c_str(), n.c_str()))
            names.emplace_back(n);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

// Creates only the last level; an existing path of any kind counts as success.
bool CreateFolderIfMissing(const CString& path)
{
    const std::string p = resolve(path);
    std::error_code ec;
    if (fs::exists(p, ec))
        return true;
    return fs::create_directory(p, ec) && !ec;
}

// Creates every missing level and answers whether a folder is there afterwards, so an existing
// folder gives true.
bool CreateFolderPath(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const std::string p = resolve(path);
    std::error_code ec;
    fs::create_directories(p, ec);
    return fs::is_directory(p, ec);
}

void SetCopyProgressClock(std::function<std::chrono::steady_clock::time_point()> clock)
{
    ProgressClock& c = progressClock();
    std::lock_guard<std::mutex> lock(c.m);
    c.now = std::move(clock);
    c.last.reset();
}

bool CopyFolder(const CString& source, const CString& destination, const std::function<void(const CString&)>& progress)
{
    // Both paths are resolved and normalised before the containment check, so "x/./y" and "x/y"
    // compare alike.
    const fs::path src = fs::path(resolve(source)).lexically_normal();
    const fs::path dst = fs::path(resolve(destination)).lexically_normal();
    std::error_code ec;
    if (source.IsEmpty() || destination.IsEmpty() || !fs::is_directory(src, ec))
        return false;
    if (isSameOrInside(src, dst))
        return false;   // copying a folder into itself would never end
    return copyTree(src, dst, progress);
}

// Tries 0..32766 in the pattern and returns the first name that does not exist, or "" when all are
// taken; each try checks the disk.
CString GetFirstFreeFileName(const CString& pattern)
{
    for (int n = 0; n <= 32766; ++n) {
        const CString name = FormatIntPattern(pattern, {n});
        if (!FileExists(name))
            return name;
    }
    return CString();
}

// A number is free only when no pattern exists with it for any index j below count. With count 2,
// n = 3 is taken if index 0 or 1 exists for any pattern. 32767 means none was free; no patterns,
// or count 0, makes 0 free at once.
int FindFreeFileNumber(const std::vector<CString>& patterns, int count)
{
    for (int n = 0; n <= 32766; ++n) {
        bool free = true;
        for (size_t p = 0; p < patterns.size() && free; ++p)
            for (int j = 0; j < count && free; ++j)
                if (FileExists(FormatIntPattern(patterns[p], {n, j})))
                    free = false;
        if (free)
            return n;
    }
    return 32767;
}

// Returns the text followed by a zero byte; an empty text gives an empty buffer, not a lone zero.
std::vector<char> StringToGlobalMem(const CString& text)
{
    if (text.IsEmpty())
        return {};
    std::vector<char> mem(static_cast<size_t>(text.GetLength()) + 1, 0);
    std::copy(text.str().begin(), text.str().end(), mem.begin());
    return mem;
}

// Reads errno, so it has to run right after the failing call, before anything else can change
// errno.
CString GetLastErrorText() { return CString(std::error_code(errno, std::generic_category()).message()); }

bool ReadFileBytes(const std::string& nativePath, std::string& bytes)
{
    std::error_code ec;
    if (fs::is_directory(nativePath, ec))
        return false;
    // fread and ferror: a stream copy (<< rdbuf()) swallows a read error and would pass a cut
    // file off as whole.
    std::FILE* f = std::fopen(nativePath.c_str(), "rb");
    if (!f)
        return false;
    std::string whole;
    char block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        whole.append(block, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return false;
    // bytes is changed only on success.
    bytes = std::move(whole);
    return true;
}

// Nothing is written when the AtomicFile cannot be opened; otherwise the answer is that of Commit.
bool WriteFileReplacing(const std::string& nativePath, std::string_view bytes)
{
    AtomicFile file(nativePath);
    if (!file.ok())
        return false;
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.Commit();
}
