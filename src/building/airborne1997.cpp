#include "building/airborne1997.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "building/RatingBands.h"
#include "building/ReferenceCurveShift.h"
#include "mlib/MatrixError.h"
#include "mlib/Text.h"

using mlib::M;
using namespace ratingbands;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reference values for airborne sound (its 500 Hz value is the rating).
constexpr Bands kRef = {kNaN, kNaN, kNaN, 33, 36, 39, 42, 45, 48, 51, 52,
                        53,   54,   55,   56, 56, 56, 56, 56, kNaN, kNaN};
// Spectrum No. 1 (A-weighted pink noise) for C and C50-3150.
constexpr Bands kC503150Ref = {-40, -36, -33, -29, -26, -23, -21, -19, -17, -15, -13,
                               -12, -11, -10, -9,  -9,  -9,  -9,  -9,  kNaN, kNaN};
// The same kind of spectrum for C50-5000 and C100-5000.
constexpr Bands kC505kRef = {-41, -37, -34, -30, -27, -24, -22, -20, -18, -16, -14,
                             -13, -12, -11, -10, -10, -10, -10, -10, -10, -10};
// Spectrum No. 2 (A-weighted urban traffic noise) for every Ctr term.
constexpr Bands kCtrRef = {-25, -23, -21, -20, -20, -18, -16, -15, -14, -13, -12,
                           -11, -9,  -8,  -9,  -10, -11, -13, -15, -16, -18};

// Absorption area factor of Sabine's formula for c = 343 m/s: 24 ln 10 / 343.
const double kSabine = 24 * std::log(10.0) / 343;

Bands readBands(const M<double>& x)
{
    Bands b{};
    for (int k = 1; k <= kBands; ++k)
        b[k - 1] = x(k);
    return b;
}

M<double> row(const Bands& b) { return M<double>::fromRow(std::vector<double>(b.begin(), b.end())); }

// Sum of unfavourable deviations (curve below ref - c) over the rating bands.
double unfavourableSum(const Bands& p, int c)
{
    double sum = 0;
    for (int j = kFirstRated; j <= kLastRated; ++j)
        if (p[j - 1] < kRef[j - 1] - c)
            sum += kRef[j - 1] - c - p[j - 1];
    return sum;
}

double largestDeviation(const Bands& p, double c)
{
    double dev = 0;
    for (int j = kFirstRated; j <= kLastRated; ++j)
        if (p[j - 1] < kRef[j - 1] - c && kRef[j - 1] - c - p[j - 1] > dev)
            dev = kRef[j - 1] - c - p[j - 1];
    return dev;
}

// Energy sum of a spectrum against the curve over bands first ... last.
double energySum(const Bands& spectrum, const Bands& p, int first, int last)
{
    double x = 0;
    for (int j = first; j <= last; ++j)
        x += std::pow(10.0, (spectrum[j - 1] - p[j - 1]) / 10);
    return x;
}

double adaptationTerm(const Bands& spectrum, const Bands& p, int first, int last, double rating)
{
    return std::round(-10 * std::log10(energySum(spectrum, p, first, last)) - rating);
}

}  // namespace

M<double> airborne1997(const M<double>& L1in, const M<double>& L2in, const M<double>& B2in, const M<double>& T2in,
                       const M<double>& Sin, const M<double>& Vin, const M<double>& T0in, const M<double>& Ppin,
                       M<double>& f_corr, M<double>& f_ignore, M<double>& f, M<double>& Ldiff, M<double>& f_ref,
                       M<double>& Lref, M<double>& Rw, M<double>& dRmax, M<double>& Dw, M<double>& Dnw,
                       M<double>& DnTw, M<double>& CRw, M<double>& CDnTw)
{
    MLIB_FUNCTION("Plot/Magnitude/airborne1997");
    if (L1in.numel() != kBands || L2in.numel() != kBands || B2in.numel() != kBands || T2in.numel() != kBands) {
        Show("Data set is not in desired range (50-5000 Hz)!");
        f_corr = M<double>();
        f_ignore = M<double>();
        f = M<double>();
        Ldiff = M<double>();
        f_ref = M<double>();
        Lref = M<double>();
        Rw = M<double>(kNaN);
        dRmax = M<double>(kNaN);
        Dw = M<double>(kNaN);
        Dnw = M<double>(kNaN);
        DnTw = M<double>(kNaN);
        CRw = M<double>(kNaN);
        CDnTw = M<double>(kNaN);
        return M<double>();
    }
    const Bands L1 = readBands(L1in);
    Bands L2 = readBands(L2in);
    const Bands B2 = readBands(B2in);
    const Bands T2 = readBands(T2in);
    const double S = Sin.scalar();
    const double V = Vin.scalar();
    const double T0 = T0in.scalar();
    const double Pp = Ppin.scalar();

    // Background-noise correction of the 21 bands.
    std::vector<double> corrected;
    std::vector<double> ignored;
    CorrectForBackground(L2.data(), B2.data(), corrected, ignored);
    if (!ignored.empty()) {
        Show(" ");
        Show("Calculated R'w not reliable due to high background noise levels.");
    }

    // The four band curves of ISO 140-4.
    Bands R{}, D{}, Dn{}, DnT{};
    const double A0 = 10;
    for (int k = 0; k < kBands; ++k) {
        const double A = kSabine * V / T2[k];
        D[k] = L1[k] - L2[k];
        R[k] = D[k] + 10 * std::log10(S / A);
        Dn[k] = D[k] - 10 * std::log10(A / A0);
        DnT[k] = D[k] + 10 * std::log10(T2[k] / T0);
    }

    // Ratings. c is the shift of the reference curve (ref - c), NaN when there is no rating.
    auto shiftOf = [](const Bands& p) {
        return ReferenceCurveShift([&p](int c) { return unfavourableSum(p, c); }, +1);
    };
    const double cRw = shiftOf(R);
    const double cDw = shiftOf(D);
    const double cDnw = shiftOf(Dn);
    const double cDnTw = shiftOf(DnT);
    const double rw = 52 - cRw;
    const double dnTw = 52 - cDnTw;

    const double drmax = std::isnan(cRw) ? kNaN : std::round(largestDeviation(R, cRw));

    M<double> cr(1, 8);
    cr(1) = adaptationTerm(kC503150Ref, R, 4, 19, rw);    // C (Cref is spectrum No. 1)
    cr(2) = adaptationTerm(kCtrRef, R, 4, 19, rw);        // Ctr
    cr(3) = adaptationTerm(kC503150Ref, R, 1, 19, rw);    // C50-3150
    cr(4) = adaptationTerm(kC505kRef, R, 1, 21, rw);      // C50-5000
    cr(5) = adaptationTerm(kC505kRef, R, 4, 21, rw);      // C100-5000
    cr(6) = adaptationTerm(kCtrRef, R, 1, 19, rw);        // Ctr,50-3150
    cr(7) = adaptationTerm(kCtrRef, R, 1, 21, rw);        // Ctr,50-5000
    cr(8) = adaptationTerm(kCtrRef, R, 4, 21, rw);        // Ctr,100-5000
    M<double> cd(1, 2);
    cd(1) = adaptationTerm(kC503150Ref, DnT, 4, 19, dnTw);
    cd(2) = adaptationTerm(kCtrRef, DnT, 4, 19, dnTw);

    // Curves of the chosen quantity. The rating bands are those where the reference curve is
    // defined, so a quantity without a rating still gives 16 (NaN) reference points.
    const Bands* curve = nullptr;
    double shift = 0;
    if (Pp == 0) {
        curve = &R;
        shift = cRw;
    } else if (Pp == 1) {
        curve = &D;
        shift = cDw;
    } else if (Pp == 2) {
        curve = &Dn;
        shift = cDnw;
    } else if (Pp == 3) {
        curve = &DnT;
        shift = cDnTw;
    }
    M<double> ldiff, fref, lref;
    if (curve) {
        ldiff = row(*curve);
        std::vector<double> fr, lr;
        for (int k = 0; k < kBands; ++k) {
            if (!std::isnan(kRef[k])) {
                fr.push_back(kF[k]);
                lr.push_back(kRef[k] - shift);
            }
        }
        fref = M<double>::fromRow(std::move(fr));
        lref = M<double>::fromRow(std::move(lr));
    }

    // Outputs last: a caller may pass an input as an output.
    f_corr = corrected.empty() ? M<double>() : M<double>::fromRow(std::move(corrected));
    f_ignore = ignored.empty() ? M<double>() : M<double>::fromRow(std::move(ignored));
    f = row(kF);
    Ldiff = std::move(ldiff);
    f_ref = std::move(fref);
    Lref = std::move(lref);
    Rw = M<double>(rw);
    dRmax = M<double>(drmax);
    Dw = M<double>(52 - cDw);
    Dnw = M<double>(52 - cDnw);
    DnTw = M<double>(dnTw);
    CRw = std::move(cr);
    CDnTw = std::move(cd);
    return M<double>();
}
