#pragma once
// Named reference vectors made once with Octave and scipy (tools/dsp_filter_refs.m,
// tools/dsp_transform_refs.py) and kept in tests/data/dsp/: one vector per line, "name: v1 v2
// ...", with "name.im: ..." after it for complex values. Also the comparisons the filter tests
// share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mlib/mlib.h"

namespace dsprefs {

using Table = std::map<std::string, std::vector<double>>;

inline Table readTable(const std::string& file)
{
    Table t;
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/dsp/" + file);
    EXPECT_TRUE(in.good()) << file;
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream s(line.substr(colon + 1));
        std::vector<double> v;
        std::string word;
        while (s >> word)
            v.push_back(std::stod(word));   // stod reads "inf", "-inf" and "nan" too
        t[line.substr(0, colon)] = v;
    }
    return t;
}

// The reference `name` as a row (complex when it has an imaginary line).
inline mlib::M<double> reference(const std::string& name)
{
    static const Table octave = readTable("filter_octave_refs.txt");
    static const Table scipy = readTable("filter_scipy_refs.txt");
    const Table* t = octave.count(name) ? &octave : &scipy;
    auto it = t->find(name);
    if (it == t->end()) {
        ADD_FAILURE() << "no reference named " << name;
        return mlib::M<double>();
    }
    const std::vector<double>& re = it->second;
    auto im = t->find(name + ".im");
    mlib::M<double> m = mlib::M<double>::fromData(1, static_cast<int>(re.size()), re,
                                                  im == t->end() ? std::vector<double>() : im->second);
    m.dropZeroImag();
    return m;
}

// Element-wise comparison with a tolerance relative to the largest reference magnitude.
inline void expectNear(const mlib::M<double>& actual, const mlib::M<double>& expected, double tol,
                       const std::string& what = "")
{
    ASSERT_EQ(actual.numel(), expected.numel()) << what;
    double scale = 0.0;
    for (int k = 1; k <= expected.numel(); ++k)
        scale = std::max(scale, std::abs(expected.c(k)));
    scale = std::max(scale, 1e-300);
    for (int k = 1; k <= expected.numel(); ++k)
        EXPECT_LE(std::abs(actual.c(k) - expected.c(k)), tol * scale)
            << what << " element " << k << ": " << actual.c(k) << " vs " << expected.c(k);
}

// Two polynomials in descending powers, equal once the shorter is padded with leading zeros
// (analog numerators carry leading zeros that some references strip).
inline void expectSamePolynomial(const mlib::M<double>& actual, const mlib::M<double>& expected, double tol,
                                 const std::string& what = "")
{
    const int n = std::max(actual.numel(), expected.numel());
    mlib::M<double> a(1, n), e(1, n);
    a.makeComplex();
    e.makeComplex();
    for (int k = 1; k <= actual.numel(); ++k)
        a.setc(n - actual.numel() + k, actual.c(k));
    for (int k = 1; k <= expected.numel(); ++k)
        e.setc(n - expected.numel() + k, expected.c(k));
    expectNear(a, e, tol, what);
}

// Two sets of complex values (poles, zeros) equal up to order.
inline void expectSameSet(const mlib::M<double>& actual, const mlib::M<double>& expected, double tol,
                          const std::string& what = "")
{
    ASSERT_EQ(actual.numel(), expected.numel()) << what;
    std::vector<bool> used(static_cast<size_t>(expected.numel()), false);
    for (int k = 1; k <= actual.numel(); ++k) {
        int best = -1;
        double dist = 0.0;
        for (int q = 1; q <= expected.numel(); ++q) {
            const double d = std::abs(actual.c(k) - expected.c(q));
            if (!used[q - 1] && (best < 0 || d < dist)) {
                best = q;
                dist = d;
            }
        }
        used[best - 1] = true;
        EXPECT_LE(dist, tol * std::max(1.0, std::abs(expected.c(best)))) << what << " value " << actual.c(k);
    }
}

// The response b(z)/a(z) at the normalised angular frequency w (radians per sample), evaluated
// in long double so that the rounding of the evaluation stays below that of the coefficients
// (narrow low bands cancel nearly all digits of their polynomials near z = 1).
inline std::complex<double> freqz(const mlib::M<double>& b, const mlib::M<double>& a, double w)
{
    using C = std::complex<long double>;
    C nb(0.0L), na(0.0L);
    const C z1 = std::exp(C(0.0L, -static_cast<long double>(w)));
    C zk(1.0L);
    for (int k = 1; k <= std::max(b.numel(), a.numel()); ++k) {
        if (k <= b.numel())
            nb += C(b.c(k).real(), b.c(k).imag()) * zk;
        if (k <= a.numel())
            na += C(a.c(k).real(), a.c(k).imag()) * zk;
        zk *= z1;
    }
    const C h = nb / na;
    return {static_cast<double>(h.real()), static_cast<double>(h.imag())};
}

// Option words as the designs take them.
inline mlib::M<mlib::M<double>> words(std::initializer_list<const char*> list)
{
    mlib::M<mlib::M<double>> out;
    int k = 0;
    for (const char* w : list)
        out.br(++k) = mlib::TM(w);
    return out;
}

// The text of the MatrixError that f raises ("" when it raises none).
template <class F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const mlib::MatrixError& e) {
        return e.what();
    }
    return "";
}

}  // namespace dsprefs
