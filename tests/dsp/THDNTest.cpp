// THD+N and THD of one frequency bin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/THDN.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Builds a column of len bins with the listed ones set, indexed from 1 as M's operator() takes
// them; each case below puts the fundamental in the largest bin.
M<double> spectrum(int len, const std::vector<std::pair<int, double>>& bins)
{
    M<double> H(len, 1);
    for (const auto& [bin, value] : bins)
        H(bin) = value;
    return H;
}

}  // namespace

TEST(FindTHDN_OneFreqBin, HarmonicsAndNoise)
{
    // Worked values: in the first case the harmonics 0.1 and 0.05 give sqrt(0.01 + 0.0025) =
    // 0.1118, or 11.18 % of the fundamental 1.0; in the third the bin-150 noise joins the 201
    // harmonic for THD+N, sqrt(0.02) = 14.14 %, while THD keeps only the 0.1 at 201, 10 %.
    const struct {
        const char* what;
        int len;
        std::vector<std::pair<int, double>> bins;
        double thdn, thd;
    } cases[] = {
        {"harmonics at 201 and 301", 400, {{101, 1.0}, {201, 0.1}, {301, 0.05}}, 100 * std::sqrt(0.0125), 100 * std::sqrt(0.0125)},
        {"only the fundamental band", 400, {{101, 1.0}, {97, 0.3}, {105, 0.2}}, 0.0, 0.0},
        {"noise counts for THD+N only", 400, {{101, 1.0}, {150, 0.1}, {201, 0.1}},
         100 * std::sqrt(0.02 / 1.0), 10.0},
        {"fundamental in bin 1: no harmonics", 50, {{1, 2.0}, {2, 1.0}, {20, 0.5}}, 100 * 0.5 / std::sqrt(5.0), 0.0},
        {"band cut at the end", 10, {{9, 1.0}, {4, 0.5}, {5, 0.5}}, 100 * 0.5 / std::sqrt(1.25), 0.0},
    };
    for (const auto& c : cases) {
        M<double> THD;
        const M<double> THDN = FindTHDN_OneFreqBin(spectrum(c.len, c.bins), 8192, 48000, THD);
        EXPECT_NEAR(THDN.scalar(), c.thdn, 1e-9) << c.what;
        EXPECT_NEAR(THD.scalar(), c.thd, 1e-9) << c.what;
        // The call without the THD output must give the same THD+N.
        EXPECT_NEAR(FindTHDN_OneFreqBin(spectrum(c.len, c.bins), 8192, 48000).scalar(), c.thdn, 1e-9) << c.what;
    }
    const M<double> H = spectrum(400, {{101, 1.0}, {201, 0.1}, {301, 0.05}});
    M<double> THD;
    // With 1 and 1 in place of 8192 and 48000, this spectrum gives the same 11.1803 as the first
    // case.
    EXPECT_NEAR(FindTHDN_OneFreqBin(H, 1, 1, THD).scalar(), 11.1803, 1e-4);
    EXPECT_NEAR(THD.scalar(), 11.1803, 1e-4);
}
