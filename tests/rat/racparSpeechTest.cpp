// Speech transmission indices of racpar: values against the modulation transfer function of an
// exponential decay, quality codes, warnings and the layout of the MTI and MTF columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mlib/Text.h"
#include "racparTestSignals.h"

using namespace racpartest;
using mlib::M;
using mlib::NaN;

namespace {

const std::vector<int> kSpeech = {18, 19, 20, 21, 22, 23, 24, 25};

std::string code(const Result& res, int column)
{
    return mlib::Mstr(res.pars(4, column));
}

TEST(racparSpeech, ExponentialDecayFollowsTheModulationTransferFunction)
{
    // An exponential energy decay exp(-k t) has m(F) = 1 / sqrt(1 + (2 pi F / k)^2); with the
    // same decay in every band, STI and both STIr equal the one MTI (their weights sum to 1).
    const double T = 1.0, k = 6 * std::log(10.0) / T;
    const double FM[14] = {0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
    double snrSum = 0;
    std::vector<double> m(14);
    for (int i = 0; i < 14; ++i) {
        m[i] = 1 / std::sqrt(1 + std::pow(2 * M_PI * FM[i] / k, 2));
        snrSum += std::clamp(10 * std::log10(m[i] / (1 - m[i])), -15.0, 15.0);
    }
    const double mti = (snrSum / 14 + 15) / 30;   // 0.588
    EXPECT_NEAR(mti, 0.5882, 5e-4);

    Call c;
    c.r = column(toneDecay(7, T, -70.0, kLength, 125));   // every speech band has its decay
    c.only(kSpeech);
    c.mtf[0] = 1;   // levels from the table: 60 dB speech, 20 dB noise (a 40 dB margin)
    for (int b = 0; b < 7; ++b) {
        c.mtf[1 + b] = 60;
        c.mtf[8 + b] = 20;
    }
    const Result res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(res.warnings(), std::vector<double>{0});
    EXPECT_NEAR(res.values("STI")(1), mti, 0.01);
    const double sti = res.values("STI")(1);
    EXPECT_NEAR(res.values("%ALcons")(1), 170.5405 * std::exp(-5.419 * sti), 1e-12);
    const M<double>& bandMti = res.values("MTI");
    const M<double>& mtf = res.values("MTF", 1);
    for (int band = 2; band <= 8; ++band) {   // 125 Hz ... 8 kHz
        SCOPED_TRACE(band);
        EXPECT_NEAR(bandMti(band), mti, 0.01);
        for (int i = 1; i <= 14; ++i)
            EXPECT_NEAR(mtf(i, band), m[static_cast<size_t>(i - 1)], 0.01);
    }
    // RASTI from the same transfer function, nine values at 500 Hz and 2 kHz.
    EXPECT_NEAR(res.values("RASTI")(1), mti, 0.02);
    // With speech and noise levels known and plausible, every code is "A".
    for (int col : {res.column("STI"), res.column("STIrMal"), res.column("STIrFem"), res.column("RASTI"),
                    res.column("%ALcons"), res.column("MTI")})
        EXPECT_EQ(code(res, col), "A");
    EXPECT_EQ(res.pars(4, res.column("MTF", 1)).numel(), 14);   // the modulation frequencies
    EXPECT_NEAR(res.pars(4, res.column("MTF", 1))(1), 0.63, 0);
    EXPECT_EQ(res.pars(4, res.column("MTF", 2)).reVec(),
              (std::vector<double>{0.7, 1, 1.4, 2, 2.8, 4, 5.6, 8, 11.2}));
}

TEST(racparSpeech, QualityCodesAndWarnings)
{
    struct Case {
        const char* name;
        int length;
        double noiseMode, calibrated, amplitude;
        std::vector<double> warnings;
        const char* sti;   // code of STI
        const char* stir;  // code of both STIr
        bool stirComputed;
    };
    const std::vector<Case> cases = {
        {"no noise influence: STIr uncertain", 48000, 0, 0, 1, {0}, "A", "Q", true},
        {"levels from the table", 48000, 1, 0, 1, {0}, "A", "A", true},
        {"0.8 s: everything uncertain", 38400, 1, 0, 1, {6}, "Q", "Q", true},
        {"noise from an uncalibrated measurement", 48000, 2, 0, 1, {5}, "A", "Q", false},
        {"noise from a calibrated measurement", 48000, 2, 1, 1, {0}, "A", "A", true},
        {"calibrated, implausible speech level", 48000, 2, 1, 1e-4, {7}, "A", "Q", true},
        {"short, uncalibrated and implausible", 38400, 2, 0, 1e-4, {6, 5, 7}, "Q", "Q", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<double> h = toneDecay(7, 0.5, -70.0, k.length);
        for (double& v : h)
            v *= k.amplitude;
        Call c;
        c.r = column(h);
        c.options[6] = k.calibrated;
        c.only(kSpeech);
        c.mtf[0] = k.noiseMode;
        for (int b = 0; b < 7; ++b) {
            c.mtf[1 + b] = 60;
            c.mtf[8 + b] = 30;
        }
        const Result res = run(c);
        ASSERT_EQ(res.error(), 0);
        EXPECT_EQ(res.warnings(), k.warnings);
        EXPECT_EQ(code(res, res.column("STI")), k.sti);
        EXPECT_EQ(code(res, res.column("RASTI")), k.sti);
        EXPECT_EQ(code(res, res.column("%ALcons")), k.sti);
        EXPECT_EQ(code(res, res.column("MTI")), k.sti);
        EXPECT_EQ(code(res, res.column("STIrMal")), k.stir);
        EXPECT_EQ(code(res, res.column("STIrFem")), k.stir);
        EXPECT_EQ(std::isnan(res.values("STIrMal")(1)), !k.stirComputed);
        EXPECT_FALSE(std::isnan(res.values("STI")(1)));
    }
}

TEST(racparSpeech, ColumnsFollowTheBandsWithOrWithout16kHz)
{
    // At 44.1 kHz the 16 kHz octave reaches past the Nyquist frequency: eight bands, and every
    // speech matrix has eight columns, the speech bands in columns 2 to 8.
    for (double fs : {44100.0, 48000.0}) {
        SCOPED_TRACE(fs);
        Call c;
        c.r = column(toneDecay(7, 0.5));
        c.fs = fs;
        c.only(kSpeech);
        const Result res = run(c);
        ASSERT_EQ(res.error(), 0);
        const int bands = fs == 44100 ? 8 : 9;
        ASSERT_EQ(res.values("F[Hz]").numel(), bands);
        const M<double>& mti = res.values("MTI");
        const M<double>& mtf = res.values("MTF", 1);
        const M<double>& rasti = res.values("MTF", 2);
        EXPECT_EQ(mti.rows(), 1);
        EXPECT_EQ(mti.cols(), bands);
        EXPECT_EQ(mtf.rows(), 14);
        EXPECT_EQ(mtf.cols(), bands);
        EXPECT_EQ(rasti.rows(), 9);
        EXPECT_EQ(rasti.cols(), bands);
        for (int band = 1; band <= bands; ++band) {
            const bool speech = band >= 2 && band <= 8;
            EXPECT_EQ(std::isnan(mti(band)), !speech) << band;
            EXPECT_EQ(std::isnan(mtf(1, band)), !speech) << band;
            // RASTI: 500 Hz (band 4) at 1 Hz (row 2), 2 kHz (band 6) at 0.7 Hz (row 1).
            EXPECT_EQ(std::isnan(rasti(2, band)), band != 4) << band;
            EXPECT_EQ(std::isnan(rasti(1, band)), band != 6) << band;
        }
    }
}

TEST(racparSpeech, NoiseCorrectionReachesBothRastiBands)
{
    // Speech as loud as the noise in every band halves every transfer value: the 500 Hz values
    // come from the corrected matrix, the 2 kHz values take that band's factor.
    Call c;
    c.r = column(toneDecay(7, 0.5, -70.0, kLength, 125));
    c.only({21, 24, 25});
    const Result clean = run(c);
    c.mtf[0] = 1;
    for (int b = 0; b < 7; ++b)
        c.mtf[1 + b] = c.mtf[8 + b] = 50;
    const Result noisy = run(c);
    ASSERT_EQ(noisy.error(), 0);
    const M<double>&a = clean.values("MTF", 2), &b = noisy.values("MTF", 2);
    const M<double>&ma = clean.values("MTF", 1), &mb = noisy.values("MTF", 1);
    int compared = 0;
    for (int k = 1; k <= a.numel(); ++k)
        if (!std::isnan(a(k))) {
            EXPECT_NEAR(b(k), 0.5 * a(k), 1e-12) << k;
            ++compared;
        }
    EXPECT_EQ(compared, 9);
    for (int k = 1; k <= ma.numel(); ++k)
        if (!std::isnan(ma(k))) {
            EXPECT_NEAR(mb(k), 0.5 * ma(k), 1e-12) << k;
        }
    EXPECT_LT(noisy.values("RASTI")(1), clean.values("RASTI")(1));
}

TEST(racparSpeech, ReverberationOnlyResultsReplaceTheMtiAndMtfColumns)
{
    // With noise correction from the table, the reported MTI/MTF are the masking- and
    // threshold-corrected ones when asked for; STI itself is unchanged.
    Call c;
    c.r = column(toneDecay(7, 0.5));
    c.only({18, 23, 24});
    c.mtf[0] = 1;
    for (int b = 0; b < 7; ++b) {
        c.mtf[1 + b] = 90;   // loud speech: masking lowers the revised values
        c.mtf[8 + b] = 20;
    }
    const Result plain = run(c);
    c.mtf[15] = 1;
    const Result revised = run(c);
    ASSERT_EQ(revised.error(), 0);
    EXPECT_EQ(revised.values("STI")(1), plain.values("STI")(1));
    const M<double>& a = plain.values("MTI");
    const M<double>& b = revised.values("MTIr");
    for (int band = 3; band <= 8; ++band)
        EXPECT_LT(b(band), a(band)) << band;
}

}  // namespace
