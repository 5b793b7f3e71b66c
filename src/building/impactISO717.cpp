#include "building/impactISO717.h"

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

// Reference values for impact sound (its 500 Hz value is the rating).
constexpr Bands kRef = {kNaN, kNaN, kNaN, 62, 62, 62, 62, 62, 62, 61, 60,
                        59,   58,   57,   54, 51, 48, 45, 42, kNaN, kNaN};

// Sum of unfavourable deviations (curve above ref - c) over the rating bands.
double unfavourableSum(const std::vector<double>& p, int c)
{
    double sum = 0;
    for (int j = kFirstRated; j <= kLastRated; ++j)
        if (p[j - 1] > kRef[j - 1] - c)
            sum = sum - kRef[j - 1] + c + p[j - 1];
    return sum;
}

// Level sum of bands first ... last, rounded to whole decibels.
double roundedLevelSum(const std::vector<double>& p, int first, int last)
{
    double s = 0;
    for (int i = first; i <= last; ++i)
        s = std::pow(10.0, p[i - 1] / 10) + s;
    return std::round(10 * std::log10(s));
}

}  // namespace

M<double> impactISO717(const M<double>& L2in, const M<double>& B2in, const M<double>& T2in, const M<double>& Vin,
                       const M<double>& T0in, const M<double>& Pin, M<double>& f_corr, M<double>& f_ignore,
                       M<double>& Par, M<double>& Parw, M<double>& Dev, M<double>& Refs, M<double>& CI,
                       M<double>& f)
{
    MLIB_FUNCTION("Plot/Magnitude/impactISO717");
    if (L2in.length() != kBands || B2in.length() != kBands || T2in.length() != kBands) {
        Show("Data set is not in desired range (50-5000 Hz)!");
        f_corr = M<double>();
        f_ignore = M<double>();
        Par = M<double>();
        Parw = M<double>();
        Dev = M<double>();
        Refs = M<double>();
        CI = M<double>();
        f = M<double>();
        return M<double>();
    }
    if (L2in.rows() != T2in.rows() || L2in.cols() != T2in.cols())
        mlib::error("impactISO717: the levels and the reverberation times must have the same shape.");
    const double V = Vin.scalar();
    const double T0 = T0in.scalar();
    const double P = Pin.scalar();
    if (P != 0 && P != 1)
        mlib::error("impactISO717: the quantity must be 0 (normalised level) or 1 (standardised level).");

    // Own copy of the levels, element by element; a matrix with more than 21 elements (21 x 2)
    // keeps its further elements as they are, as the element-wise formulas below treat them.
    M<double> L2 = L2in;
    const int n = L2.numel();

    // Background-noise correction of the 21 bands.
    std::vector<double> corrected;
    std::vector<double> ignored;
    CorrectForBackground(L2.re(), B2in.re(), corrected, ignored);
    if (!ignored.empty()) {
        Show(" ");
        Show("Calculated parameters not reliable due to high background noise levels.");
    }

    // The levels to rate: L'n = L2 + 10 lg(A/A0) with A = 0.16 V/T2, or L'nT = L2 - 10 lg(T2/T0).
    M<double> par = L2;
    double* pp = par.re();
    const double* t2 = T2in.re();
    for (int k = 0; k < n; ++k) {
        if (P == 0) {
            const double A = 0.16 * V / t2[k];
            pp[k] = pp[k] + 10 * std::log10(A / 10);
        } else {
            pp[k] = pp[k] - 10 * std::log10(t2[k] / T0);
        }
    }
    const std::vector<double> p(pp, pp + kBands);

    // Shift of the reference curve: for impact sound ref - c moves up (favourable) as c falls.
    const double c = ReferenceCurveShift([&p](int shift) { return unfavourableSum(p, shift); }, -1);
    const double pw = 60 - c;

    M<double> refs(1, kBands);
    for (int i = 1; i <= kBands; ++i)
        refs(i) = kRef[i - 1] - c;
    M<double> dev(kLastRated - kFirstRated + 1, 1);
    for (int i = kFirstRated; i <= kLastRated; ++i)
        dev(i - kFirstRated + 1) = p[i - 1] - (kRef[i - 1] - c);

    // CI = L_sum - 15 - rating, the level sums taken over 100-2500 Hz and 50-2500 Hz.
    M<double> ci(1, 2);
    ci(1) = (roundedLevelSum(p, 4, 18) - 15) - pw;
    ci(2) = (roundedLevelSum(p, 1, 18) - 15) - pw;

    f_corr = corrected.empty() ? M<double>() : M<double>::fromRow(std::move(corrected));
    f_ignore = ignored.empty() ? M<double>() : M<double>::fromRow(std::move(ignored));
    Par = std::move(par);
    Parw = M<double>(pw);
    Dev = std::move(dev);
    Refs = std::move(refs);
    CI = std::move(ci);
    f = M<double>::fromRow(std::vector<double>(kF.begin(), kF.end()));
    return M<double>();
}
