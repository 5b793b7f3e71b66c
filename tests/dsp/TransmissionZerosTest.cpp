// Transmission zeros and gain of small systems whose transfer functions are known.
#include <gtest/gtest.h>

#include <cmath>

#include "ReferenceTable.h"
#include "dsp/TransmissionZeros.h"
#include "mlib/mlib.h"

using namespace mlib;

TEST(Tzero, ZerosAndGainOfSingleInputSingleOutputSystems)
{
    struct Case {
        M<double> num, den;
        M<double> zeros;
        double gain;
    };
    // num/den in controller form; the zeros are the roots of num, the gain its first non-zero
    // coefficient over den(1).
    const Case cases[] = {
        {BR(1.0, 2.0), BR(1.0, 4.0, 3.0), -2.0, 1.0},
        {BR(3.0, 0.0, 12.0), BR(1.0, 1.0, 5.0, 2.0), M<double>::fromCol({0.0, 0.0}) + M<double>::fromCol({2.0, -2.0}) * cplx(0, 1), 3.0},
        {BR(0.0, 0.0, 5.0), BR(1.0, 2.0, 2.0), M<double>(0, 1), 5.0},
        {BR(2.0, 1.0, -6.0), BR(1.0, 3.0, 2.0), M<double>::fromCol({1.5, -2.0}), 2.0},   // with feed-through
    };
    for (const Case& c : cases) {
        M<double> b, cc, d, gain;
        const M<double> a = tf2ss(c.num, c.den, b, cc, d);
        const M<double> z = tzero(a, b, cc, d, gain);
        EXPECT_EQ(z.cols(), 1);
        dsprefs::expectSameSet(z, c.zeros, 1e-10);
        EXPECT_NEAR(gain.scalar(), c.gain, 1e-10);
    }
}

TEST(Tzero, DegenerateAndSeveralChannelSystems)
{
    M<double> gain;
    // b and c empty: no zeros, the gain is d.
    M<double> z = tzero(-1.0, M<double>(), M<double>(), 4.0, gain);
    EXPECT_EQ(z.rows(), 0);
    EXPECT_EQ(z.cols(), 1);
    EXPECT_EQ(gain.scalar(), 4.0);

    // Two inputs, one output: zeros are formed, no gain.
    const M<double> a = BR(-1.0, 0.0, semi, 0.0, -2.0);
    const M<double> b = eye(2);
    const M<double> c = BR(1.0, 1.0);
    z = tzero(a, b, c, zeros(1, 2), gain);
    EXPECT_TRUE(gain.isempty());
    EXPECT_EQ(z.cols(), 1);

    EXPECT_EQ(dsprefs::errorOf([&] { tzero(BR(1.0, 2.0), 1.0, 1.0, 0.0, gain); }), "The A matrix must be square.");
}

TEST(Tzero, HouseholderStep)
{
    M<double> s, zero;
    const M<double> u = TzeroHouseholderStep(BR(3.0, 4.0), 1, 1e-12, s, zero);
    EXPECT_EQ(zero.scalar(), 0.0);
    EXPECT_EQ(u.cols(), 1);   // a column
    // alfa = -5 (the pivot is positive): u = [8; 4], s = 1 / (25 + 15).
    EXPECT_DOUBLE_EQ(u(1), 8.0);
    EXPECT_DOUBLE_EQ(u(2), 4.0);
    EXPECT_DOUBLE_EQ(s.scalar(), 1.0 / 40.0);

    const M<double> tiny = TzeroHouseholderStep(BR(1e-20, 0.0), 1, 1e-12, s, zero);
    EXPECT_EQ(zero.scalar(), 1.0);
    EXPECT_EQ(tiny.rows(), 1);   // left as it was
    EXPECT_DOUBLE_EQ(s.scalar(), 1e-40);
}
