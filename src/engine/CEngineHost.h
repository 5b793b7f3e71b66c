#pragma once
// What the engine asks of the rest of the program while it runs and when it finishes: the
// sequencer, the main document and frame, the levels window and the calibration dialogs. The
// application installs its implementation; tests install a fake. The device layer, the files and the
// clock have the engine's own behaviour as their bodies; every other call is the program's to answer. Values that are only read
// before a run live in CMeasurementSettings instead.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/CString.h"

class CChannelInfo;
class CFFTEngine;

class CEngineHost {
public:
    virtual ~CEngineHost() = default;

    // The installed host; the program installs one before its main frame, and a call without one
    // stops the program (an unanswered call is a fault, never a silent default).
    static CEngineHost& Current();
    // Returns the one installed before (null when none).
    static CEngineHost* Install(CEngineHost* host);

    // ---- files --------------------------------------------------------------------------------
    // The measurement system correction file of a channel (1-based) at a rate, or "" after the
    // settings page has reported the missing file.
    virtual CString GetSystemCorrectionFileName(int channelNumber, int rate) = 0;
    // The samples of the first channel of a measurement file; false when it cannot be read.
    virtual bool ReadMeasurementSamples(const CString& path, std::vector<double>& samples);
    // The setups folder (native path, with its trailing separator).
    virtual CString GetSetupsFolder();

    // ---- hand-over and the end of a run ---------------------------------------------------------
    // Hands the channels to the target document's newest measurement; false when there is no
    // target document.
    virtual bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* records) = 0;
    virtual void UpdateViews(int hint) = 0;
    virtual void OnMeasurementFinished() = 0;
    // The main frame's cancel command (also ends a running sequence).
    virtual void CancelMeasurement() = 0;
    // The sequencer's stop.
    virtual void StopMeasurement() = 0;
    // The current view's document starts a new measurement.
    virtual void StartMeasurement() = 0;

    // ---- the run controller --------------------------------------------------------------------------
    // Message 953 (wParam 1, lParam 4): every period is averaged. By default through the poster
    // the run controller installs.
    virtual void PostRunFinished();
    // WM_COMMAND 209 with lParam 1: the engine gives up (its text is pending in the run state).
    virtual void PostRunAborted();
    // Posts a message to the run controller (message, wParam, lParam); the controller installs it.
    using RunPoster = std::function<void(unsigned message, uintptr_t wParam, intptr_t lParam)>;
    static void SetRunPoster(RunPoster poster);

    // The mixer switches the recording input to the measurement signal (true) or back to the
    // loop-back sync (false).
    virtual void SwitchRecordingInput(bool measurement);

    // ---- the device layer ------------------------------------------------------------------------------
    // By default the engine's wave devices (the sound-card setup's devices, the virtual card
    // included). Whether a device accepts the run's format (playback, or a recording pair).
    virtual bool QueryFormat(bool playback, int pair);
    // 0 opened, 1 not possible now, 2 the device is held by another program.
    virtual int OpenPlayback();
    virtual int OpenRecording();
    virtual int StartDevices();
    virtual void ClosePlayback();
    virtual void CloseRecordingDevices();
    // 0 when the mixer is ready for the run; the engine's mixer switching by default.
    virtual int PrepareMixerForRun();
    virtual void RestoreMixerAfterRun();

    // ---- the levels window and the main frame ------------------------------------------------------
    virtual void EnableStartStop(bool enable) = 0;
    // A channel's clip count and maximum level after a run (channel counted from 0, as the
    // meters are).
    virtual void ShowChannelResult(int channel, int clips, double level) = 0;
    virtual void StartMeasurementProgress() = 0;
    // The input device closed: the run's progress stops where it is.
    virtual void StopMeasurementProgress() = 0;
    virtual void CloseMainWindow() = 0;

    // A measurement setup read from or written to a file (the run window's own setup commands);
    // false after the setup's own message.
    virtual bool ReadMeasurementSetup(const CString& path) = 0;
    virtual bool WriteMeasurementSetup(const CString& path) = 0;

    // The levels window reopens with the template that now fits (force: also before it was
    // first shown) and refreshes its sliders and labels.
    virtual void RefreshLevelsWindow(bool force) = 0;
    // One step of the automatic input or output volume (the levels window does it); true to
    // measure again. `advice` receives a warning for the end of the run.
    virtual bool AutoVolumeStep(double level, int channel, CString& advice) = 0;
    // One recorded block (channel 1) of the mixer gain-step search on the input or output side;
    // no samples: the recording opened and a new search starts. False when the search has ended
    // (the block is dropped).
    virtual bool ProcessGainStepBlock(bool input, const double* samples, int n) = 0;

    // ---- feedback while a run goes on -------------------------------------------------------------
    virtual void SetStatusText(int pane, const CString& text) = 0;
    // An item of the levels window (243 status, 244 and 245 messages).
    virtual void SetLevelsItemText(int id, const CString& text) = 0;
    // A meter of the levels window (-1 the sync meter; up to 23 channel texts) with the number
    // of averages done, dB.
    virtual void SetMeter(int index, int average, double level) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void ShowWaitCursor(bool wait) = 0;
    // "Preparing for measurement" progress dialog while the spectra are made.
    virtual void ShowPreparing(bool show) = 0;

    // ---- level calibration ----------------------------------------------------------------------
    // The channel that a calibration run records (the calibration dialog's channel).
    virtual int GetCalibrationChannel() = 0;
    // A finished calibration recording: the scaled samples, the channel and the two calibrated
    // mixer volumes.
    virtual void OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn, double mixerOut) = 0;
    // The calibrator dialog goes back to "Redo Calibration".
    virtual void RedoCalibration() = 0;

    // ---- services -----------------------------------------------------------------------------------
    // The program's FFT engine (the application owns it).
    virtual CFFTEngine& FFT() = 0;

    // ---- clock ------------------------------------------------------------------------------------
    // Seconds of a steady clock (the Multi real-time check).
    virtual double Now();
};
