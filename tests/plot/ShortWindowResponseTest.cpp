/*
 * Tests the band crossfade that blends two spectra, and the short-window response built on it.
 * fft_div keeps H1 up to bin m, H2 from bin n, and a weighted mix between them, with m and n found
 * by CrossfadeBins. ShortWindowResponse uses that split to join a long time window at low
 * frequencies with a short one above. The Respond helper gives the measurement and the reference
 * the same window bounds, type and settings. Each test that owns a QueuedPrompts checks which
 * messages were shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "PlotReferences.h"
#include "core/ShortWindowResponseHook.h"
#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/ShortWindowResponse.h"
#include "plot/fft_div.h"

using namespace mlib;
using cd = std::complex<double>;

TEST(fft_div, BandBinsAndWeights)
{
    int m = 0, n = 0;
    // At 48 kHz and 16384 points a bin is about 2.93 Hz wide, so 70 Hz and 900 Hz lie about 23.9
    // and 307.2 bins above 0 Hz; the expected 1-based bins are 25 and 308.
    CrossfadeBins(16384, 48000, 70, 900, m, n);
    EXPECT_EQ(m, 25);
    EXPECT_EQ(n, 308);

    const int N = 16384;
    const M<double> ones(N, 1, 1.0), zeros(N, 1, 0.0);
    for (int type = 1; type <= 4; ++type) {
        int err = -1;
        // Crossfading ones with zeros returns the H1 weight of each bin, and zeros with ones the
        // H2 weight, so a + b must be 1 at every bin for each type.
        const M<double> a = fft_div(ones, zeros, 48000, 70, 900, type, err);
        EXPECT_EQ(err, 0);
        const M<double> b = fft_div(zeros, ones, 48000, 70, 900, type, err);
        for (int k = 1; k <= N; ++k) {
            ASSERT_NEAR(a.c(k).real() + b.c(k).real(), 1.0, 1e-15) << type << " " << k;
            ASSERT_GE(a.c(k).real(), 0.0);
        }
        // H1 alone up to bin m, H2 alone from bin n on (the mirrored half included).
        EXPECT_EQ(a.c(25).real(), 1.0);
        EXPECT_EQ(a.c(308).real(), 0.0);
        EXPECT_EQ(a.c(N).real(), 0.0);
        if (type == 1) {
            // Type 1 is linear over n - m = 283 bins, so at bin 26 the H1 weight is (308 - 26) /
            // 283.
            EXPECT_NEAR(a.c(26).real(), 282.0 / 283.0, 1e-15);
            EXPECT_NEAR(b.c(26).real(), 1.0 / 283.0, 1e-15);
        }
    }
}

TEST(fft_div, ExponentialWeightsStayFiniteOnLongBands)
{
    const int N = 65536;   // 70 to 900 Hz span 1133 bins
    int err = -1;
    const M<double> a = fft_div(M<double>(N, 1, 1.0), M<double>(N, 1, 0.0), 48000, 70, 900, 3, err);
    for (int k = 1; k <= N; ++k)
        ASSERT_TRUE(std::isfinite(a.c(k).real())) << k;
    int m = 0, n = 0;
    CrossfadeBins(N, 48000, 70, 900, m, n);
    EXPECT_EQ(n - m, 1133);
    // Type 3 gives the first bin inside the band weight exp(-1), and the loop above requires all
    // 1133 band weights to stay finite.
    EXPECT_NEAR(a.c(m + 1).real(), std::exp(-1.0), 1e-15);
}

TEST(fft_div, ErrorsAndBandsOutsideTheSpectrum)
{
    int err = -1;
    const M<double> H1(64, 1, 2.0), H2(64, 1, 3.0);
    // Spectra of different lengths (64 against 32) give err 1, and H1 comes back as it was.
    M<double> r = fft_div(H1, M<double>(32, 1, 3.0), 48000, 70, 900, 1, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(r.numel(), 64);
    EXPECT_EQ(r.c(1).real(), 2.0);

    // An unknown crossfade type, 7, gives err 2.
    r = fft_div(H1, H2, 48000, 3000, 9000, 7, err);
    EXPECT_EQ(err, 2);

    // A band below 0 Hz and up to the sampling rate: m and n stay inside 1..N, weights in [0, 1].
    r = fft_div(M<double>(64, 1, 1.0), M<double>(64, 1, 0.0), 48000, -5000, 60000, 1, err);
    EXPECT_EQ(err, 0);
    for (int k = 1; k <= 64; ++k) {
        EXPECT_GE(r.c(k).real(), 0.0);
        EXPECT_LE(r.c(k).real(), 1.0);
    }
    // Stop at or below start: a plain switch at bin n.
    r = fft_div(M<double>(64, 1, 1.0), M<double>(64, 1, 0.0), 64, 10, 10, 1, err);
    EXPECT_EQ(r.c(10).real(), 1.0);
    EXPECT_EQ(r.c(11).real(), 0.0);
}

namespace {

// Holds a response, its frequency axis and whether ShortWindowResponse succeeded.
struct Response {
    M<double> H, f;
    bool ok = false;
};

Response Respond(const M<double>& x, const M<double>& xr, int divMode, int nfft, int type, int start, int end,
             bool invert, bool removeDC, bool half, bool full, int levelType, const TimeWindowSettings& window,
             bool plotReference = false)
{
    Response r;
    // Type, start, end and the half flag are passed twice, so the reference is windowed exactly
    // like the measurement; the sampling rate is 48 kHz.
    r.ok = ShortWindowResponse(r.H, r.f, x, xr, M<double>(48000.0), divMode, nfft, type, start, end, type, start, end,
                               invert, removeDC, half, half, full, levelType, 1.0, plotReference, window, window);
    return r;
}

}  // namespace

TEST(ShortWindowResponse, LongWindowAloneMatchesNumpy)
{
    QueuedPrompts prompts;
    const M<double> x = plotref::Samples();
    const auto refs = plotref::Spectra();
    struct Case { const char* name; int type; bool half; };
    for (const Case& c : {Case{"sw_t0_h0", 0, false}, Case{"sw_t3_h0", 3, false}, Case{"sw_t2_h1", 2, true}}) {
        // With default window settings the result must match the long-window reference spectra;
        // nfft 64 gives 64 / 2 + 1 = 33 bins, the last at the 24 kHz Nyquist frequency.
        const Response r = Respond(x, M<double>(0.0), 0, 64, c.type, 23, 72, false, true, c.half, false, 1, {});
        ASSERT_TRUE(r.ok);
        const auto& ref = refs.at(c.name);
        ASSERT_EQ(r.H.numel(), 33);
        ASSERT_EQ(r.f.numel(), 33);
        EXPECT_DOUBLE_EQ(r.f(33), 24000.0);
        for (int k = 0; k < 33; ++k)
            ASSERT_LE(std::abs(r.H.c(k + 1) - ref[k]), 1e-10) << c.name << " " << k;
    }
    // The long-window path shows no messages.
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(ShortWindowResponse, ShortWindowGatesTheReflection)
{
    QueuedPrompts prompts;
    // A direct sound and a reflection 20 ms later at half amplitude.
    M<double> h(6000, 1, 0.0);
    h(1) = 1.0;
    // Sample 961 is 960 samples, or 20 ms at 48 kHz, after the direct sound at sample 1.
    h(961) = 0.5;
    TimeWindowSettings window;
    window.adaptiveWin = true;   // 10 ms, 70 to 900 Hz
    const int nfft = 8192;
    int m = 0, n = 0;
    CrossfadeBins(nfft, 48000, 70, 900, m, n);
    auto longResponse = [](double f) { return std::abs(cd(1.0) + 0.5 * std::exp(cd(0, -2 * M_PI * f * 0.02))); };

    // Up to bin m the long window (samples 0 to 4799, 100 ms) holds the reflection and gives the
    // comb of longResponse; from bin n on, the 10 ms window keeps only the direct sound, of
    // magnitude 1.
    const Response r = Respond(h, M<double>(0.0), 0, nfft, 0, 0, 4799, false, false, false, false, 0, window);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.H.numel(), nfft / 2 + 1);
    for (int k = 1; k <= m; ++k)
        ASSERT_NEAR(std::abs(r.H.c(k)), longResponse(r.f(k)), 1e-12) << k;
    for (int k = n; k <= r.H.numel(); ++k)
        ASSERT_NEAR(std::abs(r.H.c(k)), 1.0, 1e-12) << k;

    // The response divided by itself is 1, so is its coherence; inversion gives 1 / H.
    for (int mode : {1, 3}) {
        // Modes 1 and 3 divide by the reference, so with the reference equal to the measurement
        // every bin is 1.
        const Response d = Respond(h, h, mode, nfft, 0, 0, 4799, false, false, false, false, 0, window);
        ASSERT_TRUE(d.ok);
        for (int k = 1; k <= d.H.numel(); ++k)
            ASSERT_NEAR(std::abs(d.H.c(k) - 1.0), 0.0, 1e-12) << mode << " " << k;
    }
    const Response inv = Respond(h, M<double>(0.0), 0, nfft, 0, 0, 4799, true, false, false, false, 0, window);
    for (int k = 1; k <= inv.H.numel(); ++k)
        ASSERT_NEAR(std::abs(inv.H.c(k) * r.H.c(k) - 1.0), 0.0, 1e-12) << k;
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(ShortWindowResponse, SizesAndReferenceOptions)
{
    QueuedPrompts prompts;
    M<double> x(1000, 1, 0.0);
    x(3) = 1.0;
    // fullSpectrum: all bins and f untouched.
    Response r;
    r.f = M<double>(42.0);
    // Start 0 and end 99 fit inside nfft 256; fullSpectrum returns all 256 bins and leaves f as it
    // was set.
    r.ok = ShortWindowResponse(r.H, r.f, x, M<double>(0.0), M<double>(48000.0), 0, 256, 0, 0, 99, 0, 0, 99, false,
                               false, false, false, true, 0, 1.0, false, {}, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.H.numel(), 256);
    EXPECT_EQ(r.f.scalar(), 42.0);

    // A longer reference window raises the size to its length: one message, 1024 bins.
    r.ok = ShortWindowResponse(r.H, r.f, x, x, M<double>(48000.0), 1, 256, 0, 0, 99, 0, 0, 599, false, false, false,
                               false, true, 0, 1.0, false, {}, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.H.numel(), 1024);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("is 256 which is smaller than the window length (600)"), -1);
    EXPECT_NE(prompts.asked()[0].text.Find("window response(1024)"), -1);

    // plotReference returns the reference's own response: a delayed impulse has |Hr| = 1.
    M<double> xr(1000, 1, 0.0);
    xr(11) = 2.0;
    // Mode 2 with plotReference returns xr's own response: an impulse of 2 at sample 11 has
    // magnitude 2 in every bin, checked here at bin 5.
    r.ok = ShortWindowResponse(r.H, r.f, x, xr, M<double>(48000.0), 2, 256, 0, 0, 99, 0, 0, 99, false, false, false,
                               false, false, 0, 1.0, true, {}, {});
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(std::abs(r.H.c(5)), 2.0, 1e-12);
}

TEST(ShortWindowResponse, InstalledAsTheMeasurementsHook)
{
    // Installing the hook makes the getter return ShortWindowResponse itself.
    InstallShortWindowResponseHook();
    EXPECT_EQ(GetShortWindowResponseHook(), &ShortWindowResponse);
}
