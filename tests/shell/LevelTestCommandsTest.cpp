// F3 and the plot window's Listen through the real main frame and the virtual loopback card: the
// level test plays on without adding a measurement, the levels are what the card's gain makes of
// the played peak, Esc ends it; Listen plays the windowed response at full scale.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CChannelRef.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/ui/CMeasurementDialog.h"

namespace {
namespace TAVELO_UNITY_ID {

class LevelTestCommandsTest : public LoopbackShellTest {
protected:
    // The event loop until the level test has reported a few periods of both inputs.
    bool waitForLevels()
    {
        const CMeasurementEngine& engine = CMeasurementEngine::Instance();
        return tavelo_test::spinUntil(
            [&] {
                return !engine.abortText.IsEmpty() ||
                       (engine.maxLevels[0][0] > -200.0f && engine.maxLevels[0][1] > -200.0f &&
                        frame()->GetRunWindow()->IsRunActive());
            },
            30000);
    }
    // The item of a command in a top-level menu of the menu bar, or null.
    QAction* menuItem(const QString& menu, unsigned id)
    {
        QMenuBar* bar = frame()->GetMainWindow() ? frame()->GetMainWindow()->menuBar() : nullptr;
        if (!bar)
            return nullptr;
        for (QAction* top : bar->actions())
            if (top->menu() && top->text() == menu)
                for (QAction* a : top->menu()->actions())
                    if (a->data().toUInt() == id)
                        return a;
        return nullptr;
    }
    // Esc, then the event loop until the run has ended.
    bool stop()
    {
        frame()->TranslateAccelerator("Esc");
        return tavelo_test::spinUntil([&] { return !frame()->GetRunWindow()->IsRunActive(); }, 30000);
    }
    static double dB(double ratio) { return 20.0 * std::log10(ratio); }
};

TEST_F(LevelTestCommandsTest, F3PlaysTheStimulusUntilEscAndAddsNoMeasurement)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    chooseMls();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    for (auto& d : engine.maxLevels)
        d = {-300.0f, -300.0f};
    ASSERT_TRUE(frame()->TranslateAccelerator("F3"));
    ASSERT_TRUE(waitForLevels()) << engine.abortText.str();
    ASSERT_TRUE(engine.abortText.IsEmpty()) << engine.abortText.str();
    EXPECT_TRUE(engine.levelTest);
    EXPECT_FALSE(engine.listen);
    // The MLS plays at the sheet's level; the measured input hears it through the card's gain,
    // the loop-back input as played.
    const double level = frame()->GetMeasSheet()->Values().levels.mlsLevel;
    EXPECT_NEAR(engine.maxLevels[0][0], level + dB(kCardGain), 0.05);
    EXPECT_NEAR(engine.maxLevels[0][1], level, 0.05);
    // It goes on past the sheet's four averages (a few milliseconds on this card) until the user
    // stops it.
    tavelo_test::letTimePass(1500);
    EXPECT_TRUE(frame()->GetRunWindow()->IsRunActive());
    ASSERT_TRUE(stop());
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 0) << "a level test is not a measurement";
    // F2 afterwards measures as usual: the level test does not stick to the next run.
    ASSERT_TRUE(measure()) << "the run did not end";
    EXPECT_FALSE(engine.levelTest);
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 2);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(LevelTestCommandsTest, ListenPlaysTheWindowedResponseAtFullScale)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    const CChannelRef routed = view()->GetActivePlotChannel();
    ASSERT_NE(routed.measurement, nullptr);
    mlib::M<double> windowed;
    ASSERT_TRUE(view()->GetWindowedTimeData(routed.measurement, routed.channel, windowed));
    ASSERT_GT(windowed.numel(), 0);
    size_t peak = 0;
    for (int k = 0; k < windowed.numel(); ++k)
        if (std::fabs(windowed.re()[k]) > std::fabs(windowed.re()[peak]))
            peak = static_cast<size_t>(k);

    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    for (auto& d : engine.maxLevels)
        d = {-300.0f, -300.0f};
    // Measurement > Listen is the plot window's own command: the route ends at the view, and the
    // user starts it from the menu item.
    AFX_CMDHANDLERINFO info;
    ASSERT_TRUE(frame()->OnCmdMsg(33076, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(view()));
    QAction* item = menuItem("&Measurement", 33076);
    ASSERT_NE(item, nullptr) << "no Listen item in the Measurement menu";
    EXPECT_TRUE(item->text().startsWith("&Listen")) << item->text().toStdString();
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(waitForLevels()) << engine.abortText.str();
    ASSERT_TRUE(engine.abortText.IsEmpty()) << engine.abortText.str();
    EXPECT_TRUE(engine.listen);
    EXPECT_TRUE(engine.levelTest);
    EXPECT_EQ(engine.excitationType, 7);
    // The played period is the windowed response scaled so that its peak is full scale: its
    // largest sample sits where the response's does, and the loop-back input reads 0 dBFS.
    const int fullScale = CMeasurementEngine::FullScale(engine.playbackFormat.bitsPerSample);
    ASSERT_GT(engine.excitation.size(), peak);
    EXPECT_EQ(std::abs(engine.excitation[peak]), fullScale);
    EXPECT_NEAR(engine.maxLevels[0][1], 0.0, 0.05);
    EXPECT_NEAR(engine.maxLevels[0][0], dB(kCardGain), 0.05);
    ASSERT_TRUE(stop());
    // F2 afterwards measures the stimulus again, not the response.
    ASSERT_TRUE(measure()) << "the run did not end";
    EXPECT_FALSE(engine.listen);
    EXPECT_FALSE(engine.levelTest);
    EXPECT_NE(engine.excitationType, 7);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// Listen plays blocks as long as the window's time window, to the next power of two.
TEST_F(LevelTestCommandsTest, ListenBlocksFollowTheWindowsTimeWindow)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    TimeWindowSettings& w = view()->m_settings.freqDomain.timeWindow;
    w.windowLowerLimitSamples = 100;
    w.windowUpperLimitSamples = 3099;
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    view()->OnMeasurementListen();
    ASSERT_TRUE(waitForLevels()) << engine.abortText.str();
    EXPECT_EQ(CMeasurementSettings::Current().timeWindowLength, 3000);
    EXPECT_EQ(engine.sequenceLength, 4096);
    ASSERT_TRUE(stop());
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(LevelTestCommandsTest, ListenWithoutAMeasurementSaysSoAndPlaysNothing)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    // The menu item is greyed; the command reached otherwise still tells the user.
    EXPECT_FALSE(frame()->IsCommandEnabled(33076));
    view()->OnMeasurementListen();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              CString("Could not find any measurement to listen to. You must open a measurement from Open... on the "
                      "File menu."));
    EXPECT_FALSE(CMeasurementEngine::Instance().listen);
    EXPECT_FALSE(frame()->GetRunWindow()->IsRunActive());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
