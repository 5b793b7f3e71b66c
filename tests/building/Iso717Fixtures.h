#pragma once
// The seeded random curves of tools/iso717_reference.py, rated there from the standard's definition
// (one curve per line: 21 band values, then the rating and its terms).
#include <string>
#include <vector>

#include "mlib/NumberRows.h"

inline std::vector<std::vector<double>> readIso717Table(const std::string& name)
{
    return readNumberRows("building/" + name);
}
