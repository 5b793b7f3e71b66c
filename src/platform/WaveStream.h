#pragma once
// One open wave stream (a playback or a recording device), the handle the engine holds. Buffers
// are queued in order and come back through the sink: playback buffers (MM_WOM_DONE) once they
// have been played, recording buffers (MM_WIM_DATA) once full. The backends (ALSA, the virtual
// loopback card) move the frames; this base keeps the queue, the recording ring, the gap
// bookkeeping and the rule that a reset or closed stream posts nothing more.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/CString.h"
#include "platform/PcmWaveFormat.h"
#include "platform/WaveHeader.h"

class IWaveEventSink;

class WaveStream {
public:
    enum class Direction { Output, Input };

    WaveStream(Direction direction, const PcmWaveFormat& format, IWaveEventSink* sink, const CString& deviceName);
    virtual ~WaveStream();
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    Direction GetDirection() const { return direction_; }
    const PcmWaveFormat& GetFormat() const { return format_; }
    const CString& GetDeviceName() const { return deviceName_; }
    uintptr_t Handle() const { return reinterpret_cast<uintptr_t>(this); }

    int PrepareHeader(WaveHeader* header);
    // WAVERR_STILLPLAYING while the buffer is queued.
    int UnprepareHeader(WaveHeader* header);
    // Queues a buffer (playback: to be played; recording: to be filled). Playback starts with
    // the first buffer unless the stream is paused.
    int AddBuffer(WaveHeader* header);
    // Recording: starts capturing. Playback: resumes after Pause.
    int Start();
    // Playback only: holds playback until Start.
    int Pause();
    // Stops the stream and hands back every queued buffer, flagged done (a partly filled
    // recording buffer with its byte count). Nothing is posted afterwards until the next start.
    std::vector<WaveHeader*> Reset();
    // Reset, then the device is released. Called by the destructor too.
    void Close();

    // The text of the device error that stopped the stream (empty when none).
    CString GetErrorText() const;
    bool HasFailed() const;

    // ---- for the backends --------------------------------------------------------------------
    // Recording: frames captured by the device go to the queued buffers, or to the ring (at
    // least two seconds) while none is queued.
    void DeliverFrames(const uint8_t* bytes, size_t frames);
    // Frames were lost: the next buffer carries the gap flag and the count.
    void NoteLostFrames(uint64_t frames);
    // Playback: the device ran dry before the frames it has been given but not yet played; the
    // buffer holding the first of them carries the gap.
    void NoteUnderrunBeforeUnplayed(uint64_t frames);
    // Playback: copies up to `frames` frames of the queued buffers into dst and returns how many
    // it had. Buffers emptied this way wait until PlayedUpTo passes their end.
    size_t TakeFrames(uint8_t* dst, size_t frames);
    // Playback: the device has played this many frames since the start; buffers that ended by
    // then are posted done.
    void PlayedUpTo(uint64_t frames);
    // A device error: the partly filled recording buffer is posted with its bytes, then one
    // MM_WAVE_ERROR; nothing after.
    void Fail(const CString& text);
    bool IsRunning() const;
    // Posts a message of the backend's own (the virtual card's clock); false when the stream
    // no longer posts.
    bool PostRaw(unsigned message, uintptr_t wParam);

protected:
    // Starts or stops the device's I/O; called without the lock held.
    virtual int StartIo() = 0;
    virtual void StopIo() = 0;
    virtual void PauseIo() {}
    // A buffer was queued (wake the I/O thread).
    virtual void BufferAdded() {}
    // Posts while posting is allowed; the lock must be held.
    void PostLocked(unsigned message, WaveHeader* header);

    mutable std::mutex mutex_;
    std::condition_variable wake_;

private:
    void FillFromRingLocked();
    // Hands a pending gap to the buffer that starts next.
    void MarkGapLocked(WaveHeader* header);
    void FinishInputLocked(WaveHeader* header);

    Direction direction_;
    PcmWaveFormat format_;
    IWaveEventSink* sink_;
    CString deviceName_;

    struct InFlight {
        WaveHeader* header;
        uint64_t endFrame;
    };
    std::deque<WaveHeader*> queue_;
    std::deque<InFlight> inFlight_;   // playback: taken, not yet played
    size_t headOffset_ = 0;           // playback: bytes of the head buffer already taken
    uint64_t framesTaken_ = 0;
    bool posting_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool closed_ = false;
    bool failed_ = false;
    CString errorText_;
    bool gapPending_ = false;
    uint64_t framesLost_ = 0;
    // Recording ring.
    std::vector<uint8_t> ring_;
    size_t ringCapacity_ = 0;
    size_t ringStart_ = 0;
    size_t ringBytes_ = 0;
};
