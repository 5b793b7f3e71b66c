#pragma once
// The measurement data's view of the running program: the settings sheet's values, the active
// plot window, the main frame's saving defaults and the sequencer.
#include "core/CProgramContext.h"

class CShellProgramContext : public CProgramContext {
public:
    float GetSamplingRate() const override;
    double GetSweepCount() const override;
    bool IsCalibrationTestOn() const override;
    int GetCurrentViewScopeMode() const override;
    bool GetCurrentViewTitleDisplay(int& folderDepth, bool& withExtension) const override;
    CString GetActiveViewChannelTitle(int channel) const override;
    bool SavesTwoChannelsSeparately() const override;
    CString GetSavingDefaultsComment(int channel) const override;
    CString GetSavingDefaultsFolder() const override;
    CString GetInitialCurveTitle() const override;
    bool IsNormaliseWavOn() const override;
    void SetNormaliseWav(bool on) override;
    bool IsMeasurementRunning() const override;
    bool GetProcessedTimeData(CMeasurement& measurement, int channel, std::vector<float>& out) override;
    bool StartMeasurement(CTaveloDoc* document) override;
};
