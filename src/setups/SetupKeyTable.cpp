/*
 * Rows are built with the Add calls in file order, then written and read as a whole. Read fills a
 * copy row by row and keeps it only when every row parsed. Find counts the occurrences of a key
 * and skips Raw rows. The typed getters and setters work on a key's first row only. Each row keeps
 * its value in the field of its kind: i for Int and Bool, d for Float and Double, s for String and
 * Raw.
 */
#include "setups/SetupKeyTable.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "core/SetupLines.h"
#include "platform/AfxNumbers.h"

namespace {

CString trimmed(const std::string& v)
{
    size_t b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t'))
        ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t'))
        --e;
    return CString(v.substr(b, e - b).c_str());
}

bool parseInt(const CString& text, long long& value)
{
    const char* b = text.c_str();
    const char* e = b + text.GetLength();
    // from_chars accepts no '+', so one leading '+' is skipped here. The whole text must be the
    // number and must fit in 32 bits: "+12" gives 12, while "12a" and "3000000000" fail.
    if (b != e && *b == '+')
        ++b;
    long long v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || v < -2147483648LL || v > 2147483647LL)
        return false;
    value = v;
    return true;
}

}  // namespace

SetupKeyTable& SetupKeyTable::AddInt(const CString& key, long long value)
{
    rows_.push_back({key, Kind::Int, value, 0, {}});
    return *this;
}
SetupKeyTable& SetupKeyTable::AddBool(const CString& key, bool value)
{
    rows_.push_back({key, Kind::Bool, value ? 1 : 0, 0, {}});
    return *this;
}
SetupKeyTable& SetupKeyTable::AddFloat(const CString& key, double value)
{
    rows_.push_back({key, Kind::Float, 0, value, {}});
    return *this;
}
SetupKeyTable& SetupKeyTable::AddDouble(const CString& key, double value)
{
    rows_.push_back({key, Kind::Double, 0, value, {}});
    return *this;
}
SetupKeyTable& SetupKeyTable::AddString(const CString& key, const CString& value)
{
    rows_.push_back({key, Kind::String, 0, 0, value});
    return *this;
}
SetupKeyTable& SetupKeyTable::AddRaw(const CString& value)
{
    rows_.push_back({CString(), Kind::Raw, 0, 0, value});
    return *this;
}

void SetupKeyTable::WriteRow(std::ostream& os, const Row& row)
{
    switch (row.kind) {
    case Kind::Int: WriteSetupInt(row.key, static_cast<int>(row.i), os); break;
    case Kind::Bool: WriteSetupBool(row.key, row.i != 0, os); break;
    case Kind::Float: WriteSetupFloat(row.key, static_cast<float>(row.d), os); break;
    case Kind::Double: WriteSetupDouble(row.key, row.d, os); break;
    // Read strings keep their "{:+:}"; line breaks set by code are coded here.
    case Kind::String: WriteSetupString(row.key, row.s, os); break;
    case Kind::Raw: os << row.s.str() << '\n'; break;
    }
}

bool SetupKeyTable::Write(std::ostream& os) const
{
    for (const Row& r : rows_)
        WriteRow(os, r);
    return os.good();
}

bool SetupKeyTable::ReadLine(std::istream& is, std::string& line)
{
    if (!std::getline(is, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool SetupKeyTable::ReadRow(std::istream& is, Row& row)
{
    std::string line;
    if (!ReadLine(is, line))
        return false;
    if (row.kind == Kind::Raw) {
        row.s = CString(line.c_str());
        return true;
    }
    const std::string head = "[" + row.key.str() + "]";
    // The line must start with "[key]". The closing bracket keeps "[GainX]" from matching the key
    // Gain.
    if (line.compare(0, head.size(), head) != 0)
        return false;
    std::string value = line.substr(head.size());
    // One tab or space separates the key from the value; everything after it is the value.
    // "[Gain]\t 3" gives " 3", which trimmed() turns into 3 for integers. An empty value reads as
    // an empty string but fails for Int and Bool.
    if (!value.empty()) {
        if (value[0] != '\t' && value[0] != ' ')
            return false;
        value.erase(0, 1);
    }
    switch (row.kind) {
    case Kind::Int:
        return parseInt(trimmed(value), row.i);
    case Kind::Bool: {
        long long v = 0;
        if (!parseInt(trimmed(value), v))
            return false;
        // Only 1 reads as true; 2 reads as false, even though SetInt stores any nonzero value as
        // 1.
        row.i = v == 1 ? 1 : 0;
        return true;
    }
    case Kind::Float:
    case Kind::Double: {
        double d = 0;
        if (!AfxParseDouble(value.c_str(), d))
            return false;
        // Float values are rounded through float, so the row holds what a float would hold.
        row.d = row.kind == Kind::Float ? static_cast<double>(static_cast<float>(d)) : d;
        return true;
    }
    case Kind::String:
        row.s = CString(value.c_str());
        return true;
    case Kind::Raw:
        break;
    }
    return false;
}

bool SetupKeyTable::Read(std::istream& is)
{
    // When a row fails, the lines read so far are already consumed from the stream, but the rows
    // keep their old values.
    std::vector<Row> read = rows_;
    for (Row& r : read)
        if (!ReadRow(is, r))
            return false;
    rows_ = std::move(read);
    return true;
}

SetupKeyTable::Row* SetupKeyTable::Find(const CString& key, int occurrence)
{
    for (Row& r : rows_)
        if (r.kind != Kind::Raw && r.key == key && --occurrence == 0)
            return &r;
    return nullptr;
}

const SetupKeyTable::Row* SetupKeyTable::Find(const CString& key, int occurrence) const
{
    return const_cast<SetupKeyTable*>(this)->Find(key, occurrence);
}

long long SetupKeyTable::Int(const CString& key, long long fallback) const
{
    const Row* r = Find(key);
    // The fallback applies only to an absent key. A row of another kind still returns its i field.
    return r ? r->i : fallback;
}

double SetupKeyTable::Double(const CString& key, double fallback) const
{
    const Row* r = Find(key);
    return r ? r->d : fallback;
}

CString SetupKeyTable::String(const CString& key) const
{
    const Row* r = Find(key);
    return r ? r->s : CString();
}

void SetupKeyTable::SetInt(const CString& key, long long v)
{
    if (Row* r = Find(key))
        r->i = r->kind == Kind::Bool ? (v == 1 ? 1 : (v != 0 ? 1 : 0)) : v;
}

void SetupKeyTable::SetDouble(const CString& key, double v)
{
    if (Row* r = Find(key))
        r->d = v;
}

void SetupKeyTable::SetString(const CString& key, const CString& v)
{
    if (Row* r = Find(key))
        r->s = v;
}
