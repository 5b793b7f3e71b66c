/*
 * Prepares sampled time data for the time plots and computes their vertical-axis values.
 * TimeDataProcessing removes an optional DC level, then integrates with running sums scaled by the
 * sample spacing or differentiates through Derivative, and returns the known process types as a
 * column. ShiftAndComputeYAxis converts the data to dB, linear or squared values and then shifts
 * or scales them. The helpers in the anonymous namespace serve these two: NaN-skipping maxima for
 * the normalisation, and the column reshaping.
 */
#include "dsp/TimeData.h"

#include <cmath>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The largest value, skipping NaN (NaN when there is nothing else).
double maxSkippingNaN(const double* v, long long n)
{
    // Starting from NaN lets the first non-NaN value win the comparison; {NaN, 2, 5} gives 5, and
    // all-NaN input or n = 0 leaves NaN.
    double m = NaN;
    for (long long k = 0; k < n; ++k)
        if (!std::isnan(v[k]) && (std::isnan(m) || v[k] > m))
            m = v[k];
    return m;
}

// The largest magnitude, skipping NaN.
double maxAbsSkippingNaN(const double* v, long long n)
{
    // Magnitudes are compared, so {-7, 3} gives 7; fabs of NaN stays NaN and is skipped like any
    // other NaN.
    double m = NaN;
    for (long long k = 0; k < n; ++k) {
        const double a = std::fabs(v[k]);
        if (!std::isnan(a) && (std::isnan(m) || a > m))
            m = a;
    }
    return m;
}

// A single column comes back as it is; any other shape is transposed, so a 1 x l row becomes l x
// 1.
M<double> asColumn(M<double> h)
{
    if (h.cols() != 1)
        return transpose(h);
    return h;
}

}  // namespace

M<double> TimeDataProcessing(const M<double>& hIn, const M<double>& nProcessType, const M<double>& bRemoveDC,
                             const M<double>& Fs, int windowType, bool halfWindow)
{
    MLIB_FUNCTION("TimeDataProcessing");
    const long long l = hIn.numel();
    // Zero or one sample is returned as given: no DC estimate or differentiation is attempted and
    // the shape is kept.
    if (l <= 1)
        return hIn;

    M<double> h = hIn;
    if (bRemoveDC.scalar() == 1.0) {
        // A full window weights the whole response; otherwise the later half holds the DC.
        const long long first = (!halfWindow && windowType != 0) ? 1 : (l + 1) / 2;
        double sum = 0.0;
        for (long long k = first - 1; k < l; ++k)
            sum += h.re()[k];
        // The divisor l - first + 1 equals the number of summed samples, so this is a true mean;
        // it is then subtracted from every sample, not only from those averaged.
        const double dc = sum / static_cast<double>(l - first + 1);
        double* v = h.re();
        for (long long k = 0; k < l; ++k)
            v[k] -= dc;
        if (h.iscomplex()) {
            // The mean of complex data has an imaginary part too.
            double isum = 0.0;
            for (long long k = first - 1; k < l; ++k)
                isum += h.im()[k];
            const double idc = isum / static_cast<double>(l - first + 1);
            for (long long k = 0; k < l; ++k)
                h.im()[k] -= idc;
        }
    }

    // dt turns the running sums into approximate integrals: with Fs = 48000, a constant 1
    // integrates to k/48000 after k samples.
    const double dt = 1.0 / Fs.scalar();
    const double type = nProcessType.scalar();
    // Single integration stores the running sum s1 times dt; double integration accumulates s1 dt
    // again into s2 and stores s2 dt. The real and imaginary parts are integrated separately, each
    // with fresh sums.
    if (type == 1.0 || type == 2.0) {
        double* v = h.re();
        double s1 = 0.0, s2 = 0.0;
        for (long long k = 0; k < l; ++k) {
            s1 += v[k];
            if (type == 1.0) {
                v[k] = s1 * dt;
            } else {
                s2 += s1 * dt;
                v[k] = s2 * dt;
            }
        }
        if (h.iscomplex()) {
            double* w = h.im();
            s1 = s2 = 0.0;
            for (long long k = 0; k < l; ++k) {
                s1 += w[k];
                if (type == 1.0) {
                    w[k] = s1 * dt;
                } else {
                    s2 += s1 * dt;
                    w[k] = s2 * dt;
                }
            }
        }
    } else if (type == 3.0) {
        // Derivative returns a row, or an empty matrix for fewer than 3 samples; asColumn below
        // reshapes whatever comes back.
        h = Derivative(h, M<double>(dt));
    } else if (type == 4.0) {
        h = Derivative(Derivative(h, M<double>(dt)), M<double>(dt));
    } else if (type != 0.0 && type != 5.0 && type != 6.0) {
        // An unrecognised type returns the DC-corrected data in its input orientation and skips
        // the column reshaping.
        return h;
    }
    return asColumn(std::move(h));
}

M<double> Derivative(const M<double>& P, const M<double>& DeltaX)
{
    MLIB_FUNCTION("Derivative");
    const long long len = P.numel();
    // Fewer than three points leave no room for two one-sided ends and a centre, so an empty
    // matrix is returned.
    if (len < 3)
        return M<double>();
    const double dx = DeltaX.scalar();
    M<double> D(1, static_cast<int>(len));
    auto diffOf = [&](const double* p, double* d) {
        // With dx = 1 and P = {1, 4, 9, 16}, the ends give 4 - 1 = 3 and 16 - 9 = 7, and the inner
        // points give (9 - 1)/2 = 4 and (16 - 4)/2 = 6.
        d[0] = (p[1] - p[0]) / dx;
        for (long long k = 1; k < len - 1; ++k)
            d[k] = (p[k + 1] - p[k - 1]) / (2.0 * dx);
        d[len - 1] = (p[len - 1] - p[len - 2]) / dx;
    };
    diffOf(P.re(), D.re());
    if (P.iscomplex()) {
        D.makeComplex();
        diffOf(P.im(), D.im());
        D.dropZeroImag();
    }
    return D;
}

M<double> ShiftAndComputeYAxis(const M<double>& hIn, const M<double>& nYAxis, const M<double>& nYAxisScaling,
                               const M<double>& YAxisScalingFactor, const M<double>& nPlotType)
{
    MLIB_FUNCTION("ShiftAndComputeYAxis");
    // addLog keeps log10 finite for a zero magnitude, which maps to 20 log10(1e-20) = -400 dB.
    const double addLog = 1e-20;
    const double axis = nYAxis.scalar();
    const double scaling = nYAxisScaling.scalar();
    const double plot = nPlotType.scalar();
    const bool inDb = plot == 2.0 || plot == 3.0;

    M<double> h;
    // Only this branch turns the data into real dB values; when im is null, the magnitude is fabs
    // of the real part.
    if (!inDb && axis == 0.0) {
        h = M<double>(hIn.rows(), hIn.cols());
        const long long n = hIn.numel();
        const double* re = hIn.re();
        const double* im = hIn.im();
        double* out = h.re();
        for (long long k = 0; k < n; ++k) {
            const double mag = im ? std::hypot(re[k], im[k]) : std::fabs(re[k]);
            out[k] = 20.0 * std::log10(mag + addLog);
        }
    } else if (!inDb && axis == 2.0) {
        // Squared values come from power(h, 2). The remaining cases, linear data and plot types
        // already in dB, keep h as it is.
        h = power(hIn, M<double>(2.0));
    } else {
        h = hIn;
    }

    const long long n = h.numel();
    if (axis == 0.0) {
        if (scaling == 1.0) {
            if (h.iscomplex()) {
                // Complex data subtracts the library maximum of h(c_p). Real data subtracts its
                // NaN-skipping maximum, so the peak becomes 0 dB: a peak of -12 dB moves every
                // value up by 12.
                h = h - max(h(c_p));
            } else {
                const double m = maxSkippingNaN(h.re(), n);
                double* v = h.re();
                for (long long k = 0; k < n; ++k)
                    v[k] -= m;
            }
        } else if (scaling == 2.0) {
            // In dB the factor is added, while on the linear and squared axes it multiplies; both
            // change the curve by the same ratio.
            h = h + YAxisScalingFactor;
        }
    } else if (axis == 1.0 || axis == 2.0) {
        if (scaling == 1.0) {
            // The m > 0 test leaves an all-zero or all-NaN curve untouched, because NaN > 0 is
            // false.
            const double m = h.iscomplex() ? max(abs(h)(c_p)).scalar() : maxAbsSkippingNaN(h.re(), n);
            if (m > 0.0)
                h = h / m;
        } else if (scaling == 2.0) {
            h = h * YAxisScalingFactor;
        }
    }
    return h;
}
