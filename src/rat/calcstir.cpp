/*
 * Computes the speech transmission index and, when requested, revised male and female values from
 * a 7-band modulation transfer matrix. noptions(1) selects the noise handling: 1 scales the
 * transfer values by the given speech and noise levels, 2 takes band levels from roptions, and
 * anything else means none. The noise-scaled matrix gives the plain index. With noise handling on,
 * a copy of it is further scaled for masking by the band below and for the reception threshold.
 * When roptions(1) is nonzero, that copy gives the male and female values.
 */
#include "rat/calcstir.h"

#include <array>
#include <cmath>
#include <string>

#include "mlib/MatrixError.h"
#include "rat/calcmti.h"

using mlib::M;

namespace {

constexpr int kBands = 7;   // 125 Hz ... 8 kHz
using Bands = std::array<double, kBands>;

constexpr Bands WSTI = {0.13, 0.14, 0.11, 0.12, 0.19, 0.17, 0.14};
constexpr Bands alfam = {0.085, 0.127, 0.230, 0.233, 0.309, 0.224, 0.173};
constexpr std::array<double, 6> betam = {0.085, 0.078, 0.065, 0.011, 0.047, 0.095};
// Female weights from 250 Hz up; the 125 Hz band takes no part.
constexpr std::array<double, 6> alfaf = {0.117, 0.223, 0.216, 0.328, 0.250, 0.194};
constexpr std::array<double, 5> betaf = {0.099, 0.066, 0.062, 0.025, 0.076};
// Masking steps: lower level limits (dB) and the masking factor of each step (the rounded
// values of the standard's table, not exact powers of ten).
constexpr Bands Lamf = {-mlib::Inf, 46, 56, 66, 76, 86, 96};
constexpr Bands amf = {0, 0.0001, 0.000316, 0.003162, 0.01, 0.031622, 0.1};
// Absolute speech reception threshold per band (dB).
constexpr Bands Lrs = {46, 27, 12, 6.5, 7.5, 8, 12};
constexpr double SPSPECMIN = 0;
constexpr double SPSPECMAX = 120;

void needLength(const M<double>& v, int n, const char* what)
{
    if (v.numel() < n)
        mlib::error(std::string("calcstir: ") + what + " is too short");
}

}  // namespace

M<double> calcstir(const M<double>& MTF, const M<double>& noptions, const M<double>& roptions, M<double>& STI,
                   M<double>& MTFout, M<double>& MTF_noise, M<double>& MTIr, M<double>& MTFr,
                   M<double>& stiwarnmsg)
{
    MLIB_FUNCTION("calcstir");
    const double K10L = 10.0 / std::log(10.0);
    if (MTF.rows() != kBands)
        mlib::error("calcstir: the modulation transfer matrix must have 7 rows (125 Hz to 8 kHz)");
    const int fclen = kBands;
    const int fmlen = MTF.cols();
    needLength(noptions, 1, "noptions");
    needLength(roptions, 1, "roptions");

    STI = M<double>(1, 3, mlib::NaN);
    MTF_noise = M<double>(1, fclen, 1.0);
    stiwarnmsg = M<double>();
    MTIr = M<double>();
    double ncorrflag = noptions(1);
    // NaN, 3 or any other value also falls back to no noise handling.
    if (ncorrflag != 1 && ncorrflag != 2)
        ncorrflag = 0;
    const bool revcflag = roptions(1) != 0;

    M<double> corrected = MTF;
    Bands spspec{}, Itot{};
    if (ncorrflag == 1) {
        // noptions(2..8) hold the speech levels and noptions(9..15) the noise levels, per band in
        // dB. For example, equal speech and noise halve every transfer value of that band, and
        // noise 10 dB lower gives the factor 1 / 1.1, about 0.909.
        needLength(noptions, 2 * fclen + 1, "noptions");
        for (int k = 0; k < fclen; ++k) {
            spspec[k] = noptions(2 + k);
            Itot[k] = std::pow(10.0, spspec[k] / 10);
            const double bgnoise = noptions(fclen + 2 + k);
            const double factor = 1 / (1 + std::pow(10.0, -(spspec[k] - bgnoise) / 10));
            MTF_noise(k + 1) = factor;
            for (int c = 1; c <= fmlen; ++c)
                corrected(k + 1, c) *= factor;
        }
    }

    if (ncorrflag == 0) {
        MTFr = corrected;
    } else {
        if (ncorrflag == 2) {
            // The measured response already holds the noise: only its band levels are used.
            needLength(roptions, 2 + fclen, "roptions");
            for (int k = 0; k < fclen; ++k) {
                // Here roptions(3..9) are linear band intensities, and their dB levels feed the
                // range check and the masking step.
                Itot[k] = roptions(3 + k);
                spspec[k] = K10L * std::log(Itot[k]);
            }
        }
        // Any band level at or below 0 dB or at or above 120 dB sets the warning to 1.
        for (int k = 0; k < fclen; ++k)
            if (spspec[k] <= SPSPECMIN || spspec[k] >= SPSPECMAX)
                stiwarnmsg = M<double>(1.0);

        // Masking by the band below, at the step its level selects, and the reception threshold.
        MTFr = corrected;
        for (int k = 0; k < fclen; ++k) {
            double Iam = 0;
            if (k > 0) {
                // Picks the highest step whose lower limit the lower band's level reaches. For
                // example, 70 dB reaches 66 but not 76, giving step 3 and the factor 0.003162.
                int step = 0;
                for (int j = 0; j < kBands; ++j)
                    if (spspec[k - 1] >= Lamf[j])
                        step = j;
                Iam = amf[step] * Itot[k - 1];
            }
            // The band keeps the share of its intensity left after masking and the threshold are
            // added. The 125 Hz band has no band below it, so only the threshold applies.
            const double Irs = std::pow(10.0, Lrs[k] / 10);
            const double factor = Itot[k] / (Itot[k] + Iam + Irs);
            for (int c = 1; c <= fmlen; ++c)
                MTFr(k + 1, c) *= factor;
        }
    }

    // The plain index uses only the noise-scaled matrix, never the masked one. Its weights in WSTI
    // sum to 1.
    const M<double> MTI = calcmti(corrected);
    double sti = 0;
    for (int k = 0; k < fclen; ++k)
        sti += WSTI[k] * MTI(k + 1);
    STI(1) = sti;

    // Both revised sums subtract a term for each adjacent pair of bands: the male sum from 125 Hz
    // up, the female sum from 250 Hz up. With no noise handling, MTFr is the unscaled input
    // matrix.
    if (revcflag) {
        MTIr = calcmti(MTFr);
        double male = 0;
        for (int k = 0; k < fclen; ++k)
            male += alfam[k] * MTIr(k + 1);
        for (int k = 0; k < fclen - 1; ++k)
            male -= betam[k] * std::sqrt(MTIr(k + 1) * MTIr(k + 2));
        double female = 0;
        for (int k = 1; k < fclen; ++k)
            female += alfaf[k - 1] * MTIr(k + 1);
        for (int k = 1; k < fclen - 1; ++k)
            female -= betaf[k - 1] * std::sqrt(MTIr(k + 1) * MTIr(k + 2));
        STI(2) = male;
        STI(3) = female;
        // Levels of an uncalibrated measurement give no revised values.
        if (ncorrflag == 2 && roptions.numel() >= 2 && roptions(2) == 0) {
            STI(2) = mlib::NaN;
            STI(3) = mlib::NaN;
        }
    }
    // MTFout receives the noise-scaled but unmasked matrix. The return value is that matrix's
    // per-band index, the same one that fed STI(1).
    MTFout = std::move(corrected);
    return MTI;
}
