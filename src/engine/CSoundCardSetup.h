#pragma once
// Everything the program knows about the sound card: the playback device and the recording
// device of each channel pair, the mixer lines of the excitation, the measured signal and the
// loop-back (sync) signal, volumes and tone, the system-delay mode, sample widths and the
// optional recording of every run to a WAV file. One program-wide instance. GUI thread only.
#include <array>
#include <functional>
#include <iosfwd>
#include <vector>

#include "core/CChannelComments.h"
#include "engine/CInputDeviceMap.h"
#include "platform/CString.h"

class CMixer;
class CWnd;

class CSoundCardSetup {
public:
    static constexpr int kMaxLineIds = 20;       // line ids a setup file keeps per list
    static constexpr int kSwitchSlots = 4;
    static constexpr int kSwitchNameLength = 63;

    // One sound-card specific switch (a boolean control of a mixer destination).
    struct Switch {
        int mixer = 0;           // 0 none, 1 input mixer, 2 output mixer
        int checkBoxId = 0;      // 1002..1005
        bool value = false;
        uint32_t type = 0;
        uint32_t lineId = 0;
        CString name;
    };

    // The settings a setup file stores (defaults of the constructor).
    struct Settings {
        int iPlayDev = 0;
        int iPlayLine = 0;
        int iRecLine = 0;
        int iSyncLine = 0;
        int iPlayMasterVol = 0;
        int iVolMLSOut = 0;
        int iVolSyncOut = 0;
        int iVolSyncIn = 0;
        int iVolCh1In = 0;
        int iVolCh2In = 0;
        int iTreble = 0;
        int iBass = 0;
        bool bMixer = false;
        int mixerMode = 0;
        CString manufacturerMixerPath;
        int lineSelectionMode = 1;
        int nMixerLineOffset = 0;
        bool bMuteFeedbackOutputLines = true;
        int nSyncMode = 0;
        int iSoundCardDelay = 40;
        int bSyncInputCh = 0;
        bool bUseMLSAsSync = false;
        int i1chMode = 0;
        int outputChannel = 0;
        int phantom = 0;
        int iPlayBits = 16;
        int iRecBits = 16;
        bool bSaveToDisk = false;
        CString saveToDiskFile;
    };

    static CSoundCardSetup& Instance();
    CSoundCardSetup();

    Settings& Values() { return settings_; }
    const Settings& Values() const { return settings_; }
    CInputDeviceMap& DeviceMap() { return map_; }
    const CInputDeviceMap& DeviceMap() const { return map_; }

    // ---- devices ------------------------------------------------------------------------------
    int GetPlayDeviceId() const { return settings_.iPlayDev; }
    void SetPlayDeviceId(int id) { settings_.iPlayDev = id; }
    // The map's device id; pair 0 unassigned (-1) opens the default device.
    int GetRecDeviceId(int pair) const { return map_.GetDeviceId(pair); }
    int CountRecordingDevices() const { return map_.CountAssignedPairs(); }
    // Empty, after the message naming the failed call, when the device cannot be queried.
    CString GetPlayDeviceName() const;
    CString GetRecDeviceName(int pair) const;

    // ---- mixers and lines ----------------------------------------------------------------------
    void SetMixers(CMixer* input, CMixer* output);
    // The mixers handed over, or the program's own two until then (the measurement dialog hands
    // over those same objects): a run or a level change made before never meets a null mixer.
    CMixer* GetInputMixer() const;
    CMixer* GetOutputMixer() const;
    // Whether SetMixers has run.
    bool HasMixers() const { return input_ != nullptr && output_ != nullptr; }
    bool OpenOutputMixer();
    bool OpenInputMixer();
    void CollectPlayLines();
    void CollectLineInputs();
    void CollectRecordLines();
    uint32_t GetPlayLineId() const;
    uint32_t GetRecordLineId() const;
    uint32_t GetSyncLineId() const;
    std::vector<uint32_t>& PlayLines() { return playLines_; }
    std::vector<uint32_t>& LineInputs() { return lineInputs_; }
    std::vector<uint32_t>& RecordLines() { return recordLines_; }
    CString GetLineShortName(bool record) const;

    // ---- volumes (value -1 keeps the stored one) -----------------------------------------------
    bool SetPlayVolume(int value);
    bool SetSyncOutputVolume(int value);
    bool SetSyncInputVolume(int value);
    bool SetCh1InputVolume(int value);
    bool SetCh2InputVolume(int value);
    int GetPlayVolume() const { return settings_.iVolMLSOut; }
    int GetSyncOutputVolume() const { return settings_.iVolSyncOut; }
    int GetSyncInputVolume() const { return settings_.iVolSyncIn; }
    int GetCh1InputVolume() const { return settings_.iVolCh1In; }
    int GetCh2InputVolume() const { return settings_.iVolCh2In; }
    void SetHoldPlayVolume(bool on) { holds_[0] = on; }
    void SetHoldSyncOutputVolume(bool on) { holds_[1] = on; }
    void SetHoldSyncInputVolume(bool on) { holds_[2] = on; }
    void SetHoldCh1InputVolume(bool on) { holds_[3] = on; }
    void SetHoldCh2InputVolume(bool on) { holds_[4] = on; }
    int GetBassValue() const { return settings_.iBass * 65535 / 100; }
    int GetTrebleValue() const { return settings_.iTreble * 65535 / 100; }

    // ---- switches and muting --------------------------------------------------------------------
    bool RefreshSpecificSwitches();
    int GetSpecificSwitches(const Switch** slots) const;
    Switch* SwitchSlots() { return switches_.data(); }
    int& SwitchCount() { return switchCount_; }
    bool MuteFeedbackLines();

    // ---- synchronisation -----------------------------------------------------------------------
    bool IsLoopbackMode() const { return settings_.nSyncMode > 2; }
    // During a run the run's copy of the mode (set when the run starts), else the setting.
    int GetEffectiveSyncMode() const;
    void SetRunSyncMode(int mode) { runSyncMode_ = mode; }
    // The measurement sheet's impulse-response reference choice (1: the loop-back sync).
    void SetImpulseResponseReference(int choice) { impResReference_ = choice; }
    bool IsLoopbackSync() const;
    int GetSyncInputChannel() const;
    bool IsSyncInputRight() const { return settings_.bSyncInputCh != 0; }
    bool SetSyncInputChannel(int channel);
    bool IsSequenceSync() const { return settings_.bUseMLSAsSync; }
    bool UseLoopedPlayback() const { return true; }
    bool IsStereoPlayback() const;

    // ---- other ------------------------------------------------------------------------------
    int GetPlayBits() const { return settings_.iPlayBits; }
    int GetRecBits() const { return settings_.iRecBits; }
    bool IsSaveToDiskOn() const { return settings_.bSaveToDisk; }
    // "_SaveDurMeas.wav" when none was set; a relative name lies in the data folder.
    CString GetSaveToDiskFileName();
    void SetSaveToDiskFileName(const CString& path) { settings_.saveToDiskFile = path; }
    CChannelComments& GetComments() { return comments_; }
    int GetPendingError() const { return pendingError_; }
    void SetPendingError(int id) { pendingError_ = id; }
    // Shows the pending message once and clears it, then (reopen) opens the sound-card settings
    // through the wave engine's hook; true when nothing was pending.
    bool ReportPendingError(bool reopen);
    void BackupLines(bool on);
    void SetMixerLineSelection(int value) { settings_.lineSelectionMode = value; }
    int GetMixerLineSelection() const { return settings_.lineSelectionMode; }

    // ---- dialogs -------------------------------------------------------------------------------
    // "Sound Card Settings" (246) or "System delay" (515) through the runner the window library
    // installs, then the levels window is refreshed; false, without a dialog, before SetMixers.
    enum : int { kSettingsDialog = 246, kSystemDelayDialog = 515 };
    using DialogRunner = std::function<void(CSoundCardSetup& setup, int templateId, CWnd* parent)>;
    static void SetDialogRunner(DialogRunner runner);
    bool ShowDialog(CWnd* parent);
    bool ShowSystemDelayDialog(CWnd* parent);
    bool IsSettingUp() const { return backup_; }
    int BackedUpMixerMode() const { return backupMixerMode_; }
    int BackedUpRecordLine() const { return backupRecLine_; }
    int BackedUpPlayLine() const { return backupPlayLine_; }
    // The name of a line of the input (record) or output mixer; empty when it cannot be queried.
    CString GetLineName(bool record, uint32_t lineId) const;
    // The save-to-disk file as the dialog closes: a name whose extension is not exactly "wav"
    // gets "wav" (true: the user is told, since an extension was replaced); one without an
    // extension gets it silently.
    static bool ForceWavExtension(CString& path);

    // ---- the sound-card section of measurement setups ------------------------------------------
    bool WriteToSetup(std::ostream& os);
    bool ReadFromSetup(std::istream& is, bool apply);
    // The setup was made with the devices now in use.
    bool DevicesMatchSetup(const CString& path) const;
    // The path of the current measurement setup and whether the program is starting up (the
    // setups subsystem keeps both).
    void SetCurrentSetup(const CString& path, bool startingUp)
    {
        currentSetup_ = path;
        startingUp_ = startingUp;
    }

private:
    bool writeInputVolume(int channelRule, int value, uint32_t lineId);

    Settings settings_;
    CInputDeviceMap map_;
    CMixer* input_ = nullptr;
    CMixer* output_ = nullptr;
    std::vector<uint32_t> playLines_;
    std::vector<uint32_t> lineInputs_;
    std::vector<uint32_t> recordLines_;
    std::array<Switch, kSwitchSlots> switches_{};
    int switchCount_ = 0;
    int refreshedPlay_ = -2;
    int refreshedRec_ = -2;
    std::array<bool, 5> holds_{};
    int runSyncMode_ = 0;
    int impResReference_ = 0;
    int pendingError_ = 0;
    bool backup_ = false;
    int backupMixerMode_ = 0;
    int backupRecLine_ = 0;
    int backupPlayLine_ = 0;
    CChannelComments comments_;
    CString currentSetup_;
    bool startingUp_ = false;
};
