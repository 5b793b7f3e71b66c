#pragma once
// The measurement settings as the engine reads them before a run: the values of the settings
// sheet and its pages, the measure bar, the sound-card setup, the calibration dialogs, the main
// frame and the current plot view. Those objects fill this record (and read back the few values
// the engine corrects: the MLS type and the sine-frequency texts); the engine never reaches into
// a dialog. One program-wide instance.
#include <array>
#include <vector>
#include <functional>

#include "core/CChannelComments.h"
#include "engine/CInputLevelParams.h"
#include "mlib/M.h"
#include "platform/CString.h"

struct CMeasurementSettings {
    // ---- the settings sheet ----------------------------------------------------------------
    // Excitation codes as the Overview numbers them: 0 sine sweep, 1 MLS, 2 none, 3 from file,
    // 4 pink noise, 5 white noise, 6 sinusoid, 7 from a stored measurement.
    int signalType = 1;
    int excitationType = 1;          // 2 when no output channel is selected
    bool impulseResponseMode = true;      // one of the two impulse/frequency-response modes
    bool generatorOnlyMode = false;
    bool impulseResponseComputed = true;
    bool triggeredRecording = false;
    int channelCount = 1;                 // channels to measure, 1..24
    // Output selection of the Imp/Freq Res page: 0 none, 1 left, 2 right, 3 both, 4 both with
    // the right channel inverted, 5 toggle both output flags.
    int externalStimulus = 3;

    // ---- the general measurement values ----------------------------------------------------
    float samplingRate = 48000.0f;        // Hz
    double startFrequency = 20.0;         // Hz
    double endFrequency = 20000.0;        // Hz
    double maxDecayTime = 1.0;            // s
    bool usesLoopbackReference = false;
    // "Deconvolve at the end": the sheet's multi-with-MLS check, already applied (it may have
    // switched Multi off for MLS with its own message).
    bool deconvolveAtEnd = false;
    bool preEmphasisOn = false;
    bool deEmphasisOn = false;
    // 0 "STI/RASTI", 1 "STIrMale", 2 "STIrFemale", 3 "Pink", 4 user-defined, 5 from a file.
    int emphasisType = 3;

    // ---- MLS page -------------------------------------------------------------------------------
    CString mlsAveragesText = "1";
    CString mlsPreSendsText = "1";
    CString mlsOrderText = "16";
    int mlsType = 0;                      // 0 "A", 1 "B"; other stored values are corrected to 0

    // ---- Sweep page ------------------------------------------------------------------------------
    int sweepSpeed = 1;                   // combo index: 0 linear, otherwise exponential
    double sweepDuration = 1.0;           // s
    bool sweepFade = false;               // "Fade in start and end of sweep"
    bool sweepInvert = false;             // "Invert sweep, HF to LF"
    bool removeHarmonics = false;         // "Remove harmonics (problematic for noisefloor)"
    CString sweepAveragesText = "1";
    CString sweepPreSendsText = "1";
    // What the sweep page computes for the run (its sequence length and resampling).
    int sweepSequenceLength = 65536;
    bool resamplingOn = false;
    int resamplingFactor = 1;

    // ---- Imp/Freq Res page -------------------------------------------------------------------
    bool systemCorrection = false;        // "Correct:"
    bool multiMode = false;               // mode "Multi" (else "Single")
    double totalDuration = 1.0;           // s, for noise, file and other periodic signals

    // ---- Levels page ---------------------------------------------------------------------------
    bool adjustWith = false;              // "Adjust with"
    bool invertOutput = false;            // "Invert output signal": negated when buffers are written
    std::array<double, 8> outputLevel{-10.0, -10.0, -10.0, -10.0, -10.0, -10.0, -10.0, -10.0};  // dBFS by signal type

    // ---- Scope page ------------------------------------------------------------------------------
    bool scopeGeneratorOn = false;        // "Generator on"
    CString scopeAveragesText = "1";
    CString sineFrequencyText = "1000";   // rewritten with the whole-period frequency
    bool settingsWindowOpen = false;      // the measurement settings sheet is shown (a tone follows its frequency)
    double presendMilliseconds = 0.0;     // pre-send time of the scope and generator settings
    double triggerLevelDb = -20.0;        // dBFS that starts a triggered recording
    double triggerMilliseconds = 0.0;     // recorded before the trigger

    // ---- sinusoid block ------------------------------------------------------------------------
    int blockLength = 16384;              // samples per block outside impulse-response mode

    // ---- the sound-card setup ----------------------------------------------------------------
    int recordingBits = 16;
    int playbackBits = 16;
    int oneChannelMode = 0;               // 0 "Stereo", 1 "Mono In/Stereo Out", 2 "Mono"
    bool useMlsAsSync = false;            // a sequence as the sync signal
    bool loopbackSync = false;            // the loop-back sync is in use
    bool saveRecording = false;           // record the run to a file
    CString playbackDeviceName;

    // ---- the calibration dialogs -------------------------------------------------------------
    // The input-level calibration calibrates an input chain (not the output chain), and the
    // calibrator in use takes an external source.
    bool calibratesInputChain = false;
    bool calibratorExternalMeter = false;
    double calibratorOutputLevel = -10.0;          // dBFS
    CString calibratorFrequencyText = "1000";      // rewritten like the sine-frequency text
    // The calibration frequency of the sound-card procedure's calibrator (automatic volumes).
    CString autoVolumeFrequencyText = "1000";
    double gainStepOutputCalibrationLevel = -10.0;  // dBFS, used within -70..0

    // ---- the main frame, the sequencer and the current view ----------------------------------
    CString excitationFilePath = "Taveloexcitation.wav";
    CString emphasisFilePath;             // the measure bar's emphasis file, "$(Setups)" allowed
    bool measurementRunning = false;      // the sequencer has a target document
    int timeWindowLength = 0;             // samples of the current view's time window

    // ---- what the impulse responses and their records read ----------------------------------
    CString measurementTitle;             // the current view's document title
    std::array<CString, 24> savingDefaultsComments;   // the saving defaults' channel comments
    bool limitResponseLength = false;     // Sweep page: "Limit length of measured impulse response"
    double limitResponseSeconds = 1.0;
    bool highPassNoiseFilter = false;     // Sweep page: "F&ilter out low freq. to avoid noise blow-up"
    bool subtractChannel1 = false;        // Imp/Freq Res page: "Ch 2 = Ch 2 - Ch 1"
    bool scopeInputTransient = false;     // the Scope page's input type (1632) is past its first entry, "Transient"
    double startThresholdDb = -20.0;      // the current view's start-detection threshold
    float speedOfSound = 343.0f;          // m/s, the current view's time-data settings
    CString emphasisName;
    bool warnOverload = true;             // profile "Warn Overload"
    bool closeAfterRun = false;           // started with "/R"

    // ---- the sound-card setup and device layer as a run sees them -------------------------------
    int syncMode = 0;                     // the effective system-delay mode, 0..4
    int soundCardDelay = 0;               // the fixed system delay (samples)
    bool synchronisedCard = false;        // the run's cards play and record in step
    int synchronisedCardDelay = 0;        // the delay that test reports
    bool syncMixer = false;               // the output mixer is of the synchronised kind
    bool mixerControlled = false;         // the program controls the mixer
    bool syncInputRight = true;           // the loop-back comes in on the right input
    std::array<CString, 12> recordingDeviceNames;
    CChannelComments channelComments;     // the set the measurement dialog edits
    int inputVolume1 = -1;
    int inputVolume2 = -1;
    int outputMasterVolume = -1;
    int outputVolume = -1;

    // ---- the level calibration object -------------------------------------------------------------
    bool inputCalibrationOn = false;
    bool outputCalibrationOn = false;
    bool mixerInputCalibrated = false;
    bool mixerOutputCalibrated = false;
    double calibratedMixerInputGain = 0.0;    // dB of the input volume's gain step
    double calibratedMixerOutputGain = 0.0;   // dB of the output volume's gain step
    std::array<CInputLevelParams, 25> levelParams;   // 0 the output chain, n input channel n
    // The mixer gain-step tables (slider positions and their gains in dB, falling) and the
    // target window of the automatic input and output volume (dB).
    std::vector<double> inputGainStepPositions, inputGainStepGains;
    std::vector<double> outputGainStepPositions, outputGainStepGains;
    double inputLowLimit = -10.0, inputHighLimit = -1.5;
    double outputLowLimit = -10.0, outputHighLimit = -1.5;

    // ---- computations owned by other subsystems -------------------------------------------------
    // The speech-weighting emphasis filters (types 0-2) and the user-defined filter (type 4) at
    // the sampling rate: false when the filter cannot be made (after the owner's own message).
    std::function<bool(int type, double fs, mlib::M<double>& A, mlib::M<double>& B)> speechFilter;
    std::function<bool(double fs, mlib::M<double>& A, mlib::M<double>& B)> userFilter;
    // The current view's active channel, cut to its time window with the DC removed and the
    // window function applied (listen mode); false when there is none.
    std::function<bool(mlib::M<double>& x)> windowedTimeData;

    // The program-wide record.
    static CMeasurementSettings& Current();
    // The record as the program finds it when it starts, before any setup is read.
    static CMeasurementSettings Initial();
    // Takes the run values of the program-wide sound-card setup (sync, devices, widths, mixer
    // volumes) and the device layer's answer whether the cards play and record in step.
    void TakeSoundCardSetup();
    // The gain in dB of a mixer volume by the side's calibrated gain steps; 0 when that side's
    // steps are not calibrated (or the table is empty).
    double CalibratedMixerGain(bool output, int volume) const;
    // The output level of a signal type (0 outside 0..7).
    double GetOutputLevel(int signalType) const;
};
