// Band centres and band limits over the bin frequencies of a spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReferenceFiles.h"
#include "dsp/BandAxes.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

std::vector<double> values(const M<double>& m) { return std::vector<double>(m.re(), m.re() + m.numel()); }

// Bins 0, step, ... up to last (Hz), as a row.
M<double> bins(double first, double step, double last) { return colon(first, step, last); }

// The band limits by definition: the first bin strictly above the lower edge and the last bin
// strictly below the upper edge (1-based indices).
void expectBandsByDefinition(const M<double>& f, const std::vector<double>& lower, const std::vector<double>& upper,
                             const M<double>& fli, const M<double>& fhi, size_t fromBand)
{
    ASSERT_EQ(fli.numel(), static_cast<int>(lower.size()));
    ASSERT_EQ(fhi.numel(), static_cast<int>(lower.size()));
    for (size_t i = fromBand; i < lower.size(); ++i) {
        int first = 0, last = 0;
        for (int k = f.numel(); k >= 1; --k)
            if (f(k) > lower[i])
                first = k;
        for (int k = 1; k <= f.numel(); ++k)
            if (f(k) < upper[i])
                last = k;
        EXPECT_EQ(fli(static_cast<int>(i) + 1), first) << "band " << i + 1;
        EXPECT_EQ(fhi(static_cast<int>(i) + 1), last) << "band " << i + 1;
    }
}

}  // namespace

TEST(lin_fr, ConstantBandwidthBandsLeaveEdgeBinsOut)
{
    const M<double> f = bins(0, 10, 1000);
    M<double> fli, fhi;
    const M<double> flin = lin_fr(f, 1, 100, 1000, fli, fhi);
    ASSERT_EQ(flin.rows(), 1);
    ASSERT_EQ(flin.numel(), 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_DOUBLE_EQ(flin(i), 50.0 + 100.0 * (i - 1));   // EndFreq lowered to 950
    EXPECT_EQ(fli(1), 2);
    EXPECT_EQ(fhi(1), 10);
    EXPECT_EQ(fli(2), 12);   // 100 Hz lies on the edge between bands 1 and 2: in neither
    EXPECT_EQ(fhi(2), 20);
    std::vector<double> lo, hi;
    for (double c : values(flin)) {
        lo.push_back(c - 50);
        hi.push_back(c + 50);
    }
    expectBandsByDefinition(f, lo, hi, fli, fhi, 0);

    // Two centres per bandwidth: overlapping bands 25 Hz apart.
    const M<double> fine = bins(0, 5, 1000);
    const M<double> flin2 = lin_fr(fine, 2, 50, 600, fli, fhi);
    ASSERT_EQ(flin2.numel(), 24);
    EXPECT_DOUBLE_EQ(flin2(24), 600.0);
    lo.clear();
    hi.clear();
    for (double c : values(flin2)) {
        lo.push_back(c - 25);
        hi.push_back(c + 25);
    }
    expectBandsByDefinition(fine, lo, hi, fli, fhi, 0);
}

TEST(lin_fr, SpectrumNotStartingAtZeroKeepsTheFirstBandOnBinOne)
{
    const M<double> f = bins(5, 10, 995);
    M<double> fli, fhi;
    const M<double> flin = lin_fr(f, 1, 100, 2000, fli, fhi);
    ASSERT_EQ(flin.numel(), 9);   // up to 995 - 50
    EXPECT_EQ(fli(1), 1);
    EXPECT_EQ(fhi(1), 1);
    std::vector<double> lo, hi;
    for (double c : values(flin)) {
        lo.push_back(c - 50);
        hi.push_back(c + 50);
    }
    expectBandsByDefinition(f, lo, hi, fli, fhi, 1);
}

TEST(log_fr, FractionalOctaveCentresAndLimits)
{
    const M<double> f = bins(0, 1, 1000);
    M<double> fli, fhi;
    const M<double> flog = log_fr(f, 1, 3, 100, 800, 0, 0, fli, fhi);
    ASSERT_EQ(flog.numel(), 10);   // K = 9
    std::vector<double> lo, hi;
    for (int k = 0; k <= 9; ++k) {
        const double c = 100 * std::pow(2.0, k / 3.0);
        EXPECT_NEAR(flog(k + 1), c, 1e-9);
        lo.push_back(c * std::pow(2.0, -1.0 / 6));
        hi.push_back(c * std::pow(2.0, 1.0 / 6));
    }
    EXPECT_NEAR(flog(10), 800.0, 1e-9);
    expectBandsByDefinition(f, lo, hi, fli, fhi, 0);

    // StartFreq 0 starts at the resolution, EndFreq -1 runs to the last bin; the centres alone.
    const M<double> f2 = bins(0, 2.5, 2000);
    const M<double> centres = log_fr(f2, 2, 1, 0, -1, 0, 1, fli, fhi);
    EXPECT_TRUE(fli.isempty());
    EXPECT_TRUE(fhi.isempty());
    const int K = static_cast<int>(std::floor(2 * std::log2(2000 / 2.5)));
    ASSERT_EQ(centres.numel(), K + 1);
    EXPECT_DOUBLE_EQ(centres(1), 2.5);
    EXPECT_NEAR(centres(K + 1), 2.5 * std::pow(2.0, K / 2.0), 1e-9);
    EXPECT_EQ(log_fr(f2, 2, 1, 0, -1, 0, 1).numel(), K + 1);

    // A start above the last bin gives nothing.
    const M<double> none = log_fr(f2, 1, 3, 2001, -1, 0, 0, fli, fhi);
    EXPECT_TRUE(none.isempty());
    EXPECT_TRUE(fli.isempty());
    EXPECT_TRUE(fhi.isempty());
}

TEST(log_fr, LowFrequencyStopKeepsSingleBinsBelowTheFirstWideBand)
{
    // Resolution 10 Hz, third octaves from 10 Hz: a band is fc (2^(1/6) - 2^(-1/6)) = 0.2316 fc
    // wide, at least two bins from 100.8 Hz (the 11th centre) on.
    const M<double> f = bins(0, 10, 2000);
    M<double> fliAll, fhiAll, fli, fhi;
    const M<double> all = log_fr(f, 1, 3, 0, -1, 0, 0, fliAll, fhiAll);
    const M<double> flog = log_fr(f, 1, 3, 0, -1, 1, 0, fli, fhi);
    const int kept = all.numel() - 10;
    ASSERT_EQ(flog.numel(), 11 + kept);
    for (int k = 1; k <= 11; ++k) {   // the bins 0 .. 100 Hz
        EXPECT_DOUBLE_EQ(flog(k), f(k));
        EXPECT_EQ(fli(k), k);
        EXPECT_EQ(fhi(k), k);
    }
    for (int j = 1; j <= kept; ++j) {
        EXPECT_DOUBLE_EQ(flog(11 + j), all(10 + j));
        EXPECT_EQ(fli(11 + j), fliAll(10 + j));
        EXPECT_EQ(fhi(11 + j), fhiAll(10 + j));
    }

    // Every band narrower than two bins: only the last band remains after the bins below it.
    const M<double> coarse = bins(0, 100, 1000);
    const M<double> last = log_fr(coarse, 1, 3, 100, 800, 1, 0, fli, fhi);
    ASSERT_EQ(last.numel(), 9);
    for (int k = 1; k <= 8; ++k)
        EXPECT_DOUBLE_EQ(last(k), coarse(k));
    EXPECT_NEAR(last(9), 800.0, 1e-9);
}

TEST(octband, NominalThirdOctavesMatchOctaveAndIndexTheFullSpectrum)
{
    const M<double> f = bins(0, 1, 24000);
    const std::vector<double> third = {10,   12.5, 16,   20,   25,   31.5, 40,   50,   62.5, 80,    100,   125,
                                       160,  200,  250,  315,  400,  500,  630,  800,  1000, 1260,  1600,  2000,
                                       2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    M<double> fli, fhi;
    const M<double> fc = octband(f, 3, M<double>::fromRow(third), fli, fhi);
    EXPECT_EQ(values(fc), third);
    EXPECT_EQ(values(fli), dspref::read("third_octave_first"));
    EXPECT_EQ(values(fhi), dspref::read("third_octave_last"));
    for (int k = 2; k <= fli.numel(); ++k)
        EXPECT_EQ(fli(k), fhi(k - 1) + 1) << "contiguous at band " << k;
}

TEST(octband, BandsReachingTheLastBinAreDropped)
{
    const M<double> octave = M<double>::fromRow({31.5, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000});
    M<double> fli, fhi;
    EXPECT_EQ(octband(bins(0, 1, 24000), 1, octave, fli, fhi).numel(), 10);
    EXPECT_EQ(octband(bins(0, 1, 22050), 1, octave, fli, fhi).numel(), 9);
    // Without a 0 Hz bin the indices are not shifted: 31.5 Hz covers 22.27 .. 44.55 Hz.
    octband(bins(1, 1, 24000), 1, octave, fli, fhi);
    EXPECT_EQ(fli(1), 23);
    EXPECT_EQ(fhi(1), 44);
}

TEST(octband, OverlappingNeighboursShareTheirBoundary)
{
    // Octave bands at 10 and 12 Hz: bins 8 .. 14 Hz and 9 .. 16 Hz overlap; the boundary moves
    // to m = floor((10 + 15) / 2) + 1 = 13 (indices into f with its 0 Hz bin).
    M<double> fli, fhi;
    octband(bins(0, 1, 100), 1, M<double>::fromRow({10, 12}), fli, fhi);
    EXPECT_EQ(values(fli), (std::vector<double>{9, 13}));
    EXPECT_EQ(values(fhi), (std::vector<double>{12, 17}));
}
