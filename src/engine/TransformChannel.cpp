/*
 * Turns every channel's averaged period in the measurement engine into a response, then hands the
 * set to the host. TransformChannel checks the engine, builds a ChannelJob of shared values (an
 * optional loop-back reference, rates and the host's FFT engine), and transformChannels runs
 * transformOneChannel and finishChannel for each channel, on worker threads when channels are
 * independent. Afterwards a common start shift is applied, makeRecord builds each CChannelInfo,
 * the responses are scaled to those records, and either finishCalibration takes over or the host
 * receives the channels. Everything reads the engine and settings singletons, which must not
 * change while channels are transformed.
 */
#include "engine/TransformChannel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <new>
#include <numeric>
#include <vector>

#include "core/CChannelInfo.h"
#include "core/NameTables.h"
#include "dsp/BandFilter.h"
#include "dsp/CFFTEngine.h"
#include "engine/CEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/Emphasis.h"
#include "engine/InitMeasurement.h"
#include "engine/MLSSequence.h"
#include "engine/RunTimeline.h"
#include "engine/StartDetection.h"
#include "engine/SweepHarmonics.h"
#include "mlib/Elementwise.h"
#include "mlib/Fourier.h"
#include "mlib/MatrixError.h"
#include "mlib/Ops.h"
#include "mlib/WorkerPool.h"
#include "platform/KeptMessages.h"
#include "platform/PromptService.h"

namespace {

const char* const kNoMemoryResponse = "Could not allocate memory for impulse response.";
const char* const kErrorCaption = "Tavelo Error Message";
const char* const kNoMemoryDeconvolution = "Could not allocate memory for data in performing deconvolutons";

// Returning 0 lets failure paths write return failBox(...) as their own result. A caption selects
// the captioned message box.
int failBox(const CString& text, const char* caption = nullptr)
{
    if (caption)
        MessageBoxWithCaption(text, caption, MB_OK | MB_ICONERROR);
    else
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return 0;
}

// The smallest power of two not below n, capped at 2^30. For example 48000 gives 65536, and n ≤ 1
// gives 1.
int nextPowerOfTwo(int n)
{
    int m = 1;
    while (m < n && m < (1 << 30))
        m <<= 1;
    return m;
}

// Removes the DC offset of a period before it is transformed. An empty vector is left alone.
void subtractMean(std::vector<double>& x)
{
    if (x.empty())
        return;
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    for (double& v : x)
        v -= mean;
}

// Strict > keeps the first of equal peaks. Starting from -1 makes sample 0 the answer for all-zero
// data and for n ≤ 0.
int firstPeakIndex(const float* x, int n)
{
    int p = 0;
    float best = -1.0f;
    for (int i = 0; i < n; ++i)
        if (std::fabs(x[i]) > best) {
            best = std::fabs(x[i]);
            p = i;
        }
    return p;
}

// Produces two-digit hour, minute and second, then a two-digit day, a three-letter English month
// from the table (not the locale) and a four-digit year. localtime_r is the POSIX thread-safe
// conversion.
CString timeText()
{
    char buffer[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d, %02d%s%04d", local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_mday, months[local.tm_mon], local.tm_year + 1900);
    return buffer;
}

// Channel c of C belongs to device c / 2 on side c % 2. Device name and maximum level are looked
// up with those two indices. L is the response length before LimitImpulseResponseLength cuts it.
CChannelInfo makeRecord(int c, int C, int L, double rate)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CChannelInfo r;
    r.SetMagic();
    r.version = 4;
    CChannelInfo::SetText(r.name, settings.measurementTitle.c_str());
    if (c < static_cast<int>(settings.savingDefaultsComments.size()))
        CChannelInfo::SetText(r.comment, settings.savingDefaultsComments[static_cast<size_t>(c)].c_str());
    CChannelInfo::SetText(r.dateTime, timeText().c_str());
    r.channelIndex = c;
    r.channelCount = C;
    r.samplingFrequency = static_cast<float>(rate);
    r.length = LimitImpulseResponseLength(L, false);
    r.loopBack = settings.loopbackSync;
    r.mixerControlled = settings.mixerControlled;
    const int d = c / 2;
    CChannelInfo::SetText(r.inputDevice, settings.recordingDeviceNames[static_cast<size_t>(d)].c_str());
    r.maxRecordingLevel = engine.maxLevels[static_cast<size_t>(d)][static_cast<size_t>(c % 2)];
    r.inputBits = engine.recordingFormat.bitsPerSample;
    // Only channels 0 and 1 have mixer input volumes; later channels record -1.
    r.mixerInputVolume = c == 0 ? settings.inputVolume1 : c == 1 ? settings.inputVolume2 : -1;
    r.mixerInputCalibrated = settings.mixerInputCalibrated;
    // Channel 1's gain is computed from its own input volume. Every other channel takes the
    // calibrated input gain.
    r.mixerInputGain = static_cast<float>(c == 1 ? settings.CalibratedMixerGain(false, settings.inputVolume2)
                                                 : settings.calibratedMixerInputGain);
    r.inputCalibrated = settings.inputCalibrationOn;
    // Entry 0 of levelParams describes the output, and inputs start at entry 1. Channels beyond 23
    // all use entry 24.
    const CInputLevelParams& in = settings.levelParams[static_cast<size_t>(std::min(c + 1, 24))];
    CChannelInfo::SetText(r.inputUnit, in.GetQuantityName().Left(11).c_str());
    r.inputConversion = static_cast<float>(in.GetConversionDb());
    CChannelInfo::SetText(r.outputDevice, settings.playbackDeviceName.c_str());
    r.outputBits = engine.playbackFormat.bitsPerSample;
    r.mixerOutputMasterVolume = settings.outputMasterVolume;
    r.mixerOutputVolume = settings.outputVolume;
    r.mixerOutputCalibrated = settings.mixerOutputCalibrated;
    r.mixerOutputGain = static_cast<float>(settings.calibratedMixerOutputGain);
    r.outputCalibrated = settings.outputCalibrationOn;
    CChannelInfo::SetText(r.outputUnit, settings.levelParams[0].GetQuantityName().Left(11).c_str());
    r.outputConversion = static_cast<float>(GetCalibratedOutputLevel(engine.excitationType, 0));
    r.speedOfSound = settings.speedOfSound;
    // A signal type outside the short-name table is recorded as "Listen".
    const char* mode = engine.signalType >= 0 && engine.signalType < kExcitationShortNameCount
                           ? ExcitationShortNames[engine.signalType]
                           : "Listen";
    CChannelInfo::SetText(r.measurementMode, mode);
    r.systemCorrection = IsSystemCorrectionUsed();
    r.preEmphasis = settings.preEmphasisOn;
    r.deEmphasis = settings.deEmphasisOn;
    CChannelInfo::SetText(r.emphasisText, settings.emphasisName.Left(255).c_str());
    r.sequenceOrder = engine.sequenceLength;
    // Multi mode records a single average whatever the engine counted.
    r.averages = settings.multiMode ? 1 : engine.averages;
    // Only the whole part of a fractional pre-send count is stored.
    r.preSends = static_cast<int32_t>(std::trunc(engine.preSends));
    CChannelInfo::SetText(r.mlsType, settings.mlsType == 1 ? "B" : "A");
    r.impulseResponse = settings.impulseResponseComputed;
    // One field carries two meanings: limitResponseLength in impulse-response mode,
    // scopeInputTransient otherwise.
    r.externalLevelFlag = settings.impulseResponseMode ? settings.limitResponseLength : settings.scopeInputTransient;
    r.multipleSweeps = engine.resamplingOn && engine.resamplingFactor > 1;
    r.sweepDuration = settings.sweepDuration;
    r.sweepStart = settings.startFrequency;
    r.sweepEnd = settings.endFrequency;
    r.highPassNoiseFilter = settings.highPassNoiseFilter;
    return r;
}

// Hands a level-calibration recording to the calibration dialog. Always 1: the run ends here.
int finishCalibration(std::vector<std::vector<float>>& responses, std::vector<CChannelInfo>& records, int C)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CEngineHost& host = CEngineHost::Current();
    // Without input-chain calibration, channel 0 is measured.
    const int channel = settings.calibratesInputChain ? host.GetCalibrationChannel() : 0;
    if (channel < 0 || channel >= C) {
        AfxMessageBox("Internal error. Channel to be calibrated is larger than number of channels.");
        host.CancelMeasurement();
        return 1;
    }
    const double level = records[static_cast<size_t>(channel)].maxRecordingLevel;
    bool redo = false;
    // A level of 0 dBFS or more must be redone. A level below -30 dBFS lets the user accept or
    // redo it. Levels in between pass without a message.
    if (level >= 0.0) {
        AfxMessageBox(
            "Error. The calibration level is too high, it must be reduced. If Tavelo overrides the Windows sound "
            "card mixer and you have set the gain steps, this can be done by decreasing the input or output volume "
            "of the level sliders. \n\nIf you are using the sound card as calibration source, try to decrease the "
            "sound card dBFS-amplitude (0 is maximum) found under point 1. in the calibration dialog box'. \n\nAfter "
            "setting new levels, try to redo the calibration.");
        redo = true;
    } else if (level < -30.0) {
        const int answer = AfxMessageBox(
            CString::Formatted(
                "Warning! The recorded level during calibration was low, %3.1f dBFS. This may be because\n\n1. Your "
                "equipment is not properly connected. To check this, click 'Test Levels' and connect and disconnect "
                "your calibration equipment while you check the input level.\n\n2. The level is too low and should "
                "be increased. Find the volume slider of your 'Volume and Input Levels' window and increase the "
                "volume. If you cannot find this slider, try increasing the level from your calibrator if you are "
                "using an external source. If you are using the sound card output as calibration source, try to "
                "increase the sound card dBFS-amplitude (0 is maximum) found under point '1.' in the Calibration "
                "dialog box.\n\nClick 'OK' to finish the calibration using this low level or click 'Cancel' to redo "
                "the calibration.\n\n",
                level),
            MB_OKCANCEL);
        redo = answer == IDCANCEL;
    }
    if (!redo) {
        // Channel c's averaged sum lives at [c % 2][2 · (c / 2)], the same layout
        // transformOneChannel reads.
        const std::vector<double>& avg =
            engine.averaging[static_cast<size_t>(channel % 2)][static_cast<size_t>(2 * (channel / 2))];
        // The calibration measures in full-scale units (a full-scale sine has peak 1) at any bit
        // depth: the averaged sum divided by the averages and the recording's full scale, with no
        // calibration or mixer factor, which the calibration is about to find.
        const int bits = engine.recordingFormat.bitsPerSample;
        const double fullScale = bits == 24 ? 8388607.0 : bits == 32 ? 2147483647.0 : 32767.0;
        const double averages = engine.continuous ? 1.0 : std::max(engine.averages, 1);
        // Example: a 16-bit sine peaking at 32767, summed over 8 averages, peaks at 262136, and
        // 262136 / (8 × 32767) = 1.
        const double scale = 1.0 / (averages * fullScale);
        std::vector<double> samples(avg.size());
        for (size_t i = 0; i < avg.size(); ++i)
            samples[i] = avg[i] * scale;
        host.OnCalibrationMeasured(samples, channel, settings.calibratedMixerInputGain,
                                   settings.calibratedMixerOutputGain);
    }
    // The responses are dropped and the measurement cancelled in every case. A redo request
    // reaches the host first.
    responses.clear();
    if (redo)
        host.RedoCalibration();
    host.CancelMeasurement();
    return 1;
}

// What every channel's transform of one run shares (read only while channels are transformed).
struct ChannelJob {
    CWnd* owner;
    int n, m2;
    bool resampling;
    double rate, fullRate;
    bool fftDeconvolution, ownDetection;
    const std::vector<double>& reference;
    CFFTEngine& fft;   // the host's, safe to use from several threads
};

// How a channel's transform ends: go on, or end the whole transform with 0 (after its messages).
enum class ChannelEnd { Next, Stop };

// Whether the channel's de-emphasis applies (the same for every channel of a run).
bool deEmphasisApplies(const ChannelJob& job)
{
    // De-emphasis applies whenever post-filtering is used, except for signal type 0 without FFT
    // deconvolution.
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    return IsPostFilteringUsed() && !(engine.signalType == 0 && !job.fftDeconvolution);
}

// Steps 1 to 3 of channel c: the averaged period becomes the channel's response in out. len is
// set to the deconvolved length when the channel was deconvolved by FFT (it stays otherwise).
// With withEnd, steps 5 (de-emphasis) and 6 (start detection) follow; else finishChannel does
// them. firstChannel keeps channel 1's deconvolved response for the subtraction of channel 1
// from the later channels: taken before the low-frequency filter, since the difference is
// filtered like every response (a filtered channel 1 would leave their difference unfiltered).
ChannelEnd transformOneChannel(const ChannelJob& job, int c, std::vector<float>& out, int& len,
                               std::vector<double>& firstChannel)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CFFTEngine& fft = job.fft;
    const int n = job.n, m2 = job.m2, C = engine.channelCount;
    // A period of another length than n means the channel's buffers were not filled for this run,
    // so the transform stops.
    const auto& avg = engine.averaging[static_cast<size_t>(c % 2)][static_cast<size_t>(2 * (c / 2))];
    if (static_cast<int>(avg.size()) != n) {
        failBox(CString::Formatted("Data channel not found :Ch:%d, nChannel:%d, nLeftRight:%d\n", c, C, c % 2));
        return ChannelEnd::Stop;
    }
    // A level calibration keeps the raw averaged sum. Scaling and finishCalibration happen later.
    out.assign(avg.begin(), avg.end());
    if (engine.levelCalibration)
        return ChannelEnd::Next;
    if (engine.signalType == 1 && engine.impulseResponseComputed) {
        std::vector<double> x(avg);
        subtractMean(x);
        out.assign(x.begin(), x.end());
        // The transform order is the ceiling of log2 n, for example 16 for n = 65535. A failed
        // MLS_fht only shows a message and leaves out as it was.
        const int order = static_cast<int>(std::ceil(std::log2(static_cast<double>(n))));
        if (!MLS_fht(job.owner, out.data(), order, engine.mainTaps.taps.data(), engine.mainTaps.count))
            MessageBoxWithCaption(CString::Formatted("Could not generate impulse response in channel %d", c),
                                  "Error in TransformChannel()", MB_OK | MB_ICONERROR);
        if (IsSystemCorrectionUsed()) {
            std::vector<double> corr(static_cast<size_t>(m2));
            // The correction response has m2 samples at the whole part of the recording rate.
            if (!ReadSystemCorrectionResponse(corr.data(), m2, static_cast<int>(std::trunc(job.fullRate)), c, 0))
                return ChannelEnd::Stop;
            std::vector<double> y(static_cast<size_t>(m2));
            // The response is padded to m2 by repeating its last sample. Only the first n samples
            // of the result replace out.
            for (int i = 0; i < m2; ++i)
                y[static_cast<size_t>(i)] = out[static_cast<size_t>(std::min(i, n - 1))];
            std::vector<double> h(static_cast<size_t>(m2));
            if (fft.Deconvolve(corr.data(), y.data(), h.data(), m2) != 1) {
                failBox(kNoMemoryDeconvolution);
                return ChannelEnd::Stop;
            }
            for (int i = 0; i < n; ++i)
                out[static_cast<size_t>(i)] = static_cast<float>(h[static_cast<size_t>(i)]);
        }
    } else if (job.fftDeconvolution) {
        std::vector<double> x(avg);
        subtractMean(x);
        if (job.resampling && !ResampleWithPrePad(x, engine.resamplingFactor))
            return ChannelEnd::Stop;
        // Resampling can change the period's length, so every later length check uses xlen, not n.
        const int xlen = static_cast<int>(x.size());
        std::vector<double> h;
        if (engine.deconvolveAtEnd) {
            h.assign(x.size(), 0.0);
            if (engine.loopbackReference) {
                // The reference must have been resampled the same way. TransformChannel does that
                // whenever resampling and deconvolution at the end are both on.
                if (static_cast<int>(job.reference.size()) != xlen ||
                    fft.Deconvolve(job.reference.data(), x.data(), h.data(), xlen) != 1) {
                    failBox(kNoMemoryDeconvolution);
                    return ChannelEnd::Stop;
                }
            } else {
                const CExcitationSpectra& spectra = CExcitationSpectra::Instance();
                const double* spectrum = spectra.GetSpectrum(c);
                if (!spectrum || spectra.GetSpectrumLength(c) != xlen) {
                    failBox("The excitation spectrum needed for the deconvolution is missing or "
                            "does not match the recorded data.");
                    return ChannelEnd::Stop;
                }
                // Division by the excitation spectrum in the half-complex layout: forward
                // transform, divide in place, inverse transform into h.
                std::vector<double> work(x.size());
                fft.RealFFTForward(x.data(), xlen, work.data());
                CFFTEngine::HalfComplexDivide(work.data(), spectrum, work.data(), xlen);
                fft.RealFFTInverse(h.data(), xlen, work.data());
            }
            // An exponential sweep rising from low to high puts the harmonics before the linear
            // response, apart from it: they go before anything is filtered or subtracted, so
            // that no filter spreads them back into the response.
            if (engine.signalType == 0 && settings.removeHarmonics && settings.sweepSpeed != 0 &&
                !settings.sweepInvert)
                RemoveSweepHarmonics(h.data(), xlen, job.rate, settings.sweepDuration, settings.startFrequency,
                                     settings.endFrequency, settings.maxDecayTime);
            if (settings.subtractChannel1 && c == 0) {
                // Channel 1 is kept after harmonic removal but before the high-pass, as the
                // function comment requires.
                firstChannel = h;
            } else if (settings.subtractChannel1 && c >= 1) {
                mlib::M<double> K;
                // Later channels are convolved with the correction kernel at length m2. Then
                // channel 1's kept response is subtracted, with missing samples counted as 0,
                // before dividing by 0.015. hc is indexed from 1.
                if (!CExcitationSpectra::Instance().DeconvolveWithCorrection(K, m2, 2, 2))
                    return ChannelEnd::Stop;
                const mlib::M<double> H = mlib::fft(mlib::M<double>::fromCol(h), mlib::M<double>(m2));
                const mlib::M<double> hc = mlib::real(mlib::ifft(mlib::times(H, K)));
                const std::vector<double>& r0 = firstChannel;
                for (int i = 0; i < xlen; ++i)
                    h[static_cast<size_t>(i)] =
                        (hc(i + 1) - (i < static_cast<int>(r0.size()) ? r0[static_cast<size_t>(i)] : 0.0)) / 0.015;
            }
        } else {
            // Without deconvolution at the end, the mean-free (and possibly resampled) recording
            // is the response.
            h = std::move(x);
        }
        if (engine.signalType == 0 && settings.highPassNoiseFilter) {
            mlib::M<double> a, hOut, err;
            const mlib::M<double> b =
                FilterBSLPHP(mlib::M<double>(), job.rate, settings.startFrequency, 1, 6, 3, 0, 0, a, hOut, err);
            mlib::M<double> hm = mlib::M<double>::fromCol(h);
            ZeroPhaseFilter(b, a, hm, false);
            h = hm.reVec();
        }
        out.assign(h.begin(), h.end());
        // The deconvolved length replaces n as the response length L in transformChannels.
        len = xlen;
    }
    return ChannelEnd::Next;
}

// Steps 5 and 6 of channel c: de-emphasis, then the channel's own start detection into start.
ChannelEnd finishChannel(const ChannelJob& job, std::vector<float>& out, int& start)
{
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // 5. De-emphasis.
    if (deEmphasisApplies(job)) {
        mlib::M<double> A, B;
        // Without an emphasis filter, the response stays as it is.
        if (GetEmphasisFilter(A, B)) {
            mlib::M<double> x(static_cast<int>(out.size()), 1);
            for (size_t i = 0; i < out.size(); ++i)
                x.reVec()[i] = out[i];
            // The filter runs over the response padded at both ends. 1000 is passed as the padding
            // length.
            const mlib::M<double> y = FilterPrePostPad(A, B, x, 1000);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<float>(y.reVec()[i]);
        }
    }
    // 6. Start detection of this channel.
    if (job.ownDetection) {
        const int len = static_cast<int>(out.size());
        // Detection works on a copy: out keeps its position and only start is recorded.
        std::vector<float> copy(out);
        const int p = firstPeakIndex(copy.data(), len);
        if (!MovVectorLeft(copy.data(), len, p)) {
            failBox("Repositioning to first sample failed");
            return ChannelEnd::Stop;
        }
        int s = 0;
        if (!DetectStartAndShift(copy.data(), len, s, settings.startThresholdDb)) {
            failBox("Impulse move failed");
            return ChannelEnd::Stop;
        }
        // The copy was rotated left by p and DetectStartAndShift moved s samples to the front, so
        // the start in out is p - s, wrapped. For example, len 1000, p 300 and s 40 give 260,
        // while p 10 and s 40 give 970.
        start = p - s;
        if (start < 0)
            start += len;
    }
    return ChannelEnd::Next;
}

// Threads for the channels besides the calling thread: at most the cores and the channels in
// all, and only as many channels in flight as their working copies (the double-precision period,
// its spectrum and result, about four per channel) fit into 256 MB or the recordings' own size,
// whichever is more. A channel that needs the first channel's result or the host's files keeps
// the run on the calling thread.
std::atomic<int> g_maxChannelThreads{0};

// Returns the extra threads besides the calling thread. 0 keeps everything on the caller.
int channelThreads(const ChannelJob& job, int C)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    if (C < 2 || engine.levelCalibration)
        return 0;
    // This path reads system correction files from the host, so the channels stay on the calling
    // thread.
    if (engine.signalType == 1 && engine.impulseResponseComputed && IsSystemCorrectionUsed())
        return 0;
    // Subtracting channel 1 needs channel 1's result first, so the channels run in order.
    if (engine.signalType != 1 && job.fftDeconvolution && engine.deconvolveAtEnd && settings.subtractChannel1)
        return 0;
    // Bytes per channel: four double arrays of the larger of n and m2. For n = 65536 that is 2
    // MiB. recordings is the size of all periods as doubles.
    const double perChannel = 4.0 * 8.0 * static_cast<double>(std::max(job.n, job.m2));
    const double recordings = 8.0 * static_cast<double>(job.n) * static_cast<double>(C);
    // threadsFor counts the calling thread, which the - 1 removes.
    return mlib::WorkerPool::threadsFor(C, perChannel, recordings, g_maxChannelThreads.load()) - 1;
}

// Steps 1 to 6 of every channel. The channels run on a few threads when they are independent:
// each worker transforms whole channels with buffers of its own and keeps its messages; the
// calling thread takes the channels in order, shows their messages, de-emphasises (when it
// applies: its filter may come from the program's dialogs or files) and detects their starts,
// so that messages and the first failure come as they came channel by channel. A channel a
// worker could not finish (an error) is transformed again here, where its error is reported.
bool transformChannels(const ChannelJob& job, std::vector<std::vector<float>>& responses, std::vector<int>& starts,
                       int& L)
{
    const int C = static_cast<int>(responses.size());
    // When de-emphasis applies, finishChannel runs on the calling thread for every channel.
    // Otherwise the workers do it.
    const bool endOnWorker = !deEmphasisApplies(job);
    struct Slot {
        ChannelEnd end = ChannelEnd::Next;
        // -1 means the channel set no deconvolved length, so L keeps its value.
        int len = -1;
        int start = 0;
        std::vector<MessageBoxRequest> messages;
    };
    std::vector<Slot> slots(static_cast<size_t>(C));
    // Written by channel 1 and read by the later ones only when they run in order on this thread.
    std::vector<double> firstChannel;
    // firstChannel is touched by several channels only when channelThreads returned 0, so those
    // channels then run one after another here.
    auto run = [&](int c) {
        Slot& slot = slots[static_cast<size_t>(c)];
        std::vector<float>& out = responses[static_cast<size_t>(c)];
        slot.end = transformOneChannel(job, c, out, slot.len, firstChannel);
        if (slot.end == ChannelEnd::Next && endOnWorker)
            slot.end = finishChannel(job, out, slot.start);
    };
    mlib::WorkerPool pool(C, channelThreads(job, C), [&](int c, int) {
        // The calling thread shows the channel's messages when it takes the channel, in channel
        // order; every box of the channel transform has one button, so none waits for an answer.
        KeptMessages messages;
        run(c);
        slots[static_cast<size_t>(c)].messages = std::move(messages.kept);
    });
    for (int c = 0; c < C; ++c) {
        Slot& slot = slots[static_cast<size_t>(c)];
        // take(c) succeeds when a worker completed channel c. Otherwise the slot is cleared and
        // the channel is run here from scratch.
        if (pool.take(c)) {
            for (const MessageBoxRequest& m : slot.messages)
                PromptService::current().messageBox(m);
        } else {
            slot = Slot();
            run(c);
        }
        // L ends up as the last channel's deconvolved length.
        if (slot.len >= 0)
            L = slot.len;
        if (slot.end == ChannelEnd::Next && !endOnWorker)
            slot.end = finishChannel(job, responses[static_cast<size_t>(c)], slot.start);
        // The first stopping channel ends the whole transform. Channels after it are never
        // finished or reported.
        if (slot.end == ChannelEnd::Stop)
            return false;
        starts[static_cast<size_t>(c)] = slot.start;
    }
    return true;
}

}  // namespace

void SetTransformChannelThreads(int threads)
{
    // Negative counts become 0. The value is the cap handed to WorkerPool::threadsFor.
    g_maxChannelThreads = std::max(0, threads);
}

double ResponseSamplingRate()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const double fs = engine.recordingFormat.samplesPerSec;
    // Example: 192000 Hz resampled by 4 gives 48000 Hz. The result is rounded to whole hertz.
    if (engine.resamplingOn && engine.resamplingFactor > 1)
        return std::round(fs / engine.resamplingFactor);
    return fs;
}

int LimitImpulseResponseLength(int length, bool force)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // Only sweep impulse responses are limited. force applies the limit even when the setting is
    // off.
    if (engine.signalType == 0 && engine.impulseResponseComputed && (settings.limitResponseLength || force)) {
        // Example: 48000 Hz and 1.5 s give 72000, so 131072 samples become 72000 while 65536 stay
        // 65536.
        const double limit = std::trunc(ResponseSamplingRate() * settings.limitResponseSeconds);
        // A limit under one sample (or no number) would leave an empty measurement: it does not limit.
        if (std::isfinite(limit) && limit >= 1.0 && limit < length)
            return static_cast<int>(limit);
    }
    return length;
}

double GetCalibratedOutputLevel(int type, int option)
{
    (void)option;
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    const double level = settings.GetOutputLevel(type);
    double db;
    switch (type) {
    // Each excitation type adds its own fixed dB offset to or replaces the set output level.
    // Unknown types start from 0.
    case 0: case 1: case 4: case 5: db = level + 3.0103; break;
    case 2: db = 0.0; break;
    case 3: db = 3.0103; break;
    case 6: db = level; break;
    default: db = 0.0; break;
    }
    const CInputLevelParams& out = settings.levelParams[0];
    // The output chain adds either one combined conversion or its parts, each only where used. For
    // example, a transducer sensitivity of 50 adds 20·log10(0.05), about -26.02 dB.
    if (out.combinedCalibration)
        db += out.totalConversion;
    else
        db += out.preampGain * (out.preAmpUsed ? 1.0 : 0.0) +
              20.0 * std::log10(out.transducerSensitivity * 0.001) * (out.useTransducer ? 1.0 : 0.0) +
              out.soundCardLevel;
    return db;
}

// Returns the start p - s in the unrotated data, found as in finishChannel, but never below 1. The
// codes are -1 for no memory, -2 for a failed rotation (including empty or negative counts) and -3
// for failed detection. peak is optional.
int ShiftImpulseToPeak(const double* x, int count, int* peak)
{
    std::vector<float> copy;
    try {
        copy.assign(x, x + std::max(count, 0));
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Could not allocate memory for temporary impulse response.");
        return -1;
    }
    const int p = firstPeakIndex(copy.data(), count);
    if (!MovVectorLeft(copy.data(), count, p))
        return -2;
    int s = 0;
    if (!DetectStartAndShift(copy.data(), count, s, CMeasurementSettings::Current().startThresholdDb))
        return -3;
    if (peak)
        *peak = p;
    return std::max(p - s, 1);
}

int TransformChannel(CWnd* owner, int shift)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CEngineHost& host = CEngineHost::Current();
    CFFTEngine& fft = host.FFT();
    const int n = engine.sequenceLength;
    const int C = engine.channelCount;
    // Returns 0 after the message, the same result as every other failure.
    if (n < 1 || C < 1 || C > CMeasurementEngine::kMaxChannels)
        return failBox("Internal error. The measurement structure was not obtained.");
    const int m2 = nextPowerOfTwo(n);
    const bool resampling = engine.resamplingOn && engine.resamplingFactor > 1;
    const double rate = ResponseSamplingRate();
    const double fullRate = engine.recordingFormat.samplesPerSec;

    try {
        // 1. The loop-back reference: the right side of the last device.
        std::vector<double> reference;
        if (engine.loopbackReference) {
            // The loop-back reference is the averaged right side of the last device. Its mean is
            // removed like every channel's.
            const auto& ref = engine.averaging[1][static_cast<size_t>(2 * (engine.deviceCount - 1))];
            if (static_cast<int>(ref.size()) != n)
                return failBox(kNoMemoryResponse, kErrorCaption);
            reference = ref;
            subtractMean(reference);
            // Resampled under the same condition as the channels, so lengths agree in the
            // loop-back deconvolution.
            if (resampling && engine.deconvolveAtEnd && !ResampleWithPrePad(reference, engine.resamplingFactor))
                return 0;
        }
        const bool fftDeconvolution =
            !engine.levelCalibration && engine.impulseResponseComputed && engine.signalType != 1;
        // Starts are detected only for impulse responses without a loop-back reference. Each
        // channel detects its own start unless loop-back sync or a synchronised card supplies the
        // caller's shift.
        const bool detection = !engine.levelCalibration && engine.impulseResponseComputed && !engine.loopbackReference;
        const bool ownDetection = detection && !settings.loopbackSync && !settings.synchronisedCard;

        std::vector<std::vector<float>> responses(static_cast<size_t>(C));
        std::vector<int> starts(static_cast<size_t>(C), 0);
        int L = n;
        const ChannelJob job{owner, n, m2, resampling, rate, fullRate, fftDeconvolution, ownDetection, reference, fft};
        if (!transformChannels(job, responses, starts, L))
            return 0;

        // 4. The common shift.
        if (!engine.levelCalibration) {
            int common = 0;
            if (!detection) {
                common = 0;
            } else if (ownDetection) {
                // If the starts spread over more than half the response, the latest is taken,
                // otherwise the earliest. For example, L 1000 with starts 10 and 900 gives 900,
                // while starts 10 and 40 give 10.
                const auto [lo, hi] = std::minmax_element(starts.begin(), starts.end());
                common = (*hi - *lo > L / 2) ? *hi : *lo;
            } else {
                common = shift;
            }
            // A synchronised card in sync mode 0 is never shifted. Otherwise every response
            // rotates left by the same amount.
            if (common != 0 && (!settings.synchronisedCard || settings.syncMode != 0))
                for (auto& r : responses)
                    if (!MovVectorLeft(r.data(), static_cast<int>(r.size()), common))
                        return failBox("Actual moving failed");
        }

        // 5. Records.
        std::vector<CChannelInfo> records;
        records.reserve(static_cast<size_t>(C));
        // Records take each response's own size, so a deconvolved length differing from n is
        // recorded as such.
        for (int c = 0; c < C; ++c)
            records.push_back(makeRecord(c, C, static_cast<int>(responses[static_cast<size_t>(c)].size()), rate));

        // 6. Scaling to the record's calibration.
        if (!engine.loopbackReference) {
            // The divisor undoes the averaging sum (1 for continuous runs) and the recording's
            // sample units. GetLevelOffset then sets the channel's calibration.
            const double D = (engine.continuous ? 1.0 : std::max(engine.averages, 1)) *
                             CMeasurementEngine::UnitsPer16BitUnit(engine.recordingFormat.bitsPerSample);
            for (int c = 0; c < C; ++c) {
                const double factor = records[static_cast<size_t>(c)].GetLevelOffset(false) / D;
                for (float& v : responses[static_cast<size_t>(c)])
                    v = static_cast<float>(v * factor);
            }
        }

        // A level calibration ends here with 1 and never reaches the host.
        if (engine.levelCalibration)
            return finishCalibration(responses, records, C);

        // 8. Hand-over.
        std::vector<const float*> pointers;
        for (int c = 0; c < C; ++c) {
            auto& r = responses[static_cast<size_t>(c)];
            // Each response is cut to its record's limited length. The pointers stay valid because
            // responses lives until the host has taken them.
            r.resize(static_cast<size_t>(records[static_cast<size_t>(c)].length));
            pointers.push_back(r.data());
        }
        RunTimeline::Instance().Set(RunTimeline::Mark::ResponsesReady);
        if (!host.SetMeasurementChannels(C, pointers.data(), records.data()))
            return failBox("Internal error. The measurement structure was not obtained.");
        RunTimeline::Instance().Set(RunTimeline::Mark::HandedOver);
    } catch (const std::bad_alloc&) {
        return failBox(kNoMemoryResponse, kErrorCaption);
    } catch (const mlib::MatrixError& e) {
        return failBox(e.what());
    }

    // 9. Views, or the end of the run.
    if (engine.continuous || engine.averages >= engine.periodCounter) {
        host.UpdateViews(2);
        host.UpdateViews(13);
    } else {
        host.OnMeasurementFinished();
        host.ShowWaitCursor(false);
    }
    return 1;
}
