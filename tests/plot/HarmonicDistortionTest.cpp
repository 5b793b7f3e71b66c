// Harmonic distortion of a logarithmic sweep: the harmonic windows, single orders and their
// power sum against the distortion put into the sweep, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <vector>

#include "FrequencyTestSupport.h"
#include "dsp/ExcitationGenerators.h"
#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "plot/HarmonicDistortion.h"

using namespace mlib;
using plotfakes::FrequencyFixture;

namespace {

constexpr int kPeriod = 65536;
constexpr double kFs = 48000, kF1 = 20, kF2 = 20000, kT = 1.0;

// The sweep phase at sample k: K (e^(t ln(f2/f1) / T) - 1).
const double kK = 2 * pi * kF1 * kT / std::log(kF2 / kF1);
double Phase(int k)
{
    return kK * (std::exp(k / kFs * std::log(kF2 / kF1) / kT) - 1);
}

// sin(k phi - (k - 1) K) is the sweep itself, ln(k) T / ln(f2/f1) earlier: a harmonic product
// with this phase deconvolves to a plain impulse. (Any other phase adds a two-sided,
// Hilbert-type response that no window starting at the harmonic's arrival can hold.)
double Harmonic(int k, double phi)
{
    return std::sin(k * phi - (k - 1) * kK);
}

// The circular impulse response of y = a1 sin(phi) + sum of c_k Harmonic(k, phi), the sweep
// x = sin(phi) filling T of the period: the linear part is a1 at sample 0, each product is
// deconvolved by dividing spectra within the sweep band. Delayed by 5 ms as by an acoustic path:
// the harmonic windows start where an undelayed harmonic arrives, and the ripple of an
// untapered sweep spreads a few milliseconds to both sides of each harmonic's impulse.
struct Product {
    int k;
    double c;
};
M<double> DistortedResponse(double a1, std::vector<Product> products)
{
    const int sweep = static_cast<int>(kT * kFs);
    M<double> x(kPeriod, 1, 0.0), y(kPeriod, 1, 0.0);
    for (int n = 0; n < sweep; ++n) {
        x(n + 1) = std::sin(Phase(n));
        for (const Product& p : products)
            y(n + 1) += p.c * Harmonic(p.k, Phase(n));
    }
    const M<double> X = fft(x), Y = fft(y);
    M<double> D(kPeriod, 1);
    D.makeComplex();
    for (int n = 0; n < kPeriod; ++n) {
        const double fq = std::min(n, kPeriod - n) * kFs / kPeriod;
        D.setc(n + 1, fq >= kF1 && fq <= kF2 ? Y.c(n + 1) / X.c(n + 1) : cplx(0));
    }
    M<double> h = real(ifft(D));
    h(1) = h(1) + a1;
    constexpr int kDelay = 240;
    M<double> delayed(kPeriod, 1);
    for (int n = 0; n < kPeriod; ++n)
        delayed((n + kDelay) % kPeriod + 1) = h(n + 1);
    return delayed;
}

struct SweepFixture : FrequencyFixture {
    SweepFixture(double a1, std::vector<Product> products)
    {
        SetMode("Sweep");
        record.sweepStart = kF1;
        record.sweepEnd = kF2;
        record.sweepDuration = kT;
        SetSamples(DistortedResponse(a1, std::move(products)));
        view.settings.freqResponse.distortion = true;
        view.settings.freqResponse.yAxis = 1;
    }
    bool Curve(int order, M<double>& f, M<double>& H)
    {
        CPlotCalculator calculator;
        return calculator.PlotFrequencyResponse(f, H, order, &measurement, 0, view, plot);
    }
    // The curve's value nearest to a frequency.
    static double At(const M<double>& f, const M<double>& H, double fq)
    {
        int best = 1;
        for (int i = 1; i <= f.numel(); ++i)
            if (std::abs(f(i) - fq) < std::abs(f(best) - fq))
                best = i;
        return H(best);
    }
};

// 5 % second harmonic; a third harmonic of 0.025 on a fundamental of 1.075 (as 0.1 x^3 gives).
const std::vector<Product> kSecond = {{2, 0.05}};
const std::vector<Product> kThird = {{3, -0.025}};

}  // namespace

TEST(HarmonicDistortion, WindowsOfTheHarmonics)
{
    // d = -4815 for order 2: normal sweeps put harmonic 2 at 60721 and 3 at 57903, inverted
    // ones at 4815 and 7633; order 1 lies at the end.
    EXPECT_EQ(SweepFrequencyToSample(2, kF1, kF2, kT, kPeriod, kFs, 0, false), 60721);
    EXPECT_EQ(SweepFrequencyToSample(3, kF1, kF2, kT, kPeriod, kFs, 0, false), 57903);
    EXPECT_EQ(SweepFrequencyToSample(1, kF1, kF2, kT, kPeriod, kFs, 0, false), 65535);
    EXPECT_EQ(SweepFrequencyToSample(2, kF1, kF2, kT, kPeriod, kFs, 0, true), 4815);
    EXPECT_EQ(SweepFrequencyToSample(3, kF1, kF2, kT, kPeriod, kFs, 0, true), 7633);
}

TEST(HarmonicDistortion, SingleOrdersRelativeToTheFundamental)
{
    SweepFixture second(1.0, kSecond);
    const TimeWindowSettings before = second.view.settings.freqDomain.timeWindow;
    M<double> f, H;
    ASSERT_TRUE(second.Curve(2, f, H));
    for (double fq = 100; fq <= 5000; fq *= 1.5)
        EXPECT_NEAR(20 * std::log10(SweepFixture::At(f, H, fq)), 20 * std::log10(0.05), 0.2) << fq;
    ASSERT_EQ(second.view.harmonicWindows.size(), 1u);
    EXPECT_EQ(second.view.harmonicWindows[0].first, 60721);
    EXPECT_EQ(second.view.harmonicWindows[0].last, 62165);
    // The view's window is as before (the fundamental was cut at N/2 only for the computation).
    EXPECT_EQ(second.view.settings.freqDomain.timeWindow.windowUpperLimitSamples, before.windowUpperLimitSamples);
    EXPECT_EQ(second.view.settings.freqDomain.timeWindow.windowLowerLimitSamples, before.windowLowerLimitSamples);

    SweepFixture third(1.075, kThird);
    third.view.settings.harmonics.orderSelected[3] = true;
    ASSERT_TRUE(third.Curve(3, f, H));
    // Its window is shorter (30 % of the 2818 samples to harmonic 2): from 200 Hz.
    for (double fq = 200; fq <= 5000; fq *= 1.5)
        EXPECT_NEAR(20 * std::log10(SweepFixture::At(f, H, fq)), 20 * std::log10(0.025 / 1.075), 0.2) << fq;
}

TEST(HarmonicDistortion, WeightedPowerSumOfTheSingleOrders)
{
    // Orders 2 and 3 with weights 100 and 50: sqrt(H2^2 + 0.5 H3^2) of the single curves, on the
    // axis of order 2.
    SweepFixture fx(1.075, {{2, 0.05}, {3, -0.025}});
    HarmonicDistortionSettings& hd = fx.view.settings.harmonics;
    hd.orderSelected[3] = true;
    hd.useWeights = true;
    hd.weight[3] = 50;
    M<double> f2, H2, f3, H3, fs, Hs;
    ASSERT_TRUE(fx.Curve(2, f2, H2));
    ASSERT_TRUE(fx.Curve(3, f3, H3));
    ASSERT_TRUE(fx.Curve(-1, fs, Hs));
    ASSERT_EQ(fs.numel(), f2.numel());
    const M<double> H3on2 = interp1(f3, H3, f2);
    for (int i = 1; i <= f2.numel(); i += 97) {
        if (f2(i) < 100 || f2(i) > 5000)
            continue;
        EXPECT_NEAR(Hs(i), std::sqrt(H2(i) * H2(i) + 0.5 * H3on2(i) * H3on2(i)), 1e-3 * Hs(i)) << f2(i);
    }
}

TEST(HarmonicDistortion, RefusalsLeaveTheWindowAsItWas)
{
    // An MLS measurement: the sweep message, no curve, the window unchanged.
    SweepFixture fx(1.0, kSecond);
    fx.SetMode("MLS");
    fx.SetSamples(fx.view.timeData);
    const TimeWindowSettings before = fx.view.settings.freqDomain.timeWindow;
    QueuedPrompts prompts;
    M<double> f, H;
    EXPECT_FALSE(fx.Curve(-1, f, H));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("The measurement has to be a logarithmic sine sweep."), -1);
    EXPECT_EQ(fx.view.settings.freqDomain.timeWindow.windowUpperLimitSamples, before.windowUpperLimitSamples);
    EXPECT_EQ(fx.view.settings.freqDomain.timeWindow.windowType, before.windowType);

    // Sweep data that put a harmonic at an infinite sample get the same message.
    struct Bad {
        double f1, f2;
    };
    for (const Bad b : {Bad{0, 20000}, Bad{-5, 20000}, Bad{24000, 30000}}) {
        SweepFixture bad(1.0, kSecond);
        bad.record.sweepStart = b.f1;
        bad.record.sweepEnd = b.f2;
        bad.SetSamples(bad.view.timeData);
        QueuedPrompts again;
        EXPECT_FALSE(bad.Curve(-1, f, H)) << b.f1;
        ASSERT_EQ(again.asked().size(), 1u) << again.askedTexts();
        EXPECT_NE(again.asked()[0].text.Find("logarithmic sine sweep"), -1);
    }
}

TEST(HarmonicDistortion, PowerSumStopsAtTheFirstOrderAboveTheBand)
{
    // A sweep from 500 Hz: order 49 lies beyond the band (500 >= 24000 / 49), yet order 2 alone
    // still gives its sum; unselected orders are not tested.
    SweepFixture fx(1.0, kSecond);
    fx.record.sweepStart = 500;
    fx.SetSamples(fx.view.timeData);
    fx.view.settings.harmonics.orderSelected[49] = true;
    M<double> f, H;
    ASSERT_TRUE(fx.Curve(-1, f, H));
    EXPECT_GT(f.numel(), 100);
    EXPECT_EQ(fx.view.harmonicWindows.size(), 1u);

    // No order selected: the message and the settings dialog.
    SweepFixture none(1.0, kSecond);
    none.view.settings.harmonics.orderSelected[2] = false;
    QueuedPrompts prompts;
    EXPECT_FALSE(none.Curve(-1, f, H));
    EXPECT_EQ(none.view.harmonicDialogs, 1);
}
