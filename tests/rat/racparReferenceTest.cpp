// Room-acoustic parameters against the values that tools/rat_racpar_reference.py computed with
// scipy from the same noise decays (the start given, no truncation), band by band: the window
// limits, the filtering of each window from rest, the fits and the speech indices all show here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "racparTestSignals.h"

using namespace racpartest;
using mlib::M;

namespace {

const Reference& reference()
{
    static const Reference ref;
    return ref;
}

// Agreement expected in a band. The filters are designed apart (ours and scipy's butter); in
// the low bands their poles crowd round z = 1, where the coefficient form is ill-conditioned and
// two designs that agree in their coefficients to 1e-9 filter differently (by 0.4 % at 62.5 Hz).
double tolerance(double fc)
{
    if (fc <= 0)
        return 1e-9;   // broadband: no filter
    return fc < 100 ? 1e-2 : fc < 200 ? 3e-3 : fc < 400 ? 1e-4 : 1e-6;
}

// Relative agreement (absolute for values below 1).
void expectClose(double actual, double expected, double tol, const std::string& what)
{
    EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::abs(expected))) << what;
}

Call givenStart(const M<double>& r, double bandwidth)
{
    Call c;
    c.r = r;
    c.options = {bandwidth, 2, 0, kDirect - 1.0, mlib::NaN, 0, 0};
    return c;
}

struct Named {
    const char* label;
    int nth;
    const char* ref;
};

void compareRows(const Result& res, const std::string& kase, std::initializer_list<Named> columns, int bands)
{
    const M<double>& F = res.values("F[Hz]");
    for (const Named& n : columns) {
        const M<double>& v = res.values(n.label, n.nth);
        ASSERT_EQ(v.numel(), bands) << n.label;
        for (int band = 1; band <= bands; ++band)
            expectClose(v(band), reference()(kase + "." + n.ref, band), tolerance(F(band)),
                        std::string(n.ref) + " at " + std::to_string(F(band)) + " Hz");
    }
}

TEST(racparReference, OmnidirectionalOctaveBands)
{
    ASSERT_FALSE(reference().empty());
    const Result res = run(givenStart(column(noiseDecay(1)), 0));
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.warnings(), (std::vector<double>{1, 2}));   // no lateral or binaural pair
    expectClose(res.values("r[m]")(1), reference()("oct.r", 0), 1e-12, "r");
    compareRows(res, "oct",
                {{"snr[dB]", 1, "snr"}, {"EDT[s]", 1, "EDT"}, {"T30[s]", 1, "T30"}, {"corr", 1, "corr30"},
                 {"T20[s]", 1, "T20"}, {"corr", 2, "corr20"}, {"Tc[ms]", 1, "Tc"}, {"C50[dB]", 1, "C50"},
                 {"C80[dB]", 1, "C80"}, {"D50[%]", 1, "D50"}, {"G[dB]", 1, "G"}, {"ST1[dB]", 1, "ST1"}},
                9);

    // Speech: MTI per speech band, the 2 Hz row of the MTF matrix and the RASTI matrix, laid
    // out one column per octave band from 62.5 Hz. The indices take in the 125 Hz band.
    const double tol125 = tolerance(125);
    for (const char* name : {"STI", "STIrMal", "STIrFem", "RASTI"})
        expectClose(res.values(name)(1), reference()(std::string("oct.") + name, 0), tol125, name);
    expectClose(res.values("%ALcons")(1), reference()("oct.ALcons", 0), tol125, "ALcons");
    const M<double>& mti = res.values("MTI");
    const M<double>& mtf = res.values("MTF", 1);
    const M<double>& rasti = res.values("MTF", 2);
    ASSERT_EQ(mti.numel(), 9);
    ASSERT_EQ(mtf.rows(), 14);
    ASSERT_EQ(mtf.cols(), 9);
    ASSERT_EQ(rasti.rows(), 9);
    ASSERT_EQ(rasti.cols(), 9);
    for (int k = 1; k <= 7; ++k) {
        const double tol = tolerance(res.values("F[Hz]")(k + 1));
        expectClose(mti(k + 1), reference()("oct.MTI", k), tol, "MTI " + std::to_string(k));
        expectClose(mtf(6, k + 1), reference()("oct.MTF2", k), tol, "MTF 2 Hz " + std::to_string(k));
    }
    for (int band : {1, 9}) {
        EXPECT_TRUE(std::isnan(mti(band)));
        EXPECT_TRUE(std::isnan(mtf(6, band)));
    }
    for (int k = 1; k <= 4; ++k)   // 500 Hz at 1, 2, 4, 8 Hz: rows 2, 4, 6, 8
        expectClose(rasti(2 * k, 4), reference()("oct.RASTIMTF", k), tolerance(500), "RASTI 500");
    for (int k = 1; k <= 5; ++k)   // 2 kHz at 0.7 ... 11.2 Hz: rows 1, 3, 5, 7, 9
        expectClose(rasti(2 * k - 1, 6), reference()("oct.RASTIMTF", 4 + k), tolerance(2000), "RASTI 2k");
    EXPECT_TRUE(std::isnan(rasti(1, 4)));
    EXPECT_TRUE(std::isnan(rasti(2, 6)));
    EXPECT_TRUE(std::isnan(rasti(1, 5)));
}

TEST(racparReference, OmnidirectionalBroadband)
{
    const Result res = run(givenStart(column(noiseDecay(1)), 2));
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.values("F[Hz]")(1), 0);
    compareRows(res, "bb",
                {{"snr[dB]", 1, "snr"}, {"EDT[s]", 1, "EDT"}, {"T30[s]", 1, "T30"}, {"corr", 1, "corr30"},
                 {"T20[s]", 1, "T20"}, {"corr", 2, "corr20"}, {"Tc[ms]", 1, "Tc"}, {"C50[dB]", 1, "C50"},
                 {"C80[dB]", 1, "C80"}, {"D50[%]", 1, "D50"}, {"G[dB]", 1, "G"}, {"ST1[dB]", 1, "ST1"}},
                1);
}

TEST(racparReference, OmniAndFigureOfEight)
{
    for (double bandwidth : {0.0, 2.0}) {
        const std::string kase = bandwidth == 0 ? "oct" : "bb";
        SCOPED_TRACE(kase);
        const std::vector<double> omni = noiseDecay(1), eight = noiseDecay(2, 1.0, -70.0, 0.0);
        std::vector<double> e8(eight.size());
        for (size_t k = 0; k < e8.size(); ++k)
            e8[k] = 0.5 * eight[k];
        Call c = givenStart(columns(omni, e8), bandwidth);
        c.miketype = 2;
        c.only({11, 12, 13});
        const Result res = run(c);
        ASSERT_EQ(res.error(), 0);
        EXPECT_EQ(res.warnings(), std::vector<double>{0});
        const int bands = bandwidth == 0 ? 9 : 1;
        compareRows(res, kase, {{"LF", 1, "LF"}, {"LFC", 1, "LFC"}, {"LG[dB]", 1, "LG"}}, bands);
        // Both channels are analysed: two rows of signal-to-noise ratio, the trace of channel 2.
        EXPECT_EQ(res.values("snr[dB]").rows(), 2);
        EXPECT_EQ(res.pars(4, 1)(4), kDirect - 1);
        EXPECT_EQ(res.pars(4, 1)(5), kLength - 1);
    }
}

TEST(racparReference, BinauralPair)
{
    for (double bandwidth : {0.0, 2.0}) {
        const std::string kase = bandwidth == 0 ? "oct" : "bb";
        SCOPED_TRACE(kase);
        const std::vector<double> left = noiseDecay(1), other = noiseDecay(3);
        std::vector<double> right(left.size());
        for (size_t k = 0; k < right.size(); ++k)
            right[k] = 0.6 * left[k] + 0.8 * other[k];
        Call c = givenStart(columns(left, right), bandwidth);
        c.miketype = 4;
        const Result res = run(c);   // every parameter asked for: only the three IACC remain
        ASSERT_EQ(res.error(), 0);
        EXPECT_EQ(res.labels(), (std::vector<std::string>{"r[m]", "F[Hz]", "snr[dB]", "IACCA", "IACCE", "IACCL"}));
        EXPECT_EQ(res.pars(4, 1)(4), kDirect - 1);   // the right ear's own start, detected
        const int bands = bandwidth == 0 ? 9 : 1;
        compareRows(res, kase, {{"IACCA", 1, "IACCA"}, {"IACCE", 1, "IACCE"}, {"IACCL", 1, "IACCL"}}, bands);
    }
}

}  // namespace
