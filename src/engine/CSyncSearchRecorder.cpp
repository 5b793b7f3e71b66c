/*
 * Turns each captured recording buffer into per-channel integer samples and feeds the measured
 * periods to the block accumulator, one device at a time. Without loop-back sync it drops a
 * lead-in worked out in OnOpen and accumulates everything after it. With loop-back it first
 * locates the sync on the last device, as a level peak or as a deconvolved sequence, and from that
 * position derives the frames to skip and the frame where the end sync must appear. It then
 * accumulates after the skip and finally checks the end sync to detect gaps. Per-device frame
 * counts, syncFound_, skip_ and endSyncPosition_ carry these steps across buffers, and Abort or
 * Finish halt the engine so later buffers are refused.
 */
#include "engine/CSyncSearchRecorder.h"

#include "engine/CWaveEngine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/CFFTEngine.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "engine/CMeasurementSettings.h"
#include "engine/PreSendFrames.h"
#include "engine/RunTimeline.h"
#include "platform/PromptService.h"

namespace {

// Each sequence search deconvolves kSyncLength samples, and engine.syncBuffer must hold at least
// that many.
constexpr int kSyncLength = CMeasurementEngine::kSyncLength;
// Largest allowed difference, in percent of input full scale, between the sync level found at the
// start and the sample at the end sync position.
constexpr double kMaxDeviation = 3.0;   // percent of full scale
// The history holds at most four sequence lengths of the last device's newest sync samples, so
// SequenceAmplitudeAt can look back only that far.
constexpr int kHistory = 4 * kSyncLength;
// A deconvolved peak counts as the sequence sync only above ten times the rms of the whole
// deconvolution.
constexpr double kSequencePeakFactor = 10.0;

// Sign-extended little-endian samples of any of the three widths.
int readSample(const uint8_t* p, int bytes)
{
    // Widths 2 and 3 are sign-extended; any other width is read as four bytes, and Convert only
    // passes 2, 3 or 4.
    switch (bytes) {
    case 2: return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 3: {
        int v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Bit 23 is the sign: bytes FF FF FF give 0xFFFFFF, which is at least 0x800000, so the
        // result is -1.
        return v >= 0x800000 ? v - 0x1000000 : v;
    }
    default:
        return static_cast<int>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
}

}  // namespace

// Shared by AbortWithGaps and the level check of CheckEndSync, which appends the measured
// deviation to it.
const char* const CSyncSearchRecorder::kGapsText =
    "There was an error during measurement.\n\tRecord or play was not continuous, it had gaps.\n\n\tThis can be "
    "caused by use of the mouse or other programs during measurement,\n\tor shortage of memory because many "
    "programs are open.\n\tTry again, if you get the same error, close some programs or restart Windows.\n\n\tIf "
    "this does not work either, increase the sequence order.";

CSyncSearchRecorder& CSyncSearchRecorder::Instance()
{
    static CSyncSearchRecorder recorder;
    return recorder;
}

// Only stores the text on the engine; it neither halts the run nor shows anything.
void CSyncSearchRecorder::SetPendingError(const CString& text)
{
    CMeasurementEngine::Instance().abortText = text;
}

// engine.retry is set only when asked and left untouched otherwise; once engineHalted is set,
// OnCaptureBuffer and OnPlaybackDone ignore further input.
void CSyncSearchRecorder::Abort(const CString& text, bool retry)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    SetPendingError(text);
    if (retry)
        engine.retry = true;
    engine.engineHalted = true;
    CEngineHost::Current().PostRunAborted();
}

void CSyncSearchRecorder::AbortWithGaps()
{
    Abort(kGapsText, true);
}

// Checks the first deviceCount devices, bounded by the slots in devices_; with no devices it
// reports true.
bool CSyncSearchRecorder::AllDevicesDone() const
{
    const int count = CMeasurementEngine::Instance().deviceCount;
    for (int d = 0; d < count && d < static_cast<int>(devices_.size()); ++d)
        if (!devices_[static_cast<size_t>(d)].done)
            return false;
    return true;
}

// Ends the run as successful; callers return false afterwards so the capture stops.
void CSyncSearchRecorder::Finish()
{
    CMeasurementEngine::Instance().engineHalted = true;
    CEngineHost::Current().PostRunFinished();
}

// Clears the per-run state and works out skip_, the frames of each device dropped before
// averaging; the loop-back path replaces skip_ once the sync is found.
bool CSyncSearchRecorder::OnOpen()
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    for (Device& d : devices_)
        d = Device();
    blocksReceived_ = 0;
    lastDeviceBlocks_ = 0;
    syncFound_ = false;
    peakAtBlockEnd_ = false;
    syncPosition_ = 0;
    endSyncPosition_ = 0;
    startSyncPeak_ = 0.0;
    startPeakMeasured_ = false;
    completedCount_ = 0;
    openSeen_ = true;
    syncLevel_ = engine.syncThreshold;
    history_.clear();
    historyEnd_ = 0;
    const int fs = static_cast<int>(engine.recordingFormat.samplesPerSec);
    skip_ = 0;
    if (settings.syncMixer && !settings.loopbackSync)
        skip_ = settings.syncMode == 2 ? 127 : 87;
    if (!settings.impulseResponseMode)
        skip_ += MillisecondsToSamples(settings.presendMilliseconds, fs);
    // What the playback plays before the averaged periods, lead-in included.
    if (engine.discardPreSends)
        skip_ = PreSendFrames(engine.preSends, engine.sequenceLength, fs);
    CBlockAccumulator::Instance().ResetRun();
    CEngineHost::Current().ProcessGainStepBlock(!engine.autoInputVolume, nullptr, 0);
    try {
        // Four times the first block length, at least 4 samples; Convert grows the buffers when a
        // larger buffer arrives. ch2_ stays empty for mono recording.
        const size_t size = static_cast<size_t>(std::max(engine.firstBlockLength, 1)) * 4;
        ch1_.assign(size, 0);
        ch2_.assign(engine.stereoRecording ? size : 0, 0);
    } catch (const std::bad_alloc&) {
        MessageBoxWithCaption("Could not allocate memory for processing recording block", "Tavelo Error message",
                              MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CSyncSearchRecorder::OnClose()
{
    // Swapping with empty vectors releases the capacity, which clear would keep; resetting
    // openSeen_ makes the next buffer run OnOpen again.
    std::vector<int>().swap(ch1_);
    std::vector<int>().swap(ch2_);
    std::vector<int>().swap(history_);
    openSeen_ = false;
}

// Counts completed playbacks; an underrun means the excitation had gaps, so the run aborts with a
// retry.
void CSyncSearchRecorder::OnPlaybackDone(bool underrun)
{
    if (CMeasurementEngine::Instance().engineHalted)
        return;
    ++completedCount_;
    if (underrun)
        AbortWithGaps();
}

// Shows the level in dB of full scale (1.0 when full scale is not positive): 16384 against 32767
// shows about -6.02 dB, zero shows -400. At or above 0 dB the run aborts without retry; the
// callers check engineHalted rather than the result.
bool CSyncSearchRecorder::ShowSyncLevel(double amplitude)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const double clip = engine.inputFullScale > 0 ? engine.inputFullScale : 1.0;
    const double level = amplitude != 0.0 ? 20.0 * std::log10(std::fabs(amplitude) / clip) : -400.0;
    CEngineHost::Current().SetStatusText(4, CString::Formatted("Sync.: %.2f dB", level));
    if (level >= 0.0) {
        Abort("The synch. signal is overloaded.\nTry to decrease the synch. volume.\n\nGo to 'Toolbars->Levels (and "
              "Mixer)' and set the synch. input and output volume from this window.\n\nIf you cannot get this to "
              "work, turn off the synch. signal from 'Measurement->System Delay...'\nby selecting a 'System delay' "
              "mode not involving loop-back. Click the 'Help' button in that dialog for more information about the "
              "consequences.",
              false);
        return false;
    }
    return true;
}

// Returns the index of the largest magnitude above level and raises level to it, or count when
// nothing exceeds level. Only 1000 samples past the first crossing are searched: with a first
// crossing at 5, samples from 1005 on are ignored.
int CSyncSearchRecorder::FindSyncPeak(const int* samples, int count, double& level, int start)
{
    int peak = count;
    int end = count;
    for (int i = start; i < end; ++i) {
        const double m = std::fabs(static_cast<double>(samples[i]));
        if (m > level) {
            if (peak == count)
                end = std::min(count, i + 1000);
            level = m;
            peak = i;
        }
    }
    ShowSyncLevel(level);
    return peak;
}

// Deconvolves the first kSyncLength recorded samples with the sent sequence; the index of the
// largest magnitude is the sequence's delay within the block. Returns 0 with peak 0 when the sent
// sequence is too short or the deconvolution does not return 1.
int CSyncSearchRecorder::FindSequenceSync(const int* samples, double& peak)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    peak = 0.0;
    if (static_cast<int>(engine.syncBuffer.size()) < kSyncLength)
        return 0;
    std::vector<double> x(engine.syncBuffer.begin(), engine.syncBuffer.begin() + kSyncLength);
    std::vector<double> y(samples, samples + kSyncLength);
    std::vector<double> h(kSyncLength);
    if (CEngineHost::Current().FFT().Deconvolve(x.data(), y.data(), h.data(), kSyncLength) != 1)
        return 0;
    int index = 0;
    double power = 0.0;
    for (int i = 0; i < kSyncLength; ++i) {
        power += h[static_cast<size_t>(i)] * h[static_cast<size_t>(i)];
        if (std::fabs(h[static_cast<size_t>(i)]) > peak) {
            peak = std::fabs(h[static_cast<size_t>(i)]);
            index = i;
        }
    }
    ShowSyncLevel(std::trunc(peak));
    // Without the loop-back the deconvolution is noise, whose largest value is a few times its
    // rms: only a peak that stands out is the sync.
    const double rms = std::sqrt(power / kSyncLength);
    // An rms of 50 needs a peak above 500; a peak of 400 returns kSyncLength, which callers read
    // as not found. The negated comparison also rejects a NaN peak.
    if (!(peak > kSequencePeakFactor * rms))
        return kSyncLength;
    return index;
}

// n is byteCount divided by blockAlign, 0 when blockAlign is not positive. For 24-bit stereo,
// blockAlign 6 and 4800 bytes give 800 frames, each second sample starting 3 bytes into its frame;
// channels beyond the second are stepped over.
bool CSyncSearchRecorder::Convert(const CapturedBuffer& buffer, int& n)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const int align = engine.recordingFormat.blockAlign;
    const int bits = engine.recordingFormat.bitsPerSample;
    const int channels = engine.recordingFormat.channels;
    n = align > 0 ? buffer.byteCount / align : 0;
    if (bits != 16 && bits != 24 && bits != 32) {
        CEngineHost::Current().SetStatusText(0, "Internal error in Organize data. Number of bits is not correct");
        return false;
    }
    if (static_cast<int>(ch1_.size()) < n)
        ch1_.resize(static_cast<size_t>(n));
    if (channels == 2 && static_cast<int>(ch2_.size()) < n)
        ch2_.resize(static_cast<size_t>(n));
    const int width = bits / 8;
    for (int i = 0; i < n; ++i) {
        const uint8_t* frame = buffer.bytes + static_cast<size_t>(i) * align;
        ch1_[static_cast<size_t>(i)] = readSample(frame, width);
        if (channels == 2)
            ch2_[static_cast<size_t>(i)] = readSample(frame + width, width);
    }
    return true;
}

// Hands count frames starting at offset to the block accumulator, with ch2_ only for stereo
// recording; callers treat a result of 5 as the device having all its periods.
int CSyncSearchRecorder::Accumulate(int device, int offset, int count)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const int* second = engine.stereoRecording ? ch2_.data() : nullptr;
    return CBlockAccumulator::Instance().ProcessRecordedBlock(ch1_.data(), second, count, device, offset);
}

// Holds back accumulation until a sample of channel 1, or of channel 2 on two-channel stereo
// devices, exceeds the trigger level, then starts triggerMilliseconds earlier. The level is full
// scale times 10^(dB/20): -20 dB against 32767 gives about 3277.
int CSyncSearchRecorder::ProcessTriggered(int device, int offset, int count)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    Device& dev = devices_[static_cast<size_t>(device)];
    const double threshold = std::pow(10.0, 0.05 * settings.triggerLevelDb) * engine.inputFullScale;
    const int pre = static_cast<int>(MillisecondsToSamples(settings.triggerMilliseconds, engine.recordingFormat.samplesPerSec));
    const bool two = engine.twoChannelDevices && engine.stereoRecording;
    // Only the samples after the skipped time count: a trigger inside the pre-record time would
    // start the block before it.
    const int end = offset + count;
    int t = -1;
    double max1 = 0.0, max2 = 0.0;
    for (int i = offset; i < end && t < 0; ++i) {
        const double a = std::fabs(static_cast<double>(ch1_[static_cast<size_t>(i)]));
        const double b = two ? std::fabs(static_cast<double>(ch2_[static_cast<size_t>(i)])) : 0.0;
        if (a > threshold || b > threshold)
            t = i - offset;
        max1 = std::max(max1, a);
        max2 = std::max(max2, b);
    }
    // Without a trigger the block's levels are reported and its counted samples replace the kept
    // ones, so the next block can reach back into them.
    if (t < 0) {
        CBlockAccumulator::Instance().ReportBlockLevels(max1, max2, 0, device);
        dev.previous1.assign(ch1_.begin() + offset, ch1_.begin() + end);
        if (two)
            dev.previous2.assign(ch2_.begin() + offset, ch2_.begin() + end);
        return 0;
    }
    // Later blocks of this device skip the trigger search and go straight to Accumulate.
    dev.triggerSeen = true;
    const int s = t - pre;
    // The pre-trigger time reaches into the kept block: its last back samples go first, then this
    // block's whole counted range. t 100 and pre 441 give s -341, so up to 341 kept samples are
    // fed first.
    if (s < 0 && !dev.previous1.empty()) {
        const int back = std::min<int>(-s, static_cast<int>(dev.previous1.size()));
        const int from = static_cast<int>(dev.previous1.size()) - back;
        CBlockAccumulator::Instance().ProcessRecordedBlock(dev.previous1.data(),
                                                           two ? dev.previous2.data() : nullptr, back, device, from);
        return Accumulate(device, offset, count);
    }
    // t 500 and pre 441 start at offset + 59 and drop those 59 frames from the count; a negative s
    // with nothing kept starts at offset.
    const int from = std::max(s, 0);
    return Accumulate(device, offset + from, count - from);
}

// historyEnd_ counts every frame ever appended, so history_[0] is the last device's frame
// historyEnd_ minus history_.size().
void CSyncSearchRecorder::KeepHistory(const int* sync, int n)
{
    history_.insert(history_.end(), sync, sync + n);
    historyEnd_ += n;
    if (static_cast<int>(history_.size()) > kHistory)
        history_.erase(history_.begin(), history_.end() - kHistory);
}

// Returns the deconvolved magnitude at lag 0 of the kSyncLength history frames starting at
// absolute frame begin, large only when the sequence starts exactly there. -1 when that window is
// not wholly kept, the sent sequence is too short or the deconvolution fails.
double CSyncSearchRecorder::SequenceAmplitudeAt(long long begin) const
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const long long first = historyEnd_ - static_cast<long long>(history_.size());
    if (begin < first || begin + kSyncLength > historyEnd_ ||
        static_cast<int>(engine.syncBuffer.size()) < kSyncLength)
        return -1.0;
    std::vector<double> x(engine.syncBuffer.begin(), engine.syncBuffer.begin() + kSyncLength);
    std::vector<double> y(history_.begin() + (begin - first), history_.begin() + (begin - first) + kSyncLength);
    std::vector<double> h(kSyncLength);
    if (CEngineHost::Current().FFT().Deconvolve(x.data(), y.data(), h.data(), kSyncLength) != 1)
        return -1.0;
    return std::fabs(h[0]);
}

// Finishes the run when the end sync matches the start and aborts with a retry when not; the
// caller ignores the result.
bool CSyncSearchRecorder::CheckEndSync(int n, const int* sync)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    const double clip = engine.inputFullScale > 0 ? engine.inputFullScale : 1.0;
    if (settings.useMlsAsSync) {
        // The end sequence is deconvolved like the start sequence and its peak compared with
        // the start's: a gap moves or smears it.
        const double amplitude = SequenceAmplitudeAt(endSyncPosition_ - kSyncLength - 10000);
        // A start peak of 2000 accepts 1400 to 2600; the -1 of an unavailable window always fails.
        if (amplitude < 0.7 * startSyncPeak_ || amplitude > 1.3 * startSyncPeak_) {
            Abort("There was an error finding last sync. signal.", true);
            return false;
        }
        Finish();
        return true;
    }
    // The end sync as an index into this block, counted from the last device's frames before it;
    // outside the block the value taken is 0.
    const long long index = endSyncPosition_ - devices_[static_cast<size_t>(engine.deviceCount - 1)].processed;
    const double v = index >= 0 && index < n ? sync[index] : 0.0;
    // A start level of 20000 and 19500 at the end, against full scale 32767, differ by about 1.53
    // percent, which passes.
    const double deviation = 100.0 * std::fabs(v - syncLevel_) / clip;
    if (deviation > kMaxDeviation) {
        Abort(CString(kGapsText) + CString::Formatted("\n\tThe error was %.1f 'percent'.\nAmplitude before MLS: "
                                                      "%f\nAmplitude after MLS: %f",
                                                      deviation, syncLevel_, v),
              true);
        return false;
    }
    Finish();
    return true;
}

// Handles one buffer of one device; true asks for more, false ends the capture. OnOpen runs here
// when the run has not been opened yet.
bool CSyncSearchRecorder::OnCaptureBuffer(const CapturedBuffer& buffer)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CEngineHost& host = CEngineHost::Current();
    if (!openSeen_ && !OnOpen())
        return false;
    if (engine.engineHalted)
        return false;
    const int k = buffer.device;
    if (k < 0 || k >= engine.deviceCount)
        return false;
    ++blocksReceived_;
    if (k == 0)
        CWaveEngine::Instance().AppendDiagnosisBlock(buffer.bytes, buffer.byteCount);
    const bool lastDevice = k == engine.deviceCount - 1;
    if (lastDevice)
        ++lastDeviceBlocks_;
    // Frames were lost: the periods no longer line up with the excitation.
    if (buffer.discontinuity) {
        AbortWithGaps();
        return false;
    }
    int n = 0;
    if (!Convert(buffer, n))
        return true;
    // The search measures channel 1 of each block before anything else sees it; when it has
    // ended the run is over and the block goes nowhere.
    if (engine.gainStepSecondPhase && k == 0) {
        // Only device 0 feeds the gain step; a false from the host ends the capture with this
        // buffer.
        gainStepBlock_.assign(ch1_.begin(), ch1_.begin() + n);
        if (!host.ProcessGainStepBlock(engine.autoVolumeSecondPhase, gainStepBlock_.data(), n))
            return false;
    }
    Device& dev = devices_[static_cast<size_t>(k)];
    if (engine.blockRecorder.IsRecording()) {
        // The recorder states of this path: searching, waiting for the skip, averaging, done.
        const int state = dev.done ? 11 : !syncFound_ && settings.loopbackSync ? 8 : dev.received < skip_ ? 10 : 3;
        engine.blockRecorder.Add(buffer.bytes, buffer.byteCount, state);
    }
    // received counts the device's frames to this buffer's end and processed those to its start,
    // so the buffer spans processed to received.
    dev.received += n;

    // Without loop-back every device uses the same skip_: skip_ 1000, processed 800 and received
    // 1300 give from 200 and count 300.
    if (!settings.loopbackSync) {
        if (dev.received > skip_ && !dev.done) {
            const long long from = std::max<long long>(skip_ - dev.processed, 0);
            const int count = static_cast<int>(dev.received - std::max(skip_, dev.processed));
            int result;
            // The trigger search applies only until the device's trigger is seen, and never during
            // level tests or calibration.
            if (settings.triggeredRecording && !dev.triggerSeen && !engine.levelTest && !engine.levelCalibration)
                result = ProcessTriggered(k, static_cast<int>(from), count);
            else
                result = Accumulate(k, static_cast<int>(from), count);
            if (result == 5) {
                dev.done = true;
                // The run ends when the last device to finish completes; devices already done keep
                // counting frames but feed nothing.
                if (AllDevicesDone()) {
                    RunTimeline::Instance().Set(RunTimeline::Mark::PeriodsRecorded);
                    Finish();
                    dev.processed = dev.received;
                    return false;
                }
            }
        }
        dev.processed = dev.received;
        return !engine.engineHalted;
    }

    // Before the sync is found only the last device is searched; the others just count frames,
    // since skip_ is not known yet.
    if (!syncFound_ && !lastDevice) {
        dev.processed = dev.received;
        return true;
    }
    // The right channel carries the sync only on the last device with stereo recording.
    const bool right = settings.syncInputRight && engine.stereoRecording && lastDevice;
    const int* sync = right ? ch2_.data() : ch1_.data();
    if (lastDevice) {
        // History comes only from the last device, so its frame positions match syncPosition_ and
        // endSyncPosition_.
        KeepHistory(sync, n);
        // The search window held the start sequence cut by the latency; the end is checked
        // against the whole start sequence once it has been recorded.
        if (settings.useMlsAsSync && syncFound_ && !startPeakMeasured_) {
            const double a = SequenceAmplitudeAt(syncPosition_);
            if (a >= 0.0) {
                startSyncPeak_ = a;
                startPeakMeasured_ = true;
            }
        }
    }
    const int fs = static_cast<int>(engine.recordingFormat.samplesPerSec);
    // The search window covers the last device's frames from b, the first sync segment length, to
    // b + fs.
    const int b = engine.syncSegments.lengths[0];
    const long long pre = PreSendFrames(engine.preSends, engine.sequenceLength, fs);
    const long long avgFrames = static_cast<long long>(engine.averages) * engine.sequenceLength;

    // The previous block's peak was its last sample, so the peak may continue here: the first five
    // samples are searched with the raised level, and if none is higher the sync is the previous
    // block's last frame.
    if (peakAtBlockEnd_ && lastDevice) {
        peakAtBlockEnd_ = false;
        const int idx = FindSyncPeak(sync, std::min(n, 5), syncLevel_, 0);
        syncFound_ = true;
        RunTimeline::Instance().Set(RunTimeline::Mark::SyncFound);
        syncPosition_ = idx < std::min(n, 5) ? dev.processed + idx : dev.processed - 1;
        // fs 48000, syncPosition_ 60000 and no pre-send give skip_ 107999.
        skip_ = fs + syncPosition_ - 1 + pre;
        endSyncPosition_ = (b + 10000) + avgFrames + 100 + skip_;
        startSyncPeak_ = syncLevel_;
    } else if (!syncFound_ && dev.received > b && lastDevice) {
        const long long windowEnd = static_cast<long long>(b) + fs;
        const long long m = windowEnd - dev.processed;
        const int count = static_cast<int>(std::max<long long>(std::min<long long>(n, m), 0));
        // Each searched block starts from the threshold again, or from 3 percent of it, truncated,
        // for the sequence search.
        syncLevel_ = settings.useMlsAsSync ? std::trunc(0.03 * engine.syncThreshold) : engine.syncThreshold;
        double largest = 0.0;
        for (int i = 0; i < count; ++i)
            largest = std::max(largest, std::fabs(static_cast<double>(sync[i])));
        // The meter shows the largest magnitude of the scanned part in dB of full scale (at least
        // 1), and -400 for silence.
        host.SetMeter(-1, 0, largest > 0.0 ? 20.0 * std::log10(largest / std::max(engine.inputFullScale, 1)) : -400.0);
        bool searched = true;
        int idx = count;
        double peak = 0.0;
        if (!settings.useMlsAsSync) {
            idx = FindSyncPeak(sync, count, syncLevel_, 0);
            peak = syncLevel_;
        } else if (lastDeviceBlocks_ == 2 && n >= kSyncLength) {
            // The second block of the device that carries the loop-back, whatever the others sent.
            idx = FindSequenceSync(sync, peak);
        } else {
            // The sequence search runs on the second block of the last device alone; other blocks
            // search nothing.
            searched = false;
        }
        // ShowSyncLevel halts the run when the sync overloads the input.
        if (engine.engineHalted)
            return false;
        if (searched) {
            // The peak search gives up only when the window ends in this block (count equals m);
            // the sequence search gives up after its single attempt.
            if (idx >= count && (count == m || settings.useMlsAsSync)) {
                // Output channel 2 is named for stereo playback, input channel 2 for a
                // right-channel sync with stereo recording.
                const int out = engine.stereoPlayback ? 2 : 1;
                const int in = engine.stereoRecording ? (settings.syncInputRight ? 2 : 1) : 1;
                CString text = CString::Formatted(
                    "Did not find the loop-back synchronization signal.\nCheck that you have an connection between "
                    "output channel %d and input channel %d (e.g using a cable).",
                    out, in);
                if (settings.mixerControlled)
                    text += "\n\nIf this does not help, try to increase the sync. volume.\nGo to 'Toolbars->Levels "
                            "(and Mixer)' and set the synch. input and output volume from this window.";
                text += "\n\nIf you cannot get this to work, turn off the synch. signal from 'Measurement->System "
                        "Delay...'\nby selecting a 'System delay' mode not involving loop-back. Click the 'Help' "
                        "button in that dialog for more information about the consequences.";
                Abort(text, false);
                return false;
            }
            // A peak on the last scanned sample is held over to the next block.
            if (!settings.useMlsAsSync && idx == count - 1 && idx < count) {
                peakAtBlockEnd_ = true;
            } else if (idx < count) {
                syncFound_ = true;
                RunTimeline::Instance().Set(RunTimeline::Mark::SyncFound);
                syncPosition_ = idx + dev.processed;
                startSyncPeak_ = peak;
                if (settings.useMlsAsSync) {
                    // The sequence sync also skips its own kSyncLength frames: fs 48000, position
                    // 60000 and no pre-send give skip_ 108000 plus kSyncLength.
                    skip_ = fs + kSyncLength + syncPosition_ + pre;
                    endSyncPosition_ = kSyncLength + avgFrames + (b + 10000) + skip_;
                } else {
                    skip_ = fs + syncPosition_ - 1 + pre;
                    // The end sync lies one frame later than in the held-over case above.
                    endSyncPosition_ = (b + 10000) + avgFrames + 100 + skip_ + 1;
                }
            }
        }
    }

    // Each device accumulates once its own frame count reaches skip_.
    if (syncFound_ && dev.received >= skip_ && !dev.done) {
        // An overloaded peak only leaves a message pending; the run goes on.
        if (syncLevel_ >= engine.inputFullScale && !settings.useMlsAsSync)
            SetPendingError("Sync. signal is overloaded.\nReduce the input volume or the output volume of the sync. "
                            "channel");
        const long long from = std::max<long long>(skip_ - dev.processed, 0);
        const int count = static_cast<int>(dev.received - std::max(skip_, dev.processed));
        // Unlike the path without loop-back, finishing waits for the end sync check below.
        if (count > 0 && Accumulate(k, static_cast<int>(from), count) == 5) {
            dev.done = true;
            if (AllDevicesDone())
                RunTimeline::Instance().Set(RunTimeline::Mark::PeriodsRecorded);
        }
    }
    if (engine.engineHalted)
        return false;
    // Once the last device reaches the end sync frame the capture ends: sync mode 4 finishes
    // without a check, other modes finish or abort in CheckEndSync.
    if (lastDevice && syncFound_ && dev.received >= endSyncPosition_ && endSyncPosition_ > 0) {
        if (settings.syncMode == 4) {
            Finish();
            return false;
        }
        CheckEndSync(n, sync);
        dev.processed = dev.received;
        return false;
    }
    dev.processed = dev.received;
    return true;
}
