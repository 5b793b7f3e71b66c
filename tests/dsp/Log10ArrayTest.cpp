// The array logarithm against the scalar log10 of the C library: a few units in the last place
// for every finite positive value, the special values exactly, and every length of tail that
// the vector lanes leave over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/Log10Array.h"

namespace {

int64_t UlpDistance(double a, double b)
{
    int64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    // Both values lie on one side of zero here, so the bit patterns order them.
    return x > y ? x - y : y - x;
}

}  // namespace

TEST(Log10Array, FinitePositiveValuesWithinFourUlp)
{
    // Values from subnormals to near the largest double, dense around 1 where log10 is small.
    std::vector<double> x;
    x.push_back(std::numeric_limits<double>::denorm_min());
    x.push_back(std::numeric_limits<double>::min());
    x.push_back(std::numeric_limits<double>::max());
    for (double e = -300; e <= 300; e += 0.37)
        x.push_back(std::pow(10.0, e));
    for (int k = 1; k < 20000; ++k)
        x.push_back(0.5 + k * 1e-4);
    for (int k = 1; k < 2000; ++k)
        x.push_back(std::nextafter(1.0, 0.0) - k * 1e-16);
    std::vector<double> y(x.size());
    Log10Array(x.data(), y.data(), x.size());
    for (size_t k = 0; k < x.size(); ++k) {
        const double want = std::log10(x[k]);
        if (want == 0.0)
            EXPECT_LT(std::fabs(y[k]), 1e-300) << x[k];   // log10(1): no place to count units in
        else
            ASSERT_LE(UlpDistance(y[k], want), 4) << x[k] << ": " << y[k] << " vs " << want;
    }
}

TEST(Log10Array, SpecialValuesAndTailsInPlace)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> specials = {0.0, -0.0, -1.0, inf, -inf, nan, 1.0, 10.0, 1e-5, 100.0};
    // Every length up to past two full lanes of eight, so each tail length is taken.
    for (size_t n = 0; n <= 19; ++n) {
        SCOPED_TRACE(n);
        std::vector<double> v(n);
        for (size_t k = 0; k < n; ++k)
            v[k] = specials[k % specials.size()];
        const std::vector<double> in = v;
        Log10Array(v.data(), v.data(), n);
        for (size_t k = 0; k < n; ++k) {
            const double want = std::log10(in[k]);
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(v[k])) << in[k];
            else if (std::isinf(want))
                EXPECT_EQ(v[k], want) << in[k];
            else if (want == 0.0)
                EXPECT_LT(std::fabs(v[k]), 1e-300) << in[k];
            else
                EXPECT_LE(UlpDistance(v[k], want), 4) << in[k];
        }
    }
}
