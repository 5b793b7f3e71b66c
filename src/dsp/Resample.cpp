#include "dsp/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/FFTWindows.h"
#include "dsp/Firls.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

bool positiveInteger(const M<double>& v)
{
    if (v.isempty())
        return false;
    const double d = v.scalar();
    return d != 0.0 && std::fabs(std::round(d)) == d;
}

// Samples first .. first + count - 1 (from 0) of upfirdn(x, h, p, q) for real x and h, each
// column of x a signal of lx samples: the same sums in the same order as the runtime's upfirdn,
// but only for the samples that are kept, and with the input index stepped instead of divided.
M<double> upfirdnRange(const M<double>& x, const std::vector<double>& h, long long p, long long q, long long first,
                       long long count, bool row)
{
    const long long lx = row ? x.numel() : x.rows();
    const int signals = row ? 1 : x.cols();
    const long long lh = static_cast<long long>(h.size());
    M<double> y = row ? M<double>(1, static_cast<int>(count)) : M<double>(static_cast<int>(count), signals);
    for (int c = 0; c < signals; ++c) {
        const double* xs = x.re() + static_cast<size_t>(c) * lx;
        double* ys = y.re() + static_cast<size_t>(c) * count;
        for (long long m = 0; m < count; ++m) {
            const long long t = (first + m) * q;
            const long long k0 = std::max(t % p, t - (lx - 1) * p);
            const long long kEnd = std::min(lh - 1, t);
            double acc = 0.0;
            long long i = (t - k0) / p;
            for (long long k = k0; k <= kEnd; k += p, --i)
                acc += h[k] * xs[i];
            ys[m] = acc;
        }
    }
    return y;
}

M<double> resampleImpl(const M<double>& x, const M<double>& pIn, const M<double>& qIn, const M<double>& Nin,
                       const M<double>& betaIn, M<double>& hOut)
{
    if (!positiveInteger(pIn))
        error("P must be a positive integer.");
    if (!positiveInteger(qIn))
        error("Q must be a positive integer.");

    M<double> qr;
    const M<double> pr = rat(M<double>(pIn.scalar() / qIn.scalar()), M<double>(1e-12), qr);
    const double p = pr.scalar(), q = qr.scalar();
    if (p == 1.0 && q == 1.0) {
        hOut = M<double>(1.0);
        return x;
    }
    const double pqmax = std::max(p, q);

    // The filter, as one row.
    std::vector<double> h;
    double L;
    if (Nin.numel() > 1) {
        L = Nin.numel();
        h.assign(Nin.re(), Nin.re() + Nin.numel());
    } else if (Nin.scalar() > 0.0) {
        const double fc = 0.5 / pqmax;
        L = 2.0 * Nin.scalar() * pqmax + 1.0;
        const M<double> design =
            firls(M<double>(L - 1.0), M<double>::fromRow({0.0, 2.0 * fc, 2.0 * fc, 1.0}),
                  M<double>::fromRow({1.0, 1.0, 0.0, 0.0}));
        const M<double> w = kaiser(M<double>(L), betaIn);
        h.resize(static_cast<size_t>(design.numel()));
        for (size_t k = 0; k < h.size(); ++k)
            h[k] = p * design.re()[k] * w.re()[k];
    } else {
        L = p;
        h.assign(static_cast<size_t>(p), 1.0);
    }
    double Lhalf = (L - 1.0) / 2.0;

    const bool isvect = x.rows() == 1 || x.cols() == 1;
    const double Lx = isvect ? x.numel() : x.rows();

    // Leading zeros put the filter's centre on an output sample; when Lhalf is a multiple of q
    // a whole q of them is added.
    const double nz = std::floor(q - mod(M<double>(Lhalf), M<double>(q)).scalar());
    const size_t nzi = static_cast<size_t>(nz);
    h.insert(h.begin(), nzi, 0.0);
    Lhalf += nz;
    const double delay = std::floor(std::ceil(Lhalf) / q);

    // Trailing zeros until the output, less the delay, is long enough.
    const double Ly = std::ceil(Lx * p / q);
    double nz1 = 0.0;
    while (std::ceil(((Lx - 1.0) * p + static_cast<double>(h.size()) + nz1) / q) - delay < Ly)
        nz1 += 1.0;
    h.insert(h.end(), static_cast<size_t>(nz1), 0.0);

    // Only the samples after the delay, Ly of them, are kept.
    const int first = static_cast<int>(delay) + 1;
    const int last = static_cast<int>(delay + Ly);
    M<double> out;
    if (x.isreal() && !x.isempty()) {
        out = upfirdnRange(x, h, static_cast<long long>(p), static_cast<long long>(q), first - 1, last - first + 1,
                           x.rows() == 1 && x.cols() > 1);
    } else {
        const M<double> y = upfirdn(x, M<double>::fromRow(h), M<double>(p), M<double>(q));
        out = isvect ? y(Idx::range(first, last)) : y(Idx::range(first, last), c_p);
    }

    hOut = M<double>::fromRow(std::vector<double>(h.begin() + static_cast<long>(nzi),
                                                  h.end() - static_cast<long>(nz1)));
    return out;
}

}  // namespace

M<double> resample(const M<double>& x, const M<double>& p, const M<double>& q)
{
    MLIB_FUNCTION("resample");
    M<double> h;
    return resampleImpl(x, p, q, M<double>(10.0), M<double>(5.0), h);
}

M<double> resample(const M<double>& x, const M<double>& p, const M<double>& q, const M<double>& N)
{
    MLIB_FUNCTION("resample");
    M<double> h;
    return resampleImpl(x, p, q, N, M<double>(5.0), h);
}

M<double> resample(const M<double>& x, const M<double>& p, const M<double>& q, const M<double>& N,
                   const M<double>& beta_)
{
    MLIB_FUNCTION("resample");
    M<double> h;
    return resampleImpl(x, p, q, N, beta_, h);
}

M<double> resample(const M<double>& x, const M<double>& p, const M<double>& q, const M<double>& N,
                   const M<double>& beta_, M<double>& h)
{
    MLIB_FUNCTION("resample");
    return resampleImpl(x, p, q, N, beta_, h);
}
