#pragma once
// Synthetic impulse responses for the room-acoustic parameter tests, and the reference table
// that tools/rat_racpar_reference.py computed from the same samples.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mlib/M.h"
#include "mlib/Text.h"
#include "rat/racpar.h"

namespace racpartest {

constexpr double kFs = 48000;
constexpr int kLength = 3 * 48000;
constexpr int kDirect = 1001;   // 1-based sample of the direct sound

// x <- 6364136223846793005 x + 1442695040888963407 (mod 2^64); u = (x >> 11) / 2^53. The reference
// script draws the same numbers.
class Lcg {
public:
    explicit Lcg(uint64_t seed) : x_(seed) {}
    double uniform()
    {
        x_ = x_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(x_ >> 11) * (1.0 / 9007199254740992.0);
    }
    // Zero mean, unit variance.
    double unit() { return (2.0 * uniform() - 1.0) * std::sqrt(3.0); }

private:
    uint64_t x_;
};

// Decaying noise (60 dB in t60 seconds) after a direct impulse at kDirect, plus a noise floor at
// floorDb below the decay's initial level: the same samples as the script's exp_decay.
inline std::vector<double> noiseDecay(uint64_t seed, double t60 = 1.0, double floorDb = -70.0,
                                      double direct = 1.0, int length = kLength)
{
    Lcg g(seed);
    const double kp = 3.0 * std::log(10.0) / t60;
    const double b = std::pow(10.0, floorDb / 20.0);
    std::vector<double> h(static_cast<size_t>(length));
    for (int n = 1; n <= length; ++n) {
        const double v = g.unit();
        double s = 0.0;
        if (n == kDirect)
            s = direct;
        else if (n > kDirect)
            s = v * std::exp(-kp * (n - kDirect) / kFs);
        h[static_cast<size_t>(n - 1)] = s + b * g.unit();
    }
    return h;
}

// An exponential decay whose energy in every octave band follows exp(-13.8 t / t60) without the
// chance fluctuations of band-limited noise: a unit direct impulse at kDirect, then in every
// octave band from `lowest` up one decaying sine at its centre frequency, over a noise floor from
// the seeded generator at floorDb below the decay's initial level. (A noise decay leaves only
// 2 B T = 28 degrees of freedom in the 80 ms early window of the 250 Hz band, so its C80 scatters
// by about 1 dB from one seed to the next.) From 250 Hz up the sines pass zero at 10, 20, 50, 80
// and 100 ms, so cutting a window there adds no click of its own; a 125 Hz sine does not (its
// click at 50 ms reaches the 250 Hz band), so the energy parameters start at 250 Hz and leave the
// bands below with what leaks from there.
inline std::vector<double> toneDecay(uint64_t seed, double t60 = 1.0, double floorDb = -70.0, int length = kLength,
                                     double lowest = 250)
{
    std::vector<double> fcs;
    for (double fc : {62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0})
        if (fc >= lowest)
            fcs.push_back(fc);
    Lcg g(seed);
    const double kp = 3.0 * std::log(10.0) / t60;
    const double initial = 0.5 * static_cast<double>(fcs.size());   // energy per sample of unit sines
    const double b = std::sqrt(initial) * std::pow(10.0, floorDb / 20.0);
    std::vector<double> h(static_cast<size_t>(length));
    for (int n = 1; n <= length; ++n) {
        double s = n == kDirect ? 1.0 : 0.0;
        if (n > kDirect) {
            const double t = (n - kDirect) / kFs;
            double sum = 0;
            for (double fc : fcs)
                sum += std::sin(2 * M_PI * fc * t);
            s = sum * std::exp(-kp * t);
        }
        h[static_cast<size_t>(n - 1)] = s + b * g.unit();
    }
    return h;
}

inline mlib::M<double> column(const std::vector<double>& v)
{
    return mlib::M<double>::fromData(static_cast<int>(v.size()), 1, v);
}

inline mlib::M<double> columns(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> d(a);
    d.insert(d.end(), b.begin(), b.end());
    return mlib::M<double>::fromData(static_cast<int>(a.size()), 2, std::move(d));
}

// tests/data/rat/racpar_reference.txt: "case.name band value" per line.
class Reference {
public:
    Reference()
    {
        std::ifstream in(std::string(TAVELO_TEST_DATA) + "/rat/racpar_reference.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream s(line);
            std::string name, value;
            int band = 0;
            s >> name >> band >> value;
            values_[{name, band}] = std::strtod(value.c_str(), nullptr);
        }
    }
    bool empty() const { return values_.empty(); }
    bool has(const std::string& name, int band) const { return values_.count({name, band}) != 0; }
    double operator()(const std::string& name, int band) const { return values_.at({name, band}); }

private:
    std::map<std::pair<std::string, int>, double> values_;
};

// One call of racpar with the program's defaults, changed field by field.
struct Call {
    mlib::M<double> r;
    double fs = kFs;
    double miketype = 0;
    std::vector<double> options = {0, 0, 0, mlib::NaN, mlib::NaN, 0, 0};
    std::vector<double> settings = std::vector<double>(25, 1.0);
    std::vector<double> limits = {-5, -25, 50, 80, 50, 80, 5, 80, 80, 80, 10, 20, 100};
    std::vector<double> direnergy = {1, 5, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<double> mtf = std::vector<double>(16, 0.0);
    RoomAcStartDetection start;
    RoomAcProgress* progress = nullptr;

    Call& only(std::initializer_list<int> columns) { return only(std::vector<int>(columns)); }
    Call& only(const std::vector<int>& columns)
    {
        settings.assign(25, 0.0);
        for (int c : columns)
            settings[static_cast<size_t>(c - 1)] = 1;
        return *this;
    }
};

struct Result {
    mlib::M<mlib::M<double>> pars;
    mlib::M<double> err, warn;

    double error() const { return err(1); }
    std::vector<double> warnings() const { return std::vector<double>(warn.reVec()); }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> l;
        for (int c = 1; c <= pars.cols(); ++c)
            l.push_back(mlib::Mstr(pars(1, c)));
        return l;
    }
    // Column of the nth label equal to `label` (1-based), 0 when there is none.
    int column(const std::string& label, int nth = 1) const
    {
        for (int c = 1; c <= pars.cols(); ++c)
            if (mlib::Mstr(pars(1, c)) == label && --nth == 0)
                return c;
        return 0;
    }
    const mlib::M<double>& values(const std::string& label, int nth = 1) const
    {
        const int c = column(label, nth);
        if (c == 0)
            throw std::runtime_error("no column " + label);
        return pars(2, c);
    }
};

inline Result run(const Call& c)
{
    Result out;
    out.pars = racpar(c.r, mlib::M<double>(c.fs), mlib::M<double>(c.miketype), mlib::M<double>::fromRow(c.options),
                      mlib::M<double>::fromRow(c.settings), mlib::M<double>::fromRow(c.limits),
                      mlib::M<double>::fromRow(c.direnergy), mlib::M<double>::fromRow(c.mtf), out.err, out.warn,
                      c.start, c.progress);
    return out;
}

}  // namespace racpartest
