#include "mlib/Numerics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

// The normal generator must give the same draws on every machine, so its arithmetic may not
// be contracted into fused multiply-adds (which some targets and compilers do by default).
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#define MLIB_NO_FMA
#elif defined(__GNUC__)
#define MLIB_NO_FMA __attribute__((optimize("fp-contract=off")))
#else
#define MLIB_NO_FMA
#endif

namespace mlib {

namespace {

bool isInteger(double v) { return std::floor(v) == v; }

// ---- besseli ---------------------------------------------------------------------------------

// (x/2)^nu / Gamma(nu + 1), the first term of the power series.
double seriesLead(double nu, double h)
{
    if (isInteger(nu) && nu >= 0 && nu <= 200) {
        double t = 1.0;
        for (int j = 1; j <= static_cast<int>(nu); ++j)
            t *= h / j;
        return t;
    }
    if (nu + 1 < 170) {
        const double p = std::pow(h, nu);
        if (std::isfinite(p) && p != 0)
            return p / std::tgamma(nu + 1);
    }
    // Outside the range of pow and tgamma: by logarithms (sign of Gamma for negative orders).
    const double g = std::lgamma(nu + 1);
    const double t = std::exp(nu * std::log(h) - g);
    const double sign = (nu + 1 < 0 && std::fmod(std::floor(nu + 1), 2.0) != 0) ? -1.0 : 1.0;
    return sign * t;
}

// I_nu(x) for x > 0 by its power series, sum over k of (x/2)^(2k+nu) / (k! Gamma(k+nu+1)).
// For nu > -1 the terms are all positive, so the sum loses no accuracy to cancellation.
double besselISeries(double nu, double x)
{
    const double h = 0.5 * x;
    const double q = h * h;
    double term = seriesLead(nu, h);
    double sum = term;
    for (int k = 1; k < 100000; ++k) {
        term *= q / (k * (k + nu));
        sum += term;
        if (k > -nu && std::abs(term) <= 0.25 * eps * std::abs(sum))
            break;
    }
    return sum;
}

// I_nu(x) for large x: exp(x) / sqrt(2 pi x) times sum over k of (-1)^k a_k(nu) / x^k,
// a_k = prod_{j=1..k} (4 nu^2 - (2j-1)^2) / (k! 8^k). The part of order exp(-x) is below
// rounding for the x where this is used (also for negative orders).
double besselIAsymptotic(double nu, double x)
{
    const double mu = 4.0 * nu * nu;
    double term = 1.0, sum = 1.0, last = 1.0;
    for (int k = 1; k < 1000; ++k) {
        const double odd = 2.0 * k - 1.0;
        term *= -(mu - odd * odd) / (8.0 * k * x);
        if (std::abs(term) > last)   // the series has begun to diverge
            break;
        sum += term;
        last = std::abs(term);
        if (last <= 0.25 * eps * std::abs(sum))
            break;
    }
    // exp(x) is split in two halves so that values just below the overflow limit survive.
    const double half = std::exp(0.5 * x);
    return half * (half / std::sqrt(2.0 * pi * x)) * sum;
}

// I_nu(x) for real nu and x >= 0 (x may be Inf).
double besselIPositive(double nu, double x)
{
    if (std::isnan(nu) || std::isnan(x))
        return NaN;
    if (isInteger(nu))
        nu = std::abs(nu);   // I_-n = I_n
    if (x == 0.0) {
        if (nu == 0.0)
            return 1.0;
        if (nu > 0 || isInteger(nu))
            return 0.0;
        return std::tgamma(nu + 1) > 0 ? Inf : -Inf;   // the sign of the leading term
    }
    if (std::isinf(x))
        return Inf;
    if (x > 30.0 && x > nu * nu)
        return besselIAsymptotic(nu, x);
    return besselISeries(nu, x);
}

cplx besselI(double nu, double x)
{
    if (std::isnan(x) || std::isnan(nu))
        return NaN;
    const double v = besselIPositive(nu, std::abs(x));
    if (x >= 0.0)
        return v;
    if (isInteger(nu))   // I_n(-x) = (-1)^n I_n(x)
        return std::fmod(std::abs(nu), 2.0) == 0.0 ? v : -v;
    // Principal value: I_nu(-x) = exp(i pi nu) I_nu(x).
    return cplx(std::cos(pi * nu) * v, std::sin(pi * nu) * v);
}

// ---- rat ---------------------------------------------------------------------------------------

void ratOne(double y, double tol, double& num, double& den)
{
    if (std::isnan(y)) {
        num = NaN;
        den = 1.0;
        return;
    }
    if (std::isinf(y)) {
        num = y > 0 ? 1.0 : -1.0;
        den = 0.0;
        return;
    }
    // Continued fraction with nearest-integer steps: n/d are its successive convergents.
    double n = std::round(y), d = 1.0;
    double frac = y - n;
    double lastN = 1.0, lastD = 0.0;
    for (int steps = 0; steps < 64; ++steps) {
        if (!(std::abs(y - n / d) >= tol) || frac == 0.0)
            break;
        const double flip = 1.0 / frac;
        const double step = std::round(flip);
        const double nextN = n, nextD = d;
        n = n * step + lastN;
        d = d * step + lastD;
        frac = flip - step;
        lastN = nextN;
        lastD = nextD;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    num = n;
    den = d;
}

M<double> ratImpl(const M<double>& x, double tol, M<double>& d)
{
    if (x.iscomplex())
        error("rat: X must be a real matrix");
    M<double> n(x.rows(), x.cols());
    d = M<double>(x.rows(), x.cols());
    for (int k = 0; k < x.numel(); ++k)
        ratOne(x.re()[k], tol, n.re()[k], d.re()[k]);
    return n;
}

// ---- randn -------------------------------------------------------------------------------------

// Natural logarithm of x > 0 from exactly rounded operations only, so that the normal draws
// do not depend on the C library's log (which may differ in the last bit between versions
// and machines).
MLIB_NO_FMA double portableLog(double x)
{
    int e = 0;
    double m = std::frexp(x, &e);   // x = m 2^e, m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    // log(m) = 2 atanh(t), t = (m - 1) / (m + 1), |t| < 0.172: the odd series to t^27.
    const double t = (m - 1.0) / (m + 1.0);
    const double t2 = t * t;
    double p = 1.0 / 27.0;
    for (int k = 25; k >= 1; k -= 2)
        p = p * t2 + 1.0 / k;
    constexpr double ln2Hi = 6.93147180369123816490e-01;   // exact in 32 bits
    constexpr double ln2Lo = 1.90821492927058770002e-10;
    const double de = static_cast<double>(e);
    return de * ln2Hi + (2.0 * t * p + de * ln2Lo);
}

class NormalGenerator {
public:
    NormalGenerator() { seed(0); }

    void seed(std::uint64_t s)
    {
        // splitmix64 spreads the seed over the whole state, never all zero.
        for (std::uint64_t& w : s_) {
            std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            w = z ^ (z >> 31);
        }
        haveSpare_ = false;
    }

    void fill(double* out, size_t n)
    {
        for (size_t k = 0; k < n; ++k)
            out[k] = next();
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t nextBits()   // xoshiro256**
    {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [-1, 1) on a grid of 2^-52.
    MLIB_NO_FMA double uniformSym() { return 2.0 * (static_cast<double>(nextBits() >> 11) * 0x1.0p-53) - 1.0; }

    // Marsaglia's polar method: two normal draws per accepted point of the unit disc.
    MLIB_NO_FMA double next()
    {
        if (haveSpare_) {
            haveSpare_ = false;
            return spare_;
        }
        double u = 0.0, v = 0.0, s = 0.0;
        do {
            u = uniformSym();
            v = uniformSym();
            s = u * u + v * v;
        } while (s >= 1.0 || s == 0.0);
        const double f = std::sqrt(-2.0 * portableLog(s) / s);
        spare_ = v * f;
        haveSpare_ = true;
        return u * f;
    }

    std::uint64_t s_[4] = {};
    double spare_ = 0.0;
    bool haveSpare_ = false;
};

std::mutex& generatorLock()
{
    static std::mutex lock;
    return lock;
}

NormalGenerator& generator()
{
    static NormalGenerator g;
    return g;
}

int dimension(double v)
{
    if (std::isnan(v) || !isInteger(v))
        error("randn: dimensions must be integers");
    if (v <= 0)
        return 0;
    if (v > std::numeric_limits<int>::max())
        error("randn: dimensions are too large");
    return static_cast<int>(v);
}

M<double> draw(int rows, int cols)
{
    M<double> out(rows, cols);
    std::lock_guard<std::mutex> hold(generatorLock());
    generator().fill(out.re(), static_cast<size_t>(out.numel()));
    return out;
}

M<double> setState(std::string option, const M<double>& value)
{
    for (char& ch : option)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (option != "state" && option != "seed" && option != "twister")
        error("randn: unknown option \"" + option + "\"");
    if (value.numel() != 1 || value.iscomplex())
        error("randn: the state must be a scalar");
    const double s = value.re()[0];
    if (!(s >= 0) || !isInteger(s) || s >= 18446744073709551616.0)
        error("randn: the state must be a non-negative integer");
    std::lock_guard<std::mutex> hold(generatorLock());
    generator().seed(static_cast<std::uint64_t>(s));
    return M<double>();
}

}  // namespace

M<double> besseli(const M<double>& nu, const M<double>& x)
{
    MLIB_FUNCTION("besseli");
    if (nu.iscomplex())
        error("besseli: the order must be real");
    if (x.iscomplex())
        error("besseli: complex arguments are not supported");
    int rows = 0, cols = 0;
    bool table = false;
    if (expandedShape(nu, x, rows, cols)) {
        // element by element
    } else if (nu.rows() == 1 && x.cols() == 1) {
        rows = x.rows();
        cols = nu.cols();
        table = true;
    } else {
        error("besseli: nu and x must have the same size, or one of them be a scalar");
    }
    M<double> out(rows, cols);
    bool complexOut = false;
    const int n = rows * cols;
    std::vector<double> im(static_cast<size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
        int kn = 0, kx = 0;
        if (table) {
            kx = k % rows;
            kn = k / rows;
        } else {
            kn = nu.numel() == 1 ? 0 : k;
            kx = x.numel() == 1 ? 0 : k;
        }
        const cplx v = besselI(nu.re()[kn], x.re()[kx]);
        out.re()[k] = v.real();
        im[k] = v.imag();
        complexOut = complexOut || v.imag() != 0.0;
    }
    if (complexOut) {
        out.makeComplex();
        std::copy(im.begin(), im.end(), out.im());
    }
    return out;
}

M<double> sinc(const M<double>& x)
{
    M<double> out(x.rows(), x.cols());
    const int n = x.numel();
    if (x.isreal()) {
        const double* in = x.re();
        double* o = out.re();
        for (int k = 0; k < n; ++k) {
            const double a = pi * in[k];
            o[k] = in[k] == 0.0 ? 1.0 : std::sin(a) / a;
        }
        return out;
    }
    out.makeComplex();
    for (int k = 0; k < n; ++k) {
        const cplx z(x.re()[k], x.im()[k]);
        const cplx v = z == 0.0 ? cplx(1.0) : std::sin(pi * z) / (pi * z);
        out.re()[k] = v.real();
        out.im()[k] = v.imag();
    }
    out.dropZeroImag();
    return out;
}

M<double> rat(const M<double>& x, const M<double>& tol, M<double>& d)
{
    MLIB_FUNCTION("rat");
    return ratImpl(x, tol.scalar(), d);
}

M<double> rat(const M<double>& x, M<double>& d)
{
    MLIB_FUNCTION("rat");
    double norm1 = 0.0;   // of the finite elements
    for (int k = 0; k < x.numel(); ++k)
        if (std::isfinite(x.re()[k]))
            norm1 += std::abs(x.re()[k]);
    return ratImpl(x, 1e-6 * norm1, d);
}

M<double> randn() { return draw(1, 1); }

M<double> randn(const M<double>& n)
{
    if (n.numel() == 1)
        return draw(dimension(n.re()[0]), dimension(n.re()[0]));
    if (n.numel() == 2)
        return draw(dimension(n.re()[0]), dimension(n.re()[1]));
    error("randn: the size must be a scalar or a vector of two elements");
    return M<double>();
}

M<double> randn(const M<double>& m, const M<double>& n)
{
    if (m.numel() > 1)   // a text option such as "state"
        return setState(Mstr(m), n);
    if (m.numel() != 1 || n.numel() != 1)
        error("randn: the dimensions must be scalars");
    return draw(dimension(m.re()[0]), dimension(n.re()[0]));
}

M<double> randn(const char* option, const M<double>& value) { return setState(option ? option : "", value); }

M<double> randn(const std::string& option, const M<double>& value) { return setState(option, value); }

}  // namespace mlib
