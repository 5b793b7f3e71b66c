/*
 * Frequency-vector helpers on mlib matrices. The helpers index 1-based but scan the raw element
 * pointers 0-based. PositiveHalfSpectrum combines PositiveHalfCount and BinFrequencies; the other
 * helpers work on a given f.
 */
#include "plot/FrequencyAxis.h"

#include <algorithm>
#include <cmath>

#include "mlib/mlib.h"

using namespace mlib;

void FreqIndexRange(int& first, int& last, M<double> f, float lo, float hi)
{
    const int n = f.length();
    const double* p = f.re();
    first = 1;
    for (int advanced = 0; advanced < n - 1 && lo > p[first - 1]; ++advanced)
        ++first;
    last = first;
    // With f = 10, 20, 30, 40, lo 15 and hi 35, the loops give first 2 and last 3.
    while (last < n && hi > p[last])
        ++last;
}

M<double> ValueAtFrequency(const M<double>& x, const M<double>& y, const M<double>& xi, const M<double>& fs)
{
    MLIB_FUNCTION("ValueAtFrequency");
    const int step = 20;
    const double at = xi.scalar();
    if (fs.scalar() * 0.5 < at)
        return M<double>(0.0);
    const int n = y.length();
    // Stop at the last point: a frequency above the end of x takes the spline's end piece.
    const int nx = std::min(x.length(), n);
    if (nx < 1)
        error("ValueAtFrequency: empty frequency vector");
    const double* px = x.re();
    int i = 1;
    // i is the first point not below xi, or nx. The spline takes up to 20 points on each side of
    // it, clamped to 1..nx.
    while (i < nx && px[i - 1] < at)
        ++i;
    const int lo = std::max(1, i - step);
    const int hi = std::min(nx, i + step);
    return spline(x.get(Idx::range(lo, hi)), y.get(Idx::range(lo, hi)), xi);
}

int PositiveHalfCount(int N, double fraction)
{
    // A very short spectrum (a slice of two bins) keeps what it has.
    return std::min(std::max(static_cast<int>(std::round(fraction * (N / 2 + 1))), 3), N);
}

M<double> BinFrequencies(int N, double fs, int k0, int nmax)
{
    const int count = std::max(nmax - k0 + 1, 0);
    M<double> freq(1, count);
    double* p = freq.re();
    if (N > 0 && (N & (N - 1)) == 0) {
        // Dividing by a power of two is multiplying by its exact inverse: the same values,
        // without a division per bin.
        const double inverse = 1.0 / N;
        for (int k = 0; k < count; ++k)
            p[k] = static_cast<double>(k0 - 1 + k) * inverse * fs;
    } else {
        for (int k = 0; k < count; ++k)
            p[k] = static_cast<double>(k0 - 1 + k) / N * fs;
    }
    return freq;
}

void PositiveHalfSpectrum(M<double>& H, M<double>& f, M<double> fs, bool skipDC, double fraction)
{
    const int N = H.length();
    const int k0 = skipDC ? 2 : 1;
    const int nmax = PositiveHalfCount(N, fraction);
    f = BinFrequencies(N, fs.scalar(), k0, nmax);
    H = H.get(Idx::range(k0, nmax));
}

bool TrimToFrequencyBand(M<double>& f, M<double>& H, int divisor, float fmin, float percentOfTop)
{
    const int n = f.length();
    f = f / static_cast<double>(divisor);
    if (n == 0)
        return false;
    const double* p = f.re();
    const float top = static_cast<float>(percentOfTop * p[n - 1] * 0.01);
    if (fmin > top)
        return false;
    int i1 = 1;
    while (i1 <= n && !(p[i1 - 1] > fmin))
        ++i1;
    // If no frequency lies above fmin, the cut starts at the first bin; likewise i2 falls back to
    // n.
    if (i1 > n)
        i1 = 1;
    int i2 = n;
    while (i2 >= 1 && !(p[i2 - 1] < top))
        --i2;
    if (i2 < 1)
        i2 = n;
    f = f.get(Idx::range(i1, i2));
    H = H.get(Idx::range(i1, i2));
    return true;
}
