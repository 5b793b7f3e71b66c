// A continuous ("Multi") run through the loopback card, its input noisy so that every period's
// response differs, shown in two windows: one averages the spectra with the time constant 1 s,
// the other shows each block as it comes. The blocks are those of the committed fixture (the
// run is deterministic: seeded noise, fast clock) and the averaged window shows, after every
// block, the exponential average that tools/multi_run_average_reference.py made from them.
//
// To make the fixture again (after a change of what the run records), run this test with
// TAVELO_WRITE_MULTI_RUN_BLOCKS=<file>, then the script on that file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "plot/ShortWindowResponse.h"
#include "shell/CShellEngineHost.h"

namespace {
namespace TAVELO_UNITY_ID {

// The program's own engine host, which also reports every update of the run's views.
class ReportingEngineHost : public CShellEngineHost {
public:
    void UpdateViews(int hint) override
    {
        CShellEngineHost::UpdateViews(hint);
        if (hint == 13 && onNewBlock)
            onNewBlock();
    }
    std::function<void()> onNewBlock;
};

// What the fixture and the reference files hold: the run's constants, the frequencies looked
// at, and one row of dB values per block.
struct BlockTable {
    double L = 0, fs = 0, tau = 0;
    std::vector<double> freq;
    std::vector<std::vector<double>> rows;
};

bool readTable(const std::string& path, const char* rowKey, BlockTable& t)
{
    std::ifstream in(path);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string key;
        if (!(is >> key) || key[0] == '#')
            continue;
        std::vector<double> values;
        for (double v; is >> v;)
            values.push_back(v);
        if (values.empty())
            return false;
        if (key == "L")
            t.L = values[0];
        else if (key == "fs")
            t.fs = values[0];
        else if (key == "tau")
            t.tau = values[0];
        else if (key == "freq")
            t.freq = values;
        else if (key == rowKey)
            t.rows.push_back(values);
    }
    return !t.freq.empty() && !t.rows.empty();
}

constexpr int kBlocks = 6;
constexpr double kFrequencies[] = {100, 200, 500, 1000, 2000, 5000, 10000, 15000};

// Two channels, a 1 s sweep against the loop-back reference, "Multi (multiple continuous
// measurements)": every period of the sweep updates the views. (MLS offers no "Multi".)
void chooseMultiSweep(MeasSheetValues& v)
{
    v.mode = 2;
    v.channelIndex = 1;
    v.general.stimulusType = 0;
    v.general.reference = 1;
    v.general.externalStimulus = 1;
    v.general.dontDisplayBeforeMeas = true;
    v.general.strFs = "48000";
    v.general.strTotalDuration = "1";
    v.general.strMaxRevTime = "0.5";
    v.general.result = 1;
    v.sweep.sweepLenInSec = 1.0;
    v.sweep.resample = false;
    v.sweep.strAvgNo = "1";
    v.sweep.strPreSends = "1";
    // The whole response of each period, not one cut to a length of its own.
    v.sweep.specifyImpLen = false;
}

class MultiRunAverageTest : public LoopbackShellTest {
protected:
    MultiRunAverageTest()
        : LoopbackShellTest({{"Delay1", "137"},
                             {"Gain1", "0.5"},
                             {"Source1", "1"},
                             {"Noise1", "0.03"},
                             {"Seed1", "4711"},
                             {"Source2", "2"},
                             {"Delay2", "0"},
                             {"RealTime", "0"}})
    {
    }
    void TearDown() override
    {
        if (previous)
            CEngineHost::Install(previous);
        LoopbackShellTest::TearDown();
    }

    static CPlotWindowView* viewOf(CMDIChildWnd* child)
    {
        return child ? dynamic_cast<CPlotWindowView*>(child->GetActiveView()) : nullptr;
    }
    // One frequency-response plot in the window.
    static void showOneFrequencyPlot(CPlotWindowView& v)
    {
        v.PlotTypeSettings().m_nPlotCountChoice = 0;
        v.PlotTypeSettings().SetPlotType(0, 4);
        v.ApplyPlotLayout();
    }
    // The newest curve of the window's plot (each update of the run is a curve of its own) at
    // the looked-at frequencies (nearest points), with their exact frequencies.
    static std::vector<double> curveAt(CPlotWindowView& v, std::vector<double>* freq = nullptr)
    {
        std::vector<double> out;
        const ChartModel& chart = v.Plots().GetPlot(0)->Chart();
        const ChartSeries* s = chart.SeriesCount() > 0 ? chart.Series(chart.SeriesCount() - 1) : nullptr;
        if (!s || s->Count() == 0)
            return out;
        for (double f : kFrequencies) {
            int best = 0;
            for (int k = 1; k < s->Count(); ++k)
                if (std::fabs(s->XValue(k) - f) < std::fabs(s->XValue(best) - f))
                    best = k;
            out.push_back(s->YValue(best));
            if (freq)
                freq->push_back(s->XValue(best));
        }
        return out;
    }

    ReportingEngineHost host;
    CEngineHost* previous = nullptr;
};

TEST_F(MultiRunAverageTest, TheAveragedWindowShowsTheExponentialAverageOfTheBlocks)
{
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    CMDIChildWnd* first = frame()->MDIGetActive();
    app->OnWindowNew();
    tavelo_test::handlePosted();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    CMDIChildWnd* second = frame()->MDIGetActive();
    CPlotWindowView* averaged = viewOf(first);
    CPlotWindowView* blocks = viewOf(second);
    ASSERT_TRUE(averaged && blocks && averaged != blocks);
    for (CPlotWindowView* v : {averaged, blocks})
        showOneFrequencyPlot(*v);
    averaged->m_settings.freqDomain.useTimeConstant = true;
    averaged->m_settings.freqDomain.timeConstantSeconds = "1.0 (Slow)";
    blocks->m_settings.freqDomain.useTimeConstant = false;
    bringToFront(first);

    chooseMultiSweep(frame()->GetMeasSheet()->Values());

    // Each update of the run: what both windows show; after the last one the user stops.
    std::vector<std::vector<double>> shownBlocks, shownAverages;
    std::vector<double> freq;
    host.onNewBlock = [&] {
        if (static_cast<int>(shownBlocks.size()) >= kBlocks)
            return;
        shownBlocks.push_back(curveAt(*blocks, freq.empty() ? &freq : nullptr));
        shownAverages.push_back(curveAt(*averaged));
        if (static_cast<int>(shownBlocks.size()) == kBlocks)
            frame()->PostMessage(WM_COMMAND, 32801, 0);   // Measurement > Stop
    };
    previous = CEngineHost::Install(&host);
    const bool ended = measureUntil([&] { return static_cast<int>(shownBlocks.size()) == kBlocks; });
    CEngineHost::Install(previous);
    previous = nullptr;
    ASSERT_TRUE(ended) << "blocks seen: " << shownBlocks.size() << " "
                       << CMeasurementEngine::Instance().abortText.str();
    const int L = CMeasurementEngine::Instance().firstBlockLength;
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_EQ(freq.size(), std::size(kFrequencies));

    if (const char* out = std::getenv("TAVELO_WRITE_MULTI_RUN_BLOCKS")) {
        std::ofstream f(out);
        f.precision(17);
        f << "# block spectra (dB) of MultiRunAverageTest's continuous run\n";
        f << "L " << L << "\nfs 48000\ntau 1.0\nfreq";
        for (double x : freq)
            f << ' ' << x;
        f << '\n';
        for (const auto& row : shownBlocks) {
            f << "block";
            for (double y : row)
                f << ' ' << y;
            f << '\n';
        }
    }

    BlockTable fixture, reference;
    ASSERT_TRUE(readTable(TAVELO_TEST_DATA "/shell/multi_run_blocks.txt", "block", fixture));
    ASSERT_TRUE(readTable(TAVELO_TEST_DATA "/shell/multi_run_average.txt", "average", reference));
    ASSERT_EQ(fixture.rows.size(), static_cast<size_t>(kBlocks));
    ASSERT_EQ(reference.rows.size(), static_cast<size_t>(kBlocks));
    // The averaging's step is the run's block: the period of the sweep.
    EXPECT_EQ(fixture.L, L);
    EXPECT_EQ(reference.L, L);
    EXPECT_EQ(reference.tau, 1.0);
    // The run made the fixture's blocks again, and they differ from block to block, so that an
    // average is something else than the last block.
    double spread = 0;
    for (int b = 0; b < kBlocks; ++b)
        for (size_t i = 0; i < freq.size(); ++i) {
            EXPECT_NEAR(shownBlocks[static_cast<size_t>(b)][i], fixture.rows[static_cast<size_t>(b)][i], 1e-3)
                << "block " << b << " at " << freq[i] << " Hz";
            if (b > 0)
                spread = std::max(spread, std::fabs(fixture.rows[static_cast<size_t>(b)][i] - fixture.rows[0][i]));
        }
    EXPECT_GT(spread, 0.5);
    // After every block the averaged window shows the reference's average.
    for (int b = 0; b < kBlocks; ++b)
        for (size_t i = 0; i < freq.size(); ++i)
            EXPECT_NEAR(shownAverages[static_cast<size_t>(b)][i], reference.rows[static_cast<size_t>(b)][i], 0.01)
                << "block " << b << " at " << freq[i] << " Hz";
}

// The card's measured input gets nothing: its channel's response is all zeros.
class SilentChannelRunTest : public LoopbackShellTest {
protected:
    SilentChannelRunTest()
        : LoopbackShellTest({{"Delay1", "137"}, {"Gain1", "0"}, {"Source1", "1"},
                             {"Source2", "2"},  {"Delay2", "0"}, {"RealTime", "0"}})
    {
    }
    void TearDown() override
    {
        if (previous)
            CEngineHost::Install(previous);
        LoopbackShellTest::TearDown();
    }
    ReportingEngineHost host;
    CEngineHost* previous = nullptr;
};

constexpr const char* kOnlyZeros =
    "Error! The time data consists of only zeros and cannot be plotted.\nThis may be because the input volume is set "
    "to minimum. Try to increase the input volume if you are going to redo the measurement.";

size_t countZeroBoxes(const std::vector<MessageBoxRequest>& asked)
{
    return static_cast<size_t>(
        std::count_if(asked.begin(), asked.end(), [](const MessageBoxRequest& r) { return r.text.str() == kOnlyZeros; }));
}

// While the updates of a "Multi" run come, a silent channel is not complained about (a box per
// update would stop the run); plotted once the run is over, it is.
TEST_F(SilentChannelRunTest, ASilentChannelIsReportedOnlyOnceTheRunIsOver)
{
    ASSERT_TRUE(start());
    chooseMultiSweep(frame()->GetMeasSheet()->Values());
    int updates = 0;
    size_t boxesDuringRun = 0;
    host.onNewBlock = [&] {
        ++updates;
        boxesDuringRun = countZeroBoxes(prompts.asked());
        if (updates == 3)
            frame()->PostMessage(WM_COMMAND, 32801, 0);   // Measurement > Stop
    };
    previous = CEngineHost::Install(&host);
    const bool ended = measureUntil([&] { return updates >= 3; });
    CEngineHost::Install(previous);
    previous = nullptr;
    ASSERT_TRUE(ended) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_GE(updates, 3);
    const CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    ASSERT_EQ(peakIndex(samples(*m, 0)), 0u);
    ASSERT_EQ(samples(*m, 0)[0], 0.0) << "the measured channel is not silent";
    EXPECT_EQ(boxesDuringRun, 0u);

    // The user plots it again now: the box comes, once.
    prompts.clear();
    ASSERT_EQ(view()->GetActivePlotChannel(), CChannelRef(document()->GetCurrentMeasurement(), 0));
    view()->ReplotActivePlot(false);
    EXPECT_EQ(countZeroBoxes(prompts.asked()), 1u);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
