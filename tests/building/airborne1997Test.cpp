// Airborne sound insulation rating (ISO 140-4 band curves, ISO 717-1 rating and terms).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "building/Iso717Fixtures.h"
#include "building/airborne1997.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

const std::vector<double> kRef = {NaN, NaN, NaN, 33, 36, 39, 42, 45, 48, 51, 52,
                                  53,  54,  55,  56, 56, 56, 56, 56, NaN, NaN};
const double kSabine = 24 * std::log(10.0) / 343;

struct Airborne {
    M<double> f_corr, f_ignore, f, Ldiff, f_ref, Lref, Rw, dRmax, Dw, Dnw, DnTw, CRw, CDnTw;

    Airborne(const M<double>& L1, const M<double>& L2, const M<double>& B2, const M<double>& T2, double S,
             double V, double T0, double Pp)
    {
        M<double> ret = airborne1997(L1, L2, B2, T2, S, V, T0, Pp, f_corr, f_ignore, f, Ldiff, f_ref, Lref, Rw,
                                     dRmax, Dw, Dnw, DnTw, CRw, CDnTw);
        EXPECT_TRUE(ret.isempty());
        EXPECT_EQ(errstack::depth(), 0);
    }
};

// Inputs that make R' equal the given curve: no background correction (B2 far below L2) and
// T2 chosen so that the absorption area equals S.
Airborne withR(const std::vector<double>& R, double Pp = 0)
{
    const double S = 10, V = 50;
    const double T2 = kSabine * V / S;
    M<double> L2(1, 21, 60.0);
    M<double> L1 = M<double>::fromRow(R) + L2;
    return Airborne(L1, L2, M<double>(1, 21, 0.0), M<double>(1, 21, T2), S, V, 1.0, Pp);
}

// A curve equal to the reference in the rating bands plus an offset (40 dB elsewhere).
std::vector<double> refPlus(double offset)
{
    std::vector<double> p(21, 40.0);
    for (int k = 3; k < 19; ++k)
        p[k] = kRef[k] + offset;
    return p;
}

void expectRow(const M<double>& m, const std::vector<double>& v, double tol, const char* what)
{
    ASSERT_EQ(m.rows(), 1) << what;
    ASSERT_EQ(m.cols(), static_cast<int>(v.size())) << what;
    for (int k = 1; k <= m.cols(); ++k) {
        if (std::isnan(v[k - 1]))
            EXPECT_TRUE(std::isnan(m(k))) << what << " element " << k;
        else
            EXPECT_NEAR(m(k), v[k - 1], tol) << what << " element " << k;
    }
}

}  // namespace

// Measured R' curves with their ratings and all eight adaptation terms (C, Ctr, C50-3150,
// C50-5000, C100-5000, Ctr,50-3150, Ctr,50-5000, Ctr,100-5000). The first is the worked example
// (R'w = 52, C = -1, Ctr = -5); the terms from tools/building_reference.py.
TEST(Airborne1997, MeasuredCurves)
{
    struct Case {
        const char* what;
        std::vector<double> R;
        double Rw;
        double dRmax;
        std::vector<double> terms;
    };
    const Case cases[] = {
        // Sum 24.6 unshifted (35.1 one step up is too much); largest deviation 51 - 46.2 at 400 Hz.
        {"worked example",
         {28.1, 30.4, 32.7, 35.2, 36.9, 38.0, 39.8, 41.3, 43.9, 46.2, 48.0,
          50.4, 52.7, 54.9, 56.6, 57.9, 58.3, 57.1, 55.2, 57.8, 60.3},
         52, 5, {-1, -5, -2, -1, 0, -7, -7, -5}},
        // Sum 31.5 at c = 5; largest deviation 51 - 40.2 at 2500 Hz.
        {"coincidence dip, weak at 4-5 kHz",
         {18.4, 22.9, 27.5, 31.0, 33.8, 36.1, 39.4, 41.8, 44.0, 46.9, 48.8,
          50.1, 51.6, 52.2, 50.3, 46.8, 43.5, 40.2, 42.7, 33.0, 30.0},
         47, 11, {-3, -3, -3, -10, -10, -8, -9, -5}},
    };
    for (const Case& c : cases) {
        Airborne a = withR(c.R);
        EXPECT_EQ(a.Rw.scalar(), c.Rw) << c.what;
        EXPECT_EQ(a.dRmax.scalar(), c.dRmax) << c.what;
        expectRow(a.CRw, c.terms, 0, c.what);
        expectRow(a.Ldiff, c.R, 1e-9, c.what);
        expectRow(a.f, kFreq, 0, "f");
        std::vector<double> shifted(kRef.begin() + 3, kRef.begin() + 19);
        for (double& v : shifted)
            v -= 52 - c.Rw;
        expectRow(a.f_ref, std::vector<double>(kFreq.begin() + 3, kFreq.begin() + 19), 0, "f_ref");
        expectRow(a.Lref, shifted, 0, c.what);
        EXPECT_TRUE(a.f_corr.isempty());
        EXPECT_TRUE(a.f_ignore.isempty());
    }
}

// The shift search: the sum of unfavourable deviations is as large as possible but not more than
// 32.0 dB, from whichever side the search starts.
TEST(Airborne1997, ShiftSearch)
{
    struct Case {
        double offset;   // curve = ref + offset in the rating bands
        double Rw;
        double dRmax;
    };
    const Case cases[] = {
        {0, 54, 2},        // sum 0 -> up to c = -2 where it is exactly 32
        {-10, 44, 2},      // sum 160 -> down to c = 8 (sum 32)
        {-0.025, 53, 1},   // up to c = -2 with 32.4, stepped back to c = -1
        {-2.025, 51, 1},   // 32.4 unshifted is too much: down to c = 1 (16.4)
        {-10.3, 43, 1},    // down: 36.8 at c = 8 rounds to 37, 20.8 at c = 9
        {+0.3, 54, 2},     // up: 43.2 at c = -3, back to c = -2 (sum 27.2)
    };
    for (const Case& c : cases) {
        Airborne a = withR(refPlus(c.offset));
        EXPECT_EQ(a.Rw.scalar(), c.Rw) << c.offset;
        EXPECT_EQ(a.dRmax.scalar(), c.dRmax) << c.offset;
        std::vector<double> shifted(kRef.begin() + 3, kRef.begin() + 19);
        for (double& v : shifted)
            v -= 52 - c.Rw;
        expectRow(a.Lref, shifted, 0, "Lref");
    }
}

// The worked example of ISO 717-1 (R over 100-3150 Hz): Rw = 30, C = -2, Ctr = -3.
TEST(Airborne1997, WorkedExampleOfTheStandard)
{
    const std::vector<double> R = {20, 20, 20, 20.4, 16.3, 17.7, 22.6, 22.4, 22.7, 24.8, 26.6,
                                   28.0, 30.5, 31.8, 32.5, 33.4, 33.0, 31.0, 25.5, 25, 25};
    Airborne a = withR(R);
    EXPECT_EQ(a.Rw.scalar(), 30);
    ASSERT_EQ(a.CRw.numel(), 8);
    EXPECT_EQ(a.CRw(1), -2);
    EXPECT_EQ(a.CRw(2), -3);
}

// A curve whose sum at the favourable position is 32.3 dB (ref - 2 everywhere, 2.3 below at
// 1 kHz) is one step too high: at c = 1 the sum is 16.3, so 51 dB (a rounded sum would keep 52).
TEST(Airborne1997, SumJustAboveTheLimit)
{
    std::vector<double> R = refPlus(-2);
    R[13] -= 0.3;
    Airborne a = withR(R);
    EXPECT_EQ(a.Rw.scalar(), 51);
    EXPECT_EQ(a.dRmax.scalar(), 1);
    // The terms follow the rating: C = round(X - Rw) moves with it.
    Airborne b = withR(refPlus(-2));
    EXPECT_EQ(b.Rw.scalar(), 52);
    EXPECT_EQ(a.CRw(1), b.CRw(1) + 1);
}

// Seeded random curves rated by tools/iso717_reference.py from the standard's definition: the
// rating and all eight terms agree.
TEST(Airborne1997, AgreesWithTheDefinitionOnRandomCurves)
{
    const auto rows = readIso717Table("iso717_airborne.txt");
    ASSERT_GE(rows.size(), 50u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double>& row = rows[i];
        ASSERT_EQ(row.size(), 30u) << "line " << i + 1;
        Airborne a = withR(std::vector<double>(row.begin(), row.begin() + 21));
        EXPECT_EQ(a.Rw.scalar(), row[21]) << "line " << i + 1;
        expectRow(a.CRw, std::vector<double>(row.begin() + 22, row.end()), 0, "CRw");
    }
}

// The four quantities of ISO 140-4 from one set of inputs, and the curve chosen by Pp.
// With A = 100 m^2, S = 10 m^2 and T2/T0 = 10: R' = D - 10, Dn = D - 10, DnT = D + 10.
TEST(Airborne1997, FourQuantities)
{
    const double T2 = 1.0, V = 100 * T2 / kSabine, S = 10, T0 = 0.1;
    const std::vector<double> D = refPlus(0.3);
    M<double> L2(1, 21, 30.0);
    M<double> L1 = M<double>::fromRow(D) + L2;
    std::vector<double> R = D, Dn = D, DnT = D;
    for (int k = 0; k < 21; ++k) {
        R[k] = D[k] + 10 * std::log10(S / 100);
        Dn[k] = D[k] - 10 * std::log10(100.0 / 10);
        DnT[k] = D[k] + 10 * std::log10(T2 / T0);
    }
    const std::vector<double>* curves[] = {&R, &D, &Dn, &DnT};
    const double ratings[] = {44, 54, 44, 64};
    for (int Pp = 0; Pp <= 3; ++Pp) {
        Airborne a(L1, L2, M<double>(1, 21, 0.0), M<double>(1, 21, T2), S, V, T0, Pp);
        EXPECT_EQ(a.Rw.scalar(), 44) << Pp;
        EXPECT_EQ(a.Dw.scalar(), 54) << Pp;
        EXPECT_EQ(a.Dnw.scalar(), 44) << Pp;
        EXPECT_EQ(a.DnTw.scalar(), 64) << Pp;
        expectRow(a.Ldiff, *curves[Pp], 1e-9, "Ldiff");
        std::vector<double> shifted(kRef.begin() + 3, kRef.begin() + 19);
        for (double& v : shifted)
            v -= 52 - ratings[Pp];
        expectRow(a.Lref, shifted, 0, "Lref");
        EXPECT_EQ(a.f_ref.numel(), 16);
        EXPECT_EQ(a.CRw.numel(), 8);
        EXPECT_EQ(a.CDnTw.numel(), 2);
    }
    // Another Pp: all ratings, no curves.
    Airborne none(L1, L2, M<double>(1, 21, 0.0), M<double>(1, 21, T2), S, V, T0, 4);
    EXPECT_EQ(none.DnTw.scalar(), 64);
    EXPECT_TRUE(none.Ldiff.isempty());
    EXPECT_TRUE(none.Lref.isempty());
    EXPECT_TRUE(none.f_ref.isempty());
    expectRow(none.f, kFreq, 0, "f");
}

// 6 dB and 10 dB above the background are corrected, 5.99 dB cannot be, 10.01 dB need not be.
TEST(Airborne1997, BackgroundNoiseCorrection)
{
    M<double> L1(1, 21, 100.0), L2(1, 21, 50.0), B2(1, 21, 0.0), T2(1, 21, 1.0);
    B2(2) = 44;      // 63 Hz: 6 dB
    B2(5) = 40;      // 125 Hz: 10 dB
    B2(9) = 44.01;   // 315 Hz: 5.99 dB
    B2(12) = 39.99;  // 630 Hz: 10.01 dB
    B2(20) = 50;     // 4 kHz: 0 dB
    B2(21) = NaN;    // 5 kHz: not a number
    testing::internal::CaptureStdout();
    Airborne a(L1, L2, B2, T2, 10, 50, 0.5, 1);
    const std::string shown = testing::internal::GetCapturedStdout();
    for (const char* line : {"Recieving room level corrected for background noise at 63 Hz.\n",
                             "Recieving room level corrected for background noise at 125 Hz.\n",
                             "Background noise level at 315 Hz too high. Not able to correct for it.\n",
                             "Background noise level at 4000 Hz too high. Not able to correct for it.\n",
                             "Calculated R'w not reliable due to high background noise levels.\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_EQ(shown.find("630 Hz"), std::string::npos);
    expectRow(a.f_corr, {63, 125}, 0, "f_corr");
    expectRow(a.f_ignore, {315, 4000}, 0, "f_ignore");
    std::vector<double> D(21, 50.0);
    D[1] = 100 - 10 * std::log10(std::pow(10.0, 5.0) - std::pow(10.0, 4.4));   // 51.2563 dB
    D[4] = 100 - (50 + 10 * std::log10(0.9));                                  // 50.4576 dB
    expectRow(a.Ldiff, D, 1e-9, "D");
}

TEST(Airborne1997, WrongBandCount)
{
    Airborne a(M<double>(1, 20, 60.0), M<double>(1, 21, 40.0), M<double>(1, 21, 0.0), M<double>(1, 21, 1.0), 10,
               50, 0.5, 0);
    for (const M<double>* r : {&a.Rw, &a.dRmax, &a.Dw, &a.Dnw, &a.DnTw, &a.CRw, &a.CDnTw}) {
        ASSERT_EQ(r->numel(), 1);
        EXPECT_TRUE(std::isnan((*r)(1)));
    }
    for (const M<double>* e : {&a.f_corr, &a.f_ignore, &a.f, &a.Ldiff, &a.f_ref, &a.Lref})
        EXPECT_TRUE(e->isempty());
}

// The terms of DnT,w: with T2 = T0, DnT equals D; the measured curve of MeasuredCurve gives
// the same rating and C, Ctr.
TEST(Airborne1997, TermsOfStandardisedLevelDifference)
{
    const std::vector<double> D = {28.1, 30.4, 32.7, 35.2, 36.9, 38.0, 39.8, 41.3, 43.9, 46.2, 48.0,
                                   50.4, 52.7, 54.9, 56.6, 57.9, 58.3, 57.1, 55.2, 57.8, 60.3};
    M<double> L2(1, 21, 40.0);
    Airborne a(M<double>::fromRow(D) + L2, L2, M<double>(1, 21, 0.0), M<double>(1, 21, 0.5), 10, 50, 0.5, 3);
    EXPECT_EQ(a.Dw.scalar(), 52);
    EXPECT_EQ(a.DnTw.scalar(), 52);
    expectRow(a.CDnTw, {-1, -5}, 0, "CDnTw");
    expectRow(a.Ldiff, D, 1e-9, "DnT");
}

// A NaN band takes part in no rating sum; a term whose range holds it is NaN.
TEST(Airborne1997, NaNBand)
{
    // 50 Hz: outside the rating; only the terms from 50 Hz are NaN.
    std::vector<double> R = refPlus(-10);
    R[0] = NaN;
    Airborne low = withR(R);
    EXPECT_EQ(low.Rw.scalar(), 44);
    for (int k : {1, 2, 5, 8})
        EXPECT_FALSE(std::isnan(low.CRw(k))) << k;
    for (int k : {3, 4, 6, 7})
        EXPECT_TRUE(std::isnan(low.CRw(k))) << k;

    // 250 Hz: 16 bands 10.1 dB below the reference rate 43 dB (33.6 at c = 8 rounds above 32);
    // without the 250 Hz band the 15 others make 31.5 at c = 8, so 44 dB. Every term holds it.
    R = refPlus(-10.1);
    EXPECT_EQ(withR(R).Rw.scalar(), 43);
    R[7] = NaN;
    Airborne rated = withR(R);
    EXPECT_EQ(rated.Rw.scalar(), 44);
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(std::isnan(rated.CRw(k))) << k;
}

// Inputs with which a quantity can never reach a sum of 32 (no band that can become
// unfavourable) or never get below it (a band at -Inf): the search used to run forever. Such a
// quantity has no rating: NaN rating, NaN reference curve, NaN terms; the others are rated.
TEST(Airborne1997, QuantityWithoutRating)
{
    struct Case {
        const char* what;
        double S, V, T0, T2;
        bool nanL1;
        bool Rw, Dw, Dnw, DnTw;   // which ratings are NaN
    };
    const Case cases[] = {
        {"S = 0: R' at -Inf", 0, 50, 0.5, 1, false, true, false, false, false},
        {"V = 0: R' and Dn at +Inf", 10, 0, 0.5, 1, false, true, false, true, false},
        {"T0 = 0: DnT at +Inf", 10, 50, 0, 1, false, false, false, false, true},
        {"T2 = 0: R', Dn and DnT at -Inf", 10, 50, 0.5, 0, false, true, false, true, true},
        {"all-NaN sending level", 10, 50, 0.5, 1, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        M<double> L1 = c.nanL1 ? M<double>(1, 21, NaN) : M<double>::fromRow(refPlus(25));
        M<double> L2(1, 21, 20.0);
        Airborne a(L1, L2, M<double>(1, 21, 0.0), M<double>(1, 21, c.T2), c.S, c.V, c.T0, 0);
        EXPECT_EQ(std::isnan(a.Rw.scalar()), c.Rw) << c.what;
        EXPECT_EQ(std::isnan(a.Dw.scalar()), c.Dw) << c.what;
        EXPECT_EQ(std::isnan(a.Dnw.scalar()), c.Dnw) << c.what;
        EXPECT_EQ(std::isnan(a.DnTw.scalar()), c.DnTw) << c.what;
        EXPECT_EQ(std::isnan(a.dRmax.scalar()), c.Rw) << c.what;
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(std::isnan(a.CRw(k)), c.Rw) << c.what << " CRw " << k;
        for (int k = 1; k <= 2; ++k)
            EXPECT_EQ(std::isnan(a.CDnTw(k)), c.DnTw) << c.what << " CDnTw " << k;
        // The curve still plots: 16 reference points, NaN when there is no rating.
        ASSERT_EQ(a.f_ref.numel(), 16) << c.what;
        ASSERT_EQ(a.Lref.numel(), 16) << c.what;
        for (int k = 1; k <= 16; ++k)
            EXPECT_EQ(std::isnan(a.Lref(k)), c.Rw) << c.what;
        // A rated quantity keeps its value: D = ref + 5 dB rates 59 dB (sum exactly 32 at c = -7).
        if (!c.Dw) {
            EXPECT_EQ(a.Dw.scalar(), 59) << c.what;
        }
    }
}
