/*
 * Wraps one mixer device per direction for a measurement. It opens the device for a wave device,
 * finds lines and their controls, sets volumes, mutes and the record-line selection, and saves and
 * restores control values around a run. Input and Output each return their own lasting instance,
 * and OpenFor must succeed before the device is used: most calls give false, 0 or a bad-device
 * code while no device is open. Selection and switch changes are also turned off while the
 * sound-card setup's line selection mode is 0. Saved controls go on a stack that RestoreControls
 * writes back.
 */
#include "engine/CMixer.h"

#include <cmath>

#include "engine/CSoundCardSetup.h"
#include "platform/MixerDevices.h"
#include "platform/PromptService.h"
#include "platform/WaveHeader.h"

namespace {

// Whether SelectRecordLines warns about an out-of-range line offset; both mixers share it, and
// SetOffsetWarningsShown sets it.
bool g_offsetWarnings = true;

// Linux is never the system version whose drivers list recording items in reverse.
bool isVersion51()
{
    return false;
}

}  // namespace

CMixer& CMixer::Input()
{
    // Separate statics, so the input and the output mixer each keep their own device and state.
    static CMixer mixer;
    return mixer;
}

CMixer& CMixer::Output()
{
    static CMixer mixer;
    return mixer;
}

CMixer::~CMixer()
{
    Close();
    initialised_ = false;
}

void CMixer::SetOffsetWarningsShown(bool shown)
{
    g_offsetWarnings = shown;
}

bool CMixer::OpenFor(bool input, int waveDeviceId)
{
    // initialised_ is set even when the open then fails; a device already held is closed first, so
    // a reopen never keeps two.
    initialised_ = true;
    if (device_)
        Close();
    device_ = MixerDevices::Open(input ? WaveStream::Direction::Input : WaveStream::Direction::Output, waveDeviceId);
    if (!device_)
        return false;
    MixerLine dest;
    // The destination is looked up by the wave-in component type for both directions, and its line
    // info is kept in recording_.
    dest.componentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    // The open succeeds only when both the capabilities and that destination line can be read;
    // otherwise the new device is dropped again.
    if (device_->GetCaps(caps_) == MMSYSERR_NOERROR &&
        device_->GetLineInfo(dest, MIXER_GETLINEINFOF_COMPONENTTYPE) == MMSYSERR_NOERROR) {
        recording_ = dest;
        open_ = true;
        return true;
    }
    device_.reset();
    return false;
}

bool CMixer::OpenForWaveIn(int waveDeviceId)
{
    return OpenFor(true, waveDeviceId);
}

bool CMixer::OpenForWaveOut(int waveDeviceId)
{
    return OpenFor(false, waveDeviceId);
}

void CMixer::Close()
{
    open_ = false;
    device_.reset();
}

int CMixer::GetLineInfo(MixerLine& line, uint32_t query)
{
    if (!IsOpen())
        return MMSYSERR_BADDEVICEID;
    return device_->GetLineInfo(line, query);
}

int CMixer::GetDestinationCount() const
{
    // Taken from the capabilities read at open.
    return IsOpen() ? static_cast<int>(caps_.destinations) : 0;
}

// A negative source asks for the destination line itself, and the structure's source field is
// clamped to 0 in that case. Every failure returns 0, so 0 also means no line.
uint32_t CMixer::GetSourceLineId(int destination, int source)
{
    if (!IsOpen())
        return 0;
    MixerLine line;
    line.destination = static_cast<uint32_t>(destination);
    line.source = static_cast<uint32_t>(std::max(source, 0));
    if (device_->GetLineInfo(line, source < 0 ? MIXER_GETLINEINFOF_DESTINATION : MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR)
        return 0;
    return line.lineId;
}

bool CMixer::LineById(uint32_t lineId, MixerLine& line) const
{
    line.lineId = lineId;
    return device_->GetLineInfo(line, MIXER_GETLINEINFOF_LINEID) == MMSYSERR_NOERROR;
}

bool CMixer::GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls)
{
    controls.clear();
    if (!IsOpen())
        return false;
    MixerLine line;
    // A line that reports no controls fails before its controls are requested, and an empty
    // control list also counts as failure.
    if (!LineById(lineId, line) || line.controls == 0)
        return false;
    return device_->GetLineControls(lineId, controls) == MMSYSERR_NOERROR && !controls.empty();
}

bool CMixer::FindControl(uint32_t lineId, MixerControl& control, uint32_t type)
{
    std::vector<MixerControl> controls;
    if (!GetLineControls(lineId, controls))
        return false;
    // The first control of the requested type is taken.
    for (const MixerControl& c : controls)
        if (c.type == type) {
            control = c;
            return true;
        }
    return false;
}

// True only for a device with exactly two destinations, where destination 0 has at least one
// connection and exactly one control, destination 1 has one connection, and that single source is
// a microphone.
bool CMixer::HasSingleMicrophoneInput()
{
    if (!IsOpen() || caps_.destinations != 2)
        return false;
    MixerLine d0;
    d0.destination = 0;
    MixerLine d1;
    d1.destination = 1;
    if (device_->GetLineInfo(d0, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR ||
        device_->GetLineInfo(d1, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR)
        return false;
    if (d0.connections < 1 || d0.controls != 1 || d1.connections != 1)
        return false;
    MixerLine s;
    s.destination = 1;
    s.source = 0;
    if (device_->GetLineInfo(s, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR)
        return false;
    return s.componentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
}

uint32_t CMixer::FindSelectControl(uint32_t lineId, MixerControl& control)
{
    std::vector<MixerControl> controls;
    if (!GetLineControls(lineId, controls))
        return 0;
    // A mixer-type control is preferred to a mux. The type found is returned, and 0 means neither
    // was found.
    for (const uint32_t type : {MIXERCONTROL_CONTROLTYPE_MIXER, MIXERCONTROL_CONTROLTYPE_MUX})
        for (const MixerControl& c : controls)
            if (c.type == type) {
                control = c;
                return type;
            }
    return 0;
}

uint32_t CMixer::GetSelectState(uint32_t destinationLineId, std::vector<uint32_t>& items)
{
    MixerControl c;
    const uint32_t type = FindSelectControl(destinationLineId, c);
    if (type == 0)
        return 0;
    std::vector<uint32_t> values;
    if (device_->GetControlDetails(c.controlId, values) != MMSYSERR_NOERROR)
        return 0;
    // items gets one entry per item of the control, each 1 for a nonzero value and 0 otherwise;
    // entries past the values read stay 0.
    items.assign(c.multipleItems, 0);
    for (size_t i = 0; i < items.size() && i < values.size(); ++i)
        items[i] = values[i] != 0 ? 1 : 0;
    return type;
}

bool CMixer::SetSelectState(uint32_t destinationLineId, const std::vector<uint32_t>& items)
{
    if (CSoundCardSetup::Instance().GetMixerLineSelection() == 0)
        return false;
    MixerControl c;
    // items needs at least one entry per item of the control, and any extra entries are cut off
    // before writing.
    if (FindSelectControl(destinationLineId, c) == 0 || items.size() < c.multipleItems || c.multipleItems == 0)
        return false;
    std::vector<uint32_t> values(items.begin(), items.begin() + c.multipleItems);
    return device_->SetControlDetails(c.controlId, values) == MMSYSERR_NOERROR;
}

bool CMixer::SelectRecordLines(const std::vector<uint32_t>& lineIds)
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    const int mode = setup.GetMixerLineSelection();
    if (mode == 0 || lineIds.empty() || !IsOpen())
        return false;
    MixerLine first;
    if (!LineById(lineIds[0], first))
        return false;
    // The selection control is found on the destination of the first listed line, reached by
    // passing source -1, and every listed line is marked in that one control.
    const uint32_t destId = GetSourceLineId(static_cast<int>(first.destination), -1);
    std::vector<uint32_t> items;
    const uint32_t type = GetSelectState(destId, items);
    if (type == 0 || items.empty())
        return false;
    // Everything is cleared first, so only the listed lines end up selected.
    std::fill(items.begin(), items.end(), 0);
    const long long n = static_cast<long long>(items.size());
    const long long o = setup.Values().nMixerLineOffset;
    // Mode 1 follows isVersion51, which is false here; mode 2 never reverses; any other nonzero
    // mode reverses the numbering.
    const bool reverse = mode == 1 ? isVersion51() : mode != 2;
    for (const uint32_t id : lineIds) {
        MixerLine line;
        if (!LineById(id, line))
            return false;
        MixerLine again;
        again.destination = line.destination;
        again.source = line.source;
        if (device_->GetLineInfo(again, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR)
            return false;
        const long long s = again.source;
        if (g_offsetWarnings) {
            if (o >= n)
                AfxMessageBox("Warning! The line offset value is too high. Go to 'Measurement->Sound Card...' and click "
                              "the 'More' button. The set the 'Offset' number to zero.");
            else if (o <= -n)
                AfxMessageBox("Warning! The line offset value is too low. Go to 'Measurement->Sound Card...' and click "
                              "the 'More' button. The set the 'Offset' number to zero.");
        }
        // With n = 4 items, offset 1 and source 0, forward gives 0 + 1 = 1, and reversed gives 1 -
        // 0 + 4 - 1 = 4.
        const long long x = reverse ? o - s + n - 1 : s + o;
        // The floor-based modulo keeps the item within 0..n-1 even for negative x: x = 4 gives 0,
        // and x = -1 gives -1 - 4 * (-1) = 3.
        const long long item = x - n * static_cast<long long>(std::floor(static_cast<double>(x) / static_cast<double>(n)));
        items[static_cast<size_t>(item)] = 1;
        // A mux selects a single line, so only the first listed line is marked.
        if (type == MIXERCONTROL_CONTROLTYPE_MUX)
            break;
    }
    // This is reached only when every line was found, because a failed lookup above returns before
    // anything is written.
    return SetSelectState(destId, items);
}

bool CMixer::SetControlChannel(uint32_t lineId, int channel, uint32_t type, uint32_t value)
{
    if (!IsOpen())
        return false;
    MixerLine line;
    if (!LineById(lineId, line) || line.controls == 0)
        return false;
    // The channel index must be within the line's channel count.
    if (channel < 0 || static_cast<uint32_t>(channel) >= line.channels)
        return false;
    MixerControl c;
    if (!FindControl(lineId, c, type))
        return false;
    std::vector<uint32_t> values;
    if (device_->GetControlDetails(c.controlId, values) != MMSYSERR_NOERROR || values.empty())
        return false;
    // A uniform control takes a single value for all channels; otherwise only this channel's entry
    // changes, and the others keep the values just read.
    if (c.flags & MIXERCONTROL_CONTROLF_UNIFORM)
        values.assign(1, value);
    else if (static_cast<size_t>(channel) < values.size())
        values[static_cast<size_t>(channel)] = value;
    else
        return false;
    return device_->SetControlDetails(c.controlId, values) == MMSYSERR_NOERROR;
}

int CMixer::GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values)
{
    return IsOpen() ? device_->GetControlDetails(controlId, values) : MMSYSERR_BADDEVICEID;
}

int CMixer::SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values)
{
    return IsOpen() ? device_->SetControlDetails(controlId, values) : MMSYSERR_BADDEVICEID;
}

bool CMixer::SetVolumeChannel(uint32_t lineId, int channel, uint32_t value)
{
    return SetControlChannel(lineId, channel, MIXERCONTROL_CONTROLTYPE_VOLUME, value);
}

bool CMixer::SetVolume(uint32_t lineId, uint32_t value)
{
    if (!IsOpen())
        return false;
    MixerLine line;
    if (!LineById(lineId, line))
        return false;
    // A line with no channels fails. The loop stops at the first channel that fails, so the
    // channels before it keep the new value.
    bool ok = line.channels > 0;
    for (uint32_t ch = 0; ch < line.channels && ok; ++ch)
        ok = SetVolumeChannel(lineId, static_cast<int>(ch), value);
    return ok;
}

bool CMixer::SetSourceVolume(int destination, int source, uint32_t value)
{
    const uint32_t id = GetSourceLineId(destination, source);
    return id != 0 && SetVolume(id, value);
}

bool CMixer::SetSwitch(int destination, int source, uint32_t type, uint32_t value)
{
    const uint32_t id = GetSourceLineId(destination, source);
    MixerControl c;
    if (id == 0 || !FindControl(id, c, type))
        return false;
    return device_->SetControlDetails(c.controlId, {value}) == MMSYSERR_NOERROR;
}

bool CMixer::SetLineSwitch(uint32_t lineId, uint32_t type, uint32_t value)
{
    // This is turned off by line selection mode 0, like the other selection and mute changes.
    if (CSoundCardSetup::Instance().GetMixerLineSelection() == 0 || !IsOpen())
        return false;
    MixerLine line;
    if (!LineById(lineId, line))
        return false;
    // A line whose source index reads 0 is addressed as its destination line.
    const int source = line.source == 0 ? -1 : static_cast<int>(line.source);
    return SetSwitch(static_cast<int>(line.destination), source, type, value);
}

bool CMixer::SetSourceMute(int destination, int source, uint32_t value)
{
    if (CSoundCardSetup::Instance().GetMixerLineSelection() == 0)
        return false;
    return SetSwitch(destination, source, MIXERCONTROL_CONTROLTYPE_MUTE, value);
}

bool CMixer::SaveControls(uint32_t lineId, uint32_t type, SavedMixerControlStack& stack, bool switchClass)
{
    if (!IsOpen())
        return false;
    MixerLine line;
    if (!LineById(lineId, line))
        return false;
    // For mute and stereo-enhance saves, a line that reports more than 100 controls is refused.
    if (switchClass && line.controls > 100)
        return false;
    std::vector<MixerControl> controls;
    if (line.controls == 0 || device_->GetLineControls(lineId, controls) != MMSYSERR_NOERROR)
        return false;
    // Each readable control of the type is pushed, and unreadable ones are skipped; the call still
    // returns true even when nothing was saved.
    for (const MixerControl& c : controls) {
        if (c.type != type)
            continue;
        SavedMixerControl saved;
        saved.controlId = c.controlId;
        if (device_->GetControlDetails(c.controlId, saved.values) != MMSYSERR_NOERROR || saved.values.empty())
            continue;
        stack.push_back(saved);
    }
    return true;
}

bool CMixer::SaveMuteControls(uint32_t lineId, SavedMixerControlStack& stack)
{
    return SaveControls(lineId, MIXERCONTROL_CONTROLTYPE_MUTE, stack, true);
}

bool CMixer::SaveStereoEnhanceControls(uint32_t lineId, SavedMixerControlStack& stack)
{
    return SaveControls(lineId, MIXERCONTROL_CONTROLTYPE_STEREOENH, stack, true);
}

bool CMixer::SaveVolumeControls(uint32_t lineId, SavedMixerControlStack& stack)
{
    return SaveControls(lineId, MIXERCONTROL_CONTROLTYPE_VOLUME, stack, false);
}

bool CMixer::RestoreControls(SavedMixerControlStack& stack)
{
    if (!IsOpen())
        return false;
    // Restores the newest entries first, so a control saved twice ends with its earliest value.
    // Failed writes are ignored, and the stack ends empty.
    while (!stack.empty()) {
        device_->SetControlDetails(stack.back().controlId, stack.back().values);
        stack.pop_back();
    }
    return true;
}
