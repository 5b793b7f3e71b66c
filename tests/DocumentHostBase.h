/*
 * Implements every MainDocumentHost call with a fixed answer and no side effect: setters and
 * notifications discard their arguments, queries return constants, and pointer getters return
 * null. Neutral() holds one function-local static instance, and InstallNeutral() hands its address
 * to MainDocumentHost::Install, so a fake only has to derive from this class and override single
 * calls.
 */
#pragma once
// Test-only base of the MainDocumentHost fakes: every call gives the neutral answer (no run, nothing
// asked, nothing shown). Each test program installs one at start, so code that reaches the host
// without a fake of its own still finds one; a fake overrides only what its test watches.
#include "core/ui/MainDocumentHost.h"

class DocumentHostBase : public MainDocumentHost {
public:
    int GetSavingMode() const override { return 0; }
    // Reported as on, while the setter discards its argument, so a caller that turns it off still
    // reads true.
    bool IsSingleResultMode() const override { return true; }
    void SetSingleResultMode(bool single) override { (void)single; }
    int GetOutputSelection() const override { return 0; }
    void SetOutputSelection(int selection) override { (void)selection; }
    void StoreOpenSettingsSheet() override {}
    bool GetAverageWithPrevious() const override { return false; }
    int GetPlotting() const override { return 1; }          // 0 do not plot, 1 active, 2 all windows
    int GetMemory() const override { return 1; }            // 0 don't keep, 1 keep
    void SetMemory(int memory) override { (void)memory; }
    bool GetCalculateParameters() const override { return false; }
    void SetCalculateParameters(bool on) override { (void)on; }
    bool GetAutoNewMeasurement() const override { return false; }
    float GetDelayBeforeMeasurement() const override { return 0.0f; }
    bool GetRunExecutableBefore() const override { return false; }
    bool GetRunExecutableAfter() const override { return false; }
    CString GetExecutableBefore() const override { return ""; }
    CString GetExecutableAfter() const override { return ""; }
    CSavingDefaults* GetSavingDefaults() override { return nullptr; }
    bool IsRunOnce() const override { return false; }
    CString GetMeasSetupName(bool nameOnly) const override { (void)nameOnly; return ""; }
    CString GetMeasSetupFullPath() const override { return ""; }
    void UpdateSetupModified() override {}
    void SetStatusText(const CString& text) override { (void)text; }
    void SetMainWindowText(const CString& text) override { (void)text; }
    void DoSoundCardSettings() override {}
    bool IsSaveToDiskOn() const override { return false; }
    CString GetSaveToDiskFileName() const override { return ""; }
    void OnStartMeasurement(CTaveloDoc& document) override { (void)document; }
    void CancelLevelTest() override {}
    // Leaves paths and deconvolve untouched and returns false, as if nothing was chosen.
    bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve) override
    {
        (void)paths;
        (void)deconvolve;
        return false;
    }
    // Reported as on; the setter below does not change it.
    bool GetDisplayOverlaySettingsBeforePlot() const override { return true; }
    void SetDisplayOverlaySettingsBeforePlot(bool on) override { (void)on; }
    // Returns 1 for every text without showing anything.
    int AskSaveMeasurement(const CString& text) override { (void)text; return 1; }
    void RefillMeasurementCombos() override {}
    void SetSelectionForAllPlots(bool all) override { (void)all; }
    void ClearUnplottedMeasurements() override {}
    bool IsSavingTemporarySetup() const override { return false; }
    int GetMarkerLink() const override { return 0; }
    void SetMarkerLink(int link) override { (void)link; }
    void SaveMeasurementAsSystemCorrection() override {}
    // SetTargetDocument stores nothing, so this stays null even after a document has been set.
    CTaveloDoc* GetTargetDocument() const override { return nullptr; }
    void SetTargetDocument(CTaveloDoc* document) override { (void)document; }
    bool StartSequencer(CTaveloDoc& document) override { (void)document; return false; }
    bool StopSequencer() override { return false; }
    void SetAutoRestart(bool on) override { (void)on; }
    bool IsContinuing() const override { return false; }
    bool IsLevelTestMode() const override { return false; }
    bool IsListenMode() const override { return false; }
    void ResetEngineModeFlags() override {}
    // Setup always reports failure, and the buffer release does nothing.
    bool InitMeasurement() override { return false; }
    void FreeMeasurementBuffers() override {}
    // One average and a sequence length of zero.
    int GetAverages() const override { return 1; }
    int GetSequenceLength() const override { return 0; }
    // A zero rate makes ViewTimeWindowSource fall back to 48000 Hz for a window without a channel.
    double GetSamplingRate() const override { return 0.0; }
    bool SetRecording(const std::vector<double>& samples) override { (void)samples; return false; }
    bool GenerateExcitation() override { return false; }
    // Type 2 rather than 0; SetLastExcitationType does not change it.
    int GetExcitationType() const override { return 2; }
    void SetLastExcitationType(int type) override { (void)type; }
    void PrepareExcitationSpectra() override {}
    bool TransformChannel(CMeasurement& target) override { (void)target; return false; }

    // The process-wide neutral instance, installed before the first test.
    static DocumentHostBase& Neutral()
    {
        // Built on the first call, with initialisation that C++ makes thread-safe, and destroyed
        // at process exit.
        static DocumentHostBase neutral;
        return neutral;
    }
    // The installed pointer stays valid until static destruction at exit.
    static void InstallNeutral() { MainDocumentHost::Install(&Neutral()); }
};
