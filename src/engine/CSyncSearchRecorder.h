#pragma once
// The recording path with sync search: for each recorded block, converts the samples, finds
// where the useful data start (a fixed skip, the loop-back synchronisation signal, or a
// trigger), hands them to the block accumulation and checks the end sync. It ends the run
// through the host: finished (953) or aborted (209, with a pending text). Plain functions of
// the buffers the callback window receives; GUI thread only.
#include <array>
#include <vector>

#include "engine/CMeasurementEngine.h"
#include "engine/CapturedBuffer.h"
#include "platform/CString.h"

class CSyncSearchRecorder {
public:
    static CSyncSearchRecorder& Instance();

    // The open message: clears the run values, sets the skip and resets the accumulation.
    // False after a message when the conversion buffers cannot be had.
    bool OnOpen();
    void OnClose();
    // A returned playback buffer; an underrun aborts like a gap.
    void OnPlaybackDone(bool underrun);
    // A recorded buffer; true when it goes back to the device.
    bool OnCaptureBuffer(const CapturedBuffer& buffer);

    // The gaps abort: retry flag, pending text, 209.
    void AbortWithGaps();

    int CompletedCount() const { return completedCount_; }
    long long SkipSamples() const { return skip_; }
    long long SyncPosition() const { return syncPosition_; }
    long long EndSyncPosition() const { return endSyncPosition_; }
    bool SyncFound() const { return syncFound_; }
    double SyncLevel() const { return syncLevel_; }

    // The index of the first sample above level in samples[start..count) (the scan ends 1000
    // samples after it), the level raised to the peak; count when none.
    int FindSyncPeak(const int* samples, int count, double& level, int start);
    // The index of the deconvolution peak of the first 16384 samples against the sync sequence
    // (16384 when no peak stands out of the rest); peak receives its magnitude.
    int FindSequenceSync(const int* samples, double& peak);

    // Stores a copy of the text for the controller.
    static void SetPendingError(const CString& text);
    static const char* const kGapsText;

private:
    struct Device {
        long long received = 0;
        long long processed = 0;
        bool done = false;
        bool triggerSeen = false;
        std::vector<int> previous1;
        std::vector<int> previous2;
    };
    bool ShowSyncLevel(double amplitude);
    bool Convert(const CapturedBuffer& buffer, int& n);
    int Accumulate(int device, int offset, int count);
    // The used samples of the block, [offset, offset + count), searched for the trigger.
    int ProcessTriggered(int device, int offset, int count);
    void Finish();
    bool AllDevicesDone() const;
    void Abort(const CString& text, bool retry);
    bool CheckEndSync(int n, const int* sync);
    void KeepHistory(const int* sync, int n);
    // |h(0)| of the kept sync channel from frame begin deconvolved by the sync sequence; -1 when
    // those frames are not kept.
    double SequenceAmplitudeAt(long long begin) const;

    std::array<Device, CMeasurementEngine::kMaxDevices> devices_;
    long long skip_ = 0;
    bool syncFound_ = false;
    bool peakAtBlockEnd_ = false;
    long long syncPosition_ = 0;
    long long endSyncPosition_ = 0;
    double syncLevel_ = 0.0;
    double startSyncPeak_ = 0.0;
    bool startPeakMeasured_ = false;
    int blocksReceived_ = 0;
    int lastDeviceBlocks_ = 0;
    bool openSeen_ = false;
    int completedCount_ = 0;
    std::vector<int> ch1_;
    std::vector<int> ch2_;
    std::vector<double> gainStepBlock_;   // channel 1 of a block as the gain-step search reads it
    std::vector<int> history_;          // the last device's sync channel, newest last
    long long historyEnd_ = 0;          // frame index one past the newest kept sample
};
