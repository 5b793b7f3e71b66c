#pragma once
// The measurement setup file (".tvm"): the writer collects the values of the measure bar, the
// settings sheet and the sections of their owners in one fixed order; the reader reads the same
// order back, comparing every key, and falls back to the setup "Sound Cards_Default" when a file
// cannot be read. Files are written whole or not at all. One program-wide object.
#include <array>
#include <iosfwd>
#include <string>

#include "engine/MeasSheetValues.h"
#include "platform/CString.h"
#include "setups/OpaqueSetupLines.h"
#include "setups/SetupKeyTable.h"
#include "setups/SoundCardSetupLines.h"

class CDialogBar;

class CMeasBarSettings {
public:
    // The sections other owners write and read themselves, in file order.
    enum Slot { SelectionBar, SoundCard, SavingDefaults, Tasks, Calibration, StartupOptions, LayoutAndMainFrame, kSlots };

    CMeasBarSettings();
    // Sections point into the object: it is never copied.
    CMeasBarSettings(const CMeasBarSettings&) = delete;
    CMeasBarSettings& operator=(const CMeasBarSettings&) = delete;
    static CMeasBarSettings& Instance();

    // An owner's own section object in place of the table kept here (null: the table again).
    void SetSection(Slot slot, SetupSection* section);
    SetupSection& Section(Slot slot) { return *sections_[slot]; }
    // The tables kept for owners that do not read their sections yet.
    SetupKeyTable& selectionBar() { return selectionBar_; }
    SoundCardSetupLines& soundCard() { return soundCard_; }
    SetupKeyTable& savingDefaults() { return savingDefaults_; }
    SetupKeyTable& tasks() { return tasks_; }
    SetupKeyTable& calibration() { return calibration_; }
    SetupKeyTable& startupOptions() { return startupOptions_; }
    OpaqueSetupLines& layoutAndMainFrame() { return tail_; }

    // The settings sheet's stored values (the sheet attaches its own; by default a record here).
    MeasSheetValues& Sheet() { return *sheet_; }
    void AttachSheet(MeasSheetValues* values) { sheet_ = values ? values : &ownSheet_; }

    // Writes the file (a leading "$(Setups)" expanded). An unopenable or unwritable file is
    // reported and gives false; the old file then stays as it was.
    bool Write(const CString& path);
    // Reads and applies the file; on failure the fallback setup is read. When that fails too,
    // every value is put back as it was before the read and the result is false.
    bool Read(const CString& path, bool keepWizard = false);
    // The whole setup as it would be written.
    bool WriteTo(std::ostream& os);
    bool StoreTemporarySetup();
    // The measure bar (null until the main frame has made it). Its emphasis switches are the
    // setup's; false without the bar or without a sequence type chosen, and a setup is written
    // only after this succeeds.
    void SetMeasureBar(CDialogBar* bar) { measureBar_ = bar; }
    CDialogBar* GetMeasureBar() const { return measureBar_; }
    bool ReadMainParamsFromBar();
    // What the user chose or typed in the bar's sequence type, order, averages and pre-sends
    // becomes the settings' (runs and stores use it), the sheet's total duration following the
    // averages; false as above.
    bool TakeSequenceFieldsFromBar();
    static CString GetTempSetupPath();
    static CString GetFallbackSetupPath();

    // ---- state -------------------------------------------------------------------------------
    bool hardwareOnlyPass = false;   // a read stops after the sound-card section
    bool toolbarProfile = false;     // the file names a toolbar profile of its own
    int toolbarCount = 0;            // "AllToolbarsCount"
    bool activating = false;
    CString setupName;
    CString loadingName;
    bool wizardFilesFlag = false;
    int numberOfLinesToRead = 0;     // written back as read
    bool writingTemporary = false;
    bool writingFile = false;        // a file is written (not a snapshot): the wizard writes its files

    // The measure bar's values and the file's own lines.
    CString emphasisFile;            // "MLS_Emphasis_File"
    bool deEmphasis = false;         // "MLS_DeEmphasis"
    bool preEmphasis = false;        // "MLS_PreEmphasis"
    CString postProcSetup;           // "PostProcessingSetup"
    bool loadHardware = false;       // "LoadHardwareSettings" (the main frame's flag)
    CString description;             // "SetupDescription", "{:+:}" kept
    bool loadPostProcWithMeas = true;   // "LoadPostProcSetupWhenLoadingMeasSetup"
    int outputChannelNotUsed = 0;    // "SoundCardSettingsOutputChannel_NotUsed"
    CString mixerCalLevel;           // "MixerCalLevel"
    bool calibrationRead = false;    // the last read took the calibration section
    // True while a failed read puts every value back as it was.
    bool IsRestoring() const { return restoring_; }
    // A start of the program: a fallback that an earlier start left set (it stays set after a
    // failure during start-up) is not this start's.
    void BeginStartUp() { fallback_ = false; }

private:
    enum class Outcome { Read, Failed };
    bool ReadFile(const CString& path);
    bool ReadStream(std::istream& is, const CString& path);
    bool OnReadError(const CString& path);
    void SyncTablesFromSheet();
    void SyncSheetFromTables(bool calibration);
    void ShowEmphasisInBar();
    // The bar's averages and the sheet's total duration as one value (the sheet derives the
    // averages from the duration before each run); true when the duration changed.
    bool FitDurationToAverages();

    MeasSheetValues ownSheet_;
    MeasSheetValues* sheet_ = &ownSheet_;
    SetupKeyTable selectionBar_, savingDefaults_, tasks_, calibration_, startupOptions_;
    SoundCardSetupLines soundCard_;
    OpaqueSetupLines tail_;
    std::array<SetupSection*, kSlots> sections_{};
    bool fallback_ = false;
    bool restoring_ = false;
    CDialogBar* measureBar_ = nullptr;
};
