#pragma once
// The wave devices of each direction, by id: a list fixed while the program runs. Per
// direction: "default" (ALSA's default PCM) when it opens, each ALSA hardware PCM as
// "hw:CARD=<id>,DEV=<n>", the sound-server PCMs ALSA names ("pipewire", "pulse", "jack"), then
// the virtual loopback card: "Virtual loopback" for playback, "Virtual loopback 1-2" ...
// "Virtual loopback 23-24" for recording. WAVE_MAPPER is device 0, so with no sound card the
// defaults measure on the loopback card.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/PcmWaveFormat.h"
#include "platform/WaveStream.h"

class AlsaPcmApi;
class IWaveEventSink;

struct WaveDeviceCaps {
    CString name;
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
    uint16_t channels = 2;
};

class WaveDevices {
public:
    using Direction = WaveStream::Direction;

    static int GetNumDevs(Direction direction);
    // MMSYSERR_BADDEVICEID for an id outside the list.
    static int GetDevCaps(Direction direction, int id, WaveDeviceCaps* caps);
    static int Open(Direction direction, int id, const PcmWaveFormat& format, IWaveEventSink* sink,
                    std::unique_ptr<WaveStream>* stream);
    static int QueryFormat(Direction direction, int id, const PcmWaveFormat& format);
    // The text of the last failed open (operation, device, reason).
    static CString GetLastErrorText();
    // The ALSA PCM a device opens (empty for the loopback card or an unknown id).
    static CString GetPcmName(Direction direction, int id);
    // True when the device is the virtual loopback card.
    static bool IsLoopback(Direction direction, int id);

    // Handles the virtual card's clock message; false for any other message.
    static bool HandleClockMessage(unsigned message, uintptr_t wParam);

    // Lists only the virtual card, as on a machine without a sound card (tests; before the
    // list is first used, or to rebuild it).
    static void UseLoopbackOnly(bool only = true);
    // Lists through another ALSA (tests).
    static void UseAlsa(AlsaPcmApi* api);

private:
    struct Entry {
        CString name;
        CString pcm;          // ALSA PCM, empty for the loopback card
        int loopbackDevice;   // -1 playback, 0..11 recording pairs; unused for ALSA
        uint16_t productId;
        int groupChannels = 0;   // ALSA recording over two channels: the PCM's channels
        int firstChannel = 0;    // and this pair's first one
    };
    static const std::vector<Entry>& List(Direction direction);
    static const Entry* Find(Direction direction, int id);
};
