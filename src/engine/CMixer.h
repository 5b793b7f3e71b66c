#pragma once
// One mixer device reached through a wave device: finding the recording destination, reading
// lines, selecting recording lines, setting volumes channel by channel and switches, and saving
// controls to put them back after a run. Failures are not shown: operations return false or 0.
// The program keeps two: the output mixer (through the playback device) and the input mixer
// (through the recording device of channel pair 0). GUI thread only.
#include <memory>
#include <vector>

#include "platform/IMixerDevice.h"

struct SavedMixerControl {
    uint32_t controlId = 0;
    std::vector<uint32_t> values;   // one per channel, or one when uniform
};

// Last in, first out.
using SavedMixerControlStack = std::vector<SavedMixerControl>;

class CMixer {
public:
    static CMixer& Input();
    static CMixer& Output();

    CMixer() = default;
    ~CMixer();
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;

    bool OpenForWaveIn(int waveDeviceId);
    bool OpenForWaveOut(int waveDeviceId);
    void Close();
    bool IsOpen() const { return open_ && device_ != nullptr; }
    const MixerCaps& GetCaps() const { return caps_; }
    const MixerLine& GetRecordingDestination() const { return recording_; }

    // The wave layer's result; 2 when closed.
    int GetLineInfo(MixerLine& line, uint32_t query);
    int GetDestinationCount() const;
    // 0 on failure; source -1 asks for the destination line.
    uint32_t GetSourceLineId(int destination, int source);
    bool GetLineControls(uint32_t lineId, std::vector<MixerControl>& controls);
    bool FindControl(uint32_t lineId, MixerControl& control, uint32_t type);
    bool HasSingleMicrophoneInput();

    // MIXERCONTROL_CONTROLTYPE_MIXER, else _MUX, else 0.
    uint32_t FindSelectControl(uint32_t lineId, MixerControl& control);
    uint32_t GetSelectState(uint32_t destinationLineId, std::vector<uint32_t>& items);
    bool SetSelectState(uint32_t destinationLineId, const std::vector<uint32_t>& items);
    bool SelectRecordLines(const std::vector<uint32_t>& lineIds);

    // A control's values as they are (one per channel or item); the wave layer's result.
    int GetControlDetails(uint32_t controlId, std::vector<uint32_t>& values);
    int SetControlDetails(uint32_t controlId, const std::vector<uint32_t>& values);

    bool SetVolumeChannel(uint32_t lineId, int channel, uint32_t value);
    bool SetControlChannel(uint32_t lineId, int channel, uint32_t type, uint32_t value);
    bool SetVolume(uint32_t lineId, uint32_t value);
    bool SetSourceVolume(int destination, int source, uint32_t value);
    bool SetSwitch(int destination, int source, uint32_t type, uint32_t value);
    bool SetLineSwitch(uint32_t lineId, uint32_t type, uint32_t value);
    bool SetSourceMute(int destination, int source, uint32_t value);

    // Pushes every control of the type on the line with its values; a control whose values
    // cannot be read is skipped (restoring it would write values it never had). The switch-class
    // entry refuses lines that report more than 100 controls.
    bool SaveControls(uint32_t lineId, uint32_t type, SavedMixerControlStack& stack, bool switchClass = true);
    bool SaveMuteControls(uint32_t lineId, SavedMixerControlStack& stack);
    bool SaveStereoEnhanceControls(uint32_t lineId, SavedMixerControlStack& stack);
    bool SaveVolumeControls(uint32_t lineId, SavedMixerControlStack& stack);
    // Newest first; the stack ends empty.
    bool RestoreControls(SavedMixerControlStack& stack);

    // The line-offset warnings are shown while a run is prepared (and outside runs); during a
    // run, inside the recording callbacks, a bad offset wraps silently.
    static void SetOffsetWarningsShown(bool shown);

private:
    bool OpenFor(bool input, int waveDeviceId);
    // The line's information by its id; false when the device does not know it.
    bool LineById(uint32_t lineId, MixerLine& line) const;

    std::shared_ptr<IMixerDevice> device_;
    MixerCaps caps_;
    MixerLine recording_;
    bool initialised_ = false;
    bool open_ = false;
};
