// The analytic signal, minimum and excess phase, and the group delay.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "ReferenceFiles.h"
#include "dsp/MinimumPhase.h"
#include "mlib/mlib.h"

using namespace mlib;
using cplx = std::complex<double>;

namespace {

// The response of the FIR filter b over l bins from 0 Hz to half the sampling rate, a column.
M<double> response(const std::vector<double>& b, int l, int delay = 0)
{
    M<double> H(l, 1);
    H.makeComplex();
    for (int k = 0; k < l; ++k) {
        const double w = pi * k / (l - 1);
        cplx s = 0.0;
        for (size_t n = 0; n < b.size(); ++n)
            s += b[n] * std::exp(cplx(0.0, -w * static_cast<double>(n + delay)));
        H.setc(k + 1, s);
    }
    return H;
}

// Its phase, unwrapped analytically: each zero z inside the unit circle adds arg(1 - z e^-jw).
std::vector<double> phaseOfZerosInside(const std::vector<cplx>& zeros, int l)
{
    std::vector<double> ph(static_cast<size_t>(l), 0.0);
    for (int k = 0; k < l; ++k) {
        const double w = pi * k / (l - 1);
        for (const cplx& z : zeros)
            ph[static_cast<size_t>(k)] += std::arg(1.0 - z * std::exp(cplx(0.0, -w)));
    }
    return ph;
}

}  // namespace

TEST(hilbert, AnalyticSignalOfTheZeroPaddedInput)
{
    // A whole period of a cosine (8 points, no padding): the imaginary part is the sine.
    M<double> x(8, 1);
    for (int k = 0; k < 8; ++k)
        x(k + 1) = std::cos(2 * pi * k / 8);
    const M<double> y = hilbert(x);
    ASSERT_EQ(y.rows(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(y.c(k + 1).real(), x(k + 1), 1e-14);
        EXPECT_NEAR(y.c(k + 1).imag(), std::sin(2 * pi * k / 8), 1e-14);
    }
    // Five samples work on eight points and give five back; a row stays a row.
    const M<double> x5 = dspref::column("hilbert5_input");
    const auto ref5 = dspref::readComplex("hilbert5_output");
    for (const M<double>& in : {x5, transpose(x5)}) {
        const M<double> y5 = hilbert(in);
        EXPECT_EQ(y5.rows(), in.rows());
        EXPECT_EQ(y5.cols(), in.cols());
        for (int k = 1; k <= 5; ++k)
            EXPECT_NEAR(std::abs(y5.c(k) - ref5[static_cast<size_t>(k - 1)]), 0.0, 1e-14) << k;
    }
    // A matrix: column by column.
    const std::vector<double> in6 = dspref::read("hilbert6x2_input");
    const auto ref6 = dspref::readComplex("hilbert6x2_output");
    const M<double> y6 = hilbert(M<double>::fromData(6, 2, in6));
    ASSERT_EQ(y6.rows(), 6);
    ASSERT_EQ(y6.cols(), 2);
    for (int k = 1; k <= 12; ++k)
        EXPECT_NEAR(std::abs(y6.c(k) - ref6[static_cast<size_t>(k - 1)]), 0.0, 1e-14) << k;
    // One sample comes back unchanged.
    EXPECT_EQ(hilbert(M<double>(2.5)).c(1), cplx(2.5));
}

TEST(ComputeMinPhase, MinimumPhaseFilterKeepsItsPhase)
{
    // 1 - 0.5 z^-1 + 0.2 z^-2: both zeros inside the unit circle.
    const std::vector<double> b = {1.0, -0.5, 0.2};
    const cplx r1 = 0.25 + std::sqrt(cplx(0.0625 - 0.2)), r2 = 0.25 - std::sqrt(cplx(0.0625 - 0.2));
    for (int l : {513, 1000}) {
        const M<double> H = response(b, l);
        const std::vector<double> expected = phaseOfZerosInside({r1, r2}, l);
        const M<double> mp = ComputeMinPhase(H);
        ASSERT_EQ(mp.rows(), l);
        ASSERT_EQ(mp.cols(), 1);
        for (int k = 1; k <= l; ++k)
            ASSERT_NEAR(mp(k), expected[static_cast<size_t>(k - 1)], 1e-9) << "l " << l << " bin " << k;
    }
}

TEST(ComputeExcessPhase, DelayedMinimumPhaseFilterLeavesTheDelay)
{
    const int l = 257;
    const M<double> H = response({1.0, 0.6}, l, 3);   // (1 + 0.6 z^-1) z^-3
    const M<double> excess = ComputeExcessPhase(H, unwrap(angle(H)));
    for (int k = 1; k <= l; ++k)
        ASSERT_NEAR(excess(k), -3.0 * pi * (k - 1) / (l - 1), 1e-9) << k;
    // A constant magnitude has zero minimum phase: the unwrapped phase comes back unchanged.
    const M<double> allpass = response({0.0, 0.0, 2.0}, l);
    const M<double> ph = unwrap(angle(allpass));
    const M<double> same = ComputeExcessPhase(allpass, ph);
    for (int k = 1; k <= l; ++k)
        ASSERT_NEAR(same(k), ph(k), 1e-12) << k;
}

TEST(ComputeMinPhase, ZeroMagnitudeBinIsNotFinite)
{
    M<double> H = response({1.0, 1.0}, 65);   // a zero at half the sampling rate
    H.setc(65, 0.0);
    const M<double> mp = ComputeMinPhase(H);
    EXPECT_FALSE(istrue(all(isfinite(mp))));
    EXPECT_TRUE(std::isnan(ComputeMinPhase(M<double>(0.0)).scalar()));
    EXPECT_EQ(ComputeMinPhase(M<double>(3.0)).scalar(), 0.0);
}

TEST(GroupDelay, PureDelayGivesItsMilliseconds)
{
    const double fs = 48000, nfft = 1024;
    M<double> ph(513, 1);
    for (int k = 0; k < 513; ++k)
        ph(k + 1) = -2 * pi * (k * fs / nfft) * 0.002;
    const M<double> gd = GroupDelay(ph, fs, nfft, 0);
    ASSERT_EQ(gd.rows(), 1);
    ASSERT_EQ(gd.numel(), 513);
    for (int k = 1; k <= 513; ++k)
        ASSERT_NEAR(gd(k), 2.0, 1e-9) << k;
    // A rising phase has a negative delay, which a logarithmic axis shows at 0.0001.
    const M<double> logged = GroupDelay(M<double>(0.0) - ph, fs, nfft, 1);
    for (int k = 1; k <= 513; ++k)
        ASSERT_EQ(logged(k), 0.0001) << k;
    EXPECT_TRUE(GroupDelay(M<double>::fromCol({0.0, 1.0}), fs, nfft, 0).isempty());
}
