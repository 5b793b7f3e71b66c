/*
 * Reads decimal numbers with std::from_chars, which ignores the C locale, so results do not depend
 * on the process locale. AfxScanDouble does the scanning, and AfxAtof and AfxParseDouble are thin
 * wrappers over it that differ in what they accept after the number.
 */
#include "platform/AfxNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

bool AfxScanDouble(const char* text, int& pos, double& value)
{
    if (!text)
        return false;
    const char* p = text + pos;
    const char* end = text + std::strlen(text);
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    bool negative = false;
    // from_chars accepts a leading minus but not a plus, so the sign is taken here and applied at
    // the end.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // A second sign, as in "+-1", is rejected.
    if (p < end && (*p == '+' || *p == '-'))
        return false;   // one sign only
    double v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Like strtod: overflow gives infinity, underflow zero.
        const char* q = p;
        while (q < r.ptr && *q != 'e' && *q != 'E')
            ++q;
        // q stops at the exponent marker. For example, "1e400" has no minus after it and becomes
        // HUGE_VAL, while "1e-400" becomes 0.
        const bool hugeExponent = q < r.ptr && q[1] != '-';
        v = hugeExponent ? HUGE_VAL : 0.0;
    }
    value = negative ? -v : v;
    // pos is only written on success, so a failed scan leaves it unchanged.
    pos = static_cast<int>(r.ptr - text);
    return true;
}

double AfxAtof(const char* text)
{
    int pos = 0;
    double v = 0;
    return AfxScanDouble(text, pos, v) ? v : 0.0;
}

bool AfxParseDouble(const char* text, double& value)
{
    int pos = 0;
    double v = 0;
    // isfinite rejects inf and nan, as well as overflowed values turned into HUGE_VAL. Trailing
    // text may only be spaces, tabs, CR or LF.
    if (!AfxScanDouble(text, pos, v) || !std::isfinite(v))
        return false;
    for (const char* p = text + pos; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    value = v;
    return true;
}
