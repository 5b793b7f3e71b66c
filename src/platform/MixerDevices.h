#pragma once
// The mixer of a wave device: the ALSA simple mixer of an ALSA device's card, or the virtual
// loopback card's own mixer, whose settings act on its signal.
#include <memory>

#include "platform/IMixerDevice.h"
#include "platform/WaveStream.h"

class VirtualMixer;

class MixerDevices {
public:
    // Null when the device has no mixer.
    static std::shared_ptr<IMixerDevice> Open(WaveStream::Direction direction, int waveDeviceId);
    // The loopback card's mixer (one for the card: its playback destination "Master" and its
    // recording destination "Capture" with the sources "Line" and "Loopback").
    static std::shared_ptr<VirtualMixer> LoopbackMixer();
    // Back to the loopback mixer's first state.
    static void ResetLoopbackMixer();
    // Tests: the mixer a wave device opens (null: back to the real one).
    static void Substitute(WaveStream::Direction direction, int waveDeviceId, std::shared_ptr<IMixerDevice> mixer);
};
