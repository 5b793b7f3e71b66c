/*
 * Turns matrices of numbers into text and text back into numbers. formatArgs parses a printf
 * format into FmtElem pieces with parseFormat, draws values one element at a time from the
 * arguments through a ValueCursor, and writes each conversion with emit. disp lays out a matrix
 * with layoutFor and numText, or writes a row of character codes as text. str2num reads numbers
 * with parseNumbers and parseDecimal. A text here is a real, non-logical matrix of whole codes 0
 * to 255 (isTextCodes). All number formatting runs inside a CLocaleScope, so the decimal point is
 * always '.'.
 */
#include "mlib/Text.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "mlib/Runtime.h"

namespace mlib {

namespace {

// Formats numbers in the C locale for the current thread while it lives, so that a German
// desktop still writes "1.5". uselocale is per thread and leaves other threads alone.
class CLocaleScope {
public:
    // Saves the thread's previous locale in prev_ so the destructor can put it back. Copying is
    // deleted because a copy would restore that locale a second time.
    CLocaleScope() : prev_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(prev_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

    static locale_t cLocale()
    {
        // Created once on first use and shared by every scope and by strtod_l in parseDecimal; it
        // is never freed.
        static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return loc;
    }

private:
    locale_t prev_;
};

// snprintf into a std::string (caller holds a CLocaleScope).
template <class... T>
void appendf(std::string& out, const char* fmt, T... v)
{
    // snprintf returns the full length it needed. When that length reaches 128 the first result
    // was cut, so the text is formatted again into a buffer of exactly n + 1 bytes. For example,
    // "%1000d" gives n = 1000 and a 1001-byte buffer.
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, fmt, v...);
    if (n < 0)
        error("sprintf: formatting failed");
    if (static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), fmt, v...);
    out.append(big.data(), static_cast<size_t>(n));
}

// Rejects NaN and Inf, so those never take the integer paths in emit.
bool isWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }

// Widths and precisions beyond this are refused (a format) or cut (a '*' value).
constexpr int kMaxWidth = 1000000;

// ---- the printf format ----------------------------------------------------------------------

struct FmtElem {
    // Each element holds the literal text before one conversion and that conversion's parts; a
    // width or prec of -1 means none was written.
    std::string prefix;   // literal text before the conversion ("%%" already made "%")
    bool conv = false;
    std::string flags;
    int width = -1;
    bool widthStar = false;
    int prec = -1;
    bool precStar = false;
    char type = 0;
};

// Splits a format into elements, each ending at one conversion, and puts any trailing literal text
// in a last element with conv false. For example, "a%5.2fb" gives {prefix "a", width 5, prec 2,
// type 'f'} and then {prefix "b"}. An empty format gives an empty list.
std::vector<FmtElem> parseFormat(std::string_view f, const char* who)
{
    std::vector<FmtElem> list;
    FmtElem cur;
    size_t i = 0;
    const auto bad = [who]() { error(std::string(who) + ": invalid format specified"); };
    while (i < f.size()) {
        const char c = f[i];
        if (c != '%') {
            cur.prefix.push_back(c);
            ++i;
            continue;
        }
        // "%%" adds one literal percent and starts no conversion.
        if (i + 1 < f.size() && f[i + 1] == '%') {
            cur.prefix.push_back('%');
            i += 2;
            continue;
        }
        ++i;
        while (i < f.size() && std::string_view("-+ 0#").find(f[i]) != std::string_view::npos)
            cur.flags.push_back(f[i++]);
        if (i < f.size() && f[i] == '*') {
            cur.widthStar = true;
            ++i;
        } else {
            int w = -1;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
                // w stays -1 until a digit is seen. The check after each digit keeps w at most 10
                // * kMaxWidth + 9, which fits in an int.
                w = (w < 0 ? 0 : w) * 10 + (f[i++] - '0');
                if (w > kMaxWidth)
                    bad();
            }
            cur.width = w;
        }
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (i < f.size() && f[i] == '*') {
                cur.precStar = true;
                ++i;
            } else {
                // A '.' with no digits gives precision 0, as in C ("%.f").
                int p = 0;
                while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
                    p = p * 10 + (f[i++] - '0');
                    if (p > kMaxWidth)
                        bad();
                }
                cur.prec = p;
            }
        }
        // At most one size letter is skipped before the conversion letter.
        if (i < f.size() && (f[i] == 'l' || f[i] == 'h' || f[i] == 'L'))
            ++i;   // size modifiers mean nothing for doubles
        if (i >= f.size() || std::string_view("diouxXcsfFeEgG").find(f[i]) == std::string_view::npos)
            bad();
        cur.type = f[i++];
        cur.conv = true;
        // cur is reset after the move so the next element starts with an empty prefix and default
        // fields.
        list.push_back(std::move(cur));
        cur = FmtElem();
    }
    if (!cur.prefix.empty())
        list.push_back(std::move(cur));
    return list;
}

// ---- the values of the arguments, one at a time ------------------------------------------

struct Value {
    // Empty stands for an argument with no elements; its conversion writes nothing.
    enum Kind { Empty, Number, Text } kind = Empty;
    double num = 0;
    std::string text;
};

// Walks the elements of all arguments in storage order, one value per call. It moves to the next
// argument when the current one is used up. A text argument yields character codes as numbers, or
// its remaining text whole for %s.
class ValueCursor {
public:
    // enter() sets count_ and textLike_ for the first argument before any call to next.
    ValueCursor(const detail::FmtArg* args, size_t n) : args_(args), n_(n) { enter(); }

    bool exhausted() const { return arg_ >= n_; }

    // The next value; a %s conversion (asString) takes the rest of a text argument whole.
    Value next(bool asString)
    {
        Value v;
        const detail::FmtArg& a = args_[arg_];
        // next reads args_[arg_] before any check, so callers test exhausted() first. An empty
        // argument gives an Empty value and still uses up one conversion.
        if (count_ == 0) {
            advance();
            return v;
        }
        if (a.isText()) {
            if (asString) {
                v.kind = Value::Text;
                // Only the part not yet used is taken. For example, the text "abc" with "%d%s"
                // gives 97 and then "bc".
                v.text = a.text().substr(elt_);
                advance();
                return v;
            }
            v.kind = Value::Number;
            // The unsigned char cast makes codes above 127 come out as 128 to 255, not as negative
            // numbers.
            v.num = static_cast<unsigned char>(a.text()[elt_]);
        } else {
            const double* re = a.matrix().re();
            // A numeric argument made only of whole codes 0 to 255 prints under %s as text. Any
            // other number goes through emit's 's' case one element at a time.
            if (asString && textLike_) {
                v.kind = Value::Text;
                v.text.reserve(count_ - elt_);
                for (size_t k = elt_; k < count_; ++k)
                    v.text.push_back(static_cast<char>(static_cast<unsigned char>(re[k])));
                advance();
                return v;
            }
            v.kind = Value::Number;
            v.num = re[elt_];
        }
        if (++elt_ >= count_)
            advance();
        return v;
    }

private:
    void enter()
    {
        elt_ = 0;
        if (arg_ >= n_)
            return;
        const detail::FmtArg& a = args_[arg_];
        count_ = a.isText() ? a.text().size() : static_cast<size_t>(a.matrix().numel());
        // textLike_ is never set for a text argument or an empty matrix.
        textLike_ = !a.isText() && count_ > 0 && detail::isTextCodes(a.matrix());
    }
    void advance()
    {
        ++arg_;
        enter();
    }

    const detail::FmtArg* args_;
    size_t n_;
    size_t arg_ = 0;
    size_t elt_ = 0;
    size_t count_ = 0;
    bool textLike_ = false;
};

// ---- one conversion ------------------------------------------------------------------------

std::string cSpec(const std::string& flags, int width, int prec, const char* conv)
{
    // Builds a C conversion; a width or precision of -1 is left out. For example, flags "-", width
    // 5, prec 2 and "f" give "%-5.2f".
    std::string s = "%" + flags;
    if (width >= 0)
        s += std::to_string(width);
    if (prec >= 0)
        s += "." + std::to_string(prec);
    s += conv;
    return s;
}

void appendPadded(std::string& out, std::string_view s, const std::string& flags, int width)
{
    // Pads with spaces only, so a '0' flag has no effect on words or characters. '-' moves the
    // padding to the right.
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    const bool left = flags.find('-') != std::string::npos;
    if (!left && s.size() < w)
        out.append(w - s.size(), ' ');
    out.append(s);
    if (left && s.size() < w)
        out.append(w - s.size(), ' ');
}

// left comes from a negative '*' width. The element's prefix was already written, so an Empty
// value leaves only that text.
void emit(std::string& out, const FmtElem& e, bool left, int width, int prec, const Value& v)
{
    std::string flags = e.flags;
    if (left)
        flags += '-';
    if (v.kind == Value::Empty)
        return;
    if (v.kind == Value::Text) {
        std::string_view s = v.text;
        // A precision cuts the text: "%.2s" of "hello" writes "he".
        if (prec >= 0 && static_cast<size_t>(prec) < s.size())
            s = s.substr(0, static_cast<size_t>(prec));
        appendPadded(out, s, flags, width);
        return;
    }
    const double x = v.num;
    // NaN and Inf are written as words rather than C's "nan" and "inf". A '+' flag adds a sign to
    // NaN and Inf, so "%+d" of Inf gives "+Inf".
    if (std::isnan(x) || std::isinf(x)) {
        std::string word = std::isnan(x) ? "NaN" : (x < 0 ? "-Inf" : "Inf");
        if (flags.find('+') != std::string::npos && !(x < 0))
            word.insert(word.begin(), '+');
        appendPadded(out, word, flags, width);
        return;
    }
    // A value the conversion cannot show exactly is printed as %g with the same flags,
    // width and precision (so %d of 1.5 gives "1.5").
    const auto asG = [&]() { appendf(out, cSpec(flags, width, prec, "g").c_str(), x); };
    // 2^63 and 2^64 are exact doubles. The bounds admit exactly 2^63 or 2^64, which do not fit the
    // integer types, so those values are clamped to the type's maximum.
    constexpr double two63 = 9223372036854775808.0;
    constexpr double two64 = 18446744073709551616.0;
    switch (e.type) {
    case 'd':
    case 'i':
        if (isWhole(x) && std::fabs(x) <= two63) {
            // -2^63 also passes the bound and converts exactly, since it is the smallest long
            // long.
            const long long iv = x >= two63 ? std::numeric_limits<long long>::max() : static_cast<long long>(x);
            appendf(out, cSpec(flags, width, prec, "lld").c_str(), iv);
        } else {
            asG();
        }
        break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (isWhole(x) && x >= 0 && x <= two64) {
            const unsigned long long uv =
                x >= two64 ? std::numeric_limits<unsigned long long>::max() : static_cast<unsigned long long>(x);
            // For example, 'x' becomes "llx", so the unsigned long long argument matches the
            // conversion.
            const char conv[4] = {'l', 'l', e.type, '\0'};
            appendf(out, cSpec(flags, width, prec, conv).c_str(), uv);
        } else {
            asG();
        }
        break;
    case 'c':
    case 's':
        // A whole code 0 to 255 is written as that character, so "%c" of 65 gives "A". "%.0s"
        // writes nothing but still pads. Any other number falls back to %g, so "%s" of 3.5 gives
        // "3.5".
        if (isWhole(x) && x >= 0 && x <= 255) {
            const char ch = static_cast<char>(static_cast<unsigned char>(x));
            std::string_view s(&ch, 1);
            if (e.type == 's' && prec == 0)
                s = {};
            appendPadded(out, s, flags, width);
        } else {
            asG();
        }
        break;
    default: {   // f F e E g G
        // f, F, e, E, g and G go straight to snprintf with the element's flags, width and
        // precision.
        const char conv[2] = {e.type, '\0'};
        appendf(out, cSpec(flags, width, prec, conv).c_str(), x);
        break;
    }
    }
}

// ---- display ------------------------------------------------------------------------------

// Digits before the decimal point of |v| (0 for values below 1, negative below 0.1).
int intDigits(double v) { return v == 0 ? 0 : static_cast<int>(std::floor(std::log10(v))) + 1; }

// x is intDigits of a value: 123 gives 3, 0.5 gives 0 and 0.05 gives -1. ld is the digits before
// the point and rd the digits after it, aiming at prec significant digits. With prec 5: x = 2
// gives ld 2, rd 3; x = -1 gives ld 1, rd 6; x = 0 gives ld 1, rd 4.
void ldrd(int x, int prec, int& ld, int& rd)
{
    if (x > 0) {
        ld = x;
        rd = prec > x ? prec - x : prec;
    } else if (x < 0) {
        ld = 1;
        rd = prec > x ? prec - x : prec;
    } else {
        ld = 1;
        rd = prec > 1 ? prec - 1 : prec;
    }
}

// How the numbers of one matrix are written (Octave's "format short").
struct NumLayout {
    // rd is used only by Fixed; fw is the column width each number is right-aligned to.
    enum Kind { Int, Fixed, Exp } kind = Int;
    int rd = 0;
    int fw = 0;
};

// Only finite values set maxAbs, minAbs and allInt. All-integer data uses digits + 1 columns; from
// 7 digits, or 8 for a scalar, it switches to Exp. Otherwise both extremes go through ldrd. For
// example, 1.5 and 123.25 give ld 3 and rd 4, so fw = 1 + 3 + 1 + 4 = 9, which is Fixed with 4
// decimals. A fw of 10 or more switches to Exp.
NumLayout layoutFor(const std::vector<double>& vals, bool scalar)
{
    constexpr int prec = 5;
    double maxAbs = 0, minAbs = std::numeric_limits<double>::infinity();
    bool allInt = true, nonFinite = false, anyFinite = false;
    for (double v : vals) {
        if (!std::isfinite(v)) {
            nonFinite = true;
            continue;
        }
        anyFinite = true;
        const double a = std::fabs(v);
        maxAbs = std::max(maxAbs, a);
        minAbs = std::min(minAbs, a);
        if (v != std::trunc(v))
            allInt = false;
    }
    // With no finite value minAbs would stay infinite, so it is set to 0. Such data also counts as
    // all-integer and gets a width of 4, enough for "-Inf".
    if (!anyFinite)
        minAbs = 0;
    NumLayout L;
    if (allInt) {
        const int digits = std::max(intDigits(maxAbs), 1);
        L.kind = NumLayout::Int;
        L.fw = digits + 1;
        if (nonFinite && L.fw < 4)
            L.fw = 4;
        if (digits >= (scalar ? 8 : 7)) {
            L.kind = NumLayout::Exp;
            L.fw = 11;
        }
        return L;
    }
    int ldMax, rdMax, ldMin, rdMin;
    ldrd(intDigits(maxAbs), prec, ldMax, rdMax);
    ldrd(intDigits(minAbs), prec, ldMin, rdMin);
    const int ld = std::max(ldMax, ldMin);
    L.rd = std::max(rdMax, rdMin);
    L.fw = 1 + ld + 1 + L.rd;
    if (L.fw >= 10) {
        L.kind = NumLayout::Exp;
        L.fw = 11;
    } else {
        L.kind = NumLayout::Fixed;
        if (nonFinite && L.fw < 4)
            L.fw = 4;
    }
    return L;
}

std::string numText(double v, const NumLayout& L)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-Inf" : "Inf";
    std::string s;
    switch (L.kind) {
    case NumLayout::Int:
        // The Int kind is chosen only when every finite value is whole, so the cast loses nothing.
        appendf(s, "%lld", static_cast<long long>(v));
        break;
    case NumLayout::Fixed:
        // In the Fixed and Exp kinds, zero is written as a bare "0" rather than padded with
        // decimals.
        if (v == 0)
            s = "0";
        else
            appendf(s, "%.*f", L.rd, v);
        break;
    case NumLayout::Exp:
        if (v == 0)
            s = "0";
        else
            appendf(s, "%.4e", v);
        break;
    }
    return s;
}

void padLeft(std::string& out, const std::string& s, int width)
{
    if (static_cast<int>(s.size()) < width)
        out.append(static_cast<size_t>(width) - s.size(), ' ');
    out += s;
}

std::string displayText(const M<double>& x)
{
    std::string out;
    const int R = x.rows(), C = x.cols();
    // A 0x0 matrix or any 1xN empty matrix prints just a newline. Other empty shapes print their
    // size, as in "[](0x3)".
    if (x.isempty()) {
        if ((R == 0 && C == 0) || R == 1)
            return "\n";   // also the empty text
        return "[](" + std::to_string(R) + "x" + std::to_string(C) + ")\n";
    }
    CLocaleScope cl;
    const bool scalar = R == 1 && C == 1;
    if (x.isreal()) {
        const NumLayout L = layoutFor(x.reVec(), scalar);
        // A real scalar gets no leading spaces and no padding.
        if (scalar)
            return numText(x.re()[0], L) + "\n";
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                out += "  ";
                // Storage is column-major, so row r, column c is element c * R + r. Every number
                // is preceded by two spaces.
                padLeft(out, numText(x.re()[static_cast<size_t>(c) * R + r], L), L.fw);
            }
            out += '\n';
        }
        return out;
    }
    // Complex: real and imaginary parts share one layout.
    std::vector<double> both(x.reVec());
    both.insert(both.end(), x.imVec().begin(), x.imVec().end());
    const NumLayout L = layoutFor(both, scalar);
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const size_t k = static_cast<size_t>(c) * R + r;
            const double im = x.im()[k];
            const std::string re = numText(x.re()[k], L);
            // signbit also catches -0, which prints as " - 0". The magnitude is written after the
            // sign, one column narrower than fw.
            const std::string ims = numText(std::signbit(im) ? -im : im, L);
            if (!scalar)
                out += "  ";
            padLeft(out, re, scalar ? 0 : L.fw);
            out += std::signbit(im) ? " - " : " + ";
            padLeft(out, ims, scalar ? 0 : L.fw - 1);
            out += 'i';
        }
        out += '\n';
    }
    return out;
}

// A row of printable codes with at least one letter reads as text when displayed.
bool displaysAsText(const M<double>& x)
{
    // Needs a single row of at least two valid codes; a scalar 65 therefore prints as a number.
    // Control codes other than tab, newline and carriage return, and code 127, make the row print
    // as numbers, and so does a row with no letter. [72 105] prints "Hi".
    if (x.rows() != 1 || x.numel() < 2 || !detail::isTextCodes(x))
        return false;
    bool letter = false;
    for (double v : x.reVec()) {
        const int c = static_cast<int>(v);
        if (c < 32 && c != '\t' && c != '\n' && c != '\r')
            return false;
        if (c == 127)
            return false;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letter = true;
    }
    return letter;
}

void writeStdout(const std::string& s)
{
    // Flushed on each call, so every disp shows at once.
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

// ---- str2num --------------------------------------------------------------------------------

bool isSep(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ';' || c == '\n'; }

// Reads a decimal number from s (C locale, no sign); false when s is not one.
bool parseDecimal(std::string tok, double& out)
{
    // The 'd' exponent letter is rewritten to 'e' because from_chars accepts only 'e'. from_chars
    // must use up the whole token, or the token is refused.
    for (char& c : tok)
        if (c == 'd' || c == 'D')
            c = 'e';
    const char* b = tok.data();
    const char* e = b + tok.size();
    const auto r = std::from_chars(b, e, out, std::chars_format::general);
    if (r.ptr != e)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        out = strtod_l(tok.c_str(), nullptr, CLocaleScope::cLocale());   // gives Inf or 0
    else if (r.ec != std::errc())
        return false;
    return true;
}

bool parseNumbers(const std::string& text, std::vector<std::vector<double>>& rows)
{
    std::string s = text;
    // One pair of brackets around the whole text is allowed, as in "[1 2 3]".
    const size_t first = s.find_first_not_of(" \t\r\n");
    const size_t last = s.find_last_not_of(" \t\r\n");
    // Only one outer pair of brackets is removed; last > first keeps a lone "[" from counting. Any
    // other bracket makes the text fail.
    if (first != std::string::npos && s[first] == '[' && s[last] == ']' && last > first)
        s = s.substr(first + 1, last - first - 1);
    if (s.find_first_of("[]") != std::string::npos)
        return false;

    std::vector<double> row;
    bool afterComma = false;
    size_t i = 0;
    const size_t n = s.size();
    // Blank rows, such as "1;;2" or a trailing newline, are skipped rather than kept as empty
    // rows.
    const auto endRow = [&]() {
        if (!row.empty())
            rows.push_back(std::move(row));
        row.clear();
        afterComma = false;
    };
    while (i < n) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == ',') {
            // Two commas with no number between them make the text fail, as in "1,,2".
            if (afterComma)
                return false;
            afterComma = true;
            ++i;
            continue;
        }
        if (c == ';' || c == '\n') {
            endRow();
            ++i;
            continue;
        }
        // An element: optional sign, then a number or Inf/NaN/NA.
        double sign = 1;
        if (c == '+' || c == '-') {
            sign = c == '-' ? -1 : 1;
            ++i;
            // The sign is kept apart from the token and applied after parsing, so "-Inf" gives
            // -Inf and "--5" fails.
            if (i < n && (s[i] == ' ' || s[i] == '\t')) {
                // "- 5" is a number only where no element precedes it; "1 - 5" is arithmetic.
                if (!row.empty() && !afterComma)
                    return false;
                while (i < n && (s[i] == ' ' || s[i] == '\t'))
                    ++i;
            }
        }
        size_t j = i;
        while (j < n && !isSep(s[j]))
            ++j;
        const std::string tok = s.substr(i, j - i);
        double v = 0;
        if (tok == "Inf" || tok == "inf")
            v = std::numeric_limits<double>::infinity();
        else if (tok == "NaN" || tok == "nan" || tok == "NA")
            v = std::numeric_limits<double>::quiet_NaN();
        else {
            // digits [. digits] [exponent]: a plain decimal number and nothing else
            size_t k = 0, digits = 0;
            while (k < tok.size() && tok[k] >= '0' && tok[k] <= '9')
                ++k, ++digits;
            if (k < tok.size() && tok[k] == '.') {
                ++k;
                while (k < tok.size() && tok[k] >= '0' && tok[k] <= '9')
                    ++k, ++digits;
            }
            // There must be a digit before or after the point: "5." and ".5" pass, while "." and
            // "e5" fail. An exponent needs at least one digit.
            if (digits == 0)
                return false;
            if (k < tok.size() && std::string_view("eEdD").find(tok[k]) != std::string_view::npos) {
                ++k;
                if (k < tok.size() && (tok[k] == '+' || tok[k] == '-'))
                    ++k;
                size_t ed = 0;
                while (k < tok.size() && tok[k] >= '0' && tok[k] <= '9')
                    ++k, ++ed;
                if (ed == 0)
                    return false;
            }
            if (k != tok.size() || !parseDecimal(tok, v))
                return false;
        }
        row.push_back(sign * v);
        afterComma = false;
        i = j;
    }
    endRow();
    // Every row must have as many numbers as the first. For example, "1 2; 3 4" gives [[1, 2], [3,
    // 4]] and "1 2; 3" fails.
    for (const auto& r : rows)
        if (r.size() != rows.front().size())
            return false;
    return true;
}

M<double> logicalScalar(bool v)
{
    // Builds a logical 1 or 0, the result of the comparison functions.
    M<double> r(v ? 1.0 : 0.0);
    r.setLogical(true);
    return r;
}

}  // namespace

// ---- detail ---------------------------------------------------------------------------------

namespace detail {

bool isTextCodes(const M<double>& m)
{
    // An empty real matrix counts as text. NaN fails the range test.
    if (m.iscomplex() || m.islogical())
        return false;
    for (double v : m.reVec())
        if (!(v >= 0 && v <= 255 && v == std::trunc(v)))
            return false;
    return true;
}

std::string formatOf(const M<double>& format)
{
    // An empty format is accepted as it is.
    if (!format.isempty() && !isTextCodes(format))
        error("sprintf: the format must be a text");
    return Mstr(format);
}

// The format is applied again and again until the values run out. It stops just before the first
// conversion that has no value left, after that element's literal text. For example, "%d,%d\n"
// with [1 2 3] gives "1,2\n3,". Each conversion uses at least one value, so the loop ends.
std::string formatArgs(std::string_view format, const FmtArg* args, size_t n, const char* who)
{
    const std::vector<FmtElem> list = parseFormat(format, who);
    std::string out;
    const bool anyConv = std::any_of(list.begin(), list.end(), [](const FmtElem& e) { return e.conv; });
    // Without arguments the format is written up to its first conversion; without
    // conversions it is written once.
    if (n == 0 || !anyConv) {
        for (const FmtElem& e : list) {
            out += e.prefix;
            if (e.conv)
                break;
        }
        return out;
    }
    CLocaleScope cl;
    ValueCursor cur(args, n);
    // A '*' takes the next value as the width or precision; a negative width left-justifies.
    const auto starValue = [&cur]() {
        const Value v = cur.next(false);
        // An Empty value, NaN or Inf gives 0; any other number is cut to plus or minus kMaxWidth
        // and truncated to an int.
        if (v.kind == Value::Number && std::isfinite(v.num))
            return static_cast<int>(std::clamp(v.num, -double(kMaxWidth), double(kMaxWidth)));
        return 0;
    };
    for (;;) {
        for (const FmtElem& e : list) {
            out += e.prefix;
            if (!e.conv)
                continue;
            if (cur.exhausted())
                return out;
            int width = e.width;
            int prec = e.prec;
            bool left = false;
            if (e.widthStar) {
                width = starValue();
                if (width < 0) {
                    left = true;
                    width = -width;
                }
                // If a '*' used the last value, the conversion itself is not written.
                if (cur.exhausted())
                    return out;
            }
            if (e.precStar) {
                prec = starValue();
                // A negative precision means none was given, as in C.
                if (prec < 0)
                    prec = -1;
                if (cur.exhausted())
                    return out;
            }
            // Only %s asks for whole text; %c takes one character code.
            emit(out, e, left, width, prec, cur.next(e.type == 's'));
        }
        if (cur.exhausted())
            return out;
    }
}

}  // namespace detail

// ---- numbers and texts -----------------------------------------------------------------------

M<double> int2str(const M<double>& x)
{
    // Values are rounded half away from zero and all share one column width of digits + 2, at
    // least 5 when any value is NaN or Inf. An empty matrix gives the empty text.
    MLIB_FUNCTION("int2str");
    if (x.isempty())
        return TM("");
    const int R = x.rows(), C = x.cols();
    std::vector<double> n(x.reVec());
    double maxAbs = 0;
    bool nonFinite = false;
    for (double& v : n) {
        v = std::round(v);
        if (std::isfinite(v))
            maxAbs = std::max(maxAbs, std::fabs(v));
        else
            nonFinite = true;
    }
    int ndgt = maxAbs > 0 ? static_cast<int>(std::floor(std::log10(maxAbs))) : 0;
    ndgt += 3;
    if (nonFinite)
        ndgt = std::max(ndgt, 5);
    const std::string elemFmt = "%" + std::to_string(ndgt) + ".0f";
    std::vector<std::string> lines(static_cast<size_t>(R));
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            lines[static_cast<size_t>(r)] += formatText(elemFmt, n[static_cast<size_t>(c) * R + r]);
    // Drop the blank columns that every row starts with (Octave's strtrim of a text matrix).
    size_t lead = std::string::npos, width = 0;
    for (const std::string& l : lines) {
        // For example, [5 123] gives ndgt 5 and the line "    5  123". Its four common leading
        // spaces are dropped, leaving "5  123".
        lead = std::min(lead, l.find_first_not_of(' '));
        width = std::max(width, l.size());
    }
    if (lead == std::string::npos)
        lead = 0;
    // 32 is the code of a space; row and column indices are one-based.
    M<double> out(R, static_cast<int>(width - lead), 32.0);
    for (int r = 0; r < R; ++r) {
        const std::string& l = lines[static_cast<size_t>(r)];
        for (size_t k = lead; k < l.size(); ++k)
            out(r + 1, static_cast<int>(k - lead) + 1) = static_cast<unsigned char>(l[k]);
    }
    return out;
}

M<double> str2num(const M<double>& text, M<double>& state)
{
    MLIB_FUNCTION("str2num");
    if (!detail::isTextCodes(text))
        error("str2num: the argument must be a text");
    // The rows of a text matrix are rows of numbers.
    std::string s;
    // Each row of a text matrix ends with a newline, so rows "1 2" and "3 4" give a 2x2 result.
    for (int r = 1; r <= text.rows(); ++r) {
        for (int c = 1; c <= text.cols(); ++c)
            s.push_back(static_cast<char>(static_cast<unsigned char>(text(r, c))));
        s.push_back('\n');
    }
    std::vector<std::vector<double>> rows;
    // If parsing fails, state is set to 0 and the result is an empty matrix. Text with no numbers
    // sets state to 1 and also gives an empty matrix.
    if (!parseNumbers(s, rows)) {
        state = M<double>(0.0);
        return M<double>();
    }
    state = M<double>(1.0);
    if (rows.empty())
        return M<double>();
    const int R = static_cast<int>(rows.size()), C = static_cast<int>(rows.front().size());
    M<double> out(R, C);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            out.re()[static_cast<size_t>(c) * R + r] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    return out;
}

M<double> str2num(const M<double>& text)
{
    M<double> state;
    return str2num(text, state);
}

M<double> strcmp(const M<double>& a, const M<double>& b)
{
    // Anything that is not a text, or a difference in shape, gives false rather than an error. Two
    // empty texts of the same shape compare equal.
    if (!detail::isTextCodes(a) || !detail::isTextCodes(b) || a.rows() != b.rows() || a.cols() != b.cols())
        return logicalScalar(false);
    return logicalScalar(a.reVec() == b.reVec());
}

M<double> strcmp(const M<double>& a, std::string_view b) { return strcmp(a, TM(std::string(b))); }
M<double> strcmp(std::string_view a, const M<double>& b) { return strcmp(TM(std::string(a)), b); }

M<double> findstr(const M<double>& a, const M<double>& b)
{
    MLIB_FUNCTION("findstr");
    if ((!a.isempty() && !a.isvector()) || (!b.isempty() && !b.isvector()))
        error("findstr: the arguments must be texts (vectors)");
    // The order of the arguments does not matter: the shorter is searched for in the longer, and a
    // comes first when both have the same length. Overlapping matches are all reported, one-based,
    // so "aaa" and "aa" give [1 2]. An empty pattern finds nothing.
    const M<double>& longer = a.numel() >= b.numel() ? a : b;
    const M<double>& shorter = a.numel() >= b.numel() ? b : a;
    const std::vector<double>& L = longer.reVec();
    const std::vector<double>& S = shorter.reVec();
    std::vector<double> at;
    if (!S.empty())
        for (size_t k = 0; k + S.size() <= L.size(); ++k)
            if (std::equal(S.begin(), S.end(), L.begin() + static_cast<std::ptrdiff_t>(k)))
                at.push_back(static_cast<double>(k + 1));
    return M<double>::fromRow(std::move(at));
}

namespace {
// Only whole codes from 'from' to 'from' + 25 move; every other value stays as it is. The logical
// flag is cleared, and complex input is returned otherwise unchanged.
M<double> shiftCase(const M<double>& x, double from, double to)
{
    M<double> r(x);
    r.setLogical(false);
    if (r.iscomplex())
        return r;
    for (double& v : r.reVec())
        if (v >= from && v <= from + 25 && v == std::trunc(v))
            v += to - from;
    return r;
}
}  // namespace

M<double> lower(const M<double>& x) { return shiftCase(x, 'A', 'a'); }
M<double> upper(const M<double>& x) { return shiftCase(x, 'a', 'A'); }

M<double> setstr(const M<double>& x)
{
    MLIB_FUNCTION("setstr");
    if (x.iscomplex())
        error("setstr: complex values cannot be character codes");
    M<double> r(x);
    r.setLogical(false);
    bool outOfRange = false;
    // NaN reports an error. Codes are rounded, and any outside 0 to 255 become 0, with one warning
    // after the loop. For example, [65.4 300] gives [65 0].
    for (double& v : r.reVec()) {
        if (std::isnan(v))
            error("setstr: NaN cannot be a character code");
        v = std::round(v);
        if (v < 0 || v > 255) {
            v = 0;
            outOfRange = true;
        }
    }
    if (outOfRange)
        warning("setstr: range error for conversion to character value");
    return r;
}

M<double> isstr(const M<double>& x)
{
    // A one-row numeric matrix of whole codes 0 to 255, such as [65 66], also counts as text.
    return logicalScalar(detail::isTextCodes(x) && (x.isempty() || x.rows() == 1));
}

// ---- console ---------------------------------------------------------------------------------

void disp(const M<double>& x)
{
    // Rows that look like text are written as characters; everything else uses the numeric layout.
    if (displaysAsText(x)) {
        writeStdout(Mstr(x) + "\n");
        return;
    }
    writeStdout(displayText(x));
}

void disp(std::string_view text)
{
    std::string s(text);
    s += '\n';
    writeStdout(s);
}

// Writes exactly what disp writes.
void disp_all(const M<double>& x) { disp(x); }

}  // namespace mlib
