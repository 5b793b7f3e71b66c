#pragma once
// The moments of one measurement run on the steady clock, from the start command to the
// hand-over of the responses, so that the time a run takes can be split into what the sound
// card needs (the played stream, its buffers and latency) and what the program adds before and
// after it (preparation, transforms, hand-over). The run controller, the recorders and the
// transform set the marks; benchmarks and diagnostics read them. GUI thread only.
#include <array>
#include <chrono>

class RunTimeline {
public:
    using Clock = std::chrono::steady_clock;

    enum class Mark {
        Start,            // the start command arrived
        Initialised,      // run state, formats and correction files checked
        ExcitationReady,  // excitation generated (and pre-filtered)
        SpectraReady,     // excitation spectra prepared
        DevicesOpen,      // playback sequence laid out, devices opened
        DevicesStarted,   // devices started: from here the card plays
        SyncFound,        // the start sync was found in the recording
        PeriodsRecorded,  // every device has all its periods
        Finished,         // the recording path posted the end of the run
        FinishHandled,    // the controller took the end of the run
        DevicesClosed,    // playback and recording closed
        ResponsesReady,   // impulse responses computed, not yet handed over
        HandedOver,       // the responses reached the document
        Count
    };

    static RunTimeline& Instance();

    // Clears every mark and sets Start.
    void Begin();
    void Set(Mark mark);
    bool IsSet(Mark mark) const;
    Clock::time_point At(Mark mark) const;
    // Seconds from one mark to another; 0 when either is not set.
    double Seconds(Mark from, Mark to) const;

private:
    std::array<Clock::time_point, static_cast<size_t>(Mark::Count)> at_{};
    std::array<bool, static_cast<size_t>(Mark::Count)> set_{};
};
