#pragma once
// The engine host of whole-run tests: counts the run's finished and aborted posts and keeps
// the recording-input switches asked for, in order, and the blocks the gain-step search saw.
#include <vector>

#include "FakeEngineHost.h"

class RunHost : public FakeEngineHost {
public:
    void PostRunFinished() override { ++finishedPosts; }
    void PostRunAborted() override { ++abortPosts; }
    void SwitchRecordingInput(bool measurement) override { switches.push_back(measurement); }
    bool ProcessGainStepBlock(bool input, const double* samples, int n) override
    {
        gainStepBlocks.push_back({input, samples ? std::vector<double>(samples, samples + n) : std::vector<double>()});
        return gainStepGoesOn;
    }
    struct GainStepBlock {
        bool input;
        std::vector<double> samples;   // empty: the reset at the recording's opening
    };
    std::vector<GainStepBlock> gainStepBlocks;
    bool gainStepGoesOn = true;
    int finishedPosts = 0;
    int abortPosts = 0;
    std::vector<bool> switches;   // true: the measurement input, false: the sync input
};
