/*
 * Shares one capture PCM between several channel-pair streams. OpenPair looks the PCM up in a
 * process-wide registry of weak pointers keyed by its name, opening and configuring it for all its
 * channels when no live group exists. It hands out a Pair holding a shared pointer to the group,
 * so the group and its PCM live as long as some Pair does. A Pair's StartIo and StopIo add it to
 * or remove it from running_; the first to start launches ReadLoop and the last to stop joins it
 * and resets the PCM. ReadLoop reads whole frames and copies each running pair's channels out of
 * every frame.
 */
#include "platform/AlsaChannelGroup.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/AlsaPcmApi.h"
#include "platform/AlsaWaveStream.h"

namespace {

// Guards registry(). OpenPair holds it across the open and the configure, so two pairs of one PCM
// cannot both open it.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Entries are weak and never erased: an expired one reads as null in OpenPair and is overwritten
// by the new group.
std::map<std::string, std::weak_ptr<AlsaChannelGroup>>& registry()
{
    static std::map<std::string, std::weak_ptr<AlsaChannelGroup>> groups;
    return groups;
}

}  // namespace

// One pair of the group.
class AlsaChannelGroup::Pair : public WaveStream {
public:
    Pair(std::shared_ptr<AlsaChannelGroup> group, int firstChannel, const PcmWaveFormat& format, IWaveEventSink* sink,
         const CString& name)
        : WaveStream(Direction::Input, format, sink, name), group_(std::move(group)), first_(firstChannel)
    {
    }
    ~Pair() override { Close(); }
    int First() const { return first_; }

protected:
    int StartIo() override
    {
        group_->Start(this);
        // Always reports success; errors of the shared stream reach the pair later through Fail in
        // ReadLoop.
        return MMSYSERR_NOERROR;
    }
    void StopIo() override { group_->Stop(this); }

private:
    std::shared_ptr<AlsaChannelGroup> group_;
    // Index of the pair's first channel within each device frame.
    int first_;
};

// A period of 0 or below 16 frames becomes 16, and this value sizes ReadLoop's buffers.
AlsaChannelGroup::AlsaChannelGroup(AlsaPcmApi& api, void* pcm, unsigned long period, const PcmWaveFormat& format,
                                   const CString& key)
    : api_(api), pcm_(pcm), period_(std::max(period, 16ul)), format_(format), key_(key)
{
}

AlsaChannelGroup::~AlsaChannelGroup()
{
    // Stops and joins the reader before closing, since ReadLoop uses pcm_ until it sees stop_.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    api_.Close(pcm_);
}

int AlsaChannelGroup::OpenPair(AlsaPcmApi& api, const CString& name, const CString& pcm, int channels, int firstChannel,
                               const PcmWaveFormat& format, IWaveEventSink* sink, std::unique_ptr<WaveStream>* stream,
                               CString* errorText)
{
    // Example: a 4-channel PCM with firstChannel 2 and a stereo format gives 2 + 2 = 4 and is
    // accepted; firstChannel 3 would be rejected.
    if (format.channels < 1 || format.channels > 2 || firstChannel + format.channels > channels)
        return WAVERR_BADFORMAT;
    const std::string key = pcm.str();
    std::shared_ptr<AlsaChannelGroup> group;
    std::lock_guard lock(registryMutex());
    auto it = registry().find(key);
    if (it != registry().end())
        group = it->second.lock();
    if (group) {
        // One stream: the pairs share its rate and width.
        if (group->format_.samplesPerSec != format.samplesPerSec || group->format_.bitsPerSample != format.bitsPerSample)
            return WAVERR_BADFORMAT;
    } else {
        // The group's format spans every channel of the PCM. For example, 4 channels of 24 bits
        // give blockAlign 12 and, at 48000 Hz, 576000 bytes per second.
        PcmWaveFormat all = format;
        all.channels = static_cast<uint16_t>(channels);
        all.blockAlign = static_cast<uint16_t>(channels * format.bitsPerSample / 8);
        all.avgBytesPerSec = all.blockAlign * all.samplesPerSec;
        void* handle = nullptr;
        int r = api.Open(&handle, pcm.c_str(), true);
        if (r < 0) {
            if (errorText)
                *errorText = CString::Formatted("snd_pcm_open %s: %s.", name.c_str(), api.ErrorText(r).c_str());
            return AlsaWaveStream::ResultOf(r, false);
        }
        unsigned long period = 0;
        r = api.Configure(handle, all, &period);
        if (r < 0) {
            if (errorText)
                *errorText = CString::Formatted("snd_pcm_hw_params %s (%u Hz, %u bits, %d channels): %s", name.c_str(),
                                                all.samplesPerSec, all.bitsPerSample, channels, api.ErrorText(r).c_str());
            api.Close(handle);
            return AlsaWaveStream::ResultOf(r, true);
        }
        group.reset(new AlsaChannelGroup(api, handle, period, all, pcm));
        registry()[key] = group;
    }
    stream->reset(new Pair(group, firstChannel, format, sink, name));
    return MMSYSERR_NOERROR;
}

void AlsaChannelGroup::Start(Pair* pair)
{
    std::thread old;
    {
        std::lock_guard lock(mutex_);
        running_.push_back(pair);
        // Only the first running pair starts the device; later ones simply begin receiving frames
        // from the loop already running.
        if (running_.size() > 1)
            return;
        stop_ = true;
        old = std::move(thread_);
    }
    // A previous ReadLoop that ended on an error may still be joinable. It is joined without
    // holding mutex_, which ReadLoop takes on every read.
    if (old.joinable())
        old.join();
    stop_ = false;
    api_.Start(pcm_);
    std::lock_guard lock(mutex_);
    thread_ = std::thread(&AlsaChannelGroup::ReadLoop, this);
}

void AlsaChannelGroup::Stop(Pair* pair)
{
    std::thread old;
    {
        std::lock_guard lock(mutex_);
        std::erase(running_, pair);
        if (!running_.empty())
            return;
        stop_ = true;
        old = std::move(thread_);
    }
    if (old.joinable())
        old.join();
    // Drop discards captured frames, and Prepare leaves the PCM ready for the next Start.
    api_.Drop(pcm_);
    api_.Prepare(pcm_);
}

void AlsaChannelGroup::ReadLoop()
{
    const size_t width = format_.bitsPerSample / 8;
    const size_t align = format_.blockAlign;
    std::vector<uint8_t> all(period_ * align);
    std::vector<uint8_t> pair(period_ * 2 * width);
    auto lastRead = std::chrono::steady_clock::now();
    while (!stop_) {
        // Waits at most 50 ms so stop_ is checked regularly; -EAGAIN from the non-blocking read
        // just loops.
        api_.Wait(pcm_, 50);
        const long r = api_.Read(pcm_, all.data(), period_);
        if (r == -EAGAIN)
            continue;
        std::lock_guard lock(mutex_);
        // Overrun or suspend. After recovery, each running pair is told of the gap, estimated from
        // the time since the last read (0.1 s at 48000 Hz counts 4800 frames, never less than 1),
        // and the device is restarted.
        if (r == -EPIPE || r == -ESTRPIPE) {
            const double idle = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastRead).count();
            if (api_.Recover(pcm_, static_cast<int>(r)) >= 0) {
                for (Pair* p : running_)
                    p->NoteLostFrames(static_cast<uint64_t>(std::max(1.0, idle * format_.samplesPerSec)));
                api_.Start(pcm_);
                lastRead = std::chrono::steady_clock::now();
                continue;
            }
        }
        // Any other error, or a failed recovery, fails every running pair and ends the thread. The
        // thread stays joinable until the next Start or the destructor.
        if (r < 0) {
            for (Pair* p : running_)
                p->Fail(CString::Formatted("snd_pcm_readi %s: %s", p->GetDeviceName().c_str(), api_.ErrorText(static_cast<int>(r)).c_str()));
            return;
        }
        lastRead = std::chrono::steady_clock::now();
        // mutex_ is still held, so running_ cannot change during delivery. Example: 4 channels of
        // 16 bits give align 8, and a stereo pair with First 2 takes 4 bytes from offset i * 8 + 4
        // of frame i.
        for (Pair* p : running_) {
            const size_t take = p->GetFormat().channels * width;
            for (long i = 0; i < r; ++i)
                std::memcpy(pair.data() + static_cast<size_t>(i) * take,
                            all.data() + static_cast<size_t>(i) * align + static_cast<size_t>(p->First()) * width, take);
            p->DeliverFrames(pair.data(), static_cast<size_t>(r));
        }
    }
}
