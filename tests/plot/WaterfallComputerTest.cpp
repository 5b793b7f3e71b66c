// The slices of the three-dimensional plots on a decaying resonance: cumulative spectral decay
// and energy-time-frequency slices step down by the decay between their starts.
#include <gtest/gtest.h>

#include <cmath>

#include "FrequencyTestSupport.h"
#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "plot/WaterfallComputer.h"

using namespace mlib;
using plotfakes::FrequencyFixture;

namespace {

// h = e^(-t / 5 ms) sin(2 pi 1000 t) at 48 kHz: 240 samples per neper, 48 samples per period.
M<double> Resonance(int n)
{
    // Sample k, counted from 0, goes to h(k + 1). The envelope falls by e every 240 samples and
    // the sine repeats every 48, so a shift of one period costs 48/240 = 0.2 neper.
    M<double> h(n, 1);
    for (int k = 0; k < n; ++k)
        h(k + 1) = std::exp(-k / 240.0) * std::sin(2 * pi * 1000.0 * k / 48000.0);
    return h;
}

// Each test starts from 16384 resonance samples, a frequency-domain FFT size of 8192 and levels
// referenced to slice number 1. The checks read that reference as slice index 0 sitting at 0 dB.
struct WaterfallFixture : FrequencyFixture {
    WaterfallFixture()
    {
        SetSamples(Resonance(16384));
        view.settings.freqDomain.fftSize = 8192;
        WaterfallSettings& w = view.settings.waterfall;
        w.reference = true;
        w.refSliceNr = 1;
    }
};

}  // namespace

TEST(Waterfall, CumulativeSpectralDecayStepsByTheDecayOfOnePeriod)
{
    // Rectangular, constant FFT size 8192, shift 48: slice k is slice 0 times e^(-k/5), so
    // referenced to slice 1 it lies flat at -1.737 k dB at every bin.
    WaterfallFixture fx;
    WaterfallSettings& w = fx.view.settings.waterfall;
    // In mode 1, cyclesCSD 10 must give exactly 10 slices, each starting 48 samples (one period)
    // after the one before.
    w.mode = 1;
    w.constantFFTSize = true;
    w.shiftSlices = "48";
    w.cyclesCSD = 10;
    WaterfallComputer computer(fx.view, &fx.measurement, 0);
    ASSERT_TRUE(computer.Prepare());
    ASSERT_TRUE(computer.ComputeAll(nullptr, {}));
    ASSERT_EQ(computer.Slices().size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const WaterfallSlice& s = computer.Slices()[k];
        EXPECT_EQ(s.start, 48 * k);
        ASSERT_GT(s.H.size(), 4000u);
        // 20 log10(e) is 8.686 dB per neper, so slice k lies at 8.686 × 0.2 k = 1.737 k dB, e.g.
        // -15.6 dB at k = 9. Every one of the more than 4000 bins is checked, not only those near
        // 1 kHz.
        for (double v : s.H)
            ASSERT_NEAR(v, -20 * std::log10(std::exp(1.0)) * k / 5, 0.01) << k;
    }
}

TEST(Waterfall, EnergyTimeFrequencySlicesInsideTheDecay)
{
    // Hann 1024, shift 96: a slice whose window lies inside the decay is the one before it times
    // e^(-96/240): 3.474 dB lower at every bin.
    WaterfallFixture fx;
    WaterfallSettings& w = fx.view.settings.waterfall;
    w.mode = 0;
    w.windowType = 2;
    w.fftSize = "1024";
    // A shift of 96 is two periods: 0.4 neper, or 8.686 × 0.4 = 3.474 dB between neighbouring
    // slices.
    w.shiftSlices = "96";
    WaterfallComputer computer(fx.view, &fx.measurement, 0);
    ASSERT_TRUE(computer.Prepare());
    // The count is the integer quotient plus one: 16384 / 96 = 170, so 171 slices.
    EXPECT_EQ(computer.SliceCount(), 16384 / 96 + 1);
    ASSERT_TRUE(computer.ComputeAll(nullptr, {}));
    const auto& slices = computer.Slices();
    for (int k = 6; k < 20; ++k) {
        ASSERT_EQ(slices[k].H.size(), slices[k + 1].H.size());
        for (size_t i = 0; i < slices[k].H.size(); ++i)
            ASSERT_NEAR(slices[k + 1].H[i] - slices[k].H[i], -3.474, 0.001) << k << " " << i;
    }
}

TEST(Waterfall, SettingsFromSetupsAreChecked)
{
    struct Case {
        const char* size;
        const char* shift;
        const char* message;
    };
    const Case cases[] = {{"1024", "0", "Waterfall error. The shift FFT size is invalid."},
                          {"0", "96", "Waterfall Error. The FFT size invalid."},
                          {"1024", "-3", "Waterfall error. The shift FFT size is invalid."}};
    for (const Case& c : cases) {
        WaterfallFixture fx;
        fx.view.settings.waterfall.fftSize = c.size;
        fx.view.settings.waterfall.shiftSlices = c.shift;
        // Created inside the loop, so each case counts only the prompts its own Prepare raises.
        QueuedPrompts prompts;
        WaterfallComputer computer(fx.view, &fx.measurement, 0);
        EXPECT_FALSE(computer.Prepare());
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, c.message);
    }
    // CSD without cycles refuses silently; a reference slice of 0 counts as the first.
    WaterfallFixture fx;
    fx.view.settings.waterfall.mode = 1;
    fx.view.settings.waterfall.shiftSlices = "48";
    fx.view.settings.waterfall.cyclesCSD = 0;
    EXPECT_FALSE(WaterfallComputer(fx.view, &fx.measurement, 0).Prepare());
    fx.view.settings.waterfall.cyclesCSD = 3;
    // With refSliceNr 0, slice index 0 is its own reference, so each of its bins is 0 dB within
    // 1e-9.
    fx.view.settings.waterfall.refSliceNr = 0;
    WaterfallComputer computer(fx.view, &fx.measurement, 0);
    ASSERT_TRUE(computer.Prepare());
    ASSERT_TRUE(computer.ComputeAll(nullptr, {}));
    for (double v : computer.Slices()[0].H)
        ASSERT_NEAR(v, 0.0, 1e-9);
}

TEST(Waterfall, ReferenceBeyondTheLastSliceFloorsAndCancel)
{
    WaterfallFixture fx;
    WaterfallSettings& w = fx.view.settings.waterfall;
    w.mode = 1;
    w.constantFFTSize = true;
    w.shiftSlices = "48";
    w.cyclesCSD = 20;
    // Slice number 30 against 20 slices still lets Prepare and ComputeAll succeed, with one prompt
    // naming both numbers.
    w.refSliceNr = 30;
    {
        QueuedPrompts prompts;
        WaterfallComputer computer(fx.view, &fx.measurement, 0);
        ASSERT_TRUE(computer.Prepare());
        ASSERT_TRUE(computer.ComputeAll(nullptr, {}));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, "The chosen reference slice number 30 is larger than \nthe total number of "
                                           "slices 20. The last slice is used\nas reference.");
        // Slice 20 is the reference: it is flat at 0 dB, slice 1 at 19 periods of decay above.
        EXPECT_NEAR(computer.Slices()[19].H[100], 0.0, 1e-6);
        // Slice index 0 is 19 shifts before the reference: 19 × 1.737 = 33.0 dB above it.
        EXPECT_NEAR(computer.Slices()[0].H[100], 1.737 * 19, 0.01);
    }
    // A fixed floor, then normalising: everything at least the floor below the maximum.
    w.refSliceNr = 1;
    // With slice 1 as reference again, slice index 0 is the maximum at 0 dB and index 3 is 5.211
    // dB down. Index 19, 33 dB down, is held at exactly the -10 floor.
    w.shiftType = 1;
    w.floorType = 1;
    w.floor = -10;
    WaterfallComputer computer(fx.view, &fx.measurement, 0);
    ASSERT_TRUE(computer.Prepare());
    ASSERT_TRUE(computer.ComputeAll(nullptr, {}));
    EXPECT_NEAR(computer.Slices()[0].H[50], 0.0, 1e-9);
    EXPECT_NEAR(computer.Slices()[3].H[50], -5.211, 0.01);
    EXPECT_DOUBLE_EQ(computer.Slices()[19].H[50], -10.0);

    // Cancelled at slice 3: false and nothing kept.
    fx.view.progress.cancelAt = 3;
    WaterfallComputer cancelled(fx.view, &fx.measurement, 0);
    ASSERT_TRUE(cancelled.Prepare());
    EXPECT_FALSE(cancelled.ComputeAll(&fx.view.progress, {}));
    EXPECT_TRUE(cancelled.Slices().empty());
    EXPECT_EQ(fx.view.progress.pos, 3);
}

TEST(Waterfall, AutoFloorAndLayoutChoice)
{
    // 1001 values from 500 down to 0 in steps of 0.5, largest first. The percentage counts from
    // the smallest, so 5 % gives 25.0, 0 % the minimum and 100 % the maximum.
    std::vector<double> values;
    for (int i = 1000; i >= 0; --i)
        values.push_back(i * 0.5);
    EXPECT_DOUBLE_EQ(WaterfallComputer::AutoFloor(values, 5), 25.0);   // the 51st of 1001
    EXPECT_DOUBLE_EQ(WaterfallComputer::AutoFloor(values, 0), 0.0);
    EXPECT_DOUBLE_EQ(WaterfallComputer::AutoFloor(values, 100), 500.0);

    WaterfallFixture fx;
    fx.view.settings.waterfall.layoutMode = 2;
    WaterfallComputer computer(fx.view, &fx.measurement, 0);
    QueuedPrompts prompts;
    EXPECT_EQ(computer.ChooseLayout(2000), 2);
    // Layout 2 is kept for 2000 but falls back to 0 with one prompt for 2500. The later settings
    // changes show that ChooseLayout reads the view's settings at each call.
    EXPECT_EQ(computer.ChooseLayout(2500), 0);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    fx.view.settings.waterfall.layoutMode = 3;
    fx.view.settings.waterfall.xAxis = 1;
    EXPECT_EQ(computer.ChooseLayout(100), -1);
    fx.view.settings.waterfall.xAxis = 0;
    EXPECT_EQ(computer.ChooseLayout(100), 3);
}

TEST(Waterfall, PlotTypeEmptiesThePlotOnlyWithAMeasurement)
{
    WaterfallFixture fx;
    // A curve already in the plot shows whether PlotWaterfall clears it. Without a measurement it
    // returns false and leaves curves and computed3D alone.
    fx.plot.curves.push_back({M<double>(1.0), M<double>(1.0)});
    CPlotCalculator calculator;
    EXPECT_FALSE(calculator.PlotWaterfall(fx.plot, 3, nullptr, 0));
    EXPECT_EQ(fx.plot.curves.size(), 1u);
    EXPECT_TRUE(fx.plot.computed3D.empty());
    EXPECT_TRUE(calculator.PlotWaterfall(fx.plot, 3, &fx.measurement, 0));
    EXPECT_TRUE(fx.plot.curves.empty());
    ASSERT_EQ(fx.plot.computed3D.size(), 1u);
    EXPECT_EQ(fx.plot.computed3D[0], 3);
}

TEST(Waterfall, SlicesFromWorkerThreadsAreTheSlicesOfOneThread)
{
    struct Case {
        const char* what;
        int mode;
        const char* shift;
        bool smoothing;
    };
    const Case cases[] = {{"decay, smoothed", 1, "48", true}, {"decay", 1, "96", false},
                          {"energy-time-frequency", 0, "256", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaterfallFixture fx;
        WaterfallSettings& w = fx.view.settings.waterfall;
        w.mode = c.mode;
        w.windowType = 2;
        w.fftSize = "1024";
        w.shiftSlices = c.shift;
        w.cyclesCSD = 40;
        w.smoothingOn = c.smoothing;
        w.smoothing.fraction = "1/3";
        std::vector<std::vector<WaterfallSlice>> runs;
        // One thread, then four: starts, frequencies and levels must match exactly, not within a
        // tolerance.
        for (int threads : {1, 4}) {
            WaterfallComputer::SetMaxThreads(threads);
            WaterfallComputer computer(fx.view, &fx.measurement, 0);
            // The limit is set back to 0 before asserting, because a failed ASSERT leaves the test
            // at once and would leave the static limit at 4 for later tests.
            const bool ok = computer.Prepare() && computer.ComputeAll(nullptr, {});
            WaterfallComputer::SetMaxThreads(0);
            ASSERT_TRUE(ok);
            runs.push_back(computer.Slices());
        }
        ASSERT_GT(runs[0].size(), 30u);
        ASSERT_EQ(runs[1].size(), runs[0].size());
        for (size_t k = 0; k < runs[0].size(); ++k) {
            EXPECT_EQ(runs[1][k].start, runs[0][k].start);
            EXPECT_EQ(runs[1][k].f, runs[0][k].f) << k;
            EXPECT_EQ(runs[1][k].H, runs[0][k].H) << k;
        }
    }
    // Cancelled at slice 3 with workers ahead: false, nothing kept, no thread left running.
    WaterfallFixture fx;
    fx.view.settings.waterfall.mode = 1;
    fx.view.settings.waterfall.shiftSlices = "48";
    fx.view.settings.waterfall.cyclesCSD = 40;
    fx.view.progress.cancelAt = 3;
    // pos must end at exactly 3 and no slice may be kept, not even those the workers finished
    // beyond it.
    WaterfallComputer::SetMaxThreads(4);
    WaterfallComputer cancelled(fx.view, &fx.measurement, 0);
    ASSERT_TRUE(cancelled.Prepare());
    EXPECT_FALSE(cancelled.ComputeAll(&fx.view.progress, {}));
    WaterfallComputer::SetMaxThreads(0);
    EXPECT_TRUE(cancelled.Slices().empty());
    EXPECT_EQ(fx.view.progress.pos, 3);
}
