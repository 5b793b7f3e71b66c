#pragma once
// What the main document asks of the application, the main frame, the settings sheet, the
// sequencer and the engine, answered by them: the host has no defaults, so every call is answered
// here. Before the main frame exists (or after it is gone) the answers are those of a program
// without one: no saving defaults, tasks, sheet or sequencer, and no setup path.
#include "core/ui/MainDocumentHost.h"

class CShellDocumentHost : public MainDocumentHost {
public:
    int GetSavingMode() const override;
    CSavingDefaults* GetSavingDefaults() override;
    bool IsRunOnce() const override;
    bool IsSavingTemporarySetup() const override;
    CString GetMeasSetupName(bool nameOnly) const override;
    CString GetMeasSetupFullPath() const override;
    void SetStatusText(const CString& text) override;
    void SetMainWindowText(const CString& text) override;
    void UpdateSetupModified() override;
    // The measurement information dialog's Clear...: the selection bar clears what no plot shows.
    void ClearUnplottedMeasurements() override;
    void OnStartMeasurement(CTaveloDoc& document) override;
    // The measurement tasks around a run.
    bool GetAverageWithPrevious() const override;
    float GetDelayBeforeMeasurement() const override;
    bool GetRunExecutableBefore() const override;
    bool GetRunExecutableAfter() const override;
    CString GetExecutableBefore() const override;
    CString GetExecutableAfter() const override;
    bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve) override;
    int AskSaveMeasurement(const CString& text) override;
    void SaveMeasurementAsSystemCorrection() override;

    CTaveloDoc* GetTargetDocument() const override;
    void SetTargetDocument(CTaveloDoc* document) override;
    bool StartSequencer(CTaveloDoc& document) override;
    bool StopSequencer() override;
    void SetAutoRestart(bool on) override;
    bool IsContinuing() const override;

    // The settings the deconvolution of a recording reads and sets for its duration.
    void StoreOpenSettingsSheet() override;
    bool IsSingleResultMode() const override;
    void SetSingleResultMode(bool single) override;
    int GetOutputSelection() const override;
    void SetOutputSelection(int selection) override;
    bool GetDisplayOverlaySettingsBeforePlot() const override;
    // The main frame's marker link ("UpdateMarkerXPosInAllViews" of the measurement setup).
    int GetMarkerLink() const override;
    void SetDisplayOverlaySettingsBeforePlot(bool on) override;

    // The engine's steps of a deconvolution of a recording, as a run takes them.
    bool InitMeasurement() override;
    void FreeMeasurementBuffers() override;
    int GetAverages() const override;
    int GetSequenceLength() const override;
    double GetSamplingRate() const override;
    bool SetRecording(const std::vector<double>& samples) override;
    bool GenerateExcitation() override;
    int GetExcitationType() const override;
    void SetLastExcitationType(int type) override;
    void PrepareExcitationSpectra() override;
    bool TransformChannel(CMeasurement& target) override;
    // A run that was not started because its diagnosis file exists: the sound-card settings.
    void DoSoundCardSettings() override;

    int GetPlotting() const override;
    int GetMemory() const override;
    void SetMemory(int memory) override;
    bool GetCalculateParameters() const override;
    void SetCalculateParameters(bool on) override;
    bool GetAutoNewMeasurement() const override;
    bool IsSaveToDiskOn() const override;
    CString GetSaveToDiskFileName() const override;
    void CancelLevelTest() override;
    void RefillMeasurementCombos() override;
    void SetSelectionForAllPlots(bool all) override;
    void SetMarkerLink(int link) override;
    bool IsLevelTestMode() const override;
    bool IsListenMode() const override;
    void ResetEngineModeFlags() override;

private:
    // The spectra of the last preparation were made; a failed one has shown its message.
    bool spectraPrepared_ = false;
};
