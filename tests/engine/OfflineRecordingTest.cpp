// A recording made elsewhere, handed to the engine as the averaged period of a finished run:
// whatever the settings say about averaging during the run, the loop-back reference and the
// channel count, the transform deconvolves the one recorded channel with the excitation into the
// system's response, at the amplitude a run gives, and the views are told.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "FakeEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/OfflineRecording.h"
#include "engine/TransformChannel.h"

namespace {
namespace TAVELO_UNITY_ID {

class OfflineRecordingTest : public EngineFixture {
protected:
    OfflineRecordingTest() { CExcitationSpectra::Instance().Release(); }
    ~OfflineRecordingTest() override { CExcitationSpectra::Instance().Release(); }
    FakeEngineHost host;
};

TEST_F(OfflineRecordingTest, TheAveragedPeriodBecomesTheSystemsResponse)
{
    struct Case {
        const char* name;
        int signal;             // 0 sweep, 1 MLS
        const char* averages;
        bool loopbackReference;
        bool deconvolveAtEnd;
        int channels;
    };
    const Case cases[] = {
        {"sweep, one average", 0, "1", false, true, 1},
        {"sweep, four averages, per-period deconvolution, loop-back reference, two channels", 0, "4", true, false, 2},
        {"MLS, four averages, two channels", 1, "4", false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().Reset();
        settings() = CMeasurementSettings();
        settings().loopbackSync = true;   // no start detection: the response keeps its delay
        settings().signalType = settings().excitationType = c.signal;
        settings().sweepSequenceLength = 16384;
        settings().sweepDuration = 16384 / 48000.0;
        settings().sweepAveragesText = c.averages;
        settings().mlsOrderText = "14";
        settings().mlsAveragesText = c.averages;
        settings().mlsPreSendsText = "1";
        settings().usesLoopbackReference = c.loopbackReference;
        settings().deconvolveAtEnd = c.deconvolveAtEnd;
        settings().channelCount = c.channels;
        host.channels.clear();
        host.hints.clear();
        host.finished = 0;

        ASSERT_EQ(InitMeasurement(nullptr, engine()), 1);
        PrepareRecordedRun(engine());
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
        if (c.signal != 1) {
            ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
        }
        // The period as the document averages a recording of 0.5 at 137 samples: the mean.
        const std::vector<int>& x = engine().excitation;
        const size_t n = x.size();
        std::vector<double> period(n);
        for (size_t i = 0; i < n; ++i)
            period[(i + 137) % n] = 0.5 * x[i];
        ASSERT_TRUE(LoadRecordedPeriod(engine(), period));
        ASSERT_EQ(TransformChannel(nullptr, 0), 1);

        ASSERT_EQ(host.channels.size(), 1u);
        const std::vector<float>& h = host.channels[0];
        ASSERT_GT(h.size(), 137u);
        // A sweep's amplitude is the one it was generated with, an MLS's its peak.
        const double amplitude = c.signal == 1 ? engine().positivePeak : engine().excitationAmplitude;
        // The transform takes the recording's mean off, so the response lacks the system's mean.
        double error = 0.0;
        for (size_t i = 0; i < h.size(); ++i) {
            const double want = (i == 137 ? 0.5 : 0.0) - 0.5 / static_cast<double>(n);
            error += (h[i] / amplitude - want) * (h[i] / amplitude - want);
        }
        EXPECT_LT(10.0 * std::log10(error / 0.25), -60.0) << "peak " << h[137] / amplitude;
        EXPECT_EQ(host.hints, (std::vector<int>{2, 13}));
        EXPECT_EQ(host.finished, 0);
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
