// A user gives the virtual loopback card a response made by another program ("ResponseFile1" in
// the profile section "VirtualSoundCard"); F2 in the plot window measures it back at the level
// it was written with. A file that cannot be used is reported when the program starts, and the
// program measures on without it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "framework/CMDIChildWnd.h"
#include "platform/AppFolders.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveDevices.h"
#include "setups/CMeasSequencer.h"
#include "engine/ui/CMeasurementDialog.h"
#include "setups/CMeasSheet.h"
#include "ShellFixture.h"

namespace {

std::vector<double> samples(const CMeasurement& m, int channel)
{
    const auto& d = m.GetData(channel);
    std::vector<double> out(static_cast<size_t>(d.numel()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = d(static_cast<int>(i) + 1);
    return out;
}

size_t peakIndex(const std::vector<double>& v)
{
    return static_cast<size_t>(
        std::max_element(v.begin(), v.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }) - v.begin());
}

class LoopbackResponseFileTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        WaveDevices::UseLoopbackOnly(true);
        CExcitationSpectra::Instance().Release();
        // Input 1: the left output through the response file, no extra delay; input 2: the
        // left output looped back unchanged, the reference of the played level.
        ProfileStore& profile = ProfileStore::instance();
        profile.WriteProfileInt("VirtualSoundCard", "Delay", 0);
        profile.WriteProfileInt("VirtualSoundCard", "Source1", 1);
        profile.WriteProfileInt("VirtualSoundCard", "Source2", 1);
        profile.WriteProfileInt("VirtualSoundCard", "RealTime", 0);
        realDocument = true;
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        LoopbackCard::Instance().ResetConfig();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CExcitationSpectra::Instance().Release();
        WaveDevices::UseLoopbackOnly(false);
    }

    CTaveloDoc* document() const
    {
        CMDIChildWnd* child = frame()->MDIGetActive();
        return child ? dynamic_cast<CTaveloDoc*>(child->GetActiveDocument()) : nullptr;
    }

    // Two channels of MLS (order 12, 4 averages) at 48 kHz, then F2 and the event loop until
    // the response has been handed over; the two measured channels.
    bool measure(std::vector<double>& response, std::vector<double>& reference)
    {
        MeasSheetValues& v = frame()->GetMeasSheet()->Values();
        v.mode = 2;
        v.channelIndex = 1;
        v.general.stimulusType = 2;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.mls.order = "12";
        v.mls.averages = "4";
        v.mls.preSends = "1";
        CTaveloDoc* doc = document();
        if (!doc || !frame()->TranslateAccelerator("F2"))
            return false;
        const bool ended = tavelo_test::spinUntil(
            [&] {
                return !CMeasurementEngine::Instance().abortText.IsEmpty() ||
                       (!frame()->GetRunWindow()->IsRunActive() && CMeasSequencer::GetTargetDocument() == nullptr &&
                        doc->GetCurrentMeasurement()->GetChannelCount() > 0);
            },
            30000);
        if (!ended || !CMeasurementEngine::Instance().abortText.IsEmpty())
            return false;
        const CMeasurement* m = doc->GetCurrentMeasurement();
        if (m->GetChannelCount() != 2)
            return false;
        response = samples(*m, 0);
        reference = samples(*m, 1);
        return true;
    }
};

}  // namespace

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
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text.str(), "The virtual sound card cannot use ResponseFile1 \"" + file +
                                                 "\": the file does not exist. Input 1 goes on without it.");
    EXPECT_EQ(prompts.asked()[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    std::vector<double> h;
    std::vector<double> ref;
    ASSERT_TRUE(measure(h, ref)) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(peakIndex(h), 0u);
    EXPECT_NEAR(h[0] / ref[0], 0.5, 1e-3);
}
