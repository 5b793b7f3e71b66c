// Modulation-frequency grids of the speech indices.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/mlib.h"
#include "rat/initmtf.h"
#include "rat/initmtfr.h"

using namespace mlib;

namespace {

// Nine octave-band centres; the seven of kFCSTI sit at their positions 2 to 8, which is why
// initmtf returns fcSTIi = {2, ..., 8}.
const M<double> kFCOCT = BR(62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000);
const M<double> kFCSTI = BR(125, 250, 500, 1000, 2000, 4000, 8000);
// Fourteen modulation frequencies, which sets the 14 entries of FMin and dFMs and the 14 columns
// of MTF.
const M<double> kFM = BR(0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5);

struct Grid {
    M<double> fcSTIi, N_fft, DFM, f, FMin, dFMs, MTF;
    // Runs initmtf once for a response of irLength samples at fs; every grid except the
    // speech-band indices comes back through the reference arguments.
    Grid(double irLength, double fs)
    {
        fcSTIi = initmtf(kFCOCT, kFCSTI, irLength, fs, 1, kFM, N_fft, DFM, f, FMin, dFMs, MTF);
        EXPECT_EQ(errstack::depth(), 0);
    }
};

}  // namespace

TEST(initmtf, GridOfATwoSecondResponse)
{
    const Grid g(96000, 48000);
    EXPECT_EQ(g.fcSTIi.reVec(), (std::vector<double>{2, 3, 4, 5, 6, 7, 8}));
    // 96000 samples round up to 2^17 = 131072 points, so DFM = 48000 / 131072 = 0.3662109375 Hz
    // and f(36) = 35 * DFM = 12.8173828125 Hz.
    EXPECT_EQ(g.N_fft(1), 131072);
    EXPECT_EQ(g.DFM(1), 0.3662109375);
    ASSERT_EQ(g.f.rows(), 1);
    ASSERT_EQ(g.f.cols(), 36);
    EXPECT_EQ(g.f(1), 0);
    EXPECT_NEAR(g.f(36), 12.8173828125, 1e-12);
    ASSERT_EQ(g.FMin.numel(), 14);
    // FMin is floor(fm / DFM) + 1 and dFMs the fraction left over: for example 0.8 / 0.36621 =
    // 2.1845 gives bin 3 and 0.1845, and 12.5 gives 34.13, so bin 35.
    EXPECT_EQ(g.FMin(1), 2);
    EXPECT_EQ(g.FMin(2), 3);
    EXPECT_EQ(g.FMin(3), 3);
    EXPECT_EQ(g.FMin(14), 35);
    ASSERT_EQ(g.dFMs.rows(), 14);
    ASSERT_EQ(g.dFMs.cols(), 1);
    EXPECT_NEAR(g.dFMs(1), 0.72032, 1e-5);
    EXPECT_NEAR(g.dFMs(2), 0.184533333333, 1e-9);
    EXPECT_NEAR(g.dFMs(3), 0.730666666667, 1e-9);
    for (int k = 1; k <= 14; ++k) {
        EXPECT_GE(g.dFMs(k), 0);
        EXPECT_LT(g.dFMs(k), 1);
    }
    EXPECT_EQ(g.MTF.rows(), 7);
    EXPECT_EQ(g.MTF.cols(), 14);
    // MTF starts as NaN, seven speech bands by fourteen modulation frequencies.
    EXPECT_TRUE(std::isnan(g.MTF(7, 14)));
}

TEST(initmtf, OneSecondDecidesForShortResponses)
{
    // 10000 samples is under one second at 48 kHz, yet N_fft is 65536, the first power of two at
    // or above 48000, so DFM = 48000 / 65536.
    const Grid g(10000, 48000);
    EXPECT_EQ(g.N_fft(1), 65536);
    EXPECT_EQ(g.DFM(1), 0.732421875);
}

TEST(initmtfr, RastiGridOfTheTwoKilohertzBand)
{
    const Grid g(96000, 48000);
    M<double> FMR2in, dFMr, MTFR;
    // Index 6 is the position of 2000 Hz in kFCOCT; FMR2in follows the same rule as FMin, e.g.
    // 11.2 / 0.36621 = 30.58 gives 31.
    const M<double> idx = initmtfr(kFCOCT, BR(500, 2000), g.f, BR(0.7, 1.4, 2.8, 5.6, 11.2), g.DFM, FMR2in, dFMr, MTFR);
    EXPECT_EQ(idx.reVec(), std::vector<double>{6});
    EXPECT_EQ(FMR2in.reVec(), (std::vector<double>{2, 4, 8, 16, 31}));
    ASSERT_EQ(dFMr.rows(), 5);
    EXPECT_NEAR(dFMr(1), (0.7 - 0.3662109375) / 0.3662109375, 1e-12);
    EXPECT_EQ(MTFR.rows(), 1);
    EXPECT_EQ(MTFR.cols(), 5);
    EXPECT_TRUE(std::isnan(MTFR(3)));
}
