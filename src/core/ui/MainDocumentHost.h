#pragma once
// What the main document asks of the parts of the program around it: the shell (main frame,
// application), the measurement settings, tasks and sequencer, and the engine. The program
// installs its implementation; until then the defaults below answer (no run, nothing asked),
// and tests install fakes.
#include <vector>

#include "platform/CString.h"

class CMeasurement;
class CSavingDefaults;
class CTaveloDoc;

class MainDocumentHost {
public:
    virtual ~MainDocumentHost() = default;

    // The installed host (never null); Install(nullptr) restores the defaults.
    static MainDocumentHost& Current();
    static void Install(MainDocumentHost* host);

    // ---- measurement settings and tasks ---------------------------------------------------------
    // "Post_SavingOfMeas": 0 none, 1 ask before a new one, 2 ask after a run, 3 automatic.
    virtual int GetSavingMode() const { return 0; }
    virtual bool IsSingleResultMode() const { return true; }
    virtual void SetSingleResultMode(bool single) { (void)single; }
    virtual int GetOutputSelection() const { return 0; }
    virtual void SetOutputSelection(int selection) { (void)selection; }
    virtual void StoreOpenSettingsSheet() {}
    virtual bool GetAverageWithPrevious() const { return false; }
    virtual int GetPlotting() const { return 1; }          // 0 do not plot, 1 active, 2 all windows
    virtual int GetMemory() const { return 1; }            // 0 don't keep, 1 keep
    virtual void SetMemory(int memory) { (void)memory; }
    virtual bool GetCalculateParameters() const { return false; }
    virtual void SetCalculateParameters(bool on) { (void)on; }
    virtual bool GetAutoNewMeasurement() const { return false; }
    virtual float GetDelayBeforeMeasurement() const { return 0.0f; }
    virtual bool GetRunExecutableBefore() const { return false; }
    virtual bool GetRunExecutableAfter() const { return false; }
    virtual CString GetExecutableBefore() const { return ""; }
    virtual CString GetExecutableAfter() const { return ""; }

    // ---- main frame and application -------------------------------------------------------------
    virtual CSavingDefaults* GetSavingDefaults() { return nullptr; }
    virtual bool IsRunOnce() const { return false; }
    virtual CString GetMeasSetupName(bool nameOnly) const { (void)nameOnly; return ""; }
    virtual CString GetMeasSetupFullPath() const { return ""; }
    virtual void UpdateSetupModified() {}
    virtual void SetStatusText(const CString& text) { (void)text; }
    virtual void SetMainWindowText(const CString& text) { (void)text; }
    virtual void DoSoundCardSettings() {}
    virtual bool IsSaveToDiskOn() const { return false; }
    virtual CString GetSaveToDiskFileName() const { return ""; }
    // The application's start of a new measurement (settings sheet, then StartMeasurement).
    virtual void OnStartMeasurement(CTaveloDoc& document) { (void)document; }
    virtual void CancelLevelTest() {}
    // The multi-select open dialog; sets deconvolve from its "Perform deconvolution" box.
    virtual bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve)
    {
        (void)paths;
        (void)deconvolve;
        return false;
    }
    virtual bool GetDisplayOverlaySettingsBeforePlot() const { return true; }
    virtual void SetDisplayOverlaySettingsBeforePlot(bool on) { (void)on; }
    // Shows the "Save Measurement" question: 0 Yes, 1 No, 2 No to All, 3 Cancel.
    virtual int AskSaveMeasurement(const CString& text) { (void)text; return 1; }
    // The measurement-selection bar: refill its lists, its flag for all plots, and removing the
    // measurements that no plot shows.
    virtual void RefillMeasurementCombos() {}
    virtual void SetSelectionForAllPlots(bool all) { (void)all; }
    virtual void ClearUnplottedMeasurements() {}
    virtual bool IsSavingTemporarySetup() const { return false; }
    // The main frame's marker-link option (1: markers follow across views).
    virtual int GetMarkerLink() const { return 0; }
    // The settings sheet's general page saves the active measurement as system correction.
    virtual void SaveMeasurementAsSystemCorrection() {}

    // ---- sequencer and engine ---------------------------------------------------------------
    virtual CTaveloDoc* GetTargetDocument() const { return nullptr; }
    virtual void SetTargetDocument(CTaveloDoc* document) { (void)document; }
    virtual bool StartSequencer(CTaveloDoc& document) { (void)document; return false; }
    virtual bool StopSequencer() { return false; }
    virtual void SetAutoRestart(bool on) { (void)on; }
    virtual bool IsContinuing() const { return false; }
    virtual bool IsLevelTestMode() const { return false; }
    virtual bool IsListenMode() const { return false; }
    virtual void ResetEngineModeFlags() {}
    // Offline deconvolution steps: initialise (false: buffers freed by the engine), the run's
    // averages and sequence length, the recording, the excitation, and the transform.
    virtual bool InitMeasurement() { return false; }
    virtual void FreeMeasurementBuffers() {}
    virtual int GetAverages() const { return 1; }
    virtual int GetSequenceLength() const { return 0; }
    // The run's sampling rate in Hz once initialised; 0 when not known.
    virtual double GetSamplingRate() const { return 0.0; }
    virtual bool SetRecording(const std::vector<double>& samples) { (void)samples; return false; }
    virtual bool GenerateExcitation() { return false; }
    virtual int GetExcitationType() const { return 2; }
    virtual void SetLastExcitationType(int type) { (void)type; }
    virtual void PrepareExcitationSpectra() {}
    virtual bool TransformChannel(CMeasurement& target) { (void)target; return false; }
};
