/*
 * Connects a wave stream to the loopback card: device -1 makes an output stream, any other an
 * input, and starting, stopping and destruction all go to the card.
 */
#include "platform/LoopbackWaveStream.h"

#include "platform/LoopbackCard.h"

LoopbackWaveStream::LoopbackWaveStream(LoopbackCard& card, int device, const PcmWaveFormat& format,
                                       IWaveEventSink* sink, const CString& name)
    : WaveStream(device < 0 ? Direction::Output : Direction::Input, format, sink, name), card_(card), device_(device)
{
}

LoopbackWaveStream::~LoopbackWaveStream()
{
    Close();
    card_.Release(this);
}

int LoopbackWaveStream::StartIo()
{
    card_.StartStream(this);
    return MMSYSERR_NOERROR;
}

void LoopbackWaveStream::StopIo()
{
    card_.StopStream(this);
}
