#pragma once
// Test-only base of the CEngineHost fakes: every call gives the neutral answer (no run, nothing
// asked, nothing shown). Each test program installs one at start, so code that reaches the host
// without a fake of its own still finds one; a fake overrides only what its test watches.
#include "dsp/CFFTEngine.h"
#include "engine/CEngineHost.h"

class EngineHostBase : public CEngineHost {
public:
    bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* records) override
    {
        (void)count;
        (void)samples;
        (void)records;
        return false;
    }
    void UpdateViews(int hint) override { (void)hint; }
    void OnMeasurementFinished() override {}
    void CancelMeasurement() override {}
    void StopMeasurement() override {}
    void StartMeasurement() override {}
    void EnableStartStop(bool enable) override { (void)enable; }
    void ShowChannelResult(int channel, int clips, double level) override
    {
        (void)channel;
        (void)clips;
        (void)level;
    }
    void StartMeasurementProgress() override {}
    void StopMeasurementProgress() override {}
    void CloseMainWindow() override {}
    bool ReadMeasurementSetup(const CString& path) override { (void)path; return false; }
    bool WriteMeasurementSetup(const CString& path) override { (void)path; return false; }
    void RefreshLevelsWindow(bool force) override { (void)force; }
    bool AutoVolumeStep(double level, int channel, CString& advice) override
    {
        (void)level;
        (void)channel;
        (void)advice;
        return false;
    }
    bool ProcessGainStepBlock(bool input, const double* samples, int n) override
    {
        (void)input;
        (void)samples;
        (void)n;
        return true;
    }
    void SetStatusText(int pane, const CString& text) override { (void)pane; (void)text; }
    void SetLevelsItemText(int id, const CString& text) override { (void)id; (void)text; }
    void SetMeter(int index, int average, double level) override
    {
        (void)index;
        (void)average;
        (void)level;
    }
    void SetProgress(int percent) override { (void)percent; }
    void ShowWaitCursor(bool wait) override { (void)wait; }
    void ShowPreparing(bool show) override { (void)show; }
    int GetCalibrationChannel() override { return 0; }
    void OnCalibrationMeasured(const std::vector<double>& samples, int channel, double mixerIn, double mixerOut) override
    {
        (void)samples;
        (void)channel;
        (void)mixerIn;
        (void)mixerOut;
    }
    void RedoCalibration() override {}
    CString GetSystemCorrectionFileName(int, int) override { return ""; }
    // One engine without a wisdom file serves every test; it lives to the end of the process so
    // that no transform outlives it.
    CFFTEngine& FFT() override
    {
        static CFFTEngine* engine = new CFFTEngine(CString());
        return *engine;
    }

    // The process-wide neutral instance, installed before the first test.
    static EngineHostBase& Neutral()
    {
        static EngineHostBase neutral;
        return neutral;
    }
    static void InstallNeutral() { CEngineHost::Install(&Neutral()); }
};
