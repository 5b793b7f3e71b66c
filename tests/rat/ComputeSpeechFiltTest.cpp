// Speech-weighting emphasis filter.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "mlib/mlib.h"
#include "rat/ComputeSpeechFilt.h"

using namespace mlib;

namespace {

// Evaluates b(z)/a(z) on the unit circle at z = e^(-j2πf/fs), adding coefficient k times z^(k-1)
// and treating the shorter polynomial as zero-padded, then returns 20·log10 of the magnitude; at f
// = 0 z is 1, so the result is 20·log10(sum(b)/sum(a)).
double responseDb(const M<double>& b, const M<double>& a, double f, double fs)
{
    const std::complex<double> z = std::polar(1.0, -2 * pi * f / fs);
    std::complex<double> num = 0, den = 0, zk = 1;
    for (int k = 1; k <= std::max(b.numel(), a.numel()); ++k) {
        if (k <= b.numel())
            num += b(k) * zk;
        if (k <= a.numel())
            den += a(k) * zk;
        zk *= z;
    }
    return 20 * std::log10(std::abs(num / den));
}

// Entry k of kOctaves is the frequency for column k of every kTable row.
const double kOctaves[7] = {125, 250, 500, 1000, 2000, 4000, 8000};
// Magnitude at the octave centres at 48 kHz, per type.
const double kTable[3][7] = {
    {-2.8, 0.2, -1.1, -4.6, -10.3, -16.9, -22.3},
    {2.8, 3.2, -0.7, -6.7, -12.9, -18.9, -24.7},
    {0.2, 6.5, -1.7, -9.6, -14.9, -17.1, -17.8},
};

}  // namespace

TEST(ComputeSpeechFilt, FollowsTheSpeechSpectra)
{
    for (int type = 0; type < 3; ++type) {
        // The table holds 48 kHz values, so the 44.1 kHz designs get twice the tolerance; both
        // bounds are widened by a further 0.005 dB.
        for (const auto& [fs, tol] : std::vector<std::pair<double, double>>{{48000, 0.1}, {44100, 0.2}}) {
            M<double> a;
            const M<double> b = ComputeSpeechFilt(fs, type, a);
            for (int k = 0; k < 7; ++k)
                EXPECT_NEAR(responseDb(b, a, kOctaves[k], fs), kTable[type][k], tol + 0.005)
                    << "type " << type << " fs " << fs << " " << kOctaves[k] << " Hz";
        }
    }
    EXPECT_EQ(errstack::depth(), 0);
}

TEST(ComputeSpeechFilt, ShapeAndEndGains)
{
    struct Case {
        int type, length;
        double dcDb, nyquistDb;
    };
    // Each case gives the type, the coefficient count of both b and a, and the expected gains in
    // dB at DC and at 24 kHz, which is z = -1 at 48 kHz.
    for (const Case& c : std::vector<Case>{{0, 6, -40, -26}, {1, 5, -40, -31}, {2, 7, -18, -18}}) {
        M<double> a;
        const M<double> b = ComputeSpeechFilt(48000, c.type, a);
        ASSERT_EQ(b.rows(), 1);
        ASSERT_EQ(b.cols(), c.length);
        ASSERT_EQ(a.cols(), c.length);
        EXPECT_EQ(a(1), 1);
        // Exact in theory; the product polynomials lose a few digits at z = 1 to cancellation.
        EXPECT_NEAR(responseDb(b, a, 0, 48000), c.dcDb, 1e-4) << c.type;
        EXPECT_NEAR(responseDb(b, a, 24000, 48000), c.nyquistDb, 1e-4) << c.type;
        // Every root of the denominator must lie strictly inside the unit circle, so each type's
        // filter is stable at 48 kHz.
        const M<double> p = roots(a);
        for (int k = 1; k <= p.numel(); ++k)
            EXPECT_LT(std::abs(p.c(k)), 1) << c.type;
    }
}

TEST(ComputeSpeechFilt, PolesOutsideTheUnitCircleGiveNaN)
{
    // At 350 Hz the peak section of types 0 and 2 has complex poles of magnitude 1.7 and 4.9
    // whose real parts lie below 1; type 1 stays stable there.
    for (const int type : {0, 2}) {
        M<double> a;
        const M<double> b = ComputeSpeechFilt(350, type, a);
        // For the unstable types every coefficient of both b and a must be NaN, not just the
        // first.
        for (int k = 1; k <= b.numel(); ++k)
            EXPECT_TRUE(std::isnan(b(k)) && std::isnan(a(k))) << type;
    }
    M<double> a;
    const M<double> b = ComputeSpeechFilt(350, 1, a);
    // Type 1 is checked through its first coefficient only.
    EXPECT_FALSE(std::isnan(b(1)));
}

TEST(ComputeSpeechFilt, UnknownTypeIsAnError)
{
    M<double> a;
    // Valid types are 0 to 2; after the throw the error stack must be back at depth zero.
    EXPECT_THROW(ComputeSpeechFilt(48000, 3, a), MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}
