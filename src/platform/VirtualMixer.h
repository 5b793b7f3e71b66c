#pragma once
// A mixer device built from a description: tests build the mixers of sound cards from it (it
// logs every write and fails chosen calls), and the virtual loopback card has one whose changes
// act on its signal. Line ids: 0xFFFF0000 | destination for a destination, (source + 1) << 16 |
// destination for a source (never 0, which callers read as "no line"); control ids count from 1 in line order.
#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/IMixerDevice.h"

struct VirtualMixerControl {
    uint32_t type = 0;
    CString name;
    bool uniform = false;
    uint32_t items = 0;               // select controls: one value per item
    std::vector<uint32_t> values;     // initial values; empty: volumes full, others 0, item 0 set
};

struct VirtualMixerLine {
    uint32_t componentType = 0;
    CString name;
    uint32_t channels = 2;
    std::vector<VirtualMixerControl> controls;
};

struct VirtualMixerDestination {
    VirtualMixerLine line;
    std::vector<VirtualMixerLine> sources;
};

struct VirtualMixerDescription {
    CString name;
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
    std::vector<VirtualMixerDestination> destinations;
};

class VirtualMixer : public IMixerDevice {
public:
    enum class Call { GetCaps, GetLineInfo, GetLineControls, GetControlDetails, SetControlDetails };
    struct Write {
        uint32_t controlId;
        std::vector<uint32_t> values;
    };

    explicit VirtualMixer(VirtualMixerDescription description);

    static uint32_t LineIdOf(int destination, int source);

    int GetCaps(MixerCaps& caps) override;
    int GetLineInfo(MixerLine& line, uint32_t query) override;
    int GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls) override;
    int GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values) override;
    int SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values) override;

    // Calls of a kind that fail: for the detail calls `id` is the control id, for the line
    // calls the line id; 0 fails every call of the kind.
    void FailCall(Call call, uint32_t id = 0);
    void ClearFailures();
    std::vector<Write> Writes() const;
    void ClearWrites();
    // 0 when the line has no control of the type.
    uint32_t ControlId(int destination, int source, uint32_t type) const;
    std::vector<uint32_t> Values(uint32_t controlId) const;
    // Called after every successful write (outside the mixer's lock).
    std::function<void(VirtualMixer&)> onChange;

private:
    struct Control {
        MixerControl info;
        uint32_t lineId;
        uint32_t channels;
        std::vector<uint32_t> values;
    };
    const VirtualMixerLine* FindLine(uint32_t lineId, int* destination, int* source) const;
    bool Fails(Call call, uint32_t id) const;
    Control* FindControl(uint32_t controlId);

    VirtualMixerDescription description_;
    std::vector<Control> controls_;
    std::set<std::pair<Call, uint32_t>> failures_;
    std::vector<Write> writes_;
    mutable std::mutex mutex_;
};
