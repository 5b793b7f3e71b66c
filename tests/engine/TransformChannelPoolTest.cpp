// Many channels' end-of-run transforms on a few threads: the responses, records, messages and
// failures are those of one thread, bit for bit and in order, and no thread outlives the call.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "EngineFixture.h"
#include "FakeEngineHost.h"
#include "dsp/CFFTEngine.h"
#include "engine/CEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "mlib/ThreadCount.h"

namespace {
namespace TAVELO_UNITY_ID {

struct Threads {
    explicit Threads(int n) { SetTransformChannelThreads(n); }
    ~Threads() { SetTransformChannelThreads(0); }
};

// What a transform handed over and asked.
struct Outcome {
    int result = -1;
    std::vector<std::vector<float>> channels;
    std::vector<std::string> asked;
    int handOvers = 0;
};

enum class Kind { Mls, Sweep, SweepDeEmphasised, MlsBrokenTaps, MissingChannel };

class TransformChannelPool : public EngineFixture {
protected:
    TransformChannelPool() { CExcitationSpectra::Instance().Release(); }
    ~TransformChannelPool() override { CExcitationSpectra::Instance().Release(); }

    // Eight channels, each a noisy decay of its own starting at its own sample, recorded over
    // the excitation's period by circular convolution; the channels detect their own starts.
    void prepare(Kind kind)
    {
        engine().Reset();
        settings() = CMeasurementSettings();
        const bool mls = kind == Kind::Mls || kind == Kind::MlsBrokenTaps;
        settings().signalType = settings().excitationType = mls ? 1 : 0;
        settings().mlsOrderText = "12";
        settings().mlsAveragesText = "2";
        settings().sweepSequenceLength = 4096;
        settings().sweepDuration = 4096 / 48000.0;
        settings().sweepAveragesText = "2";
        settings().deconvolveAtEnd = true;
        settings().highPassNoiseFilter = kind == Kind::Sweep;
        settings().deEmphasisOn = kind == Kind::SweepDeEmphasised;
        settings().emphasisType = 3;
        settings().channelCount = 8;
        settings().loopbackSync = false;
        settings().synchronisedCard = false;
        ASSERT_EQ(InitMeasurement(nullptr, engine()), 1);
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
        if (!mls) {
            ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
        }
        const std::vector<int>& x = engine().excitation;
        const size_t n = x.size();
        std::mt19937 rng(11);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int c = 0; c < 8; ++c) {
            std::vector<double> h(300);
            for (size_t i = 0; i < h.size(); ++i)
                h[i] = (i < static_cast<size_t>(5 + 7 * c) ? 0.0 : noise(rng) * std::exp(-static_cast<double>(i) / 40.0));
            auto& avg = engine().averaging[static_cast<size_t>(c % 2)][static_cast<size_t>(2 * (c / 2))];
            ASSERT_EQ(avg.size(), n);
            std::fill(avg.begin(), avg.end(), 0.0);
            for (size_t k = 0; k < h.size(); ++k)
                for (size_t i = 0; i < n; ++i)
                    avg[(i + k) % n] += 2.0 * h[k] * x[i];
        }
        if (kind == Kind::MlsBrokenTaps)
            engine().mainTaps.count = 0;   // every channel's transform fails with its messages
        if (kind == Kind::MissingChannel)
            engine().averaging[1][4].resize(10);   // channel 5 is lost: the transform stops there
    }

    Outcome transform(Kind kind, int threads)
    {
        prepare(kind);
        prompts.clear();
        FakeEngineHost host;
        const Threads t(threads);
        Outcome o;
        o.result = TransformChannel(nullptr, 0);
        o.channels = host.channels;
        o.asked = texts();
        o.handOvers = host.handOvers;
        return o;
    }
};

TEST_F(TransformChannelPool, ResultsAndMessagesAreThoseOfOneThread)
{
    // A length's measured plan (one for each array alignment) replaces its first, estimated one
    // a moment later: one thread and the pool are compared on the same (measured) plans.
    for (Kind kind : {Kind::Sweep, Kind::SweepDeEmphasised})
        for (int threads : {1, 4, 0})
            transform(kind, threads);
    CEngineHost::Current().FFT().WaitForMeasuredPlans();
    const int before = threadCount();
    const struct {
        const char* name;
        Kind kind;
        int result;
    } cases[] = {
        {"MLS", Kind::Mls, 1},
        {"sweep, high-pass filtered", Kind::Sweep, 1},
        {"sweep, de-emphasised", Kind::SweepDeEmphasised, 1},
        {"MLS with unusable taps: two messages per channel", Kind::MlsBrokenTaps, 1},
        {"channel 5 missing: stops there", Kind::MissingChannel, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Outcome one = transform(k.kind, 1);
        ASSERT_EQ(one.result, k.result);
        if (k.result == 1) {
            ASSERT_EQ(one.channels.size(), 8u);
            EXPECT_EQ(one.handOvers, 1);
        }
        for (int threads : {4, 0}) {
            SCOPED_TRACE(threads);
            const Outcome pooled = transform(k.kind, threads);
            EXPECT_EQ(pooled.result, one.result);
            EXPECT_EQ(pooled.handOvers, one.handOvers);
            EXPECT_EQ(pooled.asked, one.asked);
            ASSERT_EQ(pooled.channels.size(), one.channels.size());
            for (size_t c = 0; c < one.channels.size(); ++c)
                EXPECT_TRUE(pooled.channels[c] == one.channels[c]) << "channel " << c;
        }
        // No worker is left behind (the engine's own plan measuring may end meanwhile).
        EXPECT_LE(threadCount(), before);
    }
    // The failing cases asked what one thread asks: 16 messages, and one.
    EXPECT_EQ(transform(Kind::MlsBrokenTaps, 4).asked.size(), 16u);
    const Outcome missing = transform(Kind::MissingChannel, 4);
    ASSERT_EQ(missing.asked.size(), 1u);
    EXPECT_NE(missing.asked[0].find("Ch:5"), std::string::npos);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
