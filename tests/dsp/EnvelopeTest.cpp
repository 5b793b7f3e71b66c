// Band-limited envelope and energy-time curve: the analytic signal against Octave's hilbert,
// the envelope of a cosine burst, padding and orientation, and the band weights read back from
// the spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <fftw3.h>

#include "ReferenceTable.h"
#include "dsp/Envelope.h"
#include "dsp/FFTWindows.h"
#include "mlib/Fourier.h"
#include "mlib/ThreadCount.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::expectNear;
using dsprefs::reference;

namespace {

// The windows by their textbook formulas, k = 0 .. n - 1.
double hammingAt(int k, int n) { return 0.54 - 0.46 * std::cos(2 * pi * k / (n - 1)); }
double hanningAt(int k, int n) { return 0.5 * (1 - std::cos(2 * pi * (k + 1) / (n + 1))); }
double blackmanHarrisAt(int k, int n)
{
    const double a = 2 * pi / (n - 1);
    return 0.35875 - 0.48829 * std::cos(a * k) + 0.14128 * std::cos(2 * a * k) - 0.01168 * std::cos(3 * a * k);
}

}  // namespace

TEST(HilbertLH, FlatWeightsGiveTheAnalyticSignal)
{
    const M<double> x = transpose(reference("signal64"));
    const M<double> y = hilbert_LH(x, 0.0, 0.0, 48000, 0.0, 0.0);
    ASSERT_EQ(y.rows(), 64);
    expectNear(real(y), x, 1e-12);
    expectNear(transpose(imag(y)), reference("hilbert64.im"), 1e-12);

    // The envelope of a cosine burst under a smooth envelope is that envelope.
    M<double> burst(2048, 1);
    for (int k = 0; k < 2048; ++k) {
        const double env = std::exp(-std::pow((k - 1024) / 200.0, 2));
        burst(k + 1) = env * std::cos(2 * pi * 0.1 * k);
    }
    const M<double> e = abs(hilbert_LH(burst, 0.0, 0.0, 48000, 0.0, 0.0));
    for (int k = 600; k <= 1400; k += 50)
        EXPECT_NEAR(e(k + 1), std::exp(-std::pow((k - 1024) / 200.0, 2)), 1e-6) << k;
}

TEST(HilbertLH, PaddingAndOrientation)
{
    M<double> x = zeros(1000, 1);
    x(300) = 1.0;
    const M<double> yc = hilbert_LH(x, 1.0, 0.0, 48000, 0.0, 0.0);
    EXPECT_EQ(yc.rows(), 1000);
    EXPECT_EQ(yc.cols(), 1);
    const M<double> yr = hilbert_LH(transpose(x), 1.0, 0.0, 48000, 0.0, 0.0);
    EXPECT_EQ(yr.rows(), 1);
    EXPECT_EQ(yr.cols(), 1000);
    expectNear(transpose(yr), yc, 1e-15);
    // Padded to 1024 points the real part is still the signal.
    expectNear(real(yc), x, 1e-12);
    EXPECT_EQ(dsprefs::errorOf([&] { hilbert_LH(x, 2.0, 0.0, 48000, 0.0, 0.0); }), "hilbert_LH: ZeroPad must be 0 or 1");
}

TEST(HilbertLH, BandWindowWeightsOnlyItsBins)
{
    // m = 4096 points at 48 kHz, band 707.1 .. 1414.2 Hz: h_half_l = 2048, weights 60 to 121.
    const int m = 4096;
    M<double> x(m, 1);
    for (int k = 1; k <= m; ++k)
        x(k) = std::sin(0.37 * k * k) + 0.3 * std::cos(0.01 * k);
    const M<double> y = hilbert_LH(x, 0.0, 3.0, 48000, 707.1, 1414.2);
    const M<double> X = fft(x), Y = fft(y);
    for (int k = 1; k <= m; ++k) {
        const cplx ratio = Y.c(k) / X.c(k);
        double expected = 0.0;
        if (k >= 60 && k <= 121)
            expected = 2.0 * hammingAt(k - 60, 62);
        if (k == m / 2 + 1)
            expected = 1.0;   // the window covers DC up to below Nyquist; the Nyquist bin keeps 1
        EXPECT_NEAR(std::abs(ratio), expected, 1e-9) << k;
    }
}

TEST(HilbertLH, HalfHannAndBlackmanHarrisWeights)
{
    const int m = 512;
    M<double> x(m, 1);
    for (int k = 1; k <= m; ++k)
        x(k) = std::sin(0.91 * k * k);
    const M<double> X = fft(x);
    const M<double> y1 = fft(hilbert_LH(x, 0.0, 1.0, 48000, 0.0, 0.0));
    const M<double> y2 = fft(hilbert_LH(x, 0.0, 2.0, 48000, 0.0, 0.0));
    for (int k = 2; k <= 256; ++k) {
        // The falling half of the 512-point Hann window, and Blackman-Harris over 256 weights.
        EXPECT_NEAR(std::abs(y1.c(k) / X.c(k)), 2.0 * hanningAt(255 + k, 512), 1e-9) << k;
        EXPECT_NEAR(std::abs(y2.c(k) / X.c(k)), 2.0 * blackmanHarrisAt(k - 1, 256), 1e-9) << k;
    }
    EXPECT_NEAR(std::abs(y1.c(1) / X.c(1)), hanningAt(256, 512), 1e-9);   // DC: weight 1 times the window
    EXPECT_NEAR(std::abs(y1.c(300)), 0.0, 1e-9);                // negative frequencies removed
}

TEST(EnergyTimeCurve, DecibelsOfTheEnvelopeAndBandsPastNyquist)
{
    M<double> x = zeros(512, 1);
    x(100) = 1.0;
    const M<double> etc = EnergyTimeCurve(x, 48000, 0.0, 1000.0, 1.0, 0.0);
    EXPECT_NEAR(etc(100), 20 * std::log10(std::abs(hilbert_LH(x, 0.0, 0.0, 48000, 0.0, 0.0).c(100))), 1e-12);
    EXPECT_EQ(etc.rows(), 512);
    EXPECT_TRUE(std::isinf(EnergyTimeCurve(zeros(8, 1), 48000, 0.0, 1000.0, 1.0, 0.0)(3)));

    // The 16 kHz octave at 44.1 kHz reaches 22.6 kHz, past Nyquist: its window is cut at the
    // last bin instead of running over, and the envelope is still formed.
    const M<double> high = EnergyTimeCurve(x, 44100, 3.0, 16000.0, 1.0, 1.0);
    EXPECT_EQ(high.numel(), 512);
    for (int k = 1; k <= 512; ++k)
        EXPECT_FALSE(std::isnan(high(k)));
    // A band below the first bin is cut likewise.
    const M<double> low = EnergyTimeCurve(x, 44100, 3.0, 10.0, 1.0, 0.0);
    EXPECT_EQ(low.numel(), 512);
}

namespace {

// The previous formulation, kept to prove the real-transform one unchanged: the full complex
// spectrum weighted over all m bins and its full complex inverse. One column.
M<double> previousHilbert(const M<double>& x, double pad, double type, double fs, double low, double high)
{
    const int n = x.rows();
    const int m = pad == 1.0 ? static_cast<int>(std::pow(2.0, nextpow2(M<double>(n)).scalar())) : n;
    M<double> y = fft(x, M<double>(m));
    std::vector<double> h(static_cast<size_t>(m), 0.0);
    h[0] = 1.0;
    const int positive = (m - 1) / 2;
    for (int k = 1; k <= positive; ++k)
        h[k] = 2.0;
    if (m % 2 == 0)
        h[positive + 1] = 1.0;
    const int half = m / 2 + m % 2;
    M<double> w;
    if (type == 0.0) {
        w = ones(half, 1);
    } else if (type == 1.0) {
        const M<double> full = hanning(M<double>(2 * half));
        w = full(Idx::range(half + 1, 2 * half));
    } else if (type == 2.0) {
        w = blackmanharris(M<double>(half));
    } else {
        const double nyquist = fs / 2.0;
        int wSt = std::clamp(static_cast<int>(std::lround(half * low / nyquist)), 1, half);
        int wEnd = std::clamp(static_cast<int>(std::lround(half * high / nyquist)), wSt, half);
        const M<double> hm = hamming(M<double>(wEnd - wSt + 1));
        w = zeros(half, 1);
        for (int k = 0; k < hm.numel(); ++k)
            w.re()[wSt - 1 + k] = hm.re()[k];
    }
    for (int k = 0; k < half; ++k)
        h[k] *= w.re()[k];
    y.makeComplex();
    for (int k = 0; k < m; ++k) {
        y.re()[k] *= h[k];
        y.im()[k] *= h[k];
    }
    y = ifft(y, M<double>(m));
    return y(Idx::range(1, n), c_p);
}

}  // namespace

// Odd and even lengths, padded or not, every window, as column and row; a long response takes
// the threaded transforms. The energy-time curves of the band window over 2^16 points and more
// are built from short transforms, one per interleaved series of samples: their band (centre
// frequency) wrapping around the short length, starting at DC, or too wide for them.
TEST(HilbertLH, RealTransformsGiveThePreviousComplexResult)
{
    struct Case {
        int n;
        double pad, type;
        double centre = 1000.0;
    };
    const Case cases[] = {{1000, 0, 0},           {1001, 0, 1},       {999, 1, 2},
                          {1024, 0, 3},           {3001, 1, 3},       {777, 0, 3},
                          {2, 0, 0},              {1 << 17, 0, 0},    {(1 << 20) + 5, 1, 3},
                          {1 << 16, 0, 3},        {60000, 1, 3, 0.2}, {1 << 16, 0, 3, 12000.0},
                          {(1 << 16) + 3, 0, 3}};
    std::mt19937 rng(7);
    std::normal_distribution<double> g(0.0, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " pad " << c.pad << " window " << c.type << " centre "
                                        << c.centre);
        M<double> x(c.n, 1);
        for (int k = 0; k < c.n; ++k)
            x.re()[k] = g(rng) * std::exp(-k / 200.0);
        const M<double> ref = previousHilbert(x, c.pad, c.type, 48000, 707.1, 1414.2);
        double scale = 0;
        for (int k = 0; k < c.n; ++k)
            scale = std::max(scale, std::hypot(ref.re()[k], ref.im() ? ref.im()[k] : 0.0));
        for (bool row : {false, true}) {
            const M<double> y = hilbert_LH(row ? transpose(x) : x, c.pad, c.type, 48000, 707.1, 1414.2);
            ASSERT_EQ(y.rows(), row ? 1 : c.n);
            ASSERT_EQ(y.numel(), c.n);
            ASSERT_EQ(y.iscomplex(), ref.iscomplex());   // two samples, flat: the input itself
            double worst = 0;
            for (int k = 0; k < c.n; ++k)
                worst = std::max(worst, std::hypot(y.re()[k] - ref.re()[k],
                                                   y.iscomplex() ? y.im()[k] - ref.im()[k] : 0.0));
            EXPECT_LE(worst, 1e-12 * scale) << (row ? "row" : "column");
        }
        // The energy-time curve is that envelope in dB.
        const double octDiv = 1.0, centre = c.centre;
        const M<double> band =
            previousHilbert(x, c.pad, c.type, 48000, centre / std::sqrt(2.0), centre * std::sqrt(2.0));
        double bandScale = 0;
        for (int k = 0; k < c.n; ++k)
            bandScale = std::max(bandScale, std::hypot(band.re()[k], band.im() ? band.im()[k] : 0.0));
        for (bool row : {false, true}) {
            const M<double> etc = EnergyTimeCurve(row ? transpose(x) : x, 48000, c.type, centre, octDiv, c.pad);
            ASSERT_EQ(etc.rows(), row ? 1 : c.n);
            ASSERT_TRUE(etc.isreal());
            double worst = 0;
            for (int k = 0; k < c.n; ++k)
                worst = std::max(worst, std::fabs(std::pow(10.0, etc.re()[k] / 20.0) -
                                                  std::hypot(band.re()[k], band.im() ? band.im()[k] : 0.0)));
            EXPECT_LE(worst, 1e-12 * bandScale) << (row ? "row" : "column");
        }
    }
}

// The curve of a whole channel (2^24 points, an MLS of order 24) in the 1 kHz octave at 48 kHz,
// made on two threads at once, against the curve from FFTW's plain complex transforms of the
// full length: the spectrum weighted by twice a Hamming window over bins 247151 .. 494302
// (707.1 .. 1414.2 Hz), zero elsewhere but for the Nyquist bin's 1, and its complex inverse.
TEST(EnergyTimeCurve, WholeChannelOnTwoThreadsMatchesPlainComplexTransforms)
{
    const int m = 1 << 24;
    const int bandFirst = 247151, bandBins = 247152;
    M<double> x(m, 1);
    std::mt19937 rng(24);
    std::normal_distribution<double> g(0.0, 1.0);
    for (int k = 0; k < m; ++k)
        x.re()[k] = g(rng) * std::exp(-k / 3.0e6) + (k < m / 8 ? 0.5 * std::sin(2 * pi * 1100.0 * k / 48000.0) : 0.0);

    std::vector<double> envelope(static_cast<size_t>(m));
    {
        fftw_complex* z = fftw_alloc_complex(static_cast<size_t>(m));
        ASSERT_NE(z, nullptr);
        fftw_plan forward, backward;
        {
            std::lock_guard<std::recursive_mutex> planner(fftPlannerMutex());
            forward = fftw_plan_dft_1d(m, z, z, FFTW_FORWARD, FFTW_ESTIMATE);
            backward = fftw_plan_dft_1d(m, z, z, FFTW_BACKWARD, FFTW_ESTIMATE);
        }
        for (int k = 0; k < m; ++k) {
            z[k][0] = x.re()[k];
            z[k][1] = 0.0;
        }
        fftw_execute(forward);
        for (int k = 0; k < m; ++k) {
            double w = k == m / 2 ? 1.0 : 0.0;
            if (k >= bandFirst && k < bandFirst + bandBins)
                w = 2.0 * hammingAt(k - bandFirst, bandBins);
            z[k][0] *= w;
            z[k][1] *= w;
        }
        fftw_execute(backward);
        for (int k = 0; k < m; ++k)
            envelope[static_cast<size_t>(k)] = std::hypot(z[k][0], z[k][1]) / m;
        {
            std::lock_guard<std::recursive_mutex> planner(fftPlannerMutex());
            fftw_destroy_plan(forward);
            fftw_destroy_plan(backward);
        }
        fftw_free(z);
    }
    const double peak = *std::max_element(envelope.begin(), envelope.end());

    M<double> curves[2];
    std::thread other([&] { curves[1] = EnergyTimeCurve(x, 48000, 3, 1000, 1, 1); });
    curves[0] = EnergyTimeCurve(x, 48000, 3, 1000, 1, 1);
    other.join();
    for (const M<double>& etc : curves) {
        ASSERT_EQ(etc.rows(), m);
        ASSERT_TRUE(etc.isreal());
        double worst = 0;
        for (int k = 0; k < m; ++k)
            worst = std::max(worst, std::fabs(std::pow(10.0, etc.re()[k] / 20.0) - envelope[static_cast<size_t>(k)]));
        EXPECT_LE(worst, 1e-12 * peak);
    }
}

// A long response's transforms run on threads, which are all gone when the curve is back.
TEST(HilbertLH, LongTransformsLeaveNoThreadBehind)
{
    M<double> x(1 << 20, 1);
    for (int k = 0; k < x.numel(); ++k)
        x.re()[k] = std::sin(0.1 * k) * std::exp(-k / 5000.0);
    const int before = threadCount();
    const M<double> etc = EnergyTimeCurve(x, 48000, 3, 1000, 1, 1);
    EXPECT_EQ(threadCount(), before);
    EXPECT_EQ(etc.numel(), x.numel());
}

// A silent input keeps the real result the complex inverse gave it.
TEST(HilbertLH, SilenceStaysReal)
{
    const M<double> y = hilbert_LH(zeros(64, 1), 0.0, 0.0, 48000, 0.0, 0.0);
    EXPECT_FALSE(y.iscomplex());
    EXPECT_EQ(y.numel(), 64);
}
