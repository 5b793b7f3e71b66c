#include "dsp/Envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/FFTWindows.h"
#include "dsp/Log10Array.h"
#include "mlib/Fourier.h"
#include "mlib/HugePages.h"
#include "mlib/RootsOfUnity.h"
#include "mlib/WorkerPool.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The one-sided weights h(0 .. m/2) for m points: 1 at DC, 2 for positive frequencies, 1 at the
// Nyquist bin for even m, shaped by the window of nWindow (0..3) over the first half bins. They
// are worked out bin by bin where the spectrum is weighted, on the transform's threads: as an
// array they would be half a long response's size more of fresh memory, filled on one thread
// before the transforms start.
class OneSidedWeights {
public:
    OneSidedWeights(int m, double type, double fs, double lowFreq, double highFreq)
        : m_(m), positive_((m - 1) / 2), half_(m / 2 + m % 2)
    {
        if (type == 0.0) {
            window_ = Window::Flat;
        } else if (type == 1.0) {
            window_ = Window::HalfHann;
        } else if (type == 2.0) {
            window_ = Window::BlackmanHarris;
        } else if (type == 3.0) {
            window_ = Window::Band;
            const double nyquist = fs / 2.0;
            // Bands reaching past half the sampling rate (the 16 kHz octave at 44.1 kHz) or
            // below the first bin are cut at the ends of the weights.
            int wSt = static_cast<int>(std::lround(half_ * lowFreq / nyquist));
            int wEnd = static_cast<int>(std::lround(half_ * highFreq / nyquist));
            wSt = std::clamp(wSt, 1, half_);
            wEnd = std::clamp(wEnd, wSt, half_);
            // A Hamming window over the band's bins, zero outside it below half.
            bandFirst_ = wSt - 1;
            bandEnd_ = wEnd;
        }
    }
    // False for an nWindow other than 0..3.
    bool valid() const { return window_ != Window::None; }
    size_t size() const { return static_cast<size_t>(m_ / 2 + 1); }
    // Flat weights leave the real part of the analytic signal the signal itself.
    bool flat() const { return window_ == Window::Flat; }
    // For the band window, its bins first .. end - 1: the only ones weighted besides the Nyquist
    // bin of an even length (weight 1).
    bool band(size_t& first, size_t& end) const
    {
        if (window_ != Window::Band)
            return false;
        first = static_cast<size_t>(bandFirst_);
        end = static_cast<size_t>(bandEnd_);
        return true;
    }
    double operator()(size_t k) const { return at(static_cast<int>(k)); }

    // h(first .. last - 1) into out.
    void fill(size_t first, size_t last, double* out) const
    {
        for (size_t k = first; k < last; ++k)
            out[k - first] = at(static_cast<int>(k));
    }

private:
    enum class Window { None, Flat, HalfHann, BlackmanHarris, Band };

    double at(int k) const
    {
        const double base = k == 0 ? 1.0 : k <= positive_ ? 2.0 : 1.0;
        if (k >= half_)
            return base;   // the Nyquist bin of an even length lies past every window
        switch (window_) {
        case Window::HalfHann:
            // The falling half of a Hann window of 2 half points.
            return base * hanningPoint(2.0 * half_, half_ + k);
        case Window::BlackmanHarris:
            return base * blackmanharrisPoint(half_, k);
        case Window::Band:
            if (k < bandFirst_ || k >= bandEnd_)
                return 0.0;
            return base * hammingPoint(bandEnd_ - bandFirst_, k - bandFirst_);
        default:
            return base;
        }
    }

    int m_;
    int positive_;
    int half_;
    Window window_ = Window::None;
    int bandFirst_ = 0, bandEnd_ = 0;
};

// Threads for the transforms of m points: long ones (a measurement's whole response) are
// spread over the machine's cores, at most eight.
int transformThreads(int m)
{
    constexpr int kLong = 1 << 20;
    if (m < kLong)
        return 1;
    return std::min(WorkerPool::cores(), 8);
}

// Powers to 10 log10(power), in place.
void toDecibels(double* v, size_t n)
{
    Log10Array(v, v, n);
    for (size_t k = 0; k < n; ++k)
        v[k] *= 10.0;
}

// 64-byte aligned start inside a work vector (the in-place real transforms want it).
double* aligned(std::vector<double>& v)
{
    const size_t misalign = reinterpret_cast<uintptr_t>(v.data()) % 64;
    return misalign == 0 ? v.data() : v.data() + (64 - misalign) / sizeof(double);
}

// Makes v a fresh vector of `count` doubles, backed by huge pages before its first touch, with
// the `head` samples of x from its first 64-byte boundary on and zeros elsewhere, and returns
// that boundary. The samples go in as they are read: no pass fills what they overwrite.
double* freshAlignedVector(std::vector<double>& v, size_t count, const double* x, size_t head)
{
    v.clear();
    v.reserve(count);
    AdviseHugePages(v.data(), v.capacity() * sizeof(double));
    v.resize(static_cast<size_t>(aligned(v) - v.data()));
    v.insert(v.end(), x, x + head);
    v.resize(count);
    return aligned(v);
}

// The smallest power of two at or above v.
size_t powerOfTwoAbove(size_t v)
{
    size_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// The energy in dB of the analytic signal of a narrow band, for m points a power of two, into
// out (n values); false, with nothing done, where the band is too wide for it to pay.
//
// With the m points cut into P interleaved series of L = m / P samples (t = t1 + P t2), both
// directions need only transforms of L points, one per series. The band's W <= L bins are
// X(k) = sum_t1 e^(-2 pi i k t1 / m) F_t1(k mod L), F_t1 the transform of series t1; and
// z(t1 + P t2) = sum_k Y(k) e^(2 pi i k t1 / m) e^(2 pi i k t2 / L) is for each t1 one inverse
// transform of L points with bin k at k mod L. So the curve needs no array of the signal's
// length beside its own storage: it holds the series first, and then each series' L energies
// in runs of P, which a P x P transposition of each block of P^2 puts in time order.
bool bandEnergy(const double* x, size_t n, size_t m, const OneSidedWeights& h, int threads, std::vector<double>& out)
{
    size_t first = 0, end = 0;
    if (!h.band(first, end) || m < (size_t{1} << 16) || (m & (m - 1)) != 0)
        return false;
    const size_t width = end - first;
    // L at least the band and at least P, so that the blocks of P^2 are whole.
    size_t L = powerOfTwoAbove(width);
    while (L * L < m)
        L <<= 1;
    const size_t P = m / L;
    // Fewer, longer series would make the threads' scratch (a complex series each) a large part
    // of the curve's own storage.
    constexpr size_t kFewestSeries = 32;
    if (P < kFewestSeries)
        return false;

    // Series t1 (samples t1, t1 + P, ...; zeros past n) in row t1 of `rows` from 64-byte
    // boundaries, with room for its transform in place: block q of the samples, P^2 of them
    // from q P^2 on, fills columns q P .. q P + P - 1 of every row, a row at a time (the block
    // stays in the cache while the rows, far apart, are written in runs).
    constexpr size_t kSlack = 8;   // doubles to reach a 64-byte boundary
    const size_t stride = L + kSlack;
    out.clear();
    out.reserve(P * stride + kSlack);
    AdviseHugePages(out.data(), out.capacity() * sizeof(double));
    out.resize(P * stride + kSlack);
    double* rows = aligned(out);
    forEachPart(L / P, threads, [&](int, size_t from, size_t to) {
        for (size_t q = from; q < to; ++q)
            for (size_t t1 = 0; t1 < P; ++t1) {
                double* run = rows + t1 * stride + q * P;
                for (size_t r = 0; r < P; ++r) {
                    const size_t t = q * P * P + r * P + t1;
                    run[r] = t < n ? x[t] : 0.0;
                }
            }
    });
    const int workers = static_cast<int>(std::min(static_cast<size_t>(std::max(threads, 1)), P));
    {
        WorkerPool pool(static_cast<int>(P), workers - 1, [&](int item, int) {
            fftRealInPlace(rows + static_cast<size_t>(item) * stride, static_cast<int>(L));
        });
        for (size_t t1 = 0; t1 < P; ++t1)
            if (!pool.take(static_cast<int>(t1)))
                fftRealInPlace(rows + t1 * stride, static_cast<int>(L));
    }

    // e^(2 pi i k / m) for any k, taken modulo m.
    const RootsOfUnity roots(m, +1, m);
    const auto turn = [&roots, mask = m - 1](size_t k, double& re, double& im) { roots.at(k & mask, re, im); };
    // Turns e^(2 pi i k t1 / m) for k = k0 + l, l < kRun, as products of the run's first turn
    // and one of a short table: two look-ups per run instead of per bin.
    constexpr size_t kRun = 64;
    const auto turnsOf = [&](size_t t1, double* within) {
        for (size_t l = 0; l < kRun; ++l)
            turn(l * t1, within[2 * l], within[2 * l + 1]);
    };
    // Calls body(j, c, sn) for each band bin j in [from, to) with e^(2 pi i (first + j) t1 / m)
    // = c + i sn, within holding turnsOf(t1).
    const auto forEachTurn = [&](size_t t1, const double* within, size_t from, size_t to, auto&& body) {
        for (size_t j0 = from; j0 < to; j0 += kRun) {
            double c0, s0;
            turn((first + j0) * t1, c0, s0);
            const size_t count = std::min(kRun, to - j0);
            for (size_t l = 0; l < count; ++l)
                body(j0 + l, c0 * within[2 * l] - s0 * within[2 * l + 1], c0 * within[2 * l + 1] + s0 * within[2 * l]);
        }
    };

    // The band's bins, each the sum over the series in the order of t1 (whatever the threads),
    // and the Nyquist bin, the series' DC terms with alternating signs.
    std::vector<double> band(2 * width, 0.0);
    forEachPart(width, threads, [&](int, size_t from, size_t to) {
        double within[2 * kRun];
        for (size_t t1 = 0; t1 < P; ++t1) {
            const double* f = rows + t1 * stride;
            turnsOf(t1, within);
            forEachTurn(t1, within, from, to, [&](size_t j, double c, double sn) {
                // F(p) for p above L / 2 is conj F(L - p).
                const size_t p = (first + j) & (L - 1);
                const double fr = p <= L / 2 ? f[2 * p] : f[2 * (L - p)];
                const double fi = p <= L / 2 ? f[2 * p + 1] : -f[2 * (L - p) + 1];
                // Times e^(-2 pi i k t1 / m) = c - i sn.
                band[2 * j] += fr * c + fi * sn;
                band[2 * j + 1] += fi * c - fr * sn;
            });
        }
    });
    double nyquist = 0.0;
    for (size_t t1 = 0; t1 < P; ++t1)
        nyquist += t1 % 2 == 0 ? rows[t1 * stride] : -rows[t1 * stride];
    // Weighted: all the spectrum there is.
    forEachPart(width, threads, [&](int, size_t from, size_t to) {
        for (size_t j = from; j < to; ++j) {
            const double w = h(first + j);
            band[2 * j] *= w;
            band[2 * j + 1] *= w;
        }
    });
    nyquist *= h(m / 2);

    // Each series' samples of the analytic signal, on a complex scratch of L points per thread;
    // the series themselves are no longer needed.
    const double scale = 1.0 / static_cast<double>(m);
    double* e = out.data();
    std::vector<std::vector<double>> scratch(static_cast<size_t>(workers));
    const auto inverse = [&](size_t t1, int worker) {
        std::vector<double>& v = scratch[static_cast<size_t>(worker)];
        if (v.empty()) {
            v.reserve(2 * L + kSlack);
            AdviseHugePages(v.data(), v.capacity() * sizeof(double));
            v.resize(2 * L + kSlack);
        }
        double* d = aligned(v);
        // Bin k at k mod L, turned by e^(2 pi i k t1 / m); the bins the band leaves free are zero.
        const size_t gaps = L - width;
        for (size_t j = 0, p = (first + width) & (L - 1); j < gaps; ++j, p = (p + 1) & (L - 1)) {
            d[2 * p] = 0.0;
            d[2 * p + 1] = 0.0;
        }
        double within[2 * kRun];
        turnsOf(t1, within);
        forEachTurn(t1, within, 0, width, [&](size_t j, double c, double sn) {
            const double br = band[2 * j], bi = band[2 * j + 1];
            double* slot = d + 2 * ((first + j) & (L - 1));
            slot[0] = br * c - bi * sn;
            slot[1] = br * sn + bi * c;
        });
        // The Nyquist bin adds its value times (-1)^t, and t has the parity of t1 (P is even).
        d[0] += t1 % 2 == 0 ? nyquist : -nyquist;
        ifftComplexInPlace(d, static_cast<int>(L));
        for (size_t t2 = 0; t2 < L; ++t2) {
            const double r = d[2 * t2] * scale, i = d[2 * t2 + 1] * scale;
            d[t2] = r * r + i * i;
        }
        toDecibels(d, L);
        // Sample t1 + P (q P + r) goes to q P^2 + t1 P + r: runs of P, transposed below.
        for (size_t q = 0; q < L / P; ++q)
            std::copy(d + q * P, d + (q + 1) * P, e + q * P * P + t1 * P);
    };
    {
        WorkerPool pool(static_cast<int>(P), workers - 1,
                        [&](int item, int worker) { inverse(static_cast<size_t>(item), worker); });
        for (size_t t1 = 0; t1 < P; ++t1)
            if (!pool.take(static_cast<int>(t1)))
                inverse(t1, 0);
    }
    forEachPart(L / P, threads, [&](int, size_t from, size_t to) {
        for (size_t q = from; q < to; ++q) {
            double* block = e + q * P * P;
            for (size_t i = 0; i < P; ++i)
                for (size_t j = i + 1; j < P; ++j)
                    std::swap(block[i * P + j], block[j * P + i]);
        }
    });
    out.resize(n);
    return true;
}

// The analytic signal of one real column of n samples, transformed with m >= n points, into re
// and im (n values each), or with energyInDb its energy 10 log10(re^2 + im^2) into re alone
// (im then empty). The one-sided spectrum Y = h X needs no full complex inverse: the real part
// of ifft(Y) is the inverse of its conjugate-symmetric part (Y(k) / 2 inside, the real parts of
// the DC and Nyquist bins), the imaginary part that of -i Y. Two real transforms of m points
// replace the full complex pair, and the two work vectors become the result. With flat weights
// the real part is the signal itself and only the imaginary part is transformed.
void analyticColumn(const double* x, int n, int m, const OneSidedWeights& h, std::vector<double>& re,
                    std::vector<double>& im, bool energyInDb = false)
{
    const size_t um = static_cast<size_t>(m);
    const size_t un = static_cast<size_t>(n);
    const size_t bins = um / 2 + 1;
    const int threads = transformThreads(m);
    if (energyInDb && bandEnergy(x, un, um, h, threads, re)) {
        std::vector<double>().swap(im);
        return;
    }
    constexpr size_t kSlack = 8;   // doubles to reach a 64-byte boundary
    const bool flat = h.flat();
    double* y = freshAlignedVector(im, um + 2 + kSlack, x, un);
    double* z = flat ? nullptr : freshAlignedVector(re, um + 2 + kSlack, nullptr, 0);
    fftRealInPlace(y, m, threads);
    const bool even = m % 2 == 0;
    const int parts = un >= 64 * kSlack ? threads : 1;
    forEachPart(bins, parts, [&](int, size_t first, size_t last) {
        constexpr size_t kBlock = 512;
        double w[kBlock];
        for (size_t from = first; from < last; from += kBlock) {
            const size_t to = std::min(last, from + kBlock);
            h.fill(from, to, w);
            for (size_t k = from; k < to; ++k) {
                const double a = y[2 * k] * w[k - from], b = y[2 * k + 1] * w[k - from];
                const bool edge = k == 0 || (even && k == bins - 1);
                // Real part's spectrum into z, the imaginary part's (-i Y) into y.
                if (z) {
                    z[2 * k] = edge ? a : 0.5 * a;
                    z[2 * k + 1] = edge ? 0.0 : 0.5 * b;
                }
                y[2 * k] = edge ? b : 0.5 * b;
                y[2 * k + 1] = edge ? 0.0 : -0.5 * a;
            }
        }
    });
    if (z)
        ifftRealInPlace(z, m, threads);
    ifftRealInPlace(y, m, threads);

    // Down to the vectors' starts (z[k] is re[k + dz]), piece by piece on the transform's
    // threads. Within a piece the moves run forwards and never overtake what is unread; the
    // few values past a piece's end, which the next piece overwrites first, are read before
    // any piece starts. The energy of flat weights goes into im, whose vector then becomes re.
    const double scale = 1.0 / m;
    const size_t dz = z ? static_cast<size_t>(z - re.data()) : 0, dy = static_cast<size_t>(y - im.data());
    std::vector<double> pastEnd(2 * kSlack * static_cast<size_t>(parts), 0.0);
    for (int j = 0; j + 1 < parts; ++j) {
        const size_t end = un * static_cast<size_t>(j + 1) / static_cast<size_t>(parts);
        if (z)
            std::copy(re.data() + end, re.data() + end + dz, pastEnd.data() + 2 * kSlack * static_cast<size_t>(j));
        std::copy(im.data() + end, im.data() + end + dy, pastEnd.data() + 2 * kSlack * static_cast<size_t>(j) + kSlack);
    }
    if (flat && !energyInDb) {
        re.clear();
        re.reserve(un);
        AdviseHugePages(re.data(), re.capacity() * sizeof(double));
        re.assign(x, x + un);
    }
    std::vector<double>& energy = flat ? im : re;
    forEachPart(un, parts, [&](int part, size_t first, size_t last) {
        const double* savedZ = pastEnd.data() + 2 * kSlack * static_cast<size_t>(part);
        const double* savedY = savedZ + kSlack;
        const bool tail = part + 1 < parts;
        const size_t plain = tail ? last - std::max(dz, dy) : last;
        const auto put = [&](size_t k, double zk, double yk) {
            const double r = z ? zk * scale : x[k], i = yk * scale;
            if (energyInDb) {
                energy[k] = r * r + i * i;
            } else {
                if (z)
                    re[k] = r;
                im[k] = i;
            }
        };
        for (size_t k = first; k < plain; ++k)
            put(k, z ? z[k] : 0.0, y[k]);
        for (size_t k = plain; k < last; ++k)
            put(k, !z ? 0.0 : k + dz >= last ? savedZ[k + dz - last] : z[k], k + dy >= last ? savedY[k + dy - last] : y[k]);
        if (energyInDb)
            toDecibels(energy.data() + first, last - first);
    });
    if (energyInDb && flat)
        re.swap(im);
    re.resize(un);
    if (energyInDb)
        std::vector<double>().swap(im);
    else
        im.resize(un);
}

}  // namespace

M<double> hilbert_LH(const M<double>& xIn, const M<double>& ZeroPad, const M<double>& nWindow, const M<double>& Fs,
                     const M<double>& LowFreqLim, const M<double>& HighFreqLim)
{
    MLIB_FUNCTION("hilbert_LH");
    const int orgLen = xIn.numel();
    const bool row = xIn.rows() == 1;
    const M<double> xt = row ? transpose(real(xIn)) : M<double>();
    const M<double>& x = row ? xt : xIn;
    const int n = x.rows();
    const int cc = x.cols();

    int m = 0;
    const double pad = ZeroPad.scalar();
    if (pad == 1.0)
        m = static_cast<int>(std::pow(2.0, nextpow2(M<double>(n)).scalar()));
    else if (pad == 0.0)
        m = orgLen;
    else
        error("hilbert_LH: ZeroPad must be 0 or 1");
    if (m == 0)
        return xIn;

    const OneSidedWeights h(m, nWindow.scalar(), Fs.scalar(), LowFreqLim.scalar(), HighFreqLim.scalar());
    const bool weighted = m == 1 || h.valid();

    // One column (the common case): real transforms only, no full-length complex arrays.
    if (m > 1 && weighted && cc == 1) {
        std::vector<double> re, im;
        analyticColumn(x.re(), n, m, h, re, im);
        M<double> out = row ? M<double>::fromData(1, n, std::move(re), std::move(im))
                            : M<double>::fromData(n, 1, std::move(re), std::move(im));
        out.dropZeroImag();   // as ifft gives it
        return out;
    }

    M<double> y = x.iscomplex() ? fft(real(x), M<double>(m)) : fft(x, M<double>(m));
    if (!weighted)
        return y;
    if (m != 1) {
        y.makeComplex();
        std::vector<double> weights(h.size());
        h.fill(0, weights.size(), weights.data());
        for (int c = 0; c < cc; ++c) {
            double* re = y.re() + static_cast<size_t>(c) * m;
            double* im = y.im() + static_cast<size_t>(c) * m;
            // Zero for negative frequencies.
            for (int k = 0; k < m; ++k) {
                const double hk = k <= m / 2 ? weights[static_cast<size_t>(k)] : 0.0;
                re[k] *= hk;
                im[k] *= hk;
            }
        }
    }

    y = ifft(y, M<double>(m));
    if (m != n)
        y = y(Idx::range(1, n), c_p);
    if (row)
        y = transpose(y);
    if (y.numel() != orgLen)
        y = y(Idx::range(1, orgLen));
    return y;
}

M<double> EnergyTimeCurve(const M<double>& h, const M<double>& Fs, const M<double>& nWindow,
                          const M<double>& CenterFreq, const M<double>& OctDiv, const M<double>& ZeroPad)
{
    MLIB_FUNCTION("EnergyTimeCurve");
    const double step = std::pow(2.0, OctDiv.scalar() / 2.0);
    const M<double> low(CenterFreq.scalar() / step);
    const M<double> high(CenterFreq.scalar() * step);

    // A vector: the decibels are written over one of the analytic signal's arrays, so the curve
    // needs no array beyond the signal's two, and only one for flat weights or a narrow band.
    const int n = h.numel();
    const double pad = ZeroPad.scalar();
    if (n > 1 && (h.rows() == 1 || h.cols() == 1) && (pad == 0.0 || pad == 1.0)) {
        const int m = pad == 1.0 ? static_cast<int>(std::pow(2.0, nextpow2(M<double>(n)).scalar())) : n;
        const OneSidedWeights weights(m, nWindow.scalar(), Fs.scalar(), low.scalar(), high.scalar());
        if (weights.valid()) {
            std::vector<double> re, im;
            analyticColumn(h.re(), n, m, weights, re, im, true);
            return M<double>::fromData(h.rows(), h.cols(), std::move(re));
        }
    }
    const M<double> etc = hilbert_LH(h, ZeroPad, nWindow, Fs, low, high);
    M<double> db(etc.rows(), etc.cols());
    const long long count = etc.numel();
    const double* re = etc.re();
    const double* im = etc.im();
    for (long long k = 0; k < count; ++k)
        db.re()[k] = im ? re[k] * re[k] + im[k] * im[k] : re[k] * re[k];
    toDecibels(db.re(), static_cast<size_t>(count));
    return db;
}
