// The Start command (F2) through the real main frame and the virtual loopback card: during the
// level test it ends the test and measures at once (the delay before a measurement is not for a
// level test), and an existing diagnosis file is never overwritten unasked.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackFixture.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CMeasurementDialog.h"
#include "setups/CMeasTasksDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class StartCommandTest : public LoopbackShellTest {
protected:
    // The event loop until the level test plays and has reported levels.
    bool waitForLevelTest()
    {
        const CMeasurementEngine& engine = CMeasurementEngine::Instance();
        return tavelo_test::spinUntil(
            [&] {
                return !engine.abortText.IsEmpty() ||
                       (engine.levelTest && engine.maxLevels[0][0] > -200.0f && frame()->GetRunWindow()->IsRunActive());
            },
            30000);
    }
};

TEST_F(StartCommandTest, F2DuringTheLevelTestEndsItAndMeasuresWithoutTheDelay)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    chooseMls();
    // A delay a user sets for measurements: far longer than this test waits.
    frame()->GetMeasTasksDlg().m_fDelayBefore = 20.0f;
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    for (auto& d : engine.maxLevels)
        d = {-300.0f, -300.0f};
    ASSERT_TRUE(frame()->TranslateAccelerator("F3"));
    ASSERT_TRUE(waitForLevelTest()) << engine.abortText.str();

    const auto before = std::chrono::steady_clock::now();
    const CMeasurement* prior = document()->GetCurrentMeasurement();
    if (prior->GetChannelCount() <= 0)
        prior = nullptr;
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    // The test is over within 5 s of F2, and a run arrives.
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return !engine.levelTest; }, 5000)) << "the level test goes on";
    ASSERT_TRUE(waitForRun(document(), prior)) << "the run did not end";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_LT(seconds, 10.0) << "the delay before a measurement was waited in a level test";
    ASSERT_TRUE(engine.abortText.IsEmpty()) << engine.abortText.str();
    // The level test is over, its flags with it; the run is an ordinary one.
    EXPECT_FALSE(engine.levelTest);
    EXPECT_FALSE(frame()->GetRunWindow()->IsRunActive());
    const CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    EXPECT_EQ(peakIndex(samples(*m, 0)), static_cast<size_t>(kCardDelay));
    grabScreen("f3_then_f2.png");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(StartCommandTest, AnExistingDiagnosisFileIsOverwrittenOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    chooseMls();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    const std::string file = AppFolders::dataDir() + "/diagnosis.wav";
    std::ofstream(file) << "an earlier recording";
    setup.Values().bSaveToDisk = true;
    setup.SetSaveToDiskFileName(file.c_str());

    // No: nothing starts, the file stays, and the sound-card settings open for the user to change.
    bool settingsShown = false;
    script.on(246).inspect([&](CDialog&) { settingsShown = true; }).press(IDCANCEL);
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    tavelo_test::spinUntil([&] { return prompts.asked().size() >= 2 && settingsShown; }, 20000);
    ASSERT_GE(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "The diagnosis file '" + file + "' already exists.\n\nDo you wish to overwrite this file?");
    EXPECT_EQ(prompts.asked()[1].text, "The measurement was not started.");
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(CMeasSequencer::GetTargetDocument(), nullptr);
    EXPECT_FALSE(frame()->GetRunWindow()->IsRunActive());
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 0);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier recording");
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
