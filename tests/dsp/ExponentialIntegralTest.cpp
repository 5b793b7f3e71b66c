// Exponential and sine integrals against Octave's expint and sinint.
#include <gtest/gtest.h>

#include <cmath>

#include "ReferenceTable.h"
#include "dsp/ExponentialIntegral.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::expectNear;
using dsprefs::reference;

// expint(0) is expected to be infinite. The reference table is expected to cover arguments in both
// evaluation regions, the series and the continued fraction.
TEST(Expint, KnownValuesAndBothRegions)
{
    EXPECT_NEAR(expint(1.0).scalar(), .21938393439552, 1e-14);
    EXPECT_TRUE(std::isinf(expint(0.0).scalar()));
    const M<double> x = reference("expint_x");
    const M<double> y = expint(x);
    const M<double> expected = reference("expint_y");
    ASSERT_EQ(y.numel(), expected.numel());
    // The bound is relative for |expected| above 1 and an absolute 1e-13 below it, so values near
    // zero are not held to a vanishing relative tolerance.
    for (int k = 1; k <= y.numel(); ++k)
        EXPECT_LE(std::abs(y.c(k) - expected.c(k)), 1e-13 * std::max(1.0, std::abs(expected.c(k)))) << x.c(k);
    // Negative real arguments: imaginary part -pi in the series and in the fraction region.
    for (double v : {-0.5, -40.0})
        EXPECT_NEAR(expint(v).c(1).imag(), -pi, 1e-15);
}

TEST(Expint, ShapeIsKept)
{
    // BR with semi builds the 2x2 matrix [1 2; 3 4], so y(2, 1) is expint(3). The zero tolerance
    // makes the elementwise and scalar calls agree exactly.
    const M<double> m = BR(1.0, 2.0, semi, 3.0, 4.0);
    const M<double> y = expint(m);
    EXPECT_EQ(y.rows(), 2);
    EXPECT_EQ(y.cols(), 2);
    EXPECT_NEAR(y(2, 1), expint(3.0).scalar(), 0.0);
    EXPECT_TRUE(expint(M<double>()).isempty());
}

TEST(SineIntegral, AgainstOctaveAndOdd)
{
    EXPECT_NEAR(FirlsSineIntegral(1.0).scalar(), .946083070367183, 1e-14);
    expectNear(FirlsSineIntegral(reference("sinint_x")), reference("sinint_y"), 1e-13);
    // Si(0) is exactly 0 and Si is odd. Far out, Si(x) approaches pi/2 with an error of about
    // cos(x)/x, at most 1e-4 at x = 1e4.
    EXPECT_EQ(FirlsSineIntegral(0.0).scalar(), 0.0);
    EXPECT_EQ(FirlsSineIntegral(-2.5).scalar(), -FirlsSineIntegral(2.5).scalar());
    EXPECT_NEAR(FirlsSineIntegral(1e4).scalar(), pi / 2, 1e-4);
}
