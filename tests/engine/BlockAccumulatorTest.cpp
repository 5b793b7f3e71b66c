// Cutting recorded blocks into periods and averaging them: blocks of any size across period
// boundaries, several devices delivering in turn, the end of the averages, the block levels,
// and Multi mode's updates under its real-time check with a scripted clock.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "FakeEngineHost.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"

namespace {
namespace TAVELO_UNITY_ID {

class BlockAccumulatorTest : public EngineFixture {
protected:
    BlockAccumulatorTest()
    {
        settings().signalType = settings().excitationType = 1;
        settings().mlsOrderText = "10";
        settings().mlsAveragesText = "3";
        settings().loopbackSync = true;
        CExcitationSpectra::Instance().Release();
    }
    ~BlockAccumulatorTest() override { CExcitationSpectra::Instance().Release(); }

    void start()
    {
        ASSERT_EQ(InitMeasurement(nullptr, engine()), 1);
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
        acc().ResetRun();
    }
    static CBlockAccumulator& acc() { return CBlockAccumulator::Instance(); }

    // A stream whose sample i of channel c is distinct for every period: c * 1000 + i % L + the
    // period number (so an average of overwritten periods shows).
    static int sample(int c, long long i, int L) { return c * 1000 + static_cast<int>(i % L) + static_cast<int>(i / L) * 7; }

    // Feeds `total` samples to each device in turn, `block` samples at a time.
    void feed(long long total, int block, std::vector<int>* results = nullptr)
    {
        const int L = engine().sequenceLength;
        for (long long pos = 0; pos < total; pos += block) {
            const int n = static_cast<int>(std::min<long long>(block, total - pos));
            for (int d = 0; d < engine().deviceCount; ++d) {
                std::vector<int> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    a[static_cast<size_t>(i)] = sample(2 * d, pos + i, L);
                    b[static_cast<size_t>(i)] = sample(2 * d + 1, pos + i, L);
                }
                const int r = acc().ProcessRecordedBlock(a.data(), b.data(), n, d, 0);
                if (results)
                    results->push_back(r);
            }
        }
    }

    FakeEngineHost host;
};

TEST_F(BlockAccumulatorTest, SeveralDevicesAverageEveryPeriodWhateverTheBlockSize)
{
    settings().channelCount = 4;
    settings().deconvolveAtEnd = true;   // raw periods
    for (int block : {100, 1023, 1500, 4096}) {
        SCOPED_TRACE(block);
        start();
        const int L = engine().sequenceLength;
        std::vector<int> results;
        feed(3LL * L, block, &results);
        EXPECT_EQ(results.back(), 5);
        for (int c = 0; c < 4; ++c) {
            const auto& avg = engine().averaging[static_cast<size_t>(c % 2)][static_cast<size_t>(2 * (c / 2))];
            for (int i : {0, 1, L / 2, L - 1})
                EXPECT_DOUBLE_EQ(avg[static_cast<size_t>(i)], 3.0 * (c * 1000 + i) + 7.0 * (0 + 1 + 2))
                    << "channel " << c << " sample " << i;
        }
        EXPECT_EQ(acc().CompletedPeriods(1, 1), 3);
    }
}

TEST_F(BlockAccumulatorTest, BlockEndingOnAPeriodBoundaryLeavesNothingOver)
{
    settings().deconvolveAtEnd = true;
    start();
    const int L = engine().sequenceLength;
    std::vector<int> results;
    feed(L, L, &results);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(acc().CompletedPeriods(0), 1);
    feed(2LL * L, L, &results);
    EXPECT_EQ(results.back(), 5);
}

TEST_F(BlockAccumulatorTest, LevelsAndClipping)
{
    settings().deconvolveAtEnd = true;
    settings().channelCount = 2;
    start();
    const int fs = engine().inputFullScale;
    std::vector<int> a(10, 0), b(10, 0);
    a[3] = fs;
    EXPECT_TRUE(acc().ReportBlockLevels(fs, 0.0, 2, 0));
    EXPECT_EQ(host.status[0], "Max level reached in ch. 1, avg.: 2");
    EXPECT_EQ(host.status[3], "No. 2");
    EXPECT_FLOAT_EQ(engine().maxLevels[0][0], 0.0f);
    EXPECT_FLOAT_EQ(engine().maxLevels[0][1], -300.0f);   // -400 does not raise the -300 start
    EXPECT_EQ(engine().clipCounters[0][0], 2);
    acc().ReportBlockLevels(fs, fs, 3, 0);
    EXPECT_EQ(host.status[0], "Max level reached in ch.1/ch.2, avg.: 3");
    EXPECT_EQ(engine().clipCounters[0][0], 2);   // the first clipping period stays
}

TEST_F(BlockAccumulatorTest, MultiUpdatesEveryPeriodUntilTheClockFallsBehind)
{
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 4096;
    settings().sweepDuration = 4096 / 48000.0;
    settings().multiMode = true;
    settings().deconvolveAtEnd = false;   // every period divided as it comes
    settings().channelCount = 3;
    start();
    ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
    const int L = engine().sequenceLength;
    const double period = L / 48000.0;
    // Each reading of the clock advances half a period: an update is measured from the clock's
    // restart after the previous one, so every update takes half a period and keeps pace.
    host.tick = period * 0.5;
    feed(12LL * L, L);
    EXPECT_EQ(host.hints.size(), 24u);
    EXPECT_EQ(std::vector<int>(host.hints.begin(), host.hints.begin() + 4), (std::vector<int>{2, 13, 2, 13}));
    EXPECT_EQ(host.finished, 0);
    EXPECT_EQ(host.cancels, 0);
    ASSERT_EQ(host.channels.size(), 3u);
    EXPECT_EQ(host.records[0].averages, 1);

    // Two periods an update: the first nine updates pass whatever they take, the tenth finds the
    // mean of ten (one period for the first, then two each) above 1.1 periods and cancels.
    start();
    host.hints.clear();
    host.tick = 2.0 * period;
    std::vector<int> results;
    feed(9LL * L, L, &results);
    EXPECT_EQ(host.cancels, 0);
    EXPECT_EQ(host.hints.size(), 18u);
    results.clear();
    feed(1LL * L, L, &results);
    EXPECT_EQ(host.cancels, 1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], 1);
    EXPECT_TRUE(acc().IsStopped());
    EXPECT_EQ(prompts.asked().back().text.str().rfind("Cannot process the measurement quickly enough.", 0), 0u);
    // Blocks arriving while the box shows are ignored.
    const size_t before = host.hints.size();
    feed(2LL * L, L);
    EXPECT_EQ(host.hints.size(), before);
}

// The levels window as the automatic volume sees it: answers from a script, the levels it was
// given kept.
class VolumeHost : public FakeEngineHost {
public:
    bool AutoVolumeStep(double level, int channel, CString& advice) override
    {
        asked.push_back({level, channel});
        const size_t i = asked.size() - 1;
        if (i < adviceTexts.size() && !adviceTexts[i].empty())
            advice = adviceTexts[i].c_str();
        return i < answers.size() && answers[i];
    }
    void ShowWaitCursor(bool wait) override { waitCursor = wait; }
    std::vector<std::pair<double, int>> asked;
    std::vector<bool> answers;
    std::vector<std::string> adviceTexts;
    bool waitCursor = true;
};

class AutomaticVolumeTest : public EngineFixture {
protected:
    AutomaticVolumeTest()
    {
        engine().inputFullScale = 32767;
        engine().deviceCount = 1;
        CBlockAccumulator::Instance().ResetRun();
    }
    ~AutomaticVolumeTest() override
    {
        engine().autoInputVolume = engine().autoOutputVolume = false;
        engine().levelTest = engine().pendingSecondPhase = false;
        engine().gainStepSecondPhase = engine().autoVolumeSecondPhase = false;
        engine().twoChannelDevices = false;
    }
    // Reports blocks of the peak until the accumulator stops the run or `limit` reports.
    int reportUntilStopped(double peak1, double peak2, int limit)
    {
        for (int i = 0; i < limit; ++i)
            if (!CBlockAccumulator::Instance().ReportBlockLevels(peak1, peak2, 1, 0))
                return i + 1;
        return -1;
    }
    VolumeHost host;
};

TEST_F(AutomaticVolumeTest, TheVolumeStepsOnEverySecondReportAndTheEndStopsTheRun)
{
    // Without an automatic volume the window is never asked.
    EXPECT_EQ(reportUntilStopped(16384.0, 0.0, 6), -1);
    EXPECT_TRUE(host.asked.empty());

    engine().autoInputVolume = true;
    engine().levelTest = true;
    host.answers = {true, true, false};
    host.adviceTexts = {"", "", "Warning. Was not able to get optimal input signal.\n (40.0 dB below max)"};
    // Three steps on reports 2, 4 and 6; the third ends the run.
    EXPECT_EQ(reportUntilStopped(16384.0, 0.0, 20), 6);
    ASSERT_EQ(host.asked.size(), 3u);
    // Half of full scale: -6.02 dBFS, channel 1.
    EXPECT_NEAR(host.asked[0].first, 20 * std::log10(16384.0 / 32767.0), 1e-9);
    EXPECT_EQ(host.asked[0].second, 0);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.status[0], "Finished setting automatic input volume");
    EXPECT_FALSE(host.waitCursor);
    EXPECT_EQ(texts(), std::vector<std::string>{host.adviceTexts[2]});
    // The modes are over: the next run is an ordinary one, and the stopped run ignores blocks.
    EXPECT_FALSE(engine().AutoVolume());
    EXPECT_FALSE(engine().levelTest);
    EXPECT_TRUE(CBlockAccumulator::Instance().IsStopped());
}

TEST_F(AutomaticVolumeTest, TwoChannelsAreSteppedTogetherAndTheirAdviceJoined)
{
    engine().autoInputVolume = true;
    engine().twoChannelDevices = true;
    host.answers = {false, false};
    host.adviceTexts = {"first", "second"};
    EXPECT_EQ(reportUntilStopped(32767.0, 3276.7, 10), 2);
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0].second, 0);
    EXPECT_EQ(host.asked[1].second, 1);
    EXPECT_NEAR(host.asked[1].first, -20.0, 1e-9);
    EXPECT_EQ(texts(), std::vector<std::string>{"first\n\nsecond"});
}

TEST_F(AutomaticVolumeTest, AFinishedFirstPhaseTurnsTheRunIntoTheGainStepSearch)
{
    for (const bool outputFirst : {true, false}) {
        SCOPED_TRACE(outputFirst);
        CBlockAccumulator::Instance().ResetRun();
        host.asked.clear();
        host.cancels = 0;
        engine().autoOutputVolume = outputFirst;
        engine().autoInputVolume = !outputFirst;
        engine().pendingSecondPhase = true;
        engine().gainStepSecondPhase = false;
        host.answers = {false};
        EXPECT_EQ(reportUntilStopped(16384.0, 0.0, 10), -1);
        // The run goes on: the search takes over and the volume is not asked again.
        EXPECT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(host.cancels, 0);
        EXPECT_TRUE(engine().gainStepSecondPhase);
        EXPECT_FALSE(engine().pendingSecondPhase);
        // The output volume's second phase searches the input's steps.
        EXPECT_EQ(engine().autoVolumeSecondPhase, outputFirst);
        EXPECT_TRUE(texts().empty());
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
