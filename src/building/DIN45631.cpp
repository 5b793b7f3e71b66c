#include "building/DIN45631.h"

#include <array>
#include <cmath>
#include <string>

#include "mlib/MatrixError.h"

using mlib::M;

namespace {

// The tables of the DIN 45631 calculation program, entry for entry. Indices in the code below
// are 1-based as in that program; the helpers take care of the offset.

// Upper limits of the level ranges for the equal-loudness weighting of 25 ... 250 Hz, dB.
constexpr std::array<double, 8> kRAP = {45, 55, 65, 71, 80, 90, 100, 120};

// Level corrections, listed range by range (8 ranges x 11 bands, 25 ... 250 Hz) as the
// program prints them; read as DLL(band, range).
constexpr std::array<std::array<double, 11>, 8> kDLLByRange = {{
    {-32, -24, -16, -10, -5, 0, -7, -3, 0, -2, 0},
    {-29, -22, -15, -10, -4, 0, -7, -2, 0, -2, 0},
    {-27, -19, -14, -9, -4, 0, -6, -2, 0, -2, 0},
    {-25, -17, -12, -9, -3, 0, -5, -2, 0, -2, 0},
    {-23, -16, -11, -7, -3, 0, -4, -1, 0, -1, 0},
    {-20, -14, -10, -6, -3, 0, -4, -1, 0, -1, 0},
    {-18, -12, -9, -6, -2, 0, -3, -1, 0, -1, 0},
    {-15, -10, -8, -4, -2, 0, -3, -1, 0, -1, 0},
}};

// Critical-band level at the threshold in quiet, dB.
constexpr std::array<double, 20> kLTQ = {30, 18, 12, 8, 7, 6, 5, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

// Attenuation through the outer ear, dB.
constexpr std::array<double, 20> kAO = {0,    0,    0,    0,    0,    0,    0,    0,   0,   0,
                                        -0.5, -1.6, -3.2, -5.4, -5.6, -4.0, -1.5, 2.0, 5.0, 12.0};

// Level difference between diffuse and free field, dB.
constexpr std::array<double, 20> kDDF = {0,   0,    0.5,  0.9,  1.2,  1.6,  2.3, 2.8, 3.0, 2.0,
                                         0.0, -1.4, -2.0, -1.9, -1.0, 0.5, 3.0, 4.0, 4.3, 4.0};

// Adaptation of third-octave levels to critical-band levels, dB.
constexpr std::array<double, 20> kDCB = {-0.25, -0.6, -0.8, -0.8, -0.5, 0,   0.5, 1.1, 1.5, 1.7,
                                         1.8,   1.8,  1.7,  1.6,  1.4,  1.2, 0.8, 0.5, 0,   -0.5};

// Upper limits of the 21 approximated critical bands, Bark.
constexpr std::array<double, 21> kZUP = {0.9,  1.8,  2.8,  3.5,  4.4,  5.4,  6.6,  7.9,  9.2,  10.6, 12.3,
                                         13.8, 15.2, 16.7, 18.1, 19.3, 20.6, 21.8, 22.7, 23.6, 24.0};

// Ranges of specific loudness that choose the steepness of an upper slope, sone/Bark.
constexpr std::array<double, 18> kRNS = {21.5, 18.0, 15.1, 11.5, 9.0,  6.1,  4.4,   3.1, 2.13,
                                         1.36, 0.82, 0.42, 0.30, 0.22, 0.15, 0.10, 0.035, 0};

// Steepness of the upper slopes, sone/Bark per Bark: row J (range RNS(J)), column IG (group).
constexpr std::array<std::array<double, 8>, 18> kUSL = {{
    {13, 8.2, 6.3, 5.5, 5.5, 5.5, 5.5, 5.5},
    {9, 7.5, 6, 5.1, 4.5, 4.5, 4.5, 4.5},
    {7.8, 6.7, 5.6, 4.9, 4.4, 3.9, 3.9, 3.9},
    {6.2, 5.4, 4.6, 4, 3.5, 3.2, 3.2, 3.2},
    {4.5, 3.8, 3.6, 3.2, 2.9, 2.7, 2.7, 2.7},
    {3.7, 3, 2.8, 2.35, 2.2, 2.2, 2.2, 2.2},
    {2.9, 2.3, 2.1, 1.9, 1.8, 1.7, 1.7, 1.7},
    {2.4, 1.7, 1.5, 1.35, 1.3, 1.3, 1.3, 1.3},
    {1.95, 1.45, 1.3, 1.15, 1.1, 1.1, 1.1, 1.1},
    {1.5, 1.2, 0.94, 0.86, 0.82, 0.82, 0.82, 0.82},
    {0.72, 0.67, 0.64, 0.63, 0.62, 0.62, 0.62, 0.62},
    {0.59, 0.53, 0.51, 0.5, 0.42, 0.42, 0.42, 0.42},
    {0.4, 0.33, 0.26, 0.24, 0.22, 0.22, 0.22, 0.22},
    {0.27, 0.21, 0.2, 0.18, 0.17, 0.17, 0.17, 0.17},
    {0.16, 0.15, 0.14, 0.12, 0.11, 0.11, 0.11, 0.11},
    {0.12, 0.11, 0.1, 0.08, 0.08, 0.08, 0.08, 0.08},
    {0.09, 0.08, 0.07, 0.06, 0.06, 0.06, 0.06, 0.05},
    {0.06, 0.05, 0.03, 0.02, 0.02, 0.02, 0.02, 0.02},
}};

constexpr int kBands = 28;      // third-octave bands 25 Hz ... 12.5 kHz
constexpr int kPatternLen = 240; // specific loudness every 0.1 Bark up to 24 Bark

double DLL(int band, int range) { return kDLLByRange[range - 1][band - 1]; }
double USL(int row, int group) { return kUSL[row - 1][group - 1]; }

bool isDiffuse(const M<double>& MS)
{
    if (MS.isempty())
        return false;
    const double c = MS(1);
    return c == 'D' || c == 'd';
}

// Half up to 3 decimals up to 16 sone, 2 decimals above, as the standard prints loudness.
double roundLoudness(double N)
{
    if (N < 0)
        return 0;
    if (N <= 16)
        return std::floor(1000 * N + 0.5) / 1000;
    return std::floor(100 * N + 0.5) / 100;
}

}  // namespace

M<double> DIN45631(const M<double>& LT, const M<double>& MS, M<double>& NS, M<double>& err)
{
    MLIB_FUNCTION("Plot/FreqSmoothing/DIN45631");
    if (LT.numel() < kBands)
        mlib::error("DIN45631: " + std::to_string(kBands) + " third-octave band levels are needed, got " +
                    std::to_string(LT.numel()) + ".");
    const bool diffuse = isDiffuse(MS);

    // 1. Equal-loudness weighting of the 11 lowest bands (25 ... 250 Hz). A level exactly on a
    //    range limit belongs to the lower range.
    std::array<double, 12> TI{};   // 1-based
    for (int I = 1; I <= 11; ++I) {
        const double lt = LT(I);
        int J = 8;
        for (int r = 1; r <= 7; ++r) {
            if (lt <= kRAP[r - 1] - DLL(I, r)) {
                J = r;
                break;
            }
        }
        const double XP = lt + DLL(I, J);
        TI[I] = std::pow(10.0, 0.1 * XP);
    }

    // 2. Levels of the three lowest critical bands. A group without positive intensity (all
    //    bands -Inf, or a NaN among them) counts as 0 dB, which lies below every threshold.
    std::array<double, 4> GI{};
    for (int k = 1; k <= 6; ++k)
        GI[1] += TI[k];
    for (int k = 7; k <= 9; ++k)
        GI[2] += TI[k];
    for (int k = 10; k <= 11; ++k)
        GI[3] += TI[k];
    std::array<double, 4> LCB{};
    for (int k = 1; k <= 3; ++k)
        LCB[k] = GI[k] > 0 ? 10 * std::log10(GI[k]) : 0.0;

    // 3. Core loudness of the 20 critical bands; band 21 only carries slopes.
    std::array<double, 22> NM{};
    for (int I = 1; I <= 20; ++I) {
        double LE = I <= 3 ? LCB[I] : LT(I + 8);
        LE -= kAO[I - 1];
        NM[I] = 0;
        if (diffuse)
            LE += kDDF[I - 1];
        const double ltq = kLTQ[I - 1];
        if (LE > ltq) {
            // The threshold test uses the level before the adaptation, the formula after it.
            LE -= kDCB[I - 1];
            const double S = 0.25;
            const double MP1 = 0.0635 * std::pow(10.0, 0.025 * ltq);
            const double MP2 = std::pow(1 - S + S * std::pow(10.0, 0.1 * (LE - ltq)), 0.25) - 1;
            NM[I] = MP1 * MP2;
            if (NM[I] <= 0)
                NM[I] = 0;
        }
    }
    NM[21] = 0;

    // 4. Correction of the lowest critical band.
    double KORRY = 0.4 + 0.32 * std::pow(NM[1], 0.2);
    if (KORRY > 1)
        KORRY = 1;
    NM[1] *= KORRY;

    // 5. Upper slopes: a chain of segments (Z1, N1) -> (Z2, N2); N is its exact area, NS its
    //    samples every 0.1 Bark. The limits are raised by 0.0001 so that a sampling point on
    //    a limit belongs to the band below it.
    M<double> pattern(1, kPatternLen);
    double* ns = pattern.re();
    double N = 0;
    double Z1 = 0;
    double N1 = 0;
    int IZ = 1;
    double Z = 0.1;
    int J = 1;   // any row will do: the first segment never falls
    auto sample = [&](double value) {
        if (IZ <= kPatternLen)
            ns[IZ - 1] = value;
        ++IZ;
        Z += 0.1;
    };
    for (int I = 1; I <= 21; ++I) {
        const double zup = kZUP[I - 1] + 0.0001;
        const int IG = I - 1 > 8 ? 8 : I - 1;
        while (Z1 < zup) {
            double Z2;
            double N2;
            if (N1 > NM[I]) {
                // Falling towards the next range of specific loudness, or the core value.
                N2 = kRNS[J - 1];
                if (N2 < NM[I])
                    N2 = NM[I];
                const double usl = USL(J, IG);
                double DZ = (N1 - N2) / usl;
                Z2 = Z1 + DZ;
                if (Z2 > zup) {
                    Z2 = zup;
                    DZ = Z2 - Z1;
                    N2 = N1 - DZ * usl;
                }
                N += DZ * (N1 + N2) / 2;
                while (Z < Z2)
                    sample(N1 - (Z - Z1) * usl);
            } else {
                if (N1 < NM[I]) {
                    // Rising: the slope that follows starts in the range just below the core value.
                    int row = 18;
                    for (int r = 1; r <= 18; ++r) {
                        if (kRNS[r - 1] < NM[I]) {
                            row = r;
                            break;
                        }
                    }
                    J = row;
                }
                Z2 = zup;
                N2 = NM[I];
                N += N2 * (Z2 - Z1);
                while (Z < Z2)
                    sample(N2);
            }
            while (J < 18 && N2 <= kRNS[J - 1])
                ++J;
            Z1 = Z2;
            N1 = N2;
        }
    }

    M<double> total(roundLoudness(N));
    NS = std::move(pattern);
    err = M<double>(0.0);
    return total;
}

M<double> DIN45631(const M<double>& LT, const M<double>& MS, M<double>& NS)
{
    M<double> err;
    return DIN45631(LT, MS, NS, err);
}

M<double> DIN45631(const M<double>& LT, const M<double>& MS)
{
    M<double> NS;
    M<double> err;
    return DIN45631(LT, MS, NS, err);
}
