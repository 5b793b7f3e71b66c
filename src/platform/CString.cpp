/*
 * Implements CString over std::string. Positions and counts are clamped to the text, so
 * out-of-range arguments give empty results or no change instead of exceptions, and searches give
 * -1 when nothing matches. A null char* argument is read as an empty text. All formatting goes
 * through formatC, which switches the calling thread to the C locale for the call.
 */
#include "platform/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/CLocaleNumber.h"

namespace {

// Clamps into [0, len]: clampCount(-3, 5) is 0 and clampCount(9, 5) is 5.
int clampCount(int n, int len) { return n < 0 ? 0 : (n > len ? len : n); }

// vsnprintf under the C locale, whatever the process locale is.
std::string formatC(const char* fmt, va_list args)
{
    // uselocale changes only the calling thread's locale; the previous one is restored before
    // returning.
    locale_t old = uselocale(CNumericLocale());
    va_list copy;
    // vsnprintf consumes the va_list, so the first pass uses a copy and args stays usable for the
    // second.
    va_copy(copy, args);
    char small[256];
    // n is the full length needed: a 300-character result gives n = 300, so the second pass
    // allocates 301 bytes.
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string out;
    // A formatting error yields an empty text.
    if (n < 0) {
        out.clear();
    } else if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    uselocale(old);
    return out;
}

// A null set matches nothing, and '\0' is excluded because strchr would find the set's terminator.
bool inSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

}  // namespace

char CString::GetAt(int i) const
{
    // Out-of-range reads give '\0' instead of failing.
    if (i < 0 || i >= GetLength())
        return '\0';
    return s_[static_cast<size_t>(i)];
}

void CString::SetAt(int i, char c)
{
    if (i >= 0 && i < GetLength())
        s_[static_cast<size_t>(i)] = c;
}

CString CString::Left(int n) const { return CString(s_.substr(0, static_cast<size_t>(clampCount(n, GetLength())))); }

CString CString::Right(int n) const
{
    const int k = clampCount(n, GetLength());
    // Example: "hello".Right(2) gives k = 2 and substr(3), which is "lo".
    return CString(s_.substr(static_cast<size_t>(GetLength() - k)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const
{
    const int f = clampCount(first, GetLength());
    // The count is clamped to what remains after the start: "hello".Mid(3, 10) gives "lo".
    const int k = clampCount(n, GetLength() - f);
    return CString(s_.substr(static_cast<size_t>(f), static_cast<size_t>(k)));
}

CString CString::SpanIncluding(const char* set) const
{
    int k = 0;
    while (k < GetLength() && inSet(s_[k], set))
        ++k;
    return Left(k);
}

CString CString::SpanExcluding(const char* set) const
{
    int k = 0;
    while (k < GetLength() && !inSet(s_[k], set))
        ++k;
    return Left(k);
}

int CString::Find(char c, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t p = s_.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the char overload, start may equal the length, so an empty sub is found at the end.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t p = s_.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const
{
    const size_t p = s_.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    for (int k = 0; k < GetLength(); ++k)
        if (inSet(s_[k], set))
            return k;
    return -1;
}

int CString::Compare(const char* other) const
{
    // The result is normalised to -1, 0 or 1, with a null other compared as "".
    const int r = std::strcmp(s_.c_str(), other ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    const char* a = s_.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        const int x = std::tolower(static_cast<unsigned char>(*a));
        const int y = std::tolower(static_cast<unsigned char>(*b));
        if (x != y)
            return x < y ? -1 : 1;
        // Both texts ended together; a shorter text ends earlier as 0 against a letter, which was
        // already caught as unequal.
        if (x == 0)
            return 0;
    }
}

CString& CString::MakeLower()
{
    // Only ASCII letters change, so UTF-8 multi-byte sequences pass through untouched.
    for (char& c : s_)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& c : s_)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

static const char* kSpace = " \t\r\n\v\f";

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft() { return TrimLeft(kSpace); }
CString& CString::TrimRight() { return TrimRight(kSpace); }

CString& CString::TrimLeft(char c)
{
    // A one-character set; c == '\0' gives an empty set, which trims nothing.
    const char set[2] = {c, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimRight(char c)
{
    const char set[2] = {c, '\0'};
    return TrimRight(set);
}

CString& CString::TrimLeft(const char* set)
{
    size_t k = 0;
    while (k < s_.size() && inSet(s_[k], set))
        ++k;
    s_.erase(0, k);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    size_t k = s_.size();
    while (k > 0 && inSet(s_[k - 1], set))
        --k;
    s_.erase(k);
    return *this;
}

int CString::Replace(char from, char to)
{
    int n = 0;
    for (char& c : s_)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int CString::Replace(const char* from, const char* to)
{
    // An empty pattern would match at every position without advancing, so it replaces nothing.
    if (!from || !*from)
        return 0;
    const std::string f(from), t(to ? to : "");
    int n = 0;
    size_t p = 0;
    while ((p = s_.find(f, p)) != std::string::npos) {
        s_.replace(p, f.size(), t);
        // Scanning resumes after the inserted text, so replacing "a" with "aa" in "a" stops after
        // one replacement.
        p += t.size();
        ++n;
    }
    return n;
}

int CString::Remove(char c)
{
    const size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
    // The count removed is the drop in size.
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char c)
{
    const int k = clampCount(index, GetLength());
    s_.insert(s_.begin() + k, c);
    // Returns the new length, not the insert position.
    return GetLength();
}

int CString::Insert(int index, const char* s)
{
    const int k = clampCount(index, GetLength());
    s_.insert(static_cast<size_t>(k), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const int k = clampCount(index, GetLength());
    // Example: "hello".Delete(3, 10) removes only "lo".
    const int n = clampCount(count, GetLength() - k);
    s_.erase(static_cast<size_t>(k), static_cast<size_t>(n));
    return GetLength();
}

void CString::FormatV(const char* fmt, va_list args) { s_ = formatC(fmt ? fmt : "", args); }

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    s_ += formatC(fmt ? fmt : "", args);
    va_end(args);
}

CString CString::Formatted(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString s;
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}
