#pragma once
// The engine's side of the program: a finished run goes to the target document's newest
// measurement and its views, the end of a run to the sequencer, cancel and status text to the
// main frame. The device layer, files and clock keep the engine's defaults.
#include <memory>

#include "engine/CEngineHost.h"

class CProgressDlg;

class CShellEngineHost : public CEngineHost {
public:
    bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* records) override;
    CString GetSystemCorrectionFileName(int channelNumber, int rate) override;
    void UpdateViews(int hint) override;
    void OnMeasurementFinished() override;
    void CancelMeasurement() override;
    void StopMeasurement() override;
    void StartMeasurement() override;
    void CloseMainWindow() override;
    void SetStatusText(int pane, const CString& text) override;
    bool ReadMeasurementSetup(const CString& path) override;
    bool WriteMeasurementSetup(const CString& path) override;
    // The levels window.
    void EnableStartStop(bool enable) override;
    void ShowChannelResult(int channel, int clips, double level) override;
    void SetLevelsItemText(int id, const CString& text) override;
    void SetMeter(int index, int average, double level) override;
    void SetProgress(int percent) override;
    void RefreshLevelsWindow(bool force) override;
    bool AutoVolumeStep(double level, int channel, CString& advice) override;
    bool ProcessGainStepBlock(bool input, const double* samples, int n) override;
    // The calibration dialogs.
    int GetCalibrationChannel() override;
    void OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn, double mixerOut) override;
    void RedoCalibration() override;

    // The run's "Preparing for measurement" window while the excitation spectra are made.
    void ShowPreparing(bool show) override;
    void ShowWaitCursor(bool wait) override;
    CFFTEngine& FFT() override;
    // The levels window's progress bar runs over the run's expected duration.
    void StartMeasurementProgress() override;
    void StopMeasurementProgress() override;

    CShellEngineHost();
    ~CShellEngineHost() override;

private:
    std::unique_ptr<CProgressDlg> m_preparing;
    bool m_waitCursor = false;
};
