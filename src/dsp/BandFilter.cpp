#include "dsp/BandFilter.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "dsp/BandAxes.h"
#include "dsp/Butterworth.h"
#include "dsp/FilterBank.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Nominal centres; 63 Hz is listed as 62.5 and 1.25 kHz as 1260, as the filter settings use them.
const std::vector<double> kOctaveCentres = {31.5, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
const std::vector<double> kThirdOctaveCentres = {25,   31.5, 40,   50,   62.5, 80,   100,  125,   160,   200,
                                                 250,  315,  400,  500,  630,  800,  1000, 1260,  1600,  2000,
                                                 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// The centres of bands 1/L octave wide, one per band, from startFreq up to endFreq, as the
// logarithmic band axis gives them over the bins 0, 1, ..., Fs/2 Hz (and Fs/2 once more).
M<double> fractionalCentres(double Fs, double L, double startFreq, double endFreq)
{
    M<double> f = horzcat(colon(0.0, 1.0, Fs / 2.0), M<double>(Fs / 2.0));
    return log_fr(f, M<double>(1.0), M<double>(L), M<double>(startFreq), M<double>(endFreq), M<double>(0.0),
                  M<double>(1.0));
}

M<M<double>> optionList(std::initializer_list<const char*> words)
{
    M<M<double>> list;
    int k = 0;
    for (const char* w : words)
        list.br(++k) = TM(w);
    return list;
}

// ---- direct form II transposed -----------------------------------------------------------------
// The same recursion as the runtime's filter (coefficients normalised by a(1), zero initial
// state, the same operations in the same order, so the same results), in forms that suit the
// long signals of a measurement.

// N delays over len samples from x to y (which may be the same samples), moving by step (-1
// runs backward in time); z holds the N + 1 delays in and out, so a signal can be filtered
// piece by piece. Within a piece the loop over the delays is unrolled and the state lives in
// registers: from one sample to the next only the recursion itself waits.
template <int N>
void df2tFixed(const double* bIn, const double* aIn, double* zIO, const double* x, double* y, long long len,
               long long step)
{
    double b[N + 1], a[N + 1], z[N + 1];
#pragma GCC unroll 32
    for (int j = 0; j <= N; ++j) {
        b[j] = bIn[j];
        a[j] = aIn[j];
        z[j] = zIO[j];
    }
    for (long long k = 0; k < len; ++k) {
        const double xk = x[k * step];
        const double yk = b[0] * xk + z[0];
#pragma GCC unroll 32
        for (int j = 0; j < N; ++j)
            z[j] = b[j + 1] * xk + z[j + 1] - a[j + 1] * yk;
        y[k * step] = yk;
    }
#pragma GCC unroll 32
    for (int j = 0; j <= N; ++j)
        zIO[j] = z[j];
}

void df2tAny(const double* b, const double* a, int order, double* z, const double* x, double* y, long long len,
             long long step)
{
    for (long long k = 0; k < len; ++k) {
        const double xk = x[k * step];
        const double yk = b[0] * xk + z[0];
        for (int j = 0; j < order; ++j)
            z[j] = b[j + 1] * xk + z[j + 1] - a[j + 1] * yk;
        y[k * step] = yk;
    }
}

using Kernel = void (*)(const double*, const double*, double*, const double*, double*, long long, long long);

template <int... I>
Kernel fixedKernel(int order, std::integer_sequence<int, I...>)
{
    static constexpr Kernel table[] = {&df2tFixed<I>...};
    return order < static_cast<int>(sizeof...(I)) ? table[order] : nullptr;
}

// One filter: coefficients normalised by a(1) and padded to one length, and its delays.
class Df2t {
public:
    Df2t(std::vector<double> b, std::vector<double> a)
        : b_(std::move(b)), a_(std::move(a)), z_(b_.size(), 0.0),
          kernel_(fixedKernel(static_cast<int>(b_.size()) - 1, std::make_integer_sequence<int, 17>()))
    {
    }
    void run(const double* x, double* y, long long len, long long step)
    {
        if (kernel_)
            kernel_(b_.data(), a_.data(), z_.data(), x, y, len, step);
        else
            df2tAny(b_.data(), a_.data(), static_cast<int>(b_.size()) - 1, z_.data(), x, y, len, step);
    }

private:
    std::vector<double> b_, a_, z_;
    Kernel kernel_;
};

// The coefficient rows of b and a, normalised by a(row, 1) and padded to one length.
Df2t rowFilter(const M<double>& b, const M<double>& a, int row)
{
    const int taps = std::max(a.cols(), b.cols());
    std::vector<double> bn(static_cast<size_t>(taps), 0.0), an(static_cast<size_t>(taps), 0.0);
    const double a0 = a(row, 1);
    for (int k = 1; k <= b.cols(); ++k)
        bn[k - 1] = b(row, k) / a0;
    for (int k = 1; k <= a.cols(); ++k)
        an[k - 1] = a(row, k) / a0;
    return Df2t(std::move(bn), std::move(an));
}

// Results are written piece by piece into storage that grows with them: a matrix of a whole
// channel is then written once, not zeroed first and written again.
constexpr long long kPiece = 8192;

// Reserves room for n results and asks for transparent huge pages over it: a channel's worth
// of fresh memory then costs a few dozen page faults instead of tens of thousands.
void reserveLarge(std::vector<double>& v, size_t n)
{
    v.reserve(n);
    const size_t bytes = n * sizeof(double);
    if (bytes < (size_t(4) << 20))
        return;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t page = 4096;
    const uintptr_t start = (begin + page - 1) & ~(page - 1);
    const uintptr_t end = (begin + bytes) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);   // a hint; failure is harmless
}

// filter(b(row, :), a(row, :), h) for a real h, in the shape of h.
M<double> filteredRow(const M<double>& b, const M<double>& a, int row, const M<double>& h)
{
    Df2t f = rowFilter(b, a, row);
    const long long n = h.numel();
    std::vector<double> out;
    reserveLarge(out, static_cast<size_t>(n));
    for (long long off = 0; off < n; off += kPiece) {
        const long long len = std::min(kPiece, n - off);
        out.resize(static_cast<size_t>(off + len));
        f.run(h.re() + off, out.data() + off, len, 1);
    }
    return M<double>::fromData(h.rows(), h.cols(), std::move(out));
}

// The bank of the rows of b and a over one real signal: band i of sample k lands at row i,
// column k, so that the rows fill sample by sample. The bands are independent and of one order,
// so the recursion runs for two bands at a time (one SSE2 register), with their state in
// registers over a piece of the signal; the piece's rows stay in the cache while the pairs of
// bands fill them.
typedef double Lanes __attribute__((vector_size(16)));
constexpr int kLanes = 2;
constexpr long long kBankPiece = 2048;

template <int N>
void bankGroupFixed(const Lanes* bIn, const Lanes* aIn, Lanes* zIO, const double* x, double* out, int bands,
                    int lanes, long long len)
{
    Lanes b[N + 1], a[N + 1], z[N + 1];
#pragma GCC unroll 32
    for (int j = 0; j <= N; ++j) {
        b[j] = bIn[j];
        a[j] = aIn[j];
        z[j] = zIO[j];
    }
    for (long long k = 0; k < len; ++k, out += bands) {
        const Lanes xv = Lanes{x[k], x[k]};
        const Lanes y = b[0] * xv + z[0];
#pragma GCC unroll 32
        for (int j = 0; j < N; ++j)
            z[j] = b[j + 1] * xv + z[j + 1] - a[j + 1] * y;
        for (int l = 0; l < lanes; ++l)
            out[l] = y[l];
    }
#pragma GCC unroll 32
    for (int j = 0; j <= N; ++j)
        zIO[j] = z[j];
}

void bankGroupAny(const Lanes* b, const Lanes* a, int order, Lanes* z, const double* x, double* out, int bands,
                  int lanes, long long len)
{
    for (long long k = 0; k < len; ++k, out += bands) {
        const Lanes xv = Lanes{x[k], x[k]};
        const Lanes y = b[0] * xv + z[0];
        for (int j = 0; j < order; ++j)
            z[j] = b[j + 1] * xv + z[j + 1] - a[j + 1] * y;
        for (int l = 0; l < lanes; ++l)
            out[l] = y[l];
    }
}

using BankKernel = void (*)(const Lanes*, const Lanes*, Lanes*, const double*, double*, int, int, long long);

template <int... I>
BankKernel bankKernel(int order, std::integer_sequence<int, I...>)
{
    static constexpr BankKernel table[] = {&bankGroupFixed<I>...};
    return order < static_cast<int>(sizeof...(I)) ? table[order] : nullptr;
}

M<double> filteredBank(const M<double>& b, const M<double>& a, const M<double>& h)
{
    const int bands = a.rows();
    const int taps = std::max(a.cols(), b.cols());
    const int order = taps - 1;
    const int groups = (bands + kLanes - 1) / kLanes;
    // Per group, taps coefficients (and delays) of two bands each; a padding band is all zero.
    const Lanes zero = Lanes{0, 0};
    std::vector<Lanes> B(static_cast<size_t>(taps) * groups, zero), A(B.size(), zero), Z(B.size(), zero);
    for (int i = 0; i < bands; ++i) {
        const double a0 = a(i + 1, 1);
        const size_t g = static_cast<size_t>(i / kLanes) * taps;
        for (int j = 0; j < taps; ++j) {
            B[g + j][i % kLanes] = j < b.cols() ? b(i + 1, j + 1) / a0 : 0.0;
            A[g + j][i % kLanes] = j < a.cols() ? a(i + 1, j + 1) / a0 : 0.0;
        }
    }
    const BankKernel kernel = bankKernel(order, std::make_integer_sequence<int, 17>());

    const long long n = h.numel();
    std::vector<double> out;
    reserveLarge(out, static_cast<size_t>(n) * bands);
    for (long long off = 0; off < n; off += kBankPiece) {
        const long long len = std::min(kBankPiece, n - off);
        out.resize(static_cast<size_t>((off + len) * bands));
        for (int g = 0; g < groups; ++g) {
            const size_t c = static_cast<size_t>(g) * taps;
            const int lanes = std::min(kLanes, bands - g * kLanes);
            double* o = out.data() + off * bands + g * kLanes;
            if (kernel)
                kernel(&B[c], &A[c], &Z[c], h.re() + off, o, bands, lanes, len);
            else
                bankGroupAny(&B[c], &A[c], order, &Z[c], h.re() + off, o, bands, lanes, len);
        }
    }
    return M<double>::fromData(bands, static_cast<int>(n), std::move(out));
}

}  // namespace

M<double> FilterBP(const M<double>& h, const M<double>& Fs, const M<double>& CenterFreq, const M<double>& OctDiv,
                   const M<double>& FilterOrder, const M<double>& /*nFilterType*/, const M<double>& bFilterSignal,
                   M<double>& b, M<double>& a, M<double>& h_filt, M<double>& error_)
{
    MLIB_FUNCTION("FilterBP");
    b = M<double>();
    a = M<double>();
    h_filt = M<double>();
    M<double> flog(0.0);
    const double rate = Fs.scalar();
    const double octDivInv = 1.0 / OctDiv.scalar();
    const bool filterSignal = istrue(bFilterSignal);

    for (int k = 1; k <= CenterFreq.numel(); ++k) {
        if (CenterFreq(k) > rate / 2.0 || CenterFreq(k) < 0.0) {
            error_ = M<double>(10.0);
            return flog;
        }
    }

    if (CenterFreq.numel() == 1) {
        flog = CenterFreq;
        b = BPFilterCoeffs(Fs, flog, OctDiv, FilterOrder, a, error_);
        // A failed design leaves nothing to filter with.
        if (filterSignal && error_.scalar() == 0.0 && (h.iscomplex() || !(h.rows() == 1 || h.cols() == 1))) {
            // Complex data, or several signals side by side: the runtime's filter, column by column.
            h_filt = filter(b, a, h);
        } else if (filterSignal && error_.scalar() == 0.0) {
            h_filt = filteredRow(b, a, 1, h);
        }
        return flog;
    }

    const double lowest = CenterFreq(1), highest = CenterFreq(2);
    if (octDivInv == 1.0)
        flog = M<double>::fromRow(kOctaveCentres);
    else if (octDivInv == 3.0)
        flog = M<double>::fromRow(kThirdOctaveCentres);
    else
        flog = fractionalCentres(rate, octDivInv, lowest, highest);
    {
        std::vector<double> kept;
        for (int k = 1; k <= flog.numel(); ++k)
            if (flog(k) >= lowest && flog(k) <= highest)
                kept.push_back(flog(k));
        flog = M<double>::fromRow(std::move(kept));
    }

    b = BPFilterCoeffs(Fs, flog, OctDiv, FilterOrder, a, error_);
    if (!filterSignal) {
        h_filt = M<double>(NaN);
        return flog;
    }

    // One row per band (none when the design was refused).
    if (a.isempty())
        return flog;
    if (!(h.rows() == 1 || h.cols() == 1) && !h.isempty())
        error("FilterBP: a bank filters one signal (a vector)");
    const long long n = h.numel();
    if (h.iscomplex()) {
        h_filt = M<double>();
        for (int i = 1; i <= a.rows(); ++i)
            h_filt = vertcat(h_filt, reshape(filter(b(i, c_p), a(i, c_p), h), 1, static_cast<int>(n)));
        return flog;
    }
    h_filt = filteredBank(b, a, h);
    return flog;
}

M<double> FilterBSLPHP(const M<double>& h, const M<double>& Fs, const M<double>& FilterFreq,
                       const M<double>& BSOctDiv, const M<double>& FilterOrder, const M<double>& nBPBSLPHP,
                       const M<double>& /*nFilterType*/, const M<double>& bFilterSignal, M<double>& a,
                       M<double>& hOut, M<double>& error_)
{
    MLIB_FUNCTION("FilterBSLPHP");
    a = M<double>();
    M<double> b;
    auto keepSignal = [&]() {
        if (&hOut != &h)
            hOut = h;
    };

    const double rate = Fs.scalar();
    const double freq = FilterFreq.scalar();
    if (freq > rate / 2.0 || freq < 0.0) {
        error_ = M<double>(1.0);
        keepSignal();
        return b;
    }
    M<double> normFreq(2.0 * freq / rate);

    const int type = static_cast<int>(nBPBSLPHP.scalar());
    if (nBPBSLPHP.scalar() != type || type < 1 || type > 3) {
        error_ = M<double>(3.0);
        keepSignal();
        return b;
    }
    if (type == 1) {
        const double L = 1.0 / BSOctDiv.scalar();
        normFreq = normFreq.scalar() *
                   M<double>::fromRow({std::pow(2.0, -1.0 / (2.0 * L)), std::pow(2.0, 1.0 / (2.0 * L))});
        if (normFreq(2) > 1.0) {
            error_ = M<double>(2.0);
            keepSignal();
            return b;
        }
    }

    // The Butterworth order is half the filter order: an odd (or non-positive) order from a
    // setup would make it a fraction, which the design cannot honour.
    const double order = FilterOrder.scalar();
    bool usable = order >= 2.0 && std::fmod(order, 2.0) == 0.0;
    if (usable) {
        const M<double> n(order / 2.0);
        try {
            if (type == 1)
                b = butter(n, normFreq, optionList({"stop"}), a);
            else if (type == 2)
                b = butter(n, normFreq, optionList({}), a);
            else
                b = butter(n, normFreq, optionList({"high"}), a);
            usable = isStableDenominator(a);
        } catch (const MatrixError&) {
            usable = false;   // edges at 0 or at half the sampling rate leave no usable design
        }
    }
    if (!usable) {
        b = M<double>(NaN);
        a = M<double>(NaN);
        error_ = M<double>(4.0);
        keepSignal();
        return b;
    }
    if (istrue(bFilterSignal)) {
        M<double> y = (h.isreal() && (h.rows() == 1 || h.cols() == 1)) ? filteredRow(b, a, 1, h) : filter(b, a, h);
        hOut = std::move(y);
    } else {
        keepSignal();
    }
    error_ = M<double>(0.0);
    return b;
}

bool ZeroPhaseFilter(const M<double>& b, const M<double>& a, M<double>& x, bool backwardOnly)
{
    MLIB_FUNCTION("ZeroPhaseFilter");
    if (x.rows() != 1 && x.cols() != 1 && !x.isempty())
        error("ZeroPhaseFilter: x must be a vector");
    if (!b.isvector() || !a.isvector())
        error("ZeroPhaseFilter: B and A must be non-empty vectors");
    const long long n = x.numel();
    const long long pad = 100;

    if (b.iscomplex() || a.iscomplex() || x.iscomplex()) {
        // The general route through the runtime's filter, for complex data or coefficients.
        const bool row = x.rows() == 1 && x.cols() > 1;
        M<double> col = reshape(x, static_cast<int>(n), 1);
        M<double> y = vertcat(vertcat(zeros(static_cast<int>(pad), 1), col), zeros(static_cast<int>(pad), 1));
        if (!backwardOnly)
            y = filter(b, a, y);
        y = filter(b, a, flipud(y));
        y = flipud(y(Idx::range(static_cast<int>(pad) + 1, static_cast<int>(n + pad))));
        x = row ? transpose(y) : std::move(y);
        return true;
    }

    if (a(1) == 0.0)
        error("ZeroPhaseFilter: the first element of A must be nonzero");
    const M<double> bRow = reshape(b, 1, b.numel()), aRow = reshape(a, 1, a.numel());

    // The padding in front meets a filter at rest and leaves it so (zeros in, zeros out), so
    // both passes start at the signal; the padding behind is run through in a small buffer.
    std::vector<double> tail(static_cast<size_t>(pad), 0.0);
    double* v = x.re();
    if (!backwardOnly) {
        Df2t forward = rowFilter(bRow, aRow, 1);
        forward.run(v, v, n, 1);
        forward.run(tail.data(), tail.data(), pad, 1);
    }
    // The backward pass runs from the end of the padding behind to the first sample.
    Df2t backward = rowFilter(bRow, aRow, 1);
    backward.run(tail.data() + (pad - 1), tail.data() + (pad - 1), pad, -1);
    if (n > 0)
        backward.run(v + (n - 1), v + (n - 1), n, -1);
    return true;
}
