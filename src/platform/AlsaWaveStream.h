#pragma once
// A wave stream on an ALSA PCM, with one I/O thread: playback writes the queued buffers and
// posts each one done once the device has played it; recording reads continuously, into the
// queued buffers or the ring. An overrun or underrun is recovered from and reported on the next
// buffer; any other device error stops the stream with a text.
#include <atomic>
#include <memory>
#include <thread>

#include "platform/WaveStream.h"

class AlsaPcmApi;

class AlsaWaveStream : public WaveStream {
public:
    // Opens the PCM `pcm` (listed as `name`). Result codes: 4 busy, 2 gone, 32 format refused,
    // 1 otherwise; errorText gets the operation, the device and ALSA's reason.
    static int Open(AlsaPcmApi& api, const CString& name, const CString& pcm, Direction direction,
                    const PcmWaveFormat& format, IWaveEventSink* sink, std::unique_ptr<WaveStream>* stream,
                    CString* errorText);
    // Whether the format opens, without resampling; a busy device passes.
    static int Query(AlsaPcmApi& api, const CString& pcm, Direction direction, const PcmWaveFormat& format);
    // The result code of an ALSA error.
    static int ResultOf(int error, bool inHardwareParameters);

    ~AlsaWaveStream() override;
    // Recording on the playback's card: it starts when the playback starts.
    bool LinkTo(AlsaWaveStream& playback);

protected:
    int StartIo() override;
    void StopIo() override;
    void BufferAdded() override;

private:
    AlsaWaveStream(AlsaPcmApi& api, void* pcm, unsigned long period, Direction direction, const PcmWaveFormat& format,
                   IWaveEventSink* sink, const CString& name);
    void PlaybackLoop();
    void CaptureLoop();
    CString Describe(const char* operation, int error) const;

    AlsaPcmApi& api_;
    void* pcm_;
    unsigned long period_;
    bool linked_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
