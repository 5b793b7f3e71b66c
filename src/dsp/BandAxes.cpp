/*
 * Lays smoothing bands over a spectrum's bin axis: centre frequencies plus, per band, the 1-based
 * first and last bin index stored as doubles. All three band functions read the axis through Bins,
 * a bounds-checked 1-based view. lin_fr and log_fr place each band with scanBand, whose low and
 * high indices only move forward, so successive band edges must ascend. octband scans on its own
 * with inclusive lower edges and then evens out the seams between neighbouring bands.
 */
#include "dsp/BandAxes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Bin frequencies read by 1-based index; an index beyond them is the runtime's index error.
// A view of the caller's axis (a long spectrum's axis is not copied).
class Bins {
public:
    // Keeps a pointer into f's real data, so f must outlive the view.
    explicit Bins(const M<double>& f) : f_(f.re()), n_(f.numel()) {}
    int size() const { return n_; }
    double operator()(int i) const
    {
        if (i < 1 || i > size())
            throwIndexError(i, size());
        return f_[static_cast<size_t>(i - 1)];
    }
    // Leaves the first bin out of the view.
    void DropFirst()
    {
        // Index 1 now reads the caller's second bin; octband adds its corr back to every index it
        // returns.
        ++f_;
        --n_;
    }

private:
    const double* f_;
    int n_;
};

// Places band (fl, fh) with the forward-only indices low and high: the first bin strictly
// above fl and the last bin strictly below fh, at least one bin.
void scanBand(const Bins& f, double fl, double fh, int& low, int& high, double& first, double& last)
{
    const int N = f.size();
    while (fl >= f(low))
        ++low;
    first = low;
    while (fh > f(high)) {
        // With fh beyond the last bin, high is held at N and last becomes N - 1.
        if (high >= N) {
            high = N;
            break;
        }
        ++high;
    }
    last = high - 1;
    // A band with no bin strictly inside falls back to the single bin at first.
    if (high - 1 < low)
        last = low;
}

M<double> row(const std::vector<double>& v) { return M<double>::fromData(1, static_cast<int>(v.size()), v); }

}  // namespace

M<double> lin_fr(const M<double>& f, const M<double>& PperBW, const M<double>& BW, const M<double>& EndFreq,
                 M<double>& fli, M<double>& fhi)
{
    MLIB_FUNCTION("lin_fr");
    const Bins bins(f);
    const double bw = BW.scalar();
    const double StartFreq = bw / 2.0;
    const int N = bins.size();
    double endFreq = EndFreq.scalar();
    // The last band must end within the spectrum: a last bin of 100 Hz with BW 10 and EndFreq 98
    // lowers endFreq to 95.
    if (endFreq + bw / 2.0 > bins(N))
        endFreq = bins(N) - bw / 2.0;

    // Centres are StartFreq times 1, 1 + 2/PperBW, ..., a step of BW / PperBW: BW 10 and PperBW 2
    // give 5, 10, 15, ... Hz.
    M<double> flin = colon(1.0, 2.0 / PperBW.scalar(), endFreq / StartFreq) * M<double>(StartFreq);
    const int nb = flin.numel();
    std::vector<double> first(static_cast<size_t>(nb), 1.0), last(static_cast<size_t>(nb), 1.0);
    // With a 0 Hz first bin, scanning starts at band 1 and bin 1. Otherwise band 1 keeps first and
    // last at 1, and both the band loop and the bin scan start at index 2.
    const int start_ind = bins(1) == 0.0 ? 1 : 2;
    int low = start_ind, high = start_ind;
    for (int i = start_ind; i <= nb; ++i) {
        const double c = flin(i);
        scanBand(bins, c - bw / 2.0, c + bw / 2.0, low, high, first[i - 1], last[i - 1]);
    }
    fli = row(first);
    fhi = row(last);
    return flin;
}

M<double> log_fr(const M<double>& f, const M<double>& M_, const M<double>& L, const M<double>& StartFreq,
                 const M<double>& EndFreq, const M<double>& bAutoStop, const M<double>& bOnlyFLog, M<double>& fli,
                 M<double>& fhi)
{
    MLIB_FUNCTION("log_fr");
    const Bins bins(f);
    const int N = bins.size();
    double startFreq = StartFreq.scalar();
    double endFreq = EndFreq.scalar();
    const double l = L.scalar();
    const bool autoStop = bAutoStop.scalar() == 1.0;
    const bool onlyFLog = bOnlyFLog.scalar() == 1.0;
    if (N < 1 || startFreq > bins(N)) {
        fli = M<double>();
        fhi = M<double>();
        return M<double>();
    }
    // Needs at least two bins. It replaces a non-positive start and sets the two-bin width test of
    // autoStop.
    const double freq_res = bins(2) - bins(1);
    if (startFreq <= 0.0)
        startFreq = freq_res;
    if (endFreq > bins(N) || endFreq < startFreq)
        endFreq = bins(N);
    const double P = M_.scalar() * l;
    // P centres per octave and K + 1 centres in all: M_ 1, L 3, 100 to 800 Hz give P 3, K 9 and
    // centres 100 * 2^(k/3) up to 800 Hz.
    const int K = static_cast<int>(std::floor(P * std::log2(endFreq / startFreq)));
    // Edges lie half a band either side of each centre on the log scale: L 3 gives high 2^(1/6),
    // about 1.12, and low about 0.89 times the centre.
    const double high = std::pow(2.0, 1.0 / (2.0 * l));
    const double low = 1.0 / high;

    // The K + 1 centres of the range 0 : 1/P : K/P, counted exactly.
    const double step = 1.0 / P;
    std::vector<double> flog(static_cast<size_t>(K) + 1);
    for (int k = 0; k <= K; ++k)
        flog[static_cast<size_t>(k)] = startFreq * std::pow(2.0, k * step);
    if (onlyFLog) {
        fli = M<double>();
        fhi = M<double>();
        return row(flog);
    }

    const int log_l = static_cast<int>(flog.size());
    std::vector<double> first(flog.size(), 1.0), last(flog.size(), 1.0);
    int lowI = 1, highI = 1;
    // A first band reaching below bin 1 starts its search at bin 2, so bin 1 is left out of it.
    if (low * flog[0] < bins(1))
        lowI = 2;
    for (int i = 0; i < log_l; ++i)
        scanBand(bins, low * flog[static_cast<size_t>(i)], high * flog[static_cast<size_t>(i)], lowI, highI,
                 first[static_cast<size_t>(i)], last[static_cast<size_t>(i)]);

    if (autoStop) {
        // Below the first band at least two bins wide, smoothing has nothing to average: every
        // bin there stays a band of its own.
        double log_stop = 0.0;
        int j_ = 1;
        auto width = [&](int j) { return high * flog[static_cast<size_t>(j - 1)] - low * flog[static_cast<size_t>(j - 1)]; };
        // Example with 1 Hz bins from 0 Hz, L 3, M_ 1 and start 1 Hz: widths are about 0.23 times
        // the centre, 1.85 at 8 Hz and 2.33 at 10.08 Hz. So j_ is band 11 and log_stop is 10.08
        // Hz. If no band is wide enough, j_ stays at the last band; at j_ 1, log_stop stays 0.
        while (width(j_) < 2.0 * freq_res) {
            ++j_;
            if (j_ > log_l) {
                --j_;
                break;
            }
            log_stop = flog[static_cast<size_t>(j_ - 1)];
        }
        int k = 1;
        while (bins(k) < log_stop)
            ++k;
        // k becomes the count of bins below log_stop: 11 in the example (0 to 10 Hz), and 0 when
        // log_stop is 0 over a 0 Hz first bin.
        --k;
        std::vector<double> axis, a, b;
        axis.reserve(static_cast<size_t>(k + log_l - j_ + 1));
        // Each such bin is a band of one bin, with first and last equal to its index. The bands
        // from j_ on follow with their scanned indices.
        for (int i = 1; i <= k; ++i) {
            axis.push_back(bins(i));
            a.push_back(i);
            b.push_back(i);
        }
        for (int i = j_; i <= log_l; ++i) {
            axis.push_back(flog[static_cast<size_t>(i - 1)]);
            a.push_back(first[static_cast<size_t>(i - 1)]);
            b.push_back(last[static_cast<size_t>(i - 1)]);
        }
        flog = std::move(axis);
        first = std::move(a);
        last = std::move(b);
    }
    fli = row(first);
    fhi = row(last);
    return row(flog);
}

M<double> log_fr(const M<double>& f, const M<double>& M_, const M<double>& L, const M<double>& StartFreq,
                 const M<double>& EndFreq, const M<double>& bAutoStop, const M<double>& bOnlyFLog)
{
    M<double> fli, fhi;
    // The bin indices are computed and discarded.
    return log_fr(f, M_, L, StartFreq, EndFreq, bAutoStop, bOnlyFLog, fli, fhi);
}

M<double> octband(const M<double>& f, const M<double>& L, const M<double>& fc, M<double>& fli, M<double>& fhi)
{
    MLIB_FUNCTION("octband");
    Bins bins(f);
    int corr = 0;
    // A 0 Hz bin is taken out of the view, and corr adds 1 back to every index at the end.
    if (bins(1) == 0.0) {
        bins.DropFirst();
        corr = 1;
    }
    const int N = bins.size();
    const double high = std::pow(2.0, 1.0 / (2.0 * L.scalar()));
    const double low = 1.0 / high;
    const int nc = fc.numel();
    if (nc == 0) {
        fli = M<double>();
        fhi = M<double>();
        return M<double>();
    }
    auto fl = [&](int i) { return low * fc(i); };
    auto fh = [&](int i) { return high * fc(i); };

    int ntrunk = nc;
    // Bands are kept up to the one before the first whose upper edge is not below the last bin;
    // ntrunk can reach 0, which gives empty rows.
    if (fh(nc) > bins(N)) {
        int i = 1;
        while (fh(i) < bins(N))
            ++i;
        ntrunk = i - 1;
    }
    std::vector<double> first(static_cast<size_t>(ntrunk), 1.0), last(static_cast<size_t>(ntrunk), 1.0);
    std::vector<double> centres(static_cast<size_t>(ntrunk));
    // Both scans start at the view's second bin, so the view's first bin never belongs to a band.
    int lowI = 2, highI = 2;
    for (int i = 1; i <= ntrunk; ++i) {
        centres[static_cast<size_t>(i - 1)] = fc(i);
        // Strictly greater: a bin exactly on the lower edge belongs to the band.
        while (fl(i) > bins(lowI))
            ++lowI;
        first[static_cast<size_t>(i - 1)] = lowI;
        // highI ends at the first bin not below the upper edge (held at N). last is the bin before
        // it, but at least lowI.
        while (fh(i) > bins(highI)) {
            if (highI >= N) {
                highI = N;
                break;
            }
            ++highI;
        }
        last[static_cast<size_t>(i - 1)] = highI - 1 < lowI ? lowI : highI - 1;
    }
    for (int i = 0; i < ntrunk; ++i) {
        first[static_cast<size_t>(i)] += corr;
        last[static_cast<size_t>(i)] += corr;
    }
    // Neighbours neither share a bin nor leave one out between them.
    for (int k = 2; k <= ntrunk; ++k) {
        double& a = first[static_cast<size_t>(k - 1)];
        double& b = last[static_cast<size_t>(k - 2)];
        // A shared bin, last 10 and next first 10, gives m = round(10.5) = 11, so one band ends at
        // 10 and the next starts at 11. A gap, last 10 and first 13, gives m = 12, so the bands
        // meet at 11 and 12.
        if (a != b + 1.0) {
            const double m = std::round((a + b) / 2.0 + 0.5);
            a = m;
            b = m - 1.0;
        }
    }
    fli = row(first);
    fhi = row(last);
    return row(centres);
}
