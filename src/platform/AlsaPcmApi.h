#pragma once
// The few libasound calls the wave layer makes, behind an interface so that tests can replace
// them (busy or vanishing devices, xruns). Results are ALSA's: >= 0 or a negative errno.
#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/PcmWaveFormat.h"

class AlsaPcmApi {
public:
    struct DeviceName {
        CString name;       // as listed: "default", "hw:CARD=<id>,DEV=<n>", "pipewire", ...
        CString pcm;        // what is opened
        uint16_t productId = 0;
        int channels = 2;   // recording: the PCM's channels, listed as pairs when above two
    };

    virtual ~AlsaPcmApi() = default;
    // libasound itself; its own messages on stderr are silenced.
    static AlsaPcmApi& Real();

    virtual int Open(void** pcm, const char* name, bool capture) = 0;   // non-blocking
    // Interleaved access, the format's width, channels and exact rate without resampling;
    // periodFrames receives the period size.
    virtual int Configure(void* pcm, const PcmWaveFormat& format, unsigned long* periodFrames) = 0;
    virtual long Write(void* pcm, const void* data, unsigned long frames) = 0;
    virtual long Read(void* pcm, void* data, unsigned long frames) = 0;
    virtual int Wait(void* pcm, int milliseconds) = 0;
    virtual int Recover(void* pcm, int error) = 0;
    virtual int Prepare(void* pcm) = 0;
    virtual long Delay(void* pcm) = 0;     // frames queued in the device, or a negative errno
    virtual bool IsRunning(void* pcm) = 0;
    virtual int Start(void* pcm) = 0;
    virtual int Link(void* first, void* second) = 0;
    virtual int Drop(void* pcm) = 0;
    virtual int Close(void* pcm) = 0;
    virtual CString ErrorText(int error) = 0;
    // The PCMs to list for a direction, in list order ("default" only when it opens).
    virtual std::vector<DeviceName> ListDevices(bool capture) = 0;
};
