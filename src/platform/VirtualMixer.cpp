/*
 * The constructor flattens the description into one list of controls, each holding its line id and
 * current values. The line calls decode a line id back into the description, and the detail calls
 * find controls in that list by id. The five device calls take the mutex and check the failure set
 * before changing any output, so a failed call leaves its outputs untouched. Successful writes
 * update the stored values, are logged, and then reach onChange.
 */
#include "platform/VirtualMixer.h"

#include "platform/WaveHeader.h"

VirtualMixer::VirtualMixer(VirtualMixerDescription description) : description_(std::move(description))
{
    // Ids count from 1 across all lines in description order, with a destination's own line before
    // its sources: two controls on destination 0 and one on its source 0 get ids 1, 2 and 3.
    uint32_t id = 1;
    auto add = [&](const VirtualMixerLine& line, uint32_t lineId) {
        for (const VirtualMixerControl& c : line.controls) {
            Control k;
            k.info.controlId = id++;
            k.info.type = c.type;
            k.info.name = c.name;
            k.info.shortName = c.name.Left(15);
            k.info.multipleItems = c.items;
            // A select control (items > 0) is always flagged uniform and multiple, whatever its
            // uniform setting.
            k.info.flags = (c.uniform || c.items > 0 ? MIXERCONTROL_CONTROLF_UNIFORM : 0) |
                           (c.items > 0 ? MIXERCONTROL_CONTROLF_MULTIPLE : 0);
            k.lineId = lineId;
            k.channels = line.channels;
            // There is one value per item, else one for a uniform control, else one per channel: a
            // non-uniform volume on a stereo line holds two.
            const size_t n = c.items > 0 ? c.items : (c.uniform ? 1 : line.channels);
            k.values = c.values;
            // Initial values of the wrong count are dropped, not padded: every value becomes 65535
            // for a volume, else 0, and item 0 is set for a select control, so three items give
            // {1, 0, 0}.
            if (k.values.size() != n) {
                k.values.assign(n, c.type == MIXERCONTROL_CONTROLTYPE_VOLUME ? 65535u : 0u);
                if (c.items > 0)
                    k.values[0] = 1;
            }
            controls_.push_back(k);
        }
    };
    for (size_t d = 0; d < description_.destinations.size(); ++d) {
        add(description_.destinations[d].line, LineIdOf(static_cast<int>(d), -1));
        for (size_t s = 0; s < description_.destinations[d].sources.size(); ++s)
            add(description_.destinations[d].sources[s], LineIdOf(static_cast<int>(d), static_cast<int>(s)));
    }
}

uint32_t VirtualMixer::LineIdOf(int destination, int source)
{
    // Destination 1 gives 0xFFFF0001 and its source 0 gives 0x00010001; the +1 keeps a source's
    // high half from being 0.
    return source < 0 ? (0xFFFF0000u | static_cast<uint32_t>(destination))
                      : ((static_cast<uint32_t>(source + 1) << 16) | static_cast<uint32_t>(destination));
}

// Callers hold mutex_. An entry with id 0 fails every call of its kind; any other entry fails only
// calls on that id.
bool VirtualMixer::Fails(Call call, uint32_t id) const
{
    return failures_.count({call, 0}) > 0 || (id != 0 && failures_.count({call, id}) > 0);
}

void VirtualMixer::FailCall(Call call, uint32_t id)
{
    std::lock_guard lock(mutex_);
    failures_.insert({call, id});
}

void VirtualMixer::ClearFailures()
{
    std::lock_guard lock(mutex_);
    failures_.clear();
}

std::vector<VirtualMixer::Write> VirtualMixer::Writes() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

void VirtualMixer::ClearWrites()
{
    std::lock_guard lock(mutex_);
    writes_.clear();
}

int VirtualMixer::GetCaps(MixerCaps& caps)
{
    std::lock_guard lock(mutex_);
    if (Fails(Call::GetCaps, 0))
        return MMSYSERR_ERROR;
    caps.name = description_.name;
    caps.manufacturerId = description_.manufacturerId;
    caps.productId = description_.productId;
    caps.destinations = static_cast<uint32_t>(description_.destinations.size());
    return MMSYSERR_NOERROR;
}

const VirtualMixerLine* VirtualMixer::FindLine(uint32_t lineId, int* destination, int* source) const
{
    // The low 16 bits pick the destination. In the high 16 bits, 0xFFFF means the destination's
    // own line, and any other value is the source number + 1. A high half of 0, or one past the
    // sources, finds nothing.
    const int d = static_cast<int>(lineId & 0xFFFF);
    const uint32_t high = lineId >> 16;
    if (d >= static_cast<int>(description_.destinations.size()))
        return nullptr;
    const VirtualMixerDestination& dest = description_.destinations[static_cast<size_t>(d)];
    *destination = d;
    if (high == 0xFFFF) {
        *source = -1;
        return &dest.line;
    }
    if (high == 0 || high > dest.sources.size())
        return nullptr;
    *source = static_cast<int>(high - 1);
    return &dest.sources[high - 1];
}

int VirtualMixer::GetLineInfo(MixerLine& line, uint32_t query)
{
    std::lock_guard lock(mutex_);
    uint32_t lineId = 0;
    // An unknown query returns MMSYSERR_INVALPARAM before failures are checked.
    switch (query) {
    case MIXER_GETLINEINFOF_DESTINATION:
        lineId = LineIdOf(static_cast<int>(line.destination), -1);
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        lineId = LineIdOf(static_cast<int>(line.destination), static_cast<int>(line.source));
        break;
    case MIXER_GETLINEINFOF_LINEID:
        lineId = line.lineId;
        break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE: {
        // Only destination lines are searched, and the first one with the component type wins.
        bool found = false;
        for (size_t d = 0; d < description_.destinations.size() && !found; ++d)
            if (description_.destinations[d].line.componentType == line.componentType) {
                lineId = LineIdOf(static_cast<int>(d), -1);
                found = true;
            }
        if (!found)
            return MIXERR_INVALLINE;
        break;
    }
    default:
        return MMSYSERR_INVALPARAM;
    }
    // Checked on the resolved id, so a line failure fires whichever query form names the line.
    if (Fails(Call::GetLineInfo, lineId))
        return MMSYSERR_ERROR;
    int d = 0;
    int s = 0;
    const VirtualMixerLine* l = FindLine(lineId, &d, &s);
    if (l == nullptr)
        return MIXERR_INVALLINE;
    line.lineId = lineId;
    line.destination = static_cast<uint32_t>(d);
    line.source = s < 0 ? 0 : static_cast<uint32_t>(s);
    line.componentType = l->componentType;
    line.channels = l->channels;
    // A destination reports its count of sources as connections; a source reports 0.
    line.connections = s < 0 ? static_cast<uint32_t>(description_.destinations[static_cast<size_t>(d)].sources.size()) : 0;
    line.controls = static_cast<uint32_t>(l->controls.size());
    line.name = l->name;
    line.shortName = l->name.Left(15);
    return MMSYSERR_NOERROR;
}

int VirtualMixer::GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls)
{
    std::lock_guard lock(mutex_);
    if (Fails(Call::GetLineControls, lineId))
        return MMSYSERR_ERROR;
    int d = 0;
    int s = 0;
    if (FindLine(lineId, &d, &s) == nullptr)
        return MIXERR_INVALLINE;
    controls.clear();
    for (const Control& c : controls_)
        if (c.lineId == lineId)
            controls.push_back(c.info);
    return MMSYSERR_NOERROR;
}

VirtualMixer::Control* VirtualMixer::FindControl(uint32_t controlId)
{
    for (Control& c : controls_)
        if (c.info.controlId == controlId)
            return &c;
    return nullptr;
}

int VirtualMixer::GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values)
{
    std::lock_guard lock(mutex_);
    if (Fails(Call::GetControlDetails, controlId))
        return MMSYSERR_ERROR;
    Control* c = FindControl(controlId);
    if (c == nullptr)
        return MIXERR_INVALCONTROL;
    values = c->values;
    return MMSYSERR_NOERROR;
}

int VirtualMixer::SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values)
{
    {
        std::lock_guard lock(mutex_);
        if (Fails(Call::SetControlDetails, controlId))
            return MMSYSERR_ERROR;
        Control* c = FindControl(controlId);
        if (c == nullptr)
            return MIXERR_INVALCONTROL;
        // Fewer values are stretched by repeating the last one: {100} written to a two-channel
        // volume stores {100, 100}. More values than the control holds are refused.
        if (values.empty() || values.size() > c->values.size())
            return MMSYSERR_INVALPARAM;
        for (size_t i = 0; i < c->values.size(); ++i)
            c->values[i] = values[std::min(i, values.size() - 1)];
        // Logged as passed, before stretching.
        writes_.push_back({controlId, values});
    }
    // Called after the lock is released, so the callback can read the mixer through Values or
    // ControlId without blocking on mutex_.
    if (onChange)
        onChange(*this);
    return MMSYSERR_NOERROR;
}

uint32_t VirtualMixer::ControlId(int destination, int source, uint32_t type) const
{
    std::lock_guard lock(mutex_);
    const uint32_t lineId = LineIdOf(destination, source);
    for (const Control& c : controls_)
        if (c.lineId == lineId && c.info.type == type)
            return c.info.controlId;
    // Control ids start at 1, so 0 can mean none.
    return 0;
}

std::vector<uint32_t> VirtualMixer::Values(uint32_t controlId) const
{
    std::lock_guard lock(mutex_);
    for (const Control& c : controls_)
        if (c.info.controlId == controlId)
            return c.values;
    return {};
}
