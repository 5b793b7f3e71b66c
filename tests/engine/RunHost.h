#pragma once
// The engine host of whole-run tests: counts the run's finished and aborted posts and keeps
// the recording-input switches asked for, in order.
#include <vector>

#include "FakeEngineHost.h"

class RunHost : public FakeEngineHost {
public:
    void PostRunFinished() override { ++finishedPosts; }
    void PostRunAborted() override { ++abortPosts; }
    void SwitchRecordingInput(bool measurement) override { switches.push_back(measurement); }
    int finishedPosts = 0;
    int abortPosts = 0;
    std::vector<bool> switches;   // true: the measurement input, false: the sync input
};
