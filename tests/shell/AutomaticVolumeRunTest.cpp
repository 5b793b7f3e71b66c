// The automatic volumes and the mixer gain-step search as real runs through the virtual loopback
// card, whose mixer scales what it plays and records by position / 65535: the volume commands
// move the mixer until the level sits in its window, and a search started from the calibration
// centre walks the input slider down and writes the gain-step file the mixer's law predicts.
// Neither they nor the level test open the settings sheet that a measurement opens.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CCalibratorDlg.h"
#include "engine/ui/CFindingMixerGainStepsDlg.h"
#include "engine/ui/CInputLevelCalibrationDlg.h"
#include "engine/ui/CLevelCalibrationDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class AutomaticVolumeRunTest : public LoopbackShellTest {
protected:
    // The measured input is the left output four times louder (+12.04 dB).
    AutomaticVolumeRunTest()
        : LoopbackShellTest({{"Gain1", "4"}, {"Source1", "1"}, {"Source2", "2"}, {"RealTime", "0"}})
    {
    }
    void TearDown() override
    {
        CMeasurementSettings& s = CMeasurementSettings::Current();
        s.mixerInputCalibrated = s.mixerOutputCalibrated = false;
        s.gainStepOutputCalibrationLevel = -10.0;
        CLevelCalibration::Instance() = CLevelCalibration();
        LoopbackShellTest::TearDown();
    }
    bool asked(const std::string& start) const
    {
        for (const auto& r : prompts.asked())
            if (r.text.str().rfind(start, 0) == 0)
                return true;
        return false;
    }
    // The volumes as the sound-card settings keep them; the run puts them on the mixer.
    static void setVolumes(int play, int input1)
    {
        CSoundCardSetup& setup = CSoundCardSetup::Instance();
        setup.Values().iVolMLSOut = play;
        setup.Values().iVolCh1In = input1;
        setup.SetPlayVolume(play);
        setup.SetCh1InputVolume(input1);
    }
    // The program's mixer, as the sound-card settings take it when the user chooses it: the
    // mixers open and the lines the volumes go to are known.
    static void useProgramMixer()
    {
        CSoundCardSetup& setup = CSoundCardSetup::Instance();
        setup.Values().bMixer = true;
        // The master volume a run puts on the output mixer: fully open.
        setup.Values().iPlayMasterVol = 65535;
        setup.CollectPlayLines();
        setup.CollectRecordLines();
    }
    // One measured channel: the volume of input 1 alone.
    void oneChannel() { frame()->GetMeasSheet()->Values().channelIndex = 0; }
    bool runEnded() const
    {
        return !CMeasurementEngine::Instance().AutoVolume() && !frame()->GetRunWindow()->IsRunActive();
    }
};

// The search's card: the input hears the left output as it is.
class GainStepSearchRunTest : public AutomaticVolumeRunTest {
protected:
    GainStepSearchRunTest() { card = {{"Gain1", "1"}, {"Source1", "1"}, {"Source2", "2"}, {"RealTime", "0"}}; }
};

TEST_F(AutomaticVolumeRunTest, TheInputVolumeClimbsIntoItsWindowAndTheRunEnds)
{
    ASSERT_TRUE(start());
    chooseMls();
    oneChannel();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    useProgramMixer();
    setVolumes(65535, 3000);
    // The card's own synchronisation (loop-back on the right channel) is not for a level test
    // that sets a volume: it plays unsynchronised while it runs.
    setup.Values().nSyncMode = 3;
    std::set<int> syncWhileRunning;
    // A -10 dBFS sine, +12.04 dB on the way: at volume 3000 the input peaks at -24.8 dBFS.
    frame()->SendMessage(WM_COMMAND, 32990, 0);
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            if (CMeasurementEngine::Instance().levelTest && frame()->GetRunWindow()->IsRunActive())
                syncWhileRunning.insert(setup.GetEffectiveSyncMode());
            return runEnded();
        },
        60000));
    EXPECT_EQ(syncWhileRunning, std::set<int>{0});
    EXPECT_EQ(setup.GetEffectiveSyncMode(), 3) << "after the test the card's own synchronisation";
    // The window -10 .. -1.5 dBFS on the peak: 10^(-12.04/20) .. 10^(-3.54/20) of full volume.
    const int v = setup.GetCh1InputVolume();
    EXPECT_GE(v, 16400);
    EXPECT_LE(v, 43800);
    // The volumes are done: the next run is an ordinary one.
    EXPECT_FALSE(CMeasurementEngine::Instance().AutoVolume());
    EXPECT_FALSE(CMeasurementEngine::Instance().levelTest);
}

TEST_F(AutomaticVolumeRunTest, AnOutputThatCannotGetLouderEndsWithItsWarning)
{
    ASSERT_TRUE(start());
    chooseMls();
    oneChannel();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    useProgramMixer();
    // Input almost closed: even the full output stays far below the window.
    setVolumes(60000, 30);
    frame()->SendMessage(WM_COMMAND, 32989, 0);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return runEnded(); }, 60000));
    EXPECT_GE(setup.GetPlayVolume(), 65500);
    EXPECT_TRUE(asked("Warning. Was not able to get optimal input signal.\n ("));
}

TEST_F(GainStepSearchRunTest, ASearchThroughTheVirtualMixerWritesItsLaw)
{
    ASSERT_TRUE(start());
    chooseMls();
    oneChannel();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    useProgramMixer();
    setup.Values().iRecBits = 24;
    setup.Values().iPlayBits = 24;
    setVolumes(65535, 65535);

    bool finished = false;
    script.on(CFindingMixerGainStepsDlg::IDD)
        .set(CFindingMixerGainStepsDlg::IDC_LEVEL, "-6")
        .press(CFindingMixerGainStepsDlg::IDC_FIND)
        .inspect([&](CDialog& d) {
            finished = tavelo_test::spinUntil(
                [&] {
                    CString text;
                    d.GetDlgItemText(CFindingMixerGainStepsDlg::IDC_TEXT, text);
                    return text.Find("successfully finished") != -1 || runEnded();
                },
                120000);
        })
        .press(CFindingMixerGainStepsDlg::IDC_CLOSE);
    script.on(CLevelCalibrationDlg::IDD).press(CLevelCalibrationDlg::IDC_IN_NEW).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    ASSERT_TRUE(finished);
    for (const auto& problem : script.problems())
        ADD_FAILURE() << problem.str();

    const CString name = CLevelCalibration::Instance().inputMixerFile;
    ASSERT_FALSE(name.IsEmpty());
    EXPECT_TRUE(asked("Calibration is finished.\nThe result is saved as " + name.str() + ".mxi, and set as active."));
    std::ifstream in(CLevelCalibration::GainStepPath(true, name).str());
    ASSERT_TRUE(in.good());
    std::string title;
    std::getline(in, title);
    EXPECT_EQ(title.rfind("Tavelo mixer calibration for input Device: ", 0), 0u) << title;
    std::vector<double> positions, gains;
    double p = 0, g = 0;
    while (in >> p >> g) {
        positions.push_back(p);
        gains.push_back(g);
    }
    ASSERT_GT(positions.size(), 20u);
    EXPECT_EQ(positions.front(), 65535.0);
    EXPECT_EQ(gains.front(), 0.0);
    // The virtual mixer's law, step by step down to the quietest position that still measures.
    size_t checked = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_LT(positions[i], positions[i - 1]) << i;
        EXPECT_LT(gains[i], gains[i - 1]) << i;
        if (positions[i] >= 100) {
            EXPECT_NEAR(gains[i], 20 * std::log10(positions[i] / 65535.0), 0.05) << positions[i];
            ++checked;
        }
    }
    EXPECT_GT(checked, 20u);
    // OK in the centre made the table the input slider's.
    EXPECT_TRUE(CMeasurementSettings::Current().mixerInputCalibrated);
    EXPECT_FALSE(CMeasurementEngine::Instance().gainStepSecondPhase);
    EXPECT_FALSE(CMeasurementEngine::Instance().AutoVolume());
}

// The automatic volumes play the tone of the sound-card procedure's calibrator: 250 Hz typed
// there is the sine the input volume is set with.
TEST_F(AutomaticVolumeRunTest, TheVolumesPlayTheSoundCardCalibratorsFrequency)
{
    using L = CLevelCalibrationDlg;
    using A = CInputLevelCalibrationDlg;
    using C = CCalibratorDlg;
    ASSERT_TRUE(start());
    chooseMls();
    // The tone holds whole cycles of the period: 4095 samples would make 250 Hz 246.15 Hz
    // (21 cycles); 65535 samples play it as 249.76 Hz (341 cycles).
    frame()->GetMeasSheet()->Values().mls.order = "16";
    oneChannel();
    useProgramMixer();
    setVolumes(65535, 3000);
    script.on(L::IDD).select(L::IDC_CHANNEL, 0).check(L::IDC_USE_INPUT).press(L::IDC_IN_CAL).press(IDCANCEL);
    script.on(A::IDD).select(A::IDC_METHOD, 0).press(A::IDC_CAL_CARD).press(IDCANCEL);
    script.on(C::IDD).set(C::IDC_FREQ, "250").press(IDOK);
    frame()->SendMessage(WM_COMMAND, 32882, 0);   // the calibration centre
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(script.opened(C::IDD), 1);

    // The frequency of the played period, from the first and last of its rising zero crossings.
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const auto playing = [&] {
        const std::vector<int>& x = engine.excitation;
        const int n = std::min<int>(engine.sequenceLength, static_cast<int>(x.size()));
        double first = -1, last = -1;
        int rises = 0;
        for (int i = 1; i < n; ++i)
            if (x[static_cast<size_t>(i - 1)] < 0 && x[static_cast<size_t>(i)] >= 0) {
                const double a = x[static_cast<size_t>(i - 1)], b = x[static_cast<size_t>(i)];
                const double t = i - 1 + (-a) / (b - a);
                if (first < 0)
                    first = t;
                last = t;
                ++rises;
            }
        return rises > 1 ? (rises - 1) * 48000.0 / (last - first) : 0.0;
    };
    double heard = 0;
    frame()->SendMessage(WM_COMMAND, 32990, 0);   // automatic input volume
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            if (engine.AutoVolume() && engine.excitationType == 6 && engine.sequenceLength > 0)
                heard = playing();
            return runEnded();
        },
        60000));
    EXPECT_NEAR(heard, 250.0, 1.0);
}

// The settings sheet opens before a measurement unless the user asked it not to; the level test
// (F3) and the automatic volumes measure with the settings as they are and leave it closed.
TEST_F(AutomaticVolumeRunTest, TheLevelTestAndTheVolumesLeaveTheSettingsSheetClosed)
{
    ASSERT_TRUE(start());
    chooseMls();
    oneChannel();
    useProgramMixer();
    setVolumes(65535, 3000);
    CMeasSheet* sheet = frame()->GetMeasSheet();
    sheet->Values().general.dontDisplayBeforeMeas = false;
    ASSERT_FALSE(sheet->IsOpen());
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    bool sheetOpened = false;

    ASSERT_TRUE(frame()->TranslateAccelerator("F3"));
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            sheetOpened = sheetOpened || sheet->IsOpen();
            return !engine.abortText.IsEmpty() || (engine.levelTest && frame()->GetRunWindow()->IsRunActive());
        },
        30000));
    ASSERT_TRUE(engine.abortText.IsEmpty()) << engine.abortText.str();
    EXPECT_FALSE(sheetOpened) << "F3 opened the settings sheet";
    frame()->TranslateAccelerator("Esc");
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return runEnded(); }, 30000));
    if (sheet->IsOpen())
        sheet->OnClose();
    sheetOpened = false;

    frame()->SendMessage(WM_COMMAND, 32990, 0);   // "Set input volume(s) automatically"
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            sheetOpened = sheetOpened || sheet->IsOpen();
            return runEnded();
        },
        60000));
    EXPECT_FALSE(sheetOpened) << "the automatic input volume opened the settings sheet";

    // A measurement opens it, as the user asked.
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    EXPECT_TRUE(sheet->IsOpen());
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return runEnded() && CMeasSequencer::GetTargetDocument() == nullptr; }, 60000));
    sheet->OnClose();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
