// The band-pass design of the filter banks and its state-space conversion, against Octave's
// butter for the same bands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ReferenceTable.h"
#include "dsp/BandpassButterworth.h"
#include "dsp/Butterworth.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::expectNear;
using dsprefs::reference;

TEST(Bpbutter, EqualsButterForTheSameBand)
{
    M<double> den;
    const M<double> num = bpbutter(2, BR(0.2, 0.4), den);
    expectNear(num, BR(.0674552739, 0.0, -.1349105478, 0.0, .0674552739), 1e-9);
    expectNear(den, BR(1.0, -1.9424687765, 2.1192023971, -1.2166516355, .4128015981), 1e-9);
    M<double> a;
    const M<double> b = butter(2, BR(0.2, 0.4), dsprefs::words({}), a);
    expectNear(num, b, 1e-12);
    expectNear(den, a, 1e-12);
}

TEST(Bpbutter, BandsAgreeWithOctave)
{
    struct Case {
        const char* name;
        double n, w1, w2;
        double numTol;
    };
    const double fs = 48000.0, step = std::pow(2.0, 1.0 / 6.0);
    // The numerator's gain comes from the denominator's value at the band centre, where the
    // low bands' coefficients cancel nearly every digit: both designs agree only roughly there.
    const Case cases[] = {
        {"band_third_100", 3, 2 * 100 / step / fs, 2 * 100 * step / fs, 1e-2},
        {"band_third_1000", 3, 2 * 1000 / step / fs, 2 * 1000 * step / fs, 1e-6},
        {"band_third_12500", 3, 2 * 12500 / step / fs, 2 * 12500 * step / fs, 1e-9},
        {"butter_bp3", 3, 0.1, 0.3, 1e-9},
        {"butter_bp1", 1, 0.1, 0.2, 1e-9},
    };
    for (const Case& c : cases) {
        M<double> den;
        const M<double> num = bpbutter(c.n, BR(c.w1, c.w2), den);
        EXPECT_EQ(num.numel(), 2 * c.n + 1);
        EXPECT_EQ(den.numel(), 2 * c.n + 1);
        expectNear(den, reference(std::string(c.name) + ".a"), 1e-9, c.name);
        expectNear(num, reference(std::string(c.name) + ".b"), c.numTol, c.name);
    }
}

TEST(Bpbutter, FirstOrderPrototypeAndUnitGainAtTheCentre)
{
    M<double> den;
    const M<double> num = bpbutter(1, BR(0.1, 0.2), den);
    ASSERT_EQ(num.numel(), 3);
    EXPECT_EQ(num(2), 0.0);
    EXPECT_DOUBLE_EQ(num(3), -num(1));   // proportional to [1 0 -1]

    for (double n : {1.0, 2.0, 3.0, 4.0}) {
        const double w1 = 0.05, w2 = 0.11;
        const M<double> b = bpbutter(n, BR(w1, w2), den);
        const double u1 = 4.0 * std::tan(pi * w1 / 2.0), u2 = 4.0 * std::tan(pi * w2 / 2.0);
        const double centre = 2.0 * std::atan2(std::sqrt(u1 * u2), 4.0);
        EXPECT_NEAR(std::abs(dsprefs::freqz(b, den, centre)), 1.0, 1e-8) << n;
        // -3.01 dB at both edges, as any Butterworth band-pass.
        EXPECT_NEAR(20 * std::log10(std::abs(dsprefs::freqz(b, den, pi * w1))), -10 * std::log10(2.0), 1e-6) << n;
        EXPECT_NEAR(20 * std::log10(std::abs(dsprefs::freqz(b, den, pi * w2))), -10 * std::log10(2.0), 1e-6) << n;
    }
}

TEST(Bpbutter, StateSpaceChainRealisesThePoles)
{
    // Third-order prototype: the real pole heads the chain, then one second-order section.
    M<double> p(3, 1);
    p.setc(1, std::exp(cplx(0, 2 * pi / 3)));
    p.setc(2, std::exp(cplx(0, -2 * pi / 3)));
    p.setc(3, -1.0);
    M<double> b, c, d;
    const M<double> a = BpbutterStateSpace(M<double>(), p, 1.0, b, c, d);
    ASSERT_EQ(a.rows(), 3);
    EXPECT_DOUBLE_EQ(a(1, 1), -1.0);
    EXPECT_EQ(a(1, 2), 0.0);
    EXPECT_EQ(a(1, 3), 0.0);
    expectNear(poly(a), BR(1.0, 2.0, 2.0, 1.0), 1e-14);   // (s + 1)(s^2 + s + 1)
    EXPECT_EQ(d.scalar(), 0.0);
    // c (sI - a)^-1 b at s = 0 is 1 / prod(-p) = 1.
    const M<double> dc = -(c * mldivide(a, b)) + d;
    EXPECT_NEAR(dc.scalar(), 1.0, 1e-14);

    // With zeros: k (s - z1)(s - z2) / ((s - p1)(s - p2)) at s = 0.
    M<double> z(2, 1);
    z.setc(1, cplx(0, 2));
    z.setc(2, cplx(0, -2));
    M<double> p2(2, 1);
    p2.setc(1, cplx(-1, 1));
    p2.setc(2, cplx(-1, -1));
    const M<double> a2 = BpbutterStateSpace(z, p2, 3.0, b, c, d);
    const M<double> h0 = -(c * mldivide(a2, b)) + d;
    EXPECT_NEAR(h0.scalar(), 3.0 * 4.0 / 2.0, 1e-13);
}
