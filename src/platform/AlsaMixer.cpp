/*
 * Exposes an ALSA card's simple mixer through a VirtualMixer model and writes model changes back
 * to the card. Open scans the active elements twice in the same order. The first pass builds the
 * playback and capture source lines and the recording selection; the second asks the model for the
 * id of each control and records a Binding linking it to its element. Reads go to the model, while
 * SetControlDetails stores values in the model first and then pushes the stored values to every
 * element bound to that id. Values are read from the card only when Open builds the model.
 */
#include "platform/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>

#include "platform/VirtualMixer.h"
#include "platform/WaveHeader.h"

// Which ALSA element (and what of it) a control of the model stands for.
struct AlsaMixer::Binding {
    // Id given by the model; SetControlDetails finds bindings by it.
    uint32_t controlId = 0;
    snd_mixer_elem_t* elem = nullptr;
    // Selects which ALSA call SetControlDetails uses for the stored values.
    enum Kind { PlaybackVolume, PlaybackMute, CaptureVolume, CaptureSwitches, CaptureEnum } kind = PlaybackVolume;
    std::vector<snd_mixer_elem_t*> items;   // CaptureSwitches: one element per item
};

namespace {

// Case-insensitive substring tests in this order, first match wins: "Front Mic" is a microphone,
// "Master" is wave output on playback but analog on capture, and anything unmatched is analog.
uint32_t componentOf(const std::string& name, bool capture)
{
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), ::tolower);
    if (n.find("mic") != std::string::npos)
        return MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    if (n.find("line") != std::string::npos)
        return MIXERLINE_COMPONENTTYPE_SRC_LINE;
    if (n.find("aux") != std::string::npos)
        return MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY;
    if (!capture && (n.find("pcm") != std::string::npos || n.find("master") != std::string::npos))
        return MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    return MIXERLINE_COMPONENTTYPE_SRC_ANALOG;
}

uint32_t toModel(long v, long lo, long hi)
{
    // An empty or inverted range maps every value to 0.
    if (hi <= lo)
        return 0;
    // Linear with rounding: on range 0..31, v = 15 gives 15 * 65535 / 31 + 0.5 = 31710.98, stored
    // as 31710.
    return static_cast<uint32_t>(std::clamp((v - lo) * 65535.0 / static_cast<double>(hi - lo) + 0.5, 0.0, 65535.0));
}

long toAlsa(uint32_t v, long lo, long hi)
{
    // Inverse of toModel: 31710 on 0..31 gives about 14.9998 + 0.5, truncated to 15, so the round
    // trip returns the same step.
    return lo + static_cast<long>((hi - lo) * (v / 65535.0) + 0.5);
}

// The playback and capture halves of ALSA's simple-element volume calls, so that one piece of
// code reads and writes either direction.
struct VolumeCalls {
    // Passed to componentOf, so capture lines never become wave output.
    bool capture;
    int (*hasVolume)(snd_mixer_elem_t*);
    int (*isMono)(snd_mixer_elem_t*);
    int (*range)(snd_mixer_elem_t*, long*, long*);
    int (*get)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*set)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long);
    // Appended to the element name to name the volume control.
    const char* volumeSuffix;
};

const VolumeCalls kPlayback{false,
                            snd_mixer_selem_has_playback_volume,
                            snd_mixer_selem_is_playback_mono,
                            snd_mixer_selem_get_playback_volume_range,
                            snd_mixer_selem_get_playback_volume,
                            snd_mixer_selem_set_playback_volume,
                            " Volume"};
const VolumeCalls kCapture{true,
                           snd_mixer_selem_has_capture_volume,
                           snd_mixer_selem_is_capture_mono,
                           snd_mixer_selem_get_capture_volume_range,
                           snd_mixer_selem_get_capture_volume,
                           snd_mixer_selem_set_capture_volume,
                           " Capture Volume"};

// A source line for one direction of an element, with its volume control when it has one.
VirtualMixerLine sourceLine(snd_mixer_elem_t* e, const std::string& en, const VolumeCalls& calls)
{
    VirtualMixerLine l;
    l.componentType = componentOf(en, calls.capture);
    l.name = en.c_str();
    // Only one or two channels are modelled; stereo reads channel ids 0 and 1, the front left and
    // right.
    l.channels = calls.isMono(e) ? 1 : 2;
    if (calls.hasVolume(e)) {
        VirtualMixerControl c;
        c.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
        c.name = (en + calls.volumeSuffix).c_str();
        long lo = 0, hi = 0, v = 0;
        calls.range(e, &lo, &hi);
        for (uint32_t ch = 0; ch < l.channels; ++ch) {
            calls.get(e, static_cast<snd_mixer_selem_channel_id_t>(ch), &v);
            c.values.push_back(toModel(v, lo, hi));
        }
        l.controls.push_back(c);
    }
    return l;
}

// Writes the model's per-channel values; stops at the first error and returns it.
int setVolume(const VolumeCalls& calls, snd_mixer_elem_t* elem, const std::vector<uint32_t>& v)
{
    long lo = 0, hi = 0;
    calls.range(elem, &lo, &hi);
    int e = 0;
    // Writes as many channels as the model's values hold, so a single value sets only channel 0.
    for (size_t ch = 0; ch < v.size() && e >= 0; ++ch)
        e = calls.set(elem, static_cast<snd_mixer_selem_channel_id_t>(ch), toAlsa(v[ch], lo, hi));
    return e;
}

CString mixerNameOf(const CString& pcm)
{
    // Maps a wave PCM to its card's control device. "hw:CARD=X,DEV=0" (or its plug form) and
    // "hw:CARD=X" both give "hw:X", and names without CARD=, such as "pipewire", use "default".
    const int at = pcm.Find("CARD=");
    if (at < 0)
        return CString("default");
    const int comma = pcm.Find(',', at);
    return CString("hw:") + pcm.Mid(at + 5, comma < 0 ? pcm.GetLength() - at - 5 : comma - at - 5);
}

}  // namespace

AlsaMixer::~AlsaMixer()
{
    // handle_ is only set once snd_mixer_load has succeeded in Open.
    if (handle_)
        snd_mixer_close(static_cast<snd_mixer_t*>(handle_));
}

std::shared_ptr<IMixerDevice> AlsaMixer::Open(const CString& pcm)
{
    snd_mixer_t* m = nullptr;
    if (snd_mixer_open(&m, 0) < 0)
        return nullptr;
    const CString name = mixerNameOf(pcm);
    // Attach, register and load must all succeed; on any failure the handle is closed here, since
    // no AlsaMixer owns it yet.
    if (snd_mixer_attach(m, name.c_str()) < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0 || snd_mixer_load(m) < 0) {
        snd_mixer_close(m);
        return nullptr;
    }
    std::shared_ptr<AlsaMixer> mixer(new AlsaMixer());
    mixer->handle_ = m;
    VirtualMixerDescription d;
    d.name = name;
    VirtualMixerDestination playback;
    playback.line.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    playback.line.name = "Playback";
    VirtualMixerDestination capture;
    capture.line.componentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    capture.line.name = "Capture";
    std::vector<Binding> pending;   // control ids are assigned in this order below
    snd_mixer_elem_t* captureEnum = nullptr;
    std::vector<snd_mixer_elem_t*> switches;
    // First pass, which builds the model. The second pass below must skip the same elements and
    // test the same conditions, because the source index it passes to the model is counted, not
    // looked up.
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e))
            continue;
        const std::string en = snd_mixer_selem_get_name(e);
        // Only the first capture enumeration becomes the recording selection instead of a source;
        // any further enumerated capture elements are handled like the others.
        if (snd_mixer_selem_is_enum_capture(e) && !captureEnum) {
            captureEnum = e;
            continue;
        }
        // An element with both playback and capture controls becomes a source on each destination.
        if (snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_playback_switch(e)) {
            VirtualMixerLine l = sourceLine(e, en, kPlayback);
            if (snd_mixer_selem_has_playback_switch(e)) {
                VirtualMixerControl c;
                c.type = MIXERCONTROL_CONTROLTYPE_MUTE;
                c.name = (en + " Mute").c_str();
                c.uniform = true;
                int on = 1;
                snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
                // The model's mute is 1 when muted, while ALSA's switch is 1 when sound passes,
                // hence the inversion. Only the front-left switch is read, and one value is kept.
                c.values = {on ? 0u : 1u};
                l.controls.push_back(c);
            }
            playback.sources.push_back(l);
        }
        if (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e)) {
            VirtualMixerLine l = sourceLine(e, en, kCapture);
            // One item per recording source, so that items and sources line up.
            switches.push_back(snd_mixer_selem_has_capture_switch(e) ? e : nullptr);
            capture.sources.push_back(l);
        }
    }
    // The recording selection.
    VirtualMixerControl select;
    // MUX: one value per enumeration item, 1 only at the current item; a current index beyond the
    // items leaves all values 0.
    if (captureEnum) {
        select.type = MIXERCONTROL_CONTROLTYPE_MUX;
        select.name = "Capture Source";
        const int items = std::max(snd_mixer_selem_get_enum_items(captureEnum), 0);
        select.items = static_cast<uint32_t>(items);
        unsigned current = 0;
        snd_mixer_selem_get_enum_item(captureEnum, SND_MIXER_SCHN_FRONT_LEFT, &current);
        select.values.assign(select.items, 0);
        if (current < select.items)
            select.values[current] = 1;
    } else if (std::any_of(switches.begin(), switches.end(), [](snd_mixer_elem_t* e) { return e != nullptr; })) {
        // Without an enumeration, a MIXER is made only when at least one capture source has a
        // switch. Its items follow capture.sources, and sources without a switch read as off.
        select.type = MIXERCONTROL_CONTROLTYPE_MIXER;
        select.name = "Capture Switches";
        select.items = static_cast<uint32_t>(switches.size());
        for (snd_mixer_elem_t* e : switches) {
            int on = 0;
            if (e)
                snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
            select.values.push_back(on ? 1u : 0u);
        }
    }
    // With no enumeration and no switches, select.items stays 0 and the capture line gets no
    // selection control.
    if (select.items > 0)
        capture.line.controls.push_back(select);
    d.destinations = {playback, capture};
    mixer->model_ = std::make_unique<VirtualMixer>(d);
    // Bind the model's controls to the elements, in the model's order.
    auto bind = [&](int dest, int src, uint32_t type, Binding::Kind kind, snd_mixer_elem_t* e) {
        // An id of 0 adds no binding, so sources lacking a control of that type are skipped.
        const uint32_t id = mixer->model_->ControlId(dest, src, type);
        if (id != 0) {
            Binding b;
            b.controlId = id;
            b.elem = e;
            b.kind = kind;
            mixer->bindings_.push_back(b);
        }
    };
    // ps and cs count sources per destination in the same way the first pass pushed them.
    int ps = 0, cs = 0;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e) || e == captureEnum)
            continue;
        if (snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_playback_switch(e)) {
            bind(0, ps, MIXERCONTROL_CONTROLTYPE_VOLUME, Binding::PlaybackVolume, e);
            bind(0, ps, MIXERCONTROL_CONTROLTYPE_MUTE, Binding::PlaybackMute, e);
            ++ps;
        }
        if (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e)) {
            bind(1, cs, MIXERCONTROL_CONTROLTYPE_VOLUME, Binding::CaptureVolume, e);
            ++cs;
        }
    }
    // The selection is bound with source -1, matching its place on the capture destination line
    // rather than on a source.
    if (captureEnum)
        bind(1, -1, MIXERCONTROL_CONTROLTYPE_MUX, Binding::CaptureEnum, captureEnum);
    else if (select.items > 0) {
        bind(1, -1, MIXERCONTROL_CONTROLTYPE_MIXER, Binding::CaptureSwitches, nullptr);
        // The switch elements go with the MIXER binding, parallel to its items; null entries are
        // skipped when writing.
        if (!mixer->bindings_.empty())
            mixer->bindings_.back().items = switches;
    }
    return mixer;
}

int AlsaMixer::GetCaps(MixerCaps& caps)
{
    // Queries are answered by the model built in Open.
    return model_->GetCaps(caps);
}

int AlsaMixer::GetLineInfo(MixerLine& line, uint32_t query)
{
    return model_->GetLineInfo(line, query);
}

int AlsaMixer::GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls)
{
    return model_->GetLineControls(lineId, controls);
}

int AlsaMixer::GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values)
{
    return model_->GetControlDetails(controlId, values);
}

int AlsaMixer::SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values)
{
    // The model checks and stores the values first; a rejected call leaves the card untouched.
    const int r = model_->SetControlDetails(controlId, values);
    if (r != MMSYSERR_NOERROR)
        return r;
    // The stored values are read back, and these, not the caller's, are written to the card.
    const std::vector<uint32_t> v = model_->Values(controlId);
    for (const Binding& b : bindings_) {
        if (b.controlId != controlId)
            continue;
        int e = 0;
        switch (b.kind) {
        case Binding::PlaybackVolume:
            e = setVolume(kPlayback, b.elem, v);
            break;
        case Binding::PlaybackMute:
            // Inverted as in Open: an empty vector or 0 (not muted) turns the switch on.
            e = snd_mixer_selem_set_playback_switch_all(b.elem, v.empty() || v[0] == 0 ? 1 : 0);
            break;
        case Binding::CaptureVolume:
            e = setVolume(kCapture, b.elem, v);
            break;
        case Binding::CaptureEnum:
            // The first nonzero item is selected; if all are 0, nothing is written.
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i]) {
                    e = snd_mixer_selem_set_enum_item(b.elem, SND_MIXER_SCHN_FRONT_LEFT, static_cast<unsigned>(i));
                    break;
                }
            break;
        case Binding::CaptureSwitches:
            // Writes no more items than both the values and the bound elements have, skips sources
            // without a switch, and stops at the first error.
            for (size_t i = 0; i < v.size() && i < b.items.size() && e >= 0; ++i)
                if (b.items[i])
                    e = snd_mixer_selem_set_capture_switch_all(b.items[i], v[i] ? 1 : 0);
            break;
        }
        // Any ALSA error is reported as MMSYSERR_ERROR, while the model keeps the new values.
        if (e < 0)
            return MMSYSERR_ERROR;
    }
    return MMSYSERR_NOERROR;
}
