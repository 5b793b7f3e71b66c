#pragma once
// What the main document asks of the parts of the program around it: the shell (main frame,
// application), the measurement settings, tasks and sequencer, and the engine. The program
// installs its implementation before its main frame; tests install fakes.
#include <vector>

#include "platform/CString.h"

class CMeasurement;
class CSavingDefaults;
class CTaveloDoc;

class MainDocumentHost {
public:
    virtual ~MainDocumentHost() = default;

    // The installed host; the program installs one before its main frame, and a call without one
    // stops the program.
    static MainDocumentHost& Current();
    // Returns the one installed before (null when none).
    static MainDocumentHost* Install(MainDocumentHost* host);

    // ---- measurement settings and tasks ---------------------------------------------------------
    // "Post_SavingOfMeas": 0 none, 1 ask before a new one, 2 ask after a run, 3 automatic.
    virtual int GetSavingMode() const = 0;
    virtual bool IsSingleResultMode() const = 0;
    virtual void SetSingleResultMode(bool single) = 0;
    virtual int GetOutputSelection() const = 0;
    virtual void SetOutputSelection(int selection) = 0;
    virtual void StoreOpenSettingsSheet() = 0;
    virtual bool GetAverageWithPrevious() const = 0;
    virtual int GetPlotting() const = 0;   // 0 do not plot, 1 active, 2 all windows
    virtual int GetMemory() const = 0;     // 0 don't keep, 1 keep
    virtual void SetMemory(int memory) = 0;
    virtual bool GetCalculateParameters() const = 0;
    virtual void SetCalculateParameters(bool on) = 0;
    virtual bool GetAutoNewMeasurement() const = 0;
    virtual float GetDelayBeforeMeasurement() const = 0;
    virtual bool GetRunExecutableBefore() const = 0;
    virtual bool GetRunExecutableAfter() const = 0;
    virtual CString GetExecutableBefore() const = 0;
    virtual CString GetExecutableAfter() const = 0;

    // ---- main frame and application -------------------------------------------------------------
    virtual CSavingDefaults* GetSavingDefaults() = 0;
    virtual bool IsRunOnce() const = 0;
    virtual CString GetMeasSetupName(bool nameOnly) const = 0;
    virtual CString GetMeasSetupFullPath() const = 0;
    virtual void UpdateSetupModified() = 0;
    virtual void SetStatusText(const CString& text) = 0;
    virtual void SetMainWindowText(const CString& text) = 0;
    virtual void DoSoundCardSettings() = 0;
    virtual bool IsSaveToDiskOn() const = 0;
    virtual CString GetSaveToDiskFileName() const = 0;
    // The application's start of a new measurement (settings sheet, then StartMeasurement).
    virtual void OnStartMeasurement(CTaveloDoc& document) = 0;
    virtual void CancelLevelTest() = 0;
    // The multi-select open dialog; sets deconvolve from its "Perform deconvolution" box.
    virtual bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve) = 0;
    virtual bool GetDisplayOverlaySettingsBeforePlot() const = 0;
    virtual void SetDisplayOverlaySettingsBeforePlot(bool on) = 0;
    // Shows the "Save Measurement" question: 0 Yes, 1 No, 2 No to All, 3 Cancel.
    virtual int AskSaveMeasurement(const CString& text) = 0;
    // The measurement-selection bar: refill its lists, its flag for all plots, and removing the
    // measurements that no plot shows.
    virtual void RefillMeasurementCombos() = 0;
    virtual void SetSelectionForAllPlots(bool all) = 0;
    virtual void ClearUnplottedMeasurements() = 0;
    virtual bool IsSavingTemporarySetup() const = 0;
    // The main frame's marker-link option (1: markers follow across views).
    virtual int GetMarkerLink() const = 0;
    virtual void SetMarkerLink(int link) = 0;
    // The settings sheet's general page saves the active measurement as system correction.
    virtual void SaveMeasurementAsSystemCorrection() = 0;

    // ---- sequencer and engine ---------------------------------------------------------------
    virtual CTaveloDoc* GetTargetDocument() const = 0;
    virtual void SetTargetDocument(CTaveloDoc* document) = 0;
    virtual bool StartSequencer(CTaveloDoc& document) = 0;
    virtual bool StopSequencer() = 0;
    virtual void SetAutoRestart(bool on) = 0;
    virtual bool IsContinuing() const = 0;
    virtual bool IsLevelTestMode() const = 0;
    virtual bool IsListenMode() const = 0;
    virtual void ResetEngineModeFlags() = 0;
    // Offline deconvolution steps: initialise (false: buffers freed by the engine), the run's
    // averages and sequence length, the recording, the excitation, and the transform.
    virtual bool InitMeasurement() = 0;
    virtual void FreeMeasurementBuffers() = 0;
    virtual int GetAverages() const = 0;
    virtual int GetSequenceLength() const = 0;
    // The run's sampling rate in Hz once initialised; 0 when not known.
    virtual double GetSamplingRate() const = 0;
    virtual bool SetRecording(const std::vector<double>& samples) = 0;
    virtual bool GenerateExcitation() = 0;
    virtual int GetExcitationType() const = 0;
    virtual void SetLastExcitationType(int type) = 0;
    virtual void PrepareExcitationSpectra() = 0;
    virtual bool TransformChannel(CMeasurement& target) = 0;
};
