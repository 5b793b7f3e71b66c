// The design of the time plots' filter choices, measured on the coefficients it returns.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

#include "plot/DesignFilter.h"

using mlib::M;

namespace {

constexpr double kFs = 8000.0;

// |H| in dB of row `row` of b/a at frequency f.
double MagnitudeDB(const M<double>& b, const M<double>& a, int row, double f)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / kFs);
    std::complex<double> num = 0, den = 0, zk = 1;
    for (int k = 1; k <= b.cols(); ++k, zk *= z1) {
        num += b(row, k) * zk;
        den += a(row, k) * zk;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

// Made by tools/filter_design_reference.py (scipy butter + freqz at 8 kHz), as printed.
struct Reference {
    const char* name;
    double frequency;
    double dB;
};
const Reference kReferences[] = {
    {"default", 100.000000, 0.000000},
    {"default", 70.710678, -3.010300},
    {"default", 141.421356, -3.010300},
    {"default", 50.000000, -19.636045},
    {"default", 200.000000, -19.674744},
    {"default", 400.000000, -43.667910},
    {"centre63", 62.500000, 0.000000},
    {"centre63", 44.194174, -3.010304},
    {"centre63", 88.388348, -3.010300},
    {"range100to1000", 316.227766, -0.000000},
    {"range100to1000", 100.000000, -3.010300},
    {"range100to1000", 1000.000000, -3.010300},
    {"range100to1000", 50.000000, -20.086654},
    {"range100to1000", 2000.000000, -25.149169},
};

FilterSettings Case(const char* name)
{
    FilterSettings f;   // band-pass, 100 Hz, one octave, order 6, forward
    if (std::strcmp(name, "centre63") == 0)
        f.bpBsCenterFreq = "63";
    if (std::strcmp(name, "range100to1000") == 0) {
        f.type = 5;
        f.bpBsCenterFreq = "100";
        f.bpBsCenterFreqEnd = "1000";
    }
    return f;
}

}  // namespace

TEST(DesignFilterTest, BandPassesMatchTheButterworthReference)
{
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(r.frequency));
        M<double> a, b, fc;
        ASSERT_EQ(DesignFilter(Case(r.name), kFs, 0, a, b, fc), 0);
        ASSERT_EQ(a.rows(), 1);
        EXPECT_NEAR(MagnitudeDB(b, a, 1, r.frequency), r.dB, 0.05);
    }
}

TEST(DesignFilterTest, CentreFrequenciesOfTheBandPasses)
{
    M<double> a, b, fc;
    ASSERT_EQ(DesignFilter(Case("centre63"), kFs, 0, a, b, fc), 0);
    EXPECT_DOUBLE_EQ(fc(1), 62.5);   // a nominal 63 Hz band is the exact 62.5 Hz octave
    ASSERT_EQ(DesignFilter(Case("range100to1000"), kFs, 0, a, b, fc), 0);
    ASSERT_EQ(fc.numel(), 1);
    EXPECT_NEAR(fc(1), std::sqrt(100.0 * 1000.0), 1e-9);   // 316.23 Hz
}

TEST(DesignFilterTest, RoomAcousticsThirdOctavesOverARange)
{
    FilterSettings f;
    f.type = 4;
    f.multipleBands = true;
    f.bpBsCenterFreq = "100";
    f.bpBsCenterFreqEnd = "1000";
    M<double> a, b, fc;
    ASSERT_EQ(DesignFilter(f, 48000.0, 3, a, b, fc), 0);
    ASSERT_EQ(fc.numel(), 11);
    EXPECT_EQ(a.rows(), 11);
    EXPECT_EQ(b.rows(), 11);
    EXPECT_NEAR(fc(1), 100.0, 1.0);
    EXPECT_NEAR(fc(11), 1000.0, 10.0);
    EXPECT_TRUE(f.IsBackwards(3));
    EXPECT_FALSE(f.IsForwardReverse());

    // Without several bands the band at or below the centre is the one kept.
    f.multipleBands = false;
    f.bpBsCenterFreq = "1000";
    ASSERT_EQ(DesignFilter(f, 48000.0, 0, a, b, fc), 0);
    ASSERT_EQ(fc.numel(), 1);
    EXPECT_NEAR(fc(1), 1000.0, 1.0);

    // Broadband: one pass-through row at 0 Hz.
    ASSERT_EQ(DesignFilter(f, 48000.0, 2, a, b, fc), 0);
    EXPECT_EQ(fc.numel(), 1);
    EXPECT_EQ(fc(1), 0.0);
}

TEST(DesignFilterTest, FailuresAreCodesNeverEmptySuccesses)
{
    struct Bad {
        const char* what;
        int type;
        const char* centre;
        const char* end;
        bool several;
        int expected;
    };
    const Bad cases[] = {
        {"range upper below lower", 5, "1000", "100", false, 10},
        {"range of no width", 5, "500", "500", false, 10},
        {"range from 0 Hz", 5, "0", "1000", false, 10},
        // 16 kHz octave bands exist only up to 8 kHz at 44.1 kHz (edges below fs/2).
        {"bank keeping no band", 4, "16000", "16000", true, 1},
        {"unknown type", 9, "100", "1000", false, kFilterDesignUnknownType},
        {"band above half the rate", 0, "30000", "1000", false, 10},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        FilterSettings f;
        f.type = c.type;
        f.bpBsCenterFreq = c.centre;
        f.bpBsCenterFreqEnd = c.end;
        f.multipleBands = c.several;
        M<double> a, b, fc;
        EXPECT_EQ(DesignFilter(f, 44100.0, 0, a, b, fc), c.expected);
    }
}

TEST(DesignFilterTest, LowAndHighPassEdges)
{
    // A Butterworth low- or high-pass is 3.01 dB down at its cutoff whatever the order.
    for (int type : {2, 3}) {
        FilterSettings f;
        f.type = type;
        f.cutOff = "500";
        M<double> a, b, fc;
        ASSERT_EQ(DesignFilter(f, kFs, 0, a, b, fc), 0);
        EXPECT_NEAR(MagnitudeDB(b, a, 1, 500.0), -3.0103, 0.05);
        EXPECT_NEAR(MagnitudeDB(b, a, 1, type == 2 ? 50.0 : 3000.0), 0.0, 0.05);
    }
}

TEST(DesignFilterTest, ErrorMessageNamesTheReasonAndTheDialog)
{
    EXPECT_EQ(FilterDesignErrorMessage(2).str(),
              "Filtering error.\nThe filter is unstable with the current settings. Try to reduce the filter "
              "order\nThe 'Filter settings' dialog box will now be opened.");
    EXPECT_EQ(FilterDesignErrorMessage(7).str(), "Filtering error.\n\nThe 'Filter settings' dialog box will now be opened.");
}
