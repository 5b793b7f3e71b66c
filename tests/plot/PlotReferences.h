#pragma once
// Reference spectra made once with numpy (tools/plot_spectrum_refs.py) and kept in
// tests/data/plot/: the seeded samples, and lines "case bin real imaginary".
#include <gtest/gtest.h>

#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mlib/M.h"

namespace plotref {

inline mlib::M<double> Samples()
{
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/plot/spectrum_x.txt");
    EXPECT_TRUE(in.good());
    std::vector<double> v;
    double d;
    while (in >> d)
        v.push_back(d);
    return mlib::M<double>::fromCol(v);
}

inline std::map<std::string, std::vector<std::complex<double>>> Spectra()
{
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/plot/spectrum_refs.txt");
    EXPECT_TRUE(in.good());
    std::map<std::string, std::vector<std::complex<double>>> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name;
        int bin;
        double re, im;
        if (s >> name >> bin >> re >> im)
            cases[name].emplace_back(re, im);
    }
    return cases;
}

}  // namespace plotref
