/*
 * Finds the mixer behind a wave device in a fixed order: a test substitute, then the virtual
 * loopback card's mixer, then the ALSA mixer of the device's PCM name. The loopback mixer is built
 * on first request (or rebuilt by reset) and shared, and its onChange turns the master, wave,
 * capture, mux and per-source settings into the three gains the card applies. One function-local
 * State holds the shared mixer and the substitutes under one mutex.
 */
#include "platform/MixerDevices.h"

#include <map>
#include <mutex>

#include "platform/AlsaMixer.h"
#include "platform/LoopbackCard.h"
#include "platform/VirtualMixer.h"
#include "platform/WaveDevices.h"

namespace {

// Substitutes are keyed by (1 for input or 0 for output, wave device id), so an input and an
// output with the same id stay apart.
struct State {
    std::mutex mutex;
    std::shared_ptr<VirtualMixer> loopback;
    std::map<std::pair<int, int>, std::shared_ptr<IMixerDevice>> substitutes;
};

State& state()
{
    static State s;
    return s;
}

VirtualMixerControl control(uint32_t type, const char* name, uint32_t items = 0)
{
    VirtualMixerControl c;
    c.type = type;
    c.name = name;
    c.items = items;
    return c;
}

VirtualMixerLine line(uint32_t type, const char* name, std::vector<VirtualMixerControl> controls)
{
    VirtualMixerLine l;
    l.componentType = type;
    l.name = name;
    l.controls = std::move(controls);
    return l;
}

// Gain of one line, with s -1 meaning the destination's own line: a set mute gives 0, otherwise
// the first volume value over 65535, and 1 when there is no volume value. Example: volume 32768,
// unmuted, gives about 0.5.
double level(const VirtualMixer& m, int d, int s)
{
    const uint32_t vol = m.ControlId(d, s, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const uint32_t mute = m.ControlId(d, s, MIXERCONTROL_CONTROLTYPE_MUTE);
    const std::vector<uint32_t> v = m.Values(vol);
    const std::vector<uint32_t> mu = m.Values(mute);
    if (!mu.empty() && mu[0] != 0)
        return 0.0;
    return v.empty() ? 1.0 : v[0] / 65535.0;
}

// The loopback card's signal follows its mixer.
void applyLoopbackMix(VirtualMixer& m)
{
    // The played signal passes Master and then Wave, so their gains multiply: 0.5 and 0.5 give
    // 0.25.
    const double out = level(m, 0, -1) * level(m, 0, 0);
    const std::vector<uint32_t> select = m.Values(m.ControlId(1, -1, MIXERCONTROL_CONTROLTYPE_MUX));
    const double capture = level(m, 1, -1);
    // Mux items follow the order of the Capture sources, item 0 Line and item 1 Loopback; an
    // unselected or missing item gives that path 0. Example: capture 0.5, Line Capture 1.0, mux
    // {1, 0} give lineGain 0.5 and loopGain 0.
    const double lineGain = select.size() > 0 && select[0] ? capture * level(m, 1, 0) : 0.0;
    const double loopGain = select.size() > 1 && select[1] ? capture * level(m, 1, 1) : 0.0;
    LoopbackCard::Instance().SetMix(out, lineGain, loopGain);
}

std::shared_ptr<VirtualMixer> makeLoopbackMixer()
{
    VirtualMixerDescription d;
    d.name = "Virtual loopback";
    VirtualMixerDestination master;
    master.line = line(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Master",
                       {control(MIXERCONTROL_CONTROLTYPE_VOLUME, "Master Volume"), control(MIXERCONTROL_CONTROLTYPE_MUTE, "Master Mute")});
    master.sources.push_back(line(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, "Wave",
                                  {control(MIXERCONTROL_CONTROLTYPE_VOLUME, "Wave Volume"), control(MIXERCONTROL_CONTROLTYPE_MUTE, "Wave Mute")}));
    master.sources.push_back(line(MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line",
                                  {control(MIXERCONTROL_CONTROLTYPE_VOLUME, "Line Volume"), control(MIXERCONTROL_CONTROLTYPE_MUTE, "Line Mute")}));
    VirtualMixerDestination capture;
    capture.line = line(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Capture",
                        {control(MIXERCONTROL_CONTROLTYPE_VOLUME, "Capture Volume"), control(MIXERCONTROL_CONTROLTYPE_MUX, "Capture Source", 2)});
    capture.sources.push_back(line(MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line",
                                   {control(MIXERCONTROL_CONTROLTYPE_VOLUME, "Line Capture Volume"), control(MIXERCONTROL_CONTROLTYPE_MUTE, "Line Capture Mute")}));
    capture.sources.push_back(line(MIXERLINE_COMPONENTTYPE_SRC_ANALOG, "Loopback",
                                   {control(MIXERCONTROL_CONTROLTYPE_VOLUME, "Loopback Volume"), control(MIXERCONTROL_CONTROLTYPE_MUTE, "Loopback Mute")}));
    d.destinations = {master, capture};
    auto m = std::make_shared<VirtualMixer>(d);
    m->onChange = applyLoopbackMix;
    // Applied once now, so the card's gains match this mixer before any change arrives through
    // onChange.
    applyLoopbackMix(*m);
    return m;
}

}  // namespace

std::shared_ptr<VirtualMixer> MixerDevices::LoopbackMixer()
{
    std::lock_guard lock(state().mutex);
    if (!state().loopback)
        state().loopback = makeLoopbackMixer();
    return state().loopback;
}

void MixerDevices::ResetLoopbackMixer()
{
    std::lock_guard lock(state().mutex);
    // Rebuilding also resets the card's gains, since makeLoopbackMixer applies the new mixer at
    // once.
    state().loopback = makeLoopbackMixer();
}

void MixerDevices::Substitute(WaveStream::Direction direction, int waveDeviceId, std::shared_ptr<IMixerDevice> mixer)
{
    std::lock_guard lock(state().mutex);
    // A null mixer removes the substitute, so Open falls back to the real device.
    const std::pair<int, int> key{direction == WaveStream::Direction::Input ? 1 : 0, waveDeviceId};
    if (mixer)
        state().substitutes[key] = std::move(mixer);
    else
        state().substitutes.erase(key);
}

std::shared_ptr<IMixerDevice> MixerDevices::Open(WaveStream::Direction direction, int waveDeviceId)
{
    {
        std::lock_guard lock(state().mutex);
        const std::pair<int, int> key{direction == WaveStream::Direction::Input ? 1 : 0, waveDeviceId};
        auto it = state().substitutes.find(key);
        if (it != state().substitutes.end())
            return it->second;
    }
    if (WaveDevices::IsLoopback(direction, waveDeviceId))
        return LoopbackMixer();
    const CString pcm = WaveDevices::GetPcmName(direction, waveDeviceId);
    // A device without a PCM name has no ALSA mixer to open, so the result is null.
    if (pcm.IsEmpty())
        return nullptr;
    return AlsaMixer::Open(pcm);
}
