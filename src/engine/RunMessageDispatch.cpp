/*
 * Routes the wave messages of the two callback windows to the sync-search or sync-switch recorder
 * singleton. For a recorded buffer, captured finds the device from the tag in the header's user
 * field, takes the buffer back from the device stream, passes it as a CapturedBuffer and queues it
 * again if the recorder asks. For a played buffer, played reports the gap flag to the recorder and
 * lets the wave engine decide on requeueing. Both steps check the engine's halted flag first and
 * again after the recorder ran, because a handler can end the run in between.
 */
#include "engine/RunMessageDispatch.h"

#include "engine/CEngineHost.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSyncSearchRecorder.h"
#include "engine/CSyncSwitchRecorder.h"
#include "engine/CWaveEngine.h"
#include "platform/WaveHeader.h"
#include "platform/WaveStream.h"

namespace {

// Set by closing a device and by the handlers' aborts and finishes.
bool halted()
{
    return CMeasurementEngine::Instance().engineHalted;
}

template <class Recorder>
void captured(Recorder& recorder, WaveHeader* header)
{
    CWaveEngine& w = CWaveEngine::Instance();
    if (!header || halted())
        return;
    // The user field holds a BufferTag pointer. Without a tag the buffer is taken as device 0,
    // slot 0.
    const BufferTag* tag = reinterpret_cast<const BufferTag*>(header->user);
    const int device = tag ? tag->device : 0;
    // Buffers from an unknown or already closed device are dropped without requeueing.
    if (device < 0 || device >= CWaveEngine::kDevices || !w.devices[static_cast<size_t>(device)].open)
        return;
    WaveStream* stream = w.devices[static_cast<size_t>(device)].stream.get();
    if (stream)
        stream->UnprepareHeader(header);
    CapturedBuffer b;
    b.device = device;
    b.bytes = header->data;
    b.byteCount = static_cast<int>(header->bytesRecorded);
    b.tag = tag ? tag->slot : 0;
    b.discontinuity = header->gap;
    // The recorder returns whether this header should go back to the device.
    const bool requeue = recorder.OnCaptureBuffer(b);
    // The halted flag is checked again here because OnCaptureBuffer itself may have aborted or
    // finished the run.
    if (requeue && stream && !halted()) {
        stream->PrepareHeader(header);
        stream->AddBuffer(header);
    }
}

template <class Recorder>
void played(Recorder& recorder, WaveHeader* header)
{
    if (!header || halted())
        return;
    // The recorder sees the buffer's gap flag before the engine's own bookkeeping.
    recorder.OnPlaybackDone(header->gap);
    CWaveEngine& w = CWaveEngine::Instance();
    // OnOutputDone decides whether the header is needed again; RequeueOutputBuffer then plays it
    // again.
    if (!halted() && w.OnOutputDone(header))
        w.RequeueOutputBuffer(header);
}

}  // namespace

intptr_t DispatchSyncSearchMessage(unsigned message, uintptr_t stream, WaveHeader* header)
{
    (void)stream;
    CSyncSearchRecorder& rec = CSyncSearchRecorder::Instance();
    switch (message) {
    case MM_WOM_DONE: played(rec, header); break;
    // Only the sync-search recorder gets open and close notifications itself. Both windows stop
    // the measurement progress on close.
    case MM_WIM_OPEN: rec.OnOpen(); break;
    case MM_WIM_CLOSE:
        rec.OnClose();
        CEngineHost::Current().StopMeasurementProgress();
        break;
    case MM_WIM_DATA: captured(rec, header); break;
    default: break;
    }
    return 0;
}

intptr_t DispatchSyncSwitchMessage(unsigned message, uintptr_t stream, WaveHeader* header)
{
    (void)stream;
    CSyncSwitchRecorder& rec = CSyncSwitchRecorder::Instance();
    switch (message) {
    case MM_WOM_DONE: played(rec, header); break;
    case MM_WIM_CLOSE: CEngineHost::Current().StopMeasurementProgress(); break;
    case MM_WIM_DATA: captured(rec, header); break;
    default: break;
    }
    return 0;
}
