// Phase and group delay of a one-pole response and of a pure delay, against their closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FrequencyTestSupport.h"
#include "plot/CPlotCalculator.h"

using namespace mlib;
using plotfakes::FrequencyFixture;

namespace {

constexpr double kA = 0.9;
constexpr double kFs = 48000;

// h[n] = (1 - a) a^n after `delay` zero samples, n samples in all.
M<double> OnePole(int n, int delay)
{
    M<double> h(n, 1, 0.0);
    for (int k = delay; k < n; ++k)
        h(k + 1) = (1 - kA) * std::pow(kA, k - delay);
    return h;
}

struct PhaseFixture : FrequencyFixture {
    PhaseFixture(const M<double>& h, int fftSize)
    {
        SetSamples(h);
        view.settings.freqDomain.fftSize = fftSize;
    }
    const plotfakes::Curve& Plot(bool groupDelay)
    {
        CPlotCalculator calculator;
        const bool ok = groupDelay ? calculator.PlotGroupDelay(plot, 0, &measurement, 0, -1, view)
                                   : calculator.PlotPhase(plot, 0, &measurement, 0, -1, view);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(plot.curves.empty());
        static plotfakes::Curve none;
        return plot.curves.empty() ? none : plot.curves.back();
    }
};

}  // namespace

TEST(PhasePlot, OnePoleWrappedPhaseInRadians)
{
    PhaseFixture fx(OnePole(8192, 0), 8192);
    fx.view.settings.phase.yAxis = 0;
    const plotfakes::Curve& c = fx.Plot(false);
    ASSERT_GT(c.x.numel(), 4000);
    EXPECT_GT(c.x(1), 0.0);   // the 0 Hz point is dropped
    for (int i = 1; i <= c.x.numel(); ++i) {
        const double w = 2 * pi * c.x(i) / kFs;
        ASSERT_NEAR(c.y(i), -std::atan2(kA * std::sin(w), 1 - kA * std::cos(w)), 1e-6) << c.x(i);
    }
}

TEST(PhasePlot, DelayRemovalRangeAboveHalfTheSamplingRate)
{
    // From = To = 30000 Hz at 48 kHz: the range is cut to 24000 Hz first, so the curve is not
    // empty.
    PhaseFixture fx(OnePole(4096, 96), 4096);
    fx.view.settings.phase.removeDelay = true;
    fx.view.settings.phase.removeDelayFrom = 30000;
    fx.view.settings.phase.removeDelayTo = 30000;
    const plotfakes::Curve& c = fx.Plot(false);
    EXPECT_GT(c.y.numel(), 2000);
    EXPECT_EQ(fx.view.settings.phase.removeDelayFrom, 30000);   // the settings keep theirs
}

TEST(GroupDelayPlot, OnePoleAndPureDelay)
{
    {
        PhaseFixture fx(OnePole(8192, 0), 8192);
        const plotfakes::Curve& c = fx.Plot(true);
        ASSERT_GT(c.x.numel(), 4000);
        // 0.1 % of each value, and no less than 0.1 % of the largest near the zero crossing.
        const double peak = kA / (1 - kA) / kFs * 1000;
        for (int i = 3; i <= c.x.numel() - 2; ++i) {
            const double w = 2 * pi * c.x(i) / kFs;
            const double ms = kA * (std::cos(w) - kA) / (1 - 2 * kA * std::cos(w) + kA * kA) / kFs * 1000;
            ASSERT_NEAR(c.y(i), ms, 1e-3 * std::max(std::abs(ms), 1e-3 * peak)) << c.x(i);
        }
    }
    // A 2 ms delay (96 samples): 2.000 ms at every bin, also when the settings hold an FFT size
    // below the window (the spectrum is made with the window's size), and as the excess delay
    // of the delayed one-pole.
    struct Case {
        int fftSize;
        bool onePole;
    };
    for (const Case c : {Case{4800, false}, Case{1024, false}, Case{4800, true}}) {
        M<double> h = c.onePole ? OnePole(4800, 96) : M<double>(4800, 1, 0.0);
        if (!c.onePole)
            h(97) = 1.0;
        PhaseFixture fx(h, c.fftSize);
        fx.view.settings.groupDelay.processingType = c.onePole ? 2 : 0;
        const plotfakes::Curve& curve = fx.Plot(true);
        ASSERT_GT(curve.y.numel(), 2000);
        for (int i = 3; i <= curve.y.numel() - 2; ++i)
            ASSERT_NEAR(curve.y(i), 2.0, 1e-6) << c.fftSize << " " << c.onePole << " " << curve.x(i);
    }
}
