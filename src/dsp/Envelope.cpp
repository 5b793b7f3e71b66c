#include "dsp/Envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/FFTWindows.h"
#include "dsp/Log10Array.h"
#include "mlib/Fourier.h"
#include "mlib/HugePages.h"
#include "mlib/WorkerPool.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The one-sided weights h(0 .. m/2) for m points: 1 at DC, 2 for positive frequencies, 1 at the
// Nyquist bin for even m, shaped by the window of nWindow (0..3) over the first half bins.
// False for any other nWindow.
bool oneSidedWeights(int m, double type, double fs, double lowFreq, double highFreq, std::vector<double>& h)
{
    h.clear();
    h.reserve(static_cast<size_t>(m / 2 + 1));
    AdviseHugePages(h.data(), h.capacity() * sizeof(double));
    h.assign(static_cast<size_t>(m / 2 + 1), 0.0);
    h[0] = 1.0;
    const int positive = (m - 1) / 2;
    for (int k = 1; k <= positive; ++k)
        h[k] = 2.0;
    if (m % 2 == 0)
        h[positive + 1] = 1.0;

    const int half = m / 2 + m % 2;
    M<double> w;
    if (type == 0.0) {
        return true;   // flat
    } else if (type == 1.0) {
        const M<double> full = hanning(M<double>(2 * half));
        w = full(Idx::range(half + 1, 2 * half));
    } else if (type == 2.0) {
        w = blackmanharris(M<double>(half));
    } else if (type == 3.0) {
        const double nyquist = fs / 2.0;
        // Bands reaching past half the sampling rate (the 16 kHz octave at 44.1 kHz) or
        // below the first bin are cut at the ends of the weights.
        int wSt = static_cast<int>(std::lround(half * lowFreq / nyquist));
        int wEnd = static_cast<int>(std::lround(half * highFreq / nyquist));
        wSt = std::clamp(wSt, 1, half);
        wEnd = std::clamp(wEnd, wSt, half);
        // Zero outside the band: only the band's bins are weighted one by one.
        const M<double> hm = hamming(M<double>(wEnd - wSt + 1));
        std::fill(h.begin(), h.begin() + (wSt - 1), 0.0);
        std::fill(h.begin() + wEnd, h.begin() + half, 0.0);
        for (int k = 0; k < hm.numel(); ++k)
            h[static_cast<size_t>(wSt - 1 + k)] *= hm.re()[k];
        return true;
    } else {
        return false;
    }
    for (int k = 0; k < half; ++k)
        h[k] *= w.re()[k];
    return true;
}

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

// The analytic signal of one real column of n samples, transformed with m >= n points, into re
// and im (n values each), or with energyInDb its energy 10 log10(re^2 + im^2) into re alone
// (im then empty). The one-sided spectrum Y = h X needs no full complex inverse: the real part
// of ifft(Y) is the inverse of its conjugate-symmetric part (Y(k) / 2 inside, the real parts of
// the DC and Nyquist bins), the imaginary part that of -i Y. Two real transforms of m points
// replace the full complex pair, and the two work vectors become the result.
void analyticColumn(const double* x, int n, int m, const std::vector<double>& h, std::vector<double>& re,
                    std::vector<double>& im, bool energyInDb = false)
{
    const size_t um = static_cast<size_t>(m);
    const size_t un = static_cast<size_t>(n);
    const size_t bins = um / 2 + 1;
    constexpr size_t kSlack = 8;   // doubles to reach a 64-byte boundary
    // The samples go into im as they are read, behind the zeros up to the 64-byte boundary
    // and before the padding's zeros: no pass fills what they overwrite.
    im.clear();
    im.reserve(um + 2 + kSlack);
    AdviseHugePages(im.data(), im.capacity() * sizeof(double));
    im.resize(static_cast<size_t>(aligned(im) - im.data()));
    im.insert(im.end(), x, x + un);
    im.resize(um + 2 + kSlack);
    re.clear();
    re.reserve(um + 2 + kSlack);
    AdviseHugePages(re.data(), re.capacity() * sizeof(double));
    re.resize(um + 2 + kSlack);
    double* y = aligned(im);
    double* z = aligned(re);
    const int threads = transformThreads(m);
    fftRealInPlace(y, m, threads);
    const bool even = m % 2 == 0;
    const int parts = un >= 64 * kSlack ? threads : 1;
    forEachPart(bins, parts, [&](int, size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            const double a = y[2 * k] * h[k], b = y[2 * k + 1] * h[k];
            const bool edge = k == 0 || (even && k == bins - 1);
            // Real part's spectrum into z, the imaginary part's (-i Y) into y.
            z[2 * k] = edge ? a : 0.5 * a;
            z[2 * k + 1] = edge ? 0.0 : 0.5 * b;
            y[2 * k] = edge ? b : 0.5 * b;
            y[2 * k + 1] = edge ? 0.0 : -0.5 * a;
        }
    });
    ifftRealInPlace(z, m, threads);
    ifftRealInPlace(y, m, threads);

    // Down to the vectors' starts (z[k] is re[k + dz]), piece by piece on the transform's
    // threads. Within a piece the moves run forwards and never overtake what is unread; the
    // few values past a piece's end, which the next piece overwrites first, are read before
    // any piece starts.
    const double scale = 1.0 / m;
    const size_t dz = static_cast<size_t>(z - re.data()), dy = static_cast<size_t>(y - im.data());
    std::vector<double> pastEnd(2 * kSlack * static_cast<size_t>(parts), 0.0);
    for (int j = 0; j + 1 < parts; ++j) {
        const size_t end = un * static_cast<size_t>(j + 1) / static_cast<size_t>(parts);
        std::copy(re.data() + end, re.data() + end + dz, pastEnd.data() + 2 * kSlack * static_cast<size_t>(j));
        std::copy(im.data() + end, im.data() + end + dy, pastEnd.data() + 2 * kSlack * static_cast<size_t>(j) + kSlack);
    }
    forEachPart(un, parts, [&](int part, size_t first, size_t last) {
        const double* savedZ = pastEnd.data() + 2 * kSlack * static_cast<size_t>(part);
        const double* savedY = savedZ + kSlack;
        const bool tail = part + 1 < parts;
        const size_t plain = tail ? last - std::max(dz, dy) : last;
        const auto put = [&](size_t k, double zk, double yk) {
            const double r = zk * scale, i = yk * scale;
            if (energyInDb) {
                re[k] = r * r + i * i;
            } else {
                re[k] = r;
                im[k] = i;
            }
        };
        for (size_t k = first; k < plain; ++k)
            put(k, z[k], y[k]);
        for (size_t k = plain; k < last; ++k)
            put(k, k + dz >= last ? savedZ[k + dz - last] : z[k], k + dy >= last ? savedY[k + dy - last] : y[k]);
        if (energyInDb)
            toDecibels(re.data() + first, last - first);
    });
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

    std::vector<double> h;
    const bool weighted =
        m == 1 || oneSidedWeights(m, nWindow.scalar(), Fs.scalar(), LowFreqLim.scalar(), HighFreqLim.scalar(), h);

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
        for (int c = 0; c < cc; ++c) {
            double* re = y.re() + static_cast<size_t>(c) * m;
            double* im = y.im() + static_cast<size_t>(c) * m;
            // Zero for negative frequencies.
            for (int k = 0; k < m; ++k) {
                const double hk = k <= m / 2 ? h[static_cast<size_t>(k)] : 0.0;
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

    // A vector: the decibels are written over the analytic signal's real part, so the curve
    // needs no array beyond the signal's two.
    const int n = h.numel();
    const double pad = ZeroPad.scalar();
    std::vector<double> weights;
    if (n > 1 && (h.rows() == 1 || h.cols() == 1) && (pad == 0.0 || pad == 1.0)) {
        const int m = pad == 1.0 ? static_cast<int>(std::pow(2.0, nextpow2(M<double>(n)).scalar())) : n;
        if (oneSidedWeights(m, nWindow.scalar(), Fs.scalar(), low.scalar(), high.scalar(), weights)) {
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
