/*
 * Runs the sync-switch recording. Start resets a small state machine for each device.
 * OnPlaybackDone counts the returned output buffers, and at the layout's counts it switches the
 * recording input and moves open devices into waiting for averaging. OnCaptureBuffer steps each
 * device's state once per recorded block. For device 0 it also calls CaptureSync, which copies the
 * sync channel into the engine's pulse, sequence and end-pulse buffers according to the current
 * output count, checks the sync level and posts the finish. PeriodAveraging adds blocks into the
 * engine's averaging arrays and updates meters and clip counters each time a period is full.
 */
#include "engine/CSyncSwitchRecorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/CEngineHost.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSyncSearchRecorder.h"
#include "engine/CWaveEngine.h"
#include "platform/PromptService.h"

namespace {

// Reads one little-endian signed sample of the given width at p. For example, width 3 with the
// bytes FF FF 7F gives 8388607, and with 00 00 80 it gives 0x800000 - 0x1000000 = -8388608.
int sampleAt(const uint8_t* p, int width)
{
    switch (width) {
    case 2: return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 3: {
        const int v = p[0] | (p[1] << 8) | (p[2] << 16);
        return v >= 0x800000 ? v - 0x1000000 : v;
    }
    default:
        // Any width other than 2 or 3 reads four bytes as an unsigned 32-bit value and converts it
        // to int, so the top byte carries the sign.
        return static_cast<int>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
}

}  // namespace

CSyncSwitchRecorder& CSyncSwitchRecorder::Instance()
{
    static CSyncSwitchRecorder recorder;
    return recorder;
}

void CSyncSwitchRecorder::Start(const Layout& layout, int devices)
{
    layout_ = layout;
    // At least one piece per period, because OnCaptureBuffer takes blocksSeen modulo this value
    // and sets its countdowns in multiples of it.
    layout_.piecesPerPeriod = std::max(layout.piecesPerPeriod, 1);
    for (Device& d : devices_)
        d = Device();
    // Every device is reset first. Only the first devices (capped at kMaxDevices) are then opened,
    // each with kStartSync pending for its next block.
    for (int k = 0; k < devices && k < CMeasurementEngine::kMaxDevices; ++k) {
        devices_[static_cast<size_t>(k)].state = kNextBlock | kStartSync;
        devices_[static_cast<size_t>(k)].open = true;
    }
    completedCount_ = 0;
    startIndex_ = sequenceIndex_ = endIndex_ = 0;
    captureCounter_ = 0;
    finishPosted_ = false;
    message_.Empty();
    // CaptureSync raises the sync maximum over the whole run, so it must start at 0 here.
    CMeasurementEngine::Instance().syncMaximum = 0;
}

void CSyncSwitchRecorder::OnPlaybackDone(bool underrun)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // Once the run is halted, returned buffers are no longer counted.
    if (engine.engineHalted)
        return;
    // The tests below use exact equality, so each action fires once, when the count reaches its
    // layout value. A layout value of 0 never fires, because the count is at least 1 here.
    ++completedCount_;
    if (underrun) {
        CSyncSearchRecorder::Instance().AbortWithGaps();
        return;
    }
    // At switchCount the recording input is switched with true. At endSyncCount it is switched
    // with false, and only when the settings say the mixer is controlled.
    if (completedCount_ == layout_.switchCount)
        CEngineHost::Current().SwitchRecordingInput(true);
    if (completedCount_ == layout_.endSyncCount && settings.mixerControlled)
        CEngineHost::Current().SwitchRecordingInput(false);
    // At ringStartCount every open device that is not idle gets kWaitAverage pending. With its
    // next block, OnCaptureBuffer resets its averaging and it then waits for a period boundary.
    if (completedCount_ == layout_.ringStartCount)
        for (Device& d : devices_)
            if (d.open && d.state != kDoNothing)
                d.state = kNextBlock | kWaitAverage;
}

// Copies samples from index onwards and advances index. Copying stops when target is full, and any
// further samples are dropped without notice.
void CSyncSwitchRecorder::Append(std::vector<int>& target, int& index, const int* samples, int n)
{
    for (int i = 0; i < n && index < static_cast<int>(target.size()); ++i)
        target[static_cast<size_t>(index++)] = samples[i];
}

void CSyncSwitchRecorder::CaptureSync(const CapturedBuffer& buffer)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CEngineHost& host = CEngineHost::Current();
    Device& dev0 = devices_[0];
    // The returned-buffer count at this moment decides which engine buffer this block belongs to.
    const int C = completedCount_;
    const int bits = engine.recordingFormat.bitsPerSample;
    const int align = std::max<int>(engine.recordingFormat.blockAlign, 1);
    const int n = buffer.byteCount / align;
    // The sync channel is the second sample of each frame only for stereo recording with sync on
    // the right input; otherwise it is the first.
    const bool right = engine.stereoRecording && settings.syncInputRight;
    // Only 16- and 24-bit samples are captured; another width leaves a largest magnitude of 0.
    std::vector<int> sync;
    double largest = 0.0;
    if (bits == 16 || bits == 24) {
        const int width = bits / 8;
        sync.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            sync[static_cast<size_t>(i)] =
                sampleAt(buffer.bytes + static_cast<size_t>(i) * align + (right ? width : 0), width);
            // largest is the peak magnitude of the block, compared against the input full scale
            // below.
            largest = std::max(largest, std::fabs(static_cast<double>(sync[static_cast<size_t>(i)])));
        }
    }
    // clip is kept at least 1, so the percentages below never divide by zero.
    const int clip = std::max(engine.inputFullScale, 1);
    // Blocks before the first returned buffer are ignored. After buffers 1 and 2 they fill the
    // start pulse buffer, up to switchCount they fill the sequence buffer, and after that they may
    // fill the end pulse buffer.
    if (C == 0) {
    } else if (C <= 2) {
        Append(engine.pulseSyncBuffer, startIndex_, sync.data(), static_cast<int>(sync.size()));
    } else if (C <= layout_.switchCount) {
        startIndex_ = 0;
        // captureCounter_ rises for each block that arrives while C equals switchCount. So the
        // sequence is captured from all blocks before that count plus the first block at it, and
        // the too-low test below runs on that first block only.
        if (C == layout_.switchCount)
            ++captureCounter_;
        if (captureCounter_ <= 1) {
            Append(engine.sequenceSyncBuffer, sequenceIndex_, sync.data(), static_cast<int>(sync.size()));
            engine.syncMaximum = std::max(engine.syncMaximum, static_cast<int>(largest));
            // The percentage is truncated. For example, a maximum of 16384 against a full scale of
            // 32767 shows 50 %.
            host.SetLevelsItemText(245, CString::Formatted("Max. level of Sync. signal: %d %%",
                                                           static_cast<int>(engine.syncMaximum * 100.0 / clip)));
            // Reaching full scale marks device 0 for abort. The abort itself is posted in
            // OnCaptureBuffer's kAbort case, using message_.
            if (engine.syncMaximum >= clip) {
                message_ = engine.stereoRecording ? "Decrease volume of ch 2.\nSync signal is overloaded."
                                                  : "Decrease volume of ch 1.\nSync signal is overloaded.";
                dev0.state = kAbort;
            }
        }
        if (captureCounter_ == 1 && dev0.state != kAbort) {
            // A maximum that is not above the engine's threshold aborts with the too-low text.
            // Otherwise, in the mode with a switch pause, the user is told to switch now.
            if (engine.syncThreshold >= engine.syncMaximum) {
                const int percent = static_cast<int>(engine.syncMaximum * 100.0 / clip);
                message_ = engine.stereoRecording
                               ? CString::Formatted(
                                     "You have chosen to do a stereo recording.\nChannel 2 must contain a feedback "
                                     "loop\nfrom the output to the input of the sound card.\n\nThe maximum of the "
                                     "MLS sync signal detected is %d %%,\nwhich is too low.\nCheck that the cables "
                                     "are connected properly,\nif they are, increase the volume of ch 2.",
                                     percent)
                               : CString::Formatted(
                                     "You have chosen to do a mono recording.\nChannel 1 must contain a feedback "
                                     "loop\nfrom the output to the input of the sound card.\n\nThe maximum of the "
                                     "MLS sync signal detected is %d %%,\nwhich is too low.\nCheck that the cables "
                                     "are connected properly,\nif they are, increase the volume of ch 1.",
                                     percent);
                dev0.state = kAbort;
            } else if (layout_.switchPause > 0) {
                host.SetLevelsItemText(243, "Switch now");
            }
        }
    } else {
        // With a switch pause, the user is prompted at switchBackCount and no end pulse is
        // captured. Without a pause, blocks from endSyncCount onwards fill the end pulse buffer.
        if (layout_.switchPause > 0) {
            if (C == layout_.switchBackCount)
                host.SetLevelsItemText(243, "Switch Back Now !");
        } else if (C >= layout_.endSyncCount) {
            Append(engine.endPulseBuffer, endIndex_, sync.data(), static_cast<int>(sync.size()));
        }
    }
    // Two returned buffers after endSyncCount the run halts and the finish is posted once. An
    // aborting device 0 gets no finish, so the abort can still be posted.
    if (C == layout_.endSyncCount + 2 && !finishPosted_) {
        finishPosted_ = true;
        if (dev0.state != kAbort) {
            engine.engineHalted = true;
            host.PostRunFinished();
        }
    }
}

bool CSyncSwitchRecorder::OnCaptureBuffer(const CapturedBuffer& buffer)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CEngineHost& host = CEngineHost::Current();
    const int k = buffer.device;
    // Blocks of a halted run, an out-of-range device or a device that was never opened are not
    // given back to the device.
    if (engine.engineHalted || k < 0 || k >= CMeasurementEngine::kMaxDevices || !devices_[static_cast<size_t>(k)].open)
        return false;
    Device& dev = devices_[static_cast<size_t>(k)];
    if (buffer.discontinuity) {
        CSyncSearchRecorder::Instance().AbortWithGaps();
        return false;
    }
    bool boundary = false;
    // Idle devices neither count blocks nor feed the diagnosis file.
    if (dev.state != kDoNothing) {
        ++dev.blocksSeen;
        CWaveEngine::Instance().AppendDiagnosisBlock(buffer.bytes, buffer.byteCount);
        // A boundary is the last block of a period. With 4 pieces per period, blocks 4, 8, 12 and
        // so on are boundaries, and each one lowers periodsLeft.
        boundary = dev.blocksSeen % layout_.piecesPerPeriod == 0;
        if (boundary)
            --dev.periodsLeft;
        // A pending state takes effect now. Entering kWaitAverage also resets the device's
        // averaging first.
        if (dev.state & kNextBlock) {
            dev.state &= ~kNextBlock;
            if (dev.state == kWaitAverage)
                PeriodAveraging(nullptr, k);
        }
    }
    if (engine.blockRecorder.IsRecording())
        engine.blockRecorder.Add(buffer.bytes, buffer.byteCount, static_cast<int>(dev.state & ~kNextBlock));
    // The sync checks run before the switch below, so an abort set by CaptureSync is handled on
    // this same block.
    if (k == 0)
        CaptureSync(buffer);
    // After a halt the block is not given back, unless this device is aborting, so that the abort
    // below still gets posted.
    if (engine.engineHalted && dev.state != kAbort)
        return false;
    switch (dev.state) {
    case kDoNothing:
        return false;
    case kWaitAverage:
        // Averaging starts after a period boundary and runs for averages × pieces blocks. For
        // example, 3 averages with 4 pieces gives a countdown of 12.
        if (boundary) {
            dev.state = kAverage;
            dev.countdown = engine.averages * layout_.piecesPerPeriod;
        }
        break;
    case kAverage:
        // The last block of the countdown sets kWaitStopSync pending but is still averaged below.
        // An averaging error keeps the block from going back to the device.
        if (--dev.countdown == 0) {
            dev.state = kNextBlock | kWaitStopSync;
            dev.countdown = layout_.piecesPerPeriod;
        }
        if (PeriodAveraging(&buffer, k) != 0)
            return false;
        break;
    case kWaitStopSync:
        // One more period passes before kStopSync, which then only counts down.
        if (--dev.countdown == 0) {
            dev.state = kNextBlock | kStopSync;
            dev.countdown = layout_.piecesPerPeriod;
        }
        break;
    case kStopSync:
        --dev.countdown;
        break;
    // The device becomes idle here, so the abort is stored, halted and posted only once.
    case kAbort:
        dev.state = kDoNothing;
        CSyncSearchRecorder::SetPendingError(message_);
        engine.engineHalted = true;
        host.PostRunAborted();
        return false;
    default:
        break;
    }
    return true;
}

int CSyncSwitchRecorder::PeriodAveraging(const CapturedBuffer* buffer, int device)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CEngineHost& host = CEngineHost::Current();
    Device& dev = devices_[static_cast<size_t>(device)];
    // A null buffer starts a new averaging. periodsLeft starts at averages + 1, and
    // OnCaptureBuffer lowers it at each boundary.
    if (!buffer) {
        dev.periodsLeft = engine.averages + 1;
        dev.fill = 0;
        dev.completed = 0;
        return 0;
    }
    const int bits = engine.recordingFormat.bitsPerSample;
    // Blocks of any other width are refused, with a message each time.
    if (bits != 16 && bits != 24 && bits != 32) {
        MessageBoxWithCaption("Only 16, 24 and 32bit recording is supported", "Error in PeriodAveraging()");
        return 1;
    }
    const int align = std::max<int>(engine.recordingFormat.blockAlign, 1);
    const int n = buffer->byteCount / align;
    // L is the period length in frames, and the blocks must tile it exactly. For example, with L =
    // 1024, 256-frame blocks give fill values 0, 256, 512, 768 and then 0 again, while 300-frame
    // blocks reach 900 + 300 > 1024 and abort.
    const int L = engine.sequenceLength;
    if (dev.fill + n > L) {
        // The block does not end on the period: the averages would be shifted, so the run
        // stops as after a gap.
        CSyncSearchRecorder::Instance().AbortWithGaps();
        return 1;
    }
    // Two-channel averaging sums both samples of each frame, which requires stereo input.
    const bool two = engine.twoChannelDevices;
    if (two && !engine.stereoRecording) {
        MessageBoxWithCaption("Wrong type of averaging", "Error in PeriodAveraging()");
        return 1;
    }
    // Each device owns the arrays at index 2 * device of both averaging tables. Arrays shorter
    // than a period make the call fail without a message.
    auto& avg1 = engine.averaging[0][static_cast<size_t>(2 * device)];
    auto& avg2 = engine.averaging[1][static_cast<size_t>(2 * device)];
    if (static_cast<int>(avg1.size()) < L || (two && static_cast<int>(avg2.size()) < L))
        return 1;
    const int width = bits / 8;
    double max1 = 0.0, max2 = 0.0;
    // Each sample is added to the running sum at the same position in the period, so after k
    // periods each element holds k summed samples. max1 and max2 are the peaks of this block.
    for (int i = 0; i < n; ++i) {
        const uint8_t* frame = buffer->bytes + static_cast<size_t>(i) * align;
        const int a = sampleAt(frame, width);
        avg1[static_cast<size_t>(dev.fill + i)] += a;
        max1 = std::max(max1, std::fabs(static_cast<double>(a)));
        if (two) {
            const int b = sampleAt(frame + width, width);
            avg2[static_cast<size_t>(dev.fill + i)] += b;
            max2 = std::max(max2, std::fabs(static_cast<double>(b)));
        }
    }
    // maxPercent holds the highest peak of the run so far, as a percentage of full scale.
    dev.maxPercent[0] = std::max(dev.maxPercent[0], max1 * 100.0 / std::max(engine.inputFullScale, 1));
    dev.maxPercent[1] = std::max(dev.maxPercent[1], max2 * 100.0 / std::max(engine.inputFullScale, 1));
    dev.fill += n;
    // A full period makes fill wrap to 0 and increases completed. Meters, progress and clip notes
    // are updated only at this point.
    if (dev.fill >= L) {
        dev.fill = 0;
        ++dev.completed;
        const double clip = std::max(engine.inputFullScale, 1);
        // Converts a percentage to dB of full scale: 50 % gives 20·log10(0.5) ≈ -6.02 dB, and
        // silence gives -400.
        const auto level = [](double percent) { return percent > 0.0 ? 20.0 * std::log10(percent / 100.0) : -400.0; };
        auto& levels = engine.maxLevels[static_cast<size_t>(device)];
        levels[0] = std::max(levels[0], static_cast<float>(level(dev.maxPercent[0])));
        host.SetMeter(2 * device, dev.completed, level(dev.maxPercent[0]));
        // Integer percent of the averages done, so 3 of 8 gives 37.
        host.SetProgress(engine.averages > 0 ? dev.completed * 100 / engine.averages : 0);
        // Channel 1 counts as clipped when this block's peak reached full scale or the run's peak
        // reached 100 %. Channel 2 counts only by the second test.
        const bool clip1 = max1 >= clip || dev.maxPercent[0] >= 100.0;
        bool clip2 = false;
        // firstClip records the first completed period in which a channel clipped; 0 means it has
        // not clipped yet.
        if (clip1 && dev.firstClip[0] == 0)
            dev.firstClip[0] = dev.completed;
        if (two) {
            levels[1] = std::max(levels[1], static_cast<float>(level(dev.maxPercent[1])));
            host.SetMeter(2 * device + 1, dev.completed, level(dev.maxPercent[1]));
            clip2 = dev.maxPercent[1] >= 100.0;
            if (clip2 && dev.firstClip[1] == 0)
                dev.firstClip[1] = dev.completed;
        }
        auto& clips = engine.clipCounters[static_cast<size_t>(device)];
        clips[0] = dev.firstClip[0];
        clips[1] = dev.firstClip[1];
        // One text reports which channels have clipped, together with the current period count.
        if (clip1 && clip2)
            host.SetLevelsItemText(245, CString::Formatted("Max level reached in ch.1/ch.2, avg.: %d", dev.completed));
        else if (clip1)
            host.SetLevelsItemText(245, CString::Formatted("Max level reached in ch. 1, avg.: %d", dev.completed));
        else if (clip2)
            host.SetLevelsItemText(245, CString::Formatted("Max level reached in ch. 2, avg.: %d", dev.completed));
    }
    return 0;
}
