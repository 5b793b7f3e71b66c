// Band smoothing of spectra: the band reduction and the smoothing entry point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReferenceFiles.h"
#include "dsp/BandSmoothing.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The test spectrum of tools/dsp_refs.m: f = 0 .. 24000 Hz in 1 Hz steps (a row),
// H = 1 / sqrt(1 + (f / 1000)^2) (a column).
struct Spectrum {
    M<double> f, H;
};

Spectrum lowPass(double last)
{
    Spectrum s{colon(0.0, last), M<double>()};
    std::vector<double> h;
    for (int k = 1; k <= s.f.numel(); ++k)
        h.push_back(1.0 / std::sqrt(1.0 + std::pow(s.f(k) / 1000.0, 2)));
    s.H = M<double>::fromCol(h);
    return s;
}

M<double> options(double type, double autoStop, double interpolate, double rms, double code = 0, double normalise = 0)
{
    return M<double>::fromRow({type, autoStop, interpolate, rms, code, normalise});
}

}  // namespace

TEST(smooth, BandValueByPowerAndIntegrationFlags)
{
    const M<double> H = M<double>::fromCol({3, 4});
    const struct {
        double rms;
        bool integrate;
        double expected;
    } cases[] = {{1, false, std::sqrt(12.5)}, {1, true, 5.0}, {0, true, 7.0}, {0, false, 3.5}, {-2, false, std::sqrt(12.5)}};
    for (const auto& c : cases) {
        const M<double> v = smooth(H, 1, 2, c.rms, c.integrate);
        ASSERT_EQ(v.rows(), 1);
        EXPECT_DOUBLE_EQ(v.scalar(), c.expected) << "rms " << c.rms << " integrate " << c.integrate;
    }
    // An empty band: 0 as a sum, the mean of nothing (NaN) as a mean.
    EXPECT_EQ(smooth(H, 2, 1, 0, true).scalar(), 0.0);
    EXPECT_TRUE(std::isnan(smooth(H, 2, 1, 0, false).scalar()));
    // The bins are counted down the first column and the value fills its row.
    const M<double> two = M<double>::fromData(3, 2, {1, 2, 3, 4, 5, 6});
    const M<double> v = smooth(two, M<double>::fromRow({1, 3}), M<double>::fromRow({2, 5}), 0, true);
    ASSERT_EQ(v.rows(), 2);
    ASSERT_EQ(v.cols(), 2);
    EXPECT_EQ(v(1, 1), 3.0);
    EXPECT_EQ(v(1, 2), 3.0);
    EXPECT_EQ(v(2, 1), 12.0);
    EXPECT_EQ(v(2, 2), 12.0);
    EXPECT_THROW(smooth(H, 1, 3, 0, true), MatrixError);
}

TEST(freqsmooth, NominalBandSumsMatchOctave)
{
    const Spectrum s = lowPass(24000);
    M<double> axis;
    // Band code 4: the 34 third octaves, and the end marker (0 at -1 Hz).
    const M<double> third = freqsmooth(s.H, s.f, 48000, options(0, 0, 0, 0, 4), 1, 10, 1, 1000, false, axis);
    const std::vector<double> ref = dspref::read("third_octave_sums");
    ASSERT_EQ(third.rows(), 1);
    ASSERT_EQ(third.numel(), 35);
    ASSERT_EQ(axis.cols(), 1);
    ASSERT_EQ(axis.numel(), 35);
    for (int i = 1; i <= 34; ++i)
        EXPECT_NEAR(third(i), ref[static_cast<size_t>(i - 1)], 1e-12 * ref[static_cast<size_t>(i - 1)]) << "band " << i;
    EXPECT_EQ(third(35), 0.0);
    EXPECT_EQ(axis(35), -1.0);
    EXPECT_EQ(axis(9), 62.5);
    EXPECT_EQ(axis(22), 1260.0);

    // Band code 3: octaves; 31.5 Hz sums the bins 23 .. 44 Hz.
    const M<double> octave = freqsmooth(s.H, s.f, 48000, options(1, 1, 1, 0, 3), 1, 10, 1, 1000, false, axis);
    const std::vector<double> oref = dspref::read("octave_sums");
    ASSERT_EQ(octave.numel(), 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(octave(i), oref[static_cast<size_t>(i - 1)], 1e-12 * oref[static_cast<size_t>(i - 1)]) << "band " << i;
    double sum = 0.0;
    for (int hz = 23; hz <= 44; ++hz)
        sum += s.H(hz + 1) * s.H(hz + 1);
    EXPECT_NEAR(octave(1), std::sqrt(sum), 1e-12);
    const Spectrum cd = lowPass(22050);
    EXPECT_EQ(freqsmooth(cd.H, cd.f, 44100, options(0, 0, 0, 0, 3), 1, 10, 1, 1000).numel(), 9);

    // Band codes 5 and 6: 25 Hz .. 12.5 kHz, without end marker; the normalise flag divides H
    // by the root of its length first.
    const M<double> loud = freqsmooth(s.H, s.f, 48000, options(0, 0, 0, 0, 5), 1, 10, 1, 1000, false, axis);
    ASSERT_EQ(loud.numel(), 28);
    EXPECT_EQ(axis(1), 25.0);
    EXPECT_EQ(axis(28), 12500.0);
    EXPECT_NEAR(loud(1), ref[4], 1e-12);   // its neighbour at 20 Hz moved no boundary in the full list
    const M<double> normalised = freqsmooth(s.H, s.f, 48000, options(0, 0, 0, 0, 6, 1), 1, 10, 1, 1000);
    ASSERT_EQ(normalised.numel(), 28);
    for (int i = 1; i <= 28; ++i)
        EXPECT_NEAR(normalised(i), loud(i) / std::sqrt(24001.0), 1e-14) << "band " << i;
}

TEST(freqsmooth, FlatSpectrumStaysFlatForEveryBandKind)
{
    const M<double> f = colon(0.0, 5.0, 24000.0);
    const M<double> H = ones(f.numel(), 1);
    const struct {
        M<double> opts;
        double octDiv;
    } cases[] = {
        {options(0, 0, 0, 0), 1.0 / 3},   // nominal third octaves
        {options(0, 0, 0, 1), 1.0 / 3},
        {options(0, 1, 0, 0), 1.0 / 6},   // fractional octaves with the low-frequency stop
        {options(1, 0, 0, 1), 1.0 / 3},   // constant bandwidth
        {options(2, 0, 0, 0), 1.0 / 12},  // both
        {options(0, 0, 1, 0), 1.0 / 3},   // interpolated back
        {options(0, 0, 0, 0, 2, 1), 1.0}, // the normalise flag does nothing without a band code
    };
    for (const auto& c : cases) {
        M<double> axis;
        const M<double> v = freqsmooth(H, f, 48000, c.opts, c.octDiv, 50, 1, 500, false, axis);
        ASSERT_GT(v.numel(), 5);
        const bool marker = axis(axis.numel()) == -1.0;
        for (int i = 1; i <= v.numel() - (marker ? 1 : 0); ++i)
            ASSERT_NEAR(v(i), 1.0, 1e-12) << "band " << i << " of options " << c.opts(1) << c.opts(2) << c.opts(3)
                                          << c.opts(4);
    }
}

TEST(freqsmooth, BandAxesOfTheSmoothingTypes)
{
    const M<double> f = colon(0.0, 5.0, 24000.0);
    const M<double> H = ones(f.numel(), 1);
    M<double> axis;
    // Third octaves, one point per band, 5 Hz resolution: the nominal centres from 50 Hz, then
    // the end marker.
    freqsmooth(H, f, 48000, options(0, 0, 0, 0), 1.0 / 3, 50, 1, 500, false, axis);
    EXPECT_EQ(axis(1), 50.0);
    EXPECT_EQ(axis(axis.numel()), -1.0);
    // Octaves from 10 resolutions up: 62.5 Hz first.
    freqsmooth(H, f, 48000, options(0, 0, 0, 0), 1, 50, 1, 500, false, axis);
    EXPECT_EQ(axis(1), 62.5);
    // Two points per third octave: fractional-octave bands from the resolution.
    freqsmooth(H, f, 48000, options(0, 0, 0, 0), 1.0 / 3, 50, 2, 500, false, axis);
    EXPECT_EQ(axis(1), 5.0);
    EXPECT_NEAR(axis(2), 5.0 * std::pow(2.0, 1.0 / 6), 1e-12);
    // Constant bandwidth up to 200 Hz, then third octaves from there on.
    freqsmooth(H, f, 48000, options(2, 0, 0, 0), 1.0 / 3, 20, 1, 200, false, axis);
    for (int k = 1; k <= 10; ++k)
        EXPECT_DOUBLE_EQ(axis(k), 10.0 + 20.0 * (k - 1));
    EXPECT_DOUBLE_EQ(axis(11), 200.0);
    EXPECT_NEAR(axis(12), 200.0 * std::pow(2.0, 1.0 / 3), 1e-9);
}

TEST(freqsmooth, InterpolatingBackReturnsValuesAtEveryBin)
{
    // Constant-bandwidth means of a straight line are the line at the band centres; the spline
    // through them is the line again, at every bin.
    const M<double> f = colon(0.0, 1.0, 1000.0);
    const M<double> H = transpose(f) * M<double>(2.0) + M<double>(3.0);
    M<double> axis;
    const M<double> v = freqsmooth(H, f, 2000, options(1, 0, 1, 0), 1, 10, 1, 0, false, axis);
    ASSERT_EQ(v.numel(), f.numel());
    EXPECT_TRUE(istrue(isequal(axis, f)));
    for (int k = 1; k <= f.numel(); ++k)
        ASSERT_NEAR(v(k), 2.0 * f(k) + 3.0, 1e-8) << "bin " << k;
    // The output may be the frequency input itself.
    M<double> g = f;
    const M<double> w = freqsmooth(H, g, 2000, options(1, 0, 1, 0), 1, 10, 1, 0, false, g);
    EXPECT_TRUE(istrue(isequal(g, f)));
    EXPECT_NEAR(w(500), 2.0 * 499 + 3.0, 1e-8);
}
