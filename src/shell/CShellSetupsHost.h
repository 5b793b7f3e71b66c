#pragma once
// What the setup files and the sequencer ask of the main frame and the application, answered by
// them.
#include <functional>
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
    int PlotsHarmonicDistortion() const override;
    void SetPlotsHarmonicDistortion(bool on) override;
    int RunFilterSettingsDialog(FilterSettings& filter, bool singleBand) override;
    bool EngineStopRequested() const override;

    // The filter settings dialog belongs to a library above the shell: the program hands it in.
    using FilterDialogRunner = std::function<int(FilterSettings& filter, bool singleBand)>;
    static void SetFilterDialogRunner(FilterDialogRunner runner);

private:
    std::unique_ptr<SetupWindow> activeWindow_;
};
