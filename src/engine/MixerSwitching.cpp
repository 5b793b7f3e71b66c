/*
 * Saves the input and output mixer controls a run may change into one static SavedMixerState, sets
 * up the play destination and record lines for the run, switches recording between the measurement
 * and sync lines, and puts the saved controls back afterwards. PrepareMixerForRun fixes the order:
 * save, output setup, record-line setup, then the first input switch. RestoreMixer only replays
 * what the last SaveInputMixerState captured. It also sets the device-synchronisation controls of
 * an output mixer whose manufacturer id is 227. It drives an external interface from libd_audio.so
 * through function pointers kept in one function-local static.
 */
#include "engine/MixerSwitching.h"

#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "engine/CWaveEngine.h"
#include "platform/DynamicLibrary.h"
#include "platform/PromptService.h"

// Empty unless assigned elsewhere; ResetEngineModeFlags calls it only when it holds a target.
std::function<void(bool)> g_setLevelTestMode;

namespace {

// Reads the line by id, then asks for source index -1 of its destination index; this file uses -1
// throughout to address the destination line itself rather than one of its sources. Returns 0 when
// the line info cannot be read.
uint32_t destinationOf(CMixer& mixer, uint32_t lineId)
{
    MixerLine line;
    line.lineId = lineId;
    if (mixer.GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
        return 0;
    return mixer.GetSourceLineId(static_cast<int>(line.destination), -1);
}

// Resets line before the read so that fields from an earlier read never survive into this one;
// true only when GetLineInfo returns 0.
bool readLine(CMixer& mixer, uint32_t lineId, MixerLine& line)
{
    line = MixerLine{};
    line.lineId = lineId;
    return mixer.GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) == 0;
}

// Every channel of the first control of the type on the line.
void setAllChannels(CMixer& mixer, uint32_t lineId, uint32_t type, uint32_t value)
{
    MixerLine line;
    if (!readLine(mixer, lineId, line))
        return;
    // A line that reports zero channels still has channel 0 set, so the loop runs at least once.
    for (uint32_t ch = 0; ch < std::max<uint32_t>(line.channels, 1); ++ch)
        mixer.SetControlChannel(lineId, static_cast<int>(ch), type, value);
}

// Which volumes the level adjustments leave alone: the measurement path's (play, ch. 1 and ch. 2
// inputs) and the sync path's (sync output and input).
void holdVolumes(CSoundCardSetup& setup, bool measurement, bool sync)
{
    setup.SetHoldPlayVolume(measurement);
    setup.SetHoldCh1InputVolume(measurement);
    setup.SetHoldCh2InputVolume(measurement);
    setup.SetHoldSyncOutputVolume(sync);
    setup.SetHoldSyncInputVolume(sync);
}

// The loaded library and its entry points; a pointer stays null when its symbol is not found, and
// reported limits the load-failure message to one showing.
struct AudioInterface {
    DynamicLibrary library;
    int (*devicePresent)() = nullptr;
    int (*setHid)(int) = nullptr;
    int (*getHid)() = nullptr;
    void (*closeMixer)() = nullptr;
    void (*unlinkMixer)() = nullptr;
    bool reported = false;
};

// A function-local static, so every caller shares one instance, built on first use.
AudioInterface& audio()
{
    static AudioInterface a;
    return a;
}

}  // namespace

// One process-wide saved state, written by SaveInputMixerState and read by RestoreMixer.
SavedMixerState& SavedMixerState::Current()
{
    static SavedMixerState state;
    return state;
}

// Clears the saved state, then captures the recording destination's selection, the setup-specific
// switches, the play destination's controls and its sources, and finally the selection, record and
// sync lines. Returns false at the first line it cannot read. Whatever was saved before that point
// stays in the state and RestoreMixer still puts it back.
bool SaveInputMixerState()
{
    SavedMixerState& saved = SavedMixerState::Current();
    saved = SavedMixerState{};
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    CMixer& in = *setup.GetInputMixer();
    CMixer& out = *setup.GetOutputMixer();
    const uint32_t rec = setup.GetRecordLineId();
    const uint32_t sync = setup.GetSyncLineId();
    saved.selectionLine = destinationOf(in, rec);
    in.GetSelectState(saved.selectionLine, saved.selection);
    const CSoundCardSetup::Switch* slots = nullptr;
    const int n = setup.GetSpecificSwitches(&slots);
    for (int i = 0; i < n; ++i) {
        // Mixer 2 is the output mixer and 1 the input mixer; any other value is skipped.
        if (slots[i].mixer == 2)
            out.SaveControls(slots[i].lineId, slots[i].type, saved.outputOthers);
        else if (slots[i].mixer == 1)
            in.SaveControls(slots[i].lineId, slots[i].type, saved.inputOthers);
    }
    MixerLine playDest;
    const uint32_t playDestId = destinationOf(out, setup.GetPlayLineId());
    if (!readLine(out, playDestId, playDest))
        return false;
    out.SaveVolumeControls(playDestId, saved.outputVolumes);
    out.SaveMuteControls(playDestId, saved.outputOthers);
    out.SaveControls(playDestId, MIXERCONTROL_CONTROLTYPE_MONO, saved.outputOthers);
    out.SaveStereoEnhanceControls(playDestId, saved.outputOthers);
    out.SaveControls(playDestId, MIXERCONTROL_CONTROLTYPE_BASS, saved.outputOthers, false);
    out.SaveControls(playDestId, MIXERCONTROL_CONTROLTYPE_TREBLE, saved.outputOthers, false);
    // Each source is looked up by its index under the destination; an id of 0 ends the save there.
    for (uint32_t s = 0; s < playDest.connections; ++s) {
        const uint32_t id = out.GetSourceLineId(static_cast<int>(playDest.destination), static_cast<int>(s));
        if (id == 0)
            return false;
        out.SaveVolumeControls(id, saved.outputVolumes);
        out.SaveMuteControls(id, saved.outputOthers);
        out.SaveControls(id, MIXERCONTROL_CONTROLTYPE_MONO, saved.outputOthers);
    }
    MixerLine probe;
    // All three lines must read before any input control is saved; probe only serves as scratch
    // for the checks.
    if (!readLine(in, saved.selectionLine, probe) || !readLine(in, rec, probe) || !readLine(in, sync, probe))
        return false;
    in.SaveVolumeControls(saved.selectionLine, saved.inputVolumes);
    in.SaveControls(saved.selectionLine, MIXERCONTROL_CONTROLTYPE_MONO, saved.inputOthers);
    in.SaveVolumeControls(rec, saved.inputVolumes);
    in.SaveControls(rec, MIXERCONTROL_CONTROLTYPE_MONO, saved.inputOthers);
    in.SaveVolumeControls(sync, saved.inputVolumes);
    in.SaveMuteControls(sync, saved.inputOthers);
    in.SaveControls(sync, MIXERCONTROL_CONTROLTYPE_MONO, saved.inputOthers);
    return true;
}

// Does nothing on a single-microphone input. Holds every volume before restoring, so the setup's
// level adjustments leave the restored values alone. Then it puts back input volumes, input
// others, output volumes and output others in that order, and the recording selection last.
void RestoreMixer()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    CMixer& in = *setup.GetInputMixer();
    CMixer& out = *setup.GetOutputMixer();
    if (in.HasSingleMicrophoneInput())
        return;
    holdVolumes(setup, true, true);
    // Restored from copies: the saved state stays for a later restore until the next save.
    SavedMixerState copy = SavedMixerState::Current();
    in.RestoreControls(copy.inputVolumes);
    in.RestoreControls(copy.inputOthers);
    out.RestoreControls(copy.outputVolumes);
    out.RestoreControls(copy.outputOthers);
    // An empty selection means none was captured, so the current selection is left as it is.
    if (!copy.selection.empty())
        in.SetSelectState(copy.selectionLine, copy.selection);
}

// Offset warnings are shown only while this preparation runs. A pending second phase skips the
// save, so the restore still returns the mixer to the state before the first phase. A failed
// output or record-line setup restores the saved controls, but the remaining steps still run and
// the result is true in every case.
bool PrepareMixerForRun()
{
    CMixer::SetOffsetWarningsShown(true);
    if (!CMeasurementEngine::Instance().pendingSecondPhase)
        SaveInputMixerState();
    if (!SetupOutputMixerForRun())
        RestoreMixer();
    if (!PrepareRecordLines())
        RestoreMixer();
    // Loop-back sync runs start on the sync line, all others on the measurement line.
    if (CSoundCardSetup::Instance().IsLoopbackSync())
        SwitchToSyncInput();
    else
        SwitchToMeasurementInput();
    // Later switches come from the recording callbacks: no modal boxes there.
    CMixer::SetOffsetWarningsShown(false);
    return true;
}

bool RestoreMixerAfterRun()
{
    RestoreMixer();
    CMixer::SetOffsetWarningsShown(true);
    return true;
}

// Output mixer for 2, input mixer for 1, nothing for any other value; any nonzero value sets the
// switch to 1.
void ApplySpecificSwitches()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    const CSoundCardSetup::Switch* slots = nullptr;
    const int n = setup.GetSpecificSwitches(&slots);
    for (int i = 0; i < n; ++i) {
        CMixer* m = slots[i].mixer == 2 ? setup.GetOutputMixer() : slots[i].mixer == 1 ? setup.GetInputMixer() : nullptr;
        if (m)
            m->SetLineSwitch(slots[i].lineId, slots[i].type, slots[i].value ? 1 : 0);
    }
}

// Returns true untouched when mixer control is off. Otherwise, on the play line's destination, it
// unmutes, sets the master volume, turns mono and stereo enhance off, and sets bass and treble on
// every channel. Then each source other than the play line gets volume 0 and mute, and the play
// line is unmuted. Example: 3 connections with play at source 1 leaves sources 0 and 2 silenced
// and source 1 open. False when the destination or a source id cannot be read; controls already
// set stay set.
bool SetupOutputMixerForRun()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    if (!setup.Values().bMixer)
        return true;
    CMixer& out = *setup.GetOutputMixer();
    ApplySpecificSwitches();
    const uint32_t play = setup.GetPlayLineId();
    const uint32_t destId = destinationOf(out, play);
    MixerLine dest;
    if (!readLine(out, destId, dest))
        return false;
    const int d = static_cast<int>(dest.destination);
    out.SetSwitch(d, -1, MIXERCONTROL_CONTROLTYPE_MUTE, 0);
    out.SetVolume(destId, static_cast<uint32_t>(setup.Values().iPlayMasterVol));
    out.SetSwitch(d, -1, MIXERCONTROL_CONTROLTYPE_MONO, 0);
    out.SetSwitch(d, -1, MIXERCONTROL_CONTROLTYPE_STEREOENH, 0);
    setAllChannels(out, destId, MIXERCONTROL_CONTROLTYPE_BASS, static_cast<uint32_t>(setup.GetBassValue()));
    setAllChannels(out, destId, MIXERCONTROL_CONTROLTYPE_TREBLE, static_cast<uint32_t>(setup.GetTrebleValue()));
    for (uint32_t s = 0; s < dest.connections; ++s) {
        const uint32_t id = out.GetSourceLineId(d, static_cast<int>(s));
        if (id == 0)
            return false;
        if (id == play) {
            out.SetSourceMute(d, static_cast<int>(s), 0);
        } else {
            out.SetSourceVolume(d, static_cast<int>(s), 0);
            out.SetSourceMute(d, static_cast<int>(s), 1);
        }
    }
    return true;
}

// Requires the record, sync and destination lines to read, and turns mono off on all three. It
// selects record and sync only when GetSelectState returns nonzero and fills items.
bool PrepareRecordLines()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    if (!setup.Values().bMixer)
        return true;
    CMixer& in = *setup.GetInputMixer();
    const uint32_t rec = setup.GetRecordLineId();
    const uint32_t sync = setup.GetSyncLineId();
    const uint32_t destId = destinationOf(in, rec);
    MixerLine probe;
    if (!readLine(in, rec, probe) || !readLine(in, sync, probe) || !readLine(in, destId, probe))
        return false;
    in.SetLineSwitch(rec, MIXERCONTROL_CONTROLTYPE_MONO, 0);
    in.SetLineSwitch(sync, MIXERCONTROL_CONTROLTYPE_MONO, 0);
    in.SetLineSwitch(destId, MIXERCONTROL_CONTROLTYPE_MONO, 0);
    std::vector<uint32_t> items;
    if (in.GetSelectState(destId, items) != 0 && !items.empty())
        in.SelectRecordLines({rec, sync});
    return true;
}

// Selects record first, then sync, and unmutes record. Sync is muted only when it is a different
// line, so a shared line stays unmuted. Clears both interface switch bits and holds only the sync
// volumes. Play and ch. 1 volumes get -1; ch. 2 gets -1 with two-channel devices, else 7500.
void SwitchToMeasurementInput()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    CMixer& in = *setup.GetInputMixer();
    const uint32_t rec = setup.GetRecordLineId();
    const uint32_t sync = setup.GetSyncLineId();
    in.SelectRecordLines({rec, sync});
    in.SetLineSwitch(rec, MIXERCONTROL_CONTROLTYPE_MUTE, 0);
    if (sync != rec)
        in.SetLineSwitch(sync, MIXERCONTROL_CONTROLTYPE_MUTE, 1);
    SetAudioInterfaceSwitches(false, false);
    holdVolumes(setup, false, true);
    setup.SetPlayVolume(-1);
    setup.SetCh1InputVolume(-1);
    if (CMeasurementEngine::Instance().twoChannelDevices)
        setup.SetCh2InputVolume(-1);
    else
        setup.SetCh2InputVolume(7500);
    in.SetLineSwitch(rec, MIXERCONTROL_CONTROLTYPE_MUTE, 0);
}

// Selects sync first and unmutes it, leaving record's mute as it is. The interface gets bit 4 when
// bSyncInputCh is 0 and bit 8 for any other value. Holds the measurement volumes and passes -1 to
// the sync output and input volumes.
void SwitchToSyncInput()
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    CMixer& in = *setup.GetInputMixer();
    const uint32_t rec = setup.GetRecordLineId();
    const uint32_t sync = setup.GetSyncLineId();
    in.SelectRecordLines({sync, rec});
    in.SetLineSwitch(sync, MIXERCONTROL_CONTROLTYPE_MUTE, 0);
    const bool right = setup.Values().bSyncInputCh != 0;
    SetAudioInterfaceSwitches(!right, right);
    holdVolumes(setup, true, false);
    setup.SetSyncOutputVolume(-1);
    setup.SetSyncInputVolume(-1);
    in.SetLineSwitch(sync, MIXERCONTROL_CONTROLTYPE_MUTE, 0);
}

// Also returns the run's sync mode to the configured nSyncMode.
void ResetEngineModeFlags()
{
    if (g_setLevelTestMode)
        g_setLevelTestMode(false);
    CSoundCardSetup::Instance().SetRunSyncMode(CSoundCardSetup::Instance().Values().nSyncMode);
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    run.levelTest = false;
    run.levelCalibration = false;
    run.continuousTone = false;
    run.listen = false;
    // An automatic volume left set would turn the next ordinary run into one.
    run.autoInputVolume = false;
    run.autoOutputVolume = false;
    run.autoVolumeSecondPhase = false;
    run.gainStepSecondPhase = false;
    run.pendingSecondPhase = false;
}

bool HasSyncMixer()
{
    CMixer* out = CSoundCardSetup::Instance().GetOutputMixer();
    // A missing or closed output mixer answers false before its caps are read.
    return out != nullptr && out->IsOpen() && out->GetCaps().manufacturerId == 227;
}

// Finds the destination named "General Settings" and its two sync controls, then sets the first 12
// values of each to 1 by reading and writing them back. Returns 1 once both are written. Returns 0
// without the mixer, that destination or either control, or after a failed call, which is also
// shown as a wave error.
int SyncMixerDevices()
{
    if (!HasSyncMixer())
        return 0;
    CMixer& out = *CSoundCardSetup::Instance().GetOutputMixer();
    const int destinations = out.GetDestinationCount();
    for (int d = 0; d < destinations; ++d) {
        MixerLine dest;
        dest.destination = static_cast<uint32_t>(d);
        if (out.GetLineInfo(dest, MIXER_GETLINEINFOF_DESTINATION) != 0) {
            CWaveEngine::ShowWaveErrorText(CString::Formatted("mixerGetLineInfo - Mixer %d", 0).c_str(), 1);
            return 0;
        }
        if (dest.name != "General Settings")
            continue;
        std::vector<MixerControl> controls;
        if (!out.GetLineControls(dest.lineId, controls)) {
            CWaveEngine::ShowWaveErrorText(CString::Formatted("mixerGetLineControls - Mixer %d", 0).c_str(), 1);
            return 0;
        }
        // Controls past the sixteenth are dropped, so a sync control listed later is not found.
        if (controls.size() > 16)
            controls.resize(16);
        const MixerControl* waveIn = nullptr;
        const MixerControl* waveOut = nullptr;
        for (const MixerControl& c : controls) {
            if (c.name == "Wave In Device to Synchronize")
                waveIn = &c;
            if (c.name == "Wave Out Device to Synchronize")
                waveOut = &c;
        }
        if (!waveIn || !waveOut)
            return 0;
        for (const MixerControl* c : {waveIn, waveOut}) {
            std::vector<uint32_t> values;
            if (out.GetControlDetails(c->controlId, values) != 0) {
                CWaveEngine::ShowWaveErrorText(
                    CString::Formatted("mixerGetControlDetails (IN) - Mixer %d - Control %u", 0, c->controlId).c_str(), 1);
                return 0;
            }
            // Example: a control with 20 values has values 0..11 set to 1 and 12..19 written back
            // as read; one with 8 values has all 8 set.
            for (size_t i = 0; i < 12 && i < values.size(); ++i)
                values[i] = 1;
            if (out.SetControlDetails(c->controlId, values) != 0) {
                CWaveEngine::ShowWaveErrorText(
                    CString::Formatted("mixerSetControlDetails (IN) - Mixer %d - Control %u", 0, c->controlId).c_str(), 1);
                return 0;
            }
        }
        return 1;
    }
    return 0;
}

// True as soon as the library loads, even with symbols missing; IsAudioInterfaceLoaded checks the
// three required entry points, and unlinkMixer is called only when found.
bool LoadAudioInterface()
{
    AudioInterface& a = audio();
    if (!a.library.Load("libd_audio.so"))
        return false;
    a.devicePresent = reinterpret_cast<int (*)()>(a.library.Symbol("DevicePresent"));
    a.setHid = reinterpret_cast<int (*)(int)>(a.library.Symbol("SetHID"));
    a.getHid = reinterpret_cast<int (*)()>(a.library.Symbol("GetHID"));
    a.closeMixer = reinterpret_cast<void (*)()>(a.library.Symbol("CloseMixer"));
    a.unlinkMixer = reinterpret_cast<void (*)()>(a.library.Symbol("UnLinkMixer"));
    return true;
}

// Clears every pointer, so IsAudioInterfaceLoaded reports false afterwards; reported stays set, so
// the message is not shown again.
void UnloadAudioInterface()
{
    AudioInterface& a = audio();
    a.library.Unload();
    a.devicePresent = nullptr;
    a.setHid = nullptr;
    a.getHid = nullptr;
    a.closeMixer = nullptr;
    a.unlinkMixer = nullptr;
}

bool IsAudioInterfaceLoaded()
{
    AudioInterface& a = audio();
    if (a.setHid && a.getHid && a.devicePresent)
        return true;
    if (!a.reported) {
        a.reported = true;
        AfxMessageBox("Error: Could not load the library libd_audio.so.", MB_ICONEXCLAMATION);
    }
    return false;
}

// Changes only the low two bits of the value from getHid, keeps the rest, and skips the write when
// they already match. Example: hid 0x0D and mode 2 give (0x0D & ~3) | 2 = 0x0E.
void SetAudioInterfaceMode(int mode)
{
    // Only users of the single-microphone interface ever meet the load message.
    CMixer* in = CSoundCardSetup::Instance().GetInputMixer();
    if (in == nullptr || !in->HasSingleMicrophoneInput() || !IsAudioInterfaceLoaded())
        return;
    AudioInterface& a = audio();
    if (a.unlinkMixer)
        a.unlinkMixer();
    const int hid = a.getHid();
    if ((hid & 3) != (mode & 3))
        a.setHid((hid & ~3) | (mode & 3));
}

// Bits for 4 and 8 follow first and second, other bits are kept, and the value is written even
// when unchanged. Example: hid 0x0B with first only gives (0x0B & ~0xC) | 4 = 0x07.
void SetAudioInterfaceSwitches(bool first, bool second)
{
    CMixer* in = CSoundCardSetup::Instance().GetInputMixer();
    if (in == nullptr || !in->HasSingleMicrophoneInput() || !IsAudioInterfaceLoaded())
        return;
    AudioInterface& a = audio();
    if (a.unlinkMixer)
        a.unlinkMixer();
    const int hid = a.getHid();
    a.setHid((hid & ~0xC) | (first ? 4 : 0) | (second ? 8 : 0));
}
