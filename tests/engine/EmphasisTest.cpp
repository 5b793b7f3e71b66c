// Pre- and de-emphasis: periodic padding against the analytic steady state of a one-pole filter
// and against scipy for the pink filter (periods shorter and longer than the padding), the
// choice of filter, the emphasis file and the pre-emphasis of the excitation with its checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "EngineFixture.h"
#include "engine/Emphasis.h"
#include "engine/GenerateExcitation.h"
#include "mlib/M.h"

namespace {
namespace TAVELO_UNITY_ID {

// A fixed, repeatable signal in [-1, 0.998]: i*7919 mod 1000 lies in 0..999 and is shifted and
// scaled. For example, i = 1 gives (919 - 500)/500 = 0.838, and i = 0 gives -1.
std::vector<double> testSignal(int n)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = ((static_cast<long long>(i) * 7919) % 1000 - 500) / 500.0;
    return x;
}

// Reads rows of whitespace-separated numbers from the engine test data. Empty lines and lines
// starting with '#' are skipped. A row ends at its first token that is not a number, and a missing
// file gives no rows, which the size assertions then catch.
std::vector<std::vector<double>> readNumbers(const char* name)
{
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/engine/" + name);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<double> row;
        std::istringstream s(line);
        double v;
        while (s >> v)
            row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

class EmphasisTest : public EngineFixture {
protected:
    // Returns a path in the emphasis scratch directory, creating the directory if needed. The file
    // itself is not created.
    static std::string scratch(const char* name)
    {
        const std::filesystem::path dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "emphasis";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    // A sweep run of n samples at 16 bits, generated as the run would.
    void sweepRun(int n, double level)
    {
        settings().signalType = 0;
        settings().excitationType = 0;
        settings().samplingRate = 48000.0f;
        settings().sweepDuration = 0.25;
        // The level is in dB, so -20 gives the excitation amplitude 32767 * 10^(-20/20), which is
        // checked later.
        settings().outputLevel[0] = level;
        engine().signalType = 0;
        engine().excitationType = 0;
        engine().sequenceLength = n;
        // Both the settings and the engine copies of the type are set, and the excitation buffer
        // is sized to n before GenerateExcitation is asked to fill it.
        engine().excitation.assign(static_cast<size_t>(n), 0);
        engine().playbackFormat.samplesPerSec = 48000;
        engine().playbackFormat.bitsPerSample = 16;
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
    }
};

// y(n) = x(n) + p y(n - 1) has the periodic steady state y(n) = sum_k p^k x(n - k mod N) / (1 - p^N).
TEST_F(EmphasisTest, PaddingGivesTheSteadyStateOfAOnePoleFilter)
{
    const double p = 0.5;
    const mlib::M<double> a = mlib::M<double>::fromRow({1.0, -p});
    const mlib::M<double> b(1.0);
    // The lengths cover a period longer than the 1000-sample padding, a shorter one and a single
    // sample. For n = 1, x = {-1} and the steady state is -1/(1 - 0.5) = -2.
    for (int n : {3000, 37, 1}) {
        SCOPED_TRACE(n);
        const std::vector<double> x = testSignal(n);
        const mlib::M<double> y = FilterPrePostPad(b, a, mlib::M<double>::fromCol(x), 1000);
        ASSERT_EQ(y.rows(), n);
        ASSERT_EQ(y.cols(), 1);
        // Checks about 50 evenly spaced indices, or every index when n is below 50.
        for (int i = 0; i < n; i += std::max(1, n / 50)) {
            double sum = 0.0, pk = 1.0;
            for (int k = 0; k < n; ++k, pk *= p)
                sum += pk * x[static_cast<size_t>(((i - k) % n + n) % n)];
            // The matrix is indexed from 1, hence i + 1.
            EXPECT_NEAR(y(i + 1), sum / (1.0 - std::pow(p, n)), 1e-12) << i;
        }
    }
}

TEST_F(EmphasisTest, PinkPaddingMatchesScipy)
{
    mlib::M<double> a, b;
    ASSERT_TRUE(GetPinkFilterCoefficients(a, b));

    // A period shorter than the padding, as a row: the padding repeats the period.
    const std::vector<std::vector<double>> shortRef = readNumbers("pink_prepostpad_short.txt");
    // There is one reference value per sample of the 37-sample period.
    ASSERT_EQ(shortRef.size(), 37u);
    const mlib::M<double> ys = FilterPrePostPad(b, a, mlib::M<double>::fromRow(testSignal(37)), 1000);
    ASSERT_EQ(ys.rows(), 1);
    ASSERT_EQ(ys.cols(), 37);
    for (int i = 0; i < 37; ++i)
        EXPECT_NEAR(ys(i + 1), shortRef[static_cast<size_t>(i)][0], 1e-12) << i;

    const std::vector<std::vector<double>> longRef = readNumbers("pink_prepostpad_long.txt");
    // Each long reference row holds a zero-based sample index and its expected value, so the index
    // is shifted by 1 for the matrix.
    ASSERT_EQ(longRef.size(), 32u);
    const mlib::M<double> yl = FilterPrePostPad(b, a, mlib::M<double>::fromCol(testSignal(3000)), 1000);
    for (const auto& row : longRef)
        EXPECT_NEAR(yl(static_cast<int>(row[0]) + 1), row[1], 1e-12) << row[0];
}

TEST_F(EmphasisTest, FilterByEmphasisType)
{
    // This stub echoes its type and sampling rate into B, so the test sees that types 0 to 2 go to
    // the speech filter with the current rate.
    settings().speechFilter = [](int type, double fs, mlib::M<double>& A, mlib::M<double>& B) {
        A = mlib::M<double>(1.0);
        B = mlib::M<double>::fromCol({static_cast<double>(type), fs});
        return true;
    };
    settings().userFilter = [](double, mlib::M<double>& A, mlib::M<double>& B) {
        A = mlib::M<double>::fromCol({1.0, -0.5});
        B = mlib::M<double>(2.0);
        return true;
    };
    settings().samplingRate = 44100.0f;
    mlib::M<double> A, B;
    for (int type : {0, 1, 2}) {
        settings().emphasisType = type;
        ASSERT_TRUE(GetEmphasisFilter(A, B));
        EXPECT_EQ(B(1), type);
        EXPECT_EQ(B(2), 44100.0);
    }
    // Type 3 is the pink filter; its second denominator coefficient is compared to full precision.
    settings().emphasisType = 3;
    ASSERT_TRUE(GetEmphasisFilter(A, B));
    EXPECT_NEAR(A(2), -2.47930908, 1e-15);
    // Type 4 takes the user filter, recognised by its B of 2.
    settings().emphasisType = 4;
    ASSERT_TRUE(GetEmphasisFilter(A, B));
    EXPECT_EQ(B(1), 2.0);
    // Type 6 is not a known emphasis type, so no filter is returned.
    settings().emphasisType = 6;
    EXPECT_FALSE(GetEmphasisFilter(A, B));
    settings().emphasisType = 0;
    settings().speechFilter = nullptr;   // no provider: no filter
    EXPECT_FALSE(GetEmphasisFilter(A, B));
}

TEST_F(EmphasisTest, EmphasisFile)
{
    // Type 5 reads the filter from the file at emphasisFilePath.
    settings().emphasisType = 5;
    mlib::M<double> A, B;

    const std::string missing = scratch("missing.emp");
    settings().emphasisFilePath = missing.c_str();
    EXPECT_FALSE(GetEmphasisFilter(A, B));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(texts()[0], "Could not read the emphasis file " + missing);
    EXPECT_EQ(prompts.asked()[0].caption, "Tavelo Error");

    // An empty file, a single column and non-numeric text are each refused with the same message.
    for (const char* content : {"", "1\n-0.5\n", "a b\n"}) {
        const std::string path = scratch("bad.emp");
        std::ofstream(path) << content;
        settings().emphasisFilePath = path.c_str();
        prompts.clear();
        EXPECT_FALSE(ReadEmphasisFile(A, B)) << content;
        EXPECT_EQ(texts(), std::vector<std::string>{"No elements can be read from the emphasis file " + path});
    }

    const std::string good = scratch("good.emp");
    // Two columns with CRLF line ends: A is read from the first column {1, -0.9, 0} and B from the
    // second {0.5, 0.25, 0.125}.
    std::ofstream(good) << "1 0.5\r\n-0.9 0.25\r\n0 0.125\r\n";
    settings().emphasisFilePath = good.c_str();
    prompts.clear();
    ASSERT_TRUE(GetEmphasisFilter(A, B));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(A.numel(), 3);
    EXPECT_EQ(A(2), -0.9);
    EXPECT_EQ(B(3), 0.125);
}

TEST_F(EmphasisTest, PinkPreEmphasisOfASweep)
{
    const int n = 16384;
    sweepRun(n, -20.0);
    // Keeps the unfiltered sweep before pre-emphasis replaces the excitation.
    const std::vector<int> sweep = engine().excitation;
    settings().preEmphasisOn = true;
    settings().deEmphasisOn = false;
    settings().emphasisType = 3;
    ASSERT_TRUE(ComputeFilteredMLS(nullptr));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // The reference stays the unfiltered sweep; the played one is its filtered period.
    EXPECT_EQ(engine().unfilteredExcitation, sweep);
    mlib::M<double> a, b;
    GetPinkFilterCoefficients(a, b);
    const mlib::M<double> y =
        FilterPrePostPad(b, a, mlib::M<double>::fromCol(std::vector<double>(sweep.begin(), sweep.end())), 1000);
    // Every 97th played sample must equal the padded pink filtering of the sweep, rounded to an
    // integer.
    for (int i = 0; i < n; i += 97)
        EXPECT_EQ(engine().excitation[static_cast<size_t>(i)], static_cast<int>(std::round(y(i + 1)))) << i;
    EXPECT_DOUBLE_EQ(engine().excitationAmplitude, 32767 * std::pow(10.0, -1.0));

    // With de-emphasis on, no unfiltered copy is kept.
    sweepRun(n, -20.0);
    // Clearing the copy first means a copy kept by mistake would show up in the check below.
    engine().unfilteredExcitation.clear();
    settings().deEmphasisOn = true;
    ASSERT_TRUE(ComputeFilteredMLS(nullptr));
    EXPECT_TRUE(engine().unfilteredExcitation.empty());
}

TEST_F(EmphasisTest, PreEmphasisChecks)
{
    sweepRun(4096, -3.0);
    const std::vector<int> sweep = engine().excitation;
    settings().emphasisType = 4;

    // Gain 4 (+12 dB) on a sweep at -3 dBFS: the peak passes full scale by about 9 dB.
    settings().userFilter = [](double, mlib::M<double>& A, mlib::M<double>& B) {
        A = mlib::M<double>(1.0);
        B = mlib::M<double>(4.0);
        return true;
    };
    EXPECT_FALSE(ComputeFilteredMLS(nullptr));
    // The peak is taken by absolute value, so a negative extreme counts too.
    const int peak = *std::max_element(sweep.begin(), sweep.end(), [](int x, int y) { return std::abs(x) < std::abs(y); });
    // The required decrease is 20*log10(4*|peak|/32767). At -3 dBFS the peak is about 0.708 of
    // full scale, and 4 * 0.708 = 2.83, which is about 9.0 dB.
    const CString expected = CString::Formatted(
        "Measurement will not be performed because the output signal has too high amplitude. To to "
        "'Measurement->Settings...' and select the Levels tab. Decrease the level with at least %4.1f dB.",
        20.0 * std::log10(4.0 * std::abs(peak) / 32767));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, expected);
    EXPECT_NE(expected.Find(" 9.0 dB"), -1);
    // A refused filter leaves the excitation untouched.
    EXPECT_EQ(engine().excitation, sweep);

    // More coefficients than the period.
    settings().userFilter = [](double, mlib::M<double>& A, mlib::M<double>& B) {
        A = mlib::M<double>(1.0);
        // 4097 coefficients, one more than the 4096-sample period.
        B = mlib::M<double>(4097, 1, 0.001);
        return true;
    };
    prompts.clear();
    EXPECT_FALSE(ComputeFilteredMLS(nullptr));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The number of coeffs. in is larger than the stimulus signal./nDecrease the "
                                       "filter length or increase the sequence order.");
    EXPECT_EQ(prompts.asked()[0].caption, "Tavelo");
    EXPECT_EQ(engine().excitation, sweep);

    // An unstable filter is refused as too loud, not written.
    settings().userFilter = [](double, mlib::M<double>& A, mlib::M<double>& B) {
        // The pole at 1.5 lies outside the unit circle, so the output grows without bound.
        A = mlib::M<double>::fromCol({1.0, -1.5});
        B = mlib::M<double>(1.0);
        return true;
    };
    prompts.clear();
    EXPECT_FALSE(ComputeFilteredMLS(nullptr));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(engine().excitation, sweep);

    // A filter whose a(1) is zero is reported, not thrown.
    settings().userFilter = [](double, mlib::M<double>& A, mlib::M<double>& B) {
        // With a(1) = 0 the filter cannot be normalised by its leading coefficient.
        A = mlib::M<double>::fromCol({0.0, 1.0});
        B = mlib::M<double>(1.0);
        return true;
    };
    prompts.clear();
    EXPECT_FALSE(ComputeFilteredMLS(nullptr));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].caption, "Error in ComputeFilteredMLS()");
}

TEST_F(EmphasisTest, FilterWithEmphasisInPlace)
{
    // The sequence length matches the 8-sample buffer, so one period is filtered.
    engine().sequenceLength = 8;
    const mlib::M<double> A = mlib::M<double>::fromCol({1.0, -0.5});
    const mlib::M<double> B(1.0);
    std::vector<double> d = {1, 0, 0, 0, 0, 0, 0, 0};
    // With an impulse as input, k = 0 gives 1/(1 - 1/256) = 256/255, about 1.0039.
    ASSERT_TRUE(FilterWithEmphasis(d.data(), 8, A, B));
    // The periodic impulse response of 1 / (1 - 0.5 z^-1): 0.5^k / (1 - 0.5^8).
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(d[static_cast<size_t>(k)], std::pow(0.5, k) / (1.0 - std::pow(0.5, 8)), 1e-12);

    // A sequence length of 1 with this two-coefficient filter makes the call fail with exactly one
    // message.
    engine().sequenceLength = 1;
    EXPECT_FALSE(FilterWithEmphasis(d.data(), 8, A, B));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
