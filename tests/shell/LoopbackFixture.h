#pragma once
// The program measuring through the virtual loopback card, the only sound card it lists, set up
// from the profile section a user edits ("VirtualSoundCard"), with the real main document; and
// what the runs' tests do with it: choose a short MLS run, press F2 and wait for the response,
// read a channel's samples.
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/CMDIChildWnd.h"
#include "platform/LoopbackCard.h"
#include "platform/MixerDevices.h"
#include "platform/ProfileStore.h"
#include "platform/WaveDevices.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "shell/CPlotWindowView.h"

class LoopbackShellTest : public ShellTest {
protected:
    // Keys and values of the card's profile section, written before the program starts.
    using CardKeys = std::vector<std::pair<std::string, std::string>>;

    // The card most runs measure through, as a user sets it up: the measured input (1) the left
    // output delayed by kCardDelay samples and scaled by kCardGain, the right input the loop-back
    // of the right output, a clock as fast as the program can go.
    static constexpr int kCardDelay = 137;
    static constexpr double kCardGain = 0.5;
    static CardKeys delayedCard()
    {
        return {{"Delay1", std::to_string(kCardDelay)}, {"Gain1", "0.5"}, {"Source1", "1"},
                {"Source2", "2"},  {"Delay2", "0"},  {"RealTime", "0"}};
    }

    explicit LoopbackShellTest(CardKeys card = delayedCard()) : card(std::move(card)) {}

    void SetUp() override
    {
        ShellTest::SetUp();
        WaveDevices::UseLoopbackOnly(true);
        // The card's mixer as it comes: volumes a run set must not reach the next test.
        MixerDevices::ResetLoopbackMixer();
        CExcitationSpectra::Instance().Release();
        for (const auto& [key, value] : card)
            ProfileStore::instance().WriteProfileString("VirtualSoundCard", key.c_str(), value.c_str());
        realDocument = true;
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        LoopbackCard::Instance().ResetConfig();
        MixerDevices::ResetLoopbackMixer();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CExcitationSpectra::Instance().Release();
        WaveDevices::UseLoopbackOnly(false);
    }

    // The document and the plot view of the active plot window.
    CTaveloDoc* document() const
    {
        CMDIChildWnd* child = frame()->MDIGetActive();
        return child ? dynamic_cast<CTaveloDoc*>(child->GetActiveDocument()) : nullptr;
    }
    CPlotWindowView* view() const
    {
        CMDIChildWnd* child = frame()->MDIGetActive();
        return child ? dynamic_cast<CPlotWindowView*>(child->GetActiveView()) : nullptr;
    }

    // Two channels of MLS (order 12, 4 averages) at 48 kHz without the sheet popping up first.
    void chooseMls()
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
    }

    // F2, then the event loop until the run has handed its response over (or gave up). False when
    // there is no document or F2 did nothing, or the run did not end.
    bool measure()
    {
        CTaveloDoc* doc = document();
        if (!doc)
            return false;
        // The first run fills the document's empty measurement, a later one a new measurement.
        const CMeasurement* before = doc->GetCurrentMeasurement();
        if (before->GetChannelCount() <= 0)
            before = nullptr;
        if (!frame()->TranslateAccelerator("F2"))
            return false;
        return waitForRun(doc, before);
    }

    // The event loop until the run started has ended (or gave up) and a measurement other than
    // `before` has reached the document with its channels.
    bool waitForRun(CTaveloDoc* doc, const CMeasurement* before = nullptr)
    {
        return waitForRunEnd(
            [&] {
                const CMeasurement* now = doc->GetCurrentMeasurement();
                return now != before && now->GetChannelCount() > 0;
            },
            30000);
    }

    // F2, then the event loop until the run has ended (or gave up) and `done` holds, for at most
    // `ms`. False when F2 did nothing or the run did not end in time.
    template <class Done>
    bool measureUntil(Done done, int ms = 60000)
    {
        return frame()->TranslateAccelerator("F2") && waitForRunEnd(done, ms);
    }

    // The event loop until the engine gave up, or the run is over (no run window active, no
    // target document) and `done` holds; false after `ms` without either.
    template <class Done>
    bool waitForRunEnd(Done done, int ms)
    {
        return tavelo_test::spinUntil(
            [&] {
                return !CMeasurementEngine::Instance().abortText.IsEmpty() ||
                       (done() && !frame()->GetRunWindow()->IsRunActive() &&
                        CMeasSequencer::GetTargetDocument() == nullptr);
            },
            ms);
    }

    // A plot window brought to the front as a click on it does, and the events that follow.
    static void bringToFront(CMDIChildWnd* child)
    {
        child->MDIActivate();
        tavelo_test::handlePosted();
    }

    // The screen as the user sees it, or the main window alone where the platform grabs no
    // screen.
    QPixmap screenPicture() const
    {
        QMainWindow* main = frame()->GetMainWindow();
        QScreen* screen = main->screen();
        QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = main->grab();
        return picture;
    }

    // With TAVELO_SCREENSHOT_DIR set, the screen as the user sees it, a moment after the last
    // change (for the windows to be drawn), saved there under name.
    void grabScreen(const char* name) const
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/" + name));
    }

    static std::vector<double> samples(const CMeasurement& m, int channel)
    {
        const auto& d = m.GetData(channel);
        std::vector<double> out(static_cast<size_t>(d.numel()));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = d(static_cast<int>(i) + 1);
        return out;
    }

    // Where the largest magnitude is.
    static size_t peakIndex(const std::vector<double>& v)
    {
        return static_cast<size_t>(
            std::max_element(v.begin(), v.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
            v.begin());
    }

    CardKeys card;
};
