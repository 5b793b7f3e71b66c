#include "skardel/decay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "mlib/MatrixError.h"

namespace skardel {

using mlib::M;

namespace {

constexpr double K10L = 4.342944819032518;   // 10 / ln 10
constexpr double MAX_PRE_LOC_INTERVAL = 0.05;
constexpr double PRE_NOISE_WINDOW = 0.1;
constexpr double PRE_NOISE_MARGIN = 10.0;
constexpr int ITERATIONS = 5;
constexpr double DECAY_MARGIN = 5.0;
constexpr double NOISE_WINDOW = 0.02;
constexpr double NOISE_MARGIN = 10.0;
constexpr double EVAL_RANGE = 10.0;
constexpr double RANGE_EXTENSION = 1.0;
constexpr double MAX_INTERVALS = 1000.0;
constexpr int STABLE = 2;
constexpr double INT_NOISE_MARGIN = 5.0;

struct Result {
    double limit = mlib::NaN, rest = mlib::NaN, restt = mlib::NaN, etot = mlib::NaN;
    M<double> d = M<double>(mlib::NaN);
};

// Energy per interval of the first il * nr samples; levels in dB relative to the strongest
// interval (maxdec), start0 its 1-based index (the first on ties; NaN intervals never win).
struct Intervals {
    std::vector<double> eint, dec;
    double maxdec = mlib::NaN;
    long start0 = 1;
};

Intervals sumIntervals(const double* r, long il, long nr)
{
    Intervals iv;
    iv.eint.resize(static_cast<size_t>(nr));
    iv.dec.resize(static_cast<size_t>(nr));
    // Each interval's sum runs from its first sample to its last, as a plain loop adds them;
    // four intervals at a time keep four independent additions in flight instead of one.
    long j = 0;
    for (; j + 4 <= nr; j += 4) {
        const double* p0 = r + j * il;
        const double *p1 = p0 + il, *p2 = p1 + il, *p3 = p2 + il;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (long k = 0; k < il; ++k) {
            s0 += p0[k];
            s1 += p1[k];
            s2 += p2[k];
            s3 += p3[k];
        }
        iv.eint[j] = s0;
        iv.eint[j + 1] = s1;
        iv.eint[j + 2] = s2;
        iv.eint[j + 3] = s3;
    }
    for (; j < nr; ++j) {
        double s = 0.0;
        const double* p = r + j * il;
        for (long k = 0; k < il; ++k)
            s += p[k];
        iv.eint[j] = s;
    }
    bool found = false;
    for (j = 0; j < nr; ++j) {
        const double s = iv.eint[j];
        iv.dec[j] = K10L * std::log(s);
        if (!std::isnan(iv.dec[j]) && (!found || iv.dec[j] > iv.maxdec)) {
            iv.maxdec = iv.dec[j];
            iv.start0 = j + 1;
            found = true;
        }
    }
    for (double& v : iv.dec)
        v -= iv.maxdec;
    return iv;
}

// Level in dB (relative to maxdec) of the mean energy of intervals from..nr (1-based).
double meanLevel(const Intervals& iv, long from, long nr)
{
    double s = 0.0;
    for (long j = from; j <= nr; ++j)
        s += iv.eint[j - 1];
    return K10L * (std::log(s) - std::log(static_cast<double>(nr - from + 1))) - iv.maxdec;
}

// min/max of the runtime: a NaN loses against a number.
double nmin(double a, double b) { return std::isnan(a) ? b : (std::isnan(b) ? a : std::min(a, b)); }
double nmax(double a, double b) { return std::isnan(a) ? b : (std::isnan(b) ? a : std::max(a, b)); }

// The truncation sample and the tail of the decay in r (len samples); all NaN when no usable
// decay is found or the truncation lies before the start.
Result findLimits(const double* r, long len, double fs, double decopt, double firstD, bool lfflag)
{
    Result res;
    double PRE_LOC_INTERVAL = lfflag ? 0.05 : 0.02;
    const double INTERVAL_DENSITY = lfflag ? 0.25 : 1.0;

    double limit = mlib::NaN, rest = mlib::NaN, restt = mlib::NaN;
    if (decopt == 0.0) {
        limit = static_cast<double>(len);
        rest = 0.0;
        restt = 0.0;
    } else {
        // Preliminary search: a rough decay line from the strongest interval down to 10 dB
        // above the noise of the last tenth, which sets the interval length of the main search.
        bool ok = false;
        double slope = 0.0, crosspoint = 0.0, il = 0.0, nr = 0.0;
        while (!ok && PRE_LOC_INTERVAL <= MAX_PRE_LOC_INTERVAL) {
            il = std::ceil(PRE_LOC_INTERVAL * fs);
            nr = std::trunc(static_cast<double>(len) / il);
            if (!(nr >= 1.0))
                return res;   // longer intervals give fewer still
            const Intervals iv = sumIntervals(r, static_cast<long>(il), static_cast<long>(nr));
            const long nri = static_cast<long>(nr);
            const long nstart = static_cast<long>(std::ceil(nr * (1.0 - PRE_NOISE_WINDOW)));
            const double noise = meanLevel(iv, nstart, nri);
            if (noise + PRE_NOISE_MARGIN >= 0.0)
                return res;
            long stop = 0;
            for (long j = iv.start0; j <= nri; ++j)
                if (iv.dec[j - 1] <= noise + PRE_NOISE_MARGIN) {
                    stop = j;
                    break;
                }
            if (stop == 0)
                return res;   // no interval falls to the noise margin: no decay to follow
            slope = (noise + PRE_NOISE_MARGIN) / (static_cast<double>(stop - iv.start0) * il);
            crosspoint = std::trunc(noise / slope) + static_cast<double>(iv.start0) * il;
            il = std::ceil(-1.0 / (slope * INTERVAL_DENSITY));
            nr = std::trunc(static_cast<double>(len) / il);
            if (nr < 1.0 || nr > MAX_INTERVALS || std::isnan(nr))
                PRE_LOC_INTERVAL += 0.01;
            else
                ok = true;
        }
        if (!ok)
            return res;

        const long nri = static_cast<long>(nr);
        if (nri < 3)
            return res;   // the regression needs three intervals
        const Intervals iv = sumIntervals(r, static_cast<long>(il), nri);
        const double start0 = static_cast<double>(iv.start0);
        const double nstart0 = std::ceil(nr * (1.0 - NOISE_WINDOW));
        double interceptlog[ITERATIONS], noiselog[ITERATIONS], slopelog[ITERATIONS];
        double noise = 0.0, intercept = 0.0;

        for (int i = 1; i <= ITERATIONS; ++i) {
            // Noise from where the current line lies 5 dB below the noise level, or at least
            // the last 2 % of the intervals.
            double nstart = std::trunc((crosspoint - DECAY_MARGIN / slope) / il);
            nstart = nmin(nstart, nstart0);
            nstart = nmax(start0, nstart);
            noise = meanLevel(iv, static_cast<long>(nstart), nri);

            // Regression from 20 dB to 10 dB above the noise (twice as long in the first pass).
            double stop = std::trunc((crosspoint + NOISE_MARGIN / slope) / il);
            double start = std::trunc((crosspoint + (NOISE_MARGIN + EVAL_RANGE) / slope) / il);
            if (i == 1)
                start = std::trunc(start - RANGE_EXTENSION * (stop - start));
            start = nmax(start, start0);
            start = nmin(start, nr - 2.0);
            stop = nmin(stop, nr);
            stop = nmax(stop, start + 2.0);

            const long s0 = static_cast<long>(start), s1 = static_cast<long>(stop);
            const double N = stop - start + 1.0;
            const double xmean = (start + stop) / 2.0;
            double sy = 0.0, sxy = 0.0, sxx = 0.0;
            for (long k = s0; k <= s1; ++k) {
                const double x = static_cast<double>(k);
                const double y = iv.dec[k - 1];
                sy += y;
                sxy += y * x;
                sxx += x * x;
            }
            const double ymean = sy / N;
            slope = (sxy - N * xmean * ymean) / (sxx - N * xmean * xmean);
            intercept = ymean - slope * xmean;
            slope /= il;
            crosspoint = nmin(std::trunc((noise - intercept) / slope), static_cast<double>(len));

            interceptlog[i - 1] = intercept;
            noiselog[i - 1] = noise;
            slopelog[i - 1] = slope;
        }

        // Truncation where the lines of the last passes lie 5 dB above their noise.
        double sum = 0.0;
        for (int i = ITERATIONS - STABLE; i <= ITERATIONS; ++i)
            sum += (noiselog[i - 1] - interceptlog[i - 1] + INT_NOISE_MARGIN) / slopelog[i - 1];
        limit = std::round(sum / (STABLE + 1));
        if (!(limit >= 1.0))
            return res;
        limit = std::min(limit, static_cast<double>(len));

        if (decopt == 1.0) {
            rest = 0.0;
            restt = 0.0;
        } else {
            // The tail beyond the truncation point continues the fitted exponential decay.
            double nsum = 0.0, ssum = 0.0;
            for (int i = ITERATIONS - STABLE; i <= ITERATIONS; ++i) {
                nsum += noiselog[i - 1];
                ssum += slopelog[i - 1];
            }
            noise = nsum / (STABLE + 1);
            slope = ssum / (STABLE + 1);
            const double offset = iv.maxdec + slope * il / 2.0;
            const double Nt = std::pow(10.0, (noise + INT_NOISE_MARGIN + offset) / 10.0);
            const double B = std::pow(10.0, (intercept + offset) / 10.0);
            const double A = std::log(Nt / B) / limit;
            const double Ai = -1.0 / A;
            rest = B * Ai * std::exp(A * (limit + 1.0)) / il;
            restt = rest * (limit + 1.0 + Ai) / fs;
            rest = nmax(rest, mlib::eps);
            restt = nmax(restt, mlib::eps);
        }
    }

    if (!(limit >= firstD) || !(firstD >= 1.0))
        return Result{};
    res.limit = limit;
    res.rest = rest;
    res.restt = restt;
    return res;
}

// The backward integral pd (dlen values, pd[0] the total) in dB below its total; returns the total.
double toDecibels(double* pd, long dlen)
{
    const double etot = pd[0];
    const double ltot = K10L * std::log(etot);
    for (long k = 0; k < dlen; ++k)
        pd[k] = K10L * std::log(pd[k]) - ltot;
    return etot;
}

// Backward integration of r from the truncation sample last down to first, plus the tail's
// energy rest, into out[0 .. last - first].
double integrate(const double* r, double* out, long first, long last, double rest)
{
    double acc = rest;
    for (long k = last; k >= first; --k) {
        acc += r[k - 1];
        out[k - first] = acc;
    }
    return toDecibels(out, last - first + 1);
}

// The same sums in r's own storage: each sample is replaced by its sum before any below it is
// read, and the curve is then moved down to r[0].
double integrateInPlace(double* r, long first, long last, double rest)
{
    double acc = rest;
    for (long k = last; k >= first; --k) {
        acc += r[k - 1];
        r[k - 1] = acc;
    }
    const long dlen = last - first + 1;
    if (first > 1)
        std::memmove(r, r + (first - 1), sizeof(double) * static_cast<size_t>(dlen));
    return toDecibels(r, dlen);
}

// The backward integral's last and first values (the tail alone plus the last sample, and the
// total) by the very additions of integrate, without storing the others.
void integralEnds(const double* r, long first, long last, double rest, double& lastSum, double& total)
{
    double acc = rest;
    lastSum = mlib::NaN;
    for (long k = last; k >= first; --k) {
        acc += r[k - 1];
        if (k == last)
            lastSum = acc;
    }
    total = acc;
}

bool usableLimits(const M<double>& r, double first, const DecayLimits& limits)
{
    return !std::isnan(limits.limit) && first >= 1.0 && limits.limit >= first &&
           limits.limit <= static_cast<double>(r.numel()) && !r.iscomplex();
}

Result compute(const M<double>& rm, double fs, double decopt, double firstD, bool lfflag)
{
    Result res = findLimits(rm.re(), rm.numel(), fs, decopt, firstD, lfflag);
    if (std::isnan(res.limit))
        return Result{};
    const long first = static_cast<long>(firstD), last = static_cast<long>(res.limit);
    M<double> d(static_cast<int>(last - first + 1), 1);
    res.etot = integrate(rm.re(), d.re(), first, last, res.rest);
    res.d = std::move(d);
    return res;
}

}  // namespace

M<double> decay(const M<double>& r, const M<double>& fs, const M<double>& decopt, const M<double>& first,
                const M<double>& lfflag, M<double>& limit, M<double>& rest, M<double>& restt, M<double>& etot)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/decay");
    if (!r.isempty() && !r.isvector())
        mlib::error("decay: the energy must be a vector");
    Result res = compute(r, fs.scalar(), decopt.scalar(), first.scalar(), lfflag.scalar() != 0.0);
    limit = M<double>(res.limit);
    rest = M<double>(res.rest);
    restt = M<double>(res.restt);
    etot = M<double>(res.etot);
    return std::move(res.d);
}

M<double> decay(const M<double>& r, const M<double>& fs, const M<double>& decopt, const M<double>& first,
                const M<double>& lfflag, M<double>& limit, M<double>& rest)
{
    M<double> restt, etot;
    return decay(r, fs, decopt, first, lfflag, limit, rest, restt, etot);
}

DecayLimits decayLimits(const M<double>& r, double fs, double decopt, double first, bool lfflag)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/decay");
    if (!r.isempty() && !r.isvector())
        mlib::error("decay: the energy must be a vector");
    const Result res = findLimits(r.re(), r.numel(), fs, decopt, first, lfflag);
    return {res.limit, res.rest, res.restt};
}

M<double> decayCurveInPlace(M<double>&& r, double first, const DecayLimits& limits, double& etot)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/decay");
    etot = mlib::NaN;
    if (!usableLimits(r, first, limits))
        return M<double>(mlib::NaN);
    const long f = static_cast<long>(first), last = static_cast<long>(limits.limit);
    std::vector<double> v = std::move(r.reVec());
    r = M<double>();
    etot = integrateInPlace(v.data(), f, last, limits.rest);
    const int dlen = static_cast<int>(last - f + 1);
    v.resize(static_cast<size_t>(dlen));
    return M<double>::fromData(dlen, 1, std::move(v));
}

double decayCurveEnd(const M<double>& r, double first, const DecayLimits& limits)
{
    MLIB_FUNCTION("RoomAC_DLL/Skardel/decay");
    if (!usableLimits(r, first, limits))
        return mlib::NaN;
    double lastSum = 0.0, total = 0.0;
    integralEnds(r.re(), static_cast<long>(first), static_cast<long>(limits.limit), limits.rest, lastSum, total);
    // As toDecibels computes the curve's last value.
    const double ltot = K10L * std::log(total);
    return K10L * std::log(lastSum) - ltot;
}

}  // namespace skardel
