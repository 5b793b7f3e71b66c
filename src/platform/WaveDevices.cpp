/*
 * Keeps one cached list of playback devices and one of capture devices. Both are built on first
 * use from ALSA (or an API installed for tests) plus the virtual loopback card, and every
 * device-id call indexes into them. Open and QueryFormat send an entry with an empty PCM name to
 * the loopback card, and any other entry to an ALSA stream or channel group. The shared state's
 * mutex guards the build flag, the API choice and the last error text. UseLoopbackOnly and UseAlsa
 * clear the build flag, so the next List rebuilds both lists.
 */
#include "platform/WaveDevices.h"

#include <mutex>

#include <algorithm>

#include "platform/AlsaChannelGroup.h"
#include "platform/AlsaPcmApi.h"
#include "platform/AlsaWaveStream.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveHeader.h"

namespace {

struct State {
    std::mutex mutex;
    bool built = false;
    bool loopbackOnly = false;
    AlsaPcmApi* alsa = nullptr;
    CString lastError;
};

State& state()
{
    static State s;
    return s;
}

AlsaPcmApi& alsa()
{
    // Without an installed API, the real ALSA bindings are used.
    return state().alsa ? *state().alsa : AlsaPcmApi::Real();
}

// The loopback card's product id (its name's, as for ALSA devices without a USB id).
constexpr uint16_t kLoopbackProductId = 0x7A11;

}  // namespace

const std::vector<WaveDevices::Entry>& WaveDevices::List(Direction direction)
{
    // Index 0 holds playback and index 1 capture. Pointers returned by Find point into these
    // vectors, which a rebuild clears and refills.
    static std::vector<Entry> lists[2];
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.built) {
        for (int d = 0; d < 2; ++d) {
            const bool capture = d == 1;
            std::vector<Entry>& list = lists[d];
            list.clear();
            if (!s.loopbackOnly)
                for (const AlsaPcmApi::DeviceName& n : alsa().ListDevices(capture)) {
                    // Capture takes at most 24 channels; playback devices are always listed as
                    // two-channel.
                    const int channels = capture ? std::min(n.channels, 24) : 2;
                    // A device with more than two channels gets its first pair here, along with
                    // its channel count, and the loop below adds one entry per further pair: six
                    // channels give "name", "name 3-4" (first channel 2) and "name 5-6" (first
                    // channel 4).
                    list.push_back({n.name, n.pcm, 0, n.productId, channels > 2 ? channels : 0, 0});
                    // Capture over two channels: a device per further pair, one stream.
                    for (int first = 2; first + 1 < channels; first += 2)
                        list.push_back({CString::Formatted("%s %d-%d", n.name.c_str(), first + 1, first + 2), n.pcm, 0,
                                        n.productId, channels, first});
                }
            if (!capture) {
                // The loopback playback entry comes after every ALSA device, so its id equals the
                // ALSA playback count. It carries loopback device -1, where each capture entry
                // carries its pair number p.
                list.push_back({CString("Virtual loopback"), CString(), -1, kLoopbackProductId});
            } else {
                for (int p = 0; p < LoopbackCard::kInputDevices; ++p)
                    list.push_back({CString::Formatted("Virtual loopback %d-%d", 2 * p + 1, 2 * p + 2), CString(), p,
                                    kLoopbackProductId});
            }
        }
        s.built = true;
    }
    return lists[direction == Direction::Input ? 1 : 0];
}

const WaveDevices::Entry* WaveDevices::Find(Direction direction, int id)
{
    const std::vector<Entry>& list = List(direction);
    // WAVE_MAPPER maps to the first device of the list.
    if (id == WAVE_MAPPER)
        id = 0;
    if (id < 0 || id >= static_cast<int>(list.size()))
        return nullptr;
    return &list[static_cast<size_t>(id)];
}

int WaveDevices::GetNumDevs(Direction direction)
{
    return static_cast<int>(List(direction).size());
}

int WaveDevices::GetDevCaps(Direction direction, int id, WaveDeviceCaps* caps)
{
    const Entry* e = Find(direction, id);
    if (e == nullptr || caps == nullptr)
        return MMSYSERR_BADDEVICEID;
    caps->name = e->name;
    caps->productId = e->productId;
    caps->manufacturerId = 0;
    // Every entry reports two channels here, whatever its group size.
    caps->channels = 2;
    return MMSYSERR_NOERROR;
}

CString WaveDevices::GetPcmName(Direction direction, int id)
{
    const Entry* e = Find(direction, id);
    return e ? e->pcm : CString();
}

bool WaveDevices::IsLoopback(Direction direction, int id)
{
    const Entry* e = Find(direction, id);
    // An empty PCM name marks a loopback entry.
    return e != nullptr && e->pcm.IsEmpty();
}

int WaveDevices::Open(Direction direction, int id, const PcmWaveFormat& format, IWaveEventSink* sink,
                      std::unique_ptr<WaveStream>* stream)
{
    const Entry* e = Find(direction, id);
    CString error;
    int result = MMSYSERR_BADDEVICEID;
    if (e == nullptr) {
        error = CString::Formatted("Opening wave device %d: no such device", id);
    } else if (e->pcm.IsEmpty()) {
        result = LoopbackCard::Instance().Open(e->loopbackDevice, format, sink, e->name.c_str(), stream);
        if (result == MMSYSERR_ALLOCATED)
            error = CString::Formatted("Opening %s: the device is already open", e->name.c_str());
        else if (result == WAVERR_BADFORMAT)
            error = CString::Formatted("Opening %s (%u Hz, %u bits, %u channels): format refused", e->name.c_str(),
                                       format.samplesPerSec, format.bitsPerSample, format.channels);
        else if (result != MMSYSERR_NOERROR)
            error = CString::Formatted("Opening %s failed", e->name.c_str());
    } else {
        if (e->groupChannels > 2)
            result = AlsaChannelGroup::OpenPair(alsa(), e->name, e->pcm, e->groupChannels, e->firstChannel, format, sink,
                                                stream, &error);
        else
            result = AlsaWaveStream::Open(alsa(), e->name, e->pcm, direction, format, sink, stream, &error);
    }
    // Only failures overwrite the last error text; a successful open leaves the previous text in
    // place.
    if (result != MMSYSERR_NOERROR) {
        std::lock_guard lock(state().mutex);
        state().lastError = error;
    }
    return result;
}

int WaveDevices::QueryFormat(Direction direction, int id, const PcmWaveFormat& format)
{
    const Entry* e = Find(direction, id);
    if (e == nullptr)
        return MMSYSERR_BADDEVICEID;
    if (e->pcm.IsEmpty())
        return LoopbackCard::Instance().QueryFormat(e->loopbackDevice, format);
    return AlsaWaveStream::Query(alsa(), e->pcm, direction, format);
}

CString WaveDevices::GetLastErrorText()
{
    std::lock_guard lock(state().mutex);
    return state().lastError;
}

bool WaveDevices::HandleClockMessage(unsigned message, uintptr_t wParam)
{
    if (message != MM_WAVE_CLOCK)
        return false;
    LoopbackCard::Instance().OnClockMessage(wParam);
    return true;
}

void WaveDevices::UseLoopbackOnly(bool only)
{
    std::lock_guard lock(state().mutex);
    state().loopbackOnly = only;
    // Clearing built makes the next List rebuild both lists under the new setting.
    state().built = false;
}

void WaveDevices::UseAlsa(AlsaPcmApi* api)
{
    std::lock_guard lock(state().mutex);
    state().alsa = api;
    state().built = false;
}
