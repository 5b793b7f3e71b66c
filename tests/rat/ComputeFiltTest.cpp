// Band-pass filter banks of the room-acoustic bands.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "RatTestData.h"
#include "mlib/mlib.h"
#include "rat/ComputeFilt.h"

using namespace mlib;

namespace {

struct Bank {
    M<double> b, a, FC;
    Bank(double fs, double code) { b = ComputeFilt(fs, code, a, FC); }
};

// |H(e^jw)| of row k, the polynomials evaluated in long double (narrow low bands put the
// poles close to the unit circle).
double gainAt(const Bank& bank, int k, double f, double fs)
{
    using C = std::complex<long double>;
    const C z = std::polar(1.0L, -2.0L * static_cast<long double>(pi) * f / fs);
    C num = 0, den = 0, zk = 1;
    for (int c = 1; c <= bank.b.cols(); ++c) {
        num += static_cast<long double>(bank.b(k, c)) * zk;
        den += static_cast<long double>(bank.a(k, c)) * zk;
        zk *= z;
    }
    return static_cast<double>(std::abs(num / den));
}

std::vector<double> row(const M<double>& m)
{
    return std::vector<double>(m.reVec().begin(), m.reVec().end());
}

}  // namespace

TEST(ComputeFilt, BandListsFollowTheNyquistLimit)
{
    struct Case {
        double fs, code;
        std::vector<double> fc;
    };
    const std::vector<double> oct = {62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    const std::vector<double> third = {40,   50,   62.5, 80,   100,  125,  160,  200,  250,
                                       315,  400,  500,  630,  800,  1000, 1260, 1600, 2000,
                                       2500, 3160, 4000, 5000, 6300, 8000, 10000};
    const std::vector<Case> cases = {
        {48000, 0, oct},
        {44100, 0, std::vector<double>(oct.begin(), oct.end() - 1)},   // 16 kHz reaches 15591 Hz
        {48000, 3, third},
        {48000, 1, {176.8, 707.1, 2828.4}},
        {16000, 0, {62.5, 125, 250, 500, 1000, 2000, 4000}},   // limit 5657 Hz
    };
    for (const Case& c : cases) {
        const Bank bank(c.fs, c.code);
        EXPECT_EQ(row(bank.FC), c.fc) << c.fs << " / " << c.code;
        EXPECT_EQ(bank.FC.rows(), 1);
        EXPECT_EQ(bank.b.rows(), static_cast<int>(c.fc.size()));
        EXPECT_EQ(bank.b.cols(), 7);
        EXPECT_EQ(bank.a.rows(), static_cast<int>(c.fc.size()));
        EXPECT_EQ(bank.a.cols(), 7);
        EXPECT_EQ(errstack::depth(), 0);
    }
}

TEST(ComputeFilt, CoefficientsAreButterworthDesigns)
{
    // Rows: fs code fc n b(1..7) a(1..7), from Octave's butter(n, edges / (fs / 2)); n = 2 rows
    // carry two trailing zeros.
    const auto ref = readRatTable("computefilt_butter.txt");
    ASSERT_FALSE(ref.empty());
    for (const double fs : {48000.0, 44100.0}) {
        for (const double code : {0.0, 1.0, 3.0}) {
            if (fs == 44100 && code != 0)
                continue;
            const Bank bank(fs, code);
            for (int k = 1; k <= bank.FC.numel(); ++k) {
                // A band whose sixth-order coefficients put a root on or outside the unit
                // circle is the fourth-order design with two zeros appended.
                const bool fourth = bank.a(k, 7) == 0 && bank.a(k, 6) == 0;
                const double n = fourth ? 2 : 3;
                const std::vector<double>* match = nullptr;
                for (const auto& r : ref)
                    if (r[0] == fs && r[1] == code && r[2] == bank.FC(k) && r[3] == n)
                        match = &r;
                ASSERT_NE(match, nullptr) << fs << " " << code << " " << bank.FC(k);
                for (int c = 1; c <= 7; ++c) {
                    EXPECT_NEAR(bank.b(k, c), (*match)[3 + c], 1e-9) << fs << " fc " << bank.FC(k) << " b" << c;
                    EXPECT_NEAR(bank.a(k, c), (*match)[10 + c], 1e-9) << fs << " fc " << bank.FC(k) << " a" << c;
                    // The numerators are tiny in the low bands, so their scale (the band gain)
                    // is compared relatively too, where the coefficients fix it well: from
                    // 250 Hz up.
                    if (bank.FC(k) >= 250 && (*match)[3 + c] != 0) {
                        EXPECT_NEAR(bank.b(k, c) / (*match)[3 + c], 1, 1e-5) << fs << " fc " << bank.FC(k);
                    }
                }
                // At 48 kHz the one-third-octave bands of 40 and 50 Hz have sixth-order
                // coefficients with a root beyond the unit circle; from 80 Hz up they keep it
                // inside.
                if (code == 3 && fs == 48000 && bank.FC(k) <= 50) {
                    EXPECT_TRUE(fourth) << bank.FC(k);
                }
                if (bank.FC(k) >= 80) {
                    EXPECT_FALSE(fourth) << fs << " " << code << " " << bank.FC(k);
                }
            }
        }
    }
}

TEST(ComputeFilt, EveryBandIsThreeDecibelsDownAtItsEdges)
{
    // -3.01 dB to the hundredth. The test covers the bands whose seven rounded coefficients
    // still fix the response that well: from 125 Hz (octaves) and 200 Hz (one-third octaves) up
    // at 44.1 and 48 kHz. Below, the poles crowd so close to z = 1 that the last bits of the
    // coefficients move the edge gains by tenths of a dB up to dBs (Octave's own butter
    // coefficients do the same).
    const double k3dB = -10 * std::log10(2.0);
    auto dB = [](double g) { return 20 * std::log10(g); };
    for (const double fs : {48000.0, 44100.0}) {
        for (const double code : {0.0, 1.0, 3.0}) {
            const Bank bank(fs, code);
            const double frac = code == 0 ? 1 : code == 1 ? 2 : 1.0 / 3;
            const double step = std::pow(2.0, frac / 2);
            int checked = 0;
            for (int k = 1; k <= bank.FC.numel(); ++k) {
                const double fc = bank.FC(k);
                if (fc < (code == 3 ? 200 : 125))
                    continue;
                ++checked;
                EXPECT_NEAR(dB(gainAt(bank, k, fc / step, fs)), k3dB, 0.01) << fs << " " << code << " " << fc;
                EXPECT_NEAR(dB(gainAt(bank, k, fc * step, fs)), k3dB, 0.01) << fs << " " << code << " " << fc;
                // The gain is 1 at the digital image of the band's prewarped centre, close to fc.
                EXPECT_NEAR(dB(gainAt(bank, k, fc, fs)), 0, 0.1) << fs << " " << code << " " << fc;
            }
            EXPECT_GE(checked, 3);
        }
    }
}

TEST(ComputeFilt, BroadbandIsOnePassThroughBand)
{
    for (const double code : {2.0, 7.0, -1.0}) {
        const Bank bank(48000, code);
        EXPECT_EQ(row(bank.FC), std::vector<double>{0.0});
        EXPECT_EQ(row(bank.b), (std::vector<double>{1, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(row(bank.a), (std::vector<double>{1, 0, 0, 0, 0, 0, 0}));
        const M<double> x = M<double>::fromCol({0.5, -1, 2, 0, 3.25});
        const M<double> y = filter(bank.b, bank.a, x);
        EXPECT_EQ(row(y), row(x));
    }
}

TEST(ComputeFilt, NoBandBelowTheNyquistLimitLeavesAPassThroughRow)
{
    // At 100 Hz every octave band reaches half the sampling rate (limit 35 Hz).
    const Bank bank(100, 0);
    EXPECT_TRUE(bank.FC.isempty());
    EXPECT_EQ(row(bank.b), (std::vector<double>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(row(bank.a), (std::vector<double>{1, 0, 0, 0, 0, 0, 0}));
}

TEST(ComputeFilt, ArgumentsMustBeScalars)
{
    M<double> a, FC;
    EXPECT_THROW(ComputeFilt(BR(48000, 44100), 0, a, FC), MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}
