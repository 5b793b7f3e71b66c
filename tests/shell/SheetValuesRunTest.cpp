// What the settings sheet and the current plot window set reaches the run: the Sweep page's
// length limit and low-frequency filter, "Ch 2 = Ch 2 - Ch 1", the window's speed of sound and
// time window, the saving defaults' title and comments, the Scope page's tone while the sheet is
// open, and the run state that keeps the channels as they are while a run is on.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "LoopbackFixture.h"
#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/InitMeasurement.h"
#include "platform/StoredPath.h"
#include "setups/CMeasSheet.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

// Both inputs hear the left output through the same delay and gain: two equal channels.
class SheetValuesRunTest : public LoopbackShellTest {
protected:
    SheetValuesRunTest()
        : LoopbackShellTest({{"Delay1", std::to_string(kCardDelay)}, {"Gain1", "0.5"}, {"Source1", "1"},
                             {"Delay2", std::to_string(kCardDelay)}, {"Gain2", "0.5"}, {"Source2", "1"},
                             {"RealTime", "0"}})
    {
    }

    MeasSheetValues& sheet() { return frame()->GetMeasSheet()->Values(); }

    // A one-second sweep at 48 kHz on two channels against the generator, as the Imp/Freq Res
    // page sets it, without the sheet popping up first.
    void chooseSweep()
    {
        MeasSheetValues& v = sheet();
        v.mode = 2;
        v.channelIndex = 1;
        v.general.stimulusType = 0;
        v.general.reference = 1;
        v.general.externalStimulus = 1;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.general.strTotalDuration = "1";
        v.general.strMaxRevTime = "0.5";
        v.sweep.sweepLenInSec = 1.0;
        v.sweep.resample = false;
        v.sweep.strAvgNo = "1";
        v.sweep.strPreSends = "1";
    }

    // The reference: "index value" lines after '#' comments.
    static std::map<int, double> reference(const char* name)
    {
        std::ifstream in(std::string(TAVELO_TEST_DATA "/shell/") + name);
        EXPECT_TRUE(in.good()) << name;
        std::map<int, double> values;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream is(line);
            int i = 0;
            double v = 0;
            is >> i >> v;
            values[i] = v;
        }
        return values;
    }

    static double peakOf(const std::vector<double>& h) { return std::fabs(h[peakIndex(h)]); }
};

// The Sweep page's "F&ilter out low freq. to avoid noise blow-up" (on as the page comes) and its
// length limit, the window's speed of sound and the saving defaults' title and comments: what
// the records of the run hold.
TEST_F(SheetValuesRunTest, SweepPageOptionsAndTheWindowsValuesShapeTheRecords)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseSweep();
    ASSERT_TRUE(sheet().sweep.filter) << "the filter is on as the page comes";
    sheet().sweep.filter = false;
    view()->m_settings.timeData[0].speedOfSoundInMeterPerSec = 340.0;
    // The title and the first two channels' comments in the saving defaults, as the user types them.
    script.on(CSavingDefaultsDlg::IDD)
        .set(CSavingDefaultsDlg::IDC_TITLE, "Room A")
        .set(CSavingDefaultsDlg::IDC_COMMENT1, "Front")
        .set(CSavingDefaultsDlg::IDC_COMMENT2, "Rear")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32789));
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_TRUE(measure());
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    const CMeasurement* unfilteredRun = document()->GetCurrentMeasurement();
    ASSERT_EQ(unfilteredRun->GetChannelCount(), 2);
    const std::vector<double> raw = samples(*unfilteredRun, 0);
    const CChannelInfo& r0 = unfilteredRun->GetChannelInfo(0);
    EXPECT_STREQ(r0.name, "Room A");
    EXPECT_STREQ(r0.comment, "Front");
    EXPECT_STREQ(unfilteredRun->GetChannelInfo(1).comment, "Rear");
    EXPECT_FLOAT_EQ(r0.speedOfSound, 340.0f);
    EXPECT_FALSE(r0.highPassNoiseFilter);
    const size_t d = peakIndex(raw);
    const double peak = peakOf(raw);

    // The same run with the filter: the unfiltered response through a 6th-order Butterworth
    // high-pass at the 16 Hz start frequency, forward and backward (reference made with scipy).
    sheet().sweep.filter = true;
    ASSERT_TRUE(measure());
    const CMeasurement* filteredRun = document()->GetCurrentMeasurement();
    ASSERT_NE(filteredRun, unfilteredRun);
    const std::vector<double> h = samples(*filteredRun, 0);
    EXPECT_TRUE(filteredRun->GetChannelInfo(0).highPassNoiseFilter);
    const std::map<int, double> ref = reference("highpass16_sosfiltfilt.txt");
    ASSERT_FALSE(ref.empty());
    ASSERT_EQ(h.size(), raw.size());
    double worst = 0;
    int worstAt = -1;
    for (const auto& [i, want] : ref) {
        const long long at = static_cast<long long>(d) + i;
        if (at < 0 || at >= static_cast<long long>(h.size()))
            continue;
        const double e = std::fabs(h[static_cast<size_t>(at)] - raw[d] * want);
        if (e > worst)
            worst = e, worstAt = i;
    }
    EXPECT_LT(worst, 1e-4 * peak) << "at " << worstAt << " from the peak";
    grabScreen("sweep-run-filtered.png");

    // "Limit length of measured impulse response" 0.5 s at 48 kHz.
    sheet().sweep.specifyImpLen = true;
    sheet().sweep.impResLenInSec = 0.5;
    ASSERT_TRUE(measure());
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelInfo(0).length, 24000);
    EXPECT_EQ(samples(*document()->GetCurrentMeasurement(), 0).size(), 24000u);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// "Ch 2 = Ch 2 - Ch 1" with two equal channels: channel 2 is what is left of their difference.
// The option corrects channel 2 by the microphones' two-position correction measurements; equal
// microphones (each file a unit impulse) leave it as it is.
TEST_F(SheetValuesRunTest, ChannelTwoMinusChannelOneCancelsEqualChannels)
{
    ASSERT_TRUE(start());
    const fs::path folder = fs::path(StoredPath::SetupsRoot()) / "Measurement System Correction";
    fs::create_directories(folder);
    for (int channel : {1, 2})
        for (int position : {1, 2}) {
            CChannelInfo record;
            record.length = 16;
            record.samplingFrequency = 48000.0f;
            std::vector<float> impulse(16, 0.0f);
            impulse[0] = 1.0f;
            const std::string name = "Mic1_ch" + std::to_string(channel) + "Pos" + std::to_string(position) + "_Fs48000.tvx";
            ASSERT_TRUE(CMeasFileIO::Instance().WriteFile((folder / name).string().c_str(), impulse.data(), &record, 1,
                                                          0, 0, false));
        }
    chooseSweep();
    sheet().general.computePressureGradient = true;
    // With the low-frequency filter (the default) the difference is filtered, not one channel.
    for (bool filter : {false, true}) {
        SCOPED_TRACE(filter ? "low-frequency filter on" : "low-frequency filter off");
        sheet().sweep.filter = filter;
        ASSERT_TRUE(measure());
        ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
        const CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_EQ(m->GetChannelCount(), 2);
        const double one = peakOf(samples(*m, 0));
        const double two = peakOf(samples(*m, 1));
        ASSERT_GT(one, 0.0);
        EXPECT_LT(20 * std::log10(two / one), -60.0) << two << " against " << one;
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// A run is on from its start to its end: the channels and sync stay as the run set them, and
// change again once it is over.
TEST_F(SheetValuesRunTest, ChannelsAndSyncStayWhileARunIsOn)
{
    ASSERT_TRUE(start());
    chooseSweep();
    EXPECT_TRUE(UpdateChannelsAndSync());
    bool refusedDuringRun = false, sawRun = false;
    CTaveloDoc* doc = document();
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    tavelo_test::spinUntil(
        [&] {
            if (CMeasSequencer::GetTargetDocument() != nullptr) {
                sawRun = true;
                refusedDuringRun = !UpdateChannelsAndSync();
            }
            return sawRun;
        },
        30000);
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(refusedDuringRun);
    ASSERT_TRUE(waitForRun(doc));
    EXPECT_FALSE(CMeasurementSettings::Current().measurementRunning);
    EXPECT_TRUE(UpdateChannelsAndSync());
}

// "Signal Generator Only" plays its sine on and on; a frequency typed into the open sheet is
// what plays a moment later.
TEST_F(SheetValuesRunTest, TheToneFollowsAFrequencyTypedInTheOpenSheet)
{
    ASSERT_TRUE(start());
    MeasSheetValues& v = sheet();
    v.mode = 0;
    v.scope.stimulusType = 0;
    v.scope.sineFreqInHz = "1000";
    v.scope.strCycleTime = "50";   // 2400 samples: a 20 Hz grid
    v.general.strFs = "48000";
    v.general.externalStimulus = 1;
    v.general.dontDisplayBeforeMeas = true;
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // The frequency of the period the engine plays, from its sign changes.
    const auto playing = [&] {
        const std::vector<int>& x = engine.excitation;
        const int L = engine.sequenceLength;
        if (L < 2 || static_cast<int>(x.size()) < L)
            return 0.0;
        int changes = 0;
        for (int i = 1; i < L; ++i)
            changes += (x[static_cast<size_t>(i - 1)] < 0) != (x[static_cast<size_t>(i)] < 0);
        return changes / 2.0 * 48000.0 / L;
    };
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] { return frame()->GetRunWindow()->IsRunActive() && std::fabs(playing() - 1000.0) < 25.0; }, 30000))
        << playing();

    ASSERT_TRUE(frame()->ExecuteCommand(33158));   // Measurement > Settings
    CMeasSheet* s = frame()->GetMeasSheet();
    ASSERT_TRUE(s->IsOpen());
    EXPECT_TRUE(CMeasurementSettings::Current().settingsWindowOpen);
    ASSERT_TRUE(s->SetActivePage(&s->m_pageScope));
    // The slider's scale is linear in 20 Hz steps up to 5 % of Nyquist (1200 Hz) and snaps
    // above it (2000 Hz would play as 1980 Hz): 800 Hz plays as typed.
    s->m_pageScope.GetDlgItem(CMeasSinusoid::IDC_SINE_FREQ)->SetWindowText("800");
    s->m_pageScope.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSinusoid::IDC_SINE_FREQ, EN_KILLFOCUS), 0);
    EXPECT_EQ(s->m_pageScope.GetDlgItem(CMeasSinusoid::IDC_SINE_FREQ)->GetWindowText().str(), "800.00");
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return std::fabs(playing() - 800.0) < 25.0; }, 5000)) << playing();
    EXPECT_TRUE(frame()->GetRunWindow()->IsRunActive());
    s->OnClose();
    EXPECT_FALSE(CMeasurementSettings::Current().settingsWindowOpen);
    frame()->TranslateAccelerator("Esc");
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return !frame()->GetRunWindow()->IsRunActive(); }, 30000));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
