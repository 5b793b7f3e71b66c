#pragma once
// Cuts each recording device's stream of useful samples into periods of the sequence length,
// reports block levels, and when every device has completed a further period adds that period
// (or, for responses made by spectral division, its impulse response) into the device's
// average. In "Multi" mode the impulse responses are recomputed after every period under a
// real-time check. GUI thread only; called by the recording handlers.
#include <array>
#include <deque>
#include <vector>

#include "engine/CMeasurementEngine.h"

class CBlockAccumulator {
public:
    static CBlockAccumulator& Instance();

    // Feeds count samples of each channel from offset on (ch2 may be null without two-channel
    // averaging). 0, 5 when the device has all its periods (not in continuous mode), or 1 when
    // Multi mode could not keep up. A null ch1 resets the device.
    int ProcessRecordedBlock(const int* ch1, const int* ch2, int count, int device, int offset);
    // Adds the device's oldest completed period into its average. False when the buffers are
    // missing or the division cannot be made (after a message).
    bool AccumulatePeriod(int device);
    // Levels and clipping of a block or period; false when the run must stop.
    bool ReportBlockLevels(double max1, double max2, int period, int device);

    // The start of a run: every device and the Multi clock.
    void ResetRun();
    bool IsStopped() const { return stopped_; }
    int CompletedPeriods(int device, int side = 0) const;

private:
    struct Side {
        int fill = 0;
        int completed = 0;
        double blockMax = 0.0;
        double reportMax = 0.0;
        std::vector<double> filling;                // the period being filled
        std::deque<std::vector<double>> done;       // completed periods not yet accumulated
    };
    struct Device {
        std::array<Side, 2> sides;
    };
    void ResetDevice(int device);
    int RunCompleted() const;
    int MultiUpdate();
    // The automatic input or output volume's step on a block's levels; false when it has ended
    // the run.
    bool AutomaticVolumeStep(double level1, double level2);

    std::array<Device, CMeasurementEngine::kMaxDevices> devices_;
    int runCompleted_ = 0;
    bool stopped_ = false;
    bool clockStarted_ = false;
    bool autoVolumeToggle_ = false;   // the volume steps on every second report of a run
    double lastUpdate_ = 0.0;
};

// The excitation that serves as the deconvolution reference: the copy made before pre-emphasis
// when pre-emphasis is on and de-emphasis off, otherwise the played excitation.
const std::vector<int>& GetDeconvolutionReference();

// The common rotation handed to the transform: with the loop-back sync 1 - the fixed system
// delay; 0 with a synchronised mixer outside mode 2 or unsynchronised cards; else -1 - the
// delay the card test reports.
int ComputeTransformShift();
