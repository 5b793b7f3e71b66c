// "A run is on" is one fact in the running program, the sequencer's target: the engine's record
// of the run, the program context and the sound card's effective synchronisation follow it; and
// the wait between the runs of a series that a stored setup asks for is skipped once the engine
// was asked to stop.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CProgramContext.h"
#include "engine/CMeasurementSettings.h"
#include "engine/MixerSwitching.h"
#include "framework/CStatusBar.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/SetupsHost.h"

TEST_F(LoopbackShellTest, TheRunTargetIsTheOneFactARunIsOn)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    setup.Values().nSyncMode = 3;
    setup.SetRunSyncMode(3);
    CMeasurementEngine& engine = CMeasurementEngine::Instance();

    EXPECT_FALSE(CProgramContext::Current().IsMeasurementRunning());
    EXPECT_FALSE(CMeasurementSettings::Current().measurementRunning);

    // A level test with an automatic volume plays unsynchronised while its run is on.
    engine.autoInputVolume = true;
    frame()->SetLevelTestMode(true);
    CMeasSequencer::SetTargetDocument(document());
    EXPECT_TRUE(CProgramContext::Current().IsMeasurementRunning());
    EXPECT_TRUE(CMeasurementSettings::Current().measurementRunning);
    EXPECT_EQ(setup.GetEffectiveSyncMode(), 0);

    // After it, the card's own synchronisation again.
    ResetEngineModeFlags();
    CMeasSequencer::SetTargetDocument(nullptr);
    EXPECT_FALSE(CProgramContext::Current().IsMeasurementRunning());
    EXPECT_FALSE(CMeasurementSettings::Current().measurementRunning);
    EXPECT_EQ(setup.GetEffectiveSyncMode(), 3);

    // A real run: on from F2 until its response has arrived.
    chooseMls();
    bool onDuringRun = false;
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            onDuringRun = onDuringRun || (CProgramContext::Current().IsMeasurementRunning() &&
                                          CMeasurementSettings::Current().measurementRunning);
            return CMeasSequencer::GetTargetDocument() == nullptr && !frame()->GetRunWindow()->IsRunActive() &&
                   document()->GetCurrentMeasurement()->GetChannelCount() > 0;
        },
        30000));
    EXPECT_TRUE(onDuringRun);
    EXPECT_FALSE(CMeasurementSettings::Current().measurementRunning);
}

TEST_F(LoopbackShellTest, TheWaitBetweenRunsIsSkippedWhenTheEngineWasAskedToStop)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    chooseMls();
    // A stored measurement setup asks for a new run after each, 5 s apart; the program loads it.
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    tasks.m_bRunNew = 0;
    tasks.m_fDelayInBetween = 0.0f;
    const CString path = frame()->GetMeasSetupPath("Series");
    ASSERT_TRUE(frame()->WriteMeasSetupFile(path));
    std::string text;
    {
        std::ifstream is(path.str(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(is), {});
    }
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"[Post_RunNew]\t0\n", "[Post_RunNew]\t1\n"},
                                   {"[Post_DelayInBetween]\t0\n", "[Post_DelayInBetween]\t5\n"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(path.str(), std::ios::binary) << text;
    ASSERT_TRUE(frame()->LoadMeasSetupByName("Series", false, false));
    ASSERT_EQ(tasks.m_bRunNew, 1);
    ASSERT_FLOAT_EQ(tasks.m_fDelayInBetween, 5.0f);
    CMeasSequencer* sequencer = frame()->GetSequencer();
    std::vector<int> slept;
    std::vector<std::string> statusWhileWaiting;
    sequencer->SetSleeper([&](int ms) {
        slept.push_back(ms);
        statusWhileWaiting.push_back(frame()->GetStatusBar()->GetPaneText(0).str());
    });
    CMeasurementEngine& engine = CMeasurementEngine::Instance();

    const struct {
        const char* name;
        bool stop;
        std::vector<int> waits;
    } cases[] = {
        {"stop asked", true, {}},
        {"nothing asked", false, {5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slept.clear();
        statusWhileWaiting.clear();
        // A run of the series the setup asks for has just ended into the document.
        engine.escapePressed = c.stop;
        sequencer->SetAutoRestart(SetupsHost::Current().GetTasks().runNew);
        CMeasSequencer::SetTargetDocument(document());
        const CMeasurement* before = document()->GetCurrentMeasurement();
        if (before->GetChannelCount() <= 0)
            before = nullptr;
        ASSERT_TRUE(sequencer->OnMeasurementFinished());
        // The next run of the series has been started; it is the last one.
        sequencer->SetAutoRestart(false);
        EXPECT_EQ(slept, c.waits);
        if (!c.waits.empty()) {
            ASSERT_EQ(statusWhileWaiting.size(), 1u);
            EXPECT_EQ(statusWhileWaiting[0], "Waiting  5.00 seconds");
        }
        EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0).str().find("Waiting"), std::string::npos);
        ASSERT_TRUE(waitForRun(document(), before)) << "the next run of the series did not come";
        EXPECT_TRUE(engine.abortText.IsEmpty()) << engine.abortText.str();
    }
}
