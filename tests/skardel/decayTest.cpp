// Decay curves: noise-floor search, truncation, tail compensation and backward integration.
// References: the exponential decay of the library's worked example, closed-form Schroeder
// integrals, and the results of a second implementation (tools/skardel_reference.m).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticResponse.h"
#include "mlib/Filter.h"
#include "mlib/M.h"
#include "skardel/decay.h"
#include "skardel/findstart.h"

using mlib::M;

namespace {

struct Decay {
    M<double> d, limit, rest, restt, etot;
};

Decay runDecay(const M<double>& r, double fs, double decopt, double first, bool lfflag)
{
    Decay out;
    out.d = skardel::decay(r, M<double>(fs), M<double>(decopt), M<double>(first), M<double>(lfflag ? 1.0 : 0.0),
                           out.limit, out.rest, out.restt, out.etot);
    return out;
}

bool allNaN(const Decay& r)
{
    return r.d.numel() == 1 && std::isnan(r.d.scalar()) && std::isnan(r.limit.scalar()) &&
           std::isnan(r.rest.scalar()) && std::isnan(r.restt.scalar()) && std::isnan(r.etot.scalar());
}

// r(k) = 10^(-12 (k-1) / fs) + 1e-6, k = 1 .. 20000, fs = 10 kHz: a 0.5 s decay above a floor
// 60 dB down.
M<double> workedExample()
{
    std::vector<double> r(20000);
    for (size_t k = 0; k < r.size(); ++k)
        r[k] = std::pow(10.0, -12.0 * static_cast<double>(k) / 10000.0) + 1e-6;
    return M<double>::fromCol(r);
}

// The octave-band filters of the reference tables (designed independently of the library).
struct BandFilters {
    std::vector<M<double>> b, a;
};

BandFilters referenceFilters()
{
    BandFilters f;
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/skardel/desoctfb_48000.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        std::vector<double> v(14);
        for (double& x : v)
            s >> x;
        f.b.push_back(M<double>::fromRow({v.begin(), v.begin() + 7}));
        f.a.push_back(M<double>::fromRow({v.begin() + 7, v.end()}));
    }
    return f;
}

M<double> bandEnergy(const BandFilters& f, size_t band, const std::vector<double>& x)
{
    M<double> y = mlib::filter(f.b[band], f.a[band], M<double>::fromCol(x));
    for (int k = 0; k < y.numel(); ++k)
        y.re()[k] *= y.re()[k];
    return y;
}

}  // namespace

TEST(SkardelDecay, WorkedExample)
{
    const M<double> r = workedExample();
    const Decay d1 = runDecay(r, 10000.0, 1, 1, false);
    const Decay d2 = runDecay(r, 10000.0, 2, 1, false);
    EXPECT_EQ(d1.limit.scalar(), 4670.0);
    EXPECT_EQ(d2.limit.scalar(), 4670.0);
    EXPECT_EQ(d1.rest.scalar(), 0.0);
    EXPECT_EQ(d1.restt.scalar(), 0.0);
    EXPECT_NEAR(d2.rest.scalar(), 0.00106, 0.000005);
    EXPECT_NEAR(d2.restt.scalar(), 0.000536, 0.0000005);
    ASSERT_EQ(d1.d.numel(), 4670);
    EXPECT_EQ(d1.d(1), 0.0);
    // The tail's energy lifts the end of the curve.
    EXPECT_GT(d2.d(4670), d1.d(4670) + 20.0);

    const Decay d0 = runDecay(r, 10000.0, 0, 1, false);
    EXPECT_EQ(d0.limit.scalar(), 20000.0);
    EXPECT_EQ(d0.rest.scalar(), 0.0);
    EXPECT_EQ(d0.restt.scalar(), 0.0);
    ASSERT_EQ(d0.d.numel(), 20000);
    EXPECT_NEAR(d0.d(20000), -85.6, 0.05);
}

TEST(SkardelDecay, WholeResponseIntegralIsTheClosedForm)
{
    // r(k) = q^(k-1): the energy from sample j to N is (q^(j-1) - q^N) / (1 - q).
    const double q = 0.999;
    const int N = 3000, first = 101;
    std::vector<double> r(N);
    for (int k = 0; k < N; ++k)
        r[static_cast<size_t>(k)] = std::pow(q, k);
    const Decay d = runDecay(M<double>::fromCol(r), 48000.0, 0, first, false);
    ASSERT_EQ(d.d.numel(), N - first + 1);
    const double etot = (std::pow(q, first - 1) - std::pow(q, N)) / (1.0 - q);
    EXPECT_NEAR(d.etot.scalar(), etot, 1e-10 * etot);
    for (int j : {first, 500, 2000, N}) {
        const double e = (std::pow(q, j - 1) - std::pow(q, N)) / (1.0 - q);
        EXPECT_NEAR(d.d(j - first + 1), 10.0 * std::log10(e / etot), 1e-9) << "sample " << j;
    }
}

TEST(SkardelDecay, BandFilteredDecayMatchesTheReferenceImplementation)
{
    // Cases of tests/data/skardel/decay_cases.txt: id decopt lfflag first limit rest restt etot
    // numel(d) d(end) d(mid).
    const BandFilters f = referenceFilters();
    ASSERT_EQ(f.b.size(), 9u);
    const std::vector<double> h = skardel_test::synthResponse(48000.0, 96000, 1000, 1.0, 1e-4, 12345);
    const double first = skardel::findstart(M<double>::fromCol(h)).scalar();
    ASSERT_EQ(first, 1001.0);
    const M<double> r1k = bandEnergy(f, 4, h);
    const M<double> r250 = bandEnergy(f, 2, h);
    const M<double> example = workedExample();

    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/skardel/decay_cases.txt");
    ASSERT_TRUE(in.good());
    std::string text;
    int cases = 0;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream s(text);
        int id, decopt, lfflag, firstRef, n;
        double limit, rest, restt, etot, dend, dmid;
        s >> id >> decopt >> lfflag >> firstRef >> limit >> rest >> restt >> etot >> n >> dend >> dmid;
        const M<double>& r = id <= 3 ? example : (id == 6 ? r250 : r1k);
        const Decay d = runDecay(r, id <= 3 ? 10000.0 : 48000.0, decopt, firstRef, lfflag != 0);
        SCOPED_TRACE("case " + std::to_string(id));
        // The band signals carry the rounding of two different filter loops (relative 1e-7 at
        // 250 Hz); the worked example is the same data on both sides.
        const double rel = id <= 3 ? 1e-10 : 1e-6;
        EXPECT_EQ(d.limit.scalar(), limit);
        EXPECT_NEAR(d.rest.scalar(), rest, rel * std::abs(rest));
        EXPECT_NEAR(d.restt.scalar(), restt, rel * std::abs(restt));
        EXPECT_NEAR(d.etot.scalar(), etot, rel * etot);
        ASSERT_EQ(d.d.numel(), n);
        EXPECT_NEAR(d.d(n), dend, 1e3 * rel);
        EXPECT_NEAR(d.d(std::max(n / 2, 1)), dmid, 1e3 * rel);
        // etot is the energy from first to limit plus the tail.
        double sum = d.rest.scalar();
        for (int k = firstRef; k <= static_cast<int>(limit); ++k)
            sum += r(k);
        EXPECT_NEAR(d.etot.scalar(), sum, 1e-9 * sum);
        ++cases;
    }
    EXPECT_EQ(cases, 7);
}

TEST(SkardelDecay, GivesUpWithAllResultsNaN)
{
    std::vector<double> noise = skardel_test::lcgNoise(48000, 5);
    for (double& v : noise)
        v *= v;
    std::vector<double> tailZero(20000);
    for (size_t k = 0; k < tailZero.size(); ++k)
        tailZero[k] = k < 15000 ? std::pow(10.0, -3.0 * static_cast<double>(k) / 10000.0) : 0.0;
    // The strongest interval is the last one: the noise of the last tenth (100 intervals of
    // 0.02 s) lies 20 dB below it, yet no interval from the strongest one on falls to the
    // noise margin.
    std::vector<double> lastStrongest(200000, 1e-6);
    for (size_t k = lastStrongest.size() - 200; k < lastStrongest.size(); ++k)
        lastStrongest[k] = 1.0;
    // Falls only 8 dB: the end lies less than 10 dB below the strongest interval.
    std::vector<double> shallow(20000);
    for (size_t k = 0; k < shallow.size(); ++k)
        shallow[k] = std::pow(10.0, -0.8 * static_cast<double>(k) / 20000.0);
    const std::vector<double> tooShortForLowBands(2000, 1.0);

    struct Case {
        const char* what;
        const std::vector<double>* r;
        double fs, decopt, first;
        bool lfflag;
    } cases[] = {
        {"noise only", &noise, 48000, 2, 1, false},
        {"last tenth exactly zero", &tailZero, 10000, 1, 1, false},
        {"strongest interval last", &lastStrongest, 10000, 2, 1, false},
        {"less than 10 dB of decay", &shallow, 10000, 2, 1, false},
        {"no 0.05 s interval fits", &tooShortForLowBands, 48000, 2, 1, true},
        {"start after the whole response", &shallow, 10000, 0, 20001, false},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(allNaN(runDecay(M<double>::fromCol(*c.r), c.fs, c.decopt, c.first, c.lfflag))) << c.what;

    // A truncation point before the start: the worked example truncates at 4670.
    EXPECT_TRUE(allNaN(runDecay(workedExample(), 10000.0, 2, 5000, false)));
    EXPECT_FALSE(allNaN(runDecay(workedExample(), 10000.0, 2, 4670, false)));
}

TEST(SkardelDecay, ThreeResultFormIsTheSameComputation)
{
    const M<double> r = workedExample();
    M<double> limit, rest;
    const M<double> d = skardel::decay(r, M<double>(10000.0), M<double>(2.0), M<double>(1.0), M<double>(0.0), limit, rest);
    const Decay full = runDecay(r, 10000.0, 2, 1, false);
    EXPECT_EQ(limit.scalar(), full.limit.scalar());
    EXPECT_EQ(rest.scalar(), full.rest.scalar());
    ASSERT_EQ(d.numel(), full.d.numel());
    EXPECT_EQ(d(d.numel()), full.d(full.d.numel()));
}

// The two-step form turns the energy into the curve in its own storage, and the curve's end
// alone is read without one; their results must be the one-call form's to the bit, including
// where a start after sample 1 moves the curve down and where no decay is found.
TEST(SkardelDecay, TwoStepFormInPlaceAndCurveEndGiveTheOneCallResults)
{
    const std::vector<double> shallow(20000, 1.0);
    struct Case {
        const char* what;
        M<double> r;
        double decopt, first;
    } cases[] = {
        {"whole response from sample 1", workedExample(), 0, 1},
        {"truncated, start later", workedExample(), 1, 250},
        {"with the tail, start later", workedExample(), 2, 1000},
        {"no decay", M<double>::fromCol(shallow), 2, 1},
        {"truncation before the start", workedExample(), 2, 5000},
    };
    for (Case& c : cases) {
        const Decay one = runDecay(c.r, 10000.0, c.decopt, c.first, false);
        const skardel::DecayLimits lim = skardel::decayLimits(c.r, 10000.0, c.decopt, c.first, false);
        EXPECT_TRUE(std::isnan(lim.limit) ? std::isnan(one.limit.scalar()) : lim.limit == one.limit.scalar()) << c.what;
        EXPECT_TRUE(std::isnan(lim.rest) ? std::isnan(one.rest.scalar()) : lim.rest == one.rest.scalar()) << c.what;
        EXPECT_TRUE(std::isnan(lim.restt) ? std::isnan(one.restt.scalar()) : lim.restt == one.restt.scalar()) << c.what;
        // The curve's end alone: the level at the truncation point, the very last value.
        const double end = skardel::decayCurveEnd(c.r, c.first, lim);
        if (!std::isnan(one.limit.scalar())) {
            EXPECT_EQ(end, one.d(one.d.numel())) << c.what;
        }
        double etot = 0.0;
        const M<double> d = skardel::decayCurveInPlace(std::move(c.r), c.first, lim, etot);
        ASSERT_EQ(d.numel(), one.d.numel()) << c.what;
        if (std::isnan(one.limit.scalar())) {
            EXPECT_TRUE(std::isnan(d.scalar()) && std::isnan(etot) && std::isnan(end)) << c.what;
            continue;
        }
        EXPECT_EQ(etot, one.etot.scalar()) << c.what;
        for (int k = 1; k <= d.numel(); ++k)
            ASSERT_EQ(d(k), one.d(k)) << c.what << " at " << k;
    }
}
