#pragma once
// A stream of the virtual loopback card: its playback device or one of its twelve recording
// pairs. The card moves the frames on its clock.
#include "platform/WaveStream.h"

class LoopbackCard;

class LoopbackWaveStream : public WaveStream {
public:
    // device: -1 playback, 0..11 the recording pairs.
    LoopbackWaveStream(LoopbackCard& card, int device, const PcmWaveFormat& format, IWaveEventSink* sink,
                       const CString& name);
    ~LoopbackWaveStream() override;
    int GetDevice() const { return device_; }

protected:
    int StartIo() override;
    void StopIo() override;

private:
    LoopbackCard& card_;
    int device_;
};
