// The levels window: its template for the run, meters and texts, the calibration guard of its
// sliders, clip marks that a click clears, and the automatic volume's steps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>

#include <map>

#include "engine/CEngineHost.h"
#include "EngineHostBase.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/LevelsRules.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

using W = CLevelsWindow;

// Keeps the last text sent to each status pane, by pane number, so tests can read pane 4.
class StatusHost : public EngineHostBase {
public:
    void SetStatusText(int pane, const CString& text) override { panes[pane] = text.str(); }
    std::map<int, std::string> panes;
};

// Each test puts back the settings, the sound-card values and the engine flags it changed.
class LevelsWindow : public ::testing::Test {
protected:
    // Copies the settings and card values before a test changes them, and installs the host so
    // status texts land in its panes.
    void SetUp() override
    {
        settings_ = CMeasurementSettings::Current();
        card_ = CSoundCardSetup::Instance().Values();
        CEngineHost::Install(&host);
    }
    // Closes the window first, then removes the host and restores the copies. The auto-volume
    // flags are cleared because tests set them on the engine singleton, which SetUp does not copy.
    void TearDown() override
    {
        W::Instance().Close();
        EngineHostBase::InstallNeutral();
        CMeasurementSettings::Current() = settings_;
        CSoundCardSetup::Instance().Values() = card_;
        CMeasurementEngine::Instance().autoInputVolume = false;
        CMeasurementEngine::Instance().autoOutputVolume = false;
    }
    // Reads a control's text from the singleton window, so the window must be shown first.
    static CString text(int id)
    {
        CString t;
        W::Instance().GetDlgItemText(id, t);
        return t;
    }
    static QWidget* widget(int id) { return W::Instance().GetDlgItem(id)->GetSafeHwnd(); }

    StatusHost host;
    CMeasurementSettings settings_;
    CSoundCardSetup::Settings card_;
};

TEST_F(LevelsWindow, TemplateFollowsChannelsMixerAndSync)
{
    CMeasurementSettings& m = CMeasurementSettings::Current();
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    // Six channels always give the multi template, whatever the mixer or sync setting. Three give
    // four. Two without a mixer give input-only. Two with mixer and sync 4 give sync. One with a
    // mixer gives volume.
    const struct {
        int channels;
        bool mixer;
        int syncMode;
        int expected;
    } cases[] = {
        {6, true, 0, W::IDD_MULTI}, {6, false, 4, W::IDD_MULTI}, {3, true, 0, W::IDD_FOUR},
        {2, false, 0, W::IDD_INPUT_ONLY}, {2, true, 4, W::IDD_SYNC}, {1, true, 0, W::IDD_VOLUME},
    };
    for (const auto& c : cases) {
        m.channelCount = c.channels;
        s.Values().bMixer = c.mixer;
        s.Values().nSyncMode = c.syncMode;
        m.impulseResponseMode = c.syncMode > 2;
        s.SetImpulseResponseReference(c.syncMode > 2 ? 1 : 0);
        // The static choice is made from the settings before any window exists; the later Show
        // must build exactly that template.
        EXPECT_EQ(W::GetDialogTemplateId(), c.expected) << c.channels << " channels";
        // Every template builds and opens.
        ASSERT_TRUE(W::Instance().Show(nullptr));
        EXPECT_EQ(W::Instance().GetTemplateId(), c.expected);
        // Close returns true once and false when the window is already closed.
        EXPECT_TRUE(W::Instance().Close());
        EXPECT_FALSE(W::Instance().Close());
    }
    // The reference is put back to 0 by hand because TearDown does not restore it.
    s.SetImpulseResponseReference(0);
}

TEST_F(LevelsWindow, MeterTextsAndStatusPane)
{
    // One channel with a mixer selects the volume template, as in the template table.
    CMeasurementSettings::Current().channelCount = 1;
    CSoundCardSetup::Instance().Values().bMixer = true;
    ASSERT_TRUE(W::Instance().Show(nullptr));
    EXPECT_TRUE(W::Instance().SetMeter(0, 3, -6.0));
    // Meter index 0 fills the line of ChannelLineId(1): meter indices count from 0, while line ids
    // count channels from 1.
    EXPECT_EQ(text(W::ChannelLineId(1)).str(), "Avg no: 3  Max level ch. 1:-6.00 dB");
    EXPECT_EQ(text(W::IDC_LEVEL1).str(), "-6.00");
    // Pane 4 of the host gets the level in dBFS.
    EXPECT_EQ(host.panes[4], "-6.00 dBFS");
    // The bar is checked against levels::MeterPosition itself, so the test follows that mapping
    // rather than a fixed number.
    EXPECT_EQ(static_cast<QProgressBar*>(widget(W::IDC_METER1))->value(), levels::MeterPosition(-6.0));
    // isVisibleTo the parent checks the mark's own shown state, regardless of whether the
    // top-level window is on screen.
    EXPECT_FALSE(widget(W::IDC_CLIP1)->isVisibleTo(widget(W::IDC_CLIP1)->parentWidget()));

    // 0 dBFS clips: the clip mark replaces the normal one, and a click on it clears it.
    W::Instance().SetMeter(0, 4, 0.0);
    EXPECT_EQ(text(W::IDC_LEVEL1).str(), "CLIP");
    EXPECT_EQ(host.panes[4], "CLIP");
    QWidget* clip = widget(W::IDC_CLIP1);
    EXPECT_TRUE(clip->isVisibleTo(clip->parentWidget()));
    // A press and a release at the same point make one click. sendEvent delivers them at once, so
    // the check below sees the result.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(clip, &press);
    QCoreApplication::sendEvent(clip, &release);
    EXPECT_FALSE(clip->isVisibleTo(clip->parentWidget()));
    // Once the clip mark is cleared, the normal mark is visible in its place.
    EXPECT_TRUE(widget(W::IDC_CLIP1_NORMAL)->isVisibleTo(clip->parentWidget()));

    // Above index 23 there is nothing to show.
    EXPECT_FALSE(W::Instance().SetMeter(24, 1, -6.0));
    // With no averages the line shows the maximum and the call returns true. With 5 averages the
    // call returns false and the line names the average instead.
    EXPECT_TRUE(W::Instance().ShowChannelResult(1, 0, -12.0));
    EXPECT_EQ(text(W::ChannelLineId(1)).str(), "Max level ch. 1 was -12 dB");
    EXPECT_FALSE(W::Instance().ShowChannelResult(1, 5, -0.1));
    EXPECT_EQ(text(W::ChannelLineId(1)).str(), "Max level ch. 1 was reached in avg.: 5 ");
}

TEST_F(LevelsWindow, VolumesShowInPercentAndTypedPercentagesMoveTheSlider)
{
    CMeasurementSettings::Current().channelCount = 1;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.Values().bMixer = true;
    s.Values().iVolMLSOut = 65535;
    s.Values().iVolCh1In = 32768;
    ASSERT_TRUE(W::Instance().Show(nullptr));
    // 65535 shows as "100 %". The input's 32768 shows as "50.0", since 32768 / 65535 is 50.0008
    // percent.
    EXPECT_EQ(text(W::IDC_OUT_EDIT).str(), "100 %");
    EXPECT_EQ(text(W::IDC_IN1_EDIT).str(), "50.0");
    // The slider is inverted and halved: position = 32767 - volume / 2, so 32768 gives 16383.
    EXPECT_EQ(static_cast<QSlider*>(widget(W::IDC_IN1_SLIDER))->value(), 32767 - 32768 / 2);
    // A negative percentage is clamped to volume 0.
    W::Instance().SetDlgItemText(W::IDC_IN1_EDIT, "-5");
    EXPECT_EQ(s.Values().iVolCh1In, 0);
    W::Instance().SetDlgItemText(W::IDC_IN1_EDIT, "25");
    // 25 % of 65535 is 16383.75, which gives 16383. The slider then sits at 32767 - 8191 = 24576.
    EXPECT_EQ(s.Values().iVolCh1In, 16383);
    EXPECT_EQ(static_cast<QSlider*>(widget(W::IDC_IN1_SLIDER))->value(), 32767 - 16383 / 2);
}

TEST_F(LevelsWindow, CalibratedInputRefusesSliderMovesAndSaysSoEveryThirdTime)
{
    QueuedPrompts prompts;
    CMeasurementSettings& m = CMeasurementSettings::Current();
    m.channelCount = 1;
    m.inputCalibrationOn = true;
    m.mixerInputCalibrated = false;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.Values().bMixer = true;
    s.Values().iVolCh1In = 20000;
    ASSERT_TRUE(W::Instance().Show(nullptr));
    auto* slider = static_cast<QSlider*>(widget(W::IDC_IN1_SLIDER));
    std::vector<size_t> asked;
    // Six single steps down while calibration is on. The counts 0, 0, 1, 1, 1, 2 mean that a
    // prompt comes only on the third and sixth move.
    for (int i = 1; i <= 6; ++i) {
        slider->triggerAction(QAbstractSlider::SliderSingleStepSub);   // a key press: TB_LINEUP
        QCoreApplication::processEvents();
        asked.push_back(prompts.asked().size());
    }
    EXPECT_EQ(asked, (std::vector<size_t>{0, 0, 1, 1, 1, 2})) << prompts.askedTexts();
    // Every move is refused: the volume stays 20000 and the slider returns to that volume's
    // position.
    EXPECT_EQ(s.Values().iVolCh1In, 20000);
    EXPECT_EQ(slider->value(), levels::VolumeToSliderPosition(20000));
    ASSERT_FALSE(prompts.asked().empty());
    // The first prompt tells the user to clear the 'Use input Calibration' box.
    EXPECT_NE(prompts.asked()[0].text.Find("make sure the check box 'Use input Calibration' is NOT checked"), -1);

    // Without calibration a line up raises the volume by 1000 on top of the slider's step.
    m.inputCalibrationOn = false;
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCoreApplication::processEvents();
    // The expected volume is the volume at one slider position below the start, plus the extra
    // 1000.
    EXPECT_EQ(s.Values().iVolCh1In, levels::SliderPositionToVolume(levels::VolumeToSliderPosition(20000) - 1) + 1000);
}

TEST_F(LevelsWindow, AutomaticVolumeStepsTheVolumeItSets)
{
    CMeasurementSettings::Current().channelCount = 2;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.Values().bMixer = true;
    s.Values().iVolCh1In = 30000;
    s.Values().iVolCh2In = 10000;
    CMeasurementEngine::Instance().autoInputVolume = true;
    CString advice;
    // Channel 2 too loud: channel 2's own volume steps down; channel 1 stays.
    EXPECT_TRUE(W::Instance().AutoVolumeStep(-0.5, 1, advice));
    EXPECT_EQ(s.Values().iVolCh2In, levels::StepMixerPosition(10000, true));
    EXPECT_EQ(s.Values().iVolCh1In, 30000);
    // At the top and too soft: one more round, then done with the warning.
    s.Values().iVolCh1In = 65535;
    // At 65535 the volume cannot rise. The first call still asks for a round, the second ends with
    // the warning, and the volume stays at the top.
    EXPECT_TRUE(W::Instance().AutoVolumeStep(-30.0, 0, advice));
    EXPECT_FALSE(W::Instance().AutoVolumeStep(-30.0, 0, advice));
    EXPECT_EQ(advice.str(), "Warning. Was not able to get optimal input signal.\n (-30.0 dB below max)");
    EXPECT_EQ(s.Values().iVolCh1In, 65535);
    // At 0 and too loud: done, and the pending second phase is off.
    s.Values().iVolCh1In = 0;
    CMeasurementEngine::Instance().pendingSecondPhase = true;
    // At volume 0 a level of 0 dB ends the steps at once and clears the engine's
    // pendingSecondPhase flag.
    EXPECT_FALSE(W::Instance().AutoVolumeStep(0.0, 0, advice));
    EXPECT_FALSE(CMeasurementEngine::Instance().pendingSecondPhase);
    EXPECT_EQ(s.Values().iVolCh1In, 0);
}

TEST_F(LevelsWindow, TwoInputChannelsSettleEachOnItsOwn)
{
    CMeasurementSettings::Current().channelCount = 2;
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.Values().bMixer = true;
    s.Values().iVolCh1In = 1000;
    s.Values().iVolCh2In = 30000;
    CMeasurementEngine::Instance().autoInputVolume = true;
    CString advice;
    // A run reports channel 1 and channel 2 in turn. Channel 1 climbs on every report while
    // channel 2 sits in its window: channel 2 is done on its second report all the same.
    EXPECT_TRUE(W::Instance().AutoVolumeStep(-40.0, 0, advice));
    EXPECT_TRUE(W::Instance().AutoVolumeStep(-5.0, 1, advice));
    EXPECT_TRUE(W::Instance().AutoVolumeStep(-39.7, 0, advice));
    EXPECT_FALSE(W::Instance().AutoVolumeStep(-5.0, 1, advice));
    EXPECT_EQ(s.Values().iVolCh2In, 30000);
    // Channel 1 rose from 1000 over its two reports while channel 2 finished.
    EXPECT_GT(s.Values().iVolCh1In, 1000);
}

TEST_F(LevelsWindow, ReopensWhereTheUserLeftIt)
{
    CMeasurementSettings::Current().channelCount = 1;
    ASSERT_TRUE(W::Instance().Show(nullptr));
    // The window is moved directly. After Close and Show it comes back at the same point, so Close
    // keeps the position for the next Show.
    W::Instance().GetSafeHwnd()->move(321, 123);
    ASSERT_TRUE(W::Instance().Close());
    ASSERT_TRUE(W::Instance().Show(nullptr));
    EXPECT_EQ(W::Instance().GetSafeHwnd()->pos(), QPoint(321, 123));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
