// Ordering of roots into complex-conjugate pairs.
#include <gtest/gtest.h>

#include <cmath>

#include "ReferenceTable.h"
#include "dsp/ComplexPairs.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::errorOf;

TEST(Cplxpair, ButterworthPolesPairedAndRealLast)
{
    // Fifth-order prototype poles in a shuffled order, one pair slightly off conjugate.
    M<double> x(5, 1);
    x.setc(1, std::exp(cplx(0, 0.6 * pi)));
    x.setc(2, -1.0);
    x.setc(3, std::exp(cplx(0, -0.8 * pi)) + cplx(0, 1e-15));
    x.setc(4, std::exp(cplx(0, -0.6 * pi)));
    x.setc(5, std::exp(cplx(0, 0.8 * pi)));
    const M<double> z = cplxpair(x, M<double>(1e-6));
    ASSERT_EQ(z.numel(), 5);
    // The most negative real part first, each pair (negative, positive) and exactly conjugate.
    EXPECT_NEAR(z.c(2).real(), std::cos(0.8 * pi), 1e-12);
    EXPECT_LT(z.c(1).imag(), 0.0);
    EXPECT_EQ(z.c(1), std::conj(z.c(2)));
    EXPECT_NEAR(z.c(4).real(), std::cos(0.6 * pi), 1e-12);
    EXPECT_EQ(z.c(3), std::conj(z.c(4)));
    EXPECT_EQ(z.c(5), cplx(-1.0, 0.0));
}

TEST(Cplxpair, RealValuesSortedAtTheBottom)
{
    const M<double> z = cplxpair(M<double>::fromCol({3.0, -1.0, 2.0}));
    EXPECT_EQ(z(1), -1.0);
    EXPECT_EQ(z(2), 2.0);
    EXPECT_EQ(z(3), 3.0);
    EXPECT_TRUE(cplxpair(M<double>()).isempty());

    M<double> mixed(4, 1);
    mixed.setc(1, 5.0);
    mixed.setc(2, cplx(1.0, 2.0));
    mixed.setc(3, -4.0);
    mixed.setc(4, cplx(1.0, -2.0));
    const M<double> m = cplxpair(mixed);
    EXPECT_EQ(m.c(1), cplx(1.0, -2.0));
    EXPECT_EQ(m.c(2), cplx(1.0, 2.0));
    EXPECT_EQ(m.c(3), cplx(-4.0, 0.0));
    EXPECT_EQ(m.c(4), cplx(5.0, 0.0));
}

TEST(Cplxpair, UnpairedValuesAreAFilterProblem)
{
    M<double> odd(2, 1);
    odd.setc(1, cplx(1.0, 1.0));
    odd.setc(2, 2.0);
    EXPECT_EQ(errorOf([&] { cplxpair(odd); }), "Filter problem.");
    M<double> missing(2, 1);
    missing.setc(1, cplx(1.0, 1.0));
    missing.setc(2, cplx(1.0, 2.0));
    EXPECT_EQ(errorOf([&] { cplxpair(missing); }), "Filter problem.");
    M<double> apart(2, 1);
    apart.setc(1, cplx(1.0, 1.0));
    apart.setc(2, cplx(2.0, -1.0));
    EXPECT_EQ(errorOf([&] { cplxpair(apart); }), "Filter problem.");
    // A row is taken column by column: a lone complex value cannot pair.
    M<double> row(1, 2);
    row.setc(1, cplx(1.0, 1.0));
    row.setc(2, cplx(1.0, -1.0));
    EXPECT_EQ(errorOf([&] { cplxpair(row); }), "Filter problem.");
}
