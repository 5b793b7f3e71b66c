#pragma once
// The run state: everything the engine needs for one run (sequence length and periods, device
// formats, excitation, sync and averaging buffers, run modes and derived flags). One
// program-wide record from static construction to exit; InitMeasurement fills it before each
// run and FreeMeasurementBuffers releases its buffers afterwards. GUI thread only.
#include <array>
#include <deque>
#include <vector>

#include "engine/CBlockRecorder.h"
#include "engine/CTokenList.h"
#include "platform/PcmWaveFormat.h"
#include "platform/CString.h"

class CMeasurementEngine {
public:
    static constexpr int kMaxDevices = 12;       // input devices (channel pairs)
    static constexpr int kMaxChannels = 24;
    static constexpr int kTapTableSize = 31;
    static constexpr int kSyncOrder = 14;
    static constexpr int kSyncLength = 16384;

    // A feedback tap set of the shift register: the first `count` entries are the tap
    // positions (register stages from 1), the rest 0.
    struct TapSet {
        std::array<int, kTapTableSize> taps{};
        int count = 0;
    };

    // The sync segment lengths (samples, with b the sync block length): b, fs, b + 10000,
    // fs / 4, 100, b + fs, and the factor 3.
    struct SyncSegments {
        std::array<int, 6> lengths{};
        float factor = 0.0f;
    };

    static CMeasurementEngine& Instance();

    CMeasurementEngine() = default;
    CMeasurementEngine(const CMeasurementEngine&) = delete;
    CMeasurementEngine& operator=(const CMeasurementEngine&) = delete;
    CMeasurementEngine(CMeasurementEngine&&) = default;
    CMeasurementEngine& operator=(CMeasurementEngine&&) = default;

    // Back to the state of static construction (buffers released, run modes cleared).
    void Reset() { *this = CMeasurementEngine(); }

    // The full scale 2^(bits - 1) - 1 of a sample width (127, 32767, 8388607, 2147483647).
    static int FullScale(int bits);
    // Recorded samples of a sample width in units of the 16-bit scale, on which responses and
    // files keep their samples: 256 for 24-bit and 65,536 for 32-bit recordings, else 1.
    static double UnitsPer16BitUnit(int bits);

    // ---- periods -----------------------------------------------------------------------------
    bool leadBuffer = false;          // playback starts with a silent lead buffer
    double preSends = 0.0;            // periods played before averaging starts
    int averages = 0;
    int totalPeriods = 0;             // averages + pre-sends
    int firstBlockBytes = 0;          // recording block align x first block length
    int firstBlockLength = 0;         // samples of the first recording block
    SyncSegments syncSegments;
    CBlockRecorder blockRecorder;

    // ---- excitation extremes and sequence ------------------------------------------------
    int negativePeak = 0;
    int positivePeak = 0;
    int sequenceLength = 0;           // n, samples per period
    std::array<std::array<int, 2>, kMaxDevices> clipCounters{};      // per device: left, right
    std::array<std::array<float, 2>, kMaxDevices> maxLevels{};       // dBFS, -300 at start
    std::array<int, kMaxDevices> deviceCounters{};
    TapSet mainTaps;
    bool diagnostic = false;          // signal files are written

    // ---- averaging --------------------------------------------------------------------------
    // Two sets of two buffers per device: a device's left-side averages end in the first buffer
    // of the first set, its right side in the first buffer of the second set; a mono device
    // has the first set only. Buffer k of device d is [set][2 d + k].
    std::array<std::array<std::vector<double>, 2 * kMaxDevices>, 2> averaging;
    int deviceCount = 1;
    int channelCount = 1;

    // ---- output ----------------------------------------------------------------------------
    bool leftOutput = true;
    bool rightOutput = true;
    bool invertRight = false;
    std::vector<int> excitation;            // n samples at the playback width
    std::vector<int> unfilteredExcitation;  // copy before pre-emphasis

    // ---- sync ------------------------------------------------------------------------------
    int inputFullScale = 0;           // 2^(recording bits - 1) - 1
    int syncThreshold = 0;            // 0.5 % of the input full scale
    int syncMaximum = 0;
    TapSet syncTaps;
    int syncPulsePeak = 0;
    std::vector<int> syncBuffer;      // sync length samples
    int syncOrder = kSyncOrder;
    int syncLength = kSyncLength;
    int syncPeriods = 1;
    std::vector<int> pulseSyncBuffer;      // PrePrePulse + PrePulse + PostPulse + PostPostPulse
    std::vector<int> endPulseBuffer;       // PostPulse + PrePulse + 8192
    std::vector<int> sequenceSyncBuffer;   // PostPostPulse + (sync periods + 2) sync length + n + 66384
    // From the advanced options.
    int endSyncLength = 0;
    int prePrePulseLength = 0;
    int prePulseLength = 0;
    int postPulseLength = 0;
    int postPostPulseLength = 0;
    int monoModeValue = 0;            // 2 fs in the 1-channel mode "Mono", else 0
    std::array<int, kMaxDevices> syncCounters{};
    int buffersPerDevice = 4;
    int mlsType = 0;                  // 0 A, 1 B

    // ---- formats ------------------------------------------------------------------------------
    PcmWaveFormat recordingFormat{};
    PcmWaveFormat playbackFormat{};
    int modeValue = 1;                // 3 with stereo recording, else 1
    bool saveRecording = false;
    bool twoChannelDevices = false;
    bool stereoRecording = false;
    bool stereoPlayback = false;

    // ---- abort --------------------------------------------------------------------------------
    CString abortText;                // left by the audio engine for the cancel handler
    bool retry = false;
    // The one halt flag of a run: set by every device close and abort, cleared when buffers are
    // queued at start; while it is set every buffer message is ignored (also those delivered
    // under a message box).
    bool engineHalted = false;
    // Escape was pressed during the run (set by the user interface's key filter, read and
    // cleared by the block accumulation, which then cancels the run).
    bool escapePressed = false;

    // ---- excitation scale ---------------------------------------------------------------------
    // The peak of the generated excitation, which normalises the FFT reference; 1.0 at start.
    double excitationAmplitude = 1.0;

    // ---- run modes (set by the Parts that start special runs, cleared when the run ends) ------
    bool levelTest = false;
    bool levelCalibration = false;
    bool continuousTone = false;
    bool listen = false;
    bool autoInputVolume = false;
    bool autoOutputVolume = false;
    bool autoVolumeSecondPhase = false;
    bool gainStepSecondPhase = false;
    bool pendingSecondPhase = false;   // the mixer state is not saved again before the run

    CTokenList list;

    // ---- derived flags -------------------------------------------------------------------------
    int excitationType = 0;           // 0-7; 7 in listen mode
    int signalType = 0;
    bool impulseResponseComputed = false;
    bool deconvolveAtEnd = false;
    bool loopbackReference = false;   // always false in level calibration
    bool discardPreSends = false;
    bool resamplingOn = false;
    int resamplingFactor = 1;
    bool systemCorrectionOn = false;
    bool continuous = false;          // "Multi" or generator-only; cleared in level test and calibration
    int periodCounter = 0;            // averages + 1, or 0 in "Multi"
    std::vector<double> workBuffer1;
    std::vector<double> workBuffer2;
    std::deque<double> timingList;    // seconds between the updates of a "Multi" run

    // True while any of the run modes that decide the sequence length for a second phase is set.
    bool SecondPhase() const { return autoVolumeSecondPhase || gainStepSecondPhase; }
    bool AutoVolume() const { return autoInputVolume || autoOutputVolume; }
};
