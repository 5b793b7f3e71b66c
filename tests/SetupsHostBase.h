#pragma once
// Test-only base of the SetupsHost fakes: every call gives the neutral answer (no run, nothing
// asked, nothing shown). Each test program installs one at start, so code that reaches the host
// without a fake of its own still finds one; a fake overrides only what its test watches.
#include "setups/SetupsHost.h"

class SetupsHostBase : public SetupsHost {
public:
    bool IsStartingUp() const override { return false; }
    CString GetMeasSetupName() const override { return CString(); }
    void SetMeasSetupName(const CString& name) override { (void)name; }
    void CloseSettingsSheet() override {}
    void ClearWizard() override {}
    void CloseLevelsWindow() override {}
    void RefreshLevelsWindow() override {}
    void ShowSoundCardSettings() override {}
    void ShowMeasTasks() override {}
    void ShowSavingDefaults() override {}
    void RememberStartupSetup(const CString& path) override { (void)path; }
    std::vector<CString> TemporaryPostProcSetupNames() const override { return {}; }
    int RunFilterSettingsDialog(FilterSettings& filter, bool singleBand) override
    {
        (void)filter;
        (void)singleBand;
        return IDCANCEL;
    }
    int PlotsHarmonicDistortion() const override { return -1; }
    void SetPlotsHarmonicDistortion(bool on) override { (void)on; }
    SetupWindow* ActiveSetupWindow() override { return nullptr; }
    void EnableMeasureBar(bool enable) override { (void)enable; }
    void ShowLevelsWindow() override {}
    void SetStatusText(const CString& text) override { (void)text; }
    bool EngineStopRequested() const override { return false; }
    bool OnMeasurementCompleted(CTaveloDoc* doc) override
    {
        (void)doc;
        return true;
    }
    void OnMeasurementDone() override {}
    void StartNextMeasurement() override {}
    bool CurrentMeasurementIsEmpty(CTaveloDoc* doc) const override
    {
        (void)doc;
        return false;
    }
    void RemoveCurrentMeasurement(CTaveloDoc* doc) override { (void)doc; }

    // The process-wide neutral instance, installed before the first test.
    static SetupsHostBase& Neutral()
    {
        static SetupsHostBase neutral;
        return neutral;
    }
    static void InstallNeutral() { SetupsHost::Install(&Neutral()); }
};
