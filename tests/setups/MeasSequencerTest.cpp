// The sequencer with a fake run window, document and main frame.
#include <gtest/gtest.h>

#include <vector>

#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSequencer.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"

namespace {
namespace TAVELO_UNITY_ID {

CTaveloDoc* const kDoc = reinterpret_cast<CTaveloDoc*>(0x1000);

// The engine's measurement dialog: records each start with the level it would play.
class FakeRunWindow : public CWnd {
public:
    FakeRunWindow() { CreateMessageOnly(); }
    LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back({static_cast<int>(LOWORD(wParam)),
                                CMeasBarSettings::Instance().Sheet().levels.currentLevel});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Command {
        int id;
        CString level;
    };
    std::vector<Command> commands;
};

class FakeHost : public SetupsHostBase {
public:
    Tasks GetTasks() const override { return tasks; }
    void EnableMeasureBar(bool enable) override { barEnabled = enable; }
    void SetStatusText(const CString& text) override { status.push_back(text); }
    void StartNextMeasurement() override
    {
        barDuringStart.push_back(barEnabled);
        sequencer->StartMeasurement(kDoc);
    }
    bool CurrentMeasurementIsEmpty(CTaveloDoc*) const override { return emptyMeasurement; }
    bool ReportPendingSoundCardError() override { return soundCardError; }
    bool soundCardError = false;
    void RemoveCurrentMeasurement(CTaveloDoc*) override { ++removed; }

    Tasks tasks;
    CMeasSequencer* sequencer = nullptr;
    bool barEnabled = true;
    std::vector<bool> barDuringStart;
    std::vector<CString> status;
    bool emptyMeasurement = false;
    int removed = 0;
};

class MeasSequencerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupsHost::Install(&host);
        saved = CMeasBarSettings::Instance().Sheet();
        host.sequencer = &sequencer;
        sequencer.SetSleeper([this](int ms) { sleeps.push_back(ms); });
    }
    void TearDown() override
    {
        SetupsHostBase::InstallNeutral();
        CMeasBarSettings::Instance().Sheet() = saved;
        CMeasSequencer::SetTargetDocument(nullptr);
    }
    // Delivers the posted start commands, then lets each run finish.
    void runSeries()
    {
        for (int guard = 0; guard < 10; ++guard) {
            const size_t seen = run.commands.size();
            tavelo_test::spinUntil([&] { return run.commands.size() > seen; }, 200);
            if (run.commands.size() == seen)
                break;
            EXPECT_FALSE(host.barEnabled);
            sequencer.OnMeasurementFinished();
        }
    }

    MeasSheetValues saved;
    FakeHost host;
    FakeRunWindow run;
    CMeasSequencer sequencer{&run};
    std::vector<int> sleeps;
    QueuedPrompts prompts;
};

TEST_F(MeasSequencerTest, SteppedSeriesRunsToTheStopLevel)
{
    host.tasks.runNew = true;
    host.tasks.delayInBetween = 0.5;
    MeasSheetValues::Levels& levels = CMeasBarSettings::Instance().Sheet().levels;
    levels.incLevel = true;
    levels.inc = 5;
    levels.incCount = 1;
    levels.stopInc = "-10";
    levels.currentLevel = "-20";
    levels.sweepLevel = -20;

    ASSERT_TRUE(sequencer.StartMeasurement(kDoc));
    EXPECT_FALSE(sequencer.StartMeasurement(kDoc));   // one run at a time
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), kDoc);
    runSeries();

    ASSERT_EQ(run.commands.size(), 3u);
    const char* expected[] = {"-20", "-15.00", "-10.00"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(run.commands[i].id, CMeasSequencer::ID_START_MEASUREMENT);
        EXPECT_EQ(run.commands[i].level, expected[i]);
    }
    EXPECT_EQ(host.status, (std::vector<CString>{"Waiting  0.50 seconds", "", "Waiting  0.50 seconds", ""}));
    EXPECT_EQ(sleeps, (std::vector<int>{500, 500}));
    // The bar stayed off through the series and came back at its end.
    EXPECT_EQ(host.barDuringStart, (std::vector<bool>{false, false}));
    EXPECT_TRUE(host.barEnabled);
    EXPECT_FALSE(sequencer.GetAutoRestart());
    EXPECT_EQ(levels.currentLevel, "-20.000");
    EXPECT_EQ(sequencer.GetRunCount(), 3);
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), nullptr);
}

TEST_F(MeasSequencerTest, RefusedStartsAndCancel)
{
    EXPECT_FALSE(sequencer.StartMeasurement(nullptr));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "No views are open - no measurement can be started");
    EXPECT_FALSE(sequencer.StopMeasurement());

    host.emptyMeasurement = true;
    ASSERT_TRUE(sequencer.StartMeasurement(kDoc));
    EXPECT_TRUE(sequencer.StopMeasurement());
    EXPECT_EQ(host.removed, 1);
    EXPECT_TRUE(host.barEnabled);
    ASSERT_FALSE(run.commands.empty());
    EXPECT_EQ(run.commands.front().id, CMeasSequencer::ID_CANCEL_MEASUREMENT);   // sent, the start was posted
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), nullptr);

    // A pending sound-card error starts nothing and leaves no target.
    host.soundCardError = true;
    EXPECT_FALSE(sequencer.StartMeasurement(kDoc));
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), nullptr);
    host.soundCardError = false;

    // The sheet refusing its values starts nothing.
    sequencer.SetBeforeRun([] { return false; });
    tavelo_test::handlePosted();   // the earlier start's posted command
    const size_t before = run.commands.size();
    EXPECT_FALSE(sequencer.StartMeasurement(kDoc));
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), nullptr);
    tavelo_test::letTimePass(50);
    EXPECT_EQ(run.commands.size(), before);

    CMeasSequencer noWindow(nullptr);
    EXPECT_FALSE(noWindow.StartMeasurement(kDoc));
}

// A cancel that follows a start before the event loop has delivered it: the run window sees
// the cancel and never the start; a new start after it is delivered exactly once.
TEST_F(MeasSequencerTest, CancelBeforeTheStartIsDeliveredDropsTheStart)
{
    const auto ids = [this] {
        std::vector<int> v;
        for (const auto& c : run.commands)
            v.push_back(c.id);
        return v;
    };
    ASSERT_TRUE(sequencer.StartMeasurement(kDoc));
    ASSERT_TRUE(sequencer.StopMeasurement());
    tavelo_test::handlePosted();
    EXPECT_EQ(ids(), (std::vector<int>{CMeasSequencer::ID_CANCEL_MEASUREMENT}));

    // Start, cancel and start again within one turn of the event loop: one start arrives.
    run.commands.clear();
    ASSERT_TRUE(sequencer.StartMeasurement(kDoc));
    ASSERT_TRUE(sequencer.StopMeasurement());
    ASSERT_TRUE(sequencer.StartMeasurement(kDoc));
    tavelo_test::handlePosted();
    EXPECT_EQ(ids(), (std::vector<int>{CMeasSequencer::ID_CANCEL_MEASUREMENT, CMeasSequencer::ID_START_MEASUREMENT}));
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), kDoc);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
