#pragma once
// Reference vectors made once with Octave (tools/dsp_refs.m) and kept in tests/data/dsp/ as
// <name>.txt: one value per line, or "real imaginary" for complex values.
#include <gtest/gtest.h>

#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mlib/M.h"

namespace dspref {

inline std::vector<std::complex<double>> readComplex(const std::string& name)
{
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/dsp/" + name + ".txt");
    EXPECT_TRUE(in.good()) << "missing reference " << name;
    std::vector<std::complex<double>> v;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        double re = 0.0, im = 0.0;
        if (!(s >> re))
            continue;
        s >> im;
        v.emplace_back(re, im);
    }
    return v;
}

inline std::vector<double> read(const std::string& name)
{
    std::vector<double> v;
    for (const auto& z : readComplex(name))
        v.push_back(z.real());
    return v;
}

// The reference as a column matrix.
inline mlib::M<double> column(const std::string& name) { return mlib::M<double>::fromCol(read(name)); }

}  // namespace dspref
