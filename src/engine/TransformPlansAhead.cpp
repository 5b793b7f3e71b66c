#include "engine/TransformPlansAhead.h"

#include <vector>

#include "dsp/CFFTEngine.h"
#include "engine/CMeasurementEngine.h"

TransformPlansAhead::~TransformPlansAhead()
{
    Wait();
}

int TransformPlansAhead::LengthToPlan()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // The transforms of the run's end: each channel's averaged period divided by the
    // excitation's spectrum, or by the loop-back reference's. A resampled run transforms
    // another length, an MLS run no FFT at all.
    const bool fftAtEnd = engine.impulseResponseComputed && !engine.levelCalibration && !engine.levelTest &&
                          engine.signalType != 1 && engine.deconvolveAtEnd &&
                          !(engine.resamplingOn && engine.resamplingFactor > 1);
    return fftAtEnd && engine.sequenceLength > 0 ? engine.sequenceLength : 0;
}

void TransformPlansAhead::Start(CFFTEngine& fft)
{
    Wait();
    const int n = LengthToPlan();
    if (n <= 0)
        return;
    const bool reference = CMeasurementEngine::Instance().loopbackReference;
    thread_ = std::thread([&fft, n, reference] {
        // Arrays made as the transform of the run's end makes its own, so that the plans fit
        // them; their contents do not matter.
        std::vector<double> x(static_cast<size_t>(n)), y(x.size()), h(x.size());
        if (reference) {
            fft.Deconvolve(x.data(), y.data(), h.data(), n);
        } else {
            fft.RealFFTForward(x.data(), n, y.data());
            fft.RealFFTInverse(h.data(), n, y.data());
        }
    });
}

void TransformPlansAhead::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
