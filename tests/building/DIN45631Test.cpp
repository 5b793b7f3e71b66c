// Loudness per DIN 45631. Reference values: the standard procedure's published behaviour for
// single bands and flat spectra, and tools/building_reference.py (a separate implementation of
// the procedure, and the levels a 1 kHz tone gives in a third-octave filter bank).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "building/DIN45631.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

M<double> silence() { return M<double>(1, 28, -Inf); }

M<double> levels(const std::vector<double>& v) { return M<double>::fromRow(v); }

double loudness(const M<double>& LT, const char* field, M<double>* ns = nullptr)
{
    M<double> NS, err;
    M<double> N = DIN45631(LT, TM(field), NS, err);
    EXPECT_EQ(err.scalar(), 0.0);
    EXPECT_EQ(NS.rows(), 1);
    EXPECT_EQ(NS.cols(), 240);
    if (ns)
        *ns = NS;
    return N.scalar();
}

}  // namespace

TEST(DIN45631, SilenceIsZeroSone)
{
    for (const char* field : {"f", "d"}) {
        M<double> NS;
        EXPECT_EQ(loudness(silence(), field, &NS), 0.0) << field;
        for (int k = 1; k <= 240; ++k)
            ASSERT_EQ(NS(k), 0.0) << field << " element " << k;
    }
}

// Single bands and flat spectra, each with the rounding of its size (3 decimals up to 16 sone).
TEST(DIN45631, KnownSpectra)
{
    struct Case {
        const char* what;
        int band;       // 0: every band at the level
        double level;
        const char* field;
        double N;
    };
    const Case cases[] = {
        {"1 kHz band at 40 dB, free", 17, 40, "f", 0.927},
        {"1 kHz band at 40 dB, diffuse", 17, 40, "d", 1.16},
        {"all bands 60 dB, free", 0, 60, "f", 31.94},
        {"all bands 60 dB, diffuse", 0, 60, "d", 33.87},
        // 25 Hz: a level on a range limit belongs to the lower range (45 - (-32) = 77 dB).
        {"25 Hz on the range-1 limit", 1, 77, "f", 0.289},
        {"25 Hz just above it", 1, 77.0001, "f", 0.452},
        {"25 Hz on the range-7 limit", 1, 118, "f", 42.18},
        {"25 Hz in range 8", 1, 120, "f", 60.51},
        {"250 Hz above its range-7 limit", 11, 105, "f", 79.91},
    };
    for (const Case& c : cases) {
        M<double> LT = c.band == 0 ? M<double>(1, 28, c.level) : silence();
        if (c.band != 0)
            LT(c.band) = c.level;
        EXPECT_DOUBLE_EQ(loudness(LT, c.field), c.N) << c.what;
    }
}

TEST(DIN45631, PatternOfOneBand)
{
    M<double> LT = silence();
    LT(17) = 40;
    struct Case {
        const char* field;
        double core;     // sone/Bark from 8.0 to 9.2 Bark
        int lastNonZero;
    };
    for (const Case& c : {Case{"f", 0.336485782908, 141}, Case{"d", 0.414088756866, 145}}) {
        M<double> NS;
        loudness(LT, c.field, &NS);
        for (int k = 1; k <= 79; ++k)
            EXPECT_EQ(NS(k), 0.0) << c.field << " " << k;
        for (int k = 80; k <= 92; ++k)
            EXPECT_NEAR(NS(k), c.core, 1e-11) << c.field << " " << k;
        for (int k = 93; k <= c.lastNonZero; ++k) {
            EXPECT_LT(NS(k), NS(k - 1)) << c.field << " " << k;
            EXPECT_GT(NS(k), 0.0) << c.field << " " << k;
        }
        for (int k = c.lastNonZero + 1; k <= 240; ++k)
            EXPECT_EQ(NS(k), 0.0) << c.field << " " << k;
    }
}

// Spectra with slopes through many ranges, compared with the separate implementation
// (tools/building_reference.py): total loudness and every tenth pattern sample.
TEST(DIN45631, MatchesReferenceImplementation)
{
    struct Case {
        const char* what;
        std::vector<double> LT;
        const char* field;
        double N;
        std::vector<double> ns;   // NS(10), NS(20), ... NS(240)
    };
    const std::vector<double> noise = {64.5, 70.2, 66.4, 73.3, 66.3, 61,   61.7, 66.3, 65.9, 63.8,
                                       60.7, 59.3, 66.1, 61.8, 62.4, 60.7, 54.8, 54,   59.9, 54.4,
                                       55.3, 56.1, 53.4, 55.4, 45,   52.8, 45.3, 43.4};
    const std::vector<double> hum = {74.3, 77.8, 82.7, 83.3, 85, 80.9, 81.6, 76.3, 74.8, 73.1,
                                     71,   68.1, 64.6, 59.7, 58.4, 58.5, 55, 53,   51.4, 50,
                                     44.5, 42,   39.6, 37.2, 35.9, 34.6, 32.5, 26.3};
    const Case cases[] = {
        {"flat 60 dB", std::vector<double>(28, 60.0), "f", 31.94,
         {1.53069352616, 1.55354351824, 1.38618627474, 1.36635901829, 1.33021127116, 1.29494266468,
          1.25284227028, 1.22697586613, 1.22697586613, 1.21206702109, 1.24205735186, 1.24205735186,
          1.32818197661, 1.47248816041, 1.47248816041, 1.69162144794, 1.73278219361, 1.73278219361,
          1.59277217635, 1.40281888832, 1.15411886473, 1.03018086473, 0.808737435142, 0.489005114946}},
        {"noise", noise, "f", 28.61,
         {2.20122899834, 1.94906813656, 1.5892599353, 1.98114074202, 1.48922274202, 1.49933676336,
          1.30764332632, 1.24570532632, 0.890051204455, 0.836042452326, 1.23449490451, 1.23449490451,
          0.941390188995, 1.10555781275, 1.10555781275, 1.33628529692, 1.16121728317, 1.16121728317,
          1.20467672043, 0.786629455774, 0.736920526857, 0.652962526857, 0.322027990258, 0.172778701011}},
        {"noise", noise, "d", 29.99,
         {2.20122899834, 1.94906813656, 1.64485301607, 2.12962522794, 1.63770722794, 1.72357407583,
          1.55032696558, 1.46840896558, 1.0720500753, 0.947260453858, 1.23449490451, 1.23449490451,
          0.86265819436, 0.977124082706, 0.977124082706, 1.19002313842, 1.09203887244, 1.09203887244,
          1.24205735186, 0.811951819002, 0.947260453858, 0.823322453858, 0.410702744764, 0.217116078264}},
        {"hum", hum, "f", 29.06,
         {4.70212701039, 4.28348126855, 3.02894939119, 1.88615963167, 1.32784746552, 1.17355243807,
          1.14259018174, 1.08065218174, 0.901231104145, 0.785055213838, 0.727621699186, 0.727621699186,
          0.713872691582, 0.629914691583, 0.558801394535, 0.551542061753, 0.483367962709, 0.483367962709,
          0.373610091909, 0.293848399164, 0.225865399164, 0.187747145509, 0.11977231721, 0.0623576982564}},
        {"hum", hum, "d", 30.24,
         {4.70212701039, 4.28348126855, 3.11860158834, 1.95134911639, 1.453676805, 1.35166951179,
          1.35640568998, 1.29446768998, 1.085337547, 0.890051204455, 0.727621699186, 0.727621699186,
          0.652759362178, 0.568801362178, 0.489837413271, 0.486593370918, 0.452115582129, 0.452115582129,
          0.386715946887, 0.363394115532, 0.283384397802, 0.249401397802, 0.171882525675, 0.0911966025794}},
    };
    for (const Case& c : cases) {
        M<double> NS;
        EXPECT_DOUBLE_EQ(loudness(levels(c.LT), c.field, &NS), c.N) << c.what << " " << c.field;
        for (int k = 1; k <= 24; ++k)
            EXPECT_NEAR(NS(10 * k), c.ns[k - 1], 1e-9) << c.what << " " << c.field << " NS(" << 10 * k << ")";
    }
}

// By definition a 1 kHz tone at 40 dB SPL in a frontal free field is 1 sone. Its third-octave
// levels in an order-3 Butterworth filter bank (the tone leaks into the neighbouring bands)
// come from tools/building_reference.py; the procedure gives 1.017 sone for them.
TEST(DIN45631, ToneOf40DbAt1kHzIsOneSone)
{
    const std::vector<double> tone = {-94.193, -88.183, -82.168, -76.144, -70.106, -64.045, -57.948,
                                      -51.793, -45.547, -39.151, -32.511, -25.464, -17.713, -8.672,
                                      3.018,   21.701,  40.000,  21.701,  3.018,   -8.672,  -17.713,
                                      -25.464, -32.511, -39.151, -45.547, -51.793, -57.948, -64.045};
    const double N = loudness(levels(tone), "f");
    EXPECT_NEAR(N, 1.0, 0.05);
    EXPECT_DOUBLE_EQ(N, 1.017);
}

// In the diffuse field each critical band is DDF dB louder: a free-field spectrum raised by DDF
// (bands 160 Hz ... 12.5 kHz one to one, the 200-250 Hz group by DDF = 0.5 dB; the two lower
// groups have DDF = 0) gives the diffuse-field result.
TEST(DIN45631, DiffuseFieldIsFreeFieldRaisedByDDF)
{
    const double ddf[20] = {0, 0, 0.5, 0.9, 1.2, 1.6, 2.3, 2.8, 3.0, 2.0,
                            0.0, -1.4, -2.0, -1.9, -1.0, 0.5, 3.0, 4.0, 4.3, 4.0};
    std::mt19937 gen(45631);
    std::uniform_real_distribution<double> level(20, 90);
    for (int trial = 0; trial < 20; ++trial) {
        M<double> LT(1, 28);
        for (int k = 1; k <= 28; ++k)
            LT(k) = level(gen);
        // Keep the 200 and 250 Hz bands off the range limits, where 0.5 dB would change the weighting.
        LT(10) = 61.2;
        LT(11) = 72.3;
        M<double> raised = LT;
        raised(10) += ddf[2];
        raised(11) += ddf[2];
        for (int I = 4; I <= 20; ++I)
            raised(I + 8) += ddf[I - 1];
        M<double> nsDiffuse, nsFree;
        const double nDiffuse = loudness(LT, "d", &nsDiffuse);
        const double nFree = loudness(raised, "f", &nsFree);
        EXPECT_NEAR(nDiffuse, nFree, 0.0100001) << trial;   // may round apart by one step
        for (int k = 1; k <= 240; ++k)
            ASSERT_NEAR(nsDiffuse(k), nsFree(k), 1e-9) << trial << " element " << k;
    }
}

TEST(DIN45631, FieldIsChosenByTheFirstCharacter)
{
    M<double> LT(1, 28, 55.0);
    const double diffuse = loudness(LT, "d");
    const double free = loudness(LT, "f");
    EXPECT_NE(diffuse, free);
    EXPECT_EQ(loudness(LT, "D"), diffuse);
    for (const char* other : {"F", "x", "0", ""})
        EXPECT_EQ(loudness(LT, other), free) << "'" << other << "'";
}

// A level rise in any band, by any amount and across range limits, never lowers the loudness.
TEST(DIN45631, RaisingABandNeverLowersLoudness)
{
    std::mt19937 gen(532);
    std::uniform_real_distribution<double> level(-10, 110);
    std::uniform_real_distribution<double> rise(0, 30);
    for (int trial = 0; trial < 200; ++trial) {
        M<double> LT(1, 28);
        for (int k = 1; k <= 28; ++k)
            LT(k) = level(gen);
        if (trial % 4 == 0)
            for (int k = 1; k <= 28; k += 3)
                LT(k) = -Inf;
        const char* field = trial % 2 ? "d" : "f";
        const double before = loudness(LT, field);
        for (int band = 1; band <= 28; ++band) {
            M<double> louder = LT;
            louder(band) = std::isinf(LT(band)) ? level(gen) : LT(band) + rise(gen);
            ASSERT_GE(loudness(louder, field), before) << "trial " << trial << " band " << band;
        }
    }
}

// Three decimals (half up) up to 16 sone, two above. Flat spectra whose unrounded loudness
// lies just below and just above 16 sone (tools/building_reference.py), and the cases of
// KnownSpectra on either side (0.92679 gives 0.927, 31.93884 gives 31.94).
TEST(DIN45631, RoundingOfTotalLoudness)
{
    struct Case {
        double level;
        double N;
    };
    for (const Case& c : {Case{49.103013, 15.996},    // unrounded 15.9960005
                          Case{49.110658, 16.0}}) {   // unrounded 16.0040001
        EXPECT_DOUBLE_EQ(loudness(M<double>(1, 28, c.level), "f"), c.N) << c.level;
    }
    for (double L = -20; L <= 100; L += 0.5) {
        const double N = loudness(M<double>(1, 28, L), "d");
        ASSERT_GE(N, 0.0) << L;
        const double scale = N <= 16 ? 1000 : 100;
        EXPECT_NEAR(N * scale, std::round(N * scale), 1e-6) << L;
    }
}

TEST(DIN45631, MissingAndInvalidLevels)
{
    // NaN adds no loudness: in a band from 160 Hz up its critical band gets nothing, in the
    // 25-250 Hz bands its whole group counts as silent.
    M<double> LT(1, 28, 50.0);
    M<double> upper = LT;
    upper(17) = NaN;
    M<double> upperSilent = LT;
    upperSilent(17) = -Inf;
    EXPECT_EQ(loudness(upper, "f"), loudness(upperSilent, "f"));
    M<double> low = LT;
    low(3) = NaN;   // 40 Hz: the 25-80 Hz group
    M<double> lowGroupSilent = LT;
    for (int k = 1; k <= 6; ++k)
        lowGroupSilent(k) = -Inf;
    EXPECT_EQ(loudness(low, "f"), loudness(lowGroupSilent, "f"));

    // Infinite and absurd levels still end with a full pattern.
    for (double level : {Inf, 1e300}) {
        M<double> NS;
        const double N = loudness(M<double>(1, 28, level), "d", &NS);
        EXPECT_TRUE(std::isinf(N)) << level;
        EXPECT_EQ(NS.numel(), 240) << level;
    }

    // Column input, and elements after the 28th, change nothing.
    M<double> col = transpose(LT);
    EXPECT_EQ(loudness(col, "f"), loudness(LT, "f"));
    M<double> longer(1, 30, 50.0);
    longer(29) = 120;
    longer(30) = NaN;
    EXPECT_EQ(loudness(longer, "f"), loudness(LT, "f"));

    // Fewer than 28 levels is an error of the runtime that names the function.
    try {
        DIN45631(M<double>(1, 27, 50.0), TM("f"));
        FAIL() << "no error for 27 levels";
    } catch (const MatrixError& e) {
        EXPECT_EQ(e.function(), "Plot/FreqSmoothing/DIN45631");
    }
    EXPECT_EQ(errstack::depth(), 0);
}

// The 0.0001 raise of the band limits is the call's own: repeated calls give the same result.
TEST(DIN45631, CallsAreIndependent)
{
    M<double> LT(1, 28, 70.0);
    M<double> first, second;
    const double n1 = loudness(LT, "f", &first);
    for (int k = 0; k < 5; ++k)
        loudness(LT, "f");
    const double n2 = loudness(LT, "f", &second);
    EXPECT_EQ(n1, n2);
    for (int k = 1; k <= 240; ++k)
        ASSERT_EQ(first(k), second(k));
    // Fewer outputs give the same loudness.
    EXPECT_EQ(DIN45631(LT, TM("f")).scalar(), n1);
}
