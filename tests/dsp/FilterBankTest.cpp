// Fractional-octave banks: pass-through rows, order rounding, unstable bands, the band shapes
// from the frequency response, and the error codes of the time-data wrapper.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ReferenceTable.h"
#include "dsp/FilterBank.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::expectNear;

namespace {

bool rowIsNaN(const M<double>& m, int r)
{
    for (int c = 1; c <= m.cols(); ++c)
        if (!std::isnan(m(r, c)))
            return false;
    return true;
}

}  // namespace

TEST(Desoctfb, PassThroughRowsAndOrderRounding)
{
    M<double> a;
    M<double> b = desoctfb(48000, M<double>(), 1.0, 6, a);
    ASSERT_EQ(b.rows(), 1);
    ASSERT_EQ(b.cols(), 7);
    expectNear(b, BR(1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0), 0.0);
    expectNear(a, b, 0.0);

    b = desoctfb(48000, BR(1000.0, 0.0, 2000.0), 1.0, 3, a);   // order 3 is designed as 4
    ASSERT_EQ(b.rows(), 3);
    ASSERT_EQ(b.cols(), 5);
    EXPECT_EQ(b(2, 1), 1.0);
    EXPECT_EQ(a(2, 1), 1.0);
    for (int c = 2; c <= 5; ++c) {
        EXPECT_EQ(b(2, c), 0.0);
        EXPECT_EQ(a(2, c), 0.0);
    }
    EXPECT_EQ(a(1, 1), 1.0);
    EXPECT_NE(a(1, 2), 0.0);
}

TEST(Desoctfb, BandsAreTheButterworthBandPassOfTheirEdges)
{
    // fc = 1000 Hz, a third of an octave, order 6 at 48 kHz: the edges 1000 / 2^(1/6) and
    // 1000 * 2^(1/6) give Octave's butter(3, [wl wh]).
    M<double> a;
    const M<double> b = desoctfb(48000, 1000.0, 1.0 / 3.0, 6, a);
    expectNear(b, dsprefs::reference("band_third_1000.b"), 1e-7);
    expectNear(a, dsprefs::reference("band_third_1000.a"), 1e-9);
}

TEST(Desoctfb, ThirdOctaveBankIsHalfPowerAtItsEdgesAndUnityAtItsCentres)
{
    // From 250 Hz up: below it, the sixth-order bands at 48 kHz are so narrow that rounding
    // their direct-form coefficients to doubles already bends their response (for the exactly
    // computed design as much as for Octave's).
    const double fs = 48000.0;
    const std::vector<double> centres = {250,  315,  400,  500,  630,  800,  1000, 1260,  1600,  2000,
                                         2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000};
    M<double> a;
    const M<double> b = desoctfb(fs, M<double>::fromRow(centres), 1.0 / 3.0, 6, a);
    ASSERT_EQ(b.rows(), static_cast<int>(centres.size()));
    const double step = std::pow(2.0, 1.0 / 6.0);
    for (int i = 1; i <= b.rows(); ++i) {
        const double fc = centres[i - 1];
        ASSERT_FALSE(std::isnan(a(i, 1))) << fc;
        const M<double> bi = b(i, c_p), ai = a(i, c_p);
        auto dB = [&](double f) { return 20.0 * std::log10(std::abs(dsprefs::freqz(bi, ai, 2 * pi * f / fs))); };
        EXPECT_NEAR(dB(fc / step), -3.0103, 1e-3) << fc;
        EXPECT_NEAR(dB(fc * step), -3.0103, 1e-3) << fc;
        // The gain is 1 at the band's digital centre, which lies within a few hertz of fc.
        const double u1 = 4.0 * std::tan(pi * fc / step / fs), u2 = 4.0 * std::tan(pi * fc * step / fs);
        const double centre = 2.0 * std::atan2(std::sqrt(u1 * u2), 4.0);
        EXPECT_NEAR(dB(centre * fs / (2 * pi)), 0.0, 1e-4) << fc;
        EXPECT_NEAR(dB(fc), 0.0, 0.01) << fc;
    }
}

TEST(Desoctfb, UnstableBandsComeBackAsNaNRows)
{
    // Narrow low bands of high order have denominators with roots on or outside the unit
    // circle (as Octave's design of the same bands has): those rows are NaN, the others not.
    M<double> a;
    const M<double> b = desoctfb(48000, BR(25.0, 1000.0), 1.0 / 3.0, 8, a);
    EXPECT_TRUE(rowIsNaN(b, 1));
    EXPECT_TRUE(rowIsNaN(a, 1));
    EXPECT_FALSE(std::isnan(a(2, 1)));
    EXPECT_FALSE(std::isnan(b(2, 3)));
}

TEST(BPFilterCoeffs, ErrorCodes)
{
    M<double> a, err;
    // Any band reaching above fs/2 is refused, not only when all do.
    M<double> b = BPFilterCoeffs(48000, BR(1000.0, 20000.0), 1.0, 6, a, err);
    EXPECT_EQ(err.scalar(), 1.0);
    EXPECT_TRUE(b.isempty());
    EXPECT_TRUE(a.isempty());
    b = BPFilterCoeffs(48000, 20000.0, 1.0, 6, a, err);
    EXPECT_EQ(err.scalar(), 1.0);

    b = BPFilterCoeffs(48000, BR(25.0, 1000.0), 1.0 / 3.0, 8, a, err);   // first band unstable
    EXPECT_EQ(err.scalar(), 2.0);
    b = BPFilterCoeffs(48000, BR(1000.0, 25.0), 1.0 / 3.0, 8, a, err);   // a later one: rows only
    EXPECT_EQ(err.scalar(), 0.0);
    EXPECT_TRUE(rowIsNaN(a, 2));

    b = BPFilterCoeffs(48000, BR(500.0, 1000.0), 1.0, 6, a, err);
    EXPECT_EQ(err.scalar(), 0.0);
    EXPECT_EQ(b.rows(), 2);
}

TEST(Desoctfb, EveryUsableThirdOctaveBandPassesItsCentreAtUnityGain)
{
    // A sine at each band's digital centre, run through the band's coefficients as the band
    // levels run them: the steady-state amplitude is the gain scipy's zeros-poles-gain design
    // has there (0 dB). The narrow low bands are where the coefficient sums dwarf the response.
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/dsp/band_gains_48k.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);
    const double fs = 48000.0;
    int usable = 0;
    double fc, centre, gainDb, radius;
    while (in >> fc >> centre >> gainDb >> radius) {
        M<double> a;
        const M<double> b = desoctfb(fs, M<double>(fc), 1.0 / 3.0, 6, a);
        if (rowIsNaN(a, 1))
            continue;
        ++usable;
        const int n = 12 * 48000, tail = 48000;
        M<double> x(n, 1);
        for (int k = 0; k < n; ++k)
            x(k + 1) = std::sin(2 * pi * centre * k / fs);
        const M<double> y = filter(b, a, x);
        // Least-squares amplitude of sin and cos over the last second.
        double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
        for (int k = n - tail; k < n; ++k) {
            const double s = std::sin(2 * pi * centre * k / fs), c = std::cos(2 * pi * centre * k / fs);
            ss += s * s;
            cc += c * c;
            sc += s * c;
            ys += y(k + 1) * s;
            yc += y(k + 1) * c;
        }
        const double det = ss * cc - sc * sc;
        const double p = (ys * cc - yc * sc) / det, q = (yc * ss - ys * sc) / det;
        EXPECT_NEAR(20 * std::log10(std::hypot(p, q)), gainDb, 0.05) << fc;
    }
    EXPECT_GE(usable, 20);
}
