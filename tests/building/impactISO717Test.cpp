// Impact sound insulation rating (ISO 140 levels, ISO 717-2 rating and CI).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "building/Iso717Fixtures.h"
#include "building/impactISO717.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

const std::vector<double> kRef = {NaN, NaN, NaN, 62, 62, 62, 62, 62, 62, 61, 60,
                                  59,  58,  57,  54, 51, 48, 45, 42, NaN, NaN};

struct Impact {
    M<double> f_corr, f_ignore, Par, Parw, Dev, Refs, CI, f;

    Impact(const M<double>& L2, const M<double>& B2, const M<double>& T2, double V, double T0, double P)
    {
        M<double> ret = impactISO717(L2, B2, T2, V, T0, P, f_corr, f_ignore, Par, Parw, Dev, Refs, CI, f);
        EXPECT_TRUE(ret.isempty());
        EXPECT_EQ(errstack::depth(), 0);
    }
};

// L'nT of the given levels: no background correction, T2 = T0.
Impact standardised(const M<double>& L2) { return Impact(L2, M<double>(1, 21, -100.0), M<double>(1, 21, 0.5), 50, 0.5, 1); }

M<double> refPlus(double offset, double outside = 40)
{
    M<double> p(1, 21, outside);
    for (int k = 4; k <= 19; ++k)
        p(k) = kRef[k - 1] + offset;
    return p;
}

}  // namespace

// The rating of curves parallel to the reference and of a flat spectrum.
TEST(ImpactISO717, Rating)
{
    struct Case {
        const char* what;
        M<double> L2;
        double Parw;
        double dev;   // every Dev element, when the curve is parallel to the reference
    };
    const Case cases[] = {
        {"ref + 2: sum exactly 32, no shift", refPlus(2), 60, 2},
        {"ref: down to c = 2 (sum 32)", refPlus(0), 58, 2},
        {"ref + 10: sum 160, up to c = -8", refPlus(10), 68, 2},
        {"ref + 2.025: 32.4 unshifted is too much, up to c = -1", refPlus(2.025), 61, 1.025},
        {"ref + 0.025: 32.4 at c = 2, stepped back to c = 1", refPlus(0.025), 59, 1.025},
        {"ref + 10.025: 32.4 at c = -8 is too much, c = -9", refPlus(10.025), 69, 1.025},
    };
    for (const Case& c : cases) {
        Impact r = standardised(c.L2);
        EXPECT_EQ(r.Parw.scalar(), c.Parw) << c.what;
        ASSERT_EQ(r.Dev.rows(), 16) << c.what;
        ASSERT_EQ(r.Dev.cols(), 1) << c.what;
        for (int k = 1; k <= 16; ++k)
            EXPECT_NEAR(r.Dev(k), c.dev, 1e-9) << c.what << " Dev " << k;
        ASSERT_EQ(r.Refs.rows(), 1);
        ASSERT_EQ(r.Refs.cols(), 21);
        for (int k = 1; k <= 21; ++k) {
            if (std::isnan(kRef[k - 1]))
                EXPECT_TRUE(std::isnan(r.Refs(k))) << c.what << " Refs " << k;
            else
                EXPECT_EQ(r.Refs(k), kRef[k - 1] - (60 - c.Parw)) << c.what << " Refs " << k;
        }
    }
}

// 50 dB in every band: unfavourable sum 15 (2000-3150 Hz), down through 18, 22, 26, 30 to 35
// at c = 5, back to c = 4: 56 dB. CI: round(10 lg(15 x 10^5)) - 15 - 56 = -9 over 100-2500 Hz,
// round(10 lg(18 x 10^5)) - 15 - 56 = -8 over 50-2500 Hz.
TEST(ImpactISO717, FlatSpectrum)
{
    Impact r = standardised(M<double>(1, 21, 50.0));
    EXPECT_EQ(r.Parw.scalar(), 56);
    ASSERT_EQ(r.CI.rows(), 1);
    ASSERT_EQ(r.CI.cols(), 2);
    EXPECT_EQ(r.CI(1), -9);
    EXPECT_EQ(r.CI(2), -8);
    // Deviations keep their sign: 50 - (62 - 4) = -8 at 100 Hz, 50 - (42 - 4) = 12 at 3150 Hz.
    EXPECT_EQ(r.Dev(1), -8);
    EXPECT_EQ(r.Dev(16), 12);
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(r.f(k), kFreq[k - 1]);
}

// Measured curves, rated and CI computed by tools/building_reference.py from the definitions.
TEST(ImpactISO717, MeasuredCurves)
{
    struct Case {
        const char* what;
        std::vector<double> L;
        double Parw;
        double CI1, CI2;
    };
    const Case cases[] = {
        {"bare floor",
         {58.3, 61.0, 63.7, 64.2, 65.0, 64.1, 63.3, 62.9, 62.0, 61.5, 60.7,
          59.8, 58.9, 57.6, 55.9, 53.8, 51.2, 48.9, 45.3, 42.6, 40.1},
         60, -2, -1},
        {"soft covering",
         {72.5, 70.1, 68.0, 66.2, 64.9, 61.3, 58.4, 55.0, 52.7, 50.2, 48.8,
          47.1, 45.0, 43.6, 41.9, 40.0, 38.3, 36.2, 34.0, 31.8, 29.5},
         53, 2, 8},
        {"loud 3150 Hz band",
         {50, 52, 54, 55, 56, 57, 57, 58, 58, 59, 59, 60, 60, 61, 62, 63, 64, 66, 74, 58, 55},
         73, -15, -15},
    };
    for (const Case& c : cases) {
        Impact r = standardised(M<double>::fromRow(c.L));
        EXPECT_EQ(r.Parw.scalar(), c.Parw) << c.what;
        EXPECT_EQ(r.CI(1), c.CI1) << c.what;
        EXPECT_EQ(r.CI(2), c.CI2) << c.what;
        for (int k = 4; k <= 19; ++k)
            EXPECT_NEAR(r.Dev(k - 3), c.L[k - 1] - (kRef[k - 1] - (60 - c.Parw)), 1e-9) << c.what;
    }
}

// The worked example of ISO 717-2 (L'n over 100-3150 Hz): L'n,w = 79, CI = -11.
TEST(ImpactISO717, WorkedExampleOfTheStandard)
{
    const std::vector<double> L = {60, 60, 60, 62.1, 63.2, 63.5, 66.2, 68.5, 70.0, 71.7, 73.1,
                                   73.8, 73.5, 73.8, 73.3, 73.1, 73.0, 72.4, 71.2, 70, 70};
    Impact r = standardised(M<double>::fromRow(L));
    EXPECT_EQ(r.Parw.scalar(), 79);
    ASSERT_EQ(r.CI.numel(), 2);
    EXPECT_EQ(r.CI(1), -11);
}

// 2 dB above the reference everywhere and 2.3 dB at 1 kHz: 32.3 dB unshifted is too much, so the
// curve moves up one step (sum 16.3), 61 dB; CI moves with the rating.
TEST(ImpactISO717, SumJustAboveTheLimit)
{
    M<double> L = refPlus(2);
    L(14) += 0.3;
    Impact r = standardised(L);
    EXPECT_EQ(r.Parw.scalar(), 61);
    Impact atLimit = standardised(refPlus(2));
    EXPECT_EQ(atLimit.Parw.scalar(), 60);
    EXPECT_EQ(r.CI(1), atLimit.CI(1) - 1);
}

// Seeded random curves rated by tools/iso717_reference.py from the standard's definition.
TEST(ImpactISO717, AgreesWithTheDefinitionOnRandomCurves)
{
    const auto rows = readIso717Table("iso717_impact.txt");
    ASSERT_GE(rows.size(), 50u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<double>& row = rows[i];
        ASSERT_EQ(row.size(), 24u) << "line " << i + 1;
        Impact r = standardised(M<double>::fromRow(std::vector<double>(row.begin(), row.begin() + 21)));
        EXPECT_EQ(r.Parw.scalar(), row[21]) << "line " << i + 1;
        ASSERT_EQ(r.CI.numel(), 2);
        EXPECT_EQ(r.CI(1), row[22]) << "line " << i + 1;
        EXPECT_EQ(r.CI(2), row[23]) << "line " << i + 1;
    }
}

// L'n = L2 + 10 lg(A/10) with A = 0.16 V/T2; L'nT = L2 - 10 lg(T2/T0).
TEST(ImpactISO717, NormalisedAndStandardisedLevels)
{
    M<double> L2 = refPlus(2), T2(1, 21, 0.8);
    const double V = 125, T0 = 0.5;
    Impact n(L2, M<double>(1, 21, 0.0), T2, V, T0, 0);
    Impact s(L2, M<double>(1, 21, 0.0), T2, V, T0, 1);
    const double toLn = 10 * std::log10(0.16 * V / 0.8 / 10);   // +3.979 dB
    const double toLnT = -10 * std::log10(0.8 / T0);             // -2.041 dB
    for (int k = 1; k <= 21; ++k) {
        EXPECT_NEAR(n.Par(k), L2(k) + toLn, 1e-9) << k;
        EXPECT_NEAR(s.Par(k), L2(k) + toLnT, 1e-9) << k;
    }
    // ref + 5.979: sum 95.7, the curve moves up to c = -4 (31.7 rounds to 32): 64 dB.
    EXPECT_EQ(n.Parw.scalar(), 64);
    // ref - 0.041: sum 0, down to 47.3 at c = 3, back to c = 2 (31.3): 58 dB.
    EXPECT_EQ(s.Parw.scalar(), 58);
}

// 6 dB and 10 dB above the background are corrected, 5.9 dB cannot be, 10.1 dB need not be.
TEST(ImpactISO717, BackgroundNoiseCorrection)
{
    M<double> L2(1, 21, 60.0), B2(1, 21, 0.0);
    B2(1) = 54;      // 50 Hz: 6 dB
    B2(7) = 50;      // 200 Hz: 10 dB
    B2(10) = 54.1;   // 400 Hz: 5.9 dB
    B2(14) = 49.9;   // 1 kHz: 10.1 dB
    B2(21) = NaN;
    testing::internal::CaptureStdout();
    Impact r(L2, B2, M<double>(1, 21, 0.5), 50, 0.5, 1);
    const std::string shown = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r.f_corr.numel(), 2);
    EXPECT_EQ(r.f_corr(1), 50);
    EXPECT_EQ(r.f_corr(2), 200);
    ASSERT_EQ(r.f_ignore.numel(), 1);
    EXPECT_EQ(r.f_ignore(1), 400);
    EXPECT_NEAR(r.Par(1), 60 + 10 * std::log10(1 - std::pow(10.0, -0.6)), 1e-9);   // 58.74 dB
    EXPECT_NEAR(r.Par(7), 60 + 10 * std::log10(0.9), 1e-9);                         // 59.54 dB
    EXPECT_EQ(r.Par(10), 60);
    EXPECT_EQ(r.Par(14), 60);
    for (const char* line : {"Recieving room level corrected for background noise at 50 Hz.\n",
                             "Recieving room level corrected for background noise at 200 Hz.\n",
                             "Background noise level at 400 Hz too high. Not able to correct for it.\n",
                             "Calculated parameters not reliable due to high background noise levels.\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line;

    // Nothing corrected and nothing ignored: empty lists, not zeros.
    Impact clean = standardised(M<double>(1, 21, 60.0));
    EXPECT_TRUE(clean.f_corr.isempty());
    EXPECT_TRUE(clean.f_ignore.isempty());
}

// Par keeps the orientation of the levels; Dev is always a column and Refs a row.
TEST(ImpactISO717, Orientation)
{
    M<double> col = transpose(refPlus(0));
    Impact r(col, transpose(M<double>(1, 21, -100.0)), transpose(M<double>(1, 21, 0.5)), 50, 0.5, 1);
    EXPECT_EQ(r.Par.rows(), 21);
    EXPECT_EQ(r.Par.cols(), 1);
    EXPECT_EQ(r.Dev.rows(), 16);
    EXPECT_EQ(r.Dev.cols(), 1);
    EXPECT_EQ(r.Refs.rows(), 1);
    EXPECT_EQ(r.Refs.cols(), 21);
    EXPECT_EQ(r.Parw.scalar(), 58);
}

TEST(ImpactISO717, BadArguments)
{
    // Wrong band count: message and every output empty.
    testing::internal::CaptureStdout();
    Impact shortInput(M<double>(1, 20, 60.0), M<double>(1, 21, 0.0), M<double>(1, 21, 0.5), 50, 0.5, 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Data set is not in desired range (50-5000 Hz)!"),
              std::string::npos);
    for (const M<double>* m : {&shortInput.f_corr, &shortInput.f_ignore, &shortInput.Par, &shortInput.Parw,
                               &shortInput.Dev, &shortInput.Refs, &shortInput.CI, &shortInput.f})
        EXPECT_TRUE(m->isempty());

    // A quantity other than 0 and 1, or levels and times of different shapes: a runtime error
    // naming the function, no output set.
    M<double> f_corr(7.0), f_ignore, Par, Parw(7.0), Dev, Refs, CI, f;
    struct Case {
        const char* what;
        M<double> T2;
        double P;
    };
    const Case cases[] = {
        {"P = 2", M<double>(1, 21, 0.5), 2},
        {"P = NaN", M<double>(1, 21, 0.5), NaN},
        {"T2 a column", M<double>(21, 1, 0.5), 1},
    };
    for (const Case& c : cases) {
        try {
            impactISO717(refPlus(0), M<double>(1, 21, 0.0), c.T2, 50, 0.5, c.P, f_corr, f_ignore, Par, Parw, Dev,
                         Refs, CI, f);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const MatrixError& e) {
            EXPECT_EQ(e.function(), "Plot/Magnitude/impactISO717") << c.what;
        }
        EXPECT_EQ(f_corr.scalar(), 7) << c.what;
        EXPECT_EQ(Parw.scalar(), 7) << c.what;
        EXPECT_TRUE(Par.isempty()) << c.what;
        EXPECT_EQ(errstack::depth(), 0);
    }
}

// A NaN band never counts as unfavourable; a NaN among the summed bands makes its CI NaN.
TEST(ImpactISO717, NaNBand)
{
    M<double> L2 = refPlus(10.1);
    EXPECT_EQ(standardised(L2).Parw.scalar(), 69);   // 16 x 1.1 = 17.6 at c = -9, 33.6 at c = -8
    L2(8) = NaN;                                      // 250 Hz
    Impact r = standardised(L2);
    EXPECT_EQ(r.Parw.scalar(), 68);                   // 15 x 2.1 = 31.5 at c = -8
    EXPECT_TRUE(std::isnan(r.CI(1)));
    EXPECT_TRUE(std::isnan(r.CI(2)));
    EXPECT_TRUE(std::isnan(r.Dev(5)));
    M<double> low = refPlus(2);
    low(2) = NaN;                                     // 63 Hz: only CI over 50-2500 Hz
    Impact l = standardised(low);
    EXPECT_EQ(l.Parw.scalar(), 60);
    EXPECT_FALSE(std::isnan(l.CI(1)));
    EXPECT_TRUE(std::isnan(l.CI(2)));
}

// Levels with which the search can never end (used to loop forever): no finite level in the
// rating bands, or a band at +Inf. The levels are still returned; the rating, the deviations,
// the reference curve and CI are NaN.
TEST(ImpactISO717, LevelsWithoutRating)
{
    struct Case {
        const char* what;
        M<double> L2;
        double T2, V, T0, P;
    };
    const Case cases[] = {
        {"all NaN", M<double>(1, 21, NaN), 0.5, 50, 0.5, 1},
        {"T2 = 0 with L'n: +Inf", refPlus(0), 0, 50, 0.5, 0},
        {"V = 0 with L'n: -Inf", refPlus(0), 0.5, 0, 0.5, 0},
        {"T0 = 0 with L'nT: -Inf", refPlus(0), 0.5, 50, 0, 1},
        {"T2 = 0 with L'nT: +Inf", refPlus(0), 0, 50, 0.5, 1},
    };
    for (const Case& c : cases) {
        Impact r(c.L2, M<double>(1, 21, -100.0), M<double>(1, 21, c.T2), c.V, c.T0, c.P);
        EXPECT_TRUE(std::isnan(r.Parw.scalar())) << c.what;
        ASSERT_EQ(r.Dev.numel(), 16) << c.what;
        for (int k = 1; k <= 16; ++k)
            EXPECT_TRUE(std::isnan(r.Dev(k))) << c.what;
        ASSERT_EQ(r.Refs.numel(), 21) << c.what;
        for (int k = 1; k <= 21; ++k)
            EXPECT_TRUE(std::isnan(r.Refs(k))) << c.what;
        ASSERT_EQ(r.CI.numel(), 2) << c.what;
        EXPECT_TRUE(std::isnan(r.CI(1)) && std::isnan(r.CI(2))) << c.what;
        EXPECT_EQ(r.Par.numel(), 21) << c.what;
    }
}
