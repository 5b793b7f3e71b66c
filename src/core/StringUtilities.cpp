/*
 * Splits and joins separator-delimited text, and prints integer-only number patterns by scanning
 * each "%" directive itself and passing only the recognised integer conversions to snprintf with a
 * long long argument. Everything else in the pattern is copied as text.
 */
#include "core/StringUtilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::vector<CString> SplitString(const CString& text, char separator)
{
    std::vector<CString> items;
    const std::string& s = text.str();
    size_t at = 0;
    // The loop stops once `at` reaches the size, so a trailing separator adds no item and an empty
    // text gives none.
    while (at < s.size()) {
        const size_t e = s.find(separator, at);
        if (e == std::string::npos) {
            items.emplace_back(s.substr(at));
            break;
        }
        items.emplace_back(s.substr(at, e - at));
        at = e + 1;
    }
    return items;
}

CString JoinStrings(const std::vector<CString>& items, char separator)
{
    std::string out;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k)
            out += separator;
        out += items[k].str();
    }
    return CString(std::move(out));
}

CString FormatIntPattern(const CString& pattern, std::initializer_list<long long> values)
{
    const std::string& p = pattern.str();
    auto next = values.begin();
    std::string out;
    size_t k = 0;
    while (k < p.size()) {
        if (p[k] != '%') {
            out += p[k++];
            continue;
        }
        if (k + 1 < p.size() && p[k + 1] == '%') {
            out += '%';
            k += 2;
            continue;
        }
        // %[flags][width][.precision][length]conversion, with numbers of at most 3 digits.
        size_t e = k + 1;
        while (e < p.size() && std::strchr("-+ 0#", p[e]))
            ++e;
        size_t digits = 0;
        // Width and precision stop at 3 digits each, so no output can reach the 1100-byte buffer.
        // A fourth digit is then neither a length modifier nor a conversion, and the "%" is copied
        // as text.
        while (e < p.size() && p[e] >= '0' && p[e] <= '9' && digits < 3)
            ++e, ++digits;
        if (e < p.size() && p[e] == '.') {
            ++e;
            digits = 0;
            while (e < p.size() && p[e] >= '0' && p[e] <= '9' && digits < 3)
                ++e, ++digits;
        }
        const size_t convEnd = e;
        while (e < p.size() && std::strchr("hlLqjzt", p[e]))
            ++e;
        if (e >= p.size() || !std::strchr("diuxXo", p[e])) {
            out += p[k++];   // not an integer conversion: the "%" is plain text
            continue;
        }
        const char conv = p[e];
        const long long v = next != values.end() ? *next++ : 0;
        // Length modifiers in the pattern are dropped, because convEnd stops before them, and "ll"
        // is put in their place. For example, "%05lx" with 255 becomes "%05llx" and prints
        // "000ff".
        std::string conversion = p.substr(k, convEnd - k) + "ll" + conv;
        char buf[1100];
        const int n = (conv == 'd' || conv == 'i')
                          ? std::snprintf(buf, sizeof buf, conversion.c_str(), v)
                          : std::snprintf(buf, sizeof buf, conversion.c_str(), static_cast<unsigned long long>(v));
        // A negative snprintf result appends nothing. The min keeps the append within what the
        // buffer holds.
        if (n > 0)
            out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
        k = e + 1;
    }
    return CString(std::move(out));
}
