#pragma once
// Ticks of a logarithmic axis as acousticians read them: labels at 1, 2 and 5 of each decade
// ("20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"), minor ticks at the other
// multiples 2..9. Over more than six decades only the decades are labelled.
#include <vector>

#include "platform/CString.h"

struct LogAxisTicks {
    std::vector<double> ticks;
    std::vector<CString> labels;
    std::vector<double> minorTicks;

    static LogAxisTicks Make(double lo, double hi);
    // "1k" for 1000, "2.5k" for 2500, "0.02" for 0.02, "1M" for 1e6.
    static CString Label(double value);
};
