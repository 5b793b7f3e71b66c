/*
 * Keeps the sound-card part of the measurement setup in one object that Instance returns: device
 * ids, mixer line indices, volumes, sync options and a fixed number of boolean mixer switches. The
 * output and input CMixer (replaceable through SetMixers) are opened on demand while bMixer is
 * set. A failed open clears bMixer, so later volume and switch calls return false without touching
 * a mixer. Line indices held in settings map to mixer line ids through the lists the Collect
 * methods rebuild. WriteToSetup and ReadFromSetup share one key order, and reading stores device
 * mismatches in pendingError_, which ReportPendingError shows once and clears.
 */
#include "engine/CSoundCardSetup.h"

#include "engine/CEngineHost.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <ostream>

#include "core/SetupLines.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CMixer.h"
#include "engine/CWaveEngine.h"
#include "engine/MixerSwitching.h"
#include "engine/WaveDeviceNames.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"

CSoundCardSetup& CSoundCardSetup::Instance()
{
    // Function-local static: built on the first call, then the same object for every caller.
    static CSoundCardSetup setup;
    return setup;
}

CSoundCardSetup::CSoundCardSetup()
{
    // holds_ has one flag per volume setter (indices 0 to 4 below); all start released so the
    // first Set calls reach the mixer.
    holds_.fill(false);
}

CString CSoundCardSetup::GetPlayDeviceName() const
{
    WaveDeviceCaps caps;
    // On failure a message is shown and an empty name is returned.
    if (WaveDevices::GetDevCaps(WaveDevices::Direction::Output, settings_.iPlayDev, &caps) != MMSYSERR_NOERROR) {
        AfxMessageBox("The function waveOutGetDevCaps could not be opened");
        return CString();
    }
    return caps.name;
}

CString CSoundCardSetup::GetRecDeviceName(int pair) const
{
    WaveDeviceCaps caps;
    if (WaveDevices::GetDevCaps(WaveDevices::Direction::Input, map_.GetDeviceId(pair), &caps) != MMSYSERR_NOERROR) {
        AfxMessageBox("The function waveInGetDevCaps could not be opened");
        return CString();
    }
    return caps.name;
}

int CSoundCardSetup::GetEffectiveSyncMode() const
{
    // During a measurement the mode fixed for the run wins, so changing settings_.nSyncMode
    // mid-run has no effect on it.
    return CMeasurementSettings::Current().measurementRunning ? runSyncMode_ : settings_.nSyncMode;
}

bool CSoundCardSetup::IsLoopbackSync() const
{
    // All three must hold: impulse-response mode, reference 1 and an effective sync mode above 2;
    // e.g. mode 3 outside a run with nSyncMode 3 qualifies, mode 2 does not.
    return CMeasurementSettings::Current().impulseResponseMode && impResReference_ == 1 && GetEffectiveSyncMode() > 2;
}

int CSoundCardSetup::GetSyncInputChannel() const
{
    // In mono recording the sync input is channel 0 whatever bSyncInputCh holds.
    return CMeasurementEngine::Instance().stereoRecording ? settings_.bSyncInputCh : 0;
}

bool CSoundCardSetup::SetSyncInputChannel(int channel)
{
    // Returns the previous state, not the new one; any nonzero channel is stored as 1.
    const bool before = settings_.bSyncInputCh != 0;
    settings_.bSyncInputCh = channel != 0 ? 1 : 0;
    return before;
}

bool CSoundCardSetup::IsStereoPlayback() const
{
    return CMeasurementEngine::Instance().stereoPlayback;
}

CString CSoundCardSetup::GetSaveToDiskFileName()
{
    // The default is stored back into settings, so WriteToSetup writes the same name.
    if (settings_.saveToDiskFile.IsEmpty())
        settings_.saveToDiskFile = "_SaveDurMeas.wav";
    // A relative name would land in whatever the working folder is (possibly unwritable).
    std::filesystem::path p(settings_.saveToDiskFile.c_str());
    if (p.is_relative()) {
        // The data folder is created before the joined path is returned, so the caller can open
        // the file at once; absolute names come back unchanged.
        AppFolders::ensureDir(AppFolders::dataDir());
        return CString((std::filesystem::path(AppFolders::dataDir()) / p).string().c_str());
    }
    return settings_.saveToDiskFile;
}

bool CSoundCardSetup::ReportPendingError(bool reopen)
{
    // True means nothing was pending; false means a message was shown, so callers can stop before
    // measuring.
    if (pendingError_ == 0)
        return true;
    static const struct {
        int id;
        const char* text;
    } kTexts[] = {
        {34451, "The sound card recording device has changed since this configuration was saved.\nYou can reload your "
                "setup containing sound card settings before attempting to perform any measurements. To do this, go to "
                "'Setup->Load...'."},
        {34452, "The sound card recording device in the configuration file could not be opened.\nYou should reselect your "
                "options before attempting any measurements."},
        {34453, "The sound card playback device has changed since this configuration was saved.\nYou should reselect your "
                "mixer options before attempting any measurements."},
        {34454, "The sound card playback device in the setup could not be opened.\nYou should reselect your options before "
                "attempting any measurements."},
    };
    // An id missing from the table shows nothing but is still cleared below.
    for (const auto& t : kTexts)
        if (t.id == pendingError_)
            AfxMessageBox(t.text);
    // Cleared before the dialog opens, so each error is reported once.
    pendingError_ = 0;
    // The settings dialog callback is optional; with reopen set and no callback nothing opens.
    if (reopen && CWaveEngine::Instance().openSoundCardSettings)
        CWaveEngine::Instance().openSoundCardSettings();
    return false;
}

void CSoundCardSetup::BackupLines(bool on)
{
    // The snapshot is taken only when turning on; turning off keeps the old values.
    backup_ = on;
    if (on) {
        backupMixerMode_ = settings_.mixerMode;
        backupRecLine_ = settings_.iRecLine;
        backupPlayLine_ = settings_.iPlayLine;
    }
}

// ---- mixers and lines -------------------------------------------------------------------------

void CSoundCardSetup::SetMixers(CMixer* input, CMixer* output)
{
    // Null for either side makes the getters below fall back to the shared CMixer instance.
    input_ = input;
    output_ = output;
}

CMixer* CSoundCardSetup::GetInputMixer() const { return input_ ? input_ : &CMixer::Input(); }

CMixer* CSoundCardSetup::GetOutputMixer() const { return output_ ? output_ : &CMixer::Output(); }

bool CSoundCardSetup::OpenOutputMixer()
{
    if (!settings_.bMixer)
        return false;
    // A failed open clears bMixer, so every later mixer call in this class returns false until the
    // flag is set again.
    if (GetOutputMixer()->OpenForWaveOut(settings_.iPlayDev))
        return true;
    settings_.bMixer = false;
    return false;
}

bool CSoundCardSetup::OpenInputMixer()
{
    if (!settings_.bMixer)
        return false;
    // The input mixer is reached only through the device of channel pair 0.
    if (GetInputMixer()->OpenForWaveIn(map_.GetDeviceId(0)))
        return true;
    settings_.bMixer = false;
    return false;
}

namespace {

// Every source of every destination of the mixer whose component type is `type`.
void collectSources(CMixer& mixer, uint32_t type, std::vector<uint32_t>& list)
{
    // Cleared first, so a mixer with no destinations, or whose lookups all fail, leaves the list
    // empty.
    list.clear();
    for (int d = 0; d < mixer.GetDestinationCount(); ++d) {
        MixerLine dest;
        dest.destination = static_cast<uint32_t>(d);
        // A destination whose info cannot be read is skipped, not treated as an error.
        if (mixer.GetLineInfo(dest, MIXER_GETLINEINFOF_DESTINATION) != 0)
            continue;
        for (uint32_t s = 0; s < dest.connections; ++s) {
            MixerLine src;
            src.destination = static_cast<uint32_t>(d);
            src.source = s;
            // Only line ids are kept; positions in the list are the indices held in settings, such
            // as iPlayLine.
            if (mixer.GetLineInfo(src, MIXER_GETLINEINFOF_SOURCE) == 0 && src.componentType == type)
                list.push_back(src.lineId);
        }
    }
}

uint32_t lineAt(const std::vector<uint32_t>& list, int index)
{
    // Negative or out-of-range indices give 0, the value CMixer uses for a missing line.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : 0;
}

}  // namespace

void CSoundCardSetup::CollectPlayLines()
{
    // If the output mixer cannot be opened, the previous list is kept rather than cleared.
    if (OpenOutputMixer())
        collectSources(*GetOutputMixer(), MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, playLines_);
}

void CSoundCardSetup::CollectLineInputs()
{
    if (OpenOutputMixer())
        collectSources(*GetOutputMixer(), MIXERLINE_COMPONENTTYPE_SRC_LINE, lineInputs_);
}

void CSoundCardSetup::CollectRecordLines()
{
    if (!OpenInputMixer())
        return;
    recordLines_.clear();
    const MixerLine& dest = GetInputMixer()->GetRecordingDestination();
    // Only the recording destination's sources are listed, unlike collectSources, which walks
    // every destination.
    for (uint32_t s = 0; s < dest.connections; ++s) {
        MixerLine src;
        src.destination = dest.destination;
        src.source = s;
        // Unreadable sources are dropped, which shifts later entries; iRecLine and iSyncLine index
        // this filtered list.
        if (GetInputMixer()->GetLineInfo(src, MIXER_GETLINEINFOF_SOURCE) == 0)
            recordLines_.push_back(src.lineId);
    }
}

uint32_t CSoundCardSetup::GetPlayLineId() const
{
    return lineAt(playLines_, settings_.iPlayLine);
}

uint32_t CSoundCardSetup::GetRecordLineId() const
{
    return lineAt(recordLines_, settings_.iRecLine);
}

uint32_t CSoundCardSetup::GetSyncLineId() const
{
    return lineAt(recordLines_, settings_.iSyncLine);
}

CString CSoundCardSetup::GetLineShortName(bool record) const
{
    CMixer* mixer = record ? GetInputMixer() : GetOutputMixer();
    // Empty when mixers are off or when the chosen mixer cannot describe the line id.
    if (!settings_.bMixer)
        return CString();
    MixerLine line;
    line.lineId = record ? GetRecordLineId() : GetPlayLineId();
    if (mixer->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
        return CString();
    return line.shortName;
}

// ---- volumes ------------------------------------------------------------------------------------

namespace {

bool isChannelOrderCard()
{
    const CSoundCardSetup& setup = CSoundCardSetup::Instance();
    // The last mapped recording device is checked; with no devices the index is clamped to 0.
    const int last = std::max(setup.CountRecordingDevices() - 1, 0);
    // On a device whose name contains this text, the input setters below swap channels when the
    // line index is 0.
    return WaveInNameContains(setup.GetRecDeviceId(last), "tbs pro series");
}

}  // namespace

bool CSoundCardSetup::SetPlayVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    // -1 reapplies the stored volume without changing it.
    if (value != -1)
        settings_.iVolMLSOut = value;
    // While held, the value is stored but the mixer is not touched, and the call still reports
    // success.
    if (holds_[0])
        return true;
    CMixer& out = *GetOutputMixer();
    const uint32_t v = static_cast<uint32_t>(settings_.iVolMLSOut);
    // In stereo both channels get the same value separately; the second write is skipped if the
    // first fails.
    if (IsStereoPlayback())
        return out.SetVolumeChannel(GetPlayLineId(), 0, v) && out.SetVolumeChannel(GetPlayLineId(), 1, v);
    return out.SetVolume(GetPlayLineId(), v);
}

bool CSoundCardSetup::SetSyncOutputVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolSyncOut = value;
    if (holds_[1])
        return true;
    CMixer& out = *GetOutputMixer();
    const uint32_t v = static_cast<uint32_t>(settings_.iVolSyncOut);
    // In stereo the sync signal uses channel 1 of the play line; in mono it sets the whole play
    // line, the same control SetPlayVolume writes.
    if (IsStereoPlayback())
        return out.SetVolumeChannel(GetPlayLineId(), 1, v);
    return out.SetVolume(GetPlayLineId(), v);
}

// channel < 0: every channel. A failing write to the source line goes to the recording
// destination instead.
bool CSoundCardSetup::writeInputVolume(int channel, int value, uint32_t lineId)
{
    CMixer& in = *GetInputMixer();
    const uint32_t v = static_cast<uint32_t>(value);
    // A negative channel writes all channels through SetVolume, otherwise only the one channel.
    auto write = [&](uint32_t id) { return channel < 0 ? in.SetVolume(id, v) : in.SetVolumeChannel(id, channel, v); };
    if (write(lineId))
        return true;
    MixerLine line;
    line.lineId = lineId;
    // The fallback needs the line's destination index; a line unknown to the mixer makes the call
    // fail.
    if (in.GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
        return false;
    // Source -1 asks for the destination line itself, so the volume lands on the recording
    // destination with the same channel rule.
    return write(in.GetSourceLineId(static_cast<int>(line.destination), -1));
}

bool CSoundCardSetup::SetSyncInputVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolSyncIn = value;
    if (holds_[2])
        return true;
    // Starts from the configured sync channel and swaps it on the channel-order card when the sync
    // line is index 0; e.g. bSyncInputCh 1 becomes channel 0.
    int channel = GetSyncInputChannel() != 0 ? 1 : 0;
    if (isChannelOrderCard() && settings_.iSyncLine == 0)
        channel = 1 - channel;
    const bool stereo = CMeasurementEngine::Instance().stereoRecording;
    // Mono recording writes every channel (-1).
    return writeInputVolume(stereo ? channel : -1, settings_.iVolSyncIn, GetSyncLineId());
}

bool CSoundCardSetup::SetCh1InputVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolCh1In = value;
    if (holds_[3])
        return true;
    const int channel = isChannelOrderCard() && settings_.iRecLine == 0 ? 1 : 0;
    const bool stereo = CMeasurementEngine::Instance().stereoRecording;
    return writeInputVolume(stereo ? channel : -1, settings_.iVolCh1In, GetRecordLineId());
}

bool CSoundCardSetup::SetCh2InputVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolCh2In = value;
    if (holds_[4])
        return true;
    // Always writes a single channel, even in mono recording, unlike the channel 1 setter.
    const int channel = isChannelOrderCard() && settings_.iRecLine == 0 ? 0 : 1;
    return writeInputVolume(channel, settings_.iVolCh2In, GetRecordLineId());
}

// ---- switches and muting --------------------------------------------------------------------------

int CSoundCardSetup::GetSpecificSwitches(const Switch** slots) const
{
    // Null slots asks only for the count; the pointer looks at switches_ itself, so a later
    // refresh changes what it shows.
    if (slots)
        *slots = switches_.data();
    return switchCount_;
}

bool CSoundCardSetup::RefreshSpecificSwitches()
{
    if (!settings_.bMixer)
        return false;
    // Returns false without work when neither the play device nor the pair 0 device changed since
    // the last refresh.
    if (settings_.iPlayDev == refreshedPlay_ && map_.GetDeviceId(0) == refreshedRec_)
        return false;
    refreshedPlay_ = settings_.iPlayDev;
    refreshedRec_ = map_.GetDeviceId(0);
    // Every slot is blanked before filling, so no stale switch stays past the new count.
    for (Switch& s : switches_)
        s = Switch{};
    switchCount_ = 0;
    const struct {
        CMixer* mixer;
        int kind;
        uint32_t line;
    } sides[] = {{GetOutputMixer(), 2, GetPlayLineId()}, {GetInputMixer(), 1, GetRecordLineId()}};
    for (const auto& side : sides) {
        MixerLine line;
        line.lineId = side.line;
        // Returning here leaves the device ids already recorded, so another call with the same
        // devices returns early at the check above.
        if (side.mixer->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
            return false;
        // Switches come from the destination line that the selected play or record line feeds, not
        // from that line itself.
        const uint32_t dest = side.mixer->GetSourceLineId(static_cast<int>(line.destination), -1);
        std::vector<MixerControl> controls;
        side.mixer->GetLineControls(dest, controls);
        for (const MixerControl& c : controls) {
            // At most kSwitchSlots are filled across both sides; further controls are ignored.
            if (switchCount_ >= kSwitchSlots)
                break;
            if (c.type != MIXERCONTROL_CONTROLTYPE_BOOLEAN && c.type != MIXERCONTROL_CONTROLTYPE_ONOFF &&
                c.type != MIXERCONTROL_CONTROLTYPE_LOUDNESS && c.type != MIXERCONTROL_CONTROLTYPE_BUTTON)
                continue;
            Switch& s = switches_[static_cast<size_t>(switchCount_)];
            s.mixer = side.kind;
            // Checkbox ids run from 1002 in slot order; e.g. the third switch gets 1004.
            s.checkBoxId = 1002 + switchCount_;
            s.value = false;
            s.type = c.type;
            s.lineId = dest;
            s.name = c.name.Left(kSwitchNameLength);
            ++switchCount_;
        }
    }
    return true;
}

bool CSoundCardSetup::MuteFeedbackLines()
{
    // Also true when nothing is done, so the switched-off case is not reported as a failure.
    if (!settings_.bMixer || !settings_.bMuteFeedbackOutputLines)
        return true;
    CMixer& out = *GetOutputMixer();
    ApplySpecificSwitches();
    // Auxiliary sources are muted only when a sync mixer is present.
    const bool aux = HasSyncMixer();
    for (int d = 0; d < out.GetDestinationCount(); ++d) {
        MixerLine dest;
        dest.destination = static_cast<uint32_t>(d);
        if (out.GetLineInfo(dest, MIXER_GETLINEINFOF_DESTINATION) != 0)
            continue;
        for (uint32_t s = 0; s < dest.connections; ++s) {
            MixerLine src;
            src.destination = static_cast<uint32_t>(d);
            src.source = s;
            if (out.GetLineInfo(src, MIXER_GETLINEINFOF_SOURCE) != 0)
                continue;
            const uint32_t t = src.componentType;
            if (t != MIXERLINE_COMPONENTTYPE_SRC_LINE && t != MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE &&
                !(aux && t == MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY))
                continue;
            // Each matching line or microphone source on every output destination gets volume 0
            // and mute on.
            out.SetSourceVolume(d, static_cast<int>(s), 0);
            out.SetSourceMute(d, static_cast<int>(s), 1);
            // With a line selection mode set, the destination's mono switch (source -1) is cleared
            // once per muted source.
            if (settings_.lineSelectionMode != 0)
                out.SetSwitch(d, -1, MIXERCONTROL_CONTROLTYPE_MONO, 0);
        }
    }
    return true;
}

// ---- the sound-card section of measurement setups ---------------------------------------------


namespace {

// A stored recording device equal to this marker is read back as -1 without any device search.
constexpr const char* kNotUsed = "<NotUsed>";

void writeUnsigned(const char* key, uint32_t value, std::ostream& os)
{
    WriteSetupEntry(CString(key), CString(std::to_string(value).c_str()), os);
    os.flush();
}

// A stored device: a name (searched for exactly, -1 when missing) or, up to two characters, an
// older numeric id.
int deviceIdOf(const CString& value, WaveDevices::Direction direction)
{
    if (value.GetLength() <= 2)
        return std::atoi(value.c_str());
    const int n = WaveDevices::GetNumDevs(direction);
    // Names must match exactly; the first device with that name wins, so two identical names
    // resolve to the lower id.
    for (int id = 0; id < n; ++id) {
        WaveDeviceCaps caps;
        if (WaveDevices::GetDevCaps(direction, id, &caps) == MMSYSERR_NOERROR && caps.name == value)
            return id;
    }
    return -1;
}

// The number on the next key line, or false when the stream holds none (the lines after the
// switches are read without giving up the whole setup). The key must begin with the prefix: a
// file that ends the section early keeps the next section's lines for their own reader.
bool readLooseNumber(std::istream& is, long long& value, const char* keyPrefix)
{
    if (!is.good())
        return false;
    // The position is saved so a non-matching line can be handed back to the next reader.
    const std::streampos at = is.tellg();
    std::string key;
    // rfind at 0 tests that the key starts with the prefix; e.g. "[PlayLineID3]" matches the
    // prefix "[PlayLineID".
    if (!(is >> key) || key.rfind(keyPrefix, 0) != 0 || !(is >> value)) {
        // Not this line: leave it for the next reader.
        is.clear();
        // A stream that cannot report a position (tellg -1) is not rewound.
        if (at != std::streampos(-1))
            is.seekg(at);
        return false;
    }
    return true;
}

// Moves past the rest of the current line when it holds nothing but blanks.
void skipLineEnd(std::istream& is)
{
    using traits = std::char_traits<char>;
    if (!is.good())
        return;
    const std::streampos at = is.tellg();
    // Only blanks and a carriage return may come before the newline; anything else ends the scan.
    for (int c = is.peek(); c != traits::eof(); c = is.peek()) {
        if (c == '\n') {
            is.get();
            return;
        }
        if (c != ' ' && c != '\t' && c != '\r')
            break;
        is.get();
    }
    // Text after the last value, or the end of the stream: stay where the value ended.
    is.clear(is.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    if (at != std::streampos(-1))
        is.seekg(at);
}

uint16_t productIdOf(WaveDevices::Direction direction, int id, bool* ok)
{
    WaveDeviceCaps caps;
    *ok = WaveDevices::GetDevCaps(direction, id, &caps) == MMSYSERR_NOERROR;
    return caps.productId;
}

}  // namespace

bool CSoundCardSetup::WriteToSetup(std::ostream& os)
{
    // Each entry is flushed as soon as it is written.
    auto flushInt = [&os](const char* key, int v) {
        WriteSetupInt(CString(key), v, os);
        os.flush();
    };
    auto flushBool = [&os](const char* key, bool v) {
        WriteSetupBool(CString(key), v, os);
        os.flush();
    };
    // Devices are stored by name; deviceIdOf turns the name back into an id on reading.
    WriteSetupString(CString("iPlayDev"), GetWaveOutDeviceName(settings_.iPlayDev), os);
    flushInt("iPlayLine", settings_.iPlayLine);
    flushInt("iPlayMasterVol", settings_.iPlayMasterVol);
    // One entry per input pair, kPairs in all, read back in the same place by ReadFromSetup.
    for (int pair = 0; pair < CInputDeviceMap::kPairs; ++pair)
        WriteSetupString(CString::Formatted("GetRecDevID_%d", pair), map_.GetDeviceName(pair), os);
    flushInt("iRecLine", settings_.iRecLine);
    flushInt("iSyncLine", settings_.iSyncLine);
    flushInt("iVolMLSOut", settings_.iVolMLSOut);
    flushInt("iVolSyncOut", settings_.iVolSyncOut);
    flushInt("iVolSyncIn", settings_.iVolSyncIn);
    flushInt("iVolCh1In", settings_.iVolCh1In);
    flushInt("iVolCh2In", settings_.iVolCh2In);
    flushInt("iTreble", settings_.iTreble);
    flushInt("iBass", settings_.iBass);
    flushBool("bMixer", settings_.bMixer);
    flushInt("bSyncInputCh", settings_.bSyncInputCh);
    flushBool("bMuteFeedbackOutputLines", settings_.bMuteFeedbackOutputLines);
    flushBool("bSaveToDisk", settings_.bSaveToDisk);
    flushInt("nSyncMode", settings_.nSyncMode);
    flushBool("bUseMLSAsSync", settings_.bUseMLSAsSync);
    flushInt("nMixerLineOffset", settings_.nMixerLineOffset);
    flushInt("i1chMode", settings_.i1chMode);
    flushInt("iSoundCardDelay", settings_.iSoundCardDelay);
    flushInt("iPlayBits", settings_.iPlayBits);
    flushInt("iRecBits", settings_.iRecBits);
    if (settings_.saveToDiskFile.IsEmpty())
        settings_.saveToDiskFile = "_SaveDurMeas.wav";
    WriteSetupEntry(CString("RecordFilename"), settings_.saveToDiskFile, os);
    // Only filled slots are saved; each block holds seven entries in the order ReadFromSetup reads
    // them.
    flushInt("#_of_Boolean_controls", switchCount_);
    for (int i = 0; i < switchCount_; ++i) {
        const Switch& s = switches_[static_cast<size_t>(i)];
        const char* word = s.mixer == 1 ? "mixerWaveIn" : s.mixer == 2 ? "mixerWaveOut" : "mixerNone";
        flushInt(CString::Formatted("%s%d", word, i).c_str(), s.mixer);
        flushInt(CString::Formatted("BoolControl_idc%d", i).c_str(), s.checkBoxId);
        flushInt(CString::Formatted("BoolControl_value%d", i).c_str(), s.value ? 1 : 0);
        writeUnsigned(CString::Formatted("BoolControl_type%d", i).c_str(), s.type, os);
        writeUnsigned(CString::Formatted("BoolControl_lineid%d", i).c_str(), s.lineId, os);
        // The name length is written, but ReadFromSetup reads and ignores it.
        flushInt(CString::Formatted("BoolControl_namelen%d", i).c_str(), s.name.GetLength());
        WriteSetupEntry(CString::Formatted("BoolControl_name%d", i), s.name, os);
    }
    bool ok = false;
    // Product ids are compared on reading to tell whether the saved devices are still the same
    // hardware.
    writeUnsigned("WaveOutCaps_Pid", productIdOf(WaveDevices::Direction::Output, settings_.iPlayDev, &ok), os);
    writeUnsigned("WaveInCaps_Pid", productIdOf(WaveDevices::Direction::Input, map_.GetDeviceId(0), &ok), os);
    const std::vector<uint32_t>* lists[2] = {&playLines_, &recordLines_};
    const char* counts[2] = {"PlayLineNo", "RecSyncLineNo"};
    const char* ids[2] = {"PlayLineID", "RecSyncLineID"};
    for (int l = 0; l < 2; ++l) {
        // Each list is cut to kMaxLineIds entries and written as a count followed by numbered ids.
        const int n = std::min<int>(static_cast<int>(lists[l]->size()), kMaxLineIds);
        flushInt(counts[l], n);
        for (int i = 0; i < n; ++i)
            writeUnsigned(CString::Formatted("%s%d", ids[l], i).c_str(), (*lists[l])[static_cast<size_t>(i)], os);
    }
    os.flush();
    // The result is the stream state after the last flush.
    return os.good();
}

bool CSoundCardSetup::ReadFromSetup(std::istream& is, bool apply)
{
    // Any earlier pending error is dropped; this read decides anew.
    pendingError_ = 0;
    try {
        // 2-5: devices, lines, volumes and flags.
        const CString play = ReadNextSetupString(is);
        settings_.iPlayDev = deviceIdOf(play, WaveDevices::Direction::Output);
        settings_.iPlayLine = ReadNextSetupInt(is);
        settings_.iPlayMasterVol = ReadNextSetupInt(is);
        CString rec[CInputDeviceMap::kPairs];
        for (CString& r : rec)
            r = ReadNextSetupString(is);
        settings_.iRecLine = ReadNextSetupInt(is);
        settings_.iSyncLine = ReadNextSetupInt(is);
        settings_.iVolMLSOut = ReadNextSetupInt(is);
        settings_.iVolSyncOut = ReadNextSetupInt(is);
        settings_.iVolSyncIn = ReadNextSetupInt(is);
        settings_.iVolCh1In = ReadNextSetupInt(is);
        settings_.iVolCh2In = ReadNextSetupInt(is);
        settings_.iTreble = ReadNextSetupInt(is);
        settings_.iBass = ReadNextSetupInt(is);
        // Pairs are mapped only after all names are read; the marker maps to -1 directly.
        for (int pair = 0; pair < CInputDeviceMap::kPairs; ++pair)
            map_.SetDeviceId(pair, rec[pair] == kNotUsed ? -1 : deviceIdOf(rec[pair], WaveDevices::Direction::Input));
        settings_.bMixer = ReadNextSetupBool(is);
        settings_.bSyncInputCh = ReadNextSetupInt(is);
        settings_.bMuteFeedbackOutputLines = ReadNextSetupBool(is);
        settings_.bSaveToDisk = ReadNextSetupBool(is);
        settings_.nSyncMode = ReadNextSetupInt(is);
        settings_.bUseMLSAsSync = ReadNextSetupBool(is);
        settings_.nMixerLineOffset = ReadNextSetupInt(is);
        settings_.i1chMode = ReadNextSetupInt(is);
        settings_.iSoundCardDelay = ReadNextSetupInt(is);
        settings_.iPlayBits = ReadNextSetupInt(is);
        settings_.iRecBits = ReadNextSetupInt(is);
        // 6: the save-to-disk file stays as it was.
        ReadNextSetupString(is);
        // 7: switches; blocks beyond the four slots are read and dropped so that the lines
        // after them stay in place.
        const int count = ReadNextSetupInt(is);
        for (int i = 0; i < count; ++i) {
            // A slot's previous fields are the base, so a mixer value outside 0 to 2 keeps the old
            // kind.
            Switch s = i < kSwitchSlots ? switches_[static_cast<size_t>(i)] : Switch{};
            const int mixer = ReadNextSetupInt(is);
            if (mixer >= 0 && mixer <= 2)
                s.mixer = mixer;
            s.checkBoxId = ReadNextSetupInt(is);
            s.value = ReadNextSetupInt(is) != 0;
            // Type and line id go through doubles, which hold any 32-bit unsigned value exactly,
            // then are cast back.
            s.type = static_cast<uint32_t>(ReadNextSetupDouble(is));
            s.lineId = static_cast<uint32_t>(ReadNextSetupDouble(is));
            // The stored name length is skipped; the name is cut by kSwitchNameLength instead.
            ReadNextSetupInt(is);
            CString name = ReadNextSetupString(is);
            s.name = name.Left(kSwitchNameLength);
            if (i < kSwitchSlots)
                switches_[static_cast<size_t>(i)] = s;
        }
        // A negative count reads no blocks and yields zero switches; with four slots, a count of 6
        // reads six blocks and keeps four.
        switchCount_ = std::clamp(count, 0, kSwitchSlots);
    } catch (const InvalidConfigFileException&) {
        return false;
    }
    // 8: the mixers and their lines from the devices just read.
    if (apply && settings_.bMixer) {
        CollectPlayLines();
        CollectLineInputs();
        CollectRecordLines();
    }
    // 9-11: the devices' product ids.
    long long outPid = 0;
    // The saved output product id is optional; without it only an unreadable device raises an
    // error.
    const bool haveOut = readLooseNumber(is, outPid, "[WaveOutCaps_Pid]");
    // On a mixer with a single microphone input both channel volumes are written once and then
    // held, so later volume calls only store values.
    if (GetInputMixer()->HasSingleMicrophoneInput()) {
        SetHoldCh1InputVolume(false);
        SetHoldCh2InputVolume(false);
        SetCh1InputVolume(-1);
        SetCh2InputVolume(-1);
        SetHoldCh1InputVolume(true);
        SetHoldCh2InputVolume(true);
    }
    bool ok = false;
    if (apply) {
        const uint16_t pid = productIdOf(WaveDevices::Direction::Output, settings_.iPlayDev, &ok);
        // An unreadable play device or a changed product id turns the mixer off and stores the
        // message id for ReportPendingError.
        if (!ok) {
            pendingError_ = 34454;
            settings_.bMixer = false;
        } else if (haveOut && pid != static_cast<uint16_t>(outPid)) {
            pendingError_ = 34453;
            settings_.bMixer = false;
        }
    }
    long long inPid = 0;
    const bool haveIn = readLooseNumber(is, inPid, "[WaveInCaps_Pid]");
    if (apply) {
        const uint16_t pid = productIdOf(WaveDevices::Direction::Input, map_.GetDeviceId(0), &ok);
        // Input errors leave bMixer as it is and replace any output error, so only one message is
        // reported.
        if (!ok)
            pendingError_ = 34452;
        else if (haveIn && pid != static_cast<uint16_t>(inPid))
            pendingError_ = 34451;
    }
    // 12: the line lists, read while the stream holds and cut to twenty.
    std::vector<uint32_t>* lists[2] = {&playLines_, &recordLines_};
    const char* countKeys[2] = {"[PlayLineNo]", "[RecSyncLineNo]"};
    const char* idKeys[2] = {"[PlayLineID", "[RecSyncLineID"};
    for (int l = 0; l < 2; ++l) {
        std::vector<uint32_t>* list = lists[l];
        list->clear();
        long long n = 0;
        // A missing count leaves the list empty.
        if (!readLooseNumber(is, n, countKeys[l]))
            continue;
        for (long long i = 0; i < n; ++i) {
            long long id = 0;
            // Stops at the first line without the id prefix, so fewer ids than the count is
            // accepted.
            if (!readLooseNumber(is, id, idKeys[l]))
                break;
            // Ids beyond kMaxLineIds are still consumed from the stream but dropped.
            if (list->size() < static_cast<size_t>(kMaxLineIds))
                list->push_back(static_cast<uint32_t>(id));
        }
    }
    // Failures from the loose reads are cleared so the caller can go on reading; the eof bit is
    // kept.
    is.clear(is.rdstate() & ~std::ios::failbit);
    // The values above were read as words, which leaves the section's last line end unread; the
    // setup's next reader takes whole lines and starts on the line after the section.
    skipLineEnd(is);
    return true;
}

bool CSoundCardSetup::DevicesMatchSetup(const CString& path) const
{
    // The setup already loaded counts as matching, except during startup, when the file is
    // checked.
    if (path == currentSetup_ && !startingUp_)
        return true;
    CString value;
    GetSetupKeyValue(path, CString("[iPlayDev]"), value);
    if (value != GetWaveOutDeviceName(settings_.iPlayDev))
        return false;
    // Pairs 0 to 8 are compared by name; any difference, or a different play device, means no
    // match.
    for (int pair = 0; pair <= 8; ++pair) {
        GetSetupKeyValue(path, CString::Formatted("[GetRecDevID_%d]", pair), value);
        if (value != map_.GetDeviceName(pair))
            return false;
    }
    return true;
}

// ---- dialogs ------------------------------------------------------------------------------------

namespace {
// Optional callback that shows the dialogs; without it showDialog still refreshes the levels
// window and returns true.
CSoundCardSetup::DialogRunner g_dialogRunner;

bool showDialog(CSoundCardSetup& setup, int templateId, CWnd* parent)
{
    // Without mixers nothing is shown and false is returned.
    if (!setup.HasMixers())
        return false;
    if (g_dialogRunner)
        g_dialogRunner(setup, templateId, parent);
    CEngineHost::Current().RefreshLevelsWindow(false);
    return true;
}
}  // namespace

void CSoundCardSetup::SetDialogRunner(DialogRunner runner)
{
    g_dialogRunner = std::move(runner);
}

bool CSoundCardSetup::ShowDialog(CWnd* parent)
{
    return showDialog(*this, kSettingsDialog, parent);
}

bool CSoundCardSetup::ShowSystemDelayDialog(CWnd* parent)
{
    return showDialog(*this, kSystemDelayDialog, parent);
}

CString CSoundCardSetup::GetLineName(bool record, uint32_t lineId) const
{
    CMixer* mixer = record ? GetInputMixer() : GetOutputMixer();
    MixerLine line;
    line.lineId = lineId;
    if (!mixer || mixer->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
        return CString();
    return line.name;
}

bool CSoundCardSetup::ForceWavExtension(CString& path)
{
    // Only the file's own name counts: a dot in a folder name ("take.1/m") is no extension.
    std::filesystem::path p(path.c_str());
    const std::string ext = p.extension().string();
    // No extension or a bare trailing dot gets .wav and returns false; true only when another
    // extension is replaced, e.g. "a.txt" becomes "a.wav".
    if (ext.empty() || ext == ".") {
        p.replace_extension(".wav");
        path = p.string().c_str();
        return false;
    }
    // The comparison is case-sensitive, so ".WAV" is replaced and reported as changed.
    if (ext == ".wav")
        return false;
    p.replace_extension(".wav");
    path = p.string().c_str();
    return true;
}
