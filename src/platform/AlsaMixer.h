#pragma once
// The mixer of an ALSA card in the destination/source/control model: a playback destination
// whose sources are the simple-mixer elements with playback controls, and a recording
// destination whose sources are the elements with capture controls, in element order (so line
// ids are stable). The recording selection is the card's capture-source enumeration (a MUX over
// its items) where it has one, else the elements' capture switches (a MIXER). Volumes 0..65535
// map linearly onto each element's range.
#include <memory>

#include "platform/IMixerDevice.h"

class VirtualMixer;

class AlsaMixer : public IMixerDevice {
public:
    // Null when the card's mixer cannot be opened. `pcm` is the wave device's PCM name.
    static std::shared_ptr<IMixerDevice> Open(const CString& pcm);
    ~AlsaMixer() override;

    int GetCaps(MixerCaps& caps) override;
    int GetLineInfo(MixerLine& line, uint32_t query) override;
    int GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls) override;
    int GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values) override;
    int SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values) override;

private:
    struct Binding;
    AlsaMixer() = default;
    void* handle_ = nullptr;
    std::unique_ptr<VirtualMixer> model_;
    std::vector<Binding> bindings_;
};
