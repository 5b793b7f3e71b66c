/*
 * Maps ALSA errors to wave result codes, opens and probes PCMs through AlsaPcmApi, and runs one
 * I/O thread per stream. Open configures the hardware parameters and gives the handle to the new
 * stream, whose destructor closes it. StartIo launches PlaybackLoop or CaptureLoop. StopIo sets
 * stop_, wakes and joins the thread, then drops and re-prepares the PCM so the next StartIo begins
 * from a clean state. Playback reports progress as frames written minus the device delay, and
 * capture hands each read to DeliverFrames; a recoverable xrun is reported as lost frames, while
 * any other error calls Fail and ends the thread.
 */
#include "platform/AlsaWaveStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/AlsaPcmApi.h"

namespace {

using Clock = std::chrono::steady_clock;

// Appended to the open error text only when the open failed with -EBUSY.
const char* const kBusyAdvice =
    " A sound server may hold the device: pick \"default\" or stop the server.";

}  // namespace

// -EINVAL counts as a refused format only while hardware parameters are being set; elsewhere it
// falls through, so ResultOf(-EINVAL, false) gives MMSYSERR_ERROR.
int AlsaWaveStream::ResultOf(int error, bool inHardwareParameters)
{
    if (error == -EBUSY)
        return MMSYSERR_ALLOCATED;
    if (error == -ENODEV || error == -ENOENT || error == -ENXIO)
        return MMSYSERR_BADDEVICEID;
    if (error == -EINVAL && inHardwareParameters)
        return WAVERR_BADFORMAT;
    return MMSYSERR_ERROR;
}

// period_ is at least 16 frames, so a period of 0 from Configure still gives the loops a non-empty
// buffer.
AlsaWaveStream::AlsaWaveStream(AlsaPcmApi& api, void* pcm, unsigned long period, Direction direction,
                               const PcmWaveFormat& format, IWaveEventSink* sink, const CString& name)
    : WaveStream(direction, format, sink, name), api_(api), pcm_(pcm), period_(std::max(period, 16ul))
{
}

AlsaWaveStream::~AlsaWaveStream()
{
    // The base class's Close runs first, so the PCM handle is released only after it.
    Close();
    api_.Close(pcm_);
}

int AlsaWaveStream::Open(AlsaPcmApi& api, const CString& name, const CString& pcm, Direction direction,
                         const PcmWaveFormat& format, IWaveEventSink* sink, std::unique_ptr<WaveStream>* stream,
                         CString* errorText)
{
    const bool capture = direction == Direction::Input;
    void* handle = nullptr;
    int r = api.Open(&handle, pcm.c_str(), capture);
    if (r < 0) {
        if (errorText) {
            *errorText = CString::Formatted("snd_pcm_open %s: %s.", name.c_str(), api.ErrorText(r).c_str());
            if (r == -EBUSY)
                *errorText += kBusyAdvice;
        }
        // Passing false means even -EINVAL at open time is reported as a generic error, not a bad
        // format.
        return ResultOf(r, false);
    }
    unsigned long period = 0;
    r = api.Configure(handle, format, &period);
    if (r < 0) {
        if (errorText)
            *errorText = CString::Formatted("snd_pcm_hw_params %s (%u Hz, %u bits, %u channels): %s", name.c_str(),
                                            format.samplesPerSec, format.bitsPerSample, format.channels,
                                            api.ErrorText(r).c_str());
        // No stream owns the handle yet, so it must be closed here or it would leak.
        api.Close(handle);
        return ResultOf(r, true);
    }
    // From here the stream owns the handle and its destructor closes it.
    stream->reset(new AlsaWaveStream(api, handle, period, direction, format, sink, name));
    return MMSYSERR_NOERROR;
}

int AlsaWaveStream::Query(AlsaPcmApi& api, const CString& pcm, Direction direction, const PcmWaveFormat& format)
{
    void* handle = nullptr;
    int r = api.Open(&handle, pcm.c_str(), direction == Direction::Input);
    // A busy device cannot be probed, so it is reported as supporting the format.
    if (r == -EBUSY)
        return MMSYSERR_NOERROR;
    if (r < 0)
        return ResultOf(r, false);
    unsigned long period = 0;
    r = api.Configure(handle, format, &period);
    // The probe handle is closed whether or not Configure succeeded.
    api.Close(handle);
    return r < 0 ? ResultOf(r, true) : MMSYSERR_NOERROR;
}

bool AlsaWaveStream::LinkTo(AlsaWaveStream& playback)
{
    // Only a capture stream can be linked, and only to a playback stream.
    if (GetDirection() != Direction::Input || playback.GetDirection() != Direction::Output)
        return false;
    // linked_ records whether the link worked; when it did, StartIo does not start the capture PCM
    // itself.
    linked_ = api_.Link(playback.pcm_, pcm_) >= 0;
    return linked_;
}

CString AlsaWaveStream::Describe(const char* operation, int error) const
{
    return CString::Formatted("%s %s: %s", operation, GetDeviceName().c_str(), api_.ErrorText(error).c_str());
}

int AlsaWaveStream::StartIo()
{
    // A thread that ended on its own after Fail is still joinable, and assigning over a joinable
    // std::thread would call std::terminate.
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
    if (GetDirection() == Direction::Input && !linked_) {
        const int r = api_.Start(pcm_);
        // -EBADFD from start is tolerated rather than treated as a failure to start.
        if (r < 0 && r != -EBADFD) {
            Fail(Describe("snd_pcm_start", r));
            return ResultOf(r, false);
        }
    }
    thread_ = std::thread(GetDirection() == Direction::Output ? &AlsaWaveStream::PlaybackLoop
                                                               : &AlsaWaveStream::CaptureLoop,
                          this);
    return MMSYSERR_NOERROR;
}

void AlsaWaveStream::StopIo()
{
    // Setting stop_ before notifying lets a loop woken from wait_for see it at the top of its next
    // pass.
    stop_ = true;
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    // Drop discards what the device still holds, and Prepare leaves the PCM ready for the next
    // StartIo.
    api_.Drop(pcm_);
    api_.Prepare(pcm_);
}

void AlsaWaveStream::BufferAdded()
{
    // Wakes a playback loop idling in its 5 ms wait, so a new buffer is taken at once.
    wake_.notify_all();
}

void AlsaWaveStream::PlaybackLoop()
{
    const size_t align = GetFormat().blockAlign;
    const double rate = GetFormat().samplesPerSec;
    // The buffer holds one period; pending is the frames of the current chunk still unwritten,
    // offset the frames already written from it.
    std::vector<uint8_t> buffer(period_ * align);
    size_t pending = 0;
    size_t offset = 0;
    uint64_t written = 0;
    long lastDelay = 0;
    auto lastWrite = Clock::now();
    while (!stop_) {
        if (pending == 0) {
            pending = TakeFrames(buffer.data(), period_);
            offset = 0;
            const long delay = api_.Delay(pcm_);
            // Played position is written minus the delay, clamped to [0, written]: written 4800
            // and delay 1200 give 3600, and a negative delay gives 4800.
            PlayedUpTo(written - static_cast<uint64_t>(std::clamp<long>(delay, 0, static_cast<long>(written))));
            if (pending == 0) {
                std::unique_lock lock(mutex_);
                // Nothing queued: wait up to 5 ms, or until BufferAdded or StopIo notify.
                wake_.wait_for(lock, std::chrono::milliseconds(5));
                continue;
            }
        }
        // Waits up to 50 ms for the device to take frames.
        api_.Wait(pcm_, 50);
        const long r = api_.Write(pcm_, buffer.data() + offset * align, pending);
        if (r == -EAGAIN)
            continue;
        if (r == -EPIPE || r == -ESTRPIPE) {
            // Underrun: the device played silence since its queue ran dry.
            const double idle = std::chrono::duration<double>(Clock::now() - lastWrite).count();
            // Estimate of the silence played: idle seconds times rate, minus the frames still
            // queued at the last write. Example: 0.1 s at 48000 Hz is 4800, minus lastDelay 1200
            // gives 3600; never below 1.
            const long lost = std::max(1L, static_cast<long>(idle * rate) - lastDelay);
            const int rr = api_.Recover(pcm_, static_cast<int>(r));
            if (rr < 0) {
                Fail(Describe("snd_pcm_writei", static_cast<int>(r)));
                return;
            }
            PlayedUpTo(written);   // all that was written has played
            NoteUnderrunBeforeUnplayed(static_cast<uint64_t>(lost));
            continue;
        }
        if (r < 0) {
            Fail(Describe("snd_pcm_writei", static_cast<int>(r)));
            return;
        }
        written += static_cast<uint64_t>(r);
        // A partial write moves offset and pending, so the rest of the chunk is written on the
        // next pass.
        offset += static_cast<size_t>(r);
        pending -= static_cast<size_t>(r);
        lastWrite = Clock::now();
        // Kept for the underrun estimate above as well as for the played position.
        lastDelay = std::max(0L, api_.Delay(pcm_));
        PlayedUpTo(written - std::min<uint64_t>(written, static_cast<uint64_t>(lastDelay)));
    }
}

void AlsaWaveStream::CaptureLoop()
{
    const size_t align = GetFormat().blockAlign;
    const double rate = GetFormat().samplesPerSec;
    std::vector<uint8_t> buffer(period_ * align);
    auto lastRead = Clock::now();
    while (!stop_) {
        // While the linked playback has not started it, poll every 2 ms; lastRead is reset so this
        // waiting is not counted as lost frames.
        if (linked_ && !api_.IsRunning(pcm_)) {
            // Started with the playback it is linked to.
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(2));
            lastRead = Clock::now();
            continue;
        }
        api_.Wait(pcm_, 50);
        const long r = api_.Read(pcm_, buffer.data(), period_);
        if (r == -EAGAIN)
            continue;
        if (r == -EPIPE || r == -ESTRPIPE) {
            const double idle = std::chrono::duration<double>(Clock::now() - lastRead).count();
            const int rr = api_.Recover(pcm_, static_cast<int>(r));
            if (rr < 0) {
                Fail(Describe("snd_pcm_readi", static_cast<int>(r)));
                return;
            }
            // Lost frames are idle seconds times rate, at least 1: 0.05 s at 44100 Hz gives 2205.
            NoteLostFrames(static_cast<uint64_t>(std::max(1.0, idle * rate)));
            // Recovery leaves the capture PCM prepared but not running, so it is started again
            // here.
            api_.Start(pcm_);
            lastRead = Clock::now();
            continue;
        }
        if (r < 0) {
            Fail(Describe("snd_pcm_readi", static_cast<int>(r)));
            return;
        }
        lastRead = Clock::now();
        // r can be fewer frames than period_; only those are delivered.
        DeliverFrames(buffer.data(), static_cast<size_t>(r));
    }
}
