/*
 * Keeps the engine's side of a wave stream. Callers queue buffers with AddBuffer and control the
 * stream with Start, Pause, Reset and Close, while a backend's I/O pulls playback frames through
 * TakeFrames and PlayedUpTo or pushes recorded frames through DeliverFrames. Every queue, ring and
 * flag is guarded by mutex_, and the backend's StartIo, StopIo and PauseIo run with it released.
 * Messages reach the sink only while posting_ is set; Reset and Fail clear it and Start sets it
 * again.
 */
#include "platform/WaveStream.h"

#include <algorithm>
#include <cstring>

#include "platform/IWaveEventSink.h"

WaveStream::WaveStream(Direction direction, const PcmWaveFormat& format, IWaveEventSink* sink,
                       const CString& deviceName)
    : direction_(direction), format_(format), sink_(sink), deviceName_(deviceName)
{
    // Only recording needs a ring. Example: 48000 frames per second and 4-byte frames give
    // max(100096, 8192) = 100096 frames, 400384 bytes; below 2048 frames per second the 8192-frame
    // floor applies.
    if (direction_ == Direction::Input) {
        // At least two seconds of frames wait for buffers.
        const size_t frames = std::max<size_t>(2 * static_cast<size_t>(format_.samplesPerSec) + 4096, 8192);
        // A blockAlign of 0 counts as 1 here and in every frame calculation below.
        ringCapacity_ = frames * std::max<uint16_t>(format_.blockAlign, 1);   // allocated when first needed
    }
}

WaveStream::~WaveStream() = default;

int WaveStream::PrepareHeader(WaveHeader* header)
{
    if (header == nullptr || header->data == nullptr)
        return MMSYSERR_INVALPARAM;
    header->flags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

int WaveStream::UnprepareHeader(WaveHeader* header)
{
    if (header == nullptr)
        return MMSYSERR_INVALPARAM;
    std::lock_guard lock(mutex_);
    // A queued or in-flight header still belongs to the stream; it loses WHDR_INQUEUE only when it
    // is posted done or handed back by Reset.
    if (header->flags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->flags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

int WaveStream::AddBuffer(WaveHeader* header)
{
    if (header == nullptr || header->data == nullptr || !(header->flags & WHDR_PREPARED))
        return MMSYSERR_INVALPARAM;
    const uint32_t align = std::max<uint16_t>(format_.blockAlign, 1);
    bool startNow = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return MMSYSERR_INVALHANDLE;
        if (failed_)
            return MMSYSERR_ERROR;
        if (header->flags & WHDR_INQUEUE)
            return WAVERR_STILLPLAYING;
        // This leaves room for at least one frame in every fresh buffer, so the fill loops
        // advance.
        if (header->bufferLength < align)
            return MMSYSERR_INVALPARAM;
        // WHDR_DONE and the gap fields from an earlier round are cleared, so a reused header
        // reports only this round.
        header->flags = (header->flags & ~WHDR_DONE) | WHDR_INQUEUE;
        header->gap = false;
        header->framesLost = 0;
        if (direction_ == Direction::Input)
            header->bytesRecorded = 0;
        queue_.push_back(header);
        if (direction_ == Direction::Input) {
            // Frames kept in the ring go into the new buffer at once, which may fill it and post
            // MM_WIM_DATA before AddBuffer returns. Recording itself starts only through Start.
            FillFromRingLocked();
        } else if (!running_ && !paused_) {
            // Start takes the lock itself, so it is called after the lock is released; BufferAdded
            // is then skipped.
            startNow = true;
        }
    }
    if (startNow)
        return Start();
    BufferAdded();
    return MMSYSERR_NOERROR;
}

int WaveStream::Start()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return MMSYSERR_INVALHANDLE;
        if (failed_)
            return MMSYSERR_ERROR;
        // Pause leaves running_ set, so a resume only clears paused_ and returns here without
        // calling StartIo again.
        paused_ = false;
        if (running_)
            return MMSYSERR_NOERROR;
        running_ = true;
        posting_ = true;
    }
    const int result = StartIo();
    // running_ falls back so that a later Start tries StartIo again.
    if (result != MMSYSERR_NOERROR) {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    return result;
}

int WaveStream::Pause()
{
    if (direction_ != Direction::Output)
        return MMSYSERR_NOTSUPPORTED;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return MMSYSERR_INVALHANDLE;
        paused_ = true;
    }
    PauseIo();
    return MMSYSERR_NOERROR;
}

std::vector<WaveHeader*> WaveStream::Reset()
{
    {
        std::lock_guard lock(mutex_);
        // Posting is switched off before StopIo, so nothing the I/O side finishes meanwhile is
        // posted. StopIo runs unlocked because the I/O side's calls into this class take the lock.
        posting_ = false;
    }
    StopIo();
    std::vector<WaveHeader*> returned;
    std::lock_guard lock(mutex_);
    running_ = false;
    // In-flight buffers were taken before the queued ones, so listing them first keeps queue
    // order; each is flagged done but not posted.
    for (const InFlight& f : inFlight_)
        returned.push_back(f.header);
    for (WaveHeader* h : queue_)
        returned.push_back(h);
    for (WaveHeader* h : returned)
        h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    inFlight_.clear();
    queue_.clear();
    // framesTaken_ restarts at 0 to match PlayedUpTo counting from the start; ring contents and
    // any pending gap are dropped. failed_ stays set.
    headOffset_ = 0;
    framesTaken_ = 0;
    ringBytes_ = 0;
    ringStart_ = 0;
    gapPending_ = false;
    framesLost_ = 0;
    return returned;
}

void WaveStream::Close()
{
    {
        std::lock_guard lock(mutex_);
        // A second Close does nothing; after the first, AddBuffer, Start and Pause return
        // MMSYSERR_INVALHANDLE.
        if (closed_)
            return;
    }
    Reset();
    std::lock_guard lock(mutex_);
    closed_ = true;
}

CString WaveStream::GetErrorText() const
{
    std::lock_guard lock(mutex_);
    return errorText_;
}

bool WaveStream::HasFailed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

bool WaveStream::IsRunning() const
{
    std::lock_guard lock(mutex_);
    return running_ && !paused_ && !failed_;
}

void WaveStream::PostLocked(unsigned message, WaveHeader* header)
{
    if (posting_ && sink_ != nullptr)
        sink_->PostWaveMessage(message, Handle(), header);
}

bool WaveStream::PostRaw(unsigned message, uintptr_t wParam)
{
    std::lock_guard lock(mutex_);
    if (!posting_ || sink_ == nullptr)
        return false;
    sink_->PostWaveMessage(message, wParam, nullptr);
    return true;
}

void WaveStream::FinishInputLocked(WaveHeader* header)
{
    queue_.pop_front();
    header->flags = (header->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    PostLocked(MM_WIM_DATA, header);
}

// A buffer that starts after lost frames carries the gap flag and how many were lost.
void WaveStream::MarkGapLocked(WaveHeader* header)
{
    if (!gapPending_)
        return;
    header->gap = true;
    header->framesLost = static_cast<uint32_t>(std::min<uint64_t>(framesLost_, UINT32_MAX));
    gapPending_ = false;
    framesLost_ = 0;
}

void WaveStream::FillFromRingLocked()
{
    const size_t align = std::max<uint16_t>(format_.blockAlign, 1);
    // ringBytes_ is nonzero only after ring_ was allocated, so the modulo never divides by zero.
    while (ringBytes_ > 0 && !queue_.empty()) {
        WaveHeader* h = queue_.front();
        if (h->bytesRecorded == 0)
            MarkGapLocked(h);
        // Room is rounded down to whole frames: with 4-byte frames and 1002 free bytes, 1000 are
        // used.
        const size_t room = (h->bufferLength - h->bytesRecorded) / align * align;
        size_t n = std::min(room, ringBytes_);
        size_t done = 0;
        while (done < n) {
            const size_t chunk = std::min(n - done, ring_.size() - ringStart_);
            std::memcpy(h->data + h->bytesRecorded + done, ring_.data() + ringStart_, chunk);
            ringStart_ = (ringStart_ + chunk) % ring_.size();
            done += chunk;
        }
        ringBytes_ -= n;
        h->bytesRecorded += static_cast<uint32_t>(n);
        // A buffer finishes once less than one frame of room is left: bufferLength 1002 with
        // 4-byte frames is posted at 1000 bytes.
        if (h->bytesRecorded + align > h->bufferLength)
            FinishInputLocked(h);
    }
}

void WaveStream::DeliverFrames(const uint8_t* bytes, size_t frames)
{
    const size_t align = std::max<uint16_t>(format_.blockAlign, 1);
    std::lock_guard lock(mutex_);
    if (!running_ || failed_ || closed_)
        return;
    size_t left = frames * align;
    // The ring is drained first so older frames stay ahead; if bytes remain in it afterwards, no
    // buffer is queued and the direct copy below is skipped.
    FillFromRingLocked();
    while (left > 0 && ringBytes_ == 0 && !queue_.empty()) {
        WaveHeader* h = queue_.front();
        if (h->bytesRecorded == 0)
            MarkGapLocked(h);
        const size_t room = (h->bufferLength - h->bytesRecorded) / align * align;
        const size_t n = std::min(room, left);
        std::memcpy(h->data + h->bytesRecorded, bytes, n);
        bytes += n;
        left -= n;
        h->bytesRecorded += static_cast<uint32_t>(n);
        if (h->bytesRecorded + align > h->bufferLength)
            FinishInputLocked(h);
    }
    if (left == 0)
        return;
    // No buffer queued: keep the frames in the ring; when it is full the oldest frames go and
    // the next buffer says how many.
    if (ring_.empty())
        ring_.resize(ringCapacity_);
    // A batch larger than the whole ring keeps only its newest bytes.
    if (left > ring_.size()) {
        const size_t drop = left - ring_.size();
        bytes += drop;
        left -= drop;
        gapPending_ = true;
        framesLost_ += drop / align;
    }
    // Otherwise the oldest stored bytes give way: a 400-byte ring holding 300 with 200 arriving
    // moves ringStart_ on by 100 bytes, 25 lost 4-byte frames, and ends full.
    if (ringBytes_ + left > ring_.size()) {
        const size_t drop = ringBytes_ + left - ring_.size();
        ringStart_ = (ringStart_ + drop) % ring_.size();
        ringBytes_ -= drop;
        gapPending_ = true;
        framesLost_ += drop / align;
    }
    size_t pos = (ringStart_ + ringBytes_) % ring_.size();
    while (left > 0) {
        const size_t chunk = std::min(left, ring_.size() - pos);
        std::memcpy(ring_.data() + pos, bytes, chunk);
        bytes += chunk;
        left -= chunk;
        ringBytes_ += chunk;
        pos = (pos + chunk) % ring_.size();
    }
}

void WaveStream::NoteLostFrames(uint64_t frames)
{
    std::lock_guard lock(mutex_);
    if (frames == 0)
        return;
    gapPending_ = true;
    framesLost_ += frames;
}

void WaveStream::NoteUnderrunBeforeUnplayed(uint64_t frames)
{
    std::lock_guard lock(mutex_);
    WaveHeader* h = nullptr;
    // The first unplayed frame lies in the oldest taken buffer, else in a partly taken queued one;
    // otherwise the gap waits for the next buffer TakeFrames starts.
    if (!inFlight_.empty())
        h = inFlight_.front().header;
    else if (!queue_.empty() && headOffset_ > 0)
        h = queue_.front();
    if (h == nullptr) {
        gapPending_ = true;
        framesLost_ += frames;
        return;
    }
    h->gap = true;
    h->framesLost = static_cast<uint32_t>(std::min<uint64_t>(h->framesLost + frames, UINT32_MAX));
}

size_t WaveStream::TakeFrames(uint8_t* dst, size_t frames)
{
    const size_t align = std::max<uint16_t>(format_.blockAlign, 1);
    std::lock_guard lock(mutex_);
    if (!running_ || paused_ || failed_)
        return 0;
    size_t taken = 0;
    while (taken < frames && !queue_.empty()) {
        WaveHeader* h = queue_.front();
        if (headOffset_ == 0)
            MarkGapLocked(h);
        // Trailing bytes short of a whole frame are never handed out.
        const size_t available = (h->bufferLength - headOffset_) / align;
        const size_t n = std::min(available, frames - taken);
        std::memcpy(dst + taken * align, h->data + headOffset_, n * align);
        headOffset_ += n * align;
        taken += n;
        framesTaken_ += n;
        // An emptied buffer goes in flight with endFrame the running total. Example: two 100-frame
        // buffers and a request for 150 frames: the first ends at 100, the second stays at
        // headOffset_ 200 with 4-byte frames, and 150 is returned.
        if ((h->bufferLength - headOffset_) < align) {
            queue_.pop_front();
            headOffset_ = 0;
            inFlight_.push_back({h, framesTaken_});
        }
    }
    return taken;
}

void WaveStream::PlayedUpTo(uint64_t frames)
{
    std::lock_guard lock(mutex_);
    // Buffers end in the order taken, so the scan stops at the first unplayed one; PlayedUpTo(100)
    // above posts only the first.
    while (!inFlight_.empty() && inFlight_.front().endFrame <= frames) {
        WaveHeader* h = inFlight_.front().header;
        inFlight_.pop_front();
        h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
        PostLocked(MM_WOM_DONE, h);
    }
}

void WaveStream::Fail(const CString& text)
{
    std::lock_guard lock(mutex_);
    // Only the first failure counts, and none after Reset has cleared posting_.
    if (failed_ || !posting_)
        return;
    errorText_ = text;
    if (direction_ == Direction::Input && !queue_.empty() && queue_.front()->bytesRecorded > 0)
        FinishInputLocked(queue_.front());
    // Posted before posting_ is cleared, or PostLocked would drop it; afterwards nothing is
    // posted, since Start refuses a failed stream.
    PostLocked(MM_WAVE_ERROR, nullptr);
    failed_ = true;
    posting_ = false;
}
