#include "platform/LoopbackCard.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>

#include "mlib/Fourier.h"
#include "platform/LoopbackWaveStream.h"
#include "platform/WaveHeader.h"

namespace {

// Above this many taps the response is applied through FFTs.
constexpr size_t kDirectTaps = 64;

int32_t readSample(const uint8_t* p, int bits)
{
    switch (bits) {
    case 16:
        return static_cast<int16_t>(p[0] | (p[1] << 8));
    case 24: {
        const int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        return (v & 0x800000) ? v - 0x1000000 : v;
    }
    default:
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
}

bool usableFormat(const PcmWaveFormat& f)
{
    return f.formatTag == PcmWaveFormat::kPcm && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= 1000 && f.samplesPerSec <= 768000;
}

}  // namespace

// Overlap-save convolution of one input channel with its long response, one step at a time.
// The transform of the played signal is shared by every channel of the same source and length;
// each channel keeps its own convolved signal, from which its delay reads.
struct LoopbackCard::Filter {
    int taps = 0;
    int n = 0;
    double* time = nullptr;
    fftw_complex* spectrum = nullptr;
    std::vector<std::complex<double>> response;   // transform of the response, scaled by 1/n
    fftw_plan forward = nullptr;
    fftw_plan inverse = nullptr;
    std::vector<double> convolved;                // h * x, the newest frames last

    Filter(const std::vector<double>& h, int step)
    {
        taps = static_cast<int>(h.size());
        n = 1;
        while (n < step + taps - 1)
            n *= 2;
        mlib::FftPlannerLock planner;
        time = fftw_alloc_real(static_cast<size_t>(n));
        spectrum = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
        forward = fftw_plan_dft_r2c_1d(n, time, spectrum, FFTW_ESTIMATE);
        inverse = fftw_plan_dft_c2r_1d(n, spectrum, time, FFTW_ESTIMATE);
        std::fill(time, time + n, 0.0);
        std::copy(h.begin(), h.end(), time);
        fftw_execute(forward);
        response.resize(static_cast<size_t>(n / 2 + 1));
        for (int k = 0; k <= n / 2; ++k)
            response[static_cast<size_t>(k)] = std::complex<double>(spectrum[k][0], spectrum[k][1]) / static_cast<double>(n);
    }
    ~Filter()
    {
        mlib::FftPlannerLock planner;
        fftw_destroy_plan(forward);
        fftw_destroy_plan(inverse);
        fftw_free(time);
        fftw_free(spectrum);
    }
    // The transform of the n frames of x ending with the step's last one.
    void Transform(const double* x, std::complex<double>* out)
    {
        std::copy(x, x + n, time);
        fftw_execute(forward);
        for (int k = 0; k <= n / 2; ++k)
            out[k] = std::complex<double>(spectrum[k][0], spectrum[k][1]);
    }
    // Appends the step's frames of h * x, given the transform of x; keeps `keep` frames.
    void Convolve(const std::complex<double>* x, int frames, size_t keep)
    {
        // Written out: std::complex's product checks for infinities call by call.
        const double* xr = reinterpret_cast<const double*>(x);
        const double* hr = reinterpret_cast<const double*>(response.data());
        for (int k = 0; k <= n / 2; ++k) {
            const double a = xr[2 * k], b = xr[2 * k + 1], c = hr[2 * k], d = hr[2 * k + 1];
            spectrum[k][0] = a * c - b * d;
            spectrum[k][1] = a * d + b * c;
        }
        fftw_execute(inverse);
        if (convolved.size() < keep)
            convolved.insert(convolved.begin(), keep - convolved.size(), 0.0);
        if (convolved.size() > keep)
            convolved.erase(convolved.begin(), convolved.begin() + static_cast<long>(convolved.size() - keep));
        convolved.insert(convolved.end(), time + n - frames, time + n);
    }
};

LoopbackCard& LoopbackCard::Instance()
{
    static LoopbackCard card;
    return card;
}

LoopbackCard::LoopbackCard()
{
    std::lock_guard lock(mutex_);
    PrepareFiltersLocked();
}

LoopbackCard::~LoopbackCard()
{
    {
        std::lock_guard lock(mutex_);
        clockActive_ = false;
        ++generation_;
    }
    stopClock_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void LoopbackCard::Configure(const LoopbackConfig& config)
{
    std::lock_guard lock(mutex_);
    config_ = config;
    if (config_.stepFrames != 0)
        config_.stepFrames = std::clamp(config_.stepFrames, 16, 1 << 16);
    for (LoopbackChannel& c : config_.channels) {
        c.delay = std::clamp(c.delay, 0, 1 << 22);
        c.clip = std::max(c.clip, 0.0);
    }
    PrepareFiltersLocked();
    for (Running& r : running_)
        r.fired.assign(config_.faults.size(), 0);
}

LoopbackConfig LoopbackCard::GetConfig() const
{
    std::lock_guard lock(mutex_);
    return config_;
}

void LoopbackCard::PrepareFiltersLocked()
{
    filters_.clear();
    filters_.resize(LoopbackConfig::kInputChannels);
    size_t longest = 1;
    int maxDelay = 0;
    for (int c = 0; c < LoopbackConfig::kInputChannels; ++c) {
        const LoopbackChannel& ch = config_.channels[c];
        maxDelay = std::max(maxDelay, ch.delay);
        longest = std::max(longest, ch.response.size());
        if (ch.response.size() > kDirectTaps)
            filters_[c] = std::make_unique<Filter>(ch.response, step_);
    }
    size_t fftLength = 0;
    for (const auto& f : filters_)
        if (f)
            fftLength = std::max<size_t>(fftLength, f->n);
    keep_ = static_cast<size_t>(maxDelay) + longest + fftLength + static_cast<size_t>(step_) + 16;
}

int LoopbackCard::CheckFormatLocked(int device, const PcmWaveFormat& format) const
{
    if (device < -1 || device >= kInputDevices)
        return MMSYSERR_BADDEVICEID;
    for (const LoopbackFault& f : config_.faults) {
        if (f.device != device)
            continue;
        if (f.kind == LoopbackFault::Kind::RefuseRate && format.samplesPerSec == f.value)
            return WAVERR_BADFORMAT;
        if (f.kind == LoopbackFault::Kind::RefuseWidth && format.bitsPerSample == f.value)
            return WAVERR_BADFORMAT;
    }
    if (!usableFormat(format))
        return WAVERR_BADFORMAT;
    // One clock: every open stream runs at one rate.
    if (!open_.empty() && static_cast<int>(format.samplesPerSec) != rate_)
        return WAVERR_BADFORMAT;
    return MMSYSERR_NOERROR;
}

int LoopbackCard::QueryFormat(int device, const PcmWaveFormat& format) const
{
    std::lock_guard lock(mutex_);
    return CheckFormatLocked(device, format);
}

int LoopbackCard::Open(int device, const PcmWaveFormat& format, IWaveEventSink* sink, const char* name,
                       std::unique_ptr<WaveStream>* stream)
{
    std::lock_guard lock(mutex_);
    const int check = CheckFormatLocked(device, format);
    if (check != MMSYSERR_NOERROR)
        return check;
    for (const LoopbackFault& f : config_.faults)
        if (f.device == device && f.kind == LoopbackFault::Kind::Busy)
            return MMSYSERR_ALLOCATED;
    for (const LoopbackWaveStream* s : open_)
        if (s->GetDevice() == device)
            return MMSYSERR_ALLOCATED;
    auto s = std::make_unique<LoopbackWaveStream>(*this, device, format, sink, name);
    open_.push_back(s.get());
    rate_ = static_cast<int>(format.samplesPerSec);
    if (device < 0)
        outChannels_ = format.channels;
    *stream = std::move(s);
    return MMSYSERR_NOERROR;
}

void LoopbackCard::SetMix(double outputGain, double lineGain, double loopGain)
{
    std::lock_guard lock(mutex_);
    outputGain_ = outputGain;
    lineGain_ = lineGain;
    loopGain_ = loopGain;
}

void LoopbackCard::Release(LoopbackWaveStream* stream)
{
    std::lock_guard lock(mutex_);
    std::erase(open_, stream);
}

void LoopbackCard::StartStream(LoopbackWaveStream* stream)
{
    std::lock_guard lock(mutex_);
    for (const Running& r : running_)
        if (r.stream == stream)
            return;
    Running r;
    r.stream = stream;
    r.fired.assign(config_.faults.size(), 0);
    if (stream->GetDevice() < 0)
        running_.insert(running_.begin(), r);
    else
        running_.push_back(r);
    if (!clockActive_) {
        StartClockLocked();
        // Either clock takes its first step from the message queue, so that every stream the
        // caller starts before it next waits for messages joins the first step. Started at
        // once, the real-time clock could step between the playback's start and the
        // recording's on a busy machine, and the recording would begin a step late.
        PostTickLocked();
    }
}

void LoopbackCard::StopStream(LoopbackWaveStream* stream)
{
    std::thread finished;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(running_, [stream](const Running& r) { return r.stream == stream; });
        if (!running_.empty())
            return;
        if (clockActive_) {
            clockActive_ = false;
            ++generation_;
        }
        // The real-time clock ends with the run: its thread is joined here rather than left
        // until the next run or the program's exit, so a run leaves no thread behind it. It is
        // woken from its wait for the next step, so closing a run does not wait out a step.
        finished = std::move(thread_);
    }
    stopClock_.notify_all();
    // Outside the lock: the clock thread takes it once more to see that it has to stop.
    if (finished.joinable()) {
        if (finished.get_id() == std::this_thread::get_id())
            finished.detach();   // stopped from its own step: it returns as soon as that ends
        else
            finished.join();
    }
}

void LoopbackCard::StartClockLocked()
{
    // About 20 ms a step unless the configuration fixes it.
    if (config_.stepFrames > 0) {
        step_ = config_.stepFrames;
    } else {
        step_ = 256;
        while (step_ < rate_ / 50 && step_ < 8192)
            step_ *= 2;
    }
    PrepareFiltersLocked();
    clockActive_ = true;
    ++generation_;
    now_ = 0;
    record_ = ClockRecord();
    record_.started = std::chrono::steady_clock::now();
    record_.rate = rate_;
    record_.stepFrames = step_;
    // Each run starts from silence and from the same noise.
    for (auto& h : history_)
        h.assign(keep_, 0.0);
    noise_.clear();
    for (int c = 0; c < LoopbackConfig::kInputChannels; ++c)
        noise_.emplace_back(config_.channels[c].seed + 7919u * static_cast<uint32_t>(c));
}

void LoopbackCard::PostTickLocked()
{
    // The tick goes behind the step's messages, through the first stream still posting; with
    // none left the clock stops.
    for (const Running& r : running_)
        if (r.stream->PostRaw(MM_WAVE_CLOCK, static_cast<uintptr_t>(generation_)))
            return;
    clockActive_ = false;
    ++generation_;
}

void LoopbackCard::OnClockMessage(uintptr_t generation)
{
    std::thread old;
    {
        std::lock_guard lock(mutex_);
        if (!clockActive_ || generation != static_cast<uintptr_t>(generation_))
            return;
        if (config_.fastClock) {
            StepLocked();
            if (clockActive_)
                PostTickLocked();
            return;
        }
        // The real-time clock's one message: its thread keeps time from here.
        old = std::move(thread_);
    }
    if (old.joinable())
        old.join();
    std::lock_guard lock(mutex_);
    if (generation == static_cast<uintptr_t>(generation_) && clockActive_ && !thread_.joinable())
        thread_ = std::thread(&LoopbackCard::ThreadMain, this, generation_);
}

LoopbackCard::ClockRecord LoopbackCard::LastClock() const
{
    std::lock_guard lock(mutex_);
    return record_;
}

void LoopbackCard::ThreadMain(uint64_t generation)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    const auto stopped = [&] { return !clockActive_ || generation_ != generation; };
    if (stopped())
        return;
    // Frame 0 is played now: the clock's frames keep this pace from here.
    const auto started = Clock::now();
    record_.started = started;
    int64_t frames = 0;
    for (;;) {
        StepLocked();
        frames += step_;
        const auto next = started + std::chrono::nanoseconds(frames * 1000000000LL / std::max(rate_, 1));
        if (stopClock_.wait_until(lock, next, stopped))
            return;
    }
}

// The first unfired fault of a stream (playback: device -1) of the given kinds that falls in
// [from, from + span), or -1.
int LoopbackCard::NextFaultLocked(const Running& r, int device, uint64_t from, uint64_t span, bool playback) const
{
    int best = -1;
    for (size_t i = 0; i < config_.faults.size(); ++i) {
        const LoopbackFault& fault = config_.faults[i];
        if (fault.device != device || r.fired[i] || fault.frame < from || fault.frame >= from + span)
            continue;
        const bool kind = playback ? (fault.kind == LoopbackFault::Kind::Underrun || fault.kind == LoopbackFault::Kind::Vanish)
                                   : (fault.kind == LoopbackFault::Kind::Gap || fault.kind == LoopbackFault::Kind::SilentGap ||
                                      fault.kind == LoopbackFault::Kind::Vanish);
        if (kind && (best < 0 || fault.frame < config_.faults[best].frame))
            best = static_cast<int>(i);
    }
    return best;
}

void LoopbackCard::PlayOutputLocked(int frames)
{
    // Drop what no channel can reach any more, then append this step.
    for (auto& h : history_) {
        if (h.size() < keep_)
            h.insert(h.begin(), keep_ - h.size(), 0.0);
        if (h.size() > keep_)
            h.erase(h.begin(), h.begin() + static_cast<long>(h.size() - keep_));
        h.resize(h.size() + static_cast<size_t>(frames), 0.0);
    }
    if (running_.empty() || running_.front().stream->GetDirection() != WaveStream::Direction::Output)
        return;
    Running& out = running_.front();
    LoopbackWaveStream* s = out.stream;
    if (!s->IsRunning())
        return;
    const PcmWaveFormat& f = s->GetFormat();
    const int bits = f.bitsPerSample;
    bytes_.assign(static_cast<size_t>(frames) * f.blockAlign, 0);
    int at = 0;
    while (at < frames) {
        // An injected underrun still playing silence.
        if (out.skip > 0) {
            const int n = static_cast<int>(std::min<uint64_t>(out.skip, static_cast<uint64_t>(frames - at)));
            out.skip -= static_cast<uint64_t>(n);
            at += n;
            continue;
        }
        int span = frames - at;
        const int hit = NextFaultLocked(out, -1, out.frames, static_cast<uint64_t>(span), true);
        if (hit >= 0)
            span = static_cast<int>(config_.faults[hit].frame - out.frames);
        const size_t got = s->TakeFrames(bytes_.data() + static_cast<size_t>(at) * f.blockAlign, span);
        out.frames += got;
        if (got > 0) {
            if (record_.firstPlayed < 0)
                record_.firstPlayed = now_ + at;
            record_.endPlayed = now_ + at + static_cast<int64_t>(got);
            record_.playedFrames += static_cast<int64_t>(got);
        }
        if (static_cast<int>(got) < span)
            s->NoteLostFrames(span - got);   // an underrun: nothing was queued
        at += span;
        if (hit < 0)
            continue;
        out.fired[hit] = 1;
        const LoopbackFault& fault = config_.faults[hit];
        if (fault.kind == LoopbackFault::Kind::Vanish) {
            s->PlayedUpTo(out.frames);
            s->Fail(CString::Formatted("%s: the device has gone away", s->GetDeviceName().c_str()));
            break;
        }
        s->NoteLostFrames(fault.frames);
        out.skip = fault.frames;
    }
    const double scale = outputGain_ / std::ldexp(1.0, bits - 1);
    for (int ch = 0; ch < f.channels && ch < 2; ++ch) {
        double* h = history_[ch].data() + history_[ch].size() - frames;
        const uint8_t* p = bytes_.data() + static_cast<size_t>(ch) * bits / 8;
        for (int i = 0; i < frames; ++i, p += f.blockAlign)
            h[i] = readSample(p, bits) * scale;
    }
    s->PlayedUpTo(out.frames);
}

void LoopbackCard::RenderChannel(int c, double* out, int frames)
{
    const LoopbackChannel& ch = config_.channels[c];
    int source = ch.source < 0 ? (c % 2) : ch.source;
    if (source >= outChannels_)
        source = outChannels_ - 1;
    if (source < 0 || source > 1) {
        std::fill(out, out + frames, 0.0);
        return;
    }
    const std::vector<double>& x = history_[source];
    // Index of the step's first frame, delayed.
    const size_t end = x.size() - static_cast<size_t>(ch.delay);
    const size_t first = end - static_cast<size_t>(frames);
    bool addNoiseAndLoop = false;   // the gain is already applied
    if (filters_[c]) {
        Filter& f = *filters_[c];
        const std::complex<double>* X = nullptr;
        for (const Spectrum& sp : spectra_)
            if (sp.source == source && sp.n == f.n)
                X = sp.values.data();
        if (X == nullptr) {
            spectra_.push_back({source, f.n, std::vector<std::complex<double>>(static_cast<size_t>(f.n / 2 + 1))});
            f.Transform(x.data() + x.size() - f.n, spectra_.back().values.data());
            X = spectra_.back().values.data();
        }
        f.Convolve(X, frames, static_cast<size_t>(ch.delay) + static_cast<size_t>(frames) + 16);
        const size_t zEnd = f.convolved.size() - static_cast<size_t>(ch.delay);
        std::copy(f.convolved.begin() + static_cast<long>(zEnd) - frames, f.convolved.begin() + static_cast<long>(zEnd), out);
    } else if (ch.response.empty()) {
        // The plain delay: gain applied in the same pass.
        const double gain = ch.gain * lineGain_;
        const double* xp = x.data() + first;
        for (int i = 0; i < frames; ++i)
            out[i] = xp[i] * gain;
        addNoiseAndLoop = true;
    } else {
        const size_t taps = ch.response.size();
        for (int i = 0; i < frames; ++i) {
            double sum = 0.0;
            const double* xp = x.data() + first + i;
            for (size_t k = 0; k < taps; ++k)
                sum += ch.response[k] * xp[-static_cast<long>(k)];
            out[i] = sum;
        }
    }
    const double gain = ch.gain * lineGain_;
    if (!addNoiseAndLoop && gain != 1.0)
        for (int i = 0; i < frames; ++i)
            out[i] *= gain;
    if (loopGain_ != 0.0)
        for (int i = 0; i < frames; ++i)
            out[i] += loopGain_ * x[first + static_cast<size_t>(i)];
    if (ch.square != 0.0)
        for (int i = 0; i < frames; ++i)
            out[i] += ch.square * out[i] * out[i];
    if (ch.noise > 0.0) {
        std::normal_distribution<double> dist(0.0, ch.noise);
        for (int i = 0; i < frames; ++i)
            out[i] += dist(noise_[c]);
    }
    if (ch.sineFrequency > 0.0 && rate_ > 0) {
        // The phase runs on with the card's clock, whatever the steps. The calibrator sits in
        // front of the input, so the input volume scales it as it scales the line.
        const double peak = std::pow(10.0, ch.sinePeakDb / 20.0) * lineGain_;
        const double w = 2.0 * 3.14159265358979323846 * ch.sineFrequency / rate_;
        for (int i = 0; i < frames; ++i)
            out[i] += peak * std::sin(w * static_cast<double>(now_ + i));
    }
}

void LoopbackCard::CaptureLocked(Running& in, int frames)
{
    LoopbackWaveStream* s = in.stream;
    if (!s->IsRunning())
        return;
    if (record_.firstRecorded < 0)
        record_.firstRecorded = now_;
    const PcmWaveFormat& f = s->GetFormat();
    const int bits = f.bitsPerSample;
    const int channels = f.channels;
    const double full = std::ldexp(1.0, bits - 1);
    const double hi = full - 1.0;
    const double lo = -full;
    bytes_.resize(static_cast<size_t>(frames) * f.blockAlign);
    work_.resize(static_cast<size_t>(frames));
    for (int k = 0; k < channels; ++k) {
        const int c = 2 * s->GetDevice() + k;
        const LoopbackChannel& ch = config_.channels[c];
        const double clip = ch.clip;
        const double top = std::min(hi, clip * full);
        const double bottom = std::max(lo, -clip * full);
        quantised_.resize(static_cast<size_t>(frames));
        int32_t* q = quantised_.data();
        const double* w = work_.data();
        double scale = full;
        if (!filters_[c] && ch.response.empty() && ch.noise == 0.0 && ch.square == 0.0 && ch.sineFrequency <= 0.0 &&
            loopGain_ == 0.0) {
            // A plain delay and gain, read straight from what was played.
            int source = ch.source < 0 ? (c % 2) : ch.source;
            source = std::clamp(source, 0, std::max(outChannels_ - 1, 0));
            w = history_[source].data() + history_[source].size() - static_cast<size_t>(ch.delay) - static_cast<size_t>(frames);
            scale = full * ch.gain * lineGain_;
        } else {
            RenderChannel(c, work_.data(), frames);
        }
        for (int i = 0; i < frames; ++i) {
            // Rounded half away from zero (a truncating conversion the compiler vectorises).
            const double v = std::clamp(w[i] * scale, bottom, top);
            q[i] = static_cast<int32_t>(static_cast<int64_t>(v + std::copysign(0.5, v)));
        }
        uint8_t* p = bytes_.data() + static_cast<size_t>(k) * bits / 8;
        if (bits == 32) {
            for (int i = 0; i < frames; ++i, p += f.blockAlign)
                std::memcpy(p, q + i, 4);
        } else {
            const size_t width = static_cast<size_t>(bits / 8);
            for (int i = 0; i < frames; ++i, p += f.blockAlign)
                std::memcpy(p, q + i, width);
        }
    }
    // Frames lost to an injected gap, then the faults inside the step in frame order. The
    // stream's own frame count goes on through a gap as if the frames had been delivered.
    int at = 0;
    while (at < frames) {
        if (in.skip > 0) {
            const int n = static_cast<int>(std::min<uint64_t>(in.skip, static_cast<uint64_t>(frames - at)));
            in.skip -= static_cast<uint64_t>(n);
            in.frames += static_cast<uint64_t>(n);
            at += n;
            continue;
        }
        const int hit = NextFaultLocked(in, s->GetDevice(), in.frames, static_cast<uint64_t>(frames - at), false);
        const int span = hit >= 0 ? static_cast<int>(config_.faults[hit].frame - in.frames) : frames - at;
        s->DeliverFrames(bytes_.data() + static_cast<size_t>(at) * f.blockAlign, span);
        in.frames += static_cast<uint64_t>(span);
        at += span;
        if (hit < 0)
            continue;
        in.fired[hit] = 1;
        const LoopbackFault& fault = config_.faults[hit];
        if (fault.kind == LoopbackFault::Kind::Vanish) {
            s->Fail(CString::Formatted("%s: the device has gone away", s->GetDeviceName().c_str()));
            return;
        }
        if (fault.kind == LoopbackFault::Kind::Gap)
            s->NoteLostFrames(fault.frames);
        in.skip = fault.frames;
    }
}

void LoopbackCard::StepLocked()
{
    const int frames = step_;
    PlayOutputLocked(frames);
    spectra_.clear();
    for (Running& r : running_)
        if (r.stream->GetDirection() == WaveStream::Direction::Input)
            CaptureLocked(r, frames);
    now_ += frames;
    record_.frames = now_;
}
