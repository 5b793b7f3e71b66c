/*
 * Gives M<double> code C-style file access plus text load and save. A process-wide table maps
 * whole-number ids to shared OpenFile entries: ids 0 to 2 are the standard streams, and fopen
 * hands out the lowest free id from 3 upward. Each read or write builds a FileLock, which finds
 * the id, holds that file's mutex for the whole operation, checks the direction and switches the
 * stream between reading and writing. All reads go through OpenFile::get, so characters that the
 * fscanf scanner gave back are read before the stream. load turns separated numeric text into a
 * matrix. save writes the same form to a temporary file and renames it over the target; numbers
 * are parsed and printed the same way whatever the process locale.
 */
#include "mlib/File.h"

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace mlib {

namespace {

// ---- the table of open files ---------------------------------------------------------------

struct OpenFile {
    // Held by FileLock for one whole operation and by closeFile and flushAllFiles, so it
    // serializes every use of fp and back.
    std::mutex mu;
    // Set to nullptr by closeFile; an operation that found the entry before it was closed sees the
    // null and reports an invalid id.
    FILE* fp = nullptr;
    std::string name;
    bool canRead = false;
    bool canWrite = false;
    bool standard = false;   // stdin, stdout, stderr: never closed here
    // Direction of the previous operation; beginRead and beginWrite compare against it to decide
    // whether the stream needs a switch.
    enum class Last { None, Read, Write } last = Last::None;
    std::vector<int> back;   // characters given back by the scanner, read before fp (LIFO)

    // Given-back characters come first, so scanner lookahead is never lost; the entry's mutex
    // serializes access, which getc_unlocked relies on, while standard streams use the locking
    // getc.
    int get()
    {
        if (!back.empty()) {
            const int c = back.back();
            back.pop_back();
            return c;
        }
        return standard ? std::getc(fp) : getc_unlocked(fp);
    }
    // EOF is never stored, so giving back the result of a read that hit the end is harmless; the
    // stream's own ungetc is not used, so any number of characters can be given back.
    void unget(int c)
    {
        if (c != EOF)
            back.push_back(c);
    }
    // At end of file this returns EOF and stores nothing.
    int peek()
    {
        const int c = get();
        unget(c);
        return c;
    }
    // C streams opened for update need a positioning call between reading and writing.
    void beginRead()
    {
        // fflush is the step the C standard requires between a write and a following read on an
        // update stream.
        if (last == Last::Write)
            std::fflush(fp);
        last = Last::Read;
    }
    void beginWrite()
    {
        // After reading, the stream is back.size() bytes ahead of what callers consumed; seeking
        // back puts the position where the caller is and serves as the required positioning call,
        // and the given-back bytes are then dropped because the write overwrites them. Standard
        // streams are skipped because each has only one direction.
        if (last == Last::Read && !standard) {
            std::fseek(fp, -static_cast<long>(back.size()), SEEK_CUR);
            back.clear();
        }
        last = Last::Write;
    }
};

// Holds entries through shared_ptr, so an operation in progress keeps its OpenFile alive even
// after fclose has removed it from the map.
class FileTable {
public:
    // Function-local static: built once, on first use, with the standard streams already in place.
    static FileTable& instance()
    {
        static FileTable t;
        return t;
    }

    // Takes the lowest free id from 3 upward, so ids are reused: with 3 and 5 open, the next file
    // gets 4.
    int add(std::shared_ptr<OpenFile> f)
    {
        std::lock_guard<std::mutex> lock(mu_);
        int id = 3;
        while (files_.count(id))
            ++id;
        files_[id] = std::move(f);
        return id;
    }

    std::shared_ptr<OpenFile> find(int id)
    {
        std::lock_guard<std::mutex> lock(mu_);
        const auto it = files_.find(id);
        return it == files_.end() ? nullptr : it->second;
    }

    // Standard entries are refused with null, so fclose of 0, 1 or 2 reports an invalid id and
    // never closes them.
    std::shared_ptr<OpenFile> remove(int id)
    {
        std::lock_guard<std::mutex> lock(mu_);
        const auto it = files_.find(id);
        if (it == files_.end() || it->second->standard)
            return nullptr;
        std::shared_ptr<OpenFile> f = std::move(it->second);
        files_.erase(it);
        return f;
    }

    // Returns every entry, standard ones included; with removeOpened set, the non-standard ones
    // leave the table in the same locked pass, so no other thread can reach them afterwards.
    std::vector<std::shared_ptr<OpenFile>> all(bool removeOpened)
    {
        std::lock_guard<std::mutex> lock(mu_);
        std::vector<std::shared_ptr<OpenFile>> v;
        for (auto it = files_.begin(); it != files_.end();) {
            v.push_back(it->second);
            if (removeOpened && !it->second->standard)
                it = files_.erase(it);
            else
                ++it;
        }
        return v;
    }

private:
    // Ids 0, 1 and 2 each have one direction, which is why a standard entry never needs the seek
    // in beginWrite.
    FileTable()
    {
        files_[0] = standardFile(stdin, "stdin", true, false);
        files_[1] = standardFile(stdout, "stdout", false, true);
        files_[2] = standardFile(stderr, "stderr", false, true);
    }
    static std::shared_ptr<OpenFile> standardFile(FILE* fp, const char* name, bool r, bool w)
    {
        auto f = std::make_shared<OpenFile>();
        f->fp = fp;
        f->name = name;
        f->canRead = r;
        f->canWrite = w;
        f->standard = true;
        return f;
    }

    // Guards only the map; each file's own mutex guards its stream.
    std::mutex mu_;
    std::map<int, std::shared_ptr<OpenFile>> files_;
};

// Accepts a real scalar that is a whole number below 1e9 in magnitude, so the int cast cannot
// overflow: 3.0 gives 3, while 2.5 or a 1x2 matrix raise an error. Negative whole numbers pass
// here and then fail as unknown ids.
int fidNumber(const M<double>& fid, const char* who)
{
    if (fid.isscalar() && fid.isreal()) {
        const double v = fid.re()[0];
        if (v == std::trunc(v) && std::fabs(v) < 1e9)
            return static_cast<int>(v);
    }
    error(std::string(who) + ": a file id must be a single whole number");
    return -1;   // not reached
}

// Never returns null: a missing id raises the error.
std::shared_ptr<OpenFile> lookup(const M<double>& fid, const char* who)
{
    const int id = fidNumber(fid, who);
    std::shared_ptr<OpenFile> f = FileTable::instance().find(id);
    if (!f)
        error(std::string(who) + ": invalid file id " + std::to_string(id));
    return f;
}

// Locks an open file for one operation and checks it is still open and usable.
class FileLock {
public:
    // f_ is declared before lock_, so the file is found before its mutex is locked; checking fp
    // only after locking catches an fclose that ran between the lookup and the lock.
    FileLock(const M<double>& fid, const char* who, bool write)
        : f_(lookup(fid, who)), lock_(f_->mu)
    {
        if (!f_->fp)
            error(std::string(who) + ": invalid file id " + std::to_string(fidNumber(fid, who)));
        if (write ? !f_->canWrite : !f_->canRead)
            error(std::string(who) + ": file id " + std::to_string(fidNumber(fid, who)) + " is not open for " +
                  (write ? "writing" : "reading"));
        // The direction switch runs under the lock, so it cannot interleave with another thread's
        // operation on the same file.
        if (write)
            f_->beginWrite();
        else
            f_->beginRead();
    }
    OpenFile& operator*() const { return *f_; }
    OpenFile* operator->() const { return f_.get(); }

private:
    std::shared_ptr<OpenFile> f_;
    std::unique_lock<std::mutex> lock_;
};

// An empty argument passes through; anything else must be one row that detail::isTextCodes
// accepts.
std::string textArg(const M<double>& m, const char* who, const char* what)
{
    if (!m.isempty() && (!detail::isTextCodes(m) || m.rows() != 1))
        error(std::string(who) + ": " + what + " must be a text");
    return Mstr(m);
}

// Closes a file taken out of the table; false when its last write failed.
bool closeFile(OpenFile& f)
{
    // Locking waits for any operation still running on this file; a file that is already closed
    // counts as success.
    std::lock_guard<std::mutex> lock(f.mu);
    if (!f.fp)
        return true;
    const bool ok = std::fclose(f.fp) == 0;
    f.fp = nullptr;
    // A failing fclose is an error only for files open for writing, where buffered data may be
    // lost; for read-only files it is ignored.
    return ok || !f.canWrite;
}

// ---- numbers in text (C locale) -------------------------------------------------------------

locale_t cLocale()
{
    // Created once; strtod_l with it always takes '.' as the decimal point, whatever locale the
    // process has set.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Only a is folded to lower case, so b must already be lower case: "INF" matches "inf".
bool ieq(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != b[k])
            return false;
    return true;
}

// Reads one real number at s[pos..end): an optional sign, then a decimal number or
// Inf/NaN/NA (any case). Advances pos; false when there is no number.
bool readReal(std::string_view s, size_t& pos, double& out)
{
    // Works on a copy of pos, which changes only on success. A sign with nothing after it fails,
    // and the NaN branch drops the sign.
    size_t p = pos;
    double sign = 1;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        sign = s[p] == '-' ? -1 : 1;
        ++p;
    }
    if (p >= s.size())
        return false;
    const unsigned char c = static_cast<unsigned char>(s[p]);
    // A whole run of letters is taken as one word, so "Infx" is the word "infx" and fails instead
    // of reading Inf. "NA" matches only in that case.
    if (std::isalpha(c)) {
        size_t q = p;
        while (q < s.size() && std::isalpha(static_cast<unsigned char>(s[q])))
            ++q;
        const std::string_view w = s.substr(p, q - p);
        if (ieq(w, "inf") || ieq(w, "infinity"))
            out = sign * std::numeric_limits<double>::infinity();
        else if (ieq(w, "nan") || w == "NA")
            out = std::numeric_limits<double>::quiet_NaN();
        else
            return false;
        pos = q;
        return true;
    }
    // The text must go on with a digit or '.', so "+-3" fails here; from_chars then rejects a lone
    // "." and returns its own error.
    if (!(std::isdigit(c) || c == '.'))
        return false;
    double v = 0;
    const char* b = s.data() + p;
    const auto r = std::from_chars(b, s.data() + s.size(), v, std::chars_format::general);
    // On out of range, from_chars leaves v unchanged but still marks where the number ends, so the
    // same token is parsed again with strtod_l: "1e999" gives Inf.
    if (r.ec == std::errc::result_out_of_range) {
        const std::string tok(b, r.ptr);
        v = strtod_l(tok.c_str(), nullptr, cLocale());   // Inf or 0 (or a subnormal)
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = sign * v;
    // pos stops just past the number, so parseValue can continue at the sign of an imaginary part.
    pos = static_cast<size_t>(r.ptr - s.data());
    return true;
}

// A value of a numeric text file: a real number or "re+imi" / "re-imi" (sets hasImag).
bool parseValue(std::string_view tok, double& re, double& im, bool& hasImag)
{
    // Example "3-4i": readReal takes 3 and stops at '-' (pos 1); the text ends in 'i' and tok[1]
    // is '-'; rest is "3-4", so the second read takes -4 and ends at rest's end, giving re 3 and
    // im -4. "3i" fails because no sign follows the 3.
    size_t pos = 0;
    im = 0;
    hasImag = false;
    if (!readReal(tok, pos, re))
        return false;
    if (pos == tok.size())
        return true;
    hasImag = true;
    if (tok.back() != 'i' && tok.back() != 'j')
        return false;
    if (tok[pos] != '+' && tok[pos] != '-')
        return false;
    // Without the final i or j, the imaginary part must reach exactly the end: "1+2xi" reads 2 and
    // stops before 'x', so it fails.
    const std::string_view rest = tok.substr(0, tok.size() - 1);
    if (!readReal(rest, pos, im))
        return false;
    return pos == rest.size();
}

// The shortest text that reads back as exactly v.
void appendNumber(std::string& out, double v)
{
    // NaN and ±Inf are written in the spelling readReal accepts, so saved files load back.
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Inf" : "Inf";
        return;
    }
    char buf[64];
    // to_chars with no format gives the shortest text that round-trips: 0.1 gives "0.1" and -0.0
    // gives "-0"; 64 bytes is more than any double needs.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// ---- binary types of fread ----------------------------------------------------------------

struct BinType {
    int bytes;
    enum Kind { Signed, Unsigned, Float } kind;
};

// A leading '*' and everything from "=>" on are dropped, so "*int16=>double" reads int16. Names
// must match the table exactly, in that case; here "char" is unsigned and "long" is 4 bytes.
BinType binType(std::string_view p)
{
    if (!p.empty() && p.front() == '*')
        p.remove_prefix(1);
    const size_t arrow = p.find("=>");
    if (arrow != std::string_view::npos)
        p = p.substr(0, arrow);
    struct Entry {
        const char* name;
        BinType t;
    };
    static const Entry table[] = {
        {"uchar", {1, BinType::Unsigned}},   {"uint8", {1, BinType::Unsigned}},
        {"char", {1, BinType::Unsigned}},    {"char*1", {1, BinType::Unsigned}},
        {"schar", {1, BinType::Signed}},     {"int8", {1, BinType::Signed}},
        {"int16", {2, BinType::Signed}},     {"short", {2, BinType::Signed}},
        {"uint16", {2, BinType::Unsigned}},  {"ushort", {2, BinType::Unsigned}},
        {"int32", {4, BinType::Signed}},     {"int", {4, BinType::Signed}},
        {"long", {4, BinType::Signed}},      {"uint32", {4, BinType::Unsigned}},
        {"uint", {4, BinType::Unsigned}},    {"ulong", {4, BinType::Unsigned}},
        {"int64", {8, BinType::Signed}},     {"uint64", {8, BinType::Unsigned}},
        {"float32", {4, BinType::Float}},    {"single", {4, BinType::Float}},
        {"float", {4, BinType::Float}},      {"real*4", {4, BinType::Float}},
        {"float64", {8, BinType::Float}},    {"double", {8, BinType::Float}},
        {"real*8", {8, BinType::Float}},
    };
    for (const Entry& e : table)
        if (p == e.name)
            return e.t;
    error("fread: unknown precision '" + std::string(p) + "'");
    return {};   // not reached
}

// Bytes are taken as little-endian whatever the host: 0x34 0x12 as int16 is 0x1234, 4660. For
// signed types the value is shifted to the top 8*bytes bits and shifted back, which spreads the
// sign: 0xFF as int8 gives -1. Floats reuse the assembled bit pattern through memcpy.
double decode(const unsigned char* b, const BinType& t)
{
    uint64_t u = 0;
    for (int k = t.bytes - 1; k >= 0; --k)
        u = (u << 8) | b[k];   // little-endian, whatever the machine
    switch (t.kind) {
    case BinType::Unsigned:
        return static_cast<double>(u);
    case BinType::Signed: {
        const int shift = 64 - 8 * t.bytes;
        return static_cast<double>(static_cast<int64_t>(u << shift) >> shift);
    }
    case BinType::Float:
        if (t.bytes == 4) {
            const uint32_t w = static_cast<uint32_t>(u);
            float f;
            std::memcpy(&f, &w, 4);
            return f;
        } else {
            double d;
            std::memcpy(&d, &u, 8);
            return d;
        }
    }
    return 0;
}

// A count argument: a whole number >= 0 or Inf (returned as the largest size).
size_t countArg(const M<double>& n, const char* who)
{
    // Positive Inf means no limit. NaN fails the v >= 0 test, so NaN, negative and fractional
    // counts are errors, as is -Inf.
    if (!n.isscalar() || n.iscomplex())
        error(std::string(who) + ": the count must be a single number");
    const double v = n.re()[0];
    if (std::isinf(v) && v > 0)
        return std::numeric_limits<size_t>::max();
    if (!(v >= 0) || v != std::trunc(v))
        error(std::string(who) + ": the count must be a whole number >= 0 or Inf");
    return static_cast<size_t>(v);
}

// ---- fscanf -------------------------------------------------------------------------------

struct ScanItem {
    // Space stands for any run of whitespace, Literal for one character that must match, Conv for
    // one % conversion; skip marks a '%*' conversion whose value is read and dropped.
    enum Kind { Space, Literal, Conv } kind;
    char ch = 0;      // Literal: the character; Conv: the conversion
    int width = 0;    // 0: none
    bool skip = false;
};

// "%%" becomes a literal '%', and a lone '%' at the end is an error. After '%' come an optional
// '*', a width (capped at 1e8), any l, h or L modifiers (ignored), then one of diufeEgGsc: "%*3ld"
// gives a skipped 'd' with width 3, while "%x" is rejected.
std::vector<ScanItem> parseScanFormat(std::string_view f)
{
    std::vector<ScanItem> items;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (i < f.size() && std::isspace(static_cast<unsigned char>(f[i])))
                ++i;
            items.push_back({ScanItem::Space});
            continue;
        }
        if (c != '%' || (i + 1 < f.size() && f[i + 1] == '%')) {
            items.push_back({ScanItem::Literal, c});
            i += c == '%' ? 2 : 1;
            continue;
        }
        ++i;
        ScanItem it{ScanItem::Conv};
        if (i < f.size() && f[i] == '*') {
            it.skip = true;
            ++i;
        }
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) {
            it.width = it.width * 10 + (f[i++] - '0');
            if (it.width > 100000000)
                error("fscanf: invalid format specified");
        }
        while (i < f.size() && (f[i] == 'l' || f[i] == 'h' || f[i] == 'L'))
            ++i;
        if (i >= f.size() || std::string_view("diufeEgGsc").find(f[i]) == std::string_view::npos)
            error("fscanf: invalid format specified");
        it.ch = f[i++];
        items.push_back(it);
    }
    return items;
}

// Stops at the first non-space and gives it back; at end of file the EOF given back is not stored.
void skipSpace(OpenFile& f)
{
    int c;
    do
        c = f.get();
    while (c != EOF && std::isspace(c));
    f.unget(c);
}

// Reads the longest prefix of a number (integer: digits only) within `width` characters;
// characters beyond the last complete number are given back. False when there is none.
bool scanNumber(OpenFile& f, bool integer, int width, double& out)
{
    // tok holds every character taken, and good marks the end of the longest complete number in
    // it. take returns EOF when the width is used up, as if the input had ended. Example
    // "12.5e+x": good is 4 after "12.5"; the exponent finds no digit, so "e+x" is given back and
    // 'e' is read first next time.
    const size_t limit = width > 0 ? static_cast<size_t>(width) : std::numeric_limits<size_t>::max();
    std::string tok;
    size_t good = 0;   // length of the longest complete number in tok
    const auto take = [&]() {
        if (tok.size() >= limit)
            return EOF;
        const int c = f.get();
        if (c != EOF)
            tok.push_back(static_cast<char>(c));
        return c;
    };
    int c = take();
    if (c == '+' || c == '-')
        c = take();
    if (!integer && c != EOF && (c == 'i' || c == 'I' || c == 'n' || c == 'N')) {
        // Inf, Infinity or NaN in any case
        const char* word = std::tolower(c) == 'i' ? "infinity" : "nan";
        size_t matched = 1;
        while (word[matched]) {
            c = take();
            if (c == EOF || std::tolower(c) != word[matched])
                break;   // a wrong character stays in tok and is given back below
            // Once "inf" or "nan" has matched, those three letters already form a number, so
            // "infx" yields Inf and gives back 'x'; matched 8 means all of "infinity".
            if (++matched == 3)
                good = tok.size();
        }
        if (matched == 8)
            good = tok.size();
    } else {
        size_t digits = 0;
        while (c != EOF && std::isdigit(c)) {
            ++digits;
            good = tok.size();
            c = take();
        }
        if (!integer && c == '.') {
            c = take();
            while (c != EOF && std::isdigit(c)) {
                ++digits;
                c = take();
            }
            if (digits > 0)
                good = tok.size() - (c == EOF ? 0 : 1);
        }
        if (!integer && digits > 0 && (c == 'e' || c == 'E')) {
            c = take();
            if (c == '+' || c == '-')
                c = take();
            while (c != EOF && std::isdigit(c)) {
                good = tok.size();
                c = take();
            }
        }
    }
    // Give back what follows the number (in reverse order, so it is read again first).
    while (tok.size() > good) {
        f.unget(static_cast<unsigned char>(tok.back()));
        tok.pop_back();
    }
    if (tok.empty() || tok == "+" || tok == "-")
        return false;
    size_t pos = 0;
    // On failure every character is given back in reverse, so the stream is left as it was before
    // the number, apart from skipped whitespace.
    if (!readReal(tok, pos, out) || pos != tok.size()) {
        for (size_t k = tok.size(); k-- > 0;)
            f.unget(static_cast<unsigned char>(tok[k]));
        return false;
    }
    return true;
}

// Runs the whole item list over and over until a literal does not match, a conversion fails, or
// limit stored values have been read (skipped conversions do not count). Example: format "%d," on
// "1,2,3" reads 1, 2 and 3, then the ',' expected after 3 meets end of file, giving the column
// [1;2;3].
M<double> scan(OpenFile& f, std::string_view format, size_t limit)
{
    const std::vector<ScanItem> items = parseScanFormat(format);
    bool anyConv = false, allText = true;
    for (const ScanItem& it : items)
        if (it.kind == ScanItem::Conv && !it.skip) {
            anyConv = true;
            if (it.ch != 's' && it.ch != 'c')
                allText = false;
        }
    std::vector<double> nums;
    std::string text;
    size_t done = 0;
    // With no stored conversion the loop never runs, so a format of literals or skips alone cannot
    // loop forever.
    bool stop = !anyConv || limit == 0;
    if (!anyConv)
        allText = false;
    while (!stop) {
        for (const ScanItem& it : items) {
            // Checked before each item, so reading stops right after the limit-th value and the
            // rest of the input stays unread.
            if (done >= limit) {
                stop = true;
                break;
            }
            if (it.kind == ScanItem::Space) {
                skipSpace(f);
                continue;
            }
            if (it.kind == ScanItem::Literal) {
                const int c = f.get();
                // The cast makes a byte above 127 compare equal to get's non-negative result.
                if (c != static_cast<unsigned char>(it.ch)) {
                    f.unget(c);
                    stop = true;
                    break;
                }
                continue;
            }
            std::string word;
            double v = 0;
            bool ok = true;
            switch (it.ch) {
            case 's': {
                skipSpace(f);
                const size_t w = it.width > 0 ? static_cast<size_t>(it.width) : std::numeric_limits<size_t>::max();
                int c = EOF;
                while (word.size() < w && (c = f.get()) != EOF && !std::isspace(c))
                    word.push_back(static_cast<char>(c));
                // If the width ran out, the loop read nothing extra; otherwise the whitespace that
                // stopped the loop is given back.
                if (word.size() < w)
                    f.unget(c);
                ok = !word.empty();
                break;
            }
            case 'c': {
                // %c skips no whitespace and takes exactly width characters (default 1), or fewer
                // at end of file.
                const size_t w = it.width > 0 ? static_cast<size_t>(it.width) : 1;
                int c;
                while (word.size() < w && (c = f.get()) != EOF)
                    word.push_back(static_cast<char>(c));
                ok = !word.empty();
                break;
            }
            default:
                skipSpace(f);
                // d, i and u read digits only; the float conversions also take a fraction, an
                // exponent, Inf and NaN.
                ok = scanNumber(f, std::string_view("diu").find(it.ch) != std::string_view::npos, it.width, v);
                break;
            }
            if (!ok) {
                stop = true;
                break;
            }
            if (it.skip)
                continue;
            ++done;
            // In a mixed format, each character of a %s or %c word becomes one element holding its
            // code.
            if (it.ch == 's' || it.ch == 'c') {
                if (allText)
                    text += word;
                else
                    for (char ch : word)
                        nums.push_back(static_cast<unsigned char>(ch));
            } else {
                nums.push_back(v);
            }
        }
    }
    if (allText) {
        M<double> r = TM(text);
        // An empty text result comes back as 1x0, and an empty numeric result as 0x1.
        return r.isempty() ? M<double>(1, 0) : r;
    }
    if (nums.empty())
        return M<double>(0, 1);
    return M<double>::fromCol(std::move(nums));
}

// ---- save ---------------------------------------------------------------------------------

mode_t newFileMode()
{
    // Permissions of a newly created file under the process umask (read without changing it).
    mode_t mask = 022;
    // The octal Umask line of /proc/self/status is used when present, otherwise 022; umask 027
    // gives 0640.
    std::ifstream st("/proc/self/status");
    std::string line;
    while (std::getline(st, line))
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtol(line.c_str() + 6, nullptr, 8));
            break;
        }
    return 0666 & ~mask;
}

}  // namespace

// ---- open and close -------------------------------------------------------------------------

M<double> fopen(std::string_view name, std::string_view mode)
{
    MLIB_FUNCTION("fopen");
    // r, w, a; then '+', 'b' and 't' in any order, each at most once.
    std::string m(mode);
    bool plus = false, bin = false, txt = false;
    // The first letter must be r, w, a, W or A; W and A become w and a through tolower, while 'R'
    // is rejected.
    if (m.empty() || std::string_view("rwaWA").find(m[0]) == std::string_view::npos)
        error("fopen: invalid mode '" + m + "'");
    for (size_t k = 1; k < m.size(); ++k) {
        // Each of '+', 'b' and 't' may appear once in any order after the first letter: "r+b" is
        // valid, "rbb" is not.
        bool* flag = m[k] == '+' ? &plus : m[k] == 'b' ? &bin : m[k] == 't' ? &txt : nullptr;
        if (!flag || *flag)
            error("fopen: invalid mode '" + m + "'");
        *flag = true;
    }
    if (bin && txt)
        error("fopen: invalid mode '" + m + "'");
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(m[0])));
    // An empty name or one with an embedded NUL gives -1, like a failed open, instead of an error.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return M<double>(-1.0);
    std::string cmode(1, kind);
    if (plus)
        cmode += '+';
    cmode += "be";   // binary (no translation) and close-on-exec for started programs
    const std::string path(name);
    FILE* fp = std::fopen(path.c_str(), cmode.c_str());
    if (!fp)
        return M<double>(-1.0);
    struct stat st {};
    // fopen can succeed on a directory, so fstat rejects those with -1.
    if (fstat(fileno(fp), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(fp);
        return M<double>(-1.0);
    }
    auto f = std::make_shared<OpenFile>();
    f->fp = fp;
    f->name = path;
    // r alone can only read, w and a can only write, and any mode with '+' can do both.
    f->canRead = kind == 'r' || plus;
    f->canWrite = kind != 'r' || plus;
    return M<double>(static_cast<double>(FileTable::instance().add(std::move(f))));
}

M<double> fopen(const char* name, const char* mode)
{
    // Null pointers become empty strings, so a null name gives -1 and a null mode raises the mode
    // error.
    return fopen(std::string_view(name ? name : ""), std::string_view(mode ? mode : ""));
}

M<double> fopen(const M<double>& name, std::string_view mode)
{
    return fopen(std::string_view(textArg(name, "fopen", "the file name")), mode);
}

M<double> fopen(const M<double>& name, const M<double>& mode)
{
    const std::string m = textArg(mode, "fopen", "the mode");
    return fopen(name, std::string_view(m));
}

// Opens for reading.
M<double> fopen(const M<double>& name) { return fopen(name, std::string_view("r")); }

M<double> fclose(const M<double>& fid)
{
    MLIB_FUNCTION("fclose");
    const int id = fidNumber(fid, "fclose");
    // The entry leaves the table before closing, so no later lookup can find it; an operation that
    // already holds it gets the null fp check in FileLock.
    std::shared_ptr<OpenFile> f = FileTable::instance().remove(id);
    if (!f)
        error("fclose: invalid file id " + std::to_string(id));
    if (!closeFile(*f))
        error("fclose: could not finish writing '" + f->name + "'");
    return M<double>(0.0);
}

M<double> fclose(std::string_view all)
{
    MLIB_FUNCTION("fclose");
    if (all != "all")
        error("fclose: a file id or \"all\" expected");
    std::string failed;
    // Standard entries stay in the table and are skipped here. Every other file is closed even
    // after a failure, but only the first failing name is reported.
    for (const auto& f : FileTable::instance().all(true))
        if (!f->standard && !closeFile(*f) && failed.empty())
            failed = f->name;
    if (!failed.empty())
        error("fclose: could not finish writing '" + failed + "'");
    return M<double>(0.0);
}

namespace detail {

long long writeToFid(const M<double>& fid, const std::string& bytes, const char* who)
{
    // The whole write happens under the file's lock; standard streams are flushed after each
    // write.
    FileLock f(fid, who, true);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f->fp) != bytes.size())
        error(std::string(who) + ": could not write to '" + f->name + "'");
    if (f->standard)
        std::fflush(f->fp);
    return static_cast<long long>(bytes.size());
}

// Takes a snapshot without removing anything; an entry closed meanwhile has a null fp and is
// skipped.
void flushAllFiles()
{
    // Only files open for writing are locked, so a read waiting on stdin cannot block this.
    for (const auto& f : FileTable::instance().all(false)) {
        if (!f->canWrite)
            continue;
        std::lock_guard<std::mutex> lock(f->mu);
        if (f->fp)
            std::fflush(f->fp);
    }
}

}  // namespace detail

// ---- reading --------------------------------------------------------------------------------

M<double> fgetl(const M<double>& fid)
{
    // Returns -1 only when end of file comes before any character; an empty line comes back as an
    // empty text.
    MLIB_FUNCTION("fgetl");
    FileLock f(fid, "fgetl", false);
    std::string line;
    int c = f->get();
    if (c == EOF)
        return M<double>(-1.0);
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = f->get();
    }
    // A trailing '\r' is dropped, so lines ending in CRLF read the same as LF lines.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return TM(line);
}

M<double> fread(const M<double>& fid, const M<double>& n, std::string_view precision, M<double>& count)
{
    MLIB_FUNCTION("fread");
    // The count and precision are checked before the file is locked.
    const size_t want = countArg(n, "fread");
    const BinType t = binType(precision);
    FileLock f(fid, "fread", false);
    std::vector<double> out;
    // The count is the caller's, not the file's, but may be huge (Inf): grow as data arrives.
    constexpr size_t chunkValues = 1 << 16;
    std::vector<unsigned char> buf;
    while (out.size() < want) {
        // Subtracting from want avoids overflow when the count is Inf; each pass reads at most
        // 65536 values.
        const size_t values = std::min(chunkValues, want - out.size());
        buf.resize(values * static_cast<size_t>(t.bytes));
        size_t got = 0;
        // Characters given back by an earlier fscanf go into the buffer first, then the stream
        // fills the rest.
        while (got < buf.size() && !f->back.empty())
            buf[got++] = static_cast<unsigned char>(f->get());
        got += std::fread(buf.data() + got, 1, buf.size() - got, f->fp);
        const size_t whole = got / static_cast<size_t>(t.bytes);
        out.reserve(out.size() + whole);
        for (size_t k = 0; k < whole; ++k)
            out.push_back(decode(buf.data() + k * static_cast<size_t>(t.bytes), t));
        // Example: int16 with count Inf on a 5-byte file gives got 5 and whole 2; the last byte is
        // dropped and count is 2.
        if (got < buf.size())
            break;   // end of file (a partial last value is dropped)
    }
    count = M<double>(static_cast<double>(out.size()));
    // Nothing read gives an empty matrix and count 0.
    if (out.empty())
        return M<double>();
    return M<double>::fromCol(std::move(out));
}

M<double> fread(const M<double>& fid, const M<double>& n, std::string_view precision)
{
    M<double> count;
    return fread(fid, n, precision, count);
}

M<double> fread(const M<double>& fid, const M<double>& n, const M<double>& precision)
{
    const std::string p = textArg(precision, "fread", "the precision");
    return fread(fid, n, std::string_view(p));
}

M<double> fscanf(const M<double>& fid, std::string_view format, const M<double>& n)
{
    MLIB_FUNCTION("fscanf");
    const size_t limit = countArg(n, "fscanf");
    FileLock f(fid, "fscanf", false);
    return scan(*f, format, limit);
}

M<double> fscanf(const M<double>& fid, const M<double>& format, const M<double>& n)
{
    const std::string fmt = textArg(format, "fscanf", "the format");
    return fscanf(fid, std::string_view(fmt), n);
}

// ---- load and save --------------------------------------------------------------------------

M<double> load(std::string_view file)
{
    // Text after % or # is dropped; values are split on spaces, tabs, commas, CR, VT and FF; lines
    // without values are skipped; every other line must hold as many values as the first.
    MLIB_FUNCTION("load");
    const std::string path(file);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        error("load: unable to open '" + path + "'");
    std::vector<double> re, im;
    bool complex = false;
    size_t cols = 0, rows = 0;
    std::string line;
    long long lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t comment = line.find_first_of("%#");
        if (comment != std::string::npos)
            line.resize(comment);
        size_t count = 0;
        size_t i = 0;
        const auto isSep = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\v' || c == '\f'; };
        while (i < line.size()) {
            while (i < line.size() && isSep(line[i]))
                ++i;
            if (i >= line.size())
                break;
            size_t j = i;
            while (j < line.size() && !isSep(line[j]))
                ++j;
            const std::string_view tok(line.data() + i, j - i);
            double r = 0, m = 0;
            bool hasImag = false;
            if (!parseValue(tok, r, m, hasImag))
                error("load: '" + path + "' line " + std::to_string(lineNo) + ": '" + std::string(tok) +
                      "' is not a number");
            if (hasImag && !complex) {
                // Values read before the first complex one get zero imaginary parts, so im stays
                // as long as re.
                complex = true;   // imaginary parts are kept from the first complex value on
                im.assign(re.size(), 0.0);
            }
            re.push_back(r);
            if (complex)
                im.push_back(m);
            ++count;
            i = j;
        }
        if (count == 0)
            continue;
        if (rows == 0)
            cols = count;
        else if (count != cols)
            error("load: '" + path + "' line " + std::to_string(lineNo) + " has " + std::to_string(count) +
                  " values where the lines before have " + std::to_string(cols));
        ++rows;
        // rows times cols is kept at or below INT_MAX because dimensions are ints: with 3 columns
        // at most 715827882 rows.
        if (rows > static_cast<size_t>(std::numeric_limits<int>::max()) / std::max<size_t>(cols, 1))
            error("load: '" + path + "' is too large");
    }
    // bad means a read error; a normal end of file only sets eof and fail.
    if (in.bad())
        error("load: could not read '" + path + "'");
    if (rows == 0)
        return M<double>();
    // Rows were read one after the other; the matrix is stored by columns.
    const int R = static_cast<int>(rows), C = static_cast<int>(cols);
    std::vector<double> cre(re.size()), cim(complex ? im.size() : 0);
    // Example "1 2\n3 4": re is [1 2 3 4] by rows and cre becomes [1 3 2 4] by columns.
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            cre[c * rows + r] = re[r * cols + c];
            if (complex)
                cim[c * rows + r] = im[r * cols + c];
        }
    return M<double>::fromData(R, C, std::move(cre), std::move(cim));
}

M<double> load(const M<double>& file) { return load(std::string_view(textArg(file, "load", "the file name"))); }

// mkstemp creates a unique file next to the target; the data is written, flushed, synced and
// renamed over the target, so the target is either fully replaced or left as it was. Each row
// becomes one line with values separated by a space; a complex value is written as re, a sign,
// |im| and 'i', as in "3-0.5i".
void save(std::string_view file, const M<double>& x)
{
    MLIB_FUNCTION("save");
    const std::string path(file);
    if (path.empty())
        error("save: no file name");
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        error("save: unable to write '" + path + "'");
    FILE* fp = fdopen(fd, "wb");
    if (!fp) {
        ::close(fd);
        ::unlink(tmp.c_str());
        error("save: unable to write '" + path + "'");
    }
    bool ok = true;
    std::string buf;
    const int R = x.rows(), C = x.cols();
    const double* re = x.re();
    const double* im = x.im();
    // Rows stop being formatted after a failed write.
    for (int r = 0; r < R && ok; ++r) {
        for (int c = 0; c < C; ++c) {
            const size_t k = static_cast<size_t>(c) * R + r;
            if (c > 0)
                buf += ' ';
            appendNumber(buf, re[k]);
            if (im) {
                const double v = im[k];
                // signbit gives -0 a '-'; NaN has no meaningful sign, so it is written "+NaN",
                // which parseValue reads back.
                if (std::isnan(v)) {
                    buf += "+NaN";
                } else {
                    buf += std::signbit(v) ? '-' : '+';
                    appendNumber(buf, std::fabs(v));
                }
                buf += 'i';
            }
        }
        buf += '\n';
        // The buffer is written in pieces of about 1 MiB, so memory does not grow with the matrix.
        if (buf.size() >= (1 << 20)) {
            ok = std::fwrite(buf.data(), 1, buf.size(), fp) == buf.size();
            buf.clear();
        }
    }
    if (ok && !buf.empty())
        ok = std::fwrite(buf.data(), 1, buf.size(), fp) == buf.size();
    ok = std::fflush(fp) == 0 && ok;
    struct stat st {};
    // mkstemp creates the file with mode 0600, so it gets the existing target's permission bits
    // or, for a new file, the umask-based mode.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    ok = ::fchmod(fd, mode) == 0 && ok;
    // Syncing before rename keeps a crash from leaving a renamed file with missing data.
    ok = ::fsync(fd) == 0 && ok;
    ok = std::fclose(fp) == 0 && ok;
    if (ok)
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    // Any failure removes the temporary file and leaves the target untouched.
    if (!ok) {
        ::unlink(tmp.c_str());
        error("save: unable to write '" + path + "'");
    }
}

void save(const M<double>& file, const M<double>& x)
{
    save(std::string_view(textArg(file, "save", "the file name")), x);
}

}  // namespace mlib
