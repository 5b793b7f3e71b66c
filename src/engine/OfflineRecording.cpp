#include "engine/OfflineRecording.h"

#include <algorithm>
#include <new>

#include "engine/CMeasurementEngine.h"

void PrepareRecordedRun(CMeasurementEngine& engine)
{
    // A finished recording: every period averaged, nothing left to play or to accumulate.
    engine.impulseResponseComputed = true;
    engine.deconvolveAtEnd = true;
    engine.continuous = false;
    engine.periodCounter = engine.averages;
    // Only the file's first channel is recorded; a loop-back reference would be a silent
    // channel here, so the excitation itself is the reference.
    engine.loopbackReference = false;
    engine.channelCount = 1;
}

bool LoadRecordedPeriod(CMeasurementEngine& engine, const std::vector<double>& period)
{
    std::vector<double>& buffer = engine.averaging[0][0];
    std::vector<double>().swap(buffer);
    const size_t n = static_cast<size_t>(std::max(engine.sequenceLength, 0));
    try {
        buffer.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        std::vector<double>().swap(buffer);
        return false;
    }
    // The recording is on the 16-bit scale whatever its file's width; the transform divides the
    // sums by the averages and by the run's recording width, as it does a live recording's.
    const double scale = std::max(engine.averages, 1) *
                         CMeasurementEngine::UnitsPer16BitUnit(engine.recordingFormat.bitsPerSample);
    const size_t count = std::min(n, period.size());
    for (size_t i = 0; i < count; ++i)
        buffer[i] = period[i] * scale;
    return true;
}
