#pragma once
// Text lists and safe number patterns.
#include <initializer_list>
#include <vector>

#include "platform/CString.h"

// Splits at every separator: "" gives no item, "a,,b" gives an empty middle item, ",a" an empty
// first item; a separator at the very end adds no item (so "," gives one empty item).
std::vector<CString> SplitString(const CString& text, char separator);
// Items with the separator between them, none after the last.
CString JoinStrings(const std::vector<CString>& items, char separator);

// Prints a file-name pattern holding integer conversions (%d, %i, %u, %x, %X, %o with the usual
// flags, width and precision, and %%) with the given values in order; missing values print as 0.
// Any other conversion is copied literally, so a pattern from a file can never read beyond the
// values given.
CString FormatIntPattern(const CString& pattern, std::initializer_list<long long> values);
