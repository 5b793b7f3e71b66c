/*
 * Implements AlsaPcmApi directly on libasound, with one shared instance returned by Real. Most
 * calls pass the opaque pcm pointer through as an snd_pcm_t and return ALSA's result unchanged.
 * Configure applies hardware parameters step by step, stopping at the first failure, then sets the
 * start threshold and prepares the PCM. ListDevices builds its list in a fixed order: "default"
 * when it opens, each hardware PCM of each card for the direction, then the pipewire, pulse and
 * jack servers that the PCM name hints offer.
 */
#include "platform/AlsaPcmApi.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdarg>
#include <fstream>
#include <mutex>

namespace {

// ALSA reports through its own handler on stderr; the wave layer reports through its results.
void silentHandler(const char*, int, const char*, int, const char*, ...) {}

// call_once installs the handler a single time, even when several threads open devices at once.
void silenceAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(silentHandler); });
}

// 24 bits means the packed 3-byte little-endian format; any other width yields
// SND_PCM_FORMAT_UNKNOWN.
snd_pcm_format_t alsaFormat(int bits)
{
    switch (bits) {
    case 16:
        return SND_PCM_FORMAT_S16_LE;
    case 24:
        return SND_PCM_FORMAT_S24_3LE;
    case 32:
        return SND_PCM_FORMAT_S32_LE;
    default:
        return SND_PCM_FORMAT_UNKNOWN;
    }
}

// A 16-bit product id: the USB product id where the card has one, else a hash of its name.
uint16_t productIdOf(int card, const CString& name)
{
    // usbid holds "vvvv:pppp" in hex, 9 characters with the colon at index 4, and the part after
    // the colon is the product id. Card -1 has no such file and falls through to the hash.
    std::ifstream usb("/proc/asound/card" + std::to_string(card) + "/usbid");
    std::string id;
    if (usb >> id && id.size() == 9 && id[4] == ':')
        return static_cast<uint16_t>(std::stoul(id.substr(5), nullptr, 16));
    // Otherwise the name is hashed byte by byte into 32 bits, and the two halves are xored
    // together into 16.
    uint32_t h = 2166136261u;
    for (char c : std::string(name.c_str())) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<uint16_t>(h ^ (h >> 16));
}

// The channels a capture PCM offers (2 when it cannot be asked, e.g. while busy).
int captureChannels(const CString& name)
{
    snd_pcm_t* p = nullptr;
    // Opened non-blocking so a busy device fails at once and yields the default of 2.
    if (snd_pcm_open(&p, name.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0)
        return 2;
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned max = 2;
    if (snd_pcm_hw_params_any(p, hw) >= 0)
        snd_pcm_hw_params_get_channels_max(hw, &max);
    snd_pcm_close(p);
    // At most 24 channels are reported, even when the device allows more.
    return static_cast<int>(std::min(max, 24u));
}

class RealAlsa : public AlsaPcmApi {
public:
    int Open(void** pcm, const char* name, bool capture) override
    {
        silenceAlsa();
        snd_pcm_t* p = nullptr;
        // *pcm is set whether or not the open succeeded; callers go by r.
        const int r = snd_pcm_open(&p, name, capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                                   SND_PCM_NONBLOCK);
        *pcm = p;
        return r;
    }
    int Configure(void* pcm, const PcmWaveFormat& format, unsigned long* periodFrames) override
    {
        auto* p = static_cast<snd_pcm_t*>(pcm);
        snd_pcm_hw_params_t* hw = nullptr;
        snd_pcm_hw_params_alloca(&hw);
        // Each step runs only while r is non-negative, so the error of the first failing parameter
        // is the one returned.
        int r = snd_pcm_hw_params_any(p, hw);
        if (r >= 0)
            r = snd_pcm_hw_params_set_rate_resample(p, hw, 0);
        if (r >= 0)
            r = snd_pcm_hw_params_set_access(p, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
        if (r >= 0)
            r = snd_pcm_hw_params_set_format(p, hw, alsaFormat(format.bitsPerSample));
        if (r >= 0)
            r = snd_pcm_hw_params_set_channels(p, hw, format.channels);
        if (r >= 0)
            r = snd_pcm_hw_params_set_rate(p, hw, format.samplesPerSec, 0);
        // About 20 ms periods and a buffer of a few of them: short enough for prompt buffer
        // messages, long enough not to underrun on a loaded desktop.
        snd_pcm_uframes_t period = std::max<snd_pcm_uframes_t>(format.samplesPerSec / 50, 64);
        // Example: 48000 Hz gives 960-frame periods and a 7680-frame buffer; below 3200 Hz the
        // 64-frame minimum applies.
        snd_pcm_uframes_t buffer = period * 8;
        if (r >= 0)
            snd_pcm_hw_params_set_period_size_near(p, hw, &period, nullptr);
        if (r >= 0)
            snd_pcm_hw_params_set_buffer_size_near(p, hw, &buffer);
        if (r >= 0)
            r = snd_pcm_hw_params(p, hw);
        if (r < 0)
            return r;
        snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
        *periodFrames = period;
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        if (snd_pcm_sw_params_current(p, sw) >= 0) {
            // With the start threshold at one period, a playback stream starts on its own once a
            // full period is queued.
            snd_pcm_sw_params_set_start_threshold(p, sw, period);
            snd_pcm_sw_params(p, sw);
        }
        // The PCM is left prepared, ready for Start or for the first write.
        return snd_pcm_prepare(p);
    }
    long Write(void* pcm, const void* data, unsigned long frames) override
    {
        return snd_pcm_writei(static_cast<snd_pcm_t*>(pcm), data, frames);
    }
    long Read(void* pcm, void* data, unsigned long frames) override
    {
        return snd_pcm_readi(static_cast<snd_pcm_t*>(pcm), data, frames);
    }
    int Wait(void* pcm, int ms) override { return snd_pcm_wait(static_cast<snd_pcm_t*>(pcm), ms); }
    // The final 1 makes snd_pcm_recover silent; the wave layer reports errors through its results.
    int Recover(void* pcm, int error) override { return snd_pcm_recover(static_cast<snd_pcm_t*>(pcm), error, 1); }
    int Prepare(void* pcm) override { return snd_pcm_prepare(static_cast<snd_pcm_t*>(pcm)); }
    long Delay(void* pcm) override
    {
        snd_pcm_sframes_t d = 0;
        const int r = snd_pcm_delay(static_cast<snd_pcm_t*>(pcm), &d);
        // Folds a negative error and the frame count into one long.
        return r < 0 ? r : d;
    }
    bool IsRunning(void* pcm) override
    {
        return snd_pcm_state(static_cast<snd_pcm_t*>(pcm)) == SND_PCM_STATE_RUNNING;
    }
    int Start(void* pcm) override { return snd_pcm_start(static_cast<snd_pcm_t*>(pcm)); }
    int Link(void* a, void* b) override { return snd_pcm_link(static_cast<snd_pcm_t*>(a), static_cast<snd_pcm_t*>(b)); }
    int Drop(void* pcm) override { return snd_pcm_drop(static_cast<snd_pcm_t*>(pcm)); }
    int Close(void* pcm) override { return snd_pcm_close(static_cast<snd_pcm_t*>(pcm)); }
    CString ErrorText(int error) override { return CString(snd_strerror(error)); }

    std::vector<DeviceName> ListDevices(bool capture) override
    {
        silenceAlsa();
        std::vector<DeviceName> list;
        void* probe = nullptr;
        // "default" is listed only when a test open succeeds, and the probe is closed at once.
        if (Open(&probe, "default", capture) >= 0) {
            Close(probe);
            list.push_back({CString("default"), CString("default"), productIdOf(-1, CString("default"))});
        }
        const snd_pcm_stream_t dir = capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
        int card = -1;
        // snd_card_next advances card to the next index and sets it to -1 after the last card.
        while (snd_card_next(&card) >= 0 && card >= 0) {
            snd_ctl_t* ctl = nullptr;
            if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0)
                continue;
            snd_ctl_card_info_t* info = nullptr;
            snd_ctl_card_info_alloca(&info);
            if (snd_ctl_card_info(ctl, info) >= 0) {
                const std::string id = snd_ctl_card_info_get_id(info);
                int dev = -1;
                // Devices of a card are walked the same way; a device without a stream in this
                // direction fails snd_ctl_pcm_info and is skipped.
                while (snd_ctl_pcm_next_device(ctl, &dev) >= 0 && dev >= 0) {
                    snd_pcm_info_t* pi = nullptr;
                    snd_pcm_info_alloca(&pi);
                    snd_pcm_info_set_device(pi, static_cast<unsigned>(dev));
                    snd_pcm_info_set_subdevice(pi, 0);
                    snd_pcm_info_set_stream(pi, dir);
                    if (snd_ctl_pcm_info(ctl, pi) < 0)
                        continue;
                    // The listed name uses the card id rather than its index, and "plug" in front
                    // of it gives the opened pcm, "plughw:CARD=...,DEV=...". Only capture devices
                    // are asked their channel count.
                    const CString name = CString::Formatted("hw:CARD=%s,DEV=%d", id.c_str(), dev);
                    // Through plug for the sample width, never resampled.
                    list.push_back({name, CString("plug") + name, productIdOf(card, name), capture ? captureChannels(name) : 2});
                }
            }
            snd_ctl_close(ctl);
        }
        void** hints = nullptr;
        if (snd_device_name_hint(-1, "pcm", &hints) >= 0) {
            // Servers are tried in this fixed order, and each is added at most once. A hint
            // matches on the exact name with either no IOID (both directions) or the IOID of this
            // direction.
            for (const char* wanted : {"pipewire", "pulse", "jack"}) {
                for (void** h = hints; *h != nullptr; ++h) {
                    char* name = snd_device_name_get_hint(*h, "NAME");
                    char* io = snd_device_name_get_hint(*h, "IOID");
                    const bool match = name && std::string(name) == wanted &&
                                       (io == nullptr || std::string(io) == (capture ? "Input" : "Output"));
                    // The hint strings are allocated by ALSA and freed right after the comparison.
                    free(name);
                    free(io);
                    if (match) {
                        list.push_back({CString(wanted), CString(wanted), productIdOf(-1, CString(wanted))});
                        break;
                    }
                }
            }
            snd_device_name_free_hint(hints);
        }
        return list;
    }
};

}  // namespace

AlsaPcmApi& AlsaPcmApi::Real()
{
    // A function-local static: one instance, created on the first call.
    static RealAlsa real;
    return real;
}
