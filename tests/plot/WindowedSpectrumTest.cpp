/*
 * Checks WindowedSpectrum, which windows samples start..end of a signal, pads or extends them to a
 * transform size and returns complex bins at a chosen level type. Its results are compared with
 * stored reference spectra and with a bin-centred sine. Further tests cover the size it raises
 * with a warning, segments it refuses, large odd sizes that ask OK or Cancel, and how padding is
 * filled. QueuedPrompts records each prompt while it lives, so a test can require none, exactly
 * one, or check its text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "PlotReferences.h"
#include "core/FreqDomainSettings.h"
#include "dsp/FFTWindows.h"
#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/WindowedSpectrum.h"

using namespace mlib;

namespace {

// The tolerance is 1e-10 times the largest reference magnitude, but never less than 1e-10, so tiny
// spectra are held to an absolute bound.
void ExpectSpectrum(const M<double>& H, const std::vector<std::complex<double>>& ref, const std::string& name)
{
    ASSERT_EQ(H.numel(), static_cast<int>(ref.size())) << name;
    double scale = 0.0;
    for (const auto& z : ref)
        scale = std::max(scale, std::abs(z));
    for (int k = 0; k < H.numel(); ++k)
        ASSERT_LE(std::abs(H.c(k + 1) - ref[k]), 1e-10 * std::max(scale, 1.0)) << name << " bin " << k + 1;
}

}  // namespace

TEST(WindowedSpectrum, MatchesNumpyForEveryWindowAndScaling)
{
    QueuedPrompts prompts;
    const M<double> x = plotref::Samples();
    const auto refs = plotref::Spectra();
    int checked = 0;
    for (const auto& [name, ref] : refs) {
        int type, half, scaling;
        // Only names of the form ws_t<type>_h<half>_s<scaling> are used. Exactly 15 must be found,
        // so a missing reference fails the count.
        if (std::sscanf(name.c_str(), "ws_t%d_h%d_s%d", &type, &half, &scaling) != 3)
            continue;
        M<double> w;
        ASSERT_TRUE(ComputeFFTWindow(w, type, 23, 72, half != 0));
        M<double> H;
        // Samples 23 to 72 (50 of them) are windowed and transformed at size 64.
        ASSERT_TRUE(WindowedSpectrum(H, x, 64, 23, 72, w, scaling)) << name;
        ExpectSpectrum(H, ref, name);
        ++checked;
    }
    EXPECT_EQ(checked, 15);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(WindowedSpectrum, BinCentredSineReadsAsItsRms)
{
    QueuedPrompts prompts;
    const int L = 4096, k0 = 1024;   // far from DC, so the negative-frequency image leaks little
    const double A = 0.7;
    M<double> x(L, 1);
    for (int n = 0; n < L; ++n)
        x(n + 1) = A * std::sin(2 * M_PI * k0 * n / L);
    for (int type = 0; type <= 4; ++type) {
        for (bool half : {false, true}) {
            if (half && type == 0)
                continue;
            M<double> w, H;
            ASSERT_TRUE(ComputeFFTWindow(w, type, 0, L - 1, half));
            ASSERT_TRUE(WindowedSpectrum(H, x, L, 0, L - 1, w, 1));
            // Bin k0 sits at H.c(k0 + 1). At level type 1 a sine of amplitude 0.7 should read
            // 0.7/√2 = 0.495 for every window.
            EXPECT_NEAR(std::abs(H.c(k0 + 1)), A / std::sqrt(2.0), 1e-3 * A) << type << " " << half;
        }
    }
}

TEST(WindowedSpectrum, RaisesATooSmallSizeAndKeepsIt)
{
    QueuedPrompts prompts;
    M<double> x(300, 1, 1.0), w(200, 1, 1.0), H;
    FreqDomainSettings settings;
    ASSERT_TRUE(WindowedSpectrum(H, x, 199, 10, 209, w, 0, &settings));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "The zeropadding length is 199 which is smaller than the window length (200). The zeropadding "
              "length has been increased to the lowest possible power of two that is larger than or equal to "
              "the window response(256). \n\nYou can set this from Plot->Plot Type Settings->General Frequency "
              "Response....");
    // 199 is below the 200-point window, so it is raised to the next power of two, 256, written
    // back into settings and used for H.
    EXPECT_EQ(settings.fftSize, 256);
    EXPECT_EQ(H.numel(), 256);
    // Equal size: no message, no extension.
    prompts.clear();
    ASSERT_TRUE(WindowedSpectrum(H, x, 200, 10, 209, w, 0, &settings));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(H.numel(), 200);
}

TEST(WindowedSpectrum, RefusesSegmentsOutsideTheData)
{
    const char* message = "Error. Window ending point is larger than the length of the measurement";
    M<double> x(100, 1, 1.0);
    struct Case { int start, end; bool ok; };
    // With 100 samples the last index is 99. An end of 100, a start of -1 and an end before the
    // start are each refused with the same message, and H keeps its 7.
    const Case cases[] = {{0, 99, true}, {50, 100, false}, {-1, 9, false}, {10, 9, false}};
    for (const Case& c : cases) {
        QueuedPrompts prompts;
        M<double> w(std::max(c.end - c.start + 1, 1), 1, 1.0);
        M<double> H(7.0);
        EXPECT_EQ(WindowedSpectrum(H, x, 128, c.start, c.end, w, 0), c.ok) << c.start << " " << c.end;
        if (!c.ok) {
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, message);
            EXPECT_EQ(H.scalar(), 7.0);
        }
    }
}

TEST(WindowedSpectrum, LargeOddSizesAskAndCancelStops)
{
    M<double> x(100, 1, 1.0), w(100, 1, 1.0), H(5.0);
    {
        QueuedPrompts prompts;
        prompts.queue(IDCANCEL);
        // 131073 is 2^17 + 1. Cancelling the OK/Cancel question makes the call return false and
        // leaves H untouched.
        EXPECT_FALSE(WindowedSpectrum(H, x, 131073, 0, 99, w, 0));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
        EXPECT_EQ(H.scalar(), 5.0);
    }
    {
        QueuedPrompts prompts;   // a power of two above 2^17 and the largest plain size do not ask
        EXPECT_TRUE(WindowedSpectrum(H, x, 262144, 0, 99, w, 0));
        EXPECT_TRUE(WindowedSpectrum(H, x, 131072, 0, 99, w, 0));
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    }
    {
        QueuedPrompts prompts;
        EXPECT_FALSE(WindowedSpectrum(H, x, 128, 0, 99, w, 5));   // no such level type
    }
}

TEST(WindowedSpectrum, ExtensionRepeatsTheLastWindowedSample)
{
    QueuedPrompts prompts;
    // A rectangular window over [1 2 3], extended to 5 points: [1 2 3 3 3]; DC bin = 12.
    M<double> x = M<double>::fromCol({1, 2, 3, 4}), w(3, 1, 1.0), H;
    ASSERT_TRUE(WindowedSpectrum(H, x, 5, 0, 2, w, 0));
    EXPECT_NEAR(H.c(1).real(), 12.0, 1e-12);
}
