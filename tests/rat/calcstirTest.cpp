// Speech transmission indices from a modulation transfer matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/calcmti.h"
#include "rat/calcstir.h"

using namespace mlib;

namespace {

const std::vector<double> kFM = {0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};

// Houtgast's modulation transfer of an exponential decay of reverberation time T, the same in
// all seven bands.
M<double> houtgast(double T)
{
    M<double> m(7, 14);
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 14; ++c) {
            const double x = 2 * pi * kFM[c - 1] * T / 13.8;
            m(r, c) = 1 / std::sqrt(1 + x * x);
        }
    return m;
}

struct Sti {
    M<double> MTI, STI, MTF, MTF_noise, MTIr, MTFr, warn;
    Sti(const M<double>& mtf, const M<double>& nopt, const M<double>& ropt)
    {
        MTI = calcstir(mtf, nopt, ropt, STI, MTF, MTF_noise, MTIr, MTFr, warn);
        EXPECT_EQ(errstack::depth(), 0);
    }
};

// [mode, speech levels, noise levels, mtfrflag].
M<double> noptions(double mode, const std::vector<double>& speech, const std::vector<double>& noise)
{
    M<double> n(1, 16);
    n(1) = mode;
    for (int k = 0; k < 7; ++k) {
        n(2 + k) = speech[k];
        n(9 + k) = noise[k];
    }
    return n;
}

M<double> roptions(double revc, double calib, const std::vector<double>& energies = std::vector<double>(7, 1.0))
{
    M<double> r(1, 9);
    r(1) = revc;
    r(2) = calib;
    for (int k = 0; k < 7; ++k)
        r(3 + k) = energies[k];
    return r;
}

}  // namespace

TEST(calcmti, ApparentSignalToNoiseRatioIsClippedAndMapped)
{
    // m = 10/11 is +10 dB, 0.5 is 0 dB, 1/1001 about -30 dB (clipped), 1 and 0 are +-15 dB.
    const M<double> mtf = BR(10.0 / 11, 0.5, semi, 1.0 / 1001, 1, semi, 0, 0.5, semi, NaN, 1);
    const M<double> mti = calcmti(mtf);
    ASSERT_EQ(mti.rows(), 4);
    ASSERT_EQ(mti.cols(), 1);
    EXPECT_NEAR(mti(1), ((10.0 + 0) / 2 + 15) / 30, 1e-12);
    EXPECT_NEAR(mti(2), ((-15.0 + 15) / 2 + 15) / 30, 1e-12);
    EXPECT_NEAR(mti(3), ((-15.0 + 0) / 2 + 15) / 30, 1e-12);
    EXPECT_TRUE(std::isnan(mti(4)));
}

TEST(calcstir, HoutgastDecaysGiveTheKnownIndices)
{
    // Without noise all bands are alike, so the three indices coincide (each weight set sums
    // to 1 once the redundancy terms are taken off).
    const std::vector<std::pair<double, double>> cases = {{0.5, 0.7361}, {1, 0.5882}, {2, 0.4371}};
    for (const auto& [T, expected] : cases) {
        const Sti s(houtgast(T), noptions(0, std::vector<double>(7, 60), std::vector<double>(7, 0)),
                    roptions(1, 1));
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(s.STI(k), expected, 5e-5) << "T " << T << " index " << k;
        EXPECT_TRUE(isequal(s.MTFr, houtgast(T))(1));
        EXPECT_TRUE(isequal(s.MTIr, s.MTI)(1));
        EXPECT_TRUE(isequal(s.MTF_noise, ones(1, 7))(1));
        EXPECT_TRUE(s.warn.isempty());
    }
}

TEST(calcstir, PerfectAndNoTransferGiveOneAndZero)
{
    for (const double v : {1.0, 0.0}) {
        const Sti s(M<double>(7, 14, v), noptions(0, std::vector<double>(7, 60), std::vector<double>(7, 0)),
                    roptions(1, 1));
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(s.STI(k), v, 1e-12);
        for (int k = 1; k <= 7; ++k)
            EXPECT_NEAR(s.MTI(k), v, 1e-12);
    }
}

TEST(calcstir, NoiseCorrectionScalesEachBand)
{
    // Speech 60 dB everywhere; the noise equals it in the 500 Hz band and is 10 dB below it at
    // 2 kHz.
    std::vector<double> noise(7, -100);
    noise[2] = 60;
    noise[4] = 50;
    const M<double> mtf = houtgast(1);
    const Sti s(mtf, noptions(1, std::vector<double>(7, 60), noise), roptions(1, 1));
    EXPECT_NEAR(s.MTF_noise(3), 0.5, 1e-12);
    EXPECT_NEAR(s.MTF_noise(5), 1 / 1.1, 1e-12);
    EXPECT_NEAR(s.MTF_noise(1), 1, 1e-12);
    for (int c = 1; c <= 14; ++c) {
        EXPECT_NEAR(s.MTF(3, c), 0.5 * mtf(3, c), 1e-15);
        EXPECT_NEAR(s.MTF(5, c), mtf(5, c) / 1.1, 1e-15);
    }
    EXPECT_TRUE(isequal(s.MTI, calcmti(s.MTF))(1));
    EXPECT_LT(s.STI(1), 0.5882);
}

TEST(calcstir, MaskingAndThresholdCorrectTheRevisedMatrix)
{
    const double Lrs[7] = {46, 27, 12, 6.5, 7.5, 8, 12};
    const M<double> mtf = houtgast(1);
    const std::vector<double> quiet(7, -100);
    auto I = [](double L) { return std::pow(10.0, L / 10); };

    // Below 46 dB nothing masks: only the reception threshold lowers the matrix.
    {
        const std::vector<double> speech = {45.99, 40, 40, 40, 40, 40, 40};
        const Sti s(mtf, noptions(1, speech, quiet), roptions(1, 1));
        for (int k = 1; k <= 7; ++k) {
            const double f = I(speech[k - 1]) / (I(speech[k - 1]) + I(Lrs[k - 1]));
            EXPECT_NEAR(s.MTFr(k, 1) / s.MTF(k, 1), f, 1e-9) << k;
        }
    }
    // 46 dB in the band below selects the factor 0.0001; 76 dB the factor 0.01.
    for (const auto& [below, factor] : std::vector<std::pair<double, double>>{{46, 1e-4}, {76, 0.01}}) {
        const std::vector<double> speech = {below, 40, 40, 40, 40, 40, 40};
        const Sti s(mtf, noptions(1, speech, quiet), roptions(1, 1));
        const double f = I(40) / (I(40) + factor * I(below) + I(Lrs[1]));
        EXPECT_NEAR(s.MTFr(2, 1) / s.MTF(2, 1), f, 1e-9) << below;
    }
}

TEST(calcstir, ImplausibleSpeechLevelsRaiseTheWarning)
{
    const std::vector<double> quiet(7, -100);
    for (const auto& [level, warns] :
         std::vector<std::pair<double, bool>>{{0, true}, {120, true}, {0.01, false}, {119.99, false}}) {
        std::vector<double> speech(7, 60);
        speech[3] = level;
        const Sti s(houtgast(1), noptions(1, speech, quiet), roptions(1, 1));
        EXPECT_EQ(!s.warn.isempty() && s.warn(1) == 1, warns) << level;
    }
    // Levels from the measurement: a silent band has -Inf dB (warning, no masking step).
    std::vector<double> energies(7, 1e6);
    energies[0] = 0;
    const Sti s(houtgast(1), noptions(2, quiet, quiet), roptions(1, 1, energies));
    ASSERT_FALSE(s.warn.isempty());
    EXPECT_FALSE(std::isnan(s.STI(2)));
}

TEST(calcstir, RevisedIndicesNeedCalibrationAndTheRevisedFlag)
{
    const std::vector<double> energies(7, 1e6);   // 60 dB per band
    const std::vector<double> quiet(7, -100);
    const Sti uncal(houtgast(1), noptions(2, quiet, quiet), roptions(1, 0, energies));
    EXPECT_NEAR(uncal.STI(1), 0.5882, 5e-5);
    EXPECT_TRUE(std::isnan(uncal.STI(2)));
    EXPECT_TRUE(std::isnan(uncal.STI(3)));
    EXPECT_EQ(uncal.MTIr.numel(), 7);
    EXPECT_EQ(uncal.MTFr.rows(), 7);

    const Sti cal(houtgast(1), noptions(2, quiet, quiet), roptions(1, 1, energies));
    EXPECT_FALSE(std::isnan(cal.STI(2)));
    EXPECT_LT(cal.STI(2), cal.STI(1));   // the threshold and masking only lower the matrix
    // Measured levels leave the matrix itself uncorrected.
    EXPECT_TRUE(isequal(cal.MTF, houtgast(1))(1));

    const Sti norev(houtgast(1), noptions(0, quiet, quiet), roptions(0, 1));
    EXPECT_TRUE(norev.MTIr.isempty());
    EXPECT_TRUE(std::isnan(norev.STI(2)));
    EXPECT_TRUE(std::isnan(norev.STI(3)));
    EXPECT_NEAR(norev.STI(1), 0.5882, 5e-5);
}

TEST(calcstir, SizeMismatchesRaiseErrors)
{
    const std::vector<double> quiet(7, 0);
    M<double> STI, MTF, MTF_noise, MTIr, MTFr, warn;
    EXPECT_THROW(calcstir(M<double>(6, 14, 0.5), noptions(0, quiet, quiet), roptions(1, 1), STI, MTF, MTF_noise,
                          MTIr, MTFr, warn),
                 MatrixError);
    EXPECT_THROW(calcstir(houtgast(1), BR(1, 60), roptions(1, 1), STI, MTF, MTF_noise, MTIr, MTFr, warn),
                 MatrixError);
    EXPECT_THROW(calcstir(houtgast(1), noptions(2, quiet, quiet), BR(1, 1), STI, MTF, MTF_noise, MTIr, MTFr, warn),
                 MatrixError);
    EXPECT_EQ(errstack::depth(), 0);
}
