// The phase curve: modes, linear-phase and delay corrections, smoothing and units.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/MinimumPhase.h"
#include "dsp/PhaseResponse.h"
#include "mlib/mlib.h"

using namespace mlib;
using cplx = std::complex<double>;

namespace {

constexpr double kFs = 48000.0;
constexpr int kBins = 513;   // 0 .. Fs/2 of a 1024-point FFT

M<double> frequencies()
{
    M<double> f(1, kBins);
    for (int k = 0; k < kBins; ++k)
        f(k + 1) = k * kFs / 1024;
    return f;
}

// (1 + 0.6 z^-1) delayed by `delay` seconds, over the bins, as a column.
M<double> delayedFilter(double delay)
{
    M<double> H(kBins, 1);
    H.makeComplex();
    for (int k = 0; k < kBins; ++k) {
        const double w = pi * k / (kBins - 1);
        const double f = k * kFs / 1024;
        H.setc(k + 1, (1.0 + 0.6 * std::exp(cplx(0, -w))) * std::exp(cplx(0, -2 * pi * f * delay)));
    }
    return H;
}

struct Options {
    double mode = 0, degrees = 0, subtract = 0, delayMs = 0, corr = 0, minF = 0, maxF = 0, smoothing = 0;
};

M<double> phase(const M<double>& H, const Options& o, M<double>& f)
{
    const M<double> smoothType = M<double>::fromRow({0, 0, 0, 0, 0, 0});
    return ComputePhase(H, frequencies(), o.mode, kFs, o.degrees, o.subtract, o.delayMs, o.corr, o.minF, o.maxF,
                        o.smoothing, smoothType, 1.0 / 3, 100, 1, 100, f);
}

void expectNear(const M<double>& a, const M<double>& b, double tol)
{
    ASSERT_EQ(a.numel(), b.numel());
    for (int k = 1; k <= a.numel(); ++k)
        ASSERT_NEAR(a(k), b(k), tol) << "element " << k;
}

}  // namespace

TEST(ComputePhase, WrappedAndUnwrappedWithoutOptions)
{
    const M<double> H = delayedFilter(0.001);
    M<double> f;
    EXPECT_TRUE(istrue(isequal(phase(H, {}, f), angle(H))));
    EXPECT_TRUE(istrue(isequal(f, frequencies())));
    Options unwrapped;
    unwrapped.mode = 1;
    EXPECT_TRUE(istrue(isequal(phase(H, unwrapped, f), unwrap(angle(H)))));
    Options degrees = unwrapped;
    degrees.degrees = 1;
    expectNear(phase(H, degrees, f), unwrap(angle(H)) * M<double>(180.0 / pi), 1e-9);
}

TEST(ComputePhase, SubtractingTheDelayLeavesTheFilterPhase)
{
    Options o;
    o.mode = 1;
    o.subtract = 1;
    o.delayMs = 1.0;
    M<double> f;
    const M<double> ph = phase(delayedFilter(0.001), o, f);
    expectNear(ph, unwrap(angle(delayedFilter(0.0))), 1e-9);
    // Minimum phase ignores the delay subtraction and the linear-phase correction; excess phase
    // applies them: the excess phase of a delayed minimum-phase filter less its delay is zero.
    o.mode = 2;
    o.corr = 1;
    o.minF = 100;
    o.maxF = 5000;
    expectNear(phase(delayedFilter(0.001), o, f), ComputeMinPhase(delayedFilter(0.001)), 0.0);
    o.mode = 3;
    o.corr = 0;
    expectNear(phase(delayedFilter(0.001), o, f), zeros(kBins, 1), 1e-9);
}

TEST(ComputePhase, LinearPhaseRangeChecks)
{
    Options o;
    o.mode = 1;
    o.corr = 1;
    o.minF = 2000;
    o.maxF = 1000;
    M<double> f = M<double>(7.0);
    EXPECT_TRUE(phase(delayedFilter(0.001), o, f).isempty());
    EXPECT_TRUE(istrue(isequal(f, frequencies()))) << "the frequency axis comes back as given";
    // A maximum above Fs/2 counts as Fs/2.
    M<double> g;
    o.minF = 1000;
    o.maxF = 30000;
    const M<double> above = phase(delayedFilter(0.001), o, f);
    o.maxF = kFs / 2;
    expectNear(above, phase(delayedFilter(0.001), o, g), 0.0);
}

TEST(CorrLinPh, ExactLinePhaseBecomesZeroForAnyRange)
{
    M<double> line(kBins, 1);
    for (int k = 1; k <= kBins; ++k)
        line(k) = -0.37 * k;
    // Including a minimum below half a bin, which rounds to bin 0, and a maximum beyond the curve.
    const struct {
        double lo, hi;
    } ranges[] = {{1000, 5000}, {0, 24000}, {10, 100}, {20000, 40000}};
    for (const auto& r : ranges) {
        const M<double> c = CorrLinPh(line, kFs, r.lo, r.hi);
        ASSERT_EQ(c.rows(), kBins);
        ASSERT_EQ(c.cols(), 1);
        for (int k = 1; k <= kBins; ++k)
            ASSERT_NEAR(c(k), 0.0, 1e-9) << "range " << r.lo << " .. " << r.hi << " bin " << k;
    }
}

TEST(SubtractDelay, AddsBackTheDelaysLinearPhase)
{
    M<double> ph(kBins, 1, 0.25);
    const M<double> same = SubtractDelay(ph, kFs, 0);
    EXPECT_TRUE(istrue(isequal(same, ph)));
    const M<double> d = SubtractDelay(transpose(ph), kFs, 1.0);   // a row comes back as a column
    ASSERT_EQ(d.cols(), 1);
    for (int k = 0; k < kBins; ++k)
        ASSERT_NEAR(d(k + 1), 0.25 + 48 * pi * k / (kBins - 1), 1e-9) << k;
    EXPECT_NEAR(d(kBins), 0.25 + 48 * pi, 1e-9);
}

TEST(ComputePhase, SmoothedWrappedPhaseStaysWithinPlusMinusPi)
{
    Options o;
    o.smoothing = 1;
    M<double> f;
    const M<double> H = delayedFilter(0.004);
    const M<double> ph = phase(H, o, f);
    ASSERT_FALSE(ph.isempty());
    EXPECT_EQ(ph.numel(), f.numel());
    EXPECT_LT(f.numel(), kBins) << "smoothing replaces the frequency axis";
    for (int k = 1; k <= ph.numel(); ++k) {
        EXPECT_GE(ph(k), -pi);
        EXPECT_LT(ph(k), pi);
    }
    // Unwrapped, the smoothed phase follows the delay's steep line.
    o.mode = 1;
    const M<double> un = phase(H, o, f);
    EXPECT_LT(un(un.numel() - 1), -40 * pi);   // the last point is the band list's end marker
}
