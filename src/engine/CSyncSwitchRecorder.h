#pragma once
// The recording path with sync switching: the playback starts with a sync pulse and two sync
// periods, then the excitation periods, then an end pulse; the recording input is switched
// between loop-back and measurement at fixed counts of returned output buffers. A small state
// machine per device decides which blocks are averaged; device 0 captures the sync signals
// and checks their level. Plain functions of the returned buffers; GUI thread only.
#include <array>

#include "engine/CMeasurementEngine.h"
#include "engine/CapturedBuffer.h"
#include "platform/CString.h"

class CSyncSwitchRecorder {
public:
    enum State : unsigned {
        kDoNothing = 0,
        kStartSync = 1,
        kWaitAverage = 2,
        kAverage = 3,
        kWaitStopSync = 4,
        kStopSync = 5,
        kAbort = 6,
        kNextBlock = 0x80000000u,   // the state takes effect with the device's next block
    };

    // The counts of returned output buffers at which the run acts, from the playback layout.
    struct Layout {
        int switchCount = 0;
        int ringStartCount = 0;
        int switchBackCount = 0;
        int endSyncCount = 0;
        int switchPause = 0;        // frames; 0 outside the one-channel "Mono" mode
        int piecesPerPeriod = 1;    // recording buffers per period
    };

    static CSyncSwitchRecorder& Instance();

    // The start of a run: every device opened (state 0x80000001), the counters cleared.
    void Start(const Layout& layout, int devices);
    // A returned playback buffer; an underrun aborts like a gap.
    void OnPlaybackDone(bool underrun);
    // A recorded buffer; true when it goes back to the device.
    bool OnCaptureBuffer(const CapturedBuffer& buffer);
    // Adds one block into the device's averages (null: resets the device). 0, or 1 on error.
    int PeriodAveraging(const CapturedBuffer* buffer, int device);

    unsigned GetState(int device) const { return devices_[static_cast<size_t>(device)].state; }
    int CompletedCount() const { return completedCount_; }
    int CompletedPeriods(int device) const { return devices_[static_cast<size_t>(device)].completed; }
    int PeriodsLeft(int device) const { return devices_[static_cast<size_t>(device)].periodsLeft; }
    int StartPulseIndex() const { return startIndex_; }
    int SequenceIndex() const { return sequenceIndex_; }
    int EndPulseIndex() const { return endIndex_; }

private:
    struct Device {
        unsigned state = kDoNothing;
        int blocksSeen = 0;
        int countdown = 0;
        int periodsLeft = 0;
        int fill = 0;
        int completed = 0;
        std::array<int, 2> firstClip{};
        std::array<double, 2> maxPercent{};
        bool open = false;
    };
    void CaptureSync(const CapturedBuffer& buffer);
    void Append(std::vector<int>& target, int& index, const int* samples, int n);

    std::array<Device, CMeasurementEngine::kMaxDevices> devices_;
    Layout layout_;
    int completedCount_ = 0;
    int startIndex_ = 0;
    int sequenceIndex_ = 0;
    int captureCounter_ = 0;
    int endIndex_ = 0;
    bool finishPosted_ = false;
    CString message_;
};
