#pragma once
// A text file of numbers in columns (a limit or tolerance curve) after any number of header lines.
// A line whose first word is not a decimal number is a header line; the data are the lines that
// follow with the same count of numbers as the first data line, up to the first line that
// differs (a blank line, a comma between values, fewer or more columns). Numbers are decimal only:
// "nan", "inf", "Information" or "0x10" are words, not numbers.
#include <string>
#include <vector>

#include "mlib/M.h"

// ErrorCode: 0 read, 1 the file could not be opened, 2 no data line before the end. A leading
// "$(Setups)" is expanded and names differing in letter case are found.
void ReadTextFileOptionalHeader(const std::string& filename, mlib::M<double>& Matrix, int& ErrorCode);

// The numbers at the start of a line, as far as they go (for the reader and its tests).
std::vector<double> ScanLineNumbers(const std::string& line);
