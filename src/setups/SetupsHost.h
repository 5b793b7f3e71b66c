#pragma once
// What the setup files and the sequencer need of windows that are built elsewhere (main frame,
// wizard, levels window, sound-card dialogs, tasks, document): plain calls and records. The
// program installs its own; tests install a fake. The few bodies below are the setups' own
// behaviour, not placeholders.
#include <vector>

#include "platform/CString.h"
#include "platform/PromptService.h"

class CTaveloDoc;
struct FilterSettings;
class SetupWindow;

class SetupsHost {
public:
    virtual ~SetupsHost() = default;

    static SetupsHost& Current();
    // The program installs one before its main frame; a call without one stops the program.
    // Returns the one installed before (null when none).
    static SetupsHost* Install(SetupsHost* host);

    // ---- main frame and start-up ----------------------------------------------------------
    virtual bool IsStartingUp() const = 0;
    // The name of the measurement setup in use (for the temporary setup's name).
    virtual CString GetMeasSetupName() const = 0;
    virtual void SetMeasSetupName(const CString& name) = 0;
    // The settings sheet stores its open pages and closes before a setup overwrites them.
    virtual void CloseSettingsSheet() = 0;
    virtual void ClearWizard() = 0;
    virtual void CloseLevelsWindow() = 0;
    virtual void RefreshLevelsWindow() = 0;
    // Whether the devices a setup names are the ones in use; the sound-card dialog after a
    // mismatch.
    virtual bool SoundDevicesMatch(const CString& path) const;
    virtual void ShowSoundCardSettings() = 0;
    // The frame's measurement tasks and saving defaults, from the settings sheet's buttons.
    virtual void ShowMeasTasks() = 0;
    virtual void ShowSavingDefaults() = 0;
    // The start-up options keep the last setup read (not the temporary one) for the next start.
    virtual void RememberStartupSetup(const CString& path) = 0;
    // The temporary post-processing setups ("temp_N.tvq") the open plot windows still use.
    virtual std::vector<CString> TemporaryPostProcSetupNames() const = 0;

    // ---- dialogs of the sheet's pages ------------------------------------------------------------
    // The filter settings dialog over one of the sheet's filter choices (single band: the
    // several-bands controls hidden). IDOK when the choice was changed.
    virtual int RunFilterSettingsDialog(FilterSettings& filter, bool singleBand) = 0;

    // The active plot window's frequency-response option to plot harmonic distortion: -1 when no
    // plot window is active.
    virtual int PlotsHarmonicDistortion() const = 0;
    virtual void SetPlotsHarmonicDistortion(bool on) = 0;

    // ---- setup selection ----------------------------------------------------------------------
    // Writes the current measurement settings as a setup file (the open settings sheet first).
    virtual bool WriteMeasSetupFile(const CString& path);
    // The active plot window, whose post-processing setup a measurement setup may store too.
    virtual SetupWindow* ActiveSetupWindow() = 0;

    // ---- the sequencer ----------------------------------------------------------------------
    struct Tasks {
        bool runNew = false;            // "Post_RunNew"
        double delayInBetween = 0.0;    // "Post_DelayInBetween", seconds
        bool displayLevels = true;      // "Post_DisplLevelInfo"
    };
    virtual Tasks GetTasks() const;
    // A pending sound-card error is shown (and true returned) before a run.
    virtual bool ReportPendingSoundCardError();
    virtual void EnableMeasureBar(bool enable) = 0;
    virtual void ShowLevelsWindow() = 0;
    virtual void SetStatusText(const CString& text) = 0;
    // The engine's two stop flags (a stop or abort was asked for).
    virtual bool EngineStopRequested() const = 0;
    // The document's end-of-run processing: true when a series may go on.
    virtual bool OnMeasurementCompleted(CTaveloDoc* doc) = 0;
    virtual void OnMeasurementDone() = 0;
    // The application's start command (F2): starts the next run of a series.
    virtual void StartNextMeasurement() = 0;
    // The target's current measurement holds no channel yet: the document drops it.
    virtual bool CurrentMeasurementIsEmpty(CTaveloDoc* doc) const = 0;
    virtual void RemoveCurrentMeasurement(CTaveloDoc* doc) = 0;
};
