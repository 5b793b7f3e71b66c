#include "engine/CSoundCardSetup.h"

#include <filesystem>

#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CMixer.h"
#include "engine/MixerSwitching.h"
#include "engine/WaveDeviceNames.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"

CSoundCardSetup& CSoundCardSetup::Instance()
{
    static CSoundCardSetup setup;
    return setup;
}

CSoundCardSetup::CSoundCardSetup()
{
    holds_.fill(false);
}

CString CSoundCardSetup::GetPlayDeviceName() const
{
    WaveDeviceCaps caps;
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
    return CMeasurementSettings::Current().measurementRunning ? runSyncMode_ : settings_.nSyncMode;
}

bool CSoundCardSetup::IsLoopbackSync() const
{
    return CMeasurementSettings::Current().impulseResponseMode && impResReference_ == 1 && GetEffectiveSyncMode() > 2;
}

int CSoundCardSetup::GetSyncInputChannel() const
{
    return CMeasurementEngine::Instance().stereoRecording ? settings_.bSyncInputCh : 0;
}

bool CSoundCardSetup::SetSyncInputChannel(int channel)
{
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
    if (settings_.saveToDiskFile.IsEmpty())
        settings_.saveToDiskFile = "_SaveDurMeas.wav";
    // A relative name would land in whatever the working folder is (possibly unwritable).
    std::filesystem::path p(settings_.saveToDiskFile.c_str());
    if (p.is_relative()) {
        AppFolders::ensureDir(AppFolders::dataDir());
        return CString((std::filesystem::path(AppFolders::dataDir()) / p).string().c_str());
    }
    return settings_.saveToDiskFile;
}

bool CSoundCardSetup::ReportPendingError(bool)
{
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
    for (const auto& t : kTexts)
        if (t.id == pendingError_)
            AfxMessageBox(t.text);
    pendingError_ = 0;
    return false;
}

void CSoundCardSetup::BackupLines(bool on)
{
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
    input_ = input;
    output_ = output;
}

bool CSoundCardSetup::OpenOutputMixer()
{
    if (!settings_.bMixer || output_ == nullptr)
        return false;
    if (output_->OpenForWaveOut(settings_.iPlayDev))
        return true;
    settings_.bMixer = false;
    return false;
}

bool CSoundCardSetup::OpenInputMixer()
{
    if (!settings_.bMixer || input_ == nullptr)
        return false;
    if (input_->OpenForWaveIn(map_.GetDeviceId(0)))
        return true;
    settings_.bMixer = false;
    return false;
}

namespace {

// Every source of every destination of the mixer whose component type is `type`.
void collectSources(CMixer& mixer, uint32_t type, std::vector<uint32_t>& list)
{
    list.clear();
    for (int d = 0; d < mixer.GetDestinationCount(); ++d) {
        MixerLine dest;
        dest.destination = static_cast<uint32_t>(d);
        if (mixer.GetLineInfo(dest, MIXER_GETLINEINFOF_DESTINATION) != 0)
            continue;
        for (uint32_t s = 0; s < dest.connections; ++s) {
            MixerLine src;
            src.destination = static_cast<uint32_t>(d);
            src.source = s;
            if (mixer.GetLineInfo(src, MIXER_GETLINEINFOF_SOURCE) == 0 && src.componentType == type)
                list.push_back(src.lineId);
        }
    }
}

uint32_t lineAt(const std::vector<uint32_t>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : 0;
}

}  // namespace

void CSoundCardSetup::CollectPlayLines()
{
    if (OpenOutputMixer())
        collectSources(*output_, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, playLines_);
}

void CSoundCardSetup::CollectLineInputs()
{
    if (OpenOutputMixer())
        collectSources(*output_, MIXERLINE_COMPONENTTYPE_SRC_LINE, lineInputs_);
}

void CSoundCardSetup::CollectRecordLines()
{
    if (!OpenInputMixer())
        return;
    recordLines_.clear();
    const MixerLine& dest = input_->GetRecordingDestination();
    for (uint32_t s = 0; s < dest.connections; ++s) {
        MixerLine src;
        src.destination = dest.destination;
        src.source = s;
        if (input_->GetLineInfo(src, MIXER_GETLINEINFOF_SOURCE) == 0)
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
    CMixer* mixer = record ? input_ : output_;
    if (!settings_.bMixer || mixer == nullptr)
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
    const int last = std::max(setup.CountRecordingDevices() - 1, 0);
    return WaveInNameContains(setup.GetRecDeviceId(last), "tbs pro series");
}

}  // namespace

bool CSoundCardSetup::SetPlayVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolMLSOut = value;
    if (holds_[0])
        return true;
    if (output_ == nullptr)
        return false;
    const uint32_t v = static_cast<uint32_t>(settings_.iVolMLSOut);
    if (IsStereoPlayback())
        return output_->SetVolumeChannel(GetPlayLineId(), 0, v) && output_->SetVolumeChannel(GetPlayLineId(), 1, v);
    return output_->SetVolume(GetPlayLineId(), v);
}

bool CSoundCardSetup::SetSyncOutputVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolSyncOut = value;
    if (holds_[1])
        return true;
    if (output_ == nullptr)
        return false;
    const uint32_t v = static_cast<uint32_t>(settings_.iVolSyncOut);
    if (IsStereoPlayback())
        return output_->SetVolumeChannel(GetPlayLineId(), 1, v);
    return output_->SetVolume(GetPlayLineId(), v);
}

// channel < 0: every channel. A failing write to the source line goes to the recording
// destination instead.
bool CSoundCardSetup::writeInputVolume(int channel, int value, uint32_t lineId)
{
    if (input_ == nullptr)
        return false;
    const uint32_t v = static_cast<uint32_t>(value);
    auto write = [&](uint32_t id) {
        return channel < 0 ? input_->SetVolume(id, v) : input_->SetVolumeChannel(id, channel, v);
    };
    if (write(lineId))
        return true;
    MixerLine line;
    line.lineId = lineId;
    if (input_->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
        return false;
    return write(input_->GetSourceLineId(static_cast<int>(line.destination), -1));
}

bool CSoundCardSetup::SetSyncInputVolume(int value)
{
    if (!settings_.bMixer)
        return false;
    if (value != -1)
        settings_.iVolSyncIn = value;
    if (holds_[2])
        return true;
    int channel = GetSyncInputChannel() != 0 ? 1 : 0;
    if (isChannelOrderCard() && settings_.iSyncLine == 0)
        channel = 1 - channel;
    const bool stereo = CMeasurementEngine::Instance().stereoRecording;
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
    const int channel = isChannelOrderCard() && settings_.iRecLine == 0 ? 0 : 1;
    return writeInputVolume(channel, settings_.iVolCh2In, GetRecordLineId());
}

// ---- switches and muting --------------------------------------------------------------------------

int CSoundCardSetup::GetSpecificSwitches(const Switch** slots) const
{
    if (slots)
        *slots = switches_.data();
    return switchCount_;
}

bool CSoundCardSetup::RefreshSpecificSwitches()
{
    if (!settings_.bMixer)
        return false;
    if (settings_.iPlayDev == refreshedPlay_ && map_.GetDeviceId(0) == refreshedRec_)
        return false;
    refreshedPlay_ = settings_.iPlayDev;
    refreshedRec_ = map_.GetDeviceId(0);
    for (Switch& s : switches_)
        s = Switch{};
    switchCount_ = 0;
    const struct {
        CMixer* mixer;
        int kind;
        uint32_t line;
    } sides[] = {{output_, 2, GetPlayLineId()}, {input_, 1, GetRecordLineId()}};
    for (const auto& side : sides) {
        if (side.mixer == nullptr)
            return false;
        MixerLine line;
        line.lineId = side.line;
        if (side.mixer->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) != 0)
            return false;
        const uint32_t dest = side.mixer->GetSourceLineId(static_cast<int>(line.destination), -1);
        std::vector<MixerControl> controls;
        side.mixer->GetLineControls(dest, controls);
        for (const MixerControl& c : controls) {
            if (switchCount_ >= kSwitchSlots)
                break;
            if (c.type != MIXERCONTROL_CONTROLTYPE_BOOLEAN && c.type != MIXERCONTROL_CONTROLTYPE_ONOFF &&
                c.type != MIXERCONTROL_CONTROLTYPE_LOUDNESS && c.type != MIXERCONTROL_CONTROLTYPE_BUTTON)
                continue;
            Switch& s = switches_[static_cast<size_t>(switchCount_)];
            s.mixer = side.kind;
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
    if (!settings_.bMixer || !settings_.bMuteFeedbackOutputLines || output_ == nullptr)
        return true;
    ApplySpecificSwitches();
    const bool aux = HasSyncMixer();
    for (int d = 0; d < output_->GetDestinationCount(); ++d) {
        MixerLine dest;
        dest.destination = static_cast<uint32_t>(d);
        if (output_->GetLineInfo(dest, MIXER_GETLINEINFOF_DESTINATION) != 0)
            continue;
        for (uint32_t s = 0; s < dest.connections; ++s) {
            MixerLine src;
            src.destination = static_cast<uint32_t>(d);
            src.source = s;
            if (output_->GetLineInfo(src, MIXER_GETLINEINFOF_SOURCE) != 0)
                continue;
            const uint32_t t = src.componentType;
            if (t != MIXERLINE_COMPONENTTYPE_SRC_LINE && t != MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE &&
                !(aux && t == MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY))
                continue;
            output_->SetSourceVolume(d, static_cast<int>(s), 0);
            output_->SetSourceMute(d, static_cast<int>(s), 1);
            if (settings_.lineSelectionMode != 0)
                output_->SetSwitch(d, -1, MIXERCONTROL_CONTROLTYPE_MONO, 0);
        }
    }
    return true;
}
