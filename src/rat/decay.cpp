#include "rat/decay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mlib/MatrixError.h"

using mlib::M;

namespace {

const double K10L = 10.0 / std::log(10.0);

// Preliminary search: interval lengths tried in turn (s); low-frequency bands start at the last.
constexpr double kPreLocIntervals[] = {0.02, 0.03, 0.04, 0.05};
constexpr double PRE_NOISE_WINDOW = 0.1;
constexpr double PRE_NOISE_MARGIN = 10;
// Main search.
constexpr int ITERATIONS = 5;
constexpr double DECAY_MARGIN = 5;
constexpr double NOISE_WINDOW = 0.02;
constexpr double NOISE_MARGIN = 10;
constexpr double EVAL_RANGE = 10;
constexpr double RANGE_EXTENSION = 1;
constexpr double MAX_INTERVALS = 3000;
constexpr int STABLE = 2;

double scalarArg(const M<double>& m, const char* name)
{
    if (m.numel() != 1)
        mlib::error(std::string("decay: ") + name + " must be a scalar");
    return m(1);
}

// Interval energies: sums of consecutive runs of il samples (a partial last run is dropped),
// their levels in dB relative to the loudest one, that level and the loudest interval (the
// first of equal ones, 1-based). False when no interval carries a finite, non-zero level
// (digital silence, or non-finite data).
struct Intervals {
    std::vector<double> eint;
    std::vector<double> dec;
    double maxdec = 0;
    long long start0 = 0;
};

bool intervalLevels(const double* r, long long il, long long nr, Intervals& iv)
{
    iv.eint.assign(static_cast<size_t>(nr), 0.0);
    iv.dec.assign(static_cast<size_t>(nr), 0.0);
    // Four running sums per interval break the chain of dependent additions: these passes
    // over the whole response are most of the search's work.
    const double* p = r;
    for (long long k = 0; k < nr; ++k) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        long long n = 0;
        for (; n + 4 <= il; n += 4) {
            s0 += p[n];
            s1 += p[n + 1];
            s2 += p[n + 2];
            s3 += p[n + 3];
        }
        for (; n < il; ++n)
            s0 += p[n];
        p += il;
        iv.eint[k] = (s0 + s1) + (s2 + s3);
    }
    iv.maxdec = -mlib::Inf;
    iv.start0 = 0;
    for (long long k = 0; k < nr; ++k) {
        const double v = K10L * std::log(iv.eint[k]);
        iv.dec[k] = v;
        if (v > iv.maxdec) {   // NaN never wins; the first of equal maxima is kept
            iv.maxdec = v;
            iv.start0 = k + 1;
        }
    }
    if (!std::isfinite(iv.maxdec))
        return false;
    for (double& v : iv.dec)
        v -= iv.maxdec;
    return true;
}

// Mean energy of intervals from..nr (1-based) in dB relative to the loudest interval.
double noiseLevel(const Intervals& iv, long long from, long long nr)
{
    double s = 0;
    for (long long k = from; k <= nr; ++k)
        s += iv.eint[k - 1];
    return K10L * (std::log(s) - std::log(static_cast<double>(nr - from + 1))) - iv.maxdec;
}

struct SearchResult {
    double limit = mlib::NaN;
    double noise = 0;       // mean noise of the stable passes (dB re maxdec)
    double slope = 0;       // mean slope of the stable passes (dB per sample)
    double intercept = 0;   // intercept of the last pass (dB re maxdec at interval 0)
    double maxdec = 0;
    double il = 0;          // interval length (samples)
};

// The truncation search. False when it has to give up; every give-up leaves all outputs NaN.
// Besides the cases the method itself rejects (no decay above the noise, no settled interval
// length, a cut before the first sample) it gives up where a level or slope that it would
// divide by or index with is not a finite number: silent intervals (a level of -Inf) or a
// regression over a flat stretch (slope 0).
bool truncationSearch(const double* r, long long len, double fs, bool lf, double margin, SearchResult& out)
{
    const double INTERVAL_DENSITY = lf ? 0.25 : 1;
    Intervals iv;

    // B. Preliminary search: a rough decay rate sets the interval length of the main search.
    bool ok = false;
    double slope = 0, crosspoint = 0;
    long long il = 0, nr = 0;
    for (double pre : kPreLocIntervals) {
        if (lf && pre < 0.05)
            continue;
        il = static_cast<long long>(std::ceil(fs * pre));
        if (il < 1)
            return false;
        nr = len / il;
        if (nr < 1 || !intervalLevels(r, il, nr, iv))
            return false;
        const long long nstart = static_cast<long long>(std::ceil((1 - PRE_NOISE_WINDOW) * nr));
        const double noise = noiseLevel(iv, nstart, nr);
        if (!std::isfinite(noise))
            return false;
        const double noiseplusmargin = noise + PRE_NOISE_MARGIN;
        if (noiseplusmargin >= 0)
            return false;
        long long stop = 0;
        for (long long k = iv.start0; k <= nr; ++k)
            if (iv.dec[k - 1] <= noiseplusmargin) {
                stop = k;
                break;
            }
        if (stop == 0)
            return false;
        slope = noiseplusmargin / (static_cast<double>(stop - iv.start0) * il);
        crosspoint = static_cast<double>(iv.start0 * il) + std::trunc(noise / slope);
        const double ilNew = std::ceil(-1 / (INTERVAL_DENSITY * slope));
        const double nrNew = std::trunc(static_cast<double>(len) / ilNew);
        if (nrNew >= 3 && nrNew <= MAX_INTERVALS) {
            il = static_cast<long long>(ilNew);
            nr = static_cast<long long>(nrNew);
            ok = true;
            break;
        }
    }
    if (!ok)
        return false;

    // C. Main search: noise window and regression range follow the crossing of the fitted line
    // with the noise floor.
    if (!intervalLevels(r, il, nr, iv))
        return false;
    const double ild = static_cast<double>(il);
    const double nrd = static_cast<double>(nr);
    double interceptlog[ITERATIONS], noiselog[ITERATIONS], slopelog[ITERATIONS];
    const double nstart0 = std::ceil((1 - NOISE_WINDOW) * nrd);
    const double start0 = static_cast<double>(iv.start0);
    double intercept = 0;
    for (int i = 1; i <= ITERATIONS; ++i) {
        double nstart = std::trunc((crosspoint - DECAY_MARGIN / slope) / ild);
        nstart = std::min(nstart, nstart0);
        nstart = std::max(start0, nstart);
        const double noise = noiseLevel(iv, static_cast<long long>(nstart), nr);
        if (!std::isfinite(noise))
            return false;

        double stopf = (crosspoint + NOISE_MARGIN / slope) / ild;
        double start = std::trunc(stopf + EVAL_RANGE / (slope * ild));
        double stop = std::trunc(stopf);
        if (i == 1)
            start = std::trunc(start - RANGE_EXTENSION * (stop - start));
        start = std::max(start, start0);
        start = std::min(start, nrd - 2);
        start = std::max(start, 1.0);
        stop = std::min(stop, nrd);
        stop = std::max(stop, start + 2);

        // Least-squares line through the interval levels against the interval index, in
        // centred sums (the same line, without the cancellation of raw sums).
        const long long s0 = static_cast<long long>(start), s1 = static_cast<long long>(stop);
        const double N = stop - start + 1;
        const double xmean = (start + stop) / 2;
        double ysum = 0, sxy = 0, sxx = 0;
        for (long long k = s0; k <= s1; ++k) {
            const double y = iv.dec[k - 1];
            const double x = static_cast<double>(k) - xmean;
            ysum += y;
            sxy += x * y;
            sxx += x * x;
        }
        slope = sxy / sxx;
        intercept = ysum / N - slope * xmean;
        slope = slope / ild;
        if (!std::isfinite(slope) || slope == 0 || !std::isfinite(intercept))
            return false;

        crosspoint = std::trunc((noise - intercept) / slope);
        crosspoint = std::min(crosspoint, static_cast<double>(len));
        interceptlog[i - 1] = intercept;
        noiselog[i - 1] = noise;
        slopelog[i - 1] = slope;
    }

    // The last STABLE + 1 passes are averaged.
    double limitsum = 0, noisesum = 0, slopesum = 0;
    for (int k = ITERATIONS - STABLE; k <= ITERATIONS; ++k) {
        limitsum += (noiselog[k - 1] - interceptlog[k - 1] + margin) / slopelog[k - 1];
        noisesum += noiselog[k - 1];
        slopesum += slopelog[k - 1];
    }
    const double stablen = STABLE + 1;
    double limit = std::round(limitsum / stablen);
    if (!(limit >= 1))   // before the first sample, or not a number
        return false;
    limit = std::min(limit, static_cast<double>(len));

    out.limit = limit;
    out.noise = noisesum / stablen;
    out.slope = slopesum / stablen;
    out.intercept = intercept;
    out.maxdec = iv.maxdec;
    out.il = ild;
    return true;
}

void setAllNaN(M<double>& d, M<double>& limit, M<double>& rest, M<double>& restt, M<double>& etot)
{
    d = M<double>(mlib::NaN);
    limit = M<double>(mlib::NaN);
    rest = M<double>(mlib::NaN);
    restt = M<double>(mlib::NaN);
    etot = M<double>(mlib::NaN);
}

}  // namespace

M<double> decay(const M<double>& r, const M<double>& fs, const M<double>& decopt, const M<double>& first,
                const M<double>& lfflag, const M<double>& INT_NOISE_MARGIN, M<double>& limit, M<double>& rest,
                M<double>& restt, M<double>& etot)
{
    MLIB_FUNCTION("decay");
    const double fsv = scalarArg(fs, "fs");
    const double opt = scalarArg(decopt, "decopt");
    const double firstv = scalarArg(first, "first");
    const bool lf = scalarArg(lfflag, "lfflag") != 0;
    const double margin = scalarArg(INT_NOISE_MARGIN, "INT_NOISE_MARGIN");
    if (!(firstv >= 1) || firstv != std::floor(firstv))
        mlib::error("decay: first must be a whole number of at least 1");
    if (r.iscomplex())
        mlib::error("decay: the energy signal must be real");

    M<double> d;
    setAllNaN(d, limit, rest, restt, etot);
    const long long len = r.numel();
    const double* rp = r.re();

    double limitv = 0, restv = 0, resttv = 0;
    if (opt >= 2) {
        limitv = static_cast<double>(len);
    } else {
        SearchResult s;
        if (!truncationSearch(rp, len, fsv, lf, margin, s))
            return d;
        limitv = s.limit;
        if (opt != 1) {
            // The tail beyond the cut is taken as the fitted exponential decay, integrated to
            // infinity.
            const double offset = s.maxdec + s.slope * s.il / 2;
            const double N = std::pow(10.0, (s.noise + margin + offset) / 10);
            const double B = std::pow(10.0, (s.intercept + offset) / 10);
            const double A = std::log(N / B) / limitv;
            if (A < 0) {
                const double Ai = -1 / A;
                restv = B * Ai * std::exp(A * (limitv + 1)) / s.il;
                resttv = restv * (limitv + 1 + Ai) / fsv;
            }
            // A line that does not fall to the cut gives no tail beyond the floor below.
            restv = std::max(restv, mlib::eps);
            resttv = std::max(resttv, mlib::eps);
        }
    }

    // E. Backward integration from limit down to first.
    const long long f = static_cast<long long>(firstv);
    const long long lim = static_cast<long long>(limitv);
    const long long dlen = lim - f + 1;
    if (dlen <= 1)
        return d;
    d = M<double>(static_cast<int>(dlen), 1);
    double* dp = d.re();
    const double* src = rp + (f - 1);
    double acc = restv;
    for (long long k = dlen - 1; k >= 0; --k) {
        acc += src[k];
        dp[k] = acc;
    }
    const double total = dp[0];
    const double level0 = K10L * std::log(total);
    for (long long k = 0; k < dlen; ++k)
        dp[k] = K10L * std::log(dp[k]) - level0;

    limit = M<double>(limitv);
    rest = M<double>(restv);
    restt = M<double>(resttv);
    etot = M<double>(total);
    return d;
}

M<double> decay(const M<double>& r, const M<double>& fs, const M<double>& decopt, const M<double>& first,
                const M<double>& lfflag, const M<double>& INT_NOISE_MARGIN, M<double>& limit, M<double>& rest)
{
    M<double> restt, etot;
    return decay(r, fs, decopt, first, lfflag, INT_NOISE_MARGIN, limit, rest, restt, etot);
}
