#pragma once
// What the setup files and the sequencer need of windows that are built elsewhere (main frame,
// wizard, levels window, sound-card dialogs, tasks, document): plain calls and records. The
// program installs its own; until then, and in tests that install a fake, the defaults answer.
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
    static void Install(SetupsHost* host);   // null restores the defaults

    // ---- main frame and start-up ----------------------------------------------------------
    virtual bool IsStartingUp() const { return false; }
    // The name of the measurement setup in use (for the temporary setup's name).
    virtual CString GetMeasSetupName() const { return CString(); }
    virtual void SetMeasSetupName(const CString& name) { (void)name; }
    // The settings sheet stores its open pages and closes before a setup overwrites them.
    virtual void CloseSettingsSheet() {}
    virtual void ClearWizard() {}
    virtual void CloseLevelsWindow() {}
    virtual void RefreshLevelsWindow() {}
    // Whether the devices a setup names are the ones in use; the sound-card dialog after a
    // mismatch.
    virtual bool SoundDevicesMatch(const CString& path) const;
    virtual void ShowSoundCardSettings() {}
    // The frame's measurement tasks and saving defaults, from the settings sheet's buttons.
    virtual void ShowMeasTasks() {}
    virtual void ShowSavingDefaults() {}
    // The start-up options keep the last setup read (not the temporary one) for the next start.
    virtual void RememberStartupSetup(const CString& path) { (void)path; }
    // The temporary post-processing setups ("temp_N.tvq") the open plot windows still use.
    virtual std::vector<CString> TemporaryPostProcSetupNames() const { return {}; }

    // ---- dialogs of the sheet's pages ------------------------------------------------------------
    // The filter settings dialog over one of the sheet's filter choices (single band: the
    // several-bands controls hidden). IDOK when the choice was changed.
    virtual int RunFilterSettingsDialog(FilterSettings& filter, bool singleBand)
    {
        (void)filter;
        (void)singleBand;
        return IDCANCEL;
    }

    // The active plot window's frequency-response option to plot harmonic distortion: -1 when no
    // plot window is active.
    virtual int PlotsHarmonicDistortion() const { return -1; }
    virtual void SetPlotsHarmonicDistortion(bool on) { (void)on; }

    // ---- setup selection ----------------------------------------------------------------------
    // Writes the current measurement settings as a setup file (the open settings sheet first).
    virtual bool WriteMeasSetupFile(const CString& path);
    // The active plot window, whose post-processing setup a measurement setup may store too.
    virtual SetupWindow* ActiveSetupWindow() { return nullptr; }

    // ---- the sequencer ----------------------------------------------------------------------
    struct Tasks {
        bool runNew = false;            // "Post_RunNew"
        double delayInBetween = 0.0;    // "Post_DelayInBetween", seconds
        bool displayLevels = true;      // "Post_DisplLevelInfo"
    };
    virtual Tasks GetTasks() const;
    // A pending sound-card error is shown (and true returned) before a run.
    virtual bool ReportPendingSoundCardError();
    virtual void EnableMeasureBar(bool enable) { (void)enable; }
    virtual void ShowLevelsWindow() {}
    virtual void SetStatusText(const CString& text) { (void)text; }
    // The engine's two stop flags (a stop or abort was asked for).
    virtual bool EngineStopRequested() const { return false; }
    // The document's end-of-run processing: true when a series may go on.
    virtual bool OnMeasurementCompleted(CTaveloDoc* doc)
    {
        (void)doc;
        return true;
    }
    virtual void OnMeasurementDone() {}
    // The application's start command (F2): starts the next run of a series.
    virtual void StartNextMeasurement() {}
    // The target's current measurement holds no channel yet: the document drops it.
    virtual bool CurrentMeasurementIsEmpty(CTaveloDoc* doc) const
    {
        (void)doc;
        return false;
    }
    virtual void RemoveCurrentMeasurement(CTaveloDoc* doc) { (void)doc; }
};
