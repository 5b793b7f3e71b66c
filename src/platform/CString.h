/*
 * Declares CString, a value type over std::string that converts implicitly from char*, std::string
 * and string_view and back to const char*, so it passes both ways at call sites. Every constructor
 * and operator that takes a char* reads null as empty. Changing methods return *this for chaining,
 * except Insert and Delete, which return the new length, and Replace and Remove, which return how
 * many characters changed.
 */
#pragma once
// The system's text type: a thin value class over a UTF-8 std::string with the methods the
// system's code uses. Positions are 0-based, and Find gives -1 when nothing is found.
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    // A null pointer gives an empty text.
    CString(const char* s) : s_(s ? s : "") {}              // NOLINT: texts convert freely
    CString(const std::string& s) : s_(s) {}                // NOLINT
    CString(std::string&& s) : s_(std::move(s)) {}          // NOLINT
    CString(std::string_view s) : s_(s) {}                  // NOLINT
    // A negative n gives an empty text; otherwise exactly n bytes are read from s.
    CString(const char* s, int n) : s_(s, static_cast<size_t>(n < 0 ? 0 : n)) {}
    // CString('-', 3) is "---"; a negative repeat gives an empty text.
    CString(char c, int repeat) : s_(static_cast<size_t>(repeat < 0 ? 0 : repeat), c) {}

    // ---- access ---------------------------------------------------------------------------
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int i) const;
    void SetAt(int i, char c);
    // Read-only and out-of-range safe through GetAt; writes go through SetAt.
    char operator[](int i) const { return GetAt(i); }
    // The pointer is valid only until the text next changes, as with std::string::c_str.
    operator const char*() const { return s_.c_str(); }   // NOLINT: passes to C-style callers
    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    // Gives direct access to the text, outside the clamping the methods apply.
    std::string& str() { return s_; }

    // ---- pieces ----------------------------------------------------------------------------
    // Counts and positions beyond the text are clamped, as callers rely on.
    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // ---- search ----------------------------------------------------------------------------
    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;

    // ---- comparison ------------------------------------------------------------------------
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;   // ASCII letters only, as stored names are ASCII

    // ---- change ------------------------------------------------------------------------------
    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char c);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char c);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char c);
    CString& TrimRight(const char* set);
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char c);
    int Insert(int index, char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    // printf-style formatting; numbers always in the C locale ("1.5", never "1,5").
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    // Static, so there is no this and fmt is argument 1.
    static CString Formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
    CString& operator+=(const char* o) { s_ += (o ? o : ""); return *this; }
    CString& operator+=(char c) { s_ += c; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }
    // Comparisons are bytewise on the std::string; operator< gives the order sorted containers
    // use.
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

private:
    std::string s_;
};
