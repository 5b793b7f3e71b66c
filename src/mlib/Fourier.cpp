#include "mlib/Fourier.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

#include "mlib/HugePages.h"
#include "mlib/RootsOfUnity.h"
#include "mlib/WorkerPool.h"

namespace mlib {

std::recursive_mutex& fftPlannerMutex()
{
    // Never destroyed: plans released during static destruction still need it.
    static auto* m = new std::recursive_mutex;
    return *m;
}

namespace {
std::atomic<int> g_plannerWaiters{0};
}  // namespace

FftPlannerLock::FftPlannerLock()
{
    ++g_plannerWaiters;
    fftPlannerMutex().lock();
    --g_plannerWaiters;
}

FftPlannerLock::~FftPlannerLock() { fftPlannerMutex().unlock(); }

int fftPlannerWaiters() { return g_plannerWaiters.load(); }

namespace {

enum class Kind { R2C, C2R, Forward, Backward };

using PlanPtr = std::shared_ptr<std::remove_pointer_t<fftw_plan>>;

struct PlanCache {
    std::mutex lock;   // guards the map only; planning runs under fftPlannerMutex
    std::map<std::pair<int, int>, PlanPtr> plans;
};

PlanCache& planCache()
{
    static auto* c = new PlanCache;   // outlives every user, as the mutex above
    return *c;
}

// Scratch memory of the complex transforms (interleaved, as FFTW wants complex data): aligned
// as FFTW's SIMD code wants, so every buffer fits every plan made on another one.
class Scratch {
public:
    explicit Scratch(size_t doubles) : p_(fftw_alloc_real(doubles))
    {
        if (!p_)
            error("fft: out of memory for a transform buffer");
    }
    ~Scratch() { fftw_free(p_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    double* get() const { return p_; }
    fftw_complex* cplx() const { return reinterpret_cast<fftw_complex*>(p_); }

private:
    double* p_;
};

// FFTW's parallel jobs of a threaded plan, on the worker pool: no thread outlives the
// transform.
void parallelJobs(void* (*work)(char*), char* jobdata, size_t elsize, int njobs, void*)
{
    const auto run = [&](int i) { work(jobdata + elsize * static_cast<size_t>(i)); };
    WorkerPool pool(njobs, njobs - 1, [&](int item, int) { run(item); });
    for (int i = 0; i < njobs; ++i)
        if (!pool.take(i))
            run(i);
}

// Readies FFTW for threaded plans (once; the caller holds the planner lock). False when it
// cannot, and the plans stay on one thread.
bool threadsReady()
{
    static const bool ready = [] {
        if (!fftw_init_threads())
            return false;
        fftw_threads_set_callback(parallelJobs, nullptr);
        return true;
    }();
    return ready;
}

// In-place plans, made on the caller's buffer (FFTW_ESTIMATE leaves its contents alone). All
// buffers of one kind share one alignment, as FFTW requires of a plan's later arrays.
PlanPtr makePlan(Kind kind, int n, double* buf, int threads = 1)
{
    FftPlannerLock guard;
    // The thread count is planner state: set for this plan only, back to one after it.
    const bool threaded = threads > 1 && threadsReady();
    if (threaded)
        fftw_plan_with_nthreads(threads);
    struct OneThreadAfter {
        bool on;
        ~OneThreadAfter()
        {
            if (on)
                fftw_plan_with_nthreads(1);
        }
    } reset{threaded};
    auto* c = reinterpret_cast<fftw_complex*>(buf);
    fftw_plan p = nullptr;
    switch (kind) {
    case Kind::R2C:
        p = fftw_plan_dft_r2c_1d(n, buf, c, FFTW_ESTIMATE);
        break;
    case Kind::C2R:
        p = fftw_plan_dft_c2r_1d(n, c, buf, FFTW_ESTIMATE);
        break;
    case Kind::Forward:
        p = fftw_plan_dft_1d(n, c, c, FFTW_FORWARD, FFTW_ESTIMATE);
        break;
    case Kind::Backward:
        p = fftw_plan_dft_1d(n, c, c, FFTW_BACKWARD, FFTW_ESTIMATE);
        break;
    }
    if (!p)
        error("fft: FFTW could not plan a transform of " + std::to_string(n) + " points");
    return PlanPtr(p, [](fftw_plan q) {
        FftPlannerLock g;
        fftw_destroy_plan(q);
    });
}

PlanPtr plan(Kind kind, int n, double* buf, int threads = 1)
{
    PlanCache& cache = planCache();
    threads = std::max(threads, 1);
    const std::pair<int, int> key(n, static_cast<int>(kind) + 4 * (threads - 1));
    auto cached = [&cache, &key]() -> PlanPtr {
        std::lock_guard<std::mutex> g(cache.lock);
        auto it = cache.plans.find(key);
        return it != cache.plans.end() ? it->second : PlanPtr();
    };
    if (PlanPtr p = cached())
        return p;
    // Threads that miss together (the bands of one analysis all start on the same length) wait
    // here for the first one's plan instead of each planning the same transform again. The
    // planner lock is always taken before the cache lock, never the other way round.
    FftPlannerLock planner;
    if (PlanPtr p = cached())
        return p;
    PlanPtr made = makePlan(kind, n, buf, threads);
    std::lock_guard<std::mutex> g(cache.lock);
    return cache.plans.try_emplace(key, std::move(made)).first->second;
}

// How a matrix is transformed: columns of len elements, or one row vector along its length.
struct Layout {
    int len;
    int count;
    bool row;
};

Layout layoutOf(const M<double>& x)
{
    if (x.rows() == 1 && x.cols() != 1)
        return {x.cols(), 1, true};
    return {x.rows(), x.cols(), false};
}

int pointsArg(const M<double>& n, int dflt, const char* fn)
{
    if (n.isempty())
        return dflt;
    const double v = n.isscalar() && n.isreal() ? n.re()[0] : 0.0;
    if (!(v >= 1.0) || v != std::floor(v) || v > static_cast<double>(INT_MAX))
        error(std::string(fn) + ": N must be a positive integer");
    return static_cast<int>(v);
}

M<double> shaped(const Layout& L, int n)
{
    return L.row ? M<double>(1, n) : M<double>(n, L.count);
}

// The real transforms run in place inside the result's own storage, so a 16.7 M-point
// transform needs no memory beyond its result: column c is transformed in the n + 2 doubles
// from the first 64-byte boundary at or after element c * n of a work vector of n * count + 9
// doubles, then moved down to element c * n. The moves run forwards and never overtake the
// samples still to be read, and a column's region never reaches back into finished columns.
// The fixed alignment makes every region fit every plan of its length.
constexpr size_t kAlignSlack = 7;   // doubles to reach a 64-byte boundary

double* alignedAt(std::vector<double>& work, size_t offset)
{
    double* p = work.data() + offset;
    const size_t misalign = reinterpret_cast<uintptr_t>(p) % 64;
    return misalign == 0 ? p : p + (64 - misalign) / sizeof(double);
}

M<double> fromParts(const Layout& L, int n, std::vector<double> re, std::vector<double> im)
{
    return L.row ? M<double>::fromData(1, n, std::move(re), std::move(im))
                 : M<double>::fromData(n, L.count, std::move(re), std::move(im));
}

// Forward transform of real data by the real-to-complex plan. With conj set it gives the
// inverse instead: ifft(x) = conj(fft(x)) / n for real x.
M<double> realToComplex(const M<double>& x, const Layout& L, int n, bool conj, double scale)
{
    const size_t un = static_cast<size_t>(n);
    const size_t total = un * static_cast<size_t>(L.count);
    const size_t m = static_cast<size_t>(std::min(L.len, n));
    // Both parts are backed by huge pages before their first touch.
    std::vector<double> re;
    re.reserve(total);
    AdviseHugePages(re.data(), re.capacity() * sizeof(double));
    re.resize(total);
    // The work vector, which ends as the imaginary parts. One column goes in as it is read,
    // behind the zeros up to the 64-byte boundary, with no zero-fill before it; several are
    // copied in column by column.
    std::vector<double> im;
    im.reserve(total + 2 + kAlignSlack);
    AdviseHugePages(im.data(), im.capacity() * sizeof(double));
    const bool single = L.count == 1 && m > 0;
    if (single) {
        im.resize(static_cast<size_t>(alignedAt(im, 0) - im.data()));
        im.insert(im.end(), x.re(), x.re() + m);
    }
    im.resize(total + 2 + kAlignSlack);
    PlanPtr p = plan(Kind::R2C, n, alignedAt(im, 0));
    const size_t half = un / 2;
    const double sIm = conj ? -scale : scale;
    for (int c = 0; c < L.count; ++c) {
        const size_t off = static_cast<size_t>(c) * un;
        double* w = alignedAt(im, off);
        if (!single) {
            if (m > 0)   // an empty input has no data pointer to copy from
                std::memcpy(w, x.re() + static_cast<size_t>(c) * L.len, m * sizeof(double));
            std::fill(w + m, w + un, 0.0);
        }
        fftw_execute_dft_r2c(p.get(), w, reinterpret_cast<fftw_complex*>(w));
        double* r = re.data() + off;
        double* i = im.data() + off;   // i + k never passes w + 2k
        for (size_t k = 0; k <= half; ++k) {
            r[k] = w[2 * k] * scale;
            i[k] = w[2 * k + 1] * sIm;
        }
        // The upper half mirrors the lower one: X(n-k) = conj(X(k)).
        for (size_t k = half + 1; k < un; ++k) {
            r[k] = r[un - k];
            i[k] = -i[un - k];
        }
    }
    im.resize(total);
    M<double> out = fromParts(L, n, std::move(re), std::move(im));
    out.dropZeroImag();
    return out;
}

M<double> complexToComplex(const M<double>& x, const Layout& L, int n, Kind kind, double scale)
{
    M<double> out = shaped(L, n);
    out.makeComplex();
    Scratch buf(2 * static_cast<size_t>(n));
    PlanPtr p = plan(kind, n, buf.get());
    double* b = buf.get();
    const size_t un = static_cast<size_t>(n);
    const size_t m = static_cast<size_t>(std::min(L.len, n));
    for (int c = 0; c < L.count; ++c) {
        const size_t off = static_cast<size_t>(c) * L.len;
        const double* xr = x.re() + off;
        const double* xi = x.im() + off;
        for (size_t k = 0; k < m; ++k) {
            b[2 * k] = xr[k];
            b[2 * k + 1] = xi[k];
        }
        std::fill(b + 2 * m, b + 2 * un, 0.0);
        fftw_execute_dft(p.get(), buf.cplx(), buf.cplx());
        double* re = out.re() + static_cast<size_t>(c) * un;
        double* im = out.im() + static_cast<size_t>(c) * un;
        for (size_t k = 0; k < un; ++k) {
            re[k] = b[2 * k] * scale;
            im[k] = b[2 * k + 1] * scale;
        }
    }
    out.dropZeroImag();
    return out;
}

M<double> transform(const M<double>& x, const M<double>& nArg, bool inverse)
{
    const char* fn = inverse ? "ifft" : "fft";
    const Layout L = layoutOf(x);
    const int n = pointsArg(nArg, L.len, fn);
    if (n == 0 || L.count == 0)
        return nArg.isempty() ? x : shaped(L, n);
    const double scale = inverse ? 1.0 / n : 1.0;
    if (x.isreal())
        return realToComplex(x, L, n, inverse, scale);
    return complexToComplex(x, L, n, inverse ? Kind::Backward : Kind::Forward, scale);
}

// Long real transforms of even length n run as a complex transform of n / 2 points on the same
// buffer and one pass that splits (or, for the inverse, joins) the even and odd samples' spectra.
// FFTW's own real plans of such lengths spend most of a first call on their twiddle tables (over
// a second and 140 MB for 2^24 points, even with FFTW_ESTIMATE); the complex plan of half the
// length is made in milliseconds and runs faster besides.
constexpr int kHalfComplexFrom = 1 << 20;

bool viaHalfComplex(int n) { return n >= kHalfComplexFrom && n % 2 == 0; }

// The split (join) pass runs on the transform's threads, in at most 64 pieces.
int passParts(int h, int threads) { return std::min(threads, std::min(h / 2, 64)); }

}  // namespace

void fftForgetPlans()
{
    std::map<std::pair<int, int>, PlanPtr> old;
    {
        std::lock_guard<std::mutex> g(planCache().lock);
        old.swap(planCache().plans);
    }
    // The plans are destroyed here, outside the cache lock, or later by whoever still runs one.
}

M<double> fft(const M<double>& x) { return transform(x, nop_M, false); }
M<double> fft(const M<double>& x, const M<double>& n) { return transform(x, n, false); }
M<double> ifft(const M<double>& x) { return transform(x, nop_M, true); }
M<double> ifft(const M<double>& x, const M<double>& n) { return transform(x, n, true); }

void fftRealInPlace(double* buf, int n, int threads)
{
    if (viaHalfComplex(n)) {
        // The samples, read in pairs, are the n / 2 complex values the half-length transform wants.
        const int h = n / 2;
        PlanPtr p = plan(Kind::Forward, h, buf, threads);
        fftw_execute_dft(p.get(), reinterpret_cast<fftw_complex*>(buf), reinterpret_cast<fftw_complex*>(buf));
        const double a = buf[0], b = buf[1];
        buf[0] = a + b;
        buf[1] = 0.0;
        buf[n] = a - b;
        buf[n + 1] = 0.0;
        const RootsOfUnity w(static_cast<size_t>(n), -1, static_cast<size_t>(n) / 4 + 1);   // w^k, k <= n / 4
        // Bins k and h - k come from Z(k) and Z(h - k) alone: E = (Z(k) + conj Z(h-k)) / 2 and
        // O = (Z(k) - conj Z(h-k)) / 2i give X(k) = E + w^k O and X(h-k) = conj(E - w^k O).
        forEachPart(static_cast<size_t>(h / 2), passParts(h, threads), [&](int, size_t first, size_t last) {
            for (size_t k = first + 1; k <= last; ++k) {
                const size_t j = static_cast<size_t>(h) - k;
                const double zkr = buf[2 * k], zki = buf[2 * k + 1], zjr = buf[2 * j], zji = buf[2 * j + 1];
                const double er = 0.5 * (zkr + zjr), ei = 0.5 * (zki - zji);
                const double or_ = 0.5 * (zki + zji), oi = -0.5 * (zkr - zjr);
                double wr, wi;
                w.at(k, wr, wi);
                const double tr = wr * or_ - wi * oi, ti = wr * oi + wi * or_;
                buf[2 * j] = er - tr;
                buf[2 * j + 1] = -(ei - ti);
                buf[2 * k] = er + tr;
                buf[2 * k + 1] = ei + ti;
            }
        });
        return;
    }
    PlanPtr p = plan(Kind::R2C, n, buf, threads);
    fftw_execute_dft_r2c(p.get(), buf, reinterpret_cast<fftw_complex*>(buf));
}

void ifftRealInPlace(double* buf, int n, int threads)
{
    if (viaHalfComplex(n)) {
        // The inverse of the forward's last step: Z(k) = S + i conj(w^k) D and
        // Z(h-k) = conj(S) + i w^k conj(D), with S = X(k) + conj X(h-k) and D = X(k) - conj X(h-k),
        // whose backward transform of h points is the n samples (unscaled), read in pairs.
        const int h = n / 2;
        const double x0 = buf[0], xh = buf[n];
        buf[0] = x0 + xh;
        buf[1] = x0 - xh;
        const RootsOfUnity w(static_cast<size_t>(n), -1, static_cast<size_t>(n) / 4 + 1);   // w^k, k <= n / 4
        forEachPart(static_cast<size_t>(h / 2), passParts(h, threads), [&](int, size_t first, size_t last) {
            for (size_t k = first + 1; k <= last; ++k) {
                const size_t j = static_cast<size_t>(h) - k;
                const double xkr = buf[2 * k], xki = buf[2 * k + 1], xjr = buf[2 * j], xji = buf[2 * j + 1];
                const double sr = xkr + xjr, si = xki - xji;
                const double dr = xkr - xjr, di = xki + xji;
                double wr, wi;
                w.at(k, wr, wi);
                // conj(w) D, then times i.
                const double cr = wr * dr + wi * di, ci = wr * di - wi * dr;
                // w conj(D), then times i.
                const double er = wr * dr + wi * di, ei = wi * dr - wr * di;
                buf[2 * j] = sr - ei;
                buf[2 * j + 1] = -si + er;
                buf[2 * k] = sr - ci;
                buf[2 * k + 1] = si + cr;
            }
        });
        PlanPtr p = plan(Kind::Backward, h, buf, threads);
        fftw_execute_dft(p.get(), reinterpret_cast<fftw_complex*>(buf), reinterpret_cast<fftw_complex*>(buf));
        return;
    }
    PlanPtr p = plan(Kind::C2R, n, buf, threads);
    fftw_execute_dft_c2r(p.get(), reinterpret_cast<fftw_complex*>(buf), buf);
}

void ifftComplexInPlace(double* buf, int n)
{
    PlanPtr p = plan(Kind::Backward, n, buf);
    fftw_execute_dft(p.get(), reinterpret_cast<fftw_complex*>(buf), reinterpret_cast<fftw_complex*>(buf));
}

M<double> ifftReal(const M<double>& x) { return ifftReal(x, nop_M); }

M<double> ifftReal(const M<double>& x, const M<double>& nArg)
{
    const Layout L = layoutOf(x);
    const int n = pointsArg(nArg, L.len, "ifftReal");
    if (n == 0 || L.count == 0)
        return nArg.isempty() ? x : shaped(L, n);
    const size_t un = static_cast<size_t>(n);
    const size_t total = un * static_cast<size_t>(L.count);
    std::vector<double> out;   // in-place work, as for realToComplex
    out.reserve(total + 2 + kAlignSlack);
    AdviseHugePages(out.data(), out.capacity() * sizeof(double));
    out.resize(total + 2 + kAlignSlack);
    PlanPtr p = plan(Kind::C2R, n, alignedAt(out, 0));
    const size_t m = static_cast<size_t>(std::min(L.len, n));
    const double scale = 0.5 / n;
    for (int c = 0; c < L.count; ++c) {
        const size_t off = static_cast<size_t>(c) * L.len;
        const double* xr = x.re() + off;
        const double* xi = x.im() ? x.im() + off : nullptr;
        double* w = alignedAt(out, static_cast<size_t>(c) * un);
        // real(ifft(X)) is the inverse of the conjugate-symmetric part (X(k) + conj(X(n-k))) / 2;
        // the halving is folded into the final scale.
        for (size_t k = 0; k <= un / 2; ++k) {
            const size_t j = k == 0 ? 0 : un - k;
            const double ar = k < m ? xr[k] : 0.0, br = j < m ? xr[j] : 0.0;
            const double ai = xi && k < m ? xi[k] : 0.0, bi = xi && j < m ? xi[j] : 0.0;
            w[2 * k] = ar + br;
            w[2 * k + 1] = ai - bi;
        }
        fftw_execute_dft_c2r(p.get(), reinterpret_cast<fftw_complex*>(w), w);
        double* o = out.data() + static_cast<size_t>(c) * un;
        for (size_t k = 0; k < un; ++k)
            o[k] = w[k] * scale;
    }
    out.resize(total);
    return fromParts(L, n, std::move(out), {});
}

}  // namespace mlib
