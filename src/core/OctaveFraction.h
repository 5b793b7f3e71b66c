#pragma once
// Octave fractions offered for filters and smoothing ("1/3" octave and so on) and the parser that
// turns such a text into a number.
#include "platform/CString.h"

// "4", "3", "2", "1", "1/3", "1/6", "1/9", "1/12", "1/15", "1/18", "1/21", "1/24".
inline constexpr int kOctaveFractionCount = 12;
extern const char* const kOctaveFractionLabels[kOctaveFractionCount];

// A number, or a number "/" a number (blanks around the slash allowed, anything after ignored).
// One number read: that number; two with the second not 0: their quotient. Throws an int when
// there is no number or the divisor is 0.
double ParseOctaveFraction(const CString& text);
// The same, but only a result above 0 is taken; otherwise "The octave value is illegal" is shown
// and 1 returned.
double ParseOctaveFractionChecked(const CString& text);
