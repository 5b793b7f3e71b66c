#pragma once
// What the setup files and the sequencer ask of the main frame and the application, answered by
// them.
#include <memory>

#include "setups/SetupWindow.h"
#include "setups/SetupsHost.h"

class CShellSetupsHost : public SetupsHost {
public:
    bool IsStartingUp() const override;
    CString GetMeasSetupName() const override;
    void SetMeasSetupName(const CString& name) override;
    void CloseSettingsSheet() override;
    void ClearWizard() override;
    void OnMeasurementDone() override;
    std::vector<CString> TemporaryPostProcSetupNames() const override;
    Tasks GetTasks() const override;
    void EnableMeasureBar(bool enable) override;
    void SetStatusText(const CString& text) override;
    void StartNextMeasurement() override;
    bool OnMeasurementCompleted(CTaveloDoc* doc) override;
    bool CurrentMeasurementIsEmpty(CTaveloDoc* doc) const override;
    void RemoveCurrentMeasurement(CTaveloDoc* doc) override;
    void ShowSoundCardSettings() override;
    void ShowMeasTasks() override;
    void RememberStartupSetup(const CString& path) override;
    void ShowSavingDefaults() override;
    void ShowLevelsWindow() override;
    void RefreshLevelsWindow() override;
    void CloseLevelsWindow() override;
    bool WriteMeasSetupFile(const CString& path) override;
    SetupWindow* ActiveSetupWindow() override;

private:
    std::unique_ptr<SetupWindow> activeWindow_;
};
