/*
 * Computes the magnitude spectra of successive time slices of one channel for the waterfall plots.
 * `Prepare` must run first: it validates the settings, loads or derives the time signal, pads it
 * into `data_`, and fixes the slice geometry (`fftSize_`, `shift_`, `offset_`, `count_`, `end_`).
 * `ComputeAll` first computes the reference slice on the calling thread. It then takes every slice
 * in order, using results that a WorkerPool computed ahead where it can. Finally it applies the
 * level shift and the floor to all kept slices in `slices_`. The thread cap `g_maxThreads` is
 * shared by every instance and set through `SetMaxThreads`.
 */
#include "plot/WaterfallComputer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/CMeasurement.h"
#include "dsp/MagnitudeArray.h"
#include "mlib/WorkerPool.h"
#include "mlib/mlib.h"
#include "platform/KeptMessages.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"
#include "plot/CPlotCalculator.h"
#include "plot/MicrophoneCompensation.h"
#include "plot/NoMeasurementMessage.h"
#include "plot/PlotViewServices.h"
#include "plot/ShortWindowResponse.h"

using namespace mlib;

namespace {

// Process-wide cap read by every `ComputeAll`. The default 0 leaves the choice to the pool.
std::atomic<int> g_maxThreads{0};

// Returns the smallest power of two at or above n. For example, 300 gives 512, and any n of 1 or
// less gives 1.
int NextPow2(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The real signal of a positive-half spectrum of an even-length transform.
M<double> RealSignalOfHalfSpectrum(const M<double>& half)
{
    // A half spectrum of m bins belongs to a transform of 2(m - 1) points, so 513 bins give 1024.
    // One bin or none gives an empty signal.
    const int m = half.numel();
    const int n = 2 * (m - 1);
    if (n <= 0)
        return M<double>();
    M<double> full(n, 1);
    full.makeComplex();
    for (int k = 1; k <= m; ++k)
        full.setc(k, half.c(k));
    // The upper bins mirror the lower ones as complex conjugates, so the inverse transform is
    // real. With n = 1024, bin 514 takes the conjugate of bin 512 and bin 1024 that of bin 2.
    for (int k = m + 1; k <= n; ++k)
        full.setc(k, std::conj(half.c(n - k + 2)));
    return real(ifft(full));
}

}  // namespace

WaterfallComputer::WaterfallComputer(PlotViewServices& view, CMeasurement* measurement, int channel)
    : view_(view), measurement_(measurement), channel_(channel)
{
}

bool WaterfallComputer::Prepare()
{
    // A null measurement or an out-of-range channel fails without a message.
    if (!measurement_ || channel_ < 0 || channel_ >= measurement_->GetChannelCount())
        return false;
    PlotViewSettings& settings = view_.Settings();
    WaterfallSettings& w = settings.waterfall;
    fs_ = measurement_->GetChannelInfo(channel_).samplingFrequency;
    csd_ = w.mode == 1;
    TimeWindowSettings& window = settings.freqDomain.timeWindow;
    end_ = window.windowUpperLimitSamples;

    // Settings from a setup file are not checked by the dialog: a size or shift below 1 would
    // divide by zero, a reference below 1 read before the first slice.
    const int size = static_cast<int>(AfxAtof(w.fftSize));
    shift_ = static_cast<int>(AfxAtof(w.shiftSlices));
    // The slice size is checked only for the sliding window, because cumulative decay takes its
    // size from the general FFT size.
    if (!csd_ && size < 1) {
        AfxMessageBox("Waterfall Error. The FFT size invalid.");
        return false;
    }
    if (shift_ < 1) {
        AfxMessageBox("Waterfall error. The shift FFT size is invalid.");
        return false;
    }
    // A cumulative decay with fewer than one cycle fails without a message.
    if (csd_ && w.cyclesCSD < 1)
        return false;
    // Only the lower bound is enforced here. The upper bound depends on the slice count and is
    // checked in `ComputeAll`.
    refSlice_ = std::max(w.refSliceNr, 1);
    percent_ = std::clamp(w.autoFloorPercentage, 0, 100);

    M<double> x;
    // Without a reference divisor the time data is used directly. Otherwise the divided spectrum
    // is turned back into a real time signal.
    if (settings.freqDomain.divideUsingRefMeasAsDivisor == 0) {
        const bool ok = csd_ ? view_.GetPlotTimeData(measurement_, channel_, x)
                             : view_.GetWindowedTimeData(measurement_, channel_, x);
        if (!ok || x.isempty()) {
            ShowNoMeasurement(measurement_, channel_);
            return false;
        }
    } else {
        if (!csd_ && size > settings.freqDomain.fftSize) {
            AfxMessageBox("Error. Waterfall is not plotted since the waterfal FFT size is larger than the ordinary FFT "
                          "size.");
            return false;
        }
        M<double> f, H;
        bool ok = false;
        if (csd_) {
            // For cumulative decay the window is widened to the whole response for the division,
            // then restored so the settings are left as they were.
            const int saved = window.windowUpperLimitSamples;
            window.windowUpperLimitSamples = measurement_->GetData(channel_).numel() - 1;
            ok = view_.DivideByFreqReference(f, H, measurement_, channel_, 0, false);
            window.windowUpperLimitSamples = saved;
        } else {
            ok = view_.DivideByFreqReference(f, H, measurement_, channel_, 0, false);
        }
        if (!ok)
            return false;
        x = RealSignalOfHalfSpectrum(reshape(H, H.numel(), 1));
    }
    x = reshape(x, x.numel(), 1);

    if (csd_) {
        fftSize_ = settings.freqDomain.fftSize;
        count_ = w.cyclesCSD;
        // Cumulative decay appends count × shift zeros, so slices that start later still read
        // inside `data_`. Their starts count from the general window's lower limit.
        data_ = vertcat(x, zeros(static_cast<long long>(count_) * shift_, 1));
        offset_ = window.windowLowerLimitSamples;
    } else {
        fftSize_ = size;
        // The sliding window pads `fftSize_` zeros on each side. With an offset of ceil(fftSize /
        // 2), slice 0 is centred on the first sample: for 1024 points it covers samples -512..511.
        // With 10000 samples and a shift of 100 there are 101 slices.
        data_ = vertcat(vertcat(zeros(fftSize_, 1), x), zeros(fftSize_, 1));
        count_ = x.numel() / shift_ + 1;
        offset_ = fftSize_ - fftSize_ / 2;
    }
    return true;
}

bool WaterfallComputer::ComputeSlice(int k, M<double>& H, M<double>& f)
{
    return SliceSpectrum(k, H, f, nullptr);
}

bool WaterfallComputer::SliceSpectrum(int k, M<double>& H, M<double>& f, const CString* checkedMicFile)
{
    PlotViewSettings& settings = view_.Settings();
    WaterfallSettings& w = settings.waterfall;
    const int start = offset_ + k * shift_;
    int n = fftSize_, last = 0, windowType = 0;
    bool half = false;
    if (csd_) {
        // Cumulative decay slices stop once their start reaches the general window's end.
        if (start >= end_)
            return false;
        // Without a constant size, the transform shrinks with the remaining span. For example, end
        // 1000, start 700 and size 4096 give min(301, 4096) = 301, which rounds up to 512.
        if (!w.constantFFTSize)
            n = NextPow2(std::min(end_ - start + 1, fftSize_));
        last = std::min(start + n - 1, data_.numel() - 1);
        windowType = settings.freqDomain.timeWindow.WindowShape();
        half = settings.freqDomain.timeWindow.IsHalfWindow();
    } else {
        last = start + n - 1;
        // A sliding slice that would run past the padded data is refused without a message.
        if (last >= data_.numel())
            return false;
        windowType = std::clamp(w.windowType, 0, 3);
    }
    CChannelInfo& info = measurement_->GetChannelInfo(channel_);
    const TimeWindowSettings plain;
    // The transform reads the slice's samples where they are.
    if (!ShortWindowResponse(H, f, data_, M<double>(), M<double>(fs_), 0, n, windowType, start, last, 0, 0, 0, false,
                             false, half, false, false, info.GetLevelType(settings.freqDomain.scope), 1.0, false, plain,
                             plain)) {
        AfxMessageBox("Could not calculate waterfall frequency response");
        return false;
    }
    // The magnitude in the spectrum's own storage, as a row.
    double* re = H.re();
    // A complex result is replaced by its magnitude in the real storage and the imaginary part is
    // released. A real result takes its absolute value.
    if (H.im()) {
        MagnitudeArray(re, H.im(), re, static_cast<size_t>(H.numel()));
        H.imVec() = std::vector<double>();
    } else {
        for (int i = 0; i < H.numel(); ++i)
            re[i] = std::fabs(re[i]);
    }
    H.reshapeInPlace(1, H.numel());
    f.reshapeInPlace(1, f.numel());
    if (w.smoothingOn) {
        // When called from a worker, validation is skipped because the reference slice already
        // passed it on the calling thread.
        if (!checkedMicFile && !w.smoothing.Validate())
            return false;
        M<double> options = w.smoothing.GetParamVector();
        // The sixth smoothing parameter (1-based) is set from whether the channel's level type is
        // an energy level.
        options(6) = info.IsEnergyLevel(settings.freqDomain.scope) ? 1.0 : 0.0;
        H = w.smoothing.Smooth(reshape(H, H.numel(), 1), f, fs_, options);
        H = reshape(H, 1, H.numel());
        f = reshape(f, 1, f.numel());
    }
    CString micFile;
    if (checkedMicFile)
        micFile = *checkedMicFile;
    else if (w.micComp && !view_.GetCompensationFile(micFile, channel_, true))
        return false;
    double norm = 0;
    if (!MicrophoneCompensation(H, norm, 0, f, M<double>(fs_), micFile.c_str(), w.micComp, "", false, 1, 2, 3, 1, 1, 0,
                                0)) {
        AfxMessageBox("Could not calculate waterfall magnitude frequency response");
        return false;
    }
    return ComputeSweepFrequencyRange(f, H, measurement_, view_);
}

bool WaterfallComputer::FinishSlice(int k, const M<double>& refH, const M<double>& refF, const CString* micFile,
                                    WaterfallSlice& slice)
{
    M<double> H, f;
    if (!SliceSpectrum(k, H, f, micFile))
        return false;
    if (view_.Settings().waterfall.reference) {
        // Cumulative decay slices can differ in length from the reference, so the reference is
        // interpolated linearly onto this slice's frequencies. Equal lengths use it as it is, and
        // any remaining mismatch throws.
        const M<double> r = csd_ && refH.numel() != H.numel() ? interp1(refF, refH, f, "linear") : M<double>();
        const M<double>& ref = r.isempty() ? refH : r;
        if (ref.numel() != H.numel())
            error("Waterfall: the reference slice differs in length");
        double* h = H.re();
        const double* q = ref.re();
        // Subtracting the reference levels gives each slice relative to the reference slice.
        for (int i = 0; i < H.numel(); ++i)
            h[i] -= q[i];
    }
    // The start counts from the first slice and does not include `offset_`.
    slice.start = k * shift_;
    // The levels and the axis are real rows: their storage becomes the slice's.
    auto take = [](M<double>& m, std::vector<double>& to) {
        // The storage is moved when the real vector holds exactly the matrix's values, and copied
        // otherwise.
        if (m.reVec().size() == static_cast<size_t>(m.numel()))
            to = std::move(m.reVec());
        else
            to.assign(m.re(), m.re() + m.numel());
    };
    take(H, slice.H);
    take(f, slice.f);
    return true;
}

void WaterfallComputer::SetMaxThreads(int threads)
{
    // A negative count is stored as 0.
    g_maxThreads = std::max(0, threads);
}

int WaterfallComputer::ChooseLayout(int points) const
{
    const WaterfallSettings& w = view_.Settings().waterfall;
    // An out-of-range layout is clamped. Any layout other than 0 falls back to 0 when a slice has
    // more than 2000 points.
    int layout = std::clamp(w.layoutMode, 0, 3);
    if (points > kMaxLayoutPoints && layout != 0) {
        AfxMessageBox(
            "The selected \"Layout Mode\" is not supported for FFT size larger than 2000. Thus the mode \"Separate "
            "lines Waterfall\" will be used. \nIf you want to use the selected mode, you must limit the number of "
            "samples to be plotted in Plot->Layout->Advanced.... Make sure 'Plot points only in the range...' is "
            "checked and that the total range is less than 2000 points. For example if you start from sample 0, you "
            "have to end at sample 1999. Please note that this setting will affect all plot-types, not only the "
            "waterfall plot.");
        layout = 0;
    }
    if (layout == 3) {
        if (w.smoothingOn) {
            AfxMessageBox("The Spectrogram (Color grid) layout mode does not support smoothing.\nIf you wish to use "
                          "smoothing you may use any of the other layout modes, or turn off the smoothing to use this "
                          "mode. Go to 'Plot->Plot Type Settings->Active Plot...'.");
            // The spectrogram returns -1 after its message when smoothing is on or the axis is
            // logarithmic.
            return -1;
        }
        if (w.xAxis == 1) {
            AfxMessageBox("The Spectrogram (Color grid) layout mode does not support logarithmic horizontal "
                          "axis.\nIf you wish to use a logarithmic frequency axis you may use any of the other layout "
                          "modes. If not, set the horizontal axis to linear. Go to 'Plot->Plot Type Settings->Active "
                          "Plot...' to set the axis.");
            return -1;
        }
    }
    return layout;
}

double WaterfallComputer::AutoFloor(std::vector<double> values, int percent)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // For example, 5 values at 30 percent give position 1 + 4 × 0.3 = 2.2, which rounds to 2, so
    // the second smallest value is taken. 0 percent gives the minimum and 100 percent the maximum.
    const double position = 1.0 + (values.size() - 1.0) * std::clamp(percent, 0, 100) / 100.0;
    const size_t index = static_cast<size_t>(std::lround(position)) - 1;
    return values[std::min(index, values.size() - 1)];
}

bool WaterfallComputer::ComputeAll(PlotProgress* progress, const WaterfallPointRange& range)
{
    slices_.clear();
    const WaterfallSettings& w = view_.Settings().waterfall;
    int n = count_;
    if (progress)
        progress->SetRange(0, 2 * n - 1);
    // A reference slice beyond the count is moved to the last slice after a message.
    if (refSlice_ > n) {
        AfxMessageBox(CString::Formatted("The chosen reference slice number %d is larger than \nthe total number of "
                                         "slices %d. The last slice is used\nas reference.",
                                         refSlice_, n));
        refSlice_ = n;
    }
    M<double> refH, refF;
    // The reference slice runs on this thread with every check and message, before any worker
    // starts.
    if (!ComputeSlice(refSlice_ - 1, refH, refF))
        return false;
    // The reference slice passed the settings' checks and found the compensation file: the
    // other slices take them as they stand, which lets them run on worker threads.
    CString micFile;
    // The compensation file is looked up once here and shared with every worker.
    if (w.micComp && !view_.GetCompensationFile(micFile, channel_, true))
        return false;

    // With a range on, only points first..last are kept, clipped to the vector. An empty or
    // inverted range leaves no points.
    auto cut = [&](std::vector<double>& v) {
        if (!range.on)
            return;
        const int last = std::min(range.last, static_cast<int>(v.size()) - 1);
        const int first = std::max(range.first, 0);
        v = first <= last ? std::vector<double>(v.begin() + first, v.begin() + last + 1) : std::vector<double>();
    };
    // The slices are independent: workers compute them ahead while this thread takes them in
    // order, reports and checks. A slice whose computation had anything to say is computed
    // again here, where its message is shown in its turn.
    struct Computed {
        WaterfallSlice slice;
        bool ok = false;
        std::vector<MessageBoxRequest> messages;
    };
    // The pool holds one slice beyond `kMaxSlices`, so every index the loop reaches before its cap
    // check has a precomputed entry.
    const int pooled = std::max(std::min(n, kMaxSlices + 1), 1);
    std::vector<Computed> computed(static_cast<size_t>(pooled));
    // The memory estimate per slice given to the pool is 64 bytes per transform point.
    const double sliceBytes = 8.0 * 8.0 * std::max(fftSize_, 1);
    // The program's parked threads are woken, not started: a job of a few milliseconds is worth
    // them (a one-second CSD, 100 slices of 8192 points, takes a third of the time on eight
    // cores), a short energy-time plot (188 slices of 1024) is not.
    constexpr double kWorthThreads = 512.0 * 1024.0;   // transformed samples of all slices
    // For example, 100 slices of 8192 points give 819200, which reaches the threshold. 188 slices
    // of 1024 give 192512, which falls short unless the cap is above 1.
    const bool worth = static_cast<double>(pooled) * std::max(fftSize_, 1) >= kWorthThreads || g_maxThreads > 1;
    const int extra =
        worth ? mlib::WorkerPool::threadsFor(pooled, sliceBytes, 8.0 * data_.numel(), g_maxThreads.load()) - 1 : 0;
    mlib::WorkerPool pool(pooled, extra, [&](int k, int) {
        Computed& c = computed[static_cast<size_t>(k)];
        KeptMessages messages;
        // Messages raised while the worker computes its slice are collected into the entry, not
        // shown.
        c.ok = FinishSlice(k, refH, refF, &micFile, c.slice);
        c.messages = std::move(messages.kept);
    }, mlib::WorkerPool::Threads::Parked);
    for (int k = 0; k < n; ++k) {
        if (progress) {
            if (progress->IsCancelled()) {
                slices_.clear();
                return false;
            }
            progress->SetText(CString::Formatted("Computing slice %i...\nPress ESC to abort the operation.",
                                                 w.perspective ? n - k : k + 1));
            progress->SetPos(w.perspective ? n - k - 1 : k);
        }
        WaterfallSlice slice;
        // The index is clamped so the reference stays valid. For k beyond the pool, `fromWorker`
        // is false anyway.
        Computed& ahead = computed[static_cast<size_t>(std::min(k, pooled - 1))];
        // A worker result is used only when its index is pooled, `take` succeeds and it kept no
        // messages. Otherwise the slice is computed here with full checks.
        const bool fromWorker = k < pooled && pool.take(k) && ahead.messages.empty();
        // The first slice that fails stops the pool and ends the list at the slices already kept.
        if (fromWorker ? !ahead.ok : !FinishSlice(k, refH, refF, nullptr, slice)) {
            pool.stop();
            n = k;
            break;
        }
        if (fromWorker)
            slice = std::move(ahead.slice);
        // A NaN only raises a message. The slice is still kept.
        if (std::any_of(slice.H.begin(), slice.H.end(), [](double v) { return std::isnan(v); }))
            AfxMessageBox("H is Not a number");
        if (std::any_of(slice.f.begin(), slice.f.end(), [](double v) { return std::isnan(v); }))
            AfxMessageBox("f is Not a number");
        cut(slice.H);
        cut(slice.f);
        // The list stops at 2000 slices after a message.
        if (static_cast<int>(slices_.size()) >= kMaxSlices) {
            AfxMessageBox("Reduce the number of slices");
            break;
        }
        slices_.push_back(std::move(slice));
    }
    // The count now reflects the slices actually kept, which can be fewer than `Prepare` planned.
    count_ = static_cast<int>(slices_.size());

    const int shiftType = w.shiftType;
    // Shift type 1 subtracts the highest level over all slices, so the peak lands at 0 dB. Type 2
    // subtracts the fixed `shiftMagn`.
    if (shiftType == 1 || shiftType == 2) {
        double level = w.shiftMagn;
        if (shiftType == 1) {
            level = -10000;
            for (const WaterfallSlice& s : slices_)
                for (double v : s.H)
                    level = std::max(level, v);
        }
        for (WaterfallSlice& s : slices_)
            for (double& v : s.H)
                v -= level;
    }
    // The floor is applied after the shift. Type 2 takes the percentile of all shifted levels;
    // every level below the floor is raised to it.
    if (w.floorType == 1 || w.floorType == 2) {
        double floor = w.floor;
        if (w.floorType == 2) {
            std::vector<double> all;
            for (const WaterfallSlice& s : slices_)
                all.insert(all.end(), s.H.begin(), s.H.end());
            floor = AutoFloor(std::move(all), percent_);
        }
        for (WaterfallSlice& s : slices_)
            for (double& v : s.H)
                v = std::max(v, floor);
    }
    // The result is false when no slice was kept, for example when slice 0 failed.
    return !slices_.empty();
}
