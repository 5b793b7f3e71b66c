/*
 * Collects recorded sample blocks into periods of the sequence length, per device and side, and
 * adds each completed period to the run state's averaging buffers, either raw or as a deconvolved
 * response. ProcessRecordedBlock fills the Side buffers and reports levels through
 * ReportBlockLevels. Once every device has completed one more period, it calls AccumulatePeriod
 * for each device and, in multi mode, MultiUpdate to transform the average in time.
 * ReportBlockLevels also drives the automatic volume steps, which can stop the run. ResetRun and
 * ResetDevice clear the per-run counters and buffers.
 */
#include "engine/CBlockAccumulator.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/CFFTEngine.h"
#include "engine/CEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementSettings.h"
#include "engine/Emphasis.h"
#include "engine/MixerSwitching.h"
#include "engine/TransformChannel.h"
#include "platform/PromptService.h"

namespace {

const char* const kNoMemoryDeconvolution = "Could not allocate memory for data in performing deconvolutons";

std::vector<double>& averageOf(CMeasurementEngine& engine, int device, int side)
{
    // The buffers of each side are interleaved by device: index 2 device holds the average and 2
    // device + 1 the current period, so device 1's average is entry 2.
    return engine.averaging[static_cast<size_t>(side)][static_cast<size_t>(2 * device)];
}

std::vector<double>& periodOf(CMeasurementEngine& engine, int device, int side)
{
    return engine.averaging[static_cast<size_t>(side)][static_cast<size_t>(2 * device + 1)];
}

bool twoSides(const CMeasurementEngine& engine)
{
    return engine.twoChannelDevices;
}

// The response of one period by spectral division: by the reference period (loop-back) or by
// the channel's excitation spectrum.
bool periodResponse(CMeasurementEngine& engine, const std::vector<double>& period, int channel,
                    const std::vector<double>* referencePeriod, std::vector<double>& response)
{
    const int n = static_cast<int>(period.size());
    CFFTEngine& fft = CEngineHost::Current().FFT();
    try {
        // A failed allocation halts the engine before the message box, so recording callbacks that
        // arrive while the box shows are ignored; the run is then cancelled.
        response.assign(period.size(), 0.0);
    } catch (const std::bad_alloc&) {
        engine.engineHalted = true;
        AfxMessageBox(kNoMemoryDeconvolution, MB_OK | MB_ICONERROR);
        CEngineHost::Current().CancelMeasurement();
        return false;
    }
    if (referencePeriod) {
        // The division works on copies, so the run state's buffers stay untouched whatever
        // filtering and deconvolution do to their arguments.
        std::vector<double> ref = *referencePeriod;
        std::vector<double> y = period;
        const CMeasurementSettings& settings = CMeasurementSettings::Current();
        // With pre-emphasis on and de-emphasis off, the reference goes through the emphasis filter
        // before the division; a missing filter or a failed filtering returns false.
        if (settings.preEmphasisOn && !settings.deEmphasisOn) {
            mlib::M<double> A, B;
            if (!GetEmphasisFilter(A, B) || !FilterWithEmphasis(ref.data(), n, A, B))
                return false;
        }
        return fft.Deconvolve(ref.data(), y.data(), response.data(), n) == 1;
    }
    const double* spectrum = CExcitationSpectra::Instance().GetSpectrum(channel);
    if (!spectrum || CExcitationSpectra::Instance().GetSpectrumLength(channel) != n) {
        // A run whose spectra were not made for this division (an MLS run read from a setup
        // that divides every period, for one) must not read past them.
        engine.engineHalted = true;
        AfxMessageBox("The excitation spectrum needed for the deconvolution is missing or does not match the "
                      "recorded data.",
                      MB_OK | MB_ICONERROR);
        CEngineHost::Current().CancelMeasurement();
        return false;
    }
    std::vector<double> work(period.size());
    if (fft.RealFFTForward(period.data(), n, work.data()) != 1)
        return false;
    // The division happens in place in work, in the real FFT's half-complex layout, and the
    // inverse writes the response. Each FFT call must return 1 for the result to count as success.
    CFFTEngine::HalfComplexDivide(work.data(), spectrum, work.data(), n);
    return fft.RealFFTInverse(response.data(), n, work.data()) == 1;
}

}  // namespace

CBlockAccumulator& CBlockAccumulator::Instance()
{
    static CBlockAccumulator accumulator;
    return accumulator;
}

const std::vector<int>& GetDeconvolutionReference()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // The unfiltered copy is the reference only when pre-emphasis is on, de-emphasis is off and
    // such a copy exists; otherwise the excitation as played is used.
    if (settings.preEmphasisOn && !settings.deEmphasisOn && !engine.unfilteredExcitation.empty())
        return engine.unfilteredExcitation;
    return engine.excitation;
}

int ComputeTransformShift()
{
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // Loop-back sync shifts by 1 minus the sound-card delay, so a delay of 120 gives -119. A
    // synchronised card shifts by -1 minus its delay when the sync mixer is off or sync mode is 2;
    // every other case gives 0.
    if (settings.loopbackSync)
        return 1 - settings.soundCardDelay;
    if ((settings.syncMixer && settings.syncMode != 2) || !settings.synchronisedCard)
        return 0;
    return -1 - settings.synchronisedCardDelay;
}

void CBlockAccumulator::ResetRun()
{
    for (int d = 0; d < CMeasurementEngine::kMaxDevices; ++d)
        ResetDevice(d);
    runCompleted_ = 0;
    stopped_ = false;
    clockStarted_ = false;
    lastUpdate_ = 0.0;
    autoVolumeToggle_ = false;
}

void CBlockAccumulator::ResetDevice(int device)
{
    if (device < 0 || device >= CMeasurementEngine::kMaxDevices)
        return;
    for (Side& s : devices_[static_cast<size_t>(device)].sides) {
        s.fill = 0;
        s.completed = 0;
        s.blockMax = 0.0;
        s.reportMax = 0.0;
        s.done.clear();
    }
    runCompleted_ = 0;
}

int CBlockAccumulator::CompletedPeriods(int device, int side) const
{
    return devices_[static_cast<size_t>(device)].sides[static_cast<size_t>(side)].completed;
}

int CBlockAccumulator::RunCompleted() const
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // The minimum over all devices, including side 1 when devices have two channels, is the number
    // of periods every buffer has completed: completions of 3 and 2 give 2.
    int least = devices_[0].sides[0].completed;
    for (int d = 0; d < engine.deviceCount; ++d) {
        least = std::min(least, devices_[static_cast<size_t>(d)].sides[0].completed);
        if (twoSides(engine))
            least = std::min(least, devices_[static_cast<size_t>(d)].sides[1].completed);
    }
    return least;
}

int CBlockAccumulator::ProcessRecordedBlock(const int* ch1, const int* ch2, int count, int device, int offset)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CEngineHost& host = CEngineHost::Current();
    if (device < 0 || device >= engine.deviceCount)
        return 0;
    // A null first channel resets this device's buffers instead of processing anything.
    if (!ch1) {
        ResetDevice(device);
        return 0;
    }
    // The update clock starts on the first call, even a call that then returns early because the
    // run is stopped or the block is empty.
    if (!clockStarted_) {
        clockStarted_ = true;
        lastUpdate_ = host.Now();
    }
    if (stopped_ || count <= 0)
        return 0;
    const int L = engine.sequenceLength;
    if (L < 1)
        return 0;
    Device& dev = devices_[static_cast<size_t>(device)];
    // Side 1 is filled only on two-channel devices that were given a second buffer.
    const int sides = twoSides(engine) && ch2 ? 2 : 1;
    const int* src[2] = {ch1 + offset, ch2 ? ch2 + offset : nullptr};
    int used[2] = {0, 0};
    bool keepGoing = true;
    int result = 0;
    // Each pass takes at most the remainder of one period from each side, so a block that spans
    // several periods loops; a false level report ends the loop.
    while (keepGoing && (used[0] < count || (sides == 2 && used[1] < count))) {
        // Fill each side up to the end of its period at most.
        for (int s = 0; s < sides; ++s) {
            Side& side = dev.sides[static_cast<size_t>(s)];
            if (static_cast<int>(side.filling.size()) != L)
                side.filling.assign(static_cast<size_t>(L), 0.0);
            // With L = 1000, fill = 900 and 300 samples left, take is 100, which completes the
            // period; the other 200 samples go into the next pass.
            const int take = std::min(count - used[s], L - side.fill);
            for (int i = 0; i < take; ++i) {
                const double v = src[s][used[s] + i];
                side.filling[static_cast<size_t>(side.fill + i)] = v;
                side.blockMax = std::max(side.blockMax, std::fabs(v));
            }
            used[s] += take;
            side.fill += take;
            if (side.fill == L) {
                side.fill = 0;
                ++side.completed;
                // The full period moves onto done for AccumulatePeriod; filling is left empty and
                // is refilled with L zeros on the next pass.
                side.done.push_back(std::move(side.filling));
                side.filling.clear();
            }
        }
        // The level report uses the pass's peaks and side 0's period count; reportMax keeps the
        // highest peak since the last per-period report.
        keepGoing = ReportBlockLevels(dev.sides[0].blockMax, dev.sides[1].blockMax, dev.sides[0].completed, device);
        for (Side& side : dev.sides) {
            side.reportMax = std::max(side.reportMax, side.blockMax);
            side.blockMax = 0.0;
        }
        const int least = RunCompleted();
        // Accumulation happens only when the slowest buffer completes a new period, so every
        // device adds the same period. Devices run from the last down, so the last device's side-1
        // reference period is in place before the other devices divide by it.
        if (least > runCompleted_) {
            runCompleted_ = least;
            for (int d = engine.deviceCount - 1; d >= 0; --d) {
                // A failed accumulation ends the whole block with 0.
                if (!AccumulatePeriod(d))
                    return 0;
                Device& other = devices_[static_cast<size_t>(d)];
                ReportBlockLevels(other.sides[0].reportMax, other.sides[1].reportMax, other.sides[0].completed, d);
                other.sides[0].reportMax = other.sides[1].reportMax = 0.0;
            }
            const CMeasurementSettings& settings = CMeasurementSettings::Current();
            if (settings.multiMode && !engine.levelTest && !settings.generatorOnlyMode) {
                result = MultiUpdate();
                if (result != 0)
                    return result;
            }
        }
        // Outside continuous mode, the run ends with 5 once side 0 of this device reaches the
        // number of averages.
        if (!engine.continuous && dev.sides[0].completed >= engine.averages)
            return 5;
    }
    // An Escape press noticed during the block cancels the run once the loop is over.
    if (engine.escapePressed) {
        engine.escapePressed = false;
        host.CancelMeasurement();
    }
    return result;
}

int CBlockAccumulator::MultiUpdate()
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CEngineHost& host = CEngineHost::Current();
    const double now = host.Now();
    // This is the period length in seconds: 65536 samples at 48000 Hz is about 1.365 s.
    const double period = static_cast<double>(engine.sequenceLength) / engine.recordingFormat.samplesPerSec;
    // The first entry is the nominal period and later ones are the measured times since the last
    // update; at most ten entries are kept.
    engine.timingList.push_front(engine.timingList.empty() ? period : now - lastUpdate_);
    if (engine.timingList.size() > 10)
        engine.timingList.pop_back();
    double mean = 0.0;
    for (double t : engine.timingList)
        mean += t;
    mean /= static_cast<double>(engine.timingList.size());
    // Updates continue while fewer than ten timings exist or while the mean is within 110 % of a
    // period; with 1.365 s periods, a mean above about 1.50 s stops the run.
    if (period * 1.1 >= mean || engine.timingList.size() < 10) {
        // Boxes shown during the update must not let the recording handlers in again.
        const bool halted = engine.engineHalted;
        engine.engineHalted = true;
        const int transformed = TransformChannel(nullptr, ComputeTransformShift());
        // The earlier halted state is restored, so a successful update does not stop the run on
        // its own.
        engine.engineHalted = halted;
        if (transformed != 1) {
            // The run stops: buffers delivered while the box shows are ignored.
            engine.engineHalted = true;
            AfxMessageBox("An error occured when post-processing the measurement.");
            host.CancelMeasurement();
        }
        // The clock restarts after the update, so an update's own duration is measured against
        // the next period.
        lastUpdate_ = host.Now();
        stopped_ = false;
        return 0;
    }
    // The box is modal: the run is halted first so that blocks arriving meanwhile are ignored.
    stopped_ = true;
    engine.engineHalted = true;
    host.CancelMeasurement();
    AfxMessageBox("Cannot process the measurement quickly enough. To avoid this message, go to "
                  "'Measurement->Settings...' and change from mode 'Multi' to 'Single'.\n\nYou may alternatively "
                  "(from the same dialog box) try to reduce the sampling frequency or increase the length of "
                  "recorded data.",
                  MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

bool CBlockAccumulator::AccumulatePeriod(int device)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // A level test without calibration only watches the levels, so nothing is averaged.
    if (engine.levelTest && !engine.levelCalibration)
        return true;
    // periodCounter stops rising once it reaches the number of averages.
    if (engine.periodCounter < engine.averages)
        ++engine.periodCounter;
    Device& dev = devices_[static_cast<size_t>(device)];
    const int sides = twoSides(engine) ? 2 : 1;
    const int L = engine.sequenceLength;
    // Move each side's oldest completed period into the run state's period buffer.
    for (int s = 0; s < sides; ++s) {
        Side& side = dev.sides[static_cast<size_t>(s)];
        std::vector<double>& period = periodOf(engine, device, s);
        // Buffers not sized to the sequence length abort the accumulation with false.
        if (static_cast<int>(period.size()) != L || static_cast<int>(averageOf(engine, device, s).size()) != L)
            return false;
        if (side.done.empty())
            continue;
        // swap hands the completed period to the run state without a copy; the old buffer ends up
        // at done's front and is dropped.
        period.swap(side.done.front());
        side.done.pop_front();
    }
    // Raw periods are added while calibrating, testing levels, not computing impulse responses, or
    // deconvolving at the end; otherwise each period is divided first.
    const bool raw = engine.levelCalibration || engine.levelTest || !engine.impulseResponseComputed ||
                     engine.deconvolveAtEnd;
    const std::vector<double>* reference = nullptr;
    if (!raw && engine.loopbackReference) {
        const int last = engine.deviceCount - 1;
        // In loop-back mode, side 1 of the last device is the reference that every channel is
        // divided by.
        reference = &periodOf(engine, last, 1);
    }
    std::vector<double> response;
    for (int s = 0; s < sides; ++s) {
        const std::vector<double>& period = periodOf(engine, device, s);
        std::vector<double>& average = averageOf(engine, device, s);
        const std::vector<double>* add = &period;
        if (!raw) {
            if (!periodResponse(engine, period, 2 * device + s, reference, response))
                return false;
            add = &response;
        }
        // Continuous mode overwrites the average with the latest period; otherwise the periods are
        // summed element by element.
        if (engine.continuous)
            std::copy(add->begin(), add->end(), average.begin());
        else
            for (size_t i = 0; i < average.size(); ++i)
                average[i] += (*add)[i];
    }
    return true;
}

bool CBlockAccumulator::ReportBlockLevels(double max1, double max2, int period, int device)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CEngineHost& host = CEngineHost::Current();
    host.SetStatusText(3, CString::Formatted("No. %d", period));
    // Levels are in dB relative to the input full scale, or to 1 when it is unset, and a zero peak
    // maps to -400 dB; a peak at half full scale gives about -6.02 dB.
    const double clip = engine.inputFullScale > 0 ? engine.inputFullScale : 1.0;
    const auto level = [&](double m) { return m > 0.0 ? 20.0 * std::log10(m / clip) : -400.0; };
    auto& maxLevels = engine.maxLevels[static_cast<size_t>(device)];
    auto& clips = engine.clipCounters[static_cast<size_t>(device)];
    const double l1 = level(max1);
    maxLevels[0] = std::max(maxLevels[0], static_cast<float>(l1));
    host.SetMeter(2 * device, period, l1);
    const bool clip1 = max1 >= clip;
    // The clip counter keeps the first period that clipped, at least 1, and is never overwritten
    // after that.
    if (clip1 && clips[0] == 0)
        clips[0] = std::max(period, 1);
    bool clip2 = false;
    if (twoSides(engine)) {
        const double l2 = level(max2);
        maxLevels[1] = std::max(maxLevels[1], static_cast<float>(l2));
        host.SetMeter(2 * device + 1, period, l2);
        clip2 = max2 >= clip;
        if (clip2 && clips[1] == 0)
            clips[1] = std::max(period, 1);
    }
    if (clip1 && clip2)
        host.SetStatusText(0, CString::Formatted("Max level reached in ch.1/ch.2, avg.: %d", period));
    else if (clip1)
        host.SetStatusText(0, CString::Formatted("Max level reached in ch. 1, avg.: %d", period));
    else if (clip2)
        host.SetStatusText(0, CString::Formatted("Max level reached in ch. 2, avg.: %d", period));
    // The second level is -400 on one-channel devices; the automatic volume step decides whether
    // the block loop goes on.
    return AutomaticVolumeStep(l1, twoSides(engine) ? level(max2) : -400.0);
}

bool CBlockAccumulator::AutomaticVolumeStep(double level1, double level2)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CEngineHost& host = CEngineHost::Current();
    // The gain-step search owns the blocks of its phase; the volume waits for the next first phase.
    if (!engine.AutoVolume() || engine.gainStepSecondPhase)
        return true;
    // A block is reported once as it arrives and once more when it completes a period: stepping
    // on every report would move the volume before the level of the last step was seen.
    autoVolumeToggle_ = !autoVolumeToggle_;
    if (autoVolumeToggle_)
        return true;
    CString advice;
    bool goOn;
    if (engine.autoInputVolume && twoSides(engine)) {
        CString advice2;
        const bool first = host.AutoVolumeStep(level1, 0, advice);
        const bool second = host.AutoVolumeStep(level2, 1, advice2);
        // When input volume is set on two sides, either channel still stepping keeps the run
        // going, and the two advices are joined with a blank line.
        goOn = first || second;
        if (!advice2.IsEmpty())
            advice = advice.IsEmpty() ? advice2 : advice + "\n\n" + advice2;
    } else {
        goOn = host.AutoVolumeStep(level1, 0, advice);
    }
    if (goOn)
        return true;
    if (engine.pendingSecondPhase) {
        // The level sits in its window: the same run goes on as the gain-step search.
        engine.pendingSecondPhase = false;
        engine.gainStepSecondPhase = true;
        engine.autoVolumeSecondPhase = engine.autoOutputVolume;
        return true;
    }
    // The level search is over: the accumulator stops taking blocks and the run is cancelled.
    stopped_ = true;
    const bool input = engine.autoInputVolume;
    host.CancelMeasurement();
    host.SetStatusText(0, input ? "Finished setting automatic input volume" : "Finished setting automatic output volume");
    host.ShowWaitCursor(false);
    ResetEngineModeFlags();
    // After the run has stopped: a box inside the recording handler would let it run on.
    if (!advice.IsEmpty())
        AfxMessageBox(advice);
    return false;
}
