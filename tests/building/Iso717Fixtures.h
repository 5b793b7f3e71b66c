#pragma once
// The seeded random curves of tools/iso717_reference.py, rated there from the standard's definition
// (one curve per line: 21 band values, then the rating and its terms).
#include <string>
#include <vector>

#include "mlib/NumberRows.h"

// The 21 third-octave bands, 50 Hz to 5 kHz, the ratings take their curves in.
inline const std::vector<double> kFreq = {50,  63,  80,   100,  125,  160,  200,  250,  315,  400, 500,
                                          630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000};

inline std::vector<std::vector<double>> readIso717Table(const std::string& name)
{
    return readNumberRows("building/" + name);
}
