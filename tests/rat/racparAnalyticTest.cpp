// Room-acoustic parameters of responses whose values follow from closed forms: an exponential
// decay (T = 1 s) and a pure impulse.
#include <gtest/gtest.h>

#include <cmath>

#include "mlib/MatrixError.h"
#include "racparTestSignals.h"

using namespace racpartest;
using mlib::M;

namespace {

// Energy decaying as exp(-k t) with k = 6 ln 10 / T (60 dB in T).
const double kT = 1.0;
const double kK = 6 * std::log(10.0) / kT;
const double kC80 = 10 * std::log10(std::exp(kK * 0.080) - 1);   // 3.05 dB
const double kD50 = 100 * (1 - std::exp(-kK * 0.050));           // 49.9 %
const double kTc = 1000 / kK;                                    // 72.4 ms

TEST(racparAnalytic, ExponentialDecayInOctaveBands)
{
    Call c;
    c.r = column(toneDecay(7));
    const Result res = run(c);
    ASSERT_EQ(res.error(), 0);
    EXPECT_EQ(mlib::errstack::depth(), 0);

    EXPECT_NEAR(res.values("r[m]")(1), 1000 * 343.4 / 48000, 1e-9);   // 7.154 m: start found at 1001
    EXPECT_NEAR(res.pars(4, 1)(2), 1000, 0);                            // trace: first - 1
    const M<double>& F = res.values("F[Hz]");
    ASSERT_EQ(F.numel(), 9);
    const M<double>&edt = res.values("EDT[s]"), &t30 = res.values("T30[s]"), &corr = res.values("corr"),
                    &c80 = res.values("C80[dB]"), &d50 = res.values("D50[%]"), &tc = res.values("Tc[ms]");
    for (int band = 3; band <= 7; ++band) {   // 250 Hz ... 4 kHz
        SCOPED_TRACE(F(band));
        EXPECT_NEAR(edt(band), 1.0, 0.03);
        EXPECT_NEAR(t30(band), 1.0, 0.03);
        EXPECT_LT(corr(band), -0.99);
        EXPECT_NEAR(c80(band), kC80, 0.4);
        EXPECT_NEAR(d50(band), kD50, 2);
        EXPECT_NEAR(tc(band), kTc, 4);
    }
}

TEST(racparAnalytic, StrengthOfAPureImpulseIsTheDistanceLaw)
{
    // The direct sound scaled to 10 m against the whole response: G = 20 log10(10 / r).
    std::vector<double> h(48000, 0.0);
    h[1999] = 1;
    Call c;
    c.r = column(h);
    c.options[1] = 2;   // no truncation
    c.only({10});
    const Result res = run(c);
    ASSERT_EQ(res.error(), 0);
    const double r = 1999 * 343.4 / 48000;   // 14.3012 m
    EXPECT_NEAR(res.values("r[m]")(1), r, 1e-9);
    const double G = 20 * std::log10(10 / r);   // -3.107 dB
    const M<double>& F = res.values("F[Hz]");
    const M<double>& g = res.values("G[dB]");
    for (int band = 2; band <= 8; ++band) {   // 125 Hz ... 8 kHz
        SCOPED_TRACE(F(band));
        EXPECT_NEAR(g(band), G, 0.02);
    }
}

TEST(racparAnalytic, ThirdOctavesFilteredBackwardsKeepEnergyAndDecay)
{
    // Third octaves run the filters backwards in time, so the ringing lies before the direct
    // sound: G of a pure impulse still follows the distance law, and a decay still decays.
    std::vector<double> h(48000, 0.0);
    h[1999] = 1;
    Call c;
    c.r = column(h);
    c.options[0] = 3;
    c.options[1] = 2;
    c.only({10});
    Result res = run(c);
    ASSERT_EQ(res.error(), 0);
    const double G = 20 * std::log10(10 / (1999 * 343.4 / 48000));
    const M<double> F = res.values("F[Hz]");   // res is reused below
    ASSERT_EQ(F.numel(), 25);
    const M<double>& g = res.values("G[dB]");
    for (int band = 1; band <= 25; ++band)
        if (F(band) >= 125 && F(band) <= 8000) {
            EXPECT_NEAR(g(band), G, 0.05) << F(band);
        }

    Call d;
    d.r = column(toneDecay(7));   // a decaying sine at each octave centre
    d.options[0] = 3;
    d.only({2, 3});
    res = run(d);
    ASSERT_EQ(res.error(), 0);
    const M<double>& t30 = res.values("T30[s]");
    const M<double>& corr = res.values("corr");
    for (int band = 1; band <= 25; ++band)
        if (F(band) == 250 || F(band) == 500 || F(band) == 1000 || F(band) == 2000 || F(band) == 4000) {
            EXPECT_NEAR(t30(band), 1.0, 0.03) << F(band);
            EXPECT_LT(corr(band), -0.99) << F(band);
        }
}

}  // namespace
