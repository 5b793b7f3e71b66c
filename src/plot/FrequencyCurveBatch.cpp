#include "plot/FrequencyCurveBatch.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/CMeasurement.h"
#include "mlib/WorkerPool.h"
#include "platform/KeptMessages.h"
#include "plot/FrequencyCurveSteps.h"
#include "plot/PlotSettings.h"
#include "plot/PlotViewServices.h"

namespace {

std::atomic<int> g_maxThreads{0};

// Threads besides the calling one: at most the cores and the channels in all, and only as many
// channels in flight as their working copies (the samples, a reference, the spectrum and its
// magnitude, about six arrays of the longer of data and transform) fit into 256 MB or the
// channels' own samples, whichever is more.
int ExtraThreads(const std::vector<CChannelRef>& list, int fftSize)
{
    const int channels = static_cast<int>(list.size());
    long long longest = 1;
    for (const CChannelRef& ref : list)
        longest = std::max<long long>(longest, ref.measurement->GetData(ref.channel).numel());
    const double perChannel = 6.0 * 8.0 * static_cast<double>(std::max<long long>(longest, fftSize));
    const double data = 8.0 * static_cast<double>(longest) * channels;
    return mlib::WorkerPool::threadsFor(channels, perChannel, data, g_maxThreads.load()) - 1;
}

}  // namespace

void FrequencyCurveBatch::SetMaxThreads(int threads)
{
    g_maxThreads = std::max(0, threads);
}

bool FrequencyCurveBatch::Compute(const std::vector<CChannelRef>& list, int plotType, PlotViewServices& view)
{
    plotType_ = plotType;
    channels_.clear();
    curves_.clear();
    for (const CChannelRef& ref : list)
        if (!ref.measurement || ref.channel < 0 || ref.channel >= ref.measurement->GetChannelCount())
            return false;
    const int channels = static_cast<int>(list.size());
    if (channels < 2)
        return false;
    const PlotViewSettings& settings = view.Settings();
    const FreqDomainSettings& fd = settings.freqDomain;
    // A tiny FFT size moves the time window to the data; the frequency-domain reference file may
    // be switched off by the first channel that misses it.
    const bool spectrumChanges = fd.fftSize <= 2 || fd.divideFreqRefMeas;
    if (plotType == 5 || plotType == 6) {
        const bool smoothing = plotType == 5 ? settings.phase.useSmoothing : settings.groupDelay.useSmoothing;
        const SmoothingSettings& sm = plotType == 5 ? settings.phase.smoothing : settings.groupDelay.smoothing;
        if (spectrumChanges || (smoothing && sm.Problem()))
            return false;
    } else if (plotType != 4) {
        return false;
    }
    const FreqResponseSettings& fr = settings.freqResponse;
    const int type = plotType == 4 ? fr.type : -1;
    if (type == 7 || type == 10)
        return false;   // ratings: no curve per channel
    const bool bands = (type == 3 || type == 4) && fr.typeFast == 0;
    double incidenceCos = 1.0;
    bool levelled = false;
    float lo = 0, hi = 0;
    std::vector<CString> micFiles(static_cast<size_t>(channels)), tuneFiles(static_cast<size_t>(channels));
    if (plotType == 4 && !bands) {
        // Distortion asks, moves the time window and re-plots.
        if (fr.distortion || spectrumChanges)
            return false;
        if (FrequencyCurveSmoothed(fr) && fr.smoothing.Problem())
            return false;
        if (type == 8 || type == 9) {
            CString comment;
            if (!view.GetActivePlotChannelComment(comment))
                return false;
            incidenceCos = std::cos(FrequencyCurveIncidence(comment));
        }
        // A shift of the maximum within the axis range reads the axis as the curves before have
        // left it: such levels are made when the curve is added. The other shifts use no
        // range but the guidelines'.
        levelled = fr.shiftType != 1;
        if (levelled) {
            if (fr.shiftType == 4) {
                lo = static_cast<float>(settings.guidelines.freqMin);
                hi = static_cast<float>(settings.guidelines.freqMax);
            }
            for (int i = 0; i < channels; ++i) {
                const int c = list[static_cast<size_t>(i)].channel;
                // A curve that cannot be found was reported; the channel goes without it.
                if (fr.micCompensation && !view.GetCompensationFile(micFiles[static_cast<size_t>(i)], c, true))
                    micFiles[static_cast<size_t>(i)].Empty();
                if (fr.tuneEQ && !view.GetCompensationFile(tuneFiles[static_cast<size_t>(i)], c, false))
                    tuneFiles[static_cast<size_t>(i)].Empty();
            }
        }
    }
    const int extra = ExtraThreads(list, bands ? 0 : fd.fftSize);
    if (extra < 1)
        return false;

    channels_ = list;
    curves_.resize(static_cast<size_t>(channels));
    auto run = [&](int i) {
        CMeasurement* measurement = list[static_cast<size_t>(i)].measurement;
        const int c = list[static_cast<size_t>(i)].channel;
        KeptMessages messages;
        auto curve = std::make_unique<Curve>();
        curve->levelled = levelled;
        CChannelInfo& info = measurement->GetChannelInfo(c);
        const double fs = info.samplingFrequency;
        if (plotType == 5) {
            curve->ok = FrequencyCurvePhase(curve->f, curve->H, measurement, c, view);
        } else if (plotType == 6) {
            curve->ok = FrequencyCurveGroupDelay(curve->f, curve->H, measurement, c, view);
        } else if (bands) {
            curve->ok = FrequencyCurveBands(curve->f, curve->H, measurement, c, view);
        } else if (FrequencyCurveSpectrum(curve->f, curve->H, measurement, c, view)) {
            FrequencyCurveQuantity(curve->H, type, incidenceCos);
            if (FrequencyCurveSmoothed(fr))
                FrequencyCurveSmoothing(curve->f, curve->H, fr, fs,
                                        info.IsEnergyLevel(view.Settings().freqDomain.scope));
            curve->ok = !levelled || FrequencyCurveLevels(curve->f, curve->H, fr, false, fs, lo, hi,
                                                          micFiles[static_cast<size_t>(i)],
                                                          tuneFiles[static_cast<size_t>(i)]);
        }
        curve->messages = std::move(messages.kept);
        // A box with a choice leaves the channel to the GUI thread, where the user answers it.
        if (!messages.asked)
            curves_[static_cast<size_t>(i)] = std::move(curve);
    };
    {
        mlib::WorkerPool pool(channels, extra, [&](int i, int) { run(i); });
        for (int i = 0; i < channels; ++i) {
            if (pool.take(i))
                continue;
            try {
                run(i);
            } catch (...) {
                // Left to the one-channel path, which reports it in its turn.
            }
        }
    }
    return true;
}

std::unique_ptr<FrequencyCurveBatch::Curve> FrequencyCurveBatch::Take(const CMeasurement* measurement, int channel,
                                                                      int plotType)
{
    if (!measurement || plotType != plotType_)
        return nullptr;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].measurement == measurement && channels_[i].channel == channel && curves_[i])
            return std::move(curves_[i]);
    return nullptr;
}

bool FrequencyCurveBatch::Replay(Curve& curve, mlib::M<double>& f, mlib::M<double>& H)
{
    for (const MessageBoxRequest& m : curve.messages)
        PromptService::current().messageBox(m);
    if (!curve.ok)
        return false;
    f = std::move(curve.f);
    H = std::move(curve.H);
    return true;
}
