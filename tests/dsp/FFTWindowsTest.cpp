// The FFT window family against Octave's signal package, the selector and its half windows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ReferenceFiles.h"
#include "dsp/FFTWindows.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// An ASSERT failure returns from this helper only. A wrong shape skips the element loop, but the
// calling test goes on.
void expectColumn(const M<double>& w, const std::vector<double>& ref, const std::string& what)
{
    ASSERT_EQ(w.rows(), static_cast<int>(ref.size())) << what;
    ASSERT_EQ(w.cols(), 1) << what;
    for (int k = 1; k <= w.rows(); ++k)
        EXPECT_NEAR(w(k), ref[static_cast<size_t>(k - 1)], 1e-8) << what << " element " << k;
}

}  // namespace

TEST(FFTWindows, WindowsEqualOctave)
{
    const struct {
        const char* ours;
        // The names can differ: cosine is checked against the signal package's hann table.
        const char* octave;   // the signal package's name of the same window
        std::function<M<double>(int)> make;
    } windows[] = {
        {"hanning", "hanning", [](int n) { return hanning(n); }},
        {"hamming", "hamming", [](int n) { return hamming(n); }},
        {"blackmanharris", "blackmanharris", [](int n) { return blackmanharris(n); }},
        {"cosine", "hann", [](int n) { return cosine(n); }},
    };
    for (const auto& w : windows)
        for (int n : {7, 8, 12})
            expectColumn(w.make(n), dspref::read(std::string(w.octave) + "_" + std::to_string(n)),
                         std::string(w.ours) + "(" + std::to_string(n) + ")");
    // Kaiser with beta 6 is checked at odd and even lengths.
    for (int n : {4, 5, 8, 9, 12})
        expectColumn(kaiser(n, 6), dspref::read("kaiser_" + std::to_string(n) + "_6"), "kaiser(" + std::to_string(n) + ", 6)");
    const M<double> k5 = kaiser(5, 6);
    // An odd length has a middle sample, which is exactly 1. An even length has none, so its two
    // middle samples must be equal.
    EXPECT_NEAR(k5(1), 0.01487334, 1e-8);
    EXPECT_NEAR(k5(2), 0.48295561, 1e-8);
    EXPECT_DOUBLE_EQ(k5(3), 1.0);
    const M<double> k4 = kaiser(4, 6);
    EXPECT_DOUBLE_EQ(k4(2), k4(3));
}

TEST(FFTWindows, SingleAndEmptyLengths)
{
    // For length 1, hamming gives 0.54 - 0.46 * cos(0) = 0.08 and hanning gives 1. The other three
    // are expected to be NaN.
    EXPECT_DOUBLE_EQ(hamming(1).scalar(), 0.08);
    EXPECT_DOUBLE_EQ(hanning(1).scalar(), 1.0);
    EXPECT_TRUE(std::isnan(blackmanharris(1).scalar()));
    EXPECT_TRUE(std::isnan(cosine(1).scalar()));
    EXPECT_TRUE(std::isnan(kaiser(1, 6).scalar()));
    // A zero or negative length makes hamming throw a MatrixError that names the function.
    // hanning(0) instead returns an empty matrix.
    for (int n : {0, -3}) {
        try {
            hamming(n);
            FAIL() << "hamming(" << n << ") must fail";
        } catch (const MatrixError& e) {
            EXPECT_STREQ(e.what(), "N must be greater than 0.");
            EXPECT_EQ(e.function(), "hamming");
        }
    }
    EXPECT_TRUE(hanning(0).isempty());
}

TEST(FFTWindows, SelectorBuildsFullAndHalfWindowsByType)
{
    // Type codes 0 to 4 select the rectangular window (ones), Blackman-Harris, cosine, Hamming and
    // Kaiser with beta 6.
    const struct {
        int type;
        std::function<M<double>(int)> full;
    } types[] = {
        {0, [](int n) { return ones(n, 1); }},
        {1, [](int n) { return blackmanharris(n); }},
        {2, [](int n) { return cosine(n); }},
        {3, [](int n) { return hamming(n); }},
        {4, [](int n) { return kaiser(n, 6); }},
    };
    for (const auto& t : types) {
        const M<double> full = FFTWindow(6, 0, t.type);
        const M<double> ref = t.full(6);
        ASSERT_EQ(full.rows(), 6);
        ASSERT_EQ(full.cols(), 1);
        for (int k = 1; k <= 6; ++k)
            EXPECT_DOUBLE_EQ(full(k), ref(k)) << "type " << t.type;
        // The half window: the falling half of the window of twice the length.
        const M<double> half = FFTWindow(6, 1, t.type);
        // For n = 6, the half window is elements 7 to 12 of the 12-point window.
        const M<double> twice = t.full(12);
        ASSERT_EQ(half.rows(), 6);
        ASSERT_EQ(half.cols(), 1);
        for (int k = 1; k <= 6; ++k)
            EXPECT_DOUBLE_EQ(half(k), twice(6 + k)) << "half type " << t.type;
    }
    // This is the falling half of the 8-point Hamming window, so its last sample is the window's
    // end value, 0.08.
    const M<double> h = FFTWindow(4, 1, 3);
    EXPECT_DOUBLE_EQ(h(4), 0.08);
    // Type codes outside 0 to 4 give an empty window, whether full or half.
    EXPECT_TRUE(FFTWindow(5, 0, 5).isempty());
    EXPECT_TRUE(FFTWindow(5, 1, 9).isempty());
}

TEST(FFTWindows, ComputeFFTWindowSizesFromTheSampleRange)
{
    M<double> w;
    // The length is last - first + 1, so samples 10 to 19 give a 10-point window of type 2.
    ASSERT_TRUE(ComputeFFTWindow(w, 2, 10, 19, false));
    EXPECT_TRUE(istrue(isequal(w, cosine(10))));
    ASSERT_TRUE(ComputeFFTWindow(w, 3, 1, 4, true));
    EXPECT_TRUE(istrue(isequal(w, FFTWindow(4, 1, 3))));
    const M<double> before = w;
    // An unknown type returns false and leaves w as it was.
    EXPECT_FALSE(ComputeFFTWindow(w, 5, 1, 50, false));
    EXPECT_TRUE(istrue(isequal(w, before)));
}
