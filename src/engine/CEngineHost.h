#pragma once
// What the engine asks of the rest of the program while it runs and when it finishes: the
// sequencer, the main document and frame, the levels window and the calibration dialogs. The
// application installs its implementation; tests install a fake. Values that are only read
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

    // The installed host (never null); Install(nullptr) restores the defaults below.
    static CEngineHost& Current();
    static void Install(CEngineHost* host);

    // ---- files --------------------------------------------------------------------------------
    // The measurement system correction file of a channel (1-based) at a rate, or "" after the
    // settings page has reported the missing file.
    virtual CString GetSystemCorrectionFileName(int channelNumber, int rate);
    // The samples of the first channel of a measurement file; false when it cannot be read.
    virtual bool ReadMeasurementSamples(const CString& path, std::vector<double>& samples);
    // The setups folder (native path, with its trailing separator).
    virtual CString GetSetupsFolder();

    // ---- hand-over and the end of a run ---------------------------------------------------------
    // Hands the channels to the target document's newest measurement; false when there is no
    // target document.
    virtual bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* records)
    {
        (void)count;
        (void)samples;
        (void)records;
        return false;
    }
    virtual void UpdateViews(int hint) { (void)hint; }
    virtual void OnMeasurementFinished() {}
    // The main frame's cancel command (also ends a running sequence).
    virtual void CancelMeasurement() {}
    // The sequencer's stop.
    virtual void StopMeasurement() {}
    // The current view's document starts a new measurement.
    virtual void StartMeasurement() {}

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
    virtual void EnableStartStop(bool enable) { (void)enable; }
    // A channel's clip count and maximum level after a run (channel counted from 0, as the
    // meters are).
    virtual void ShowChannelResult(int channel, int clips, double level)
    {
        (void)channel;
        (void)clips;
        (void)level;
    }
    virtual void StartMeasurementProgress() {}
    // The input device closed: the run's progress stops where it is.
    virtual void StopMeasurementProgress() {}
    virtual void CloseMainWindow() {}

    // A measurement setup read from or written to a file (the run window's own setup commands);
    // false after the setup's own message.
    virtual bool ReadMeasurementSetup(const CString& path) { (void)path; return false; }
    virtual bool WriteMeasurementSetup(const CString& path) { (void)path; return false; }

    // The levels window reopens with the template that now fits (force: also before it was
    // first shown) and refreshes its sliders and labels.
    virtual void RefreshLevelsWindow(bool force) { (void)force; }
    // The levels window's sliders, edits and labels from the sound-card setup.
    virtual void UpdateLevelsControls() {}
    // One step of the automatic input or output volume (the levels window does it); true to
    // measure again. `advice` receives a warning for the end of the run.
    virtual bool AutoVolumeStep(double level, int channel, CString& advice)
    {
        (void)level;
        (void)channel;
        (void)advice;
        return false;
    }
    // One recorded block (channel 1) of the mixer gain-step search on the input or output side;
    // no samples: the recording opened and a new search starts. False when the search has ended
    // (the block is dropped).
    virtual bool ProcessGainStepBlock(bool input, const double* samples, int n)
    {
        (void)input;
        (void)samples;
        (void)n;
        return true;
    }

    // ---- feedback while a run goes on -------------------------------------------------------------
    virtual void SetStatusText(int pane, const CString& text) { (void)pane; (void)text; }
    // An item of the levels window (243 status, 244 and 245 messages).
    virtual void SetLevelsItemText(int id, const CString& text) { (void)id; (void)text; }
    // A meter of the levels window (-1 the sync meter; up to 23 channel texts) with the number
    // of averages done, dB.
    virtual void SetMeter(int index, int average, double level)
    {
        (void)index;
        (void)average;
        (void)level;
    }
    virtual void SetProgress(int percent) { (void)percent; }
    virtual void ShowWaitCursor(bool wait) { (void)wait; }
    // "Preparing for measurement" progress dialog while the spectra are made.
    virtual void ShowPreparing(bool show) { (void)show; }

    // ---- level calibration ----------------------------------------------------------------------
    // The channel that a calibration run records (the calibration dialog's channel).
    virtual int GetCalibrationChannel() { return 0; }
    // A finished calibration recording: the scaled samples, the channel and the two calibrated
    // mixer volumes.
    virtual void OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn, double mixerOut)
    {
        (void)samples;
        (void)channel;
        (void)mixerIn;
        (void)mixerOut;
    }
    // The calibrator dialog goes back to "Redo Calibration".
    virtual void RedoCalibration() {}

    // ---- services -----------------------------------------------------------------------------------
    // The program's FFT engine (the application owns it).
    virtual CFFTEngine& FFT();

    // ---- clock ------------------------------------------------------------------------------------
    // Seconds of a steady clock (the Multi real-time check).
    virtual double Now();
};
