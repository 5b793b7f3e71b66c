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

}  // namespace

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
