/*
 * Reads and writes setup files made of "[key]\tvalue" lines. Writers put out one line per call,
 * with numbers in C-locale forms and string line breaks replaced by kLineBreakMark. Positional
 * readers walk the stream one key line at a time and must be called in the order the keys were
 * written; once the stream fails, CheckSetupStream throws InvalidConfigFileException. A keyed
 * lookup scans a file for the nth line holding a key, and SetSetupFileValue rewrites one line
 * while keeping every other byte.
 */
#include "core/SetupLines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>

#include "core/FileUtilities.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

constexpr size_t kMaxLine = 64 * 1024;   // far above any value the program writes
constexpr size_t kMaxKeyWord = 255;      // the system's keys are short words
constexpr size_t kMaxNumberToken = 64;
constexpr int kMaxLookupLines = 10000;
constexpr size_t kMaxLookupLine = 9999;
// Written in place of each line break in a string value, since one line holds one value.
const char kLineBreakMark[] = "{:+:}";

void writeLine(const CString& key, const std::string& value, std::ostream& os)
{
    std::string line;
    line.reserve(static_cast<size_t>(key.GetLength()) + value.size() + 4);
    line += '[';
    line += key.str();
    line += "]\t";
    line += value;
    line += '\n';
    os.write(line.data(), static_cast<std::streamsize>(line.size()));
}

std::string formatG(double value, std::streamsize precision, int cap)
{
    // The stream's precision, clamped to 0..cap, sets the number of significant digits. With the
    // default 6, 0.1234567 is written as 0.123457; floats are capped at 6 digits and doubles at
    // 15.
    const int digits = static_cast<int>(std::clamp<std::streamsize>(precision, 0, cap));
    return CString::Formatted("%.*g", digits, value).str();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Moving past the inserted text keeps a replacement that contains the searched text from
        // being matched again.
        at += to.size();
    }
    return s;
}

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One white-space delimited word of at most maxLen characters; the stream fails when there is
// none or it is longer.
bool readWord(std::istream& is, std::string& word, size_t maxLen)
{
    word.clear();
    // A stream at end of file or already failed yields no word.
    if (!is.good()) {
        is.setstate(std::ios::failbit);
        return false;
    }
    int c;
    while ((c = is.peek()) != std::char_traits<char>::eof() && isBlank(c))
        is.get();
    while ((c = is.peek()) != std::char_traits<char>::eof() && !isBlank(c)) {
        // The length is checked before appending, so a word of exactly maxLen characters passes
        // and one more fails.
        if (word.size() == maxLen) {
            is.setstate(std::ios::failbit);
            return false;
        }
        word += static_cast<char>(is.get());
    }
    // Only blanks up to end of file also count as no word.
    if (word.empty()) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// Numbers are read as whole words in the C locale, whatever the stream's locale: "16x" is not
// 16 but a broken file.
template <typename T>
bool readNumber(std::istream& is, T& value)
{
    std::string word;
    if (!readWord(is, word, kMaxNumberToken))
        return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars takes no leading '+', so a single one is skipped here. "+-5" and a lone "+" keep
    // their '+' and fail.
    if (*first == '+' && word.size() > 1 && first[1] != '-')
        ++first;
    T v{};
    const std::from_chars_result r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) {
        is.setstate(std::ios::failbit);
        return false;
    }
    // value is assigned only on success; on failure it keeps what it held.
    value = v;
    return true;
}

// ReadSetupValue's work: the rest of the line, whatever its length, so that every value the
// program writes reads back whole and the next read starts on the next line. A line beyond
// kMaxLine is no setup the program wrote: the stream fails and the caller reports the file.
CString readValue(std::istream& is)
{
    using traits = std::char_traits<char>;
    if (is.fail())
        return CString();
    // A read after end of file is not a failure: the flags are cleared and the value is empty.
    if (is.eof()) {
        is.clear();
        return CString();
    }
    int c = is.peek();
    // A key line follows at once, so the value is empty and the '[' stays for the next read.
    if (c == '[')
        return CString();
    if (c == traits::eof()) {
        is.clear(std::ios::failbit);   // nothing at all could be read
        return CString();
    }
    std::string value;
    for (;;) {
        c = is.get();
        if (c == traits::eof()) {
            // clear(eofbit) drops the failbit that get set at end of file and leaves only eof.
            is.clear(std::ios::eofbit);   // the last line had no line end: not a failure
            break;
        }
        if (c == '\n')
            break;
        // A lone CR stays in the value; only CR LF ends the line.
        if (c == '\r' && is.peek() == '\n') {
            is.get();
            break;
        }
        // Exactly kMaxLine characters are accepted; one more fails the stream.
        if (value.size() == kMaxLine) {
            is.setstate(std::ios::failbit);
            return CString();
        }
        value += static_cast<char>(c);
    }
    return CString(std::move(value));
}

}  // namespace

// ---- writers ----------------------------------------------------------------------------------------

void WriteSetupInt(CString key, int value, std::ostream& os) { writeLine(key, std::to_string(value), os); }

// Bools are written as 1 or 0. ReadSetupBool reads only 1 as true, so "2" reads as false without a
// failure.
void WriteSetupBool(CString key, bool value, std::ostream& os) { writeLine(key, value ? "1" : "0", os); }

void WriteSetupFloat(CString key, float value, std::ostream& os)
{
    writeLine(key, formatG(static_cast<double>(value), os.precision(), 6), os);
}

void WriteSetupDouble(CString key, double value, std::ostream& os)
{
    writeLine(key, formatG(value, os.precision(), 15), os);
}

void WriteSetupString(CString key, CString value, std::ostream& os)
{
    // CR LF is replaced first, so it becomes one mark rather than a CR followed by a mark. A lone
    // CR is kept.
    std::string v = replaceAll(value.str(), "\r\n", kLineBreakMark);
    v = replaceAll(std::move(v), "\n", kLineBreakMark);
    writeLine(key, v, os);
}

// The value is written as given, with its line breaks unchanged.
void WriteSetupEntry(const CString& key, const CString& value, std::ostream& os) { writeLine(key, value.str(), os); }

// ---- positional reading -------------------------------------------------------------------------------

bool ReadSetupBool(std::istream& is)
{
    int v = 0;
    return readNumber(is, v) && v == 1;
}

CString ReadSetupValue(std::istream& is) { return readValue(is); }

// Collects text up to a line that begins with stop, or to end of file, and leaves the stop
// character unread. One final line break is dropped, so "a\r\nb\n[k]" gives "a\nb"; a stop at the
// very start gives an empty text.
CString ReadSetupTextBlock(std::istream& is, char stop)
{
    using traits = std::char_traits<char>;
    if (is.fail() || is.eof())
        return CString();
    std::string text;
    bool lineStart = true;
    for (;;) {
        const int next = is.peek();
        if (next == traits::eof() || is.bad())
            break;
        if (lineStart && next == static_cast<unsigned char>(stop))
            break;
        const char c = static_cast<char>(is.get());
        if (c == '\r' && is.peek() == '\n')
            continue;   // CR LF reads as "\n"
        text += c;
        lineStart = c == '\n';
    }
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return CString(std::move(text));
}

CString DecodeSetupLineBreaks(const CString& value) { return CString(replaceAll(value.str(), kLineBreakMark, "\r\n")); }

void CheckSetupStream(const std::istream& is)
{
    if (is.fail())   // also true when bad
        throw InvalidConfigFileException();
}

void SkipSetupKey(std::istream& is)
{
    std::string word;
    // Every key line begins with "[": anything else means the reader lost its place.
    if (!readWord(is, word, kMaxKeyWord) || word[0] != '[')
        is.setstate(std::ios::failbit);
    CheckSetupStream(is);
}

namespace {

// The value of the next key line as a number; the stream must hold both.
template <typename T>
T readNextNumber(std::istream& is)
{
    SkipSetupKey(is);
    T v{};
    // A failed number sets failbit, which the next check turns into the exception.
    readNumber(is, v);
    CheckSetupStream(is);
    return v;
}

}  // namespace

int ReadNextSetupInt(std::istream& is) { return readNextNumber<int>(is); }

bool ReadNextSetupBool(std::istream& is)
{
    SkipSetupKey(is);
    const bool v = ReadSetupBool(is);
    CheckSetupStream(is);
    return v;
}

float ReadNextSetupFloat(std::istream& is) { return readNextNumber<float>(is); }

double ReadNextSetupDouble(std::istream& is) { return readNextNumber<double>(is); }

CString ReadNextSetupString(std::istream& is)
{
    SkipSetupKey(is);
    is >> std::ws;
    // std::ws also skips line ends. An empty value followed by the next key line therefore reads
    // as empty and leaves that '[' unread. The value keeps its line break marks, which
    // DecodeSetupLineBreaks turns back into line breaks.
    CString v = readValue(is);
    CheckSetupStream(is);
    return v;
}

CString ReadSetupTextEntry(CString& text, std::istream& is)
{
    std::string word;
    // The key word is skipped without being checked, and the text runs to the next line beginning
    // with '['.
    if (!readWord(is, word, kMaxKeyWord))
        throw InvalidConfigFileException();
    is >> std::ws;
    text = ReadSetupTextBlock(is, '[');
    return text;
}

void ReadSetupLineValue(std::istream& is, const CString& expectedKey, CString& value)
{
    std::string line;
    std::getline(is, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxLine + kMaxKeyWord)
        throw InvalidConfigFileException();
    if (line.empty() || line[0] != '[')
        throw InvalidConfigFileException();
    const size_t close = line.find(']');
    // The text between '[' and the first ']' must equal expectedKey exactly.
    if (close == std::string::npos || line.compare(1, close - 1, expectedKey.str()) != 0)
        throw InvalidConfigFileException();
    // The value starts two characters past ']', which skips one separator. "[Gain]\t3" gives "3",
    // and "[Gain]" alone gives an empty value.
    value = close + 2 <= line.size() ? CString(line.substr(close + 2)) : CString();
}

// ---- keyed lookup ---------------------------------------------------------------------------------------

bool ReadSetupKeyValue(const CString& path, const CString& key, CString& value, int n)
{
    // value is emptied first, so every false return leaves it empty.
    value.Empty();
    std::ifstream in(StoredPath::Resolve(path.str()), std::ios::binary);
    if (!in.is_open()) {
        AfxMessageBox(CString::Formatted("Could not open the setup file\n%s", path.c_str()), MB_OK | MB_ICONSTOP);
        return false;
    }
    // An n below 1 could never match, so this returns false without a message.
    if (n < 1)
        return false;
    int found = 0;
    std::string line;
    // At most 10000 lines are scanned, each cut to 9999 characters, so a key beyond either limit
    // is not found.
    for (int k = 0; k < kMaxLookupLines && std::getline(in, line); ++k) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLookupLine)
            line.resize(kMaxLookupLine);
        // The key may occur anywhere in the line, not only as its bracketed key, so looking for
        // "Gain" also matches "[MaxGain]". With n = 2 the first match is passed over.
        if (line.find(key.str()) == std::string::npos || ++found < n)
            continue;
        const size_t close = line.find(']');
        // Without ']' the value is everything after the first character. Otherwise it starts past
        // ']' and one separator.
        const std::string v = close == std::string::npos ? line.substr(std::min<size_t>(1, line.size()))
                              : close + 2 <= line.size() ? line.substr(close + 2)
                                                         : std::string();
        value = DecodeSetupLineBreaks(CString(v));
        return true;
    }
    return false;
}

bool GetSetupKeyValue(const CString& path, const CString& key, CString& value)
{
    return ReadSetupKeyValue(path, key, value, 1);
}

// ---- changing one key line --------------------------------------------------------------------------------

bool ReplaceSetupLineValue(std::vector<std::string>& lines, const CString& keyPrefix, const CString& value)
{
    const std::string& key = keyPrefix.str();
    for (std::string& line : lines) {
        // Only the first line starting with keyPrefix is changed, and everything after the prefix
        // is replaced. With prefix "[Gain]" and value 5, "[Gain]\t3" becomes "[Gain]\t5".
        if (line.compare(0, key.size(), key) == 0) {
            line = key + "\t" + value.str();
            return true;
        }
    }
    return false;
}

bool SetSetupFileValue(const CString& path, const CString& keyPrefix, const CString& value)
{
    const std::string native = StoredPath::Resolve(path.str());
    std::string bytes;
    if (!ReadFileBytes(native, bytes))
        return false;

    // Lines and their own line ends are kept apart, so that every byte outside the replaced
    // line is written back as it was, whatever line ends the file uses.
    std::vector<std::string> lines, ends;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t e = bytes.find('\n', at);
        std::string end = "\n";
        if (e == std::string::npos) {
            e = bytes.size();
            end.clear();
        }
        std::string line = bytes.substr(at, e - at);
        // A CR counts as part of the line end only before '\n'. A last line without '\n' gets an
        // empty end, and a file ending in '\n' adds no empty last line.
        if (!line.empty() && line.back() == '\r' && !end.empty()) {
            line.pop_back();
            end = "\r\n";
        }
        lines.push_back(std::move(line));
        ends.push_back(std::move(end));
        at = e + 1;
    }
    // Without a matching line the file is not written.
    if (!ReplaceSetupLineValue(lines, keyPrefix, value))
        return false;
    std::string out;
    out.reserve(bytes.size() + static_cast<size_t>(value.GetLength()) + 2);
    for (size_t k = 0; k < lines.size(); ++k)
        out += lines[k] + ends[k];
    return WriteFileReplacing(native, out);
}
