/*
 * Holds the octave-fraction labels and their parser. ParseOctaveFractionChecked wraps the throwing
 * parser and turns a throw, zero, a negative result or NaN into a message and the value 1.
 */
#include "core/OctaveFraction.h"

#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"

const char* const kOctaveFractionLabels[kOctaveFractionCount] = {"4",    "3",    "2",    "1",    "1/3",  "1/6",
                                                                 "1/9",  "1/12", "1/15", "1/18", "1/21", "1/24"};

double ParseOctaveFraction(const CString& text)
{
    // As the pattern "%lf / %lf" reads it, with a decimal point whatever the locale.
    const char* s = text.c_str();
    int pos = 0;
    double first = 0;
    // Text without a leading number throws, for example "" or "/3".
    if (!AfxScanDouble(s, pos, first))
        throw 0;
    while (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')
        ++pos;
    // "3" returns 3; "1 / 3" continues to the divisor and gives 0.333.
    if (s[pos] != '/')
        return first;
    ++pos;
    double second = 0;
    // A slash with no readable number after it, as in "2/x", returns the first number alone.
    if (!AfxScanDouble(s, pos, second))
        return first;
    if (second == 0)
        throw 0;
    return first / second;
}

double ParseOctaveFractionChecked(const CString& text)
{
    double v = 0;
    try {
        v = ParseOctaveFraction(text);
    } catch (int) {
        v = 0;
    }
    // Written as !(v > 0) so that a NaN result is rejected as well.
    if (!(v > 0)) {
        AfxMessageBox("The octave value is illegal");
        return 1;
    }
    return v;
}
