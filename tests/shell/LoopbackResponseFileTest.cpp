// A user gives the virtual loopback card a response made by another program ("ResponseFile1" in
// the profile section "VirtualSoundCard"); F2 in the plot window measures it back at the level
// it was written with. A file that cannot be used is reported when the program starts, and the
// program measures on without it.
#include <string>
#include <vector>

#include "core/CMeasurement.h"
#include "engine/CMeasurementEngine.h"
#include "platform/AppFolders.h"
#include "LoopbackFixture.h"

namespace {
namespace TAVELO_UNITY_ID {

class LoopbackResponseFileTest : public LoopbackShellTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Input 1: the left output through the response file, no extra delay; input 2: the left
    // output looped back unchanged, the reference of the played level.
    LoopbackResponseFileTest()
        : LoopbackShellTest({{"Delay", "0"}, {"Source1", "1"}, {"Source2", "1"}, {"RealTime", "0"}})
    {
    }

    // Two channels of MLS (order 12, 4 averages) at 48 kHz, then F2 and the event loop until
    // the response has been handed over; the two measured channels.
    bool measure(std::vector<double>& response, std::vector<double>& reference)
    {
        chooseMls();
        if (!LoopbackShellTest::measure() || !CMeasurementEngine::Instance().abortText.IsEmpty())
            return false;
        const CMeasurement* m = document()->GetCurrentMeasurement();
        if (m->GetChannelCount() != 2)
            return false;
        response = samples(*m, 0);
        reference = samples(*m, 1);
        return true;
    }
};

// The file holds 0.125 at sample 10, 0.5 at sample 137 and -0.25 at sample 300 (full scale
// 1.0; tools/make_loopback_response_wavs.sh): the measured response, over the unchanged
// loop-back's peak, is that.
TEST_P(LoopbackResponseFileTest, F2MeasuresTheResponseFileAtItsWrittenLevel)
{
    const std::string file = std::string(TAVELO_TEST_DATA) + "/engine/" + GetParam();
    ProfileStore::instance().WriteProfileString("VirtualSoundCard", "ResponseFile1", file.c_str());
    ASSERT_TRUE(start());
    std::vector<double> h;
    std::vector<double> ref;
    ASSERT_TRUE(measure(h, ref)) << CMeasurementEngine::Instance().abortText.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_GT(h.size(), 300u);
    ASSERT_EQ(peakIndex(ref), 0u);
    const double unit = ref[0];
    ASSERT_GT(unit, 1000.0);
    EXPECT_EQ(peakIndex(h), 137u);
    EXPECT_NEAR(h[137] / unit, 0.5, 1e-3);
    EXPECT_NEAR(h[300] / unit, -0.25, 1e-3);
    EXPECT_NEAR(h[10] / unit, 0.125, 1e-3);
    EXPECT_NEAR(h[200] / unit, 0.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(SoxAndPython, LoopbackResponseFileTest,
                         ::testing::Values("loopback_response_f32_sox.wav", "loopback_response_s16_sox.wav",
                                           "loopback_response_f32_scipy.wav", "loopback_response_s16_pywave.wav"));

TEST_F(LoopbackResponseFileTest, AMissingResponseFileIsReportedAndTheInputMeasuresWithoutIt)
{
    const std::string file = AppFolders::dataDir() + "/nowhere/room.wav";
    ProfileStore::instance().WriteProfileString("VirtualSoundCard", "ResponseFile1", file.c_str());
    ProfileStore::instance().WriteProfileString("VirtualSoundCard", "Gain1", "0.5");
    ASSERT_TRUE(start());
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), "The virtual sound card cannot use ResponseFile1 \"" + file +
                                                 "\": the file does not exist. Input 1 goes on without it.");
    EXPECT_EQ(prompts.asked()[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    std::vector<double> h;
    std::vector<double> ref;
    ASSERT_TRUE(measure(h, ref)) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(peakIndex(h), 0u);
    EXPECT_NEAR(h[0] / ref[0], 0.5, 1e-3);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
