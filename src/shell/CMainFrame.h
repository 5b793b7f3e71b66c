#pragma once
#include "charts/ResultsFile.h"
#include "core/CDataExportOptions.h"
// The program's main window: the MDI frame with its status bar, five standard toolbars, the
// layout toolbar, four plot-type toolbars, the dialog bars and the measure bar; it loads
// measurement setups (with their window layout and bar positions) and writes its own section of
// them, and starts and reaps the external mixer programs.
#include <QPointer>
#include <array>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/MeasSheetValues.h"
#include "framework/CDialogBar.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"
#include "setups/CMeasPanelBar.h"
#include "setups/CSetupDialogBar.h"
#include "setups/SetupsFrame.h"
#include "shell/CComboToolBar.h"
#include "shell/CControlBarLayout.h"
#include "framework/CInitDialogBar.h"
#include "shell/CImpulseSelectDlgBar.h"
#include "shell/CTeeCommanderDlgBar.h"
#include "shell/CTeeListBoxDialogBar.h"
#include "shell/CFreqResDialogBar.h"
#include "shell/CZoomDialogBar.h"
#include "shell/CLogWindowDlg.h"
#include "shell/CWindowPlacementEntry.h"
#include "setups/CMeasWizard.h"

class CTaveloView;
class CMainFrameSetupSection;
class CMeasSetupDlg;
class CMeasTasksDlg;
class COptionsDlg;
class CSinusoidSettingsDlg;
class CSetupShortcutsDlg;
class CSavingDefaults;
class CSavingDefaultsSection;
class CMeasSheet;
class CMeasSequencer;
class CChannelRef;
class CMeasurementDialog;
class CStartupHelpDlg;
class CReportSettingsDlg;
class QProcess;

class CMainFrame : public CMDIFrameWnd {
public:
    // Bar ids.
    enum : int {
        IDW_STANDARD_FIRST = 59425,   // five standard toolbars, 59425 to 59429
        IDW_PLOTTYPE_FIRST = 59430,   // time, frequency, phase, waterfall: 59430 to 59433
        IDW_LAYOUT = 59434,
        IDW_ZOOM = 59435,
        IDW_MEASPANEL = 59436,
        IDW_SETUP = 59437,
        IDW_TEELIST = 59438,
        IDW_TEECOMMANDER = 59439,
        IDW_FREQRES = 59440,
        IDW_IMPSELECT = 59441,
        IDW_MEASUREBAR = 59442,
    };

    CMainFrame();
    ~CMainFrame() override;

    // Makes the window from resource 128 and builds its bars; false when any bar fails.
    bool Create();
    CStatusBar* GetStatusBar() override { return &m_wndStatusBar; }

    // ---- bars ---------------------------------------------------------------------------------
    CToolBar* GetStandardToolbar(int index) { return &m_wndStandard[index]; }
    CToolBar* GetCurrentStandardToolbar() const { return m_pCurStandardToolbar; }
    CComboToolBar* GetPlotTypeToolbarAt(int index) { return &m_wndPlotType[index]; }
    // The plot-type toolbar of the active plot; the time-data toolbar while no plot window says
    // otherwise.
    CToolBar* GetPlotTypeToolbar();
    // The toolbar of the active plot's type takes the place and the visibility of the one shown
    // before: time data (types 0-3 and the rest), frequency (4), phase (5, 6), waterfall (7).
    void ShowPlotTypeToolbar();
    // The plot-type toolbars not in use wait hidden where the one in use is.
    void KeepPlotTypeToolbarsTogether();
    // The reference combo of a frequency plot-type toolbar: the window's reference file, or the
    // document's channels with the window's reference selected.
    void FillReferenceCombo(CTaveloView& view, CComboToolBar& bar);
    // The channel chosen in the shown plot-type toolbar's reference combo (null: none, or a file).
    CChannelRef* GetSelectedReferenceItem();
    CToolBar* GetLayoutBar() { return &m_wndLayoutBar; }
    CZoomDialogBar* GetZoomBar() { return &m_wndZoomBar; }
    CMeasPanelBar* GetMeasPanelBar() { return &m_wndMeasPanel; }
    CSetupDialogBar* GetSetupBar() { return &m_wndSetupBar; }
    CTeeListBoxDialogBar* GetTeeListBoxBar() { return &m_wndTeeListBar; }
    CTeeCommanderDlgBar* GetTeeCommanderBar() { return &m_wndTeeCommanderBar; }
    CFreqResDialogBar* GetFreqResBar() { return &m_wndFreqResBar; }
    CImpulseSelectDlgBar* GetImpulseSelectBar() { return &m_wndImpSelectBar; }
    CDialogBar* GetMeasureBar() { return &m_wndMeasureBar; }
    bool IsMeasureBarCreated() const { return m_bMeasureBarCreated; }

    // ---- the measurement settings sheet -------------------------------------------------------
    // Made once at start-up (not shown); it lives until the program ends.
    void CreateMeasSheet();
    // The current view's values a run reads (title, start threshold, speed of sound, time-window
    // length) and the saving defaults' comments, into the engine's settings.
    void FillViewRunSettings();
    CMeasSheet* GetMeasSheet() const { return m_pSheet.get(); }
    // The program's saving defaults, read from and written to each measurement setup.
    CSavingDefaults* GetSavingDefaults() const { return m_savingDefaults.get(); }
    // Opens the sheet when it is closed, stores its values when it is open.
    bool ApplyMeasSheet();
    void OnMeasurementSettings();
    void OnUpdateMeasurementSettings(CCmdUI* ui);
    // The sound-card windows: settings (F8), system delay, and the levels window (Ctrl+L), whose
    // menu item and toolbar button show whether it is open.
    void OnSoundCardSettings();
    void OnSystemDelay();
    void OnLevels();
    void OnUpdateLevels(CCmdUI* ui);
    void ShowLevelsWindow(bool show);
    // After a setup was loaded: an open levels window stays and the mixer program it brings is
    // started anew; a closed one stays closed and the mixer programs are asked to quit.
    void RestartLevelsAndMixer();
    // Calibration: the calibration centre (F9, the sheet's "&Options..."), the input and output
    // calibration questions, and the automatic input and output volumes.
    void OnHardwareCalibration();
    void DoCalibrationDlg();
    void OnCalibrateInput();
    void CalibrateOutput();
    void OnAutoInputVolume();
    void OnAutoOutputVolume();
    // The limits of the automatic volumes and the calibration gain (33003).
    void OnAdvancedSettings();
    // The sequencer of runs and its hidden run window, made with the sheet (which prepares each
    // run's settings).
    CMeasSequencer* GetSequencer() const { return m_pSequencer.get(); }
    CMeasurementDialog* GetRunWindow() const { return m_pRunWindow.get(); }

    void FloatBarAtRandomPoint(CControlBar* bar, unsigned style);
    void ShowStandardToolbar(bool fifth);
    void EnableMeasureBar(bool enable);
    void EnableMeasureBarControls(bool enable);
    // The measure bar's order, sequence, averages and pre-sends show the settings a run uses
    // (the sheet's MLS values); the bar's own lists only offer choices.
    void ShowSheetValuesInMeasureBar();
    // The measure bar's order, sequence, averages and pre-sends show these values.
    void ShowMlsInMeasureBar(const MeasSheetValues::Mls& mls);
    // The emphasis filters of the setups folder ("Filters/*.emp") in combo 1029, the current one
    // chosen; the path of the current one.
    void FillEmphasisFilterCombo();
    CString GetFilterFilePath() const;
    // The names (without extension) of the files of one extension in a folder ("$(Setups)"
    // expanded), sorted; `current` chosen by exact match; the control `enableId` (0: none) enabled
    // only when there is a choice. The number of entries.
    int FillComboWithFileNames(CWnd* dialog, int comboId, int enableId, const CString& folder, const CString& extension,
                               const CString& current);
    // The open dialog of measurement files (multi-selection, "Perform deconvolution" starting
    // from and returned in `deconvolve`); the chosen paths are appended. False on Cancel.
    bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve);

    // ---- the setup's window layout and main-frame section ---------------------------------------
    bool WriteWindowLayout(std::ostream& os);
    bool ReadWindowLayout(std::istream& is);
    bool WriteMeasSetup(std::ostream& os);
    // hardwareApplied: the setup's hardware settings are taken over; loadHardwareSettings: the
    // setup asks to load them ("LoadHardwareSettings"). False when a line could not be read; what
    // was read before stays applied.
    bool ReadMeasSetup(std::istream& is, bool applyBars, bool hardwareApplied, bool loadHardwareSettings = false);
    void WriteBarPosition(std::ostream& os, CControlBar* bar, const char* prefix, const CRect& mainRect);
    void ReadBarPositions(std::istream& is, bool apply, bool redock);
    void ReadBarPosition(std::istream& is, CControlBar* bar, const CRect& mainRect, const CRect& screen, bool apply);
    void WriteDockState(std::ostream& os);
    bool ReadDockState(std::istream& is, bool apply);
    void TidyDockBars();
    void FloatHiddenDockedBars();
    // The stored layout onto the main document's windows (by name, or by position scaled from
    // the stored client area).
    void ApplyWindowLayout();
    // The windows of the layout applied last, scaled again to the area it now has (see the
    // layout's application).
    void FollowSettlingArea();
    // The windows a setup opened, arranged by the options' tiling: -1 the stored layout, 0
    // cascaded, 2 tiled vertically, any other value tiled horizontally.
    void ArrangeSetupWindows(int tiling);
    CRect GetMainWindowRect() const;

    // ---- setups -----------------------------------------------------------------------------------
    bool LoadMeasSetup(const CString& name, bool keepWindowChoice, bool openWindows, bool askToStore);
    // "&Link marker positions in all windows" (1: a marker moved in one window moves in all), kept
    // with the measurement setup.
    // True while LoadMeasSetup runs (the windows it opens plot meanwhile).
    bool IsLoadingMeasSetup() const { return m_nLoadingMeasSetup > 0; }
    bool LoadMeasSetupByName(const CString& name, bool keepWindowChoice, bool openWindows);
    CString GetMeasSetupPath(const CString& name) const;
    CString GetMeasSetupName() const { return m_strCurrentSetup; }
    void SetCurrentSetupName(const CString& name) { m_strCurrentSetup = name; }
    // The whole measurement setup file (the settings' sections, the window layout and this
    // section), written whole or not at all.
    bool WriteMeasSetupFile(const CString& path);
    // The same, with the saving defaults as the last setup read gave them: what the command line
    // made of them (a result file, a run's numbering) is this session's alone.
    bool WriteMeasSetupFileWithoutCommandLine(const CString& path);
    bool WriteMeasSetupTo(std::ostream& os);
    void StoreOpenMeasSheet();
    bool SaveTempSetup();

    // ---- commands --------------------------------------------------------------------------------
    void OnStartMeasurement();
    void OnCancelMeasurement();
    // "Saving Defaults": on OK the main document's file names start from the new values.
    void OnSavingDefaults();
    // Import: the first of the chosen measurement files is opened into the main document.
    void OnImportMeasurement();
    void CancelMeasurement() { OnCancelMeasurement(); }
    // Level-test mode of the next run (the engine's flag and the run's synchronisation mode).
    void SetLevelTestMode(bool on);
    // F3: the level test, started as a measurement.
    void OnTestLevels();
    // A level test or Listen stopped by the user ends its mode, so that the next Start measures.
    void EndLevelTest();
    // The measurement information dialog (modal) for a channel; on OK the active plot window
    // refreshes automatically. 0 when the channel names no measurement (the user is told), else 1.
    int ShowMeasurementInfo(const CChannelRef& channel);
    void OnToggleDeletePrevious();
    void OnUpdateToggleDeletePrevious(CCmdUI* ui);
    void OnTogglePlotTypeToolbar();
    void OnUpdateTogglePlotTypeToolbar(CCmdUI* ui);
    void OnToggleStandardToolbar();
    // The layout toolbar shown when hidden, hidden when shown; checked while visible.
    void OnToggleLayoutBar();
    void OnUpdateLayoutBar(CCmdUI* ui);
    // The main document asks about each unsaved measurement.
    void OnSaveAllUnsaved();
    void OnUpdateToggleStandardToolbar(CCmdUI* ui);
    void OnChannelsChange();
    void OnMeasureBarChange();
    void OnPreSendsChange();
    void OnEmphasisChange();
    void OnSettingChange();
    void TakeMeasureBarValues();
    // 32779: the current settings as a setup file chosen in a "Save setup" dialog.
    void OnSaveSetupFile();
    // Ctrl+Shift+D and Ctrl+Shift+S: the measurement panel's remove and options dialogs.
    // They act as the panel's own "Del" and "..." buttons do.
    void OnMeasPanelRemoveMeasurements();
    void OnMeasPanelOptions();
    // Once the main window shows: the input mixer's state kept, the feedback lines muted, the
    // engine's special modes cleared.
    void OnShowWindow(bool show);
    void OnClose();

    // ---- setup archives and reports (CMainFrameSetupArchive.cpp, CMainFrameReports.cpp) ----------
    // Setup > Export...: the current setup and the files it refers to into a zip file.
    void OnExportSetup();
    // Setup > Import...: a zip file made by the export unpacked into the setups folder; the setup
    // of the archive's name is offered for loading.
    void OnImportSetup();
    // ---- the measurement wizard (CMainFrameWizard.cpp) ------------------------------------------------
    // Measurement > Wizard > Start: the run begins at the first shown step.
    void OnWizardStart();
    // Measurement > Wizard > Editor...: the wizard of the setup in use edited; OK ends a run.
    void OnWizardEditor();
    // Measurement > Wizard > Convert All Wizards to HTML...
    void OnConvertWizards();
    CMeasWizard& GetWizard() { return m_wizard; }
    // After a setup was loaded: an enabled wizard shows its first step; the sound-card question
    // otherwise.
    void StartWizardAfterLoad(bool askToStore, bool temporary);
    void AskStoreSoundCardSetup();
    CMeasWizard m_wizard;
    // ---- sound-card setups and the setup-modified state (CMainFrameSoundCardSetup.cpp) ----------
    // Setup > Load Sound Card...: the setup stored for a sound card of this computer, no question first.
    void OnLoadSoundCard();
    // ask: first whether the user measures at all (No leads to the measurement setup instead).
    void LoadSoundCardSetup(bool ask);
    void AskLoadMeasurementSetup(bool ask);
    // After a sound-card setup: store it when it changed, then go on to a measurement setup.
    void SoundCardChangedPrompt();
    // The measurement settings against the stored setup file; true when they differ (also shown
    // as " *" in the titles). False without a main document.
    bool UpdateSetupModified();
    void RefreshSetupModifiedStates();
    // After the setups folder was chosen: the setup dialog and the next start follow it.
    void SetMasterSetup(const CString& folder);
    static bool IsSoundCardSetupName(const CString& name);
    // The sound-card setups whose recording device is deviceName.
    std::vector<CString> FindSoundCardSetups(const CString& deviceName) const;
    CString m_strLoadDialogChoice;   // the setup the next Setup > Load... shows first, once
    // Whether the setups folder holds a measurement setup that is no sound-card setup.
    bool HasMeasurementSetupToOffer() const;
    bool m_bOfferingMeasurementSetup = false;   // the load dialog of that question is open
    // ---- menu mode and small commands (CMainFrameMenuMode.cpp) ---------------------------------
    // Setup > Full menu/toolbars: the full menu (129) and standard toolbar, or the reduced ones (354).
    void OnFullMenu();
    void OnUpdateFullMenu(CCmdUI* ui);
    // 0: the reduced menu, its toolbar, the plot bars hidden; otherwise the full menu.
    void ApplyMenuMode(int mode);
    // The flag lives in the setup's "DisplayFullMenu" line, so a setup read brings its own.
    bool IsFullMenu();
    void SetFullMenuFlag(bool on);
    // The keys in force follow the menu shown; a table that cannot be loaded leaves the old one.
    bool SetAccelerators(int accelId);
    // Measurement > Export Stimulus...: the sheet's sweep as a stereo WAV file.
    void OnExportStimulus();
    // Ctrl+Shift+Alt+3: every plot window of the main document re-plots all curves without
    // asking which, or asks again; enabled while there is a plot window.
    void OnToggleRefreshWithoutAsking();
    void OnUpdateToggleRefreshWithoutAsking(CCmdUI* ui);
    // ---- setup selection (CMainFrameSetupSelection.cpp) ---------------------------------------------
    // Setup > Load...: the measurement setup dialog; the chosen setup is loaded.
    void OnLoadSetup();
    // The frame's measurement setup dialog, made on first use.
    CMeasSetupDlg& GetMeasSetupDlg();
    // Setup > Store...: the Setups bar's store, which names the setup, then writes it with the
    // plot windows' setups.
    void OnStoreSetup();
    // Whether measurements are stored with the setup (a kept line of the setup).
    bool LinkMeasurementsOption();
    void SetLinkMeasurementsOption(bool on);
    // The setup in use from now on, remembered for the next start.
    void SetCurrentMeasSetupName(const CString& name) { RefreshCurrentSetupName(name); }
    // ---- measurement tasks and setup keys (CMainFrameSetupTasks.cpp) ---------------------------
    // The tasks live as long as the frame and own the tasks section of every setup; the program
    // before a run and the results file are taken from the frame's kept lines.
    CMeasTasksDlg& GetMeasTasksDlg();
    void StoreTasksInKeptLines();
    // Measurement > Tasks...: on OK a changed task marks the setup modified.
    void OnMeasTasks();
    CSetupShortcutsDlg& GetSetupShortcutsDlg();
    void OnSetupShortcuts();
    // F9-F12 and Alt+F9-F12: the key's setup is loaded (and a run started when it says so).
    void OnSetupKey(unsigned id);
    // Setup > Options...: the start-up options; the dialog lives with the frame and owns the
    // setups' start-up options section.
    COptionsDlg& GetOptionsDlg();
    void OnSetupOptions();
    // Setup > Folder... chooses the user's own setups folder (copying the setups into it);
    // Setup > Restore Setups... copies the program's default setups into that folder.
    void OnSetupsFolder();
    void OnRestoreSetups();
    // The settings of sinusoidal excitation (kept while the program runs).
    CSinusoidSettingsDlg& GetSinusoidSettingsDlg();
    void OnSinusoidSettings();
    // The "Setups" bar answers through the frame: the setups in use, loading and storing them.
    void WireSetupBar();
    std::unique_ptr<SetupsFrame> m_pSetupsFrame;
    // The measurement panel (CMainFrameMeasPanel.cpp).
    void WireMeasPanel();
    CTaveloView* ActivePanelView();
    void OnMeasPanelToggleButton(unsigned id);
    void OnMeasPanelAssign(unsigned id);
    void StoreMeasPanelLines();
    void LoadMeasPanelLines();
    // The panel button a re-plot works for (-1 none): the plots tag what they draw with it.
    int m_nPendingSnapshot = -1;
    // File > Report > Create: the plots as pictures and a copy of the report template, opened
    // with the program the desktop registers for it.
    void CreateReport();
    // The airborne sound insulation report, made instead when a window "Airborne_Result" exists.
    void CreateAirborneReport();
    // ---- sound insulation (CMainFrameInsulation.cpp) -------------------------------------------
    // The airborne or impact settings of the window named for the rating's result, else of the
    // active window; disabled where the program has no such dialog.
    void OnAirborneSettings();
    void OnImpactSettings();
    void OnUpdateAirborneSettings(CCmdUI* ui);
    void OnUpdateImpactSettings(CCmdUI* ui);
    // ---- printing all windows and report settings (CMainFramePrintAll.cpp) -----------------------
    // File > Print All / Print Preview All: every plot of every plot window on one page.
    void OnPrintAll();
    void OnPrintPreviewAll();
    bool IsPrintPreviewAll() const { return m_bPrintPreviewAll; }
    // File > Report > Settings...: the report settings, kept with the setup's main-frame lines.
    void OnReportSettings();
    // The report settings as the setup keeps them; `Store` writes them back.
    CReportSettingsDlg& GetReportSettingsDlg();
    void StoreReportSettings();
    // ---- help, About, progress and warnings (CMainFrameHelp.cpp) -------------------------------
    void OnHelpTopics();
    // The start-up help from the Help menu; "&Load..." goes on with the sound-card question.
    void OnStartupHelp();
    // At start-up: the start-up help when it is not turned off and the start-up choice does not
    // ask for the setup anyway; the dialog's result, 0 when it was not shown.
    int ShowStartupHelpAtStart(int initType);
    CStartupHelpDlg* GetStartupHelpDlg();
    // The levels window's progress runs in 100 steps over the run's expected duration.
    void StartProgressTimer(double cycles);
    void StartMeasurementProgress();
    void StopProgressTimer();
    void OnTimer(unsigned id);
    // The step of the progress timer in ms for an excitation of `length` samples a cycle.
    static unsigned ProgressTimerInterval(double length, double cycles, double fs);
    unsigned GetProgressTimerInterval() const { return m_nProgressInterval; }
    bool IsProgressTimerRunning() const { return m_nProgressTimer != 0; }

    // ---- dialog bars on the active plot view (CMainFrameBars.cpp) -------------------------------
    // The view the dialog bars work on: the active plot window's view, none when there is none.
    void SetDialogBarsView(CView* view);
    // A floating bar just shown is moved inside the main window when it reaches past it.
    void KeepFloatingBarInside(CControlBar* bar);
    // The frame whose bars take the active view: set once the bars exist, cleared first when the
    // frame goes (its views close after its bars are gone).
    static CMainFrame* BarsOwner() { return s_barsOwner; }
    // Plot > Axis Range: the zoom bar steps or switches a limit of the active plot (ids
    // 33131-33143), enabled while a plot window is active.
    void OnAxisRangeCommand(unsigned id);
    void OnUpdateAxisRangeCommand(CCmdUI* ui);
    // Toolbars > Plot, Measurement Selection...: the bar of that id shown or hidden (checked
    // while shown); the active plot window's setup-modified mark follows.
    void OnBarCheck(unsigned id);
    void OnUpdateBarCheck(CCmdUI* ui);
    // Toolbars > 3D Plot Toolbar: shown with the wish set, hidden with it cleared; enabled while
    // the active plot's chart is in 3-D.
    void OnToggle3DPlotToolbar();
    void OnUpdate3DPlotToolbar(CCmdUI* ui);
    // With a plot window active: the 3D Plot Toolbar shown when wished and its chart is in 3-D.
    void UpdateTeeCommanderBar();
    // The commander points at the active chart of the bars' view when it is in 3-D, else at none.
    void AttachChartCommander();

    // File > Convert Measurement(s)... (CMainFrameConversion.cpp): the conversion dialog, again
    // after each batch, whose files are converted with the progress in the log window.
    void OnConvertMeasurements();

    // ---- external mixer programs ------------------------------------------------------------------
    // The sound card's own mixer program, when the sound-card setup names one ("Open manufacturer
    // mixer:"), started as one argument vector, never through a shell. True when the program sets
    // the mixer itself; false when no program is chosen or it could not start.
    bool OpenMixerApp();
    // Asks every started program to quit (SIGTERM) and reaps it.
    void CloseMixerApps();
    int GetMixerAppCount() const { return static_cast<int>(m_mixerApps.size()); }

    // ---- members other code reads ------------------------------------------------------------------
    CString m_strClientRect;   // "MainWindowRect" of the setup read last
    int m_nWindowLayoutMode = 0;   // "UseSequenceWindowPos"
    std::vector<CWindowPlacementEntry> m_placements;
    CString m_strWindowTitles;
    bool m_bStartupSetup = true;
    bool m_bTempSetupRead = false;
    // Set once the close has stored the temporary setup for the next start and the windows go:
    // a check that runs after that (a field of a bar losing the focus as the window goes) would
    // store a setup without its windows in place of the one just stored.
    bool m_bClosedForNextStart = false;
    bool m_bDeletePrevious = false;
    int m_nDisplayOverlaySettingsBeforePlot = 1;
    int m_nAskToRefreshPlot = 1;
    int m_nOpenPlotWindows = 0;   // plot windows open now
    int m_nLoadingMeasSetup = 0;
    CString m_strExcitationFile = "Taveloexcitation.wav";
    CString m_strEmphasisExt;   // "emp" once the measure bar's list is filled
    CControlBarLayout m_layout;
    CLogWindowDlg m_wndLog;
    // Lines of the section that belong to parts of the program not built into this frame yet
    // (the wizard, saving defaults, report settings...), kept as read and written back: one list
    // per run of them, between the settings sheet's rows. Empty until first used.
    std::vector<std::vector<std::string>> m_keptMiddle;
    bool m_bPrintPreviewAll = false;
    std::unique_ptr<CReportSettingsDlg> m_reportSettings;
    std::vector<std::vector<std::string>> m_keptTail;
    void EnsureKeptLines();
    // The sheet's two filter choices are kept in the setup as "Filter_" blocks among the kept lines.
    void KeptLinesToFilters();
    void FiltersToKeptLines();
    // The section's rows whose values the sound card, the calibration, the levels window, the
    // saving defaults, the excitation and this frame own: handed over after a read (the hardware
    // ones only when the setup's hardware is applied), taken from the owners before a write.
    struct OwnedSetupRow;
    std::vector<OwnedSetupRow> OwnedRows();
    void KeptLinesToOwners(bool hardwareApplied);
    void OwnersToKeptLines();
    CString m_strInitCurveTitle = "Meas.";   // "Legend_strInitCurveTitle"
    bool m_bDisplayLevelsAndMixer = false;   // "DisplayLevelsAndMixer"
    int m_nMarkerLink = 0;                   // "UpdateMarkerXPosInAllViews"
public:
    // The data export options held in the section's export lines: read from them, and written
    // back into them (the other lines stay as they were).
    CDataExportOptions GetExportOptions();
    // The first words of an unsaved measurement's curve titles; whether markers move in every
    // window together.
    const CString& GetInitialCurveTitle() const { return m_strInitCurveTitle; }
    void SetInitialCurveTitle(const CString& title) { m_strInitCurveTitle = title; }
    int GetMarkerLink() const { return m_nMarkerLink; }
    void SetMarkerLink(int link) { m_nMarkerLink = link; }
    // After each measurement: export choice 2 of the tasks appends every window's curves to the
    // tasks' results file ("Could not append data to file %s" when refused).
    void RunAfterMeasurementAction();
    bool AppendResultsToFile(const CString& path, int digits, int format);
    std::vector<ResultsWindow> CollectResultsWindows();
    // Every window's curves as one text (the export options' "all windows"), the rating windows'
    // comments first; false when no plot gave data.
    bool AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd, CString& text);
    CString RatingComments(const CString& lineEnd);
    void SetExportOptions(const CDataExportOptions& options);
    // The copy-data options dialog over options of the frame's own, for callers without a plot
    // window (the dialog lives in a library above this one; the program installs its runner).
    // True after OK.
    using CopyDataOptionsRunner = std::function<bool(CDataExportOptions& options, CWnd* parent)>;
    static void SetCopyDataOptionsRunner(CopyDataOptionsRunner runner);
    static CopyDataOptionsRunner s_copyDataOptionsRunner;
    // The number format of exported data is the program's choice for this run; it is not stored.
    int m_nExportNumberFormat = CDataExportOptions::Automatic;
private:

    DECLARE_MESSAGE_MAP()

protected:
    static CMainFrame* s_barsOwner;
    void OnChildDestroyed(CMDIChildWnd* child) override;

private:
    bool OnCreate();
    void RefreshCurrentSetupName(const CString& name);

    CStatusBar m_wndStatusBar;
    std::array<CToolBar, 5> m_wndStandard;
    CToolBar* m_pCurStandardToolbar = nullptr;
    std::array<CComboToolBar, 4> m_wndPlotType;
    CToolBar* m_pCurPlotTypeToolbar = nullptr;
    CToolBar m_wndLayoutBar;
    CZoomDialogBar m_wndZoomBar;
    CMeasPanelBar m_wndMeasPanel;
    CSetupDialogBar m_wndSetupBar;
    CTeeListBoxDialogBar m_wndTeeListBar;
    CTeeCommanderDlgBar m_wndTeeCommanderBar;
    bool m_bTeeCommanderWish = false;   // the user wants the 3D Plot Toolbar while a chart is in 3-D
    CFreqResDialogBar m_wndFreqResBar;
    CImpulseSelectDlgBar m_wndImpSelectBar;
    CDialogBar m_wndMeasureBar;
    bool m_bMeasureBarCreated = false;
    CString m_strCurrentSetup;
    std::vector<QPointer<QProcess>> m_mixerApps;
    // The layout applied last while the main window may still be settling: its windows, their
    // placements before scaling, the rectangles they were given, the stored area's size and the
    // area they were scaled to.
    struct SettlingLayout {
        std::vector<CMDIChildWnd*> frames;
        std::vector<CWindowPlacementEntry> entries;
        std::vector<CRect> applied;
        long long storedW = 0;
        long long storedH = 0;
        CRect area;
        std::chrono::steady_clock::time_point until{};
    };
    SettlingLayout m_settling;
    QPointer<QObject> m_pAreaWatch;   // owned by the MDI area
    std::unique_ptr<CMainFrameSetupSection> m_setupSection;
    std::unique_ptr<CMeasSetupDlg> m_pMeasSetupDlg;
    std::unique_ptr<CMeasTasksDlg> m_pTasksDlg;
    std::unique_ptr<CSetupShortcutsDlg> m_pShortcutsDlg;
    std::unique_ptr<COptionsDlg> m_pOptionsDlg;
    std::unique_ptr<CSinusoidSettingsDlg> m_pSinusoidDlg;
    bool m_bSetupDialog = false;
    std::unique_ptr<CSavingDefaults> m_savingDefaults;
    std::unique_ptr<CSavingDefaultsSection> m_savingDefaultsSection;
    std::unique_ptr<CMeasSheet> m_pSheet;
    std::unique_ptr<CMeasurementDialog> m_pRunWindow;
    std::unique_ptr<CMeasSequencer> m_pSequencer;
    std::unique_ptr<CStartupHelpDlg> m_pStartupHelp;
    int m_nProgressTicks = 0;
    unsigned m_nProgressTimer = 0;
    unsigned m_nProgressInterval = 0;
};
