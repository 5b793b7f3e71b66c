#pragma once
// Makes, while the card plays, the FFT plans the end of the run will use to deconvolve its
// channels, so that the responses are computed as soon as the recording ends instead of
// waiting for the planner (a measured plan of a long sweep takes longer than its transform).
// The plans land in the host's FFT engine, where the run's own transforms find them; nothing
// of the run's data is read. GUI thread only; the planning itself runs on a thread of its own.
#include <thread>

class CFFTEngine;

class TransformPlansAhead {
public:
    TransformPlansAhead() = default;
    ~TransformPlansAhead();
    TransformPlansAhead(const TransformPlansAhead&) = delete;
    TransformPlansAhead& operator=(const TransformPlansAhead&) = delete;

    // Starts planning for the run the engine is set up for, when its end deconvolves by FFT
    // (a sweep or another excitation divided at the end); does nothing otherwise. Waits for
    // an earlier start first.
    void Start(CFFTEngine& fft);
    // Waits until the plans are made (at once when nothing was started).
    void Wait();

    // The length the end of the run transforms, or 0 when it makes no FFT plans of its own.
    static int LengthToPlan();

private:
    std::thread thread_;
};
