#pragma once
// Reading the reference tables under tests/data/rat/ (one row of numbers per line).
#include <string>
#include <vector>

#include "mlib/NumberRows.h"

inline std::vector<std::vector<double>> readRatTable(const std::string& name) { return readNumberRows("rat/" + name); }
