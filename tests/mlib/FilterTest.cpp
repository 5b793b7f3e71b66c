// filter, upfirdn and unwrap: analytic cases, values from Octave and its signal package
// (tools/mlib_signal_refs.m, fixtures in tests/data/mlib/), orientation and argument errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NumberRows.h"
#include "ExpectValues.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// A fixture file of tests/data/mlib/: one row of numbers per line.
std::vector<std::vector<double>> readLines(const std::string& name) { return readNumberRows("mlib/" + name); }

// Seven numerator coefficients of the sixth-order filter that produced the outputs stored in
// filter_butter6.txt.
const std::vector<double> butterB = {0.00034053765272012754, 0.002043225916320765, 0.0051080647908019134,
                                     0.0068107530544025512,  0.0051080647908019134, 0.002043225916320765,
                                     0.00034053765272012754};
// The matching denominator; its leading 1 matters, since filter throws when a(1) is zero, as
// EmptySignalsAndBadCoefficients checks.
const std::vector<double> butterA = {1, -3.5794347983311923, 5.6586671659336254, -4.9654152287785696,
                                     2.5294949058414469, -0.70527411450990074, 0.083756479618678964};

// Up-sampling, full convolution and down-sampling done the long way, as the definition says.
std::vector<double> naiveUpfirdn(const std::vector<double>& x, const std::vector<double>& h, int p, int q)
{
    // Needs a non-empty x. Each sample lands p places after the previous one, with zeros between:
    // for three samples and p 2 this gives x0 0 x1 0 x2.
    std::vector<double> up((x.size() - 1) * p + 1, 0.0);
    for (size_t k = 0; k < x.size(); ++k)
        up[k * p] = x[k];
    // Full convolution length is up.size() + Lh - 1, which is (Lx - 1) p + Lh, the count that
    // AgreesWithTheDefinition compares against.
    std::vector<double> full(up.size() + h.size() - 1, 0.0);
    for (size_t i = 0; i < up.size(); ++i)
        for (size_t j = 0; j < h.size(); ++j)
            full[i + j] += up[i] * h[j];
    std::vector<double> y;
    // Keeps indices 0, q, 2q and so on, so the output has ceil(full / q) samples: for a length of
    // 9 and q 3, it keeps indices 0, 3 and 6.
    for (size_t k = 0; k < full.size(); k += q)
        y.push_back(full[k]);
    return y;
}

}  // namespace

// ---- filter -------------------------------------------------------------------------------------

TEST(Filter, FirstOrderRecursionKeepsOrientation)
{
    // y(n) = x(n) + 0.5 y(n - 1) halves the impulse at each step. A row input gives a row output.
    const M<double> y = filter(1, BR(1, -0.5), BR(1, 0, 0, 0));
    EXPECT_EQ(y.rows(), 1);
    expectValues(y, {1, 0.5, 0.25, 0.125});
    // The same impulse as a column gives a column output.
    const M<double> yc = filter(1, BR(1, -0.5), transpose(BR(1, 0, 0, 0)));
    EXPECT_EQ(yc.cols(), 1);
    expectValues(yc, {1, 0.5, 0.25, 0.125});
    // filter divides b and a by a(1), so [2 4] over [2 1] must give exactly the same output as [1
    // 2] over [1 0.5].
    expectValues(filter(BR(2, 4), BR(2, 1), BR(1, 1, 1)), filter(BR(1, 2), BR(1, 0.5), BR(1, 1, 1)).reVec());
}

TEST(Filter, ButterworthOnNoiseMatchesOctave)
{
    const auto rows = readLines("filter_butter6.txt");   // x1 x2 y1 y2 per line
    ASSERT_EQ(rows.size(), 200u);
    std::vector<double> x1, x2, y1, y2;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 4u);
        x1.push_back(r[0]);
        x2.push_back(r[1]);
        y1.push_back(r[2]);
        y2.push_back(r[3]);
    }
    const M<double> b = M<double>::fromRow(butterB), a = M<double>::fromRow(butterA);
    std::vector<double> both = x1;
    both.insert(both.end(), x2.begin(), x2.end());
    const M<double> y = filter(b, a, M<double>::fromData(200, 2, both));   // by columns
    ASSERT_EQ(y.rows(), 200);
    ASSERT_EQ(y.cols(), 2);
    std::vector<double> expected = y1;
    expected.insert(expected.end(), y2.begin(), y2.end());
    expectValues(y, expected);
    // Coefficients as columns, the signal as a row, both scaled: the same numbers in a row.
    const M<double> yr = filter(transpose(b) * 4.0, transpose(a) * 4.0, M<double>::fromRow(x2));
    EXPECT_EQ(yr.rows(), 1);
    expectValues(yr, y2);
}

TEST(Filter, CoefficientLengthsAndComplexValuesMatchOctave)
{
    struct Case {
        const char* what;
        M<double> result;
        std::vector<double> re, im;
    };
    const M<double> cx = BR(cplx(1, 1), 2, cplx(0, 3));
    // Worked check of the first case: after normalising, b is [0.5 1 1.5] and a is [1 0.5], so
    // y(1) = 0.5 and y(2) = 1 - 0.5 * 0.5 = 0.75.
    const Case cases[] = {
        {"b longer than a", filter(BR(1, 2, 3), BR(2, 1), BR(1, 0, 0, 0, 0, 1)),
         {0.5, 0.75, 1.125, -0.5625, 0.28125, 0.359375}, {}},
        {"a longer than b", filter(0.5, BR(1, -0.2, 0.3, 0.1), BR(1, 2, -1, 0, 3)),
         {0.5, 1.1, -0.43, -0.466, 1.4258}, {}},
        {"complex coefficients", filter(BR(1, cplx(0, 1)), BR(1, cplx(0, -0.5)), BR(1, 2, 3, 4)),
         {1, 2, 2.25, 2.5}, {0, 1.5, 3, 4.125}},
        {"complex data", filter(BR(1, 1), BR(1, 0.5), cx), {1, 2.5, 0.75}, {1, 0.5, 2.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectValues(c.result, c.re, c.im);
    }
}

TEST(Filter, HighOrdersUseTheGeneralLoop)
{
    // Beyond the orders with a fixed-size state: an FIR of 25 taps against the convolution
    // sum, and y(n) = x(n) + 0.5 y(n - 20), whose impulse response is 0.5^k at every 20th sample.
    std::vector<double> taps(25), x(60);
    for (int k = 0; k < 25; ++k)
        taps[k] = std::sin(0.3 * k) / (k + 1);
    for (int k = 0; k < 60; ++k)
        x[k] = std::cos(0.17 * k * k);
    std::vector<double> conv(60, 0.0);
    // Direct convolution with zero initial state; k <= n keeps the sample index from going below
    // zero.
    for (int n = 0; n < 60; ++n)
        for (int k = 0; k < 25 && k <= n; ++k)
            conv[n] += taps[k] * x[n - k];
    expectValues(filter(M<double>::fromRow(taps), 1, M<double>::fromCol(x)), conv);

    // Indexing is 1-based, so a(21) is the coefficient of y(n - 20).
    M<double> a(1, 21);
    a(1) = 1;
    a(21) = -0.5;
    M<double> impulse(65, 1);
    impulse(1) = 1;
    // The impulse response is nonzero only at samples 0, 20, 40 and 60, each half the previous
    // one.
    std::vector<double> expected(65, 0.0);
    expected[0] = 1;
    expected[20] = 0.5;
    expected[40] = 0.25;
    expected[60] = 0.125;
    expectValues(filter(1, a, impulse), expected);
}

TEST(Filter, NaNCoefficientsGiveNaN)
{
    // The band designs mark an unstable band with NaN coefficients.
    const M<double> y = filter(BR(NaN, NaN), BR(NaN, NaN), BR(1, 2, 3));
    // NaN in the coefficients reaches every output sample, not just the first.
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(std::isnan(y(k)));
}

TEST(Filter, EmptySignalsAndBadCoefficients)
{
    // An empty signal returns empty, and a 0-by-3 signal keeps its three columns instead of
    // throwing.
    EXPECT_TRUE(filter(BR(1, 2), 1, M<double>()).isempty());
    const M<double> e = filter(BR(1, 2), 1, M<double>(0, 3));
    EXPECT_EQ(e.rows(), 0);
    EXPECT_EQ(e.cols(), 3);
    const M<double> x = BR(1, 2, 3);
    // A zero leading denominator throws, as do empty coefficients and a coefficient matrix that is
    // not a vector.
    EXPECT_THROW(filter(1, BR(0, 1), x), MatrixError);
    EXPECT_THROW(filter(1, M<double>(), x), MatrixError);
    EXPECT_THROW(filter(M<double>(), 1, x), MatrixError);
    EXPECT_THROW(filter(BR(1, 2, semi, 3, 4), 1, x), MatrixError);
}

TEST(FilterEnergy, EqualsTheSumOfSquaresOfTheFilteredPaddedWindowExactly)
{
    // The streaming form must give the very sums of filter() over the copied window: the room
    // parameters compare band energies as ratios, and the tables are compared byte for byte.
    std::vector<double> x(3000), w(3000);
    for (size_t k = 0; k < x.size(); ++k) {
        x[k] = std::sin(0.013 * static_cast<double>(k * k)) * std::exp(-0.001 * static_cast<double>(k));
        w[k] = 0.54 - 0.46 * std::cos(0.002 * static_cast<double>(k));
    }
    M<double> high(1, 21);   // beyond the fixed-size kernels
    high(1) = 1;
    high(21) = -0.5;
    // len samples of x are copied into the window and zeros more are appended after them. When
    // weighted, each copied sample is scale * x * w.
    struct Case {
        const char* what;
        M<double> b, a;
        size_t len, zeros;
        bool weighted;
    } cases[] = {
        {"sixth order, zeros behind", M<double>::fromRow(butterB), M<double>::fromRow(butterA), 3000, 480, false},
        {"sixth order, weighted", M<double>::fromRow(butterB), M<double>::fromRow(butterA), 2400, 480, true},
        {"first order, no zeros", BR(0.5, 0.5), BR(2, -0.4), 3000, 0, false},
        {"general loop", 1, high, 1000, 100, false},
        {"empty window, zeros only", M<double>::fromRow(butterB), M<double>::fromRow(butterA), 0, 50, false},
    };
    for (const Case& c : cases) {
        // filterEnergy is given a scale of 1 for the unweighted cases, so those windows hold x
        // unchanged.
        const double scale = c.weighted ? 0.37 : 1.0;
        M<double> v(static_cast<int>(c.len + c.zeros), 1);
        for (size_t k = 0; k < c.len; ++k)
            v.re()[k] = c.weighted ? scale * x[k] * w[k] : x[k];
        const M<double> y = filter(c.b, c.a, v);
        double expected = 0.0;
        for (int k = 0; k < y.numel(); ++k)
            expected += y.re()[k] * y.re()[k];
        // A null weight pointer selects the unweighted form. The case with no copied samples
        // filters only zeros, so its expected energy is 0.
        const double got = filterEnergy(c.b, c.a, x.data(), c.len, c.zeros, scale, c.weighted ? w.data() : nullptr);
        EXPECT_EQ(got, expected) << c.what;
    }
    // filterEnergy rejects a zero a(1) in the same way filter does.
    EXPECT_THROW(filterEnergy(1, BR(0, 1), x.data(), 10, 0), MatrixError);
}

// ---- upfirdn ------------------------------------------------------------------------------------

TEST(Upfirdn, MatchesOctaveSignalPackage)
{
    struct Case {
        const char* what;
        M<double> result;
        int rows, cols;
        std::vector<double> re, im;
    };
    const Case cases[] = {
        {"row, p 2, q 3", upfirdn(BR(1, 2, 3, 4, 5), BR(1, 1), 2, 3), 1, 4, {1, 2, 4, 5}, {}},
        {"two columns, p 3, q 2", upfirdn(transpose(BR(1, 2, 3, 4, 5, semi, 6, 7, 8, 9, 10)), BR(1, 2, 3), 3, 2), 8, 2,
         {1, 3, 4, 3, 9, 8, 5, 15, 6, 18, 14, 8, 24, 18, 10, 30}, {}},
        {"q above the signal length", upfirdn(BR(1, 2, 3), BR(1, 2, 3, 4, 5, 6, 7), 1, 5), 1, 2, {1, 28}, {}},
        {"complex signal", upfirdn(BR(cplx(1, 2), 2, 3), BR(1, 2), 2, 1), 1, 6, {1, 2, 2, 4, 3, 6}, {2, 4, 0, 0, 0, 0}},
        {"a scalar is a column", upfirdn(3, BR(1, 2, 3), 2, 1), 3, 1, {3, 6, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.rows(), c.rows);
        EXPECT_EQ(c.result.cols(), c.cols);
        expectValues(c.result, c.re, c.im);
    }
    // Three fixture lines: the signal, the filter and the expected output for p 3 and q 7.
    const auto lines = readLines("upfirdn_random.txt");   // x, h, y
    ASSERT_EQ(lines.size(), 3u);
    const M<double> y = upfirdn(M<double>::fromCol(lines[0]), M<double>::fromCol(lines[1]), 3, 7);
    EXPECT_EQ(y.cols(), 1);
    expectValues(y, lines[2]);
}

TEST(Upfirdn, AgreesWithTheDefinition)
{
    // Every (p, q) pairing with short and long filters: the length is
    // ceil(((Lx - 1) p + Lh) / q) and the values those of up-sample, convolve, down-sample.
    const std::vector<double> x = {0.3, -1, 2.5, 0.7, -0.2, 1.1, 4, -3};
    for (int p : {1, 2, 3, 5})
        for (int q : {1, 2, 4, 7})
            for (size_t lh : {1u, 4u, 11u}) {
                SCOPED_TRACE("p " + std::to_string(p) + " q " + std::to_string(q) + " Lh " + std::to_string(lh));
                std::vector<double> h(lh);
                for (size_t k = 0; k < lh; ++k)
                    h[k] = 1.0 / (k + 2.0) - 0.1 * k;
                const std::vector<double> expected = naiveUpfirdn(x, h, p, q);
                // Computed in floating point from the formula, independently of naiveUpfirdn, and
                // checked against the length of its output before the values are compared.
                const int len = static_cast<int>(std::ceil(((x.size() - 1.0) * p + lh) / q));
                ASSERT_EQ(static_cast<int>(expected.size()), len);
                expectValues(upfirdn(M<double>::fromCol(x), M<double>::fromRow(h), p, q), expected);
            }
}

TEST(Upfirdn, EmptySignalAndBadArguments)
{
    // An empty 0-by-2 signal keeps its two columns.
    const M<double> e = upfirdn(M<double>(0, 2), BR(1, 2), 2, 1);
    EXPECT_EQ(e.rows(), 0);
    EXPECT_EQ(e.cols(), 2);
    const M<double> x = BR(1, 2, 3);
    // p and q must be positive integer scalars, and h must be a non-empty vector.
    EXPECT_THROW(upfirdn(x, BR(1, 2), 0, 1), MatrixError);
    EXPECT_THROW(upfirdn(x, BR(1, 2), 1, -3), MatrixError);
    EXPECT_THROW(upfirdn(x, BR(1, 2), 1.5, 1), MatrixError);
    EXPECT_THROW(upfirdn(x, BR(1, 2), 1, BR(1, 2)), MatrixError);
    EXPECT_THROW(upfirdn(x, M<double>(), 1, 1), MatrixError);
    EXPECT_THROW(upfirdn(x, BR(1, 2, semi, 3, 4), 1, 1), MatrixError);
}

// ---- unwrap -------------------------------------------------------------------------------------

TEST(Unwrap, RestoresAWrappedRamp)
{
    // Two columns: a rising and a falling phase ramp, each wrapped into (-pi, pi].
    const int n = 40;
    M<double> ramp(n, 2), wrapped(n, 2);
    for (int k = 1; k <= n; ++k) {
        // The per-sample steps of 0.9 and -2.5 are both below pi in size, so unwrapping can
        // recover the exact ramps.
        ramp(k, 1) = 0.9 * (k - 1);
        ramp(k, 2) = 2.0 - 2.5 * (k - 1);
        for (int c = 1; c <= 2; ++c)
            wrapped(k, c) = std::atan2(std::sin(ramp(k, c)), std::cos(ramp(k, c)));
    }
    const M<double> u = unwrap(wrapped);
    // Linear indexing runs down column 1 and then column 2, covering both ramps.
    for (int k = 1; k <= 2 * n; ++k)
        EXPECT_NEAR(u(k), ramp(k), 1e-12) << k;
    // A row is unwrapped along its length.
    const M<double> row = transpose(wrapped(c_p, 1));
    const M<double> ur = unwrap(row);
    EXPECT_EQ(ur.rows(), 1);
    EXPECT_NEAR(ur(n), ramp(n, 1), 1e-12);
}

TEST(Unwrap, MatchesOctave)
{
    struct Case {
        const char* what;
        M<double> result;
        std::vector<double> expected;
    };
    // Worked first case: the 3.5 step from 3 to 6.5 loses 2 pi, and the -7.5 step to -1 gains it
    // back, so -1 stays. The 21 step to 20 then loses 6 pi, giving 1.150.
    const Case cases[] = {
        {"jumps of several periods", unwrap(BR(0, 3, 6.5, -1, 20)),
         {0, 3, 0.21681469282041377, -1, 1.1504440784612413}},
        {"tolerance 4", unwrap(BR(0, 3, 6.5, -1, 20, 16), 4),
         {0, 3, 6.5, 5.2831853071795862, 7.4336293856408275, 3.4336293856408275}},
        {"a tolerance below pi acts as pi", unwrap(BR(0, 3, 6.5, -1, 20), 2),
         {0, 3, 0.21681469282041377, -1, 1.1504440784612413}},
        {"columns", unwrap(BR(0, 0.5, semi, 3.5, -3, semi, 7, 2.9, semi, 1, -0.2)),
         {0, -2.7831853071795862, -5.5663706143591725, -5.2831853071795862, 0.5, 3.2831853071795862, 2.9, -0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectValues(c.result, c.expected);
    }
}

TEST(Unwrap, NaNSpoilsTheRestOfItsColumnOnly)
{
    // Column 1 holds 0, NaN, 3 and becomes NaN from the NaN onward. Column 2 holds 0, 3, 6.5,
    // where only the last step exceeds pi.
    const M<double> u = unwrap(BR(0, 0, semi, NaN, 3, semi, 3, 6.5));
    EXPECT_EQ(u(1, 1), 0);
    EXPECT_TRUE(std::isnan(u(2, 1)));
    EXPECT_TRUE(std::isnan(u(3, 1)));
    EXPECT_NEAR(u(3, 2), 6.5 - 2 * pi, 1e-12);
    // A scalar comes back unchanged and an empty input gives an empty result. Complex data and a
    // non-scalar tolerance throw.
    EXPECT_EQ(unwrap(7.5)(1), 7.5);
    EXPECT_TRUE(unwrap(M<double>()).isempty());
    EXPECT_THROW(unwrap(BR(cplx(1, 1), 2)), MatrixError);
    EXPECT_THROW(unwrap(BR(1, 2), BR(1, 2)), MatrixError);
}
