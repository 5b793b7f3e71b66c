/*
 * Builds tables of setup lines in which each row ties one key either to a member of a settings
 * record or to its own storage, then writes the rows as "[key]" lines and reads them back in the
 * same order. The anonymous helpers get a row's current value from whichever pointer is bound,
 * falling back to the row's own fields. Read parses every row into a copy and commits only when
 * all rows parsed. ReadEach parses leniently and commits row by row.
 */
#include "view/PostProcTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/SetupLines.h"
#include "platform/AfxNumbers.h"

namespace {

// Accepts only a whole decimal integer within the 32-bit int range. Spaces and tabs are trimmed at
// both ends and one leading '+' is allowed, so " +42\t" gives 42, while "4x", "" and "2147483648"
// fail and leave value unchanged.
bool parseInt(const std::string& text, long long& value)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    const char* first = text.data() + b;
    // from_chars rejects a leading '+', so it is skipped here; "+-3" still fails.
    if (b < e && *first == '+')
        ++first;
    long long v = 0;
    const auto r = std::from_chars(first, text.data() + e, v);
    // The end-pointer check makes the whole trimmed text the number, so trailing characters fail.
    if (r.ec != std::errc() || r.ptr != text.data() + e || v < -2147483648LL || v > 2147483647LL)
        return false;
    value = v;
    return true;
}

using Row = PostProcTable::Row;
using Kind = PostProcTable::Kind;

// A bound int comes first, then a bound bool as 1 or 0, and otherwise the row's own value, which
// holds the fallback or the last value read.
long long intOf(const Row& r) { return r.i ? *r.i : r.b ? (*r.b ? 1 : 0) : r.ownInt; }
double doubleOf(const Row& r) { return r.d ? *r.d : r.f ? static_cast<double>(*r.f) : r.ownDouble; }
const CString& stringOf(const Row& r) { return r.s ? *r.s : r.ownString; }
// A flag array becomes 1 for true and 0 for false, and an int array is copied for count entries.
std::vector<int> listOf(const Row& r)
{
    if (r.list)
        return *r.list;
    if (r.flags) {
        std::vector<int> v(static_cast<size_t>(r.count));
        for (int k = 0; k < r.count; ++k)
            v[static_cast<size_t>(k)] = r.flags[k] ? 1 : 0;
        return v;
    }
    if (r.ints)
        return std::vector<int>(r.ints, r.ints + r.count);
    return r.ownList;
}

}  // namespace

// Rows are appended, so insertion order is both file order and reading order. The returned
// reference is only good until the next Add, because emplace_back may reallocate.
PostProcTable::Row& PostProcTable::Add(const CString& key, Kind kind)
{
    Row& r = rows_.emplace_back();
    r.key = key;
    r.kind = kind;
    return r;
}

// The fallback is stored in ownInt and is used only when bound is null.
PostProcTable& PostProcTable::Int(const CString& key, int* bound, long long fallback)
{
    Row& r = Add(key, Kind::Int);
    r.i = bound;
    r.ownInt = fallback;
    return *this;
}

PostProcTable& PostProcTable::Bool(const CString& key, bool* bound, bool fallback)
{
    Row& r = Add(key, Kind::Bool);
    r.b = bound;
    r.ownInt = fallback ? 1 : 0;
    return *this;
}

PostProcTable& PostProcTable::Float(const CString& key, double* bound, double fallback)
{
    Row& r = Add(key, Kind::Float);
    r.d = bound;
    r.ownDouble = fallback;
    return *this;
}

// This overload takes no fallback, so an unbound row writes 0.
PostProcTable& PostProcTable::Float(const CString& key, float* bound)
{
    Row& r = Add(key, Kind::Float);
    r.f = bound;
    return *this;
}

PostProcTable& PostProcTable::Double(const CString& key, double* bound, double fallback)
{
    Row& r = Add(key, Kind::Double);
    r.d = bound;
    r.ownDouble = fallback;
    return *this;
}

PostProcTable& PostProcTable::String(const CString& key, CString* bound, const CString& fallback)
{
    Row& r = Add(key, Kind::String);
    r.s = bound;
    r.ownString = fallback;
    return *this;
}

PostProcTable& PostProcTable::IntList(const CString& key, std::vector<int>* bound, int count)
{
    Row& r = Add(key, Kind::IntList);
    r.list = bound;
    r.count = count;
    // An unbound list starts as count zeros.
    r.ownList.assign(static_cast<size_t>(count), 0);
    return *this;
}

PostProcTable& PostProcTable::FlagArray(const CString& key, bool* first, int count)
{
    Row& r = Add(key, Kind::IntList);
    r.flags = first;
    r.count = count;
    r.ownList.assign(static_cast<size_t>(count), 0);
    return *this;
}

PostProcTable& PostProcTable::IntArray(const CString& key, int* first, int count, int low, int high)
{
    Row& r = Add(key, Kind::IntList);
    r.ints = first;
    r.count = count;
    r.low = low;
    r.high = high;
    r.ownList.assign(static_cast<size_t>(count), 0);
    return *this;
}

// Float rows are narrowed to float before writing. The stream state is checked only at the end, so
// a failure partway through still leaves the earlier lines written.
bool PostProcTable::Write(std::ostream& os) const
{
    for (const Row& r : rows_) {
        switch (r.kind) {
        case Kind::Int: WriteSetupInt(r.key, static_cast<int>(intOf(r)), os); break;
        case Kind::Bool: WriteSetupBool(r.key, intOf(r) != 0, os); break;
        case Kind::Float: WriteSetupFloat(r.key, static_cast<float>(doubleOf(r)), os); break;
        case Kind::Double: WriteSetupDouble(r.key, doubleOf(r), os); break;
        case Kind::String: WriteSetupString(r.key, stringOf(r), os); break;
        case Kind::IntList: {
            // Every value is followed by a TAB, the last one too.
            const std::vector<int> values = listOf(r);
            // For count 3 and values {1, 2}, the line is "[key]", TAB, "1", TAB, "2", TAB, "0",
            // TAB. Missing entries are written as 0.
            os << '[' << r.key.str() << "]\t";
            for (int k = 0; k < r.count; ++k)
                os << (static_cast<size_t>(k) < values.size() ? values[static_cast<size_t>(k)] : 0) << '\t';
            os << '\n';
            break;
        }
        }
    }
    return os.good();
}

bool PostProcTable::ReadLine(std::istream& is, std::string& line)
{
    if (!std::getline(is, line))
        return false;
    // Strips the CR of a CR LF line end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool PostProcTable::ValueOf(const std::string& line, const CString& key, std::string& value)
{
    // "[key]" with nothing after it gives an empty value, and "[key]x" is refused. Only one TAB is
    // removed, so the rest of the value is kept as it is.
    const std::string head = "[" + key.str() + "]";
    if (line.compare(0, head.size(), head) != 0)
        return false;
    value = line.substr(head.size());
    if (!value.empty()) {
        if (value[0] != '\t')
            return false;
        value.erase(0, 1);
    }
    return true;
}

// Changes only r's own fields; bound targets are set later by Commit.
bool PostProcTable::Parse(const std::string& value, Row& r, bool lenient)
{
    switch (r.kind) {
    case Kind::Int:
    case Kind::Bool: {
        long long v = 0;
        if (!parseInt(value, v))
            return false;
        // A window's own reading takes every value but 0 as true; the strict one only 1.
        r.ownInt = r.kind == Kind::Bool ? ((lenient ? v != 0 : v == 1) ? 1 : 0) : v;
        return true;
    }
    case Kind::Float:
    case Kind::Double: {
        double v = 0;
        if (!AfxParseDouble(value.c_str(), v))
            return false;
        // Rounding through float makes the own value match what a float binding holds.
        r.ownDouble = r.kind == Kind::Float ? static_cast<double>(static_cast<float>(v)) : v;
        return true;
    }
    case Kind::String:
        // The text is taken verbatim, surrounding blanks included.
        r.ownString = CString(value.c_str());
        return true;
    case Kind::IntList: {
        std::vector<int> values;
        size_t at = 0;
        // Items are split at TABs. Because a written line ends in a TAB, "1\t2\t" gives {1, 2}
        // with no empty item. An empty value gives no items, but "1\t\t2" has an empty item and
        // fails.
        while (at < value.size()) {
            const size_t tab = value.find('\t', at);
            const std::string item = value.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
            long long v = 0;
            if (!parseInt(item, v))
                return false;
            values.push_back(static_cast<int>(v));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        if (lenient) {
            // Fewer values leave the later entries as they were; more are not read.
            std::vector<int> merged = listOf(r);
            merged.resize(static_cast<size_t>(r.count), 0);
            for (size_t k = 0; k < values.size() && k < merged.size(); ++k)
                merged[k] = values[k];
            values = std::move(merged);
        } else if (static_cast<int>(values.size()) != r.count) {
            return false;
        }
        r.ownList = values;
        return true;
    }
    }
    return false;
}

// Copies the parsed value into whichever target is bound. Flags become true only for 1, and array
// ints are clamped, so a 9 with [0, 5] stores 5. The own fields are copied too, so unbound rows
// and Find see the value read.
void PostProcTable::Commit(Row& r, const Row& n)
{
    if (r.i)
        *r.i = static_cast<int>(n.ownInt);
    else if (r.b)
        *r.b = n.ownInt != 0;
    else if (r.d)
        *r.d = n.ownDouble;
    else if (r.f)
        *r.f = static_cast<float>(n.ownDouble);
    else if (r.s)
        *r.s = n.ownString;
    else if (r.list)
        *r.list = n.ownList;
    else if (r.flags) {
        // Only as many entries as were read are set; the later ones keep theirs.
        for (int k = 0; k < r.count && static_cast<size_t>(k) < n.ownList.size(); ++k)
            r.flags[k] = n.ownList[static_cast<size_t>(k)] == 1;
    } else if (r.ints) {
        for (int k = 0; k < r.count && static_cast<size_t>(k) < n.ownList.size(); ++k)
            r.ints[k] = std::clamp(n.ownList[static_cast<size_t>(k)], r.low, r.high);
    }
    r.ownInt = n.ownInt;
    r.ownDouble = n.ownDouble;
    r.ownString = n.ownString;
    r.ownList = n.ownList;
}

bool PostProcTable::Read(std::istream& is)
{
    // Parsing into a copy leaves every target untouched on failure. Lines read before the failing
    // row are still consumed from the stream.
    std::vector<Row> read = rows_;
    for (Row& r : read) {
        std::string line, value;
        if (!ReadLine(is, line) || !ValueOf(line, r.key, value) || !Parse(value, r, false))
            return false;
    }
    // Every row read: the values go where they belong.
    for (size_t k = 0; k < read.size(); ++k)
        Commit(rows_[k], read[k]);
    return true;
}

// done counts committed rows, so a failure at the third row leaves done at 2.
bool PostProcTable::ReadEach(std::istream& is, size_t& done)
{
    done = 0;
    for (Row& r : rows_) {
        std::string line, value;
        // Parse merges a short list into n's current value, so it works on a copy of this row.
        Row n = r;
        if (!ReadLine(is, line) || !ValueOf(line, r.key, value) || !Parse(value, n, true))
            return false;
        Commit(r, n);
        ++done;
    }
    return true;
}

// occurrence counts matches from 1. A zero or negative occurrence never reaches zero here, so it
// gives null.
const PostProcTable::Row* PostProcTable::Find(const CString& key, int occurrence) const
{
    for (const Row& r : rows_)
        if (r.key == key && --occurrence == 0)
            return &r;
    return nullptr;
}
