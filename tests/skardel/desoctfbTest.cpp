// The octave-band filter bank: Butterworth band-passes of order 6 between fc / sqrt 2 and
// fc * sqrt 2. References: the signal package's butter (tools/skardel_reference.m) and the
// Butterworth response itself (1 at the centre, -3 dB at the band edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mlib/M.h"
#include "skardel/desoctfb.h"

using mlib::M;

namespace {

const std::vector<double> kOctaves = {62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

struct Bank {
    M<double> b, a;
};

Bank design(double fs, const std::vector<double>& fc, double order = 6.0, double frac = 1.0)
{
    Bank k;
    k.b = skardel::desoctfb(M<double>(fs), M<double>::fromRow(fc), M<double>(frac), M<double>(order), k.a);
    return k;
}

// |H| of row i at w (radians per sample).
double gain(const Bank& k, int i, double w)
{
    std::complex<double> num = 0.0, den = 0.0;
    for (int c = 1; c <= k.b.cols(); ++c) {
        const std::complex<double> z = std::polar(1.0, -w * (c - 1));
        num += k.b(i, c) * z;
        den += k.a(i, c) * z;
    }
    return std::abs(num / den);
}

}  // namespace

// A band-pass of order 6 in transfer-function form is ill-conditioned when its band is narrow
// against the sampling rate: the poles crowd at z = 1, and rounding in the coefficients moves
// the response by a relative amount that grows with the sixth power of fs / fc (0.4 % at
// 62.5 Hz and 48 kHz, 1e-9 at 1 kHz; the signal package's butter is off by as much). The
// tolerances follow that growth.
double responseTolerance(double fc) { return std::max(1e-8 * std::pow(1000.0 / fc, 6.0), 1e-12); }

TEST(SkardelDesoctfb, MatchesButterOfTheSignalPackage)
{
    const Bank k = design(48000.0, kOctaves);
    ASSERT_EQ(k.b.rows(), 9);
    ASSERT_EQ(k.b.cols(), 7);
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/skardel/desoctfb_48000.txt");
    std::string line;
    int i = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ++i;
        std::istringstream s(line);
        std::vector<double> v(14);
        for (double& x : v)
            s >> x;
        double bmax = 0.0, amax = 0.0;
        for (int c = 0; c < 7; ++c) {
            bmax = std::max(bmax, std::abs(v[c]));
            amax = std::max(amax, std::abs(v[7 + c]));
        }
        const double tol = responseTolerance(kOctaves[static_cast<size_t>(i - 1)]);
        for (int c = 1; c <= 7; ++c) {
            EXPECT_NEAR(k.b(i, c), v[c - 1], tol * bmax) << "band " << i << " b" << c;
            EXPECT_NEAR(k.a(i, c), v[6 + c], 1e-12 * amax) << "band " << i << " a" << c;
        }
    }
    EXPECT_EQ(i, 9);
}

TEST(SkardelDesoctfb, ButterworthResponse)
{
    // The bilinear image of the analogue band-pass: with u = 4 tan(w / 2) and the prewarped
    // edges u1, u2, |H| = 1 / sqrt(1 + X^6), X = (u^2 - u1 u2) / (u (u2 - u1)): 1 at the
    // centre, 1/sqrt(2) at the edges fc / sqrt 2 and fc sqrt 2.
    for (double fs : {44100.0, 48000.0}) {
        const std::vector<double> fc(kOctaves.begin(), kOctaves.begin() + 8);
        const Bank k = design(fs, fc);
        for (int i = 1; i <= 8; ++i) {
            const double f = fc[static_cast<size_t>(i - 1)];
            const double wl = 2.0 * f / std::sqrt(2.0) / fs, wh = 2.0 * f * std::sqrt(2.0) / fs;
            const double u1 = 4.0 * std::tan(M_PI * wl / 2.0), u2 = 4.0 * std::tan(M_PI * wh / 2.0);
            const double centre = 2.0 * std::atan2(std::sqrt(u1 * u2), 4.0);
            SCOPED_TRACE("fs " + std::to_string(fs) + " fc " + std::to_string(f));
            for (double w : {centre, M_PI * wl, M_PI * wh, M_PI * wl / 2.0, std::min(M_PI * wh * 2.0, 3.0)}) {
                const double u = 4.0 * std::tan(w / 2.0);
                const double X = (u * u - u1 * u2) / (u * (u2 - u1));
                const double expected = 1.0 / std::sqrt(1.0 + std::pow(X, 6.0));
                EXPECT_NEAR(gain(k, i, w), expected, responseTolerance(f) * expected) << "w " << w;
            }
        }
    }
    // The band edges at 48 kHz for 1 kHz are 0.0294628 and 0.0589256 of the Nyquist frequency.
    const Bank k = design(48000.0, {1000.0});
    EXPECT_NEAR(gain(k, 1, M_PI * 0.0294628), std::sqrt(0.5), 1e-5);
    EXPECT_NEAR(gain(k, 1, M_PI * 0.0589256), std::sqrt(0.5), 1e-5);
}

TEST(SkardelDesoctfb, OrderPassThroughAndEmptyBank)
{
    const Bank odd = design(48000.0, {1000.0}, 5.0), even = design(48000.0, {1000.0}, 6.0);
    ASSERT_EQ(odd.b.cols(), 7);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(odd.b(c), even.b(c));
        EXPECT_EQ(odd.a(c), even.a(c));
    }

    const Bank pass = design(48000.0, {0.0, 1000.0});
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(pass.b(1, c), c == 1 ? 1.0 : 0.0);
        EXPECT_EQ(pass.a(1, c), c == 1 ? 1.0 : 0.0);
        EXPECT_EQ(pass.b(2, c), even.b(1, c));
        EXPECT_EQ(pass.a(2, c), even.a(1, c));
    }

    const Bank none = design(48000.0, {});
    EXPECT_EQ(none.b.rows(), 0);
    EXPECT_EQ(none.a.rows(), 0);
}

TEST(SkardelDesoctfb, BandBeyondNyquistHasNaNRows)
{
    // 20 kHz at 48 kHz: the upper edge lies at 1.18 of the Nyquist frequency.
    const Bank k = design(48000.0, {1000.0, 20000.0});
    for (int c = 1; c <= 7; ++c) {
        EXPECT_TRUE(std::isnan(k.b(2, c)));
        EXPECT_TRUE(std::isnan(k.a(2, c)));
        EXPECT_TRUE(std::isfinite(k.b(1, c)));
    }
}
