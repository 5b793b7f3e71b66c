// Least-squares FIR design: the closed form against the ideal low-pass, the matrix solutions
// against Octave's firls, the antisymmetric types on their ideal responses, and the checks.
#include <gtest/gtest.h>

#include <cmath>

#include "ReferenceTable.h"
#include "dsp/Firls.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::errorOf;
using dsprefs::expectNear;
using dsprefs::reference;

TEST(Firls, HalfBandLowPassIsTheTruncatedSinc)
{
    const M<double> h = firls(40, BR(0.0, 0.5, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0));
    ASSERT_EQ(h.numel(), 41);
    EXPECT_EQ(h.rows(), 1);
    EXPECT_NEAR(h(21), 0.5, 1e-15);
    EXPECT_NEAR(h(22), .3183098862, 1e-10);
    EXPECT_NEAR(h(23), 0.0, 1e-16);
    EXPECT_NEAR(h(24), -.1061032954, 1e-10);
    for (int i = 1; i <= 41; ++i)
        EXPECT_EQ(h(i), h(42 - i));
}

TEST(Firls, AgreesWithOctave)
{
    expectNear(firls(20, BR(0.0, 0.3, 0.4, 1.0), BR(1.0, 1.0, 0.0, 0.0)), reference("firls_gap"), 1e-10, "gap");
    expectNear(firls(20, BR(0.0, 0.4, 0.4, 1.0), BR(1.0, 1.0, 0.0, 0.0), BR(1.0, 10.0)), reference("firls_weighted"),
               1e-10, "weights");
    expectNear(firls(30, BR(0.0, 0.2, 0.2, 0.6, 0.6, 1.0), BR(0.0, 0.0, 1.0, 1.0, 0.0, 0.0)),
               reference("firls_bandpass"), 1e-10, "band-pass");
    expectNear(firls(24, BR(0.0, 0.5, 0.6, 1.0), BR(0.0, 1.0, 1.0, 0.0)), reference("firls_slope"), 1e-10, "slopes");
}

TEST(Firls, EvenLengthIsSymmetric)
{
    const M<double> h = firls(21, BR(0.0, 0.4, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0));
    ASSERT_EQ(h.numel(), 22);
    for (int i = 1; i <= 22; ++i)
        EXPECT_NEAR(h(i), h(23 - i), 1e-15);
    // Gain near 1 in the pass band, near 0 in the stop band.
    EXPECT_NEAR(std::abs(dsprefs::freqz(h, 1.0, 0.1 * pi)), 1.0, 0.02);
    EXPECT_NEAR(std::abs(dsprefs::freqz(h, 1.0, 0.8 * pi)), 0.0, 0.02);
}

TEST(Firls, HilbertTransformerIsAntisymmetric)
{
    // Full band, amplitude 1: the truncated ideal Hilbert transformer, 2/(pi d) at odd
    // distances d from the centre and 0 at even ones.
    for (const char* type : {"hilbert", "H"}) {
        const M<double> h = firls(20, BR(0.0, 1.0), BR(1.0, 1.0), type);
        ASSERT_EQ(h.numel(), 21);
        EXPECT_EQ(h(11), 0.0);
        for (int d = 1; d <= 10; ++d) {
            EXPECT_NEAR(h(11 - d), -h(11 + d), 1e-15);
            EXPECT_NEAR(std::abs(h(11 + d)), d % 2 ? 2.0 / (pi * d) : 0.0, 1e-12) << d;
        }
    }
    M<double> a;
    const M<double> h = firls(19, BR(0.1, 0.9), BR(1.0, 1.0), M<double>(), "hilbert", a);
    EXPECT_EQ(a.scalar(), 1.0);
    for (int i = 1; i <= 20; ++i)
        EXPECT_NEAR(h(i), -h(21 - i), 1e-15);
}

TEST(Firls, DifferentiatorWeightsByInverseSquareFrequency)
{
    // The 1/f^2 weighting takes the matrix solution; the response rises like the frequency.
    const M<double> h = firls(20, BR(0.0, 0.8), BR(0.0, 0.8 * pi), "differentiator");
    ASSERT_EQ(h.numel(), 21);
    for (int d = 0; d <= 10; ++d)
        EXPECT_NEAR(h(11 - d), -h(11 + d), 1e-12);
    for (double w : {0.05, 0.2, 0.5})
        EXPECT_NEAR(std::abs(dsprefs::freqz(h, 1.0, w * pi)), w * pi, 0.01 * w * pi) << w;
    // Without a zero-amplitude band the weighting is per band: a band of zeros takes no weight.
    const M<double> hz = firls(10, BR(0.0, 0.4, 0.5, 1.0), BR(0.0, 0.4 * pi, 0.0, 0.0), "d");
    EXPECT_EQ(hz.numel(), 11);
    EXPECT_FALSE(std::isnan(hz(1)));
}

TEST(Firls, ChecksReportTheirTexts)
{
    struct Case {
        M<double> F, A, W;
        const char* text;
    };
    const Case cases[] = {
        {BR(0.0, 0.5, 1.0), BR(1.0, 1.0, 0.0), M<double>(), "F must have even length"},
        {BR(0.0, 0.5, 0.5, 1.0), BR(1.0, 1.0, 0.0), M<double>(), "F and A must be equal lengths"},
        {BR(0.0, 0.5, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0), BR(1.0, 1.0, 1.0), "There should be one weight per band."},
        {BR(0.0, 0.6, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0), M<double>(), "Frequencies in F must be nondecreasing."},
        {BR(0.0, 0.5, 0.5, 1.5), BR(1.0, 1.0, 0.0, 0.0), M<double>(), "Frequencies in F must be in range [0,1]."},
        {BR(-0.1, 0.5, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0), M<double>(), "Frequencies in F must be in range [0,1]."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { firls(10, c.F, c.A, c.W, ""); }), c.text);
    EXPECT_EQ(errorOf([&] { firls(10, BR(0.0, 1.0), BR(1.0, 1.0), "x"); }),
              "Requires symmetry to be 'Hilbert' or 'differentiator'.");
    // An empty weight list means unit weights.
    expectNear(firls(12, BR(0.0, 0.5, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0), M<double>(), ""),
               firls(12, BR(0.0, 0.5, 0.5, 1.0), BR(1.0, 1.0, 0.0, 0.0)), 0.0);
}
