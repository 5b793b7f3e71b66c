// Harmonic detection with spline-refined peaks. The spectra are built of parabolic peaks,
// which the cubic spline reproduces exactly: a peak at bin c (not a whole bin) is found at
// (c - 1) Fs / N_fft with its height.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/HarmonicsDetect.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

constexpr double kFs = 48000.0;
constexpr double kNfft = 2048.0;
constexpr double kBinHz = kFs / kNfft;

struct Peak {
    double centre, height;
};

// Parabolic peaks six bins wide on each side, and single-bin spikes.
M<double> spectrum(int len, const std::vector<Peak>& peaks, const std::vector<Peak>& spikes = {})
{
    M<double> H(len, 1);
    for (const Peak& p : peaks) {
        const int c = static_cast<int>(std::lround(p.centre));
        for (int k = c - 6; k <= c + 6; ++k)
            if (k >= 1 && k <= len)
                H(k) = p.height - (k - p.centre) * (k - p.centre);
    }
    for (const Peak& s : spikes)
        H(static_cast<int>(s.centre)) = s.height;
    return H;
}

}  // namespace

TEST(HarmonicsDetect, FindsEachPartialInItsWindowAndRefinesIt)
{
    // Windows of a fundamental at bin 101 with SearchRange 0.2: 80..121, 181..222, 282..323.
    // Spikes just outside the second and third windows are higher than the harmonics there.
    const std::vector<Peak> peaks = {{101.3, 100}, {202.25, 30}, {302.9, 10}};
    const std::vector<Peak> decoys = {{180, 50}, {223, 50}, {281, 50}, {324, 50}};
    M<double> y_max;
    const M<double> f = HarmonicsDetect(spectrum(1000, peaks, decoys), kNfft, kFs, 3, 0.2, y_max);
    ASSERT_EQ(f.numel(), 3);
    ASSERT_EQ(y_max.numel(), 3);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_NEAR(f(m), (peaks[static_cast<size_t>(m - 1)].centre - 1) * kBinHz, 1e-6 * kBinHz) << "partial " << m;
        EXPECT_NEAR(y_max(m), peaks[static_cast<size_t>(m - 1)].height, 1e-9) << "partial " << m;
    }
}

TEST(HarmonicsDetect, StopsAtTheFirstWindowReachingTheEnd)
{
    const std::vector<Peak> peaks = {{101.3, 100}, {202.25, 30}, {302.9, 10}};
    M<double> y_max;
    const M<double> two = HarmonicsDetect(spectrum(300, peaks), kNfft, kFs, 3, 0.2, y_max);
    EXPECT_EQ(two.numel(), 2);
    EXPECT_EQ(y_max.numel(), 2);
    // Already the fundamental's window reaches the end: no partial, the spectrum's maximum.
    const M<double> H = spectrum(121, peaks);
    const M<double> none = HarmonicsDetect(H, kNfft, kFs, 3, 0.2, y_max);
    EXPECT_TRUE(none.isempty());
    ASSERT_EQ(y_max.numel(), 1);
    EXPECT_EQ(y_max.scalar(), max(H).scalar());
}

TEST(HarmonicsDetect, PeaksNearTheEndsAreNotRefined)
{
    M<double> y_max;
    // Peak 4 bins from the end and 2 bins from the start: the spline would need 5 on each side.
    const M<double> end = spectrum(110, {{106.2, 100}});
    const M<double> fe = HarmonicsDetect(end, kNfft, kFs, 1, 0.02, y_max);
    ASSERT_EQ(fe.numel(), 1);
    EXPECT_DOUBLE_EQ(fe.scalar(), 105 * kBinHz);
    EXPECT_DOUBLE_EQ(y_max.scalar(), end(106));
    const M<double> start = spectrum(200, {{3.4, 100}});
    const M<double> fs = HarmonicsDetect(start, kNfft, kFs, 1, 0.5, y_max);
    ASSERT_EQ(fs.numel(), 1);
    EXPECT_DOUBLE_EQ(fs.scalar(), 2 * kBinHz);
    EXPECT_DOUBLE_EQ(y_max.scalar(), start(3));
}

TEST(HarmonicsDetect, NarrowWindowsTakeTheirLargestBinUnrefined)
{
    // SearchRange 0.001: windows 100..101 and 201..202, at most two bins each.
    const M<double> H = spectrum(1000, {{101.3, 100}, {202.25, 30}});
    M<double> y_max;
    const M<double> f = HarmonicsDetect(H, kNfft, kFs, 2, 0.001, y_max);
    ASSERT_EQ(f.numel(), 2);
    EXPECT_DOUBLE_EQ(f(1), 100 * kBinHz);
    EXPECT_DOUBLE_EQ(y_max(1), H(101));
    EXPECT_DOUBLE_EQ(f(2), 201 * kBinHz);
    EXPECT_DOUBLE_EQ(y_max(2), H(202));
}

TEST(DetFreqSpline, RefinesToAThousandthOfABin)
{
    M<double> yi_max, freq_res;
    const M<double> symmetric = spectrum(100, {{50, 7}});
    EXPECT_NEAR(DetFreqSpline(kFs, kNfft, symmetric, 50, yi_max, freq_res).scalar(), 49 * kBinHz, 1e-9);
    EXPECT_NEAR(yi_max.scalar(), 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(freq_res.scalar(), kFs * 0.001 / kNfft);
    const M<double> offset = spectrum(100, {{49.637, 7}});
    EXPECT_NEAR(DetFreqSpline(kFs, kNfft, offset, 50, yi_max).scalar(), 48.637 * kBinHz, 1e-6 * kBinHz);
    try {
        DetFreqSpline(kFs, kNfft, symmetric, 96, yi_max);
        FAIL() << "a peak within five bins of the end has no spline";
    } catch (const MatrixError& e) {
        EXPECT_EQ(e.function(), "DetFreqSpline");
    }
}
