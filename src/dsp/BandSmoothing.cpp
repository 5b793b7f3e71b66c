/*
 * Reduces a spectrum to one value per frequency band and builds the band layout from a settings
 * vector. Every freqsmooth overload goes through smoothBands, which gathers constant-bandwidth
 * bands from lin_fr, fractional-octave bands from log_fr or nominal octave and third-octave lists
 * through octband. It concatenates their bin ranges and hands them to smooth. smoothBands then may
 * append an end marker or spline the band values back onto f, and returns the values as a row with
 * the band centres in f_axis. The rvalue overload lets the spline result reuse the memory of H.
 */
#include "dsp/BandSmoothing.h"

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/BandAxes.h"
#include "mlib/InPlace.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Nominal centre frequencies (Hz); 62.5 and 1260 are the values the program always used.
const std::vector<double> kOctave10 = {31.5, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
const std::vector<double> kThird34 = {10,   12.5, 16,   20,   25,   31.5, 40,    50,    62.5,  80,    100,   125,
                                      160,  200,  250,  315,  400,  500,  630,   800,   1000,  1260,  1600,  2000,
                                      2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
const std::vector<double> kOctave15 = {1, 2, 4, 8, 16, 31.5, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
const std::vector<double> kThird44 = {1,    1.25, 1.6,  2,    2.5,  3.15, 4,    5,    6.3,  8,    10,   12.5,
                                      16,   20,   25,   31.5, 40,   50,   62.5, 80,   100,  125,  160,  200,
                                      250,  315,  400,  500,  630,  800,  1000, 1260, 1600, 2000, 2500, 3150,
                                      4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Every nominal centre list reaches octband as a 1-by-n row built here.
M<double> row(const std::vector<double>& v) { return M<double>::fromData(1, static_cast<int>(v.size()), v); }

// The third-octave list from 25 Hz to 12.5 kHz (28 values).
M<double> third28()
{
    std::vector<double> v;
    for (double x : kThird34)
        if (x >= 25 && x <= 12500)
            v.push_back(x);
    return row(v);
}

// A nominal list without the centres below `from`.
M<double> from(const std::vector<double>& list, double from)
{
    // Example: from(kOctave15, 10) keeps 16, 31.5, 62.5 and so on up to 16000, which is 11 of the
    // 15 centres.
    std::vector<double> v;
    for (double x : list)
        if (x >= from)
            v.push_back(x);
    return row(v);
}

}  // namespace

M<double> smooth(const M<double>& H, const M<double>& fli, const M<double>& fhi, const M<double>& bSmoothRMS,
                 bool bIntegrate)
{
    MLIB_FUNCTION("smooth");
    // M<double> has two dimensions by construction: "Argument must be vector or matrix." cannot arise.
    const int bands = fli.numel();
    const int cols = H.cols();
    const int total = H.numel();
    const bool rms = bSmoothRMS.scalar() != 0.0;
    // Each element is overwritten in the column loop below; the ones are only the initial fill.
    M<double> Hsmo = ones(bands, cols);
    const double* re = H.re();
    const double* im = H.im();
    // The output becomes complex before the loop so setc can store complex band values.
    if (im)
        Hsmo.makeComplex();
    for (int i = 1; i <= bands; ++i) {
        const int a = static_cast<int>(fli(i));
        const int b = static_cast<int>(fhi(i));
        // Bounds are 1-based and inclusive, and they are truncated to int. Example: fli 3 and fhi
        // 6 give count 4 and read re[2] to re[5]. When fhi is below fli the band is empty.
        const int count = b >= a ? b - a + 1 : 0;
        // Only nonempty bands are bounds-checked, so an empty band may carry out-of-range indices.
        if (count > 0 && (a < 1 || b > total))
            throwIndexError(a < 1 ? a : b, total);
        cplx value;
        if (!im) {
            // Four running sums: one sum would wait on each addition before the next.
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            int k = a - 1;
            if (rms) {
                // Example a 1, b 6: this block handles k 0 to 3, and the tail adds k 4 and 5 into
                // s0. The pairing of the sums can change the last bits of the result against a
                // plain running sum.
                for (; k + 4 <= b; k += 4) {
                    s0 += re[k] * re[k];
                    s1 += re[k + 1] * re[k + 1];
                    s2 += re[k + 2] * re[k + 2];
                    s3 += re[k + 3] * re[k + 3];
                }
                for (; k < b; ++k)
                    s0 += re[k] * re[k];
            } else {
                for (; k + 4 <= b; k += 4) {
                    s0 += re[k];
                    s1 += re[k + 1];
                    s2 += re[k + 2];
                    s3 += re[k + 3];
                }
                for (; k < b; ++k)
                    s0 += re[k];
            }
            const double s = (s0 + s1) + (s2 + s3);
            const double v = bIntegrate ? s : s / count;   // the mean of no bins is NaN
            // The squares keep v non-negative in the RMS case, so the real root is defined.
            value = rms ? std::sqrt(v) : v;
        } else {
            cplx s = 0.0;
            for (int k = a - 1; k < b; ++k) {
                const cplx z(re[k], im[k]);
                // With RMS this sums z*z, not |z|^2, so a complex band gives the complex root of a
                // sum of squares rather than a magnitude.
                s += rms ? z * z : z;
            }
            const cplx v = bIntegrate ? s : s / static_cast<double>(count);
            value = rms ? std::sqrt(v) : v;
        }
        for (int c = 1; c <= cols; ++c) {
            if (im)
                Hsmo.setc(i, c, value);
            else
                Hsmo(i, c) = value.real();
        }
    }
    if (im)
        Hsmo.dropZeroImag();
    return Hsmo;
}

namespace {

// spent: H itself when the caller gives it up; the values interpolated back onto f are written
// into its memory once the bands have read it.
M<double> smoothBands(const M<double>& H, M<double>* spent, const M<double>& f, const M<double>& Fs,
                      const M<double>& SmoothType, const M<double>& OctDiv, const M<double>& LinearBW,
                      const M<double>& PointsPerDiv, const M<double>& StartOctFreq, bool bIntegrate,
                      M<double>& f_axis)
{
    MLIB_FUNCTION("freqsmooth");
    M<double> flin, fli_lin, fhi_lin, flog, fli_log, fhi_log;
    bool endMarker = false;
    double Type = SmoothType(1);
    const double m_bAutoStopLF = SmoothType(2);
    double bInterpolateBack = SmoothType(3);
    double bSmoothRMS = SmoothType(4);
    // Codes are truncated toward zero, so 3.7 acts as 3.
    const int bandCode = static_cast<int>(std::trunc(SmoothType(5)));
    const int normalise = static_cast<int>(std::trunc(SmoothType(6)));
    double startOctFreq = StartOctFreq.scalar();
    const double pointsPerDiv = PointsPerDiv.scalar();

    const M<double>* values = &H;
    M<double> normalised;
    // A band code sets Type to -1, so neither the linear nor the fractional-octave branch below
    // runs, and it forces power sums with no interpolation back. Codes above 6 select no list,
    // which leaves flog empty.
    if (bandCode > 2) {
        Type = -1;
        bInterpolateBack = 0;
        bSmoothRMS = 1;
        if (bandCode == 3) {
            flog = octband(f, 1, row(kOctave10), fli_log, fhi_log);
        } else if (bandCode == 4) {
            endMarker = true;
            flog = octband(f, 3, row(kThird34), fli_log, fhi_log);
        } else if (bandCode == 5 || bandCode == 6) {
            flog = octband(f, 3, third28(), fli_log, fhi_log);
        }
        bIntegrate = true;
        if (normalise == 1) {
            // The scaled copy lives in normalised, so H itself stays unread-modified for the
            // caller.
            normalised = H / M<double>(std::sqrt(static_cast<double>(H.length())));
            values = &normalised;
        }
    }
    if (Type == 1)
        flin = lin_fr(f, PointsPerDiv, LinearBW, Fs.scalar() / 2.0, fli_lin, fhi_lin);
    else if (Type == 2)
        flin = lin_fr(f, PointsPerDiv, LinearBW, startOctFreq, fli_lin, fhi_lin);

    // OctDiv 1/3 gives 3 bands per octave; the tests at 226 and 228 compare this value for exact
    // equality.
    const double OctDivInv = 1.0 / OctDiv.scalar();
    const double bOnlyFlog = 0;
    const double EndOctFreq = -1;
    // The lambda captures startOctFreq by reference, so it sees the value set at 221.
    auto fractionalOctave = [&] {
        flog = log_fr(f, PointsPerDiv, OctDivInv, startOctFreq, EndOctFreq, m_bAutoStopLF, bOnlyFlog, fli_log,
                      fhi_log);
    };
    if (Type == 2) {
        fractionalOctave();
    } else if (Type == 0) {
        startOctFreq = f(1);
        if (m_bAutoStopLF == 1 || bInterpolateBack == 1) {
            fractionalOctave();
        } else {
            // The bin spacing comes from the first two bins, so f needs at least two elements
            // here. Example: df 0.5 Hz keeps nominal centres from 5 Hz up.
            const double df = f(2) - f(1);
            if (OctDivInv == 1 && pointsPerDiv == 1) {
                flog = octband(f, OctDivInv, from(kOctave15, 10 * df), fli_log, fhi_log);
            } else if (OctDivInv == 3 && pointsPerDiv == 1) {
                endMarker = true;
                flog = octband(f, OctDivInv, from(kThird44, 10 * df), fli_log, fhi_log);
            } else {
                fractionalOctave();
            }
        }
    }

    // The linear centres come first, and fli and fhi are joined in the same order, so band i
    // matches centre i.
    M<double> axis = transpose(horzcat(flin, flog));
    const M<double> fli = horzcat(fli_lin, fli_log);
    const M<double> fhi = horzcat(fhi_lin, fhi_log);
    M<double> Hsmooth = smooth(*values, fli, fhi, bSmoothRMS, bIntegrate);
    // Only the two third-octave lists with 34 and 44 entries set the marker.
    if (endMarker) {
        // The caller's band table knows one more entry: the value 0 at the frequency -1.
        Hsmooth = vertcat(Hsmooth, zeros(1, Hsmooth.cols()));
        axis = vertcat(axis, M<double>(-1.0));
    }
    if (bInterpolateBack != 0) {
        // f is the interpolation target and is still being read, so the memory of H is reused only
        // when spent is not f. f_axis is written after the spline for the same reason.
        Hsmooth = spent && spent != &f ? spline_into(axis, Hsmooth, f, std::move(*spent)) : spline(axis, Hsmooth, f);
        if (&f_axis != &f)
            f_axis = f;
    } else {
        f_axis = std::move(axis);
    }
    // A single column turns into a row without moving its values.
    if (Hsmooth.cols() == 1) {
        Hsmooth.reshapeInPlace(1, Hsmooth.rows());
        return Hsmooth;
    }
    // With several columns of H, the bands × columns result becomes one row per column of H.
    return transpose_inplace(std::move(Hsmooth));
}

}  // namespace

M<double> freqsmooth(const M<double>& H, const M<double>& f, const M<double>& Fs, const M<double>& SmoothType,
                     const M<double>& OctDiv, const M<double>& LinearBW, const M<double>& PointsPerDiv,
                     const M<double>& StartOctFreq, bool bIntegrate, M<double>& f_axis)
{
    return smoothBands(H, nullptr, f, Fs, SmoothType, OctDiv, LinearBW, PointsPerDiv, StartOctFreq, bIntegrate,
                       f_axis);
}

M<double> freqsmooth(M<double>&& H, const M<double>& f, const M<double>& Fs, const M<double>& SmoothType,
                     const M<double>& OctDiv, const M<double>& LinearBW, const M<double>& PointsPerDiv,
                     const M<double>& StartOctFreq, bool bIntegrate, M<double>& f_axis)
{
    // H serves as both source and spent: smooth reads it fully before spline_into takes its
    // memory.
    return smoothBands(H, &H, f, Fs, SmoothType, OctDiv, LinearBW, PointsPerDiv, StartOctFreq, bIntegrate, f_axis);
}

M<double> freqsmooth(const M<double>& H, const M<double>& f, const M<double>& Fs, const M<double>& SmoothType,
                     const M<double>& OctDiv, const M<double>& LinearBW, const M<double>& PointsPerDiv,
                     const M<double>& StartOctFreq, bool bIntegrate)
{
    M<double> f_axis;
    // The band axis is computed and then dropped.
    return freqsmooth(H, f, Fs, SmoothType, OctDiv, LinearBW, PointsPerDiv, StartOctFreq, bIntegrate, f_axis);
}
