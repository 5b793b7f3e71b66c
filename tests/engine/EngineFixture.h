#pragma once
// A clean run state, settings record and advanced options for each test, with every message box
// answered from a queue and kept for reading back.
#include <gtest/gtest.h>

#include "engine/CAdvancedOptions.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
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
