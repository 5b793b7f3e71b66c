// Runs through the virtual loopback card: the playback stream of the sync-search path (laid
// out here as the playback layout does) goes out through the card and comes back through its
// simulated system; the recording handler, the averaging and the transform make the responses.
// Gaps and underruns the card injects abort the run.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "LoopbackCardRun.h"
#include "Resonance.h"
#include "RunHost.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "platform/LoopbackCard.h"

namespace {
namespace TAVELO_UNITY_ID {

// The constructor sets the engine up for a short MLS on two channels, synced through the loopback
// card with its fast clock. It releases the excitation spectra, and the destructor releases them
// again, so no test starts with spectra another test prepared.
class LoopbackRunTest : public EngineFixture {
protected:
    LoopbackRunTest()
    {
        useShortMls();
        settings().channelCount = 2;
        useLoopbackSync();
        config.fastClock = true;
        CExcitationSpectra::Instance().Release();
    }
    ~LoopbackRunTest() override
    {
        // Faults, channel sources and responses set on the card singleton would otherwise carry
        // over into the next test.
        LoopbackCard::Instance().ResetConfig();
        CExcitationSpectra::Instance().Release();
    }

    // Plays the run through the card until it finishes or aborts; the responses / excitation
    // peak of the finished run.
    std::vector<std::vector<double>> run()
    {
        EXPECT_EQ(InitMeasurement(nullptr, engine()), 1);
        EXPECT_EQ(GenerateExcitation(nullptr), 0);
        // The spectra are prepared only for signal types other than 1; a run of type 1 goes to
        // playback without them.
        if (engine().signalType != 1) {
            EXPECT_TRUE(CExcitationSpectra::Instance().Prepare());
        }
        engine().engineHalted = false;
        EXPECT_TRUE(loopbackrun::PlayThroughLoopbackCard(config, host));
        // An aborted run has no finished post and yields an empty result, so the fault test can
        // call run() and ignore what it returns.
        if (host.finishedPosts == 0)
            return {};
        EXPECT_EQ(TransformChannel(nullptr, ComputeTransformShift()), 1);
        std::vector<std::vector<double>> result;
        for (const auto& ch : host.channels) {
            result.emplace_back(ch.size());
            // Each sample is divided by the excitation's positive peak, so a system that passes
            // the signal unchanged comes back as 1.0 at the origin, which the loop-back channel
            // checks.
            for (size_t i = 0; i < ch.size(); ++i)
                result.back()[i] = ch[i] / engine().positivePeak;
        }
        return result;
    }

    // The config describes the card's channels and injected faults; the host collects the posts,
    // the per-channel responses and the stored records.
    LoopbackConfig config;
    RunHost host;
};

TEST_F(LoopbackRunTest, MlsRunThroughTheCardGivesTheSystemsResponse)
{
    // Channel 0's system is 20 zero taps followed by the resonance, so its response must peak at
    // index 20; the tolerance is relative to the 0.02 given to the resonance.
    const auto h = resonance(0, 256, 0.02);
    config.channels[0].source = 0;
    config.channels[0].response.assign(20, 0.0);
    config.channels[0].response.insert(config.channels[0].response.end(), h.begin(), h.end());
    config.channels[1].source = 1;   // the loop-back
    const auto r = run();
    ASSERT_EQ(host.finishedPosts, 1);
    ASSERT_EQ(r.size(), 2u);
    const auto& want = config.channels[0].response;
    double worst = 0.0;
    for (size_t i = 0; i < r[0].size(); ++i)
        worst = std::max(worst, std::fabs(r[0][i] - (i < want.size() ? want[i] : 0.0)));
    EXPECT_LT(worst, 1e-3 * 0.02);
    const long peak = std::max_element(r[0].begin(), r[0].end()) - r[0].begin();
    EXPECT_EQ(peak, 20);
    // The loop-back channel is the unit response at the origin.
    EXPECT_NEAR(r[1][0], 1.0, 1e-3);
}

TEST_F(LoopbackRunTest, MlsRunsOfManyChannelsThroughTheCard)
{
    struct Case {
        int order;
        int channels;
        int taps;
    };
    for (const Case k : {Case{12, 24, 256}, Case{16, 2, 256}, Case{20, 1, 64}}) {
        SCOPED_TRACE(k.order);
        settings().mlsOrderText = CString::Formatted("%d", k.order);
        settings().channelCount = k.channels;
        host.finishedPosts = host.abortPosts = 0;
        config.channels = {};
        const auto h = resonance(0, k.taps, 0.02);
        // Each card device has two inputs, rounded up: 24 channels take 12 devices, and 1 channel
        // takes one device whose right input is the loop-back.
        const int devices = (k.channels + 1) / 2;
        for (int c = 0; c < 2 * devices; ++c) {
            LoopbackChannel& ch = config.channels[static_cast<size_t>(c)];
            if (c == 2 * devices - 1) {
                ch.source = 1;   // the last device's right input is the loop-back
                continue;
            }
            ch.source = 0;
            // Channel c is delayed by 20 + c zeros, so a response delivered on the wrong channel
            // shows as a misplaced peak.
            ch.response.assign(static_cast<size_t>(20 + c), 0.0);
            ch.response.insert(ch.response.end(), h.begin(), h.end());
        }
        const auto r = run();
        ASSERT_EQ(host.finishedPosts, 1) << engine().abortText.str();
        ASSERT_EQ(r.size(), static_cast<size_t>(k.channels));
        // The loop-back input is skipped: with 24 channels only channels 0 to 22 are compared.
        for (int c = 0; c < k.channels && c < 2 * devices - 1; ++c) {
            const auto& want = config.channels[static_cast<size_t>(c)].response;
            double worst = 0.0, er = 0.0, eh = 0.0;
            for (size_t i = 0; i < r[static_cast<size_t>(c)].size(); ++i) {
                const double w = i < want.size() ? want[i] : 0.0;
                const double g = r[static_cast<size_t>(c)][i];
                worst = std::max(worst, std::fabs(g - w));
                er += g * g;
                eh += w * w;
            }
            EXPECT_LT(worst, 1e-3 * 0.02) << "channel " << c;
            // The response energy must match the system's energy within 0.01 dB.
            EXPECT_NEAR(10.0 * std::log10(er / eh), 0.0, 0.01) << "channel " << c;
            const auto& rc = r[static_cast<size_t>(c)];
            EXPECT_EQ(std::max_element(rc.begin(), rc.end()) - rc.begin(), 20 + c) << "channel " << c;
        }
        // The record stores the sequence length 2^order - 1, for example 4095 for order 12.
        EXPECT_EQ(host.records[0].sequenceOrder, (1 << k.order) - 1);
        EXPECT_EQ(host.records[0].averages, 4);
        EXPECT_EQ(host.records[0].GetMeasurementMode().str(), "MLS");
    }
}

TEST_F(LoopbackRunTest, CardFaultsAbortWithTheGapsText)
{
    struct Case {
        const char* name;
        LoopbackFault::Kind kind;
        int device;
    };
    const Case cases[] = {
        {"reported gap", LoopbackFault::Kind::Gap, 0},
        {"silent gap", LoopbackFault::Kind::SilentGap, 0},
        {"underrun", LoopbackFault::Kind::Underrun, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host.finishedPosts = host.abortPosts = 0;
        // Retry is cleared first, so the check below proves that the abort set it.
        engine().retry = false;
        LoopbackFault fault;
        fault.kind = k.kind;
        fault.device = k.device;
        // Each fault starts at frame 80000 and lasts 100 frames; device -1 is used for the
        // underrun case.
        fault.frame = 80000;
        fault.frames = 100;
        config.faults = {fault};
        run();
        EXPECT_EQ(host.finishedPosts, 0);
        EXPECT_EQ(host.abortPosts, 1);
        EXPECT_TRUE(engine().retry);
        // Calling rfind with position 0 and getting 0 checks that the text starts with the
        // message.
        EXPECT_EQ(engine().abortText.str().rfind("There was an error during measurement.", 0), 0u);
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
