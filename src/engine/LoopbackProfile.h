#pragma once
// The virtual loopback card as a user sets it up: the profile section "VirtualSoundCard".
// Keys, each optional: "Delay", "Gain", "Noise", "Seed", "Clip" for every input channel, and
// the same with a channel number (1..24, e.g. "Delay3") for one channel; "Source<n>" (1 left,
// 2 right); "Response<n>" (the impulse response as numbers separated by blanks or commas) or
// "ResponseFile<n>" (the first channel of a measurement file); "RealTime" 0 for the fast clock.
#include "platform/LoopbackConfig.h"

class ProfileStore;

// False (config untouched) when the profile has no such section.
bool ReadLoopbackProfile(const ProfileStore& profile, LoopbackConfig& config);
// Reads the user's profile and configures the card when the section exists.
void ApplyLoopbackProfile();
