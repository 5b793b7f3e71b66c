#pragma once
// What a run does to the mixers when the program controls them: save every control it may
// change, set up the output line and the recording selection, switch the recording between the
// loop-back sync line and the measurement line, and put everything back afterwards. Also the
// optional external audio interface (libd_audio.so) and the manufacturer-227 device
// synchronisation. GUI thread only.
#include <functional>

#include "engine/CMixer.h"

// The saved state of the last save: it stays until the next save, so a restore after a failed
// preparation still has everything to put back.
struct SavedMixerState {
    SavedMixerControlStack inputVolumes;
    SavedMixerControlStack inputOthers;
    SavedMixerControlStack outputVolumes;
    SavedMixerControlStack outputOthers;
    std::vector<uint32_t> selection;
    uint32_t selectionLine = 0;
    static SavedMixerState& Current();
};

bool SaveInputMixerState();
void RestoreMixer();
bool PrepareMixerForRun();
bool RestoreMixerAfterRun();
bool SetupOutputMixerForRun();
bool PrepareRecordLines();
void SwitchToMeasurementInput();
void SwitchToSyncInput();
void ApplySpecificSwitches();
// Ends the level-test mode through the main frame (set by the GUI side) and clears the run's
// special modes.
void ResetEngineModeFlags();
extern std::function<void(bool)> g_setLevelTestMode;

// The output mixer's manufacturer id is 227.
bool HasSyncMixer();
int SyncMixerDevices();

// The external audio interface library.
bool LoadAudioInterface();
void UnloadAudioInterface();
bool IsAudioInterfaceLoaded();
void SetAudioInterfaceMode(int mode);
void SetAudioInterfaceSwitches(bool a, bool b);
