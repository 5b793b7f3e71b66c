#pragma once
// The virtual loopback card as a user sets it up: the profile section "VirtualSoundCard".
// Keys, each optional: "Delay", "Gain", "Noise", "Seed", "Clip", "Square" (y + Square y^2, a
// second-order distortion), "SineFrequency" (Hz) and
// "SineLevel" (peak dB re full scale) of a steady sine, a simulated calibrator, for every input
// channel, and
// the same with a channel number (1..24, e.g. "Delay3") for one channel; "Source<n>" (1 left,
// 2 right); "Response<n>" (the impulse response as numbers separated by blanks or commas) or
// "ResponseFile<n>" (a WAV file in its natural scale, full scale 1.0, its channel
// "ResponseChannel<n>", 1 by default; any other measurement file: its first channel's values
// as they stand); "RealTime" 0 for the fast clock.
#include <vector>

#include "platform/CString.h"
#include "platform/LoopbackConfig.h"

class ProfileStore;

// False (config untouched) when the profile has no such section. A response file that cannot
// be used leaves its channel as it was and adds a message for the user to problems.
bool ReadLoopbackProfile(const ProfileStore& profile, LoopbackConfig& config, std::vector<CString>* problems = nullptr);
// Reads the user's profile and configures the card when the section exists; tells the user of
// each response file it could not use.
void ApplyLoopbackProfile();
