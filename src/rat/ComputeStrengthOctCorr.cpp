/*
 * Computes a per-octave reference energy for strength. It builds the octave bank and finds the
 * direct-sound arrival when a window or the distance needs it. It then scales the whole response,
 * or a window starting at the arrival, to 10 m and sums each band filter's squared output.
 */
#include "rat/ComputeStrengthOctCorr.h"

#include <cmath>
#include <vector>

#include "dsp/ImpulseStart.h"
#include "mlib/Filter.h"
#include "mlib/MatrixError.h"
#include "rat/ComputeFilt.h"

using mlib::M;

void ComputeStrengthOctCorr(const M<double>& r, const M<double>& fs, const M<double>& refenergyoptions,
                            double levelDb, bool searchAboveLevel, bool autoDetect, M<double>& Eref, M<double>& FC,
                            M<double>& errcode)
{
    MLIB_FUNCTION("ComputeStrengthOctCorr");
    const double BANDWIDTH = 0;   // octave bands
    const double WINLEN[2] = {0.05, 0.005};
    const double ZEROP = 0.1;

    if (fs.numel() != 1)
        mlib::error("ComputeStrengthOctCorr: fs must be a scalar");
    if (refenergyoptions.numel() < 3)
        mlib::error("ComputeStrengthOctCorr: refenergyoptions needs three values");
    if (r.cols() != 1 && r.rows() != 1)
        mlib::error("ComputeStrengthOctCorr: the response must be one column");
    const double fsv = fs(1);

    M<double> a;
    const M<double> b = ComputeFilt(fsv, BANDWIDTH, a, FC);
    const int nr_of_bands = FC.numel();
    Eref = M<double>(1, nr_of_bands, mlib::NaN);
    errcode = M<double>(0.0);

    const double win = refenergyoptions(1);
    if (win != 0 && win != 1 && win != 2)
        mlib::error("ComputeStrengthOctCorr: the window type must be 0, 1 or 2");
    long long Nw = 0, zeropi = 0;
    if (win != 0) {
        // At 48000 Hz a type-1 window is round(48000·0.05) = 2400 samples, and the ring-out length
        // is round(48000·0.1) = 4800.
        Nw = static_cast<long long>(std::round(fsv * WINLEN[static_cast<int>(win) - 1]));
        zeropi = static_cast<long long>(std::round(fsv * ZEROP));
    }

    double srdist = refenergyoptions(3);
    double first = 1;
    // The start is searched only when the distance must be derived or a window placed; otherwise
    // first stays 1 and is unused.
    if (srdist == 0 || win != 0) {
        first = findstart(r, levelDb, searchAboveLevel, autoDetect)(1);
        if (std::isnan(first)) {
            errcode = M<double>(1.0);
            return;
        }
    }
    if (srdist == 0) {
        // The distance the sound travelled before the direct sound arrived.
        const double C = 343.4 + 0.6 * (refenergyoptions(2) - 20);
        // The speed of sound rises 0.6 m/s per degree from 343.4 m/s at 20 °C. For example, first
        // = 1401 at 48000 Hz and 20 °C gives 1400·343.4/48000 ≈ 10.02 m.
        srdist = (first - 1) * C / fsv;
    }

    // The direct sound (windowed, then padded so the band filters can ring out) or the whole
    // response, at the pressure it would have at 10 m.
    const double scale = srdist / 10;
    // Pressure falls as 1/r, so srdist/10 gives the pressure at 10 m; a source at 5 m is halved
    // and its energy quartered.
    const long long len = r.numel();
    M<double> rwin;
    if (win != 0) {
        const long long f = static_cast<long long>(first);
        // The window reads samples f..f+Nw, Nw + 1 in all, so f + Nw may not exceed the length.
        if (f < 1 || f + Nw > len)
            mlib::error("ComputeStrengthOctCorr: the direct-sound window runs past the end of the response");
        rwin = M<double>(static_cast<int>(Nw + 1 + zeropi), 1);
        for (long long n = 0; n <= Nw; ++n) {
            // Rectangular, or the falling half of a Hamming window of 2 Nw + 1 points.
            const double w = win == 1 ? 1.0 : 0.54 - 0.46 * std::cos(mlib::pi * static_cast<double>(Nw + n) / Nw);
            // w falls from 1 at n = 0 (cos π = -1) to 0.08 at n = Nw (cos 2π = 1).
            rwin(static_cast<int>(n) + 1) = r(static_cast<int>(f + n)) * w * scale;
        }
    } else {
        rwin = M<double>(static_cast<int>(len), 1);
        for (long long n = 1; n <= len; ++n)
            rwin(static_cast<int>(n)) = r(static_cast<int>(n)) * scale;
    }

    for (int k = 1; k <= nr_of_bands; ++k) {
        const M<double> rfilt = mlib::filter(b(k, mlib::c_p), a(k, mlib::c_p), rwin);
        double e = 0;
        for (const double v : rfilt.reVec())
            e += v * v;
        Eref(k) = e;
    }
}
