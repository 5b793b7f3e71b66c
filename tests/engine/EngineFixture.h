#pragma once
// A clean run state, settings record and advanced options for each test, with every message box
// answered from a queue and kept for reading back.
#include <gtest/gtest.h>

#include "engine/CAdvancedOptions.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "platform/PromptService.h"

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture()
    {
        engine().Reset();
        settings() = CMeasurementSettings();
        CAdvancedOptions::Instance() = CAdvancedOptions();
    }
    ~EngineFixture() override
    {
        engine().Reset();
        settings() = CMeasurementSettings();
    }

    static CMeasurementEngine& engine() { return CMeasurementEngine::Instance(); }
    static CMeasurementSettings& settings() { return CMeasurementSettings::Current(); }

    // A short MLS run as the sheet sets it: order 12, `averages` periods, one pre-send,
    // deconvolved at the end.
    static void useShortMls(const char* averages = "4")
    {
        settings().signalType = settings().excitationType = 1;
        settings().mlsOrderText = "12";
        settings().mlsAveragesText = averages;
        settings().mlsPreSendsText = "1";
        settings().deconvolveAtEnd = true;
    }
    // The loop-back sync with its end check (mode 3) and no fixed system delay.
    static void useLoopbackSync()
    {
        settings().loopbackSync = true;
        settings().syncMode = 3;
        settings().soundCardDelay = 0;
    }
    // The sound-card setup of runs through the dialog: loop-back sync with its end check on the
    // right input, no fixed delay, the impulse response referred to the loop-back.
    static void useLoopbackSyncCard()
    {
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CSoundCardSetup::Instance().Values().nSyncMode = 3;
        CSoundCardSetup::Instance().Values().iSoundCardDelay = 0;
        CSoundCardSetup::Instance().Values().bSyncInputCh = 1;
        CSoundCardSetup::Instance().SetImpulseResponseReference(1);
    }

    // The texts asked so far, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& r : prompts.asked())
            t.push_back(r.text.str());
        return t;
    }

    QueuedPrompts prompts;
};
