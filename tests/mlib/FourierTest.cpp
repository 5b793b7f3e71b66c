// fft, ifft and ifftReal: values against Octave (tools/mlib_signal_refs.m), padding and cutting,
// columns of a matrix, round trips at awkward lengths, the long in-place real transforms, and the
// plan cache under threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// Each value within 1e-12 of the reference, relative to the reference's size when above 1.
void expectValues(const M<double>& m, const std::vector<double>& re, const std::vector<double>& im,
                  double tol = 1e-12)
{
    ASSERT_EQ(static_cast<size_t>(m.numel()), re.size());
    for (int k = 1; k <= m.numel(); ++k) {
        EXPECT_NEAR(m(k), re[k - 1], tol * std::max(1.0, std::fabs(re[k - 1]))) << "real part of element " << k;
        const double ref = im.empty() ? 0.0 : im[k - 1];
        EXPECT_NEAR(m.imag(k), ref, tol * std::max(1.0, std::fabs(ref))) << "imaginary part of element " << k;
    }
}

M<double> column(const std::vector<double>& v) { return M<double>::fromCol(v); }

M<double> complexColumn(const std::vector<double>& re, const std::vector<double>& im)
{
    return M<double>::fromData(static_cast<int>(re.size()), 1, re, im);
}

std::vector<double> randomValues(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = d(gen);
    return v;
}

double maxAbsDiff(const M<double>& a, const M<double>& b)
{
    EXPECT_EQ(a.rows(), b.rows());
    EXPECT_EQ(a.cols(), b.cols());
    double d = 0.0;
    for (int k = 1; k <= std::min(a.numel(), b.numel()); ++k)
        d = std::max(d, std::abs(a.c(k) - b.c(k)));
    return d;
}

}  // namespace

TEST(Fourier, MatchesOctaveOnVectors)
{
    const M<double> x5 = column({1, 2, 3, 4, 5});
    const M<double> xc = complexColumn({1, 3, 0.5, 0, 4}, {2, -1, 0, -2, 0});
    struct Case {
        const char* what;
        M<double> result;
        int rows, cols;
        std::vector<double> re, im;
    };
    const Case cases[] = {
        {"fft(1:8)", fft(BR(1, 2, 3, 4, 5, 6, 7, 8)), 1, 8,
         {36, -4, -4, -4, -4, -4, -4, -4},
         {0, 9.6568542494923797, 4, 1.6568542494923806, 0, -1.6568542494923806, -4, -9.6568542494923797}},
        {"fft(x, 8) pads", fft(x5, 8), 8, 1,
         {15, -5.4142135623730949, 3, -2.5857864376269051, 3, -2.5857864376269051, 3, -5.4142135623730949},
         {0, -7.2426406871192857, 2, -1.2426406871192857, 0, 1.2426406871192857, -2, 7.2426406871192857}},
        {"fft(x, 3) cuts", fft(x5, 3), 3, 1, {6, -1.5, -1.5}, {0, 0.8660254037844386, -0.8660254037844386}},
        {"complex fft(x, 6)", fft(xc, 6), 6, 1,
         {8.5, -0.6160254037844386, -3.6160254037844384, 2.5, -1.8839745962155614, 1.1160254037844386},
         {-1, 3.9330127018922192, -5.1291651245988508, 5, 6.1291651245988508, 3.0669872981077808}},
        {"complex ifft(x)", ifft(xc), 5, 1,
         {1.7, 0.5068192950294732, -0.40374243571087554, -1.3997017496639876, 0.59662489034539024},
         {-0.2, 0.53037062084520614, 0.22553389903700052, 0.65085930321302055, 0.79323617690477288}},
        {"complex ifft(x, 4)", ifft(xc, 4), 4, 1, {1.125, -0.125, -0.375, 0.375}, {-0.25, 1.25, 1.25, -0.25}},
        {"real ifft, odd length", ifft(BR(1, 2, 3, 4, 5, 6, 7)), 1, 7,
         {4, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5},
         {0, -1.0382606982861682, -0.39873669444120202, -0.114121737195075, 0.114121737195075,
          0.39873669444120202, 1.0382606982861682}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.rows(), c.rows);
        EXPECT_EQ(c.result.cols(), c.cols);
        expectValues(c.result, c.re, c.im);
    }
}

TEST(Fourier, MatrixIsTransformedByColumns)
{
    const M<double> a = BR(1, 2, 3, semi, 4, 5, 6, semi, 7, 8, 10, semi, -1, 0, 2);
    const M<double> y = fft(a, 5);
    EXPECT_EQ(y.rows(), 5);
    EXPECT_EQ(y.cols(), 3);
    expectValues(y,
                 {11, -2.6180339887498949, -0.3819660112501051, -0.3819660112501051, -2.6180339887498949, 15,
                  -2.9270509831248424, 0.42705098312484235, 0.42705098312484235, -2.9270509831248424, 21,
                  -4.8541019662496847, 1.8541019662496847, 1.8541019662496847, -4.8541019662496847},
                 {0, -8.5065080835203997, 5.2573111211913357, -5.2573111211913357, 8.5065080835203997, 0,
                  -9.4575645998155515, 4.6695258688988623, -4.6695258688988623, 9.4575645998155515, 0,
                  -10.408621116110705, 4.081740616606389, -4.081740616606389, 10.408621116110705});
    // A complex matrix takes the complex plan, column by column as well.
    M<double> ac = a;
    ac.makeComplex();
    ac.imVec()[5] = 1.0;   // row 2 of column 2
    const M<double> yc = fft(ac, 5);
    M<double> shift(5, 3);
    shift.makeComplex();
    for (int k = 0; k < 5; ++k)   // fft of i at sample 2: i * exp(-2 pi i k / 5)
        shift.setc(k + 1, 2, cplx(0, 1) * std::polar(1.0, -2.0 * pi * k / 5.0));
    EXPECT_LT(maxAbsDiff(yc, y + shift), 1e-12);
}

TEST(Fourier, IfftRealIsTheRealPartOfIfft)
{
    const M<double> xc = complexColumn({1, 3, 0.5, 0, 4}, {2, -1, 0, -2, 0});   // not conjugate-symmetric
    struct Case {
        const char* what;
        M<double> result;
        std::vector<double> re;
    };
    const Case cases[] = {
        {"ifftReal(x)", ifftReal(xc),
         {1.7, 0.5068192950294732, -0.40374243571087554, -1.3997017496639876, 0.59662489034539024}},
        {"ifftReal(x, 7) pads", ifftReal(xc, 7),
         {1.2142857142857142, 0.11499034681307327, 0.2553109884086493, 0.01464201783972241, -0.66642642886919334,
          0.42352100348128813, -0.3563236419592542}},
        {"ifftReal(x, 3) cuts", ifftReal(xc, 3), {1.5, 0.038675134594812866, -0.53867513459481287}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.result.isreal());
        EXPECT_EQ(c.result.cols(), 1);
        expectValues(c.result, c.re, {});
    }
    // A row stays a row; real input works too (its inverse's real part).
    const M<double> r = ifftReal(BR(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(r.rows(), 1);
    expectValues(r, {4, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5}, {});
}

TEST(Fourier, RoundTripsAtAwkwardLengths)
{
    // Powers of two, odd, prime and large lengths; one and two columns.
    for (int n : {1, 2, 3, 7, 64, 997, 1000, 1001, 65537, 3 * 65536}) {
        for (int cols : {1, 2}) {
            SCOPED_TRACE("n = " + std::to_string(n) + ", columns = " + std::to_string(cols));
            const size_t count = static_cast<size_t>(n) * cols;
            const M<double> x = M<double>::fromData(n, cols, randomValues(count, n));
            const M<double> xc = M<double>::fromData(n, cols, randomValues(count, n + 1), randomValues(count, n + 2));
            const double tol = 1e-13 * std::log2(n + 1.0) + 1e-15;
            const M<double> spectrum = fft(x);
            EXPECT_LT(maxAbsDiff(ifft(spectrum), x), tol);
            EXPECT_LT(maxAbsDiff(ifftReal(spectrum), x), tol);
            EXPECT_LT(maxAbsDiff(ifft(fft(xc)), xc), tol);
            // The spectrum of real data is conjugate-symmetric, as the complex plan computes it.
            M<double> asComplex = x;
            asComplex.makeComplex();
            EXPECT_LT(maxAbsDiff(fft(asComplex), spectrum), tol * std::sqrt(static_cast<double>(n)));
        }
    }
}

TEST(Fourier, LongInPlaceRealTransformsMatchTheComplexTransform)
{
    // Long lengths whose half is even, odd, and not a power of two, on one thread and on two:
    // the in-place bins equal the full complex transform's first half, and the inverse brings back
    // n times the samples. Tones at bins 5 and 17 plus noise, so that both halves carry energy.
    for (int n : {1 << 20, (1 << 20) + 2, 3 << 19}) {
        std::vector<double> x = randomValues(static_cast<size_t>(n), static_cast<unsigned>(n));
        for (int k = 0; k < n; ++k)
            x[k] += std::cos(2 * pi * 5 * k / n) + 0.5 * std::sin(2 * pi * 17 * k / n);
        M<double> asComplex = M<double>::fromCol(x);
        asComplex.makeComplex();
        const M<double> reference = fft(asComplex);
        for (int threads : {1, 2}) {
            SCOPED_TRACE("n = " + std::to_string(n) + ", threads = " + std::to_string(threads));
            std::vector<double> work(static_cast<size_t>(n) + 2 + 8);
            const size_t misalign = reinterpret_cast<uintptr_t>(work.data()) % 64;
            double* buf = work.data() + (misalign == 0 ? 0 : (64 - misalign) / sizeof(double));
            std::copy(x.begin(), x.end(), buf);
            fftRealInPlace(buf, n, threads);
            double worst = 0.0, biggest = 0.0;
            for (int k = 0; k <= n / 2; ++k) {
                worst = std::max(worst, std::abs(cplx(buf[2 * k], buf[2 * k + 1]) - reference.c(k + 1)));
                biggest = std::max(biggest, std::abs(reference.c(k + 1)));
            }
            EXPECT_LT(worst, 1e-13 * biggest);
            EXPECT_NEAR(biggest, n / 2.0, 0.01 * n);   // the tone at bin 5

            ifftRealInPlace(buf, n, threads);
            worst = 0.0;
            for (int k = 0; k < n; ++k)
                worst = std::max(worst, std::fabs(buf[k] / n - x[k]));
            EXPECT_LT(worst, 1e-13);
        }
    }
}

// The unscaled in-place complex inverse at a power-of-two length and an odd one: bins 5 (n) and
// n - 3 (2i n) give n (e^(2 pi i 5 t / n) + 2i e^(-2 pi i 3 t / n)).
TEST(Fourier, InPlaceComplexInverseOfTwoTones)
{
    for (int n : {4096, 1001}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::vector<double> work(2 * static_cast<size_t>(n) + 8, 0.0);
        const size_t misalign = reinterpret_cast<uintptr_t>(work.data()) % 64;
        double* buf = work.data() + (misalign == 0 ? 0 : (64 - misalign) / sizeof(double));
        buf[2 * 5] = n;
        buf[2 * (n - 3) + 1] = 2.0 * n;
        ifftComplexInPlace(buf, n);
        double worst = 0.0;
        for (int t = 0; t < n; ++t) {
            const cplx expected = static_cast<double>(n) * (std::polar(1.0, 2 * pi * 5 * t / n) +
                                                            cplx(0, 2) * std::polar(1.0, -2 * pi * 3 * t / n));
            worst = std::max(worst, std::abs(cplx(buf[2 * t], buf[2 * t + 1]) - expected));
        }
        EXPECT_LT(worst, 1e-12 * n);
    }
}

TEST(Fourier, TonesLandInTheirBins)
{
    // 12288 = 3 * 4096 points: cos at bin 5 and sin at bin 17 give n/2 and -i n/4 there.
    const int n = 12288;
    std::vector<double> v(n);
    for (int k = 0; k < n; ++k)
        v[k] = std::cos(2 * pi * 5 * k / n) + 0.5 * std::sin(2 * pi * 17 * k / n);
    const M<double> y = fft(M<double>::fromCol(v));
    for (int k = 0; k < n; ++k) {
        cplx expected = 0.0;
        if (k == 5 || k == n - 5)
            expected = n / 2.0;
        if (k == 17)
            expected = cplx(0, -n / 4.0);
        if (k == n - 17)
            expected = cplx(0, n / 4.0);
        ASSERT_LT(std::abs(y.c(k + 1) - expected), 1e-8) << "bin " << k;
    }
}

TEST(Fourier, ResultsWithoutImaginaryPartsAreReal)
{
    EXPECT_TRUE(fft(BR(1, 1)).isreal());        // [2 0]
    EXPECT_TRUE(fft(BR(1, 2, 3, 2)).isreal());  // an even sequence has a real spectrum
    EXPECT_TRUE(fft(BR(1, 2, 3)).iscomplex());
    const M<double> spectrum = fft(BR(1, 2, 3, 2));
    EXPECT_EQ(ifft(spectrum)(3), 3.0);
}

TEST(Fourier, EmptyAndScalarInputs)
{
    struct Case {
        const char* what;
        M<double> result;
        int rows, cols;
        double value;   // every element
    };
    const Case cases[] = {
        {"fft([])", fft(M<double>()), 0, 0, 0},
        {"fft(zeros(0, 3))", fft(M<double>(0, 3)), 0, 3, 0},
        {"fft(zeros(0, 3), 4)", fft(M<double>(0, 3), 4), 4, 3, 0},
        {"fft(zeros(1, 0), 4)", fft(M<double>(1, 0), 4), 1, 4, 0},
        {"fft(5)", fft(5), 1, 1, 5},
        {"fft(5, 4) is a column", fft(5, 4), 4, 1, 5},
        {"ifft(8, 4)", ifft(8, 4), 4, 1, 2},
        {"ifftReal(zeros(0, 2))", ifftReal(M<double>(0, 2)), 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.rows(), c.rows);
        EXPECT_EQ(c.result.cols(), c.cols);
        for (int k = 1; k <= c.result.numel(); ++k)
            EXPECT_EQ(c.result.c(k), cplx(c.value));
    }
}

TEST(Fourier, BadLengthIsAnError)
{
    const M<double> x = BR(1, 2, 3);
    for (const M<double>& n : {M<double>(0), M<double>(-2), M<double>(2.5), BR(2, 3), M<double>(cplx(4, 1)),
                               M<double>(NaN)}) {
        EXPECT_THROW(fft(x, n), MatrixError);
        EXPECT_THROW(ifft(x, n), MatrixError);
        EXPECT_THROW(ifftReal(x, n), MatrixError);
    }
}

TEST(Fourier, ThreadsShareThePlansSafely)
{
    // Transforms of new and known lengths from several threads, while another thread keeps
    // dropping the plan cache and holding the planner lock, transforming under it too (as
    // code that imports wisdom may). Every result must still be right, and nothing may hang.
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::thread forgetter([&] {
        for (int round = 0; !stop; ++round) {
            fftForgetPlans();
            {
                std::lock_guard<std::recursive_mutex> g(fftPlannerMutex());
                const M<double> x = M<double>::fromCol(randomValues(50 + round % 16, round));
                if (maxAbsDiff(ifft(fft(x)), x) > 1e-12)
                    ++failures;
            }
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 6; ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round) {
                const int n = 64 + (round % 8) * 37 + t % 2;
                const M<double> x = M<double>::fromCol(randomValues(n, 100 * t + round));
                if (maxAbsDiff(ifftReal(fft(x)), x) > 1e-12 || maxAbsDiff(ifft(fft(x)), x) > 1e-12)
                    ++failures;
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    stop = true;
    forgetter.join();
    EXPECT_EQ(failures.load(), 0);
}
