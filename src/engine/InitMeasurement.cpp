/*
 * Turns the current measurement settings and advanced options into the run state of one
 * measurement. InitMeasurement checks the settings in a fixed order and derives the sequence
 * length, averages, pre-sends, formats, output peaks and sync lengths. It then allocates zeroed
 * averaging, excitation and sync buffers, returning 0 after the message of the first failing
 * check. ConfigureChannelsAndSync and computeSegments are called from InitMeasurement and also
 * from the wrappers below, which apply them to the program-wide run state. The Is... predicates
 * read that same state, much of it written by InitMeasurement, together with the current settings.
 */
#include "engine/InitMeasurement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/CAdvancedOptions.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/GenerateExcitation.h"
#include "engine/MixerSwitching.h"
#include "platform/WaveDevices.h"
#include "platform/PromptService.h"

namespace {

// Caption for errors that have no caption of their own.
const char* const kErrorCaption = "Error message";

// The integer value of a text as the settings hold it (0 when it holds none), saturated to int.
long long integerOf(const CString& text)
{
    // Parses an optional sign and leading digits and ignores any text after them, so "12 dB" gives
    // 12 and text with no number gives 0; values beyond long long saturate there, and the clamp
    // then saturates them to int.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return std::clamp<long long>(v, INT_MIN, INT_MAX);
}

int powerOfTwo(int exponent)
{
    // The exponent is clamped to 0..30 so that the shift stays inside int: a negative exponent
    // gives 1 and 31 or more gives 2^30.
    return 1 << std::clamp(exponent, 0, 30);
}

// 2^ceil(log2(x)) for a length in samples, at least 1.
int nextPowerOfTwo(double x)
{
    // Zero, negative values, values up to 1 and not-a-number all give 1, because the comparison is
    // false for each of them.
    if (!(x > 1.0))
        return 1;
    // x is capped at 2^30 before the logarithm so the exponent cannot exceed 30. Example: 1000
    // gives log2 of about 9.97, a ceiling of 10 and a result of 1024; exactly 1024 stays 1024.
    return powerOfTwo(static_cast<int>(std::ceil(std::log2(std::min(x, 1073741824.0)))));
}

// Returns 0, the failure value of InitMeasurement, so that a check can show its box and fail in a
// single return statement.
int failWith(const char* text, const char* caption)
{
    MessageBoxWithCaption(text, caption, MB_OK | MB_ICONERROR);
    return 0;
}

template <class T>
bool allocate(std::vector<T>& buffer, long long count)
{
    try {
        buffer.assign(static_cast<size_t>(std::max(count, 0LL)), T());
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<T>().swap(buffer);
        return false;
    } catch (const std::length_error&) {
        std::vector<T>().swap(buffer);
        return false;
    }
}

// Fixes the sync order and length, then sets the first recording block length and the six sync
// segment lengths from the sampling rate.
void computeSegments(CMeasurementEngine& engine, const CMeasurementSettings& settings)
{
    engine.syncOrder = CMeasurementEngine::kSyncOrder;
    engine.syncLength = CMeasurementEngine::kSyncLength;
    const float fs = static_cast<float>(GetMeasSamplingRate());
    // b is the sync length when a sequence serves as sync, else half a second plus 5000 samples.
    // At 48000 Hz b is 29000, and the segments become 29000, 48000, 39000, 12000, 100 and 77000.
    const int b = settings.useMlsAsSync ? CMeasurementEngine::kSyncLength : static_cast<int>(fs * 0.5f + 5000.0f);
    // Continuous runs record a whole sequence first. Loop-back sync records b samples, and
    // otherwise the shorter of the sequence and b is recorded.
    if (engine.continuous)
        engine.firstBlockLength = engine.sequenceLength;
    else if (settings.loopbackSync)
        engine.firstBlockLength = b;
    else
        engine.firstBlockLength = std::min(engine.sequenceLength, b);
    const int rate = static_cast<int>(fs);
    engine.syncSegments.lengths = {b, rate, b + 10000, static_cast<int>(fs * 0.25f), 100, b + rate};
    engine.syncSegments.factor = 3.0f;
}

// Rebuilds the format from scratch. Block alignment is whole bytes per sample times channels, so
// 24 bits in stereo gives 6, and the byte rate is that times the rate, 288000 at 48000 Hz.
void setFormat(PcmWaveFormat& format, int fs, int bits, int channels)
{
    format = PcmWaveFormat{};
    format.formatTag = PcmWaveFormat::kPcm;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = static_cast<uint32_t>(fs);
    format.bitsPerSample = static_cast<uint16_t>(bits);
    format.blockAlign = static_cast<uint16_t>(bits / 8 * channels);
    format.avgBytesPerSec = static_cast<uint32_t>(format.blockAlign) * static_cast<uint32_t>(fs);
    format.cbSize = 0;
}

}  // namespace

// Nothing changes when a run is going without force, or when the channel count is outside
// 1..kMaxChannels. More than one channel means two-channel devices for everything, one device per
// pair of channels: 5 channels give 3 devices.
bool ConfigureChannelsAndSync(bool force, CMeasurementEngine& engine)
{
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    if (!force && settings.measurementRunning)
        return false;
    const int c = settings.channelCount;
    if (c < 1 || c > CMeasurementEngine::kMaxChannels)
        return false;
    engine.channelCount = c;
    // Only the mono mode sets a non-zero value below.
    engine.monoModeValue = 0;
    if (c != 1) {
        engine.deviceCount = (c + 1) / 2;
        engine.twoChannelDevices = true;
        engine.stereoRecording = true;
        engine.stereoPlayback = true;
        return true;
    }
    engine.deviceCount = 1;
    switch (settings.oneChannelMode) {
    case 1:   // "Mono In/Stereo Out"
        engine.twoChannelDevices = false;
        engine.stereoRecording = false;
        engine.stereoPlayback = true;
        break;
    case 2:   // "Mono"
        engine.twoChannelDevices = false;
        engine.stereoRecording = false;
        engine.stereoPlayback = false;
        // Reads the recording rate already stored in the run state, so InitMeasurement stores the
        // format before calling this; 48000 Hz gives 96000.
        engine.monoModeValue = 2 * static_cast<int>(engine.recordingFormat.samplesPerSec);
        break;
    default:  // "Stereo": the second input carries the loop-back reference when one is used
        engine.twoChannelDevices = settings.usesLoopbackReference;
        engine.stereoRecording = true;
        engine.stereoPlayback = true;
        break;
    }
    return true;
}

bool UpdateChannelsAndSync()
{
    return ConfigureChannelsAndSync(false, CMeasurementEngine::Instance());
}

void ComputeSyncSegmentLengths()
{
    computeSegments(CMeasurementEngine::Instance(), CMeasurementSettings::Current());
}

double GetSyncSequenceDuration()
{
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    if (!settings.loopbackSync)
        return 0.0;
    // Recomputes the segments first so that the duration follows the current rate. The sum takes
    // the first five segments only: at 48000 Hz that is 128100 samples, about 2.67 s.
    ComputeSyncSegmentLengths();
    const auto& s = CMeasurementEngine::Instance().syncSegments.lengths;
    const double fs = GetMeasSamplingRate();
    // A zero, negative or not-a-number rate gives 0 instead of a division.
    if (!(fs > 0.0))
        return 0.0;
    return (static_cast<double>(s[0]) + s[1] + s[2] + s[3] + s[4]) / fs;
}

void FreeMeasurementBuffers(CMeasurementEngine& engine)
{
    // Swapping each buffer with an empty vector releases its storage instead of only emptying it.
    for (auto& set : engine.averaging)
        for (auto& buffer : set)
            std::vector<double>().swap(buffer);
    std::vector<int>().swap(engine.excitation);
    std::vector<int>().swap(engine.unfilteredExcitation);
    std::vector<int>().swap(engine.syncBuffer);
    std::vector<int>().swap(engine.pulseSyncBuffer);
    std::vector<int>().swap(engine.sequenceSyncBuffer);
    std::vector<int>().swap(engine.endPulseBuffer);
    std::vector<double>().swap(engine.workBuffer1);
    std::vector<double>().swap(engine.workBuffer2);
    engine.list.Clear();
}

bool IsSystemCorrectionUsed()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // Requires correction on, no loop-back reference, a computed impulse response and no level
    // calibration. levelCalibration is read as the caller set it; the other flags come from the
    // last InitMeasurement.
    return engine.systemCorrectionOn && !engine.loopbackReference && engine.impulseResponseComputed &&
           !engine.levelCalibration;
}

bool IsPreFilteringUsed()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // The listen and calibration flags of the run state veto the pre-emphasis even when the
    // settings ask for it.
    return settings.preEmphasisOn && settings.impulseResponseMode && !engine.levelCalibration && !engine.listen;
}

bool IsPostFilteringUsed()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    if (!settings.deEmphasisOn || !settings.impulseResponseMode)
        return false;
    // Skipped for the sweep (signal type 0) when pre-emphasis is also on.
    return !(engine.signalType == 0 && settings.preEmphasisOn);
}

bool IsTbsProSeriesCard()
{
    CString name = CMeasurementSettings::Current().playbackDeviceName;
    // Lowered first so the search for the lower-case text ignores case.
    name.MakeLower();
    return name.Find("tbs pro series") >= 0;
}

// Steps run in the numbered order and stop at the first failing check. Flags the caller sets
// beforehand (levelCalibration, listen, levelTest, continuousTone and the second phase) steer the
// length and averages chosen below.
int InitMeasurement(CWnd* /*owner*/, CMeasurementEngine& engine)
{
    CMeasurementSettings& settings = CMeasurementSettings::Current();
    const CAdvancedOptions& options = CAdvancedOptions::Instance();

    // 1. The external audio interface follows the sound card's input option.
    SetAudioInterfaceMode(CSoundCardSetup::Instance().Values().phantom);

    // 2. Types and derived flags.
    engine.signalType = settings.signalType;
    engine.excitationType = settings.excitationType;
    // The caller must already have set levelCalibration, because a calibration never uses the
    // loop-back reference.
    engine.loopbackReference = settings.usesLoopbackReference && !engine.levelCalibration;
    engine.impulseResponseComputed = settings.impulseResponseComputed;
    engine.deconvolveAtEnd = settings.deconvolveAtEnd;
    engine.systemCorrectionOn = settings.systemCorrection;
    engine.continuous = settings.multiMode || settings.generatorOnlyMode;
    engine.resamplingOn = settings.resamplingOn;
    engine.resamplingFactor = settings.resamplingFactor;
    if (engine.listen) {
        // Listen overrides both types with 7. In impulse response mode this falls to the branches
        // for the other periodic signals: a power-of-two length, averages from the total duration
        // and one pre-send.
        engine.signalType = 7;
        engine.excitationType = 7;
    }
    engine.excitationAmplitude = 1.0;
    const long long sweepPreSends = integerOf(settings.sweepPreSendsText);
    // Pre-sends are discarded only in impulse response mode. They are kept for excitation type 2,
    // and for a sweep whose pre-send text holds 0 or no number.
    engine.discardPreSends = settings.impulseResponseMode && engine.excitationType != 2 &&
                             !(engine.signalType == 0 && sweepPreSends == 0);
    const float rate = static_cast<float>(GetMeasSamplingRate());

    // 3. Sequence length.
    const auto normalLength = [&]() -> long long {
        if (!settings.impulseResponseMode)
            return settings.blockLength;
        if (engine.signalType == 1)
            return (1LL << std::clamp<long long>(integerOf(settings.mlsOrderText), 0, 30)) - 1;
        if (engine.signalType == 0)
            return settings.sweepSequenceLength;
        // Other types round the maximum decay time up to a power of two: 0.5 s at 48000 Hz is
        // 24000 samples, giving 32768.
        return nextPowerOfTwo(settings.maxDecayTime * rate);
    };
    long long n;
    if (engine.levelCalibration) {
        n = 65536;
    } else if (engine.listen && settings.timeWindowLength > 1) {
        n = nextPowerOfTwo(settings.timeWindowLength);
    } else if (engine.SecondPhase() ||
               (engine.levelTest && engine.signalType == 0 && settings.sweepSequenceLength > 65536) ||
               (engine.continuousTone && !engine.levelTest)) {
        // A fixed 16384 samples is used for the second phase, for level tests of sweeps longer
        // than 65536, and for continuous tones outside a level test.
        n = 16384;
    } else {
        if (settings.impulseResponseMode && engine.signalType == 1) {
            // An order outside the tables would otherwise size (or overflow) every buffer before
            // the sequence generator refuses it.
            const long long order = integerOf(settings.mlsOrderText);
            // Only orders 10..24 pass.
            if (order < 10 || order > 24)
                return failWith("Wrong sequence order length", "Error in MLS_ShiftRegCond");
        }
        n = normalLength();
    }
    // Catches a zero or negative block or sweep length, and any length above 2^30, before it
    // becomes an int.
    if (n < 1 || n > (1LL << 30))
        return failWith("Internal error", "InitPeriodAveraging() error");
    engine.sequenceLength = static_cast<int>(n);

    // 4. Averages text and pre-sends.
    CString averagesText;
    if (settings.impulseResponseMode) {
        if (engine.signalType == 1) {
            averagesText = settings.mlsAveragesText;
            engine.preSends = static_cast<double>(integerOf(settings.mlsPreSendsText));
        } else if (engine.signalType == 0) {
            averagesText = settings.sweepAveragesText;
            engine.preSends = static_cast<double>(sweepPreSends);
        } else {
            // The averages fill the total duration with whole periods. Example: 10 s with n 65536
            // at 48000 Hz is 10 / 1.365, about 7.3, which rounds to 7.
            const double periods = std::round(settings.totalDuration / (static_cast<double>(n) / rate));
            // A not-a-number count, as from a zero rate, gives 1; otherwise the count is kept
            // within 1..INT_MAX.
            const double count = std::isnan(periods) ? 1.0 : std::clamp(periods, 1.0, 2147483647.0);
            averagesText.Format("%d", static_cast<int>(count));
            // Noise, file and the other periodic signals: one period brings the system into
            // its steady state before averaging starts.
            engine.preSends = 1.0;
        }
    } else {
        engine.preSends = 0.0;
        if (settings.generatorOnlyMode)
            averagesText = "1000000000";
        else
            averagesText = settings.scopeGeneratorOn ? settings.scopeAveragesText : CString("1");
    }
    // Continuous runs other than generator-only, which means multi mode, use 600000 averages; the
    // 65536 limit below does not apply to them.
    if (engine.continuous && !settings.generatorOnlyMode)
        averagesText = "600000";

    // 5. Averages.
    if (engine.levelCalibration) {
        engine.averages = engine.continuousTone ? 36000 : 1;
        // Calibration, level tests and the second phase run as finite runs of fixed averages even
        // when the settings ask for continuous mode.
        engine.continuous = false;
    } else if (engine.levelTest || engine.SecondPhase()) {
        engine.averages = 36000;
        engine.continuous = false;
    } else {
        const long long averages = integerOf(averagesText);
        // Text holding no number gives 0 and fails here.
        if (averages < 1) {
            MessageBoxWithCaption(CString::Formatted("The number of averaged sequences cannot be less than %d.", 1),
                                  kErrorCaption, MB_OK | MB_ICONERROR);
            return 0;
        }
        // Only generator-only and multi mode may exceed 65536, and integerOf still caps them at
        // INT_MAX.
        if (averages > 65536 && !settings.generatorOnlyMode && !settings.multiMode) {
            MessageBoxWithCaption(CString::Formatted("The number of averaged sequences cannot be greater than %d", 65536),
                                  kErrorCaption, MB_OK | MB_ICONERROR);
            return 0;
        }
        engine.averages = static_cast<int>(averages);
    }

    // 6. Period counter.
    engine.periodCounter = settings.multiMode ? 0 : engine.averages + 1;

    // 7. Pre-sends.
    if (engine.preSends < 0.0)
        return failWith("Number of pre-MLSes must be a positive number\nand should be one or more",
                        "Tavelo Error message");
    // Only a warning; the run continues without pre-sends.
    if (engine.preSends == 0.0 && engine.excitationType == 1 && engine.impulseResponseComputed && !engine.levelTest)
        MessageBoxWithCaption("It is recommended to pre-send data.", "Tavelo warning", MB_OK | MB_ICONWARNING);

    // 8. Total periods.
    engine.totalPeriods = static_cast<int>(
        std::min<double>(static_cast<double>(engine.averages) + std::trunc(engine.preSends), INT_MAX));
    engine.abortText.Empty();
    // Clears what a previous run may have left for the abort message and the retry.
    engine.retry = false;

    // 9. Sampling rate and formats.
    const double fsValue = std::trunc(GetMeasSamplingRate());
    // The rate is truncated to whole Hz; a zero, negative or not-a-number rate stops here.
    if (!(fsValue > 0.0)) {
        AfxMessageBox("The sampling frequency is not correct. Go to 'Measurement->Settings...' and select a valid "
                      "sampling frequency.");
        return 0;
    }
    const int fs = static_cast<int>(std::min(fsValue, 2147483647.0));
    // The one-channel format is stored now because ConfigureChannelsAndSync reads its rate for the
    // mono mode. Step 16 rebuilds it with the final channel count.
    setFormat(engine.recordingFormat, fs, settings.recordingBits, 1);

    // 10. Output channels and per-device state.
    switch (settings.externalStimulus) {
    // Stimulus 1 plays left only, 2 right only, 3 both, 4 both with the right side inverted, and 0
    // or any other value plays neither.
    case 1: engine.leftOutput = true; engine.rightOutput = false; engine.invertRight = false; break;
    case 2: engine.leftOutput = false; engine.rightOutput = true; engine.invertRight = false; break;
    case 3: engine.leftOutput = true; engine.rightOutput = true; engine.invertRight = false; break;
    case 4: engine.leftOutput = true; engine.rightOutput = true; engine.invertRight = true; break;
    // Stimulus 5 inverts whichever outputs were on before and keeps the previous inversion.
    case 5: engine.leftOutput = !engine.leftOutput; engine.rightOutput = !engine.rightOutput; break;
    default: engine.leftOutput = false; engine.rightOutput = false; engine.invertRight = false; break;
    }
    engine.deviceCounters.fill(0);
    engine.buffersPerDevice = 4;
    engine.saveRecording = settings.saveRecording;

    // 11. Channels.
    if (!ConfigureChannelsAndSync(true, engine))
        return failWith("Internal error", "InitPeriodAveraging() error");

    // 12. Playback width and output level.
    const int bits = settings.playbackBits;
    const double level = settings.GetOutputLevel(engine.signalType);
    // Not-a-number also fails here, because the comparison is false for it.
    if (!(level <= 0.0)) {
        AfxMessageBox("The output amplitude dBFS-value must be less than or equal to zero dB.\nSet this in "
                      "'Measurement->Settings...' under the Levels tag");
        return 0;
    }
    // Converts dBFS to a linear factor: -6 dB gives about 0.501.
    const double a = std::pow(10.0, level / 20.0);

    // 13. Output peaks and the sync pulse peak.
    const double pulsePercent = options.GetSyncPulseAmplitude();
    // Eight-bit samples are unsigned around 128. At -6 dB, E is 63, so the peaks are 65 and 191; a
    // sync pulse of 50 % gives 191.
    if (bits == 8) {
        const int E = static_cast<int>(a * 127.0);
        engine.negativePeak = 128 - E;
        engine.positivePeak = 128 + E;
        engine.syncPulsePeak = static_cast<int>(pulsePercent * 0.01 * 127.0 + 128.0);
    } else if (bits == 16 || bits == 24 || bits == 32) {
        // The lowest level allowed is -96 dB at 16 bits and -144 dB at 24 or 32 bits.
        const double lowest = bits == 16 ? -96.0 : -144.0;
        if (level < lowest) {
            AfxMessageBox(CString::Formatted("When using %d bits, the output amplitude must be in the range %d to 0 "
                                             "dBFS.\nThis can be set in Measurement->Settings... under the Levels tag",
                                             bits, static_cast<int>(lowest)));
            return 0;
        }
        // Wider samples are signed, so the peaks are symmetric about zero.
        const double F = CMeasurementEngine::FullScale(bits);
        const int E = static_cast<int>(a * F);
        engine.negativePeak = -E;
        engine.positivePeak = E;
        engine.syncPulsePeak = static_cast<int>(pulsePercent * 0.01 * F);
    } else {
        return failWith("Internal error", "InitPeriodAveraging() error");
    }

    // 14. MLS type: a stored value other than A or B becomes A, on the page too.
    if (settings.mlsType != 0 && settings.mlsType != 1)
        settings.mlsType = 0;
    // The engine takes the corrected value, so an out-of-range stored type runs as type 0.
    engine.mlsType = settings.mlsType;

    // 15. Sync segments and level state.
    computeSegments(engine, settings);
    engine.syncPeriods = 1;
    // Clip counters restart at zero, and maximum levels start at -300 dB so that the first
    // measured level replaces them.
    for (auto& c : engine.clipCounters)
        c.fill(0);
    for (auto& l : engine.maxLevels)
        l.fill(-300.0f);

    // 16. Formats by channel count.
    const int recordingChannels = engine.stereoRecording ? 2 : 1;
    const int playbackChannels = engine.stereoPlayback ? 2 : 1;
    // The first recording block in bytes uses the rebuilt format: 16-bit stereo at 4 bytes times
    // 29000 samples gives 116000.
    engine.modeValue = engine.stereoRecording ? 3 : 1;
    setFormat(engine.recordingFormat, fs, settings.recordingBits, recordingChannels);
    setFormat(engine.playbackFormat, fs, bits, playbackChannels);
    engine.firstBlockBytes = engine.recordingFormat.blockAlign * engine.firstBlockLength;
    engine.inputFullScale = CMeasurementEngine::FullScale(settings.recordingBits);
    // The sync detection threshold is 0.5 % of the input full scale, truncated.
    engine.syncThreshold = static_cast<int>(engine.inputFullScale * 0.005);
    engine.syncMaximum = 0;

    // 17. Diagnosis.
    engine.diagnostic = options.WriteSignalFiles();
    // The block recorder starts with the final recording format, so diagnostic files match what is
    // recorded.
    if (engine.diagnostic)
        engine.blockRecorder.Start(engine.recordingFormat);

    // 18. Averaging buffers.
    const int sets = engine.twoChannelDevices ? 2 : 1;
    // There are two sets with two-channel devices, else one, and each set holds two buffers per
    // device of one sequence length each.
    for (int set = 0; set < sets; ++set)
        for (int d = 0; d < 2 * engine.deviceCount; ++d)
            if (!allocate(engine.averaging[static_cast<size_t>(set)][static_cast<size_t>(d)], n))
                return failWith(engine.twoChannelDevices ? "Could not allocate memory for stereo averaging"
                                                         : "Could not allocate memory for mono averaging",
                                kErrorCaption);

    // 19. Excitation and sync buffers.
    if (!allocate(engine.excitation, n))
        return failWith("Could not allocate memory for output signal", kErrorCaption);
    // The sync buffer is sized by computeSegments' fixed sync length.
    if (!allocate(engine.syncBuffer, engine.syncLength))
        return failWith("Could not allocate memory for SYNC MLS-sequence", kErrorCaption);
    // The lengths are typed in unsigned; beyond the int range they saturate instead of wrapping negative.
    const auto syncLength = [&](CAdvancedOptions::SyncLength which) {
        return static_cast<int>(std::min<unsigned>(options.GetSyncLength(which), INT_MAX));
    };
    engine.prePrePulseLength = syncLength(CAdvancedOptions::kPrePrePulse);
    engine.prePulseLength = syncLength(CAdvancedOptions::kPrePulse);
    engine.postPulseLength = syncLength(CAdvancedOptions::kPostPulse);
    engine.postPostPulseLength = syncLength(CAdvancedOptions::kPostPostPulse);
    engine.endSyncLength = syncLength(CAdvancedOptions::kEndSync);
    engine.syncCounters.fill(0);
    // The four int lengths are summed in long long so their total cannot overflow before the
    // allocation.
    const long long pulseSync = static_cast<long long>(engine.prePrePulseLength) + engine.prePulseLength +
                                engine.postPulseLength + engine.postPostPulseLength;
    if (!allocate(engine.pulseSyncBuffer, pulseSync))
        return failWith("Could not allocate memory for Pulse SYNC recorded data", kErrorCaption);
    if (!allocate(engine.endPulseBuffer, static_cast<long long>(engine.postPulseLength) + engine.prePulseLength + 8192))
        return failWith("Could not allocate memory for End Pulse SYNC recorded data", "Error in Tavelo");
    // With syncPeriods 1 this holds three sync lengths, the post-post pulse, one sequence and
    // 66384 more samples.
    const long long sequenceSync = static_cast<long long>(engine.postPostPulseLength) +
                                   static_cast<long long>(engine.syncPeriods + 2) * engine.syncLength + n + 66384;
    if (!allocate(engine.sequenceSyncBuffer, sequenceSync))
        return failWith("Could not allocate memory for MLS SYNC recorded data", kErrorCaption);

    // 20. Timing list.
    engine.timingList.clear();
    // 1 means ready; every buffer allocated here still holds zeros at this point.
    return 1;
}

int QueryOutputFormat(const PcmWaveFormat& format, int deviceId)
{
    return WaveDevices::QueryFormat(WaveDevices::Direction::Output, deviceId, format);
}

int QueryInputFormat(const PcmWaveFormat& format, int deviceId)
{
    return WaveDevices::QueryFormat(WaveDevices::Direction::Input, deviceId, format);
}
