#pragma once
// Texts of the matrix runtime. A text is a row of character codes (bytes, so UTF-8 text keeps
// its bytes) held in an M<double>; TM and Mstr convert from and to std::string.
//
// M<double> carries no "text" mark, so the functions that must tell a text from numbers
// (isstr, the %s conversion, disp) go by the values: a text is a real, non-logical matrix whose
// elements are all whole codes 0..255. isstr also asks for a single row (or an empty matrix).
// A number such as 65 therefore passes isstr; callers test fgetl's -1 with isstr, which works.
//
// Number formatting always uses the C locale, whatever the process locale is.
//
// Name clashes with the C library: sprintf accepts a string literal or const char* format
// only as its first argument and never a char* buffer, so a C call sprintf(buf, "%d", n)
// keeps calling the C function even under `using namespace mlib`.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "mlib/M.h"

namespace mlib {

namespace detail {

// One argument of the printf-like functions: a matrix, whose elements are used one by one in
// column order (real parts), or a text (std::string, const char*, char), which a %s
// conversion takes whole.
class FmtArg {
public:
    FmtArg(const M<double>& m) : m_(&m) {}                       // NOLINT
    FmtArg(M<double>&& m) : own_(std::move(m)) {}                // NOLINT
    FmtArg(const Mr& r) : own_(static_cast<M<double>>(r)) {}     // NOLINT
    FmtArg(const Sr& r) : own_(r.c()) {}                         // NOLINT
    FmtArg(cplx v) : own_(v) {}                                  // NOLINT
    FmtArg(const char* s) : text_(s ? s : ""), isText_(true) {}  // NOLINT
    FmtArg(const std::string& s) : text_(s), isText_(true) {}    // NOLINT
    FmtArg(std::string_view s) : text_(s), isText_(true) {}      // NOLINT
    FmtArg(char c) : text_(1, c), isText_(true) {}               // NOLINT
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
    FmtArg(T v) : own_(static_cast<double>(v)) {}                // NOLINT
    FmtArg(FmtArg&&) = default;
    FmtArg(const FmtArg&) = delete;   // a matrix argument is never copied
    FmtArg& operator=(const FmtArg&) = delete;

    bool isText() const { return isText_; }
    const std::string& text() const { return text_; }
    const M<double>& matrix() const { return m_ ? *m_ : own_; }

private:
    const M<double>* m_ = nullptr;
    M<double> own_;
    std::string text_;
    bool isText_ = false;
};

// The formatting engine of sprintf/fprintf: Octave's rules (the format is used again while
// arguments remain; a %d of a non-integer prints as %g; NaN and Inf print as words; a
// conversion left without data ends the output). `who` names the caller in error texts.
std::string formatArgs(std::string_view format, const FmtArg* args, size_t n, const char* who);

// True when m holds character codes: real, not logical, every element a whole number 0..255.
bool isTextCodes(const M<double>& m);

// The text of a format given as a matrix.
std::string formatOf(const M<double>& format);

}  // namespace detail

// ---- formatting ------------------------------------------------------------------------------
// sprintf(format, args...): the text of the formatted arguments (a 1 x n row, 1 x 0 when
// nothing is written). Arguments are matrices, numbers or texts. The format is taken as it
// stands (C++ literals already hold their control characters; backslashes are not escapes).
template <class... A>
[[nodiscard]] M<double> sprintf(const M<double>& format, A&&... args)
{
    const detail::FmtArg a[] = {detail::FmtArg(std::forward<A>(args))..., detail::FmtArg(0.0)};
    const std::string s =
        detail::formatArgs(detail::formatOf(format), a, sizeof...(A), "sprintf");
    M<double> r = TM(s);
    if (r.isempty())
        r = M<double>(1, 0);
    return r;
}

template <class F, class... A>
    requires std::same_as<std::decay_t<F>, const char*>
[[nodiscard]] M<double> sprintf(F&& format, A&&... args)
{
    const detail::FmtArg a[] = {detail::FmtArg(std::forward<A>(args))..., detail::FmtArg(0.0)};
    const char* f = format;
    M<double> r = TM(detail::formatArgs(f ? f : "", a, sizeof...(A), "sprintf"));
    if (r.isempty())
        r = M<double>(1, 0);
    return r;
}

// (Only a real std::string: a char* buffer must not convert to one, see the top of this file.)
template <class S, class... A>
    requires std::same_as<std::remove_cvref_t<S>, std::string>
[[nodiscard]] M<double> sprintf(S&& format, A&&... args)
{
    return mlib::sprintf(static_cast<const std::string&>(format).c_str(), std::forward<A>(args)...);
}

// The same formatting, as a std::string.
template <class... A>
[[nodiscard]] std::string formatText(std::string_view format, A&&... args)
{
    const detail::FmtArg a[] = {detail::FmtArg(std::forward<A>(args))..., detail::FmtArg(0.0)};
    return detail::formatArgs(format, a, sizeof...(A), "sprintf");
}

// ---- numbers and texts -----------------------------------------------------------------------
// Whole numbers as text: rounds halves away from zero (real parts); NaN and Inf as words; a
// matrix gives one text row per matrix row in aligned columns (Octave's layout).
M<double> int2str(const M<double>& x);

// The numbers written in a text: elements separated by blanks or commas, rows by ';' or line
// ends; decimal and exponent forms, Inf, NaN and NA with an optional sign. Anything else
// (expressions, names, hex) gives the empty matrix, as do rows of different lengths; the text
// is never run as code. `state` is 1 when the text was numeric (an empty text counts), else 0.
M<double> str2num(const M<double>& text);
M<double> str2num(const M<double>& text, M<double>& state);

// Texts equal: 1 when both are texts (isTextCodes) of the same size with the same codes, else
// 0 (a 1 x 0 and a 0 x 0 text differ, as in Octave). Logical 1 x 1 result.
M<double> strcmp(const M<double>& a, const M<double>& b);
M<double> strcmp(const M<double>& a, std::string_view b);
M<double> strcmp(std::string_view a, const M<double>& b);

// All 1-based start positions of the shorter text in the longer one, overlaps included, as
// a row; the empty matrix when there is none.
M<double> findstr(const M<double>& a, const M<double>& b);

// Letter case of the ASCII letters; every other value (other bytes, numbers) is kept.
M<double> lower(const M<double>& x);
M<double> upper(const M<double>& x);

// Character codes as text: rounds to whole codes; a code outside 0..255 becomes 0 with a
// warning; NaN or a complex value is an error.
M<double> setstr(const M<double>& x);

// Logical 1 x 1: x is a text row (see the top of this file) or empty.
M<double> isstr(const M<double>& x);

// ---- console ---------------------------------------------------------------------------------
// Prints a value to stdout as Octave's disp does (format short: integers as such, other values
// with five significant digits, e-notation for wide ranges; all columns, never split). A
// matrix of two or more printable character codes containing a letter prints as text (see
// the top of this file); a std::string or literal always prints as text.
void disp(const M<double>& x);
void disp(std::string_view text);
// disp without any column splitting (disp never splits either).
void disp_all(const M<double>& x);

}  // namespace mlib
