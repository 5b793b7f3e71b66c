#pragma once
// Test-only base of the CProgramContext fakes: every call gives the neutral answer (no run, nothing
// asked, nothing shown). Each test program installs one at start, so code that reaches the host
// without a fake of its own still finds one; a fake overrides only what its test watches.
#include "core/CProgramContext.h"
#include "platform/AppFolders.h"

class ProgramContextBase : public CProgramContext {
public:
    float GetSamplingRate() const override { return 48000.0f; }
    double GetSweepCount() const override { return 1.0; }
    bool IsCalibrationTestOn() const override { return false; }
    int GetCurrentViewScopeMode() const override { return -1; }
    bool GetCurrentViewTitleDisplay(int& folderDepth, bool& withExtension) const override
    {
        (void)folderDepth;
        (void)withExtension;
        return false;
    }
    CString GetActiveViewChannelTitle(int channel) const override
    {
        (void)channel;
        return "Unknown";
    }
    bool SavesTwoChannelsSeparately() const override { return false; }
    CString GetSavingDefaultsComment(int channel) const override
    {
        (void)channel;
        return "";
    }
    CString GetInitialCurveTitle() const override { return "Meas"; }
    bool IsNormaliseWavOn() const override { return false; }
    void SetNormaliseWav(bool on) override { (void)on; }
    bool IsMeasurementRunning() const override { return false; }
    bool GetProcessedTimeData(CMeasurement& measurement, int channel, std::vector<float>& out) override
    {
        (void)measurement;
        (void)channel;
        (void)out;
        return false;
    }
    bool StartMeasurement(CTaveloDoc* document) override
    {
        (void)document;
        return false;
    }
    CString GetSavingDefaultsFolder() const override { return CString(AppFolders::dataDir()); }

    // The process-wide neutral instance, installed before the first test.
    static ProgramContextBase& Neutral()
    {
        static ProgramContextBase neutral;
        return neutral;
    }
    static void InstallNeutral() { CProgramContext::Install(&Neutral()); }
};
