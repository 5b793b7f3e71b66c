#pragma once
// The slices of the three-dimensional plots of one channel: short-time magnitude spectra in dB
// taken at successive positions of the impulse response (energy-time-frequency: a sliding
// window; cumulative spectral decay: windows that start later and later and all end at the
// general window's end), referenced to one slice, levelled and floored. The chart draws them.
#include <vector>

#include "mlib/M.h"
#include "platform/CString.h"

class CMeasurement;
class PlotProgress;
class PlotViewServices;

// One slice: its frequencies and magnitudes (dB) and its first sample.
struct WaterfallSlice {
    std::vector<double> f, H;
    int start = 0;
};

// Which points of a slice are plotted: all, or the index range first..last (0-based).
struct WaterfallPointRange {
    bool on = false;
    int first = 0;
    int last = 0;
};

class WaterfallComputer {
public:
    static constexpr int kMaxSlices = 2000;
    static constexpr int kMaxLayoutPoints = 2000;

    WaterfallComputer(PlotViewServices& view, CMeasurement* measurement, int channel);
    virtual ~WaterfallComputer() = default;

    // Reads and checks the settings and the input data and sets up the slice geometry. False
    // after a message for bad settings or missing data.
    bool Prepare();
    // The magnitude in dB and the frequencies of slice k (0-based); false when the slice lies
    // beyond the data or cannot be computed (after a message for the latter).
    bool ComputeSlice(int k, mlib::M<double>& H, mlib::M<double>& f);
    // All slices, referenced, levelled and floored, with progress and cancel; false (nothing
    // kept) when cancelled or when not even the reference slice can be computed.
    bool ComputeAll(PlotProgress* progress, const WaterfallPointRange& range);

    // The layout to draw: the chosen one, or separate lines (with the message) when a slice has
    // more points than the area layouts take. The spectrogram refuses smoothing and a
    // logarithmic frequency axis (messages, -1).
    int ChooseLayout(int points) const;

    int SliceCount() const { return count_; }
    int Shift() const { return shift_; }
    int FftSize() const { return fftSize_; }
    int StartOffset() const { return offset_; }
    const std::vector<WaterfallSlice>& Slices() const { return slices_; }

    // The auto floor: the value at position 1 + (count - 1) percent / 100 (rounded to the
    // nearest) of the values sorted ascending.
    static double AutoFloor(std::vector<double> values, int percent);

    // Threads for the slices, the caller's included; 0: as many as the cores and the slices'
    // memory allow, for jobs long enough to be worth them; above 1 whatever the job.
    static void SetMaxThreads(int threads);

private:
    // ComputeSlice; with checkedMicFile the smoothing settings count as checked and the
    // compensation file as found (that name), so that nothing but the slice is touched.
    bool SliceSpectrum(int k, mlib::M<double>& H, mlib::M<double>& f, const CString* checkedMicFile);
    // Slice k as kept: referenced to refH (on refF) when the settings say so.
    bool FinishSlice(int k, const mlib::M<double>& refH, const mlib::M<double>& refF, const CString* micFile,
                     WaterfallSlice& slice);

    PlotViewServices& view_;
    CMeasurement* measurement_;
    int channel_;
    bool csd_ = false;
    int fftSize_ = 0;
    int shift_ = 0;
    int count_ = 0;
    int offset_ = 0;
    int end_ = 0;   // E: the general window's last sample
    int refSlice_ = 1;
    int percent_ = 0;
    double fs_ = 0;
    mlib::M<double> data_;
    std::vector<WaterfallSlice> slices_;
};
