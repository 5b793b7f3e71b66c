// Bilinear transform in its three forms on the analytic first-order case, its form selection
// and faults, and prewarping checked by the frequency it must map exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "ReferenceTable.h"
#include "dsp/Bilinear.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::errorOf;
using dsprefs::expectNear;

TEST(Bilinear, FirstOrderInEveryForm)
{
    M<double> den;
    const M<double> num = bilinear(1.0, BR(1.0, 1.0), 2.0, den);
    expectNear(num, BR(0.2, 0.2), 1e-15);
    expectNear(den, BR(1.0, -0.6), 1e-15);

    M<double> pd, kd;
    const M<double> zd = bilinear(M<double>(), -1.0, 1.0, 2.0, pd, kd);
    EXPECT_NEAR(zd.scalar(), -1.0, 1e-15);
    EXPECT_NEAR(pd.scalar(), 0.6, 1e-15);
    EXPECT_NEAR(kd.scalar(), 0.2, 1e-15);

    M<double> bd, cd, dd;
    const M<double> ad = bilinear(-1.0, 1.0, 1.0, 0.0, 2.0, bd, cd, dd);
    EXPECT_NEAR(ad.scalar(), 0.6, 1e-15);
    EXPECT_NEAR(bd.scalar(), 0.8 * std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(cd.scalar(), 0.8 * std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(dd.scalar(), 0.2, 1e-15);
}

TEST(Bilinear, ZeroAtInfinityBecomesMinusOne)
{
    M<double> pd, kd;
    const M<double> zd = bilinear(M<double>::fromCol({-2.0, Inf}), M<double>::fromCol({-1.0, -3.0}), 1.0, 10.0, pd, kd);
    ASSERT_EQ(zd.numel(), 2);
    EXPECT_NEAR(zd(1), (1.0 - 2.0 / 20.0) / (1.0 + 2.0 / 20.0), 1e-15);
    EXPECT_EQ(zd(2), -1.0);
    // The gain keeps the finite zero only: k (2fs + 2) / ((2fs + 1)(2fs + 3)).
    EXPECT_NEAR(kd.scalar(), 22.0 / (21.0 * 23.0), 1e-15);
}

TEST(Bilinear, FormFaults)
{
    M<double> den;
    EXPECT_EQ(errorOf([&] { bilinear(BR(1.0, 2.0), M<double>::fromCol({1.0, 2.0}), 2.0, den); }),
              "First two arguments must have the same orientation.");
    EXPECT_EQ(errorOf([&] { bilinear(BR(1.0, 2.0, 3.0), BR(1.0, 1.0), 2.0, den); }),
              "Numerator cannot be higher order than denominator.");
    M<double> pd, kd;
    EXPECT_EQ(errorOf([&] { bilinear(M<double>::fromCol({1.0, 2.0}), -1.0, 1.0, 2.0, pd, kd); }),
              "Numerator cannot be higher order than denominator.");
}

TEST(Bilinear, PrewarpingMapsItsFrequencyExactly)
{
    // H(s) = 1 / (s/wc + 1) with wc = 2 pi 1000: prewarped at 1000 Hz, the digital filter at
    // 8000 Hz has exactly |H| = 1/sqrt(2) there; without prewarping it does not.
    const double fs = 8000.0, fp = 1000.0, wc = 2.0 * pi * fp;
    const double w = 2.0 * pi * fp / fs;
    M<double> den;
    M<double> num = bilinear(1.0, BR(1.0 / wc, 1.0), fs, fp, den);
    EXPECT_NEAR(std::abs(dsprefs::freqz(num, den, w)), std::sqrt(0.5), 1e-12);
    num = bilinear(1.0, BR(1.0 / wc, 1.0), fs, den);
    EXPECT_GT(std::abs(std::abs(dsprefs::freqz(num, den, w)) - std::sqrt(0.5)), 1e-3);

    M<double> pd, kd;
    const M<double> zd = bilinear(M<double>(), -wc, wc, fs, fp, pd, kd);
    const cplx z = std::exp(cplx(0.0, w));
    EXPECT_NEAR(std::abs(kd.scalar() * (z - zd.c(1)) / (z - pd.c(1))), std::sqrt(0.5), 1e-12);

    M<double> bd, cd, dd;
    const M<double> ad = bilinear(-wc, wc, 1.0, 0.0, fs, fp, bd, cd, dd);
    const cplx h = cd.scalar() * bd.scalar() / (z - ad.scalar()) + dd.scalar();
    EXPECT_NEAR(std::abs(h), std::sqrt(0.5), 1e-12);
}
