/*
 * Builds window columns: each named window turns its scalar length into a point count with
 * pointCount and fills a column through a per-point formula. FFTWindow picks one window by type
 * code, optionally building it at twice the length and keeping the second half. ComputeFFTWindow
 * wraps it for an integer first..last range and an unsigned type.
 */
#include "dsp/FFTWindows.h"

#include <cmath>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The number of points k = 0 .. n - 1 (the runtime's colon 0 : n - 1).
int pointCount(const M<double>& n)
{
    const double v = n.scalar();
    // The negated test also sends NaN to 0; 4.7 gives floor(3.7) + 1 = 4 points.
    if (!(v >= 1.0))
        return 0;
    return static_cast<int>(std::floor(v - 1.0)) + 1;
}

// A column of cosine-sum values over k = 0 .. count - 1.
template <class F>
M<double> column(int count, F value)
{
    M<double> w(count, 1);
    double* p = w.re();
    for (int k = 0; k < count; ++k)
        p[k] = value(k);
    return w;
}

}  // namespace

double blackmanharrisPoint(double n, int k)
{
    const double arg_ = 2.0 * pi / (n - 1.0);
    return 0.35875 - 0.48829 * std::cos(arg_ * k) + 0.14128 * std::cos(2.0 * arg_ * k) -
           0.01168 * std::cos(3.0 * arg_ * k);
}

double hammingPoint(double n, int k)
{
    // A one-point window would divide 0 by 0 in the formula below.
    if (n == 1.0)
        return 0.08;
    return 0.54 - 0.46 * std::cos(2.0 * pi * k / (n - 1.0));
}

// Shifting k by 1 over n + 1 keeps both ends above 0: n = 3 gives 0.5, 1, 0.5.
double hanningPoint(double n, int k) { return 0.5 * (1.0 - std::cos(2.0 * pi * (k + 1) / (n + 1.0))); }

M<double> blackmanharris(const M<double>& n)
{
    MLIB_FUNCTION("blackmanharris");
    const double v = n.scalar();
    return column(pointCount(n), [&](int k) { return blackmanharrisPoint(v, k); });
}

M<double> cosine(const M<double>& n)
{
    MLIB_FUNCTION("cosine");
    const double nm1 = n.scalar() - 1.0;
    return column(pointCount(n), [&](int k) { return 0.5 - 0.5 * std::cos(2.0 * pi * k / nm1); });
}

M<double> hamming(const M<double>& n)
{
    MLIB_FUNCTION("hamming");
    const double v = n.scalar();
    if (v < 1.0) {
        error("N must be greater than 0.");
        return M<double>();
    }
    if (v == 1.0)
        return M<double>(0.08);
    return column(pointCount(n), [&](int k) { return hammingPoint(v, k); });
}

M<double> hanning(const M<double>& n)
{
    MLIB_FUNCTION("hanning");
    const double v = n.scalar();
    return column(pointCount(n), [&](int k) { return hanningPoint(v, k); });
}

M<double> kaiser(const M<double>& n, const M<double>& beta_)
{
    MLIB_FUNCTION("kaiser");
    const double nw = round(n).scalar();
    const double beta = beta_.scalar();
    const double bes = std::abs(besseli(0.0, beta).scalar());
    // For nw = 5: odd 1, half 3, xi 0, 1, 2, and the last argument is beta * sqrt(1 - 16/16) = 0.
    // For nw = 4: odd 0, half 2, xi 0.5, 1.5.
    const int odd = static_cast<int>(std::fmod(nw, 2.0));
    const double xind = (nw - 1.0) * (nw - 1.0);
    const int half = static_cast<int>(std::trunc((nw + 1.0) / 2.0));
    if (half < 1)
        return M<double>(0, 1);
    // The right half, from the centre outwards.
    M<double> arg(half, 1);
    for (int k = 0; k < half; ++k) {
        const double xi = k + 0.5 * (1 - odd);
        arg(k + 1) = beta * std::sqrt(1.0 - 4.0 * xi * xi / xind);
    }
    const M<double> right = besseli(0.0, arg);
    // The left half mirrored in front; for odd lengths the centre occurs once.
    const int total = 2 * half - odd;
    M<double> w(total, 1);
    double* p = w.re();
    const double* r = right.re();
    int at = 0;
    // Dividing by I0(beta) makes the centre point 1 for odd lengths; nw = 5 lays out r2 r1 r0 r1
    // r2, and nw = 4 lays out r1 r0 r0 r1.
    for (int k = half - 1; k >= odd; --k)
        p[at++] = std::abs(r[k] / bes);
    for (int k = 0; k < half; ++k)
        p[at++] = std::abs(r[k] / bes);
    return w;
}

M<double> FFTWindow(const M<double>& n, const M<double>& bHalf, const M<double>& WindowType)
{
    MLIB_FUNCTION("FFTWindow");
    const int KaiserButOrd = 6;
    const bool half = bHalf.scalar() == 1.0;
    const M<double> len = half ? M<double>(2.0 * n.scalar()) : n;
    const double type = WindowType.scalar();
    // Non-integer or out-of-range types return an empty matrix before any window is built, so the
    // default branch is not reached.
    if (type != std::trunc(type) || type < 0.0 || type > 4.0)
        return M<double>();
    M<double> w;
    switch (static_cast<int>(type)) {
    case 0:
        w = ones(pointCount(len), 1);
        break;
    case 1:
        w = blackmanharris(len);
        break;
    case 2:
        w = cosine(len);
        break;
    case 3:
        w = hamming(len);
        break;
    case 4:
        w = kaiser(len, KaiserButOrd);
        break;
    default:
        return M<double>();   // no window of that type; neither full nor half
    }
    if (half) {
        const int nn = static_cast<int>(n.scalar());
        // These are 1-based indices nn + 1 .. 2nn: for n = 4 the 8-point window keeps points 5 to
        // 8, the half from the centre to the end.
        return w(Idx::range(nn + 1, 2 * nn));
    }
    return w;
}

bool ComputeFFTWindow(M<double>& w, unsigned type, int first, int last, bool half)
{
    // The type is unsigned, so this one test excludes every code outside 0..4 before the call.
    if (type > 4)
        return false;
    w = FFTWindow(last - first + 1, half ? 1 : 0, static_cast<int>(type));
    return true;
}
