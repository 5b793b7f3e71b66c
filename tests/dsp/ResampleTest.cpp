// Rational resampling against Octave's polyphase resampler fed with the same filter design
// (tools/dsp_filter_refs.m), and its lengths, reductions, filters and argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ReferenceTable.h"
#include "dsp/Resample.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::errorOf;
using dsprefs::expectNear;
using dsprefs::reference;

TEST(Resample, HalvingOnes)
{
    M<double> h;
    const M<double> y = resample(ones(100, 1), 1, 2, 10, 5, h);
    ASSERT_EQ(y.numel(), 50);
    EXPECT_EQ(y.cols(), 1);
    EXPECT_NEAR(y(1), .749741, 1e-6);
    // Away from the ends (the filter spans 10 output samples each way) the gain of the filter.
    for (int k = 11; k <= 40; ++k)
        EXPECT_NEAR(y(k), .99948280, 1e-8) << k;
    EXPECT_EQ(h.numel(), 41);
    EXPECT_EQ(h.rows(), 1);
}

TEST(Resample, AgreesWithOctave)
{
    const M<double> x = transpose(reference("resample_x"));
    const int pq[][2] = {{3, 2}, {1, 4}, {2, 3}, {5, 1}, {1, 2}};
    for (const auto& r : pq) {
        const std::string name = "resample_" + std::to_string(r[0]) + "_" + std::to_string(r[1]);
        const M<double> y = resample(x, r[0], r[1], 10);
        EXPECT_EQ(y.numel(), static_cast<int>(std::ceil(57.0 * r[0] / r[1]))) << name;
        expectNear(transpose(y), reference(name), 1e-12, name);
    }
    const M<double> xm = reshape(reference("resample_matrix_x"), 30, 2);
    const M<double> ym = resample(xm, 2, 3);
    ASSERT_EQ(ym.rows(), 20);
    ASSERT_EQ(ym.cols(), 2);
    expectNear(reshape(ym, 1, 40), reference("resample_matrix_2_3"), 1e-12);
}

TEST(Resample, LengthsOrientationAndReduction)
{
    const M<double> x = transpose(reference("resample_x"));
    for (int p = 1; p <= 5; ++p)
        for (int q = 1; q <= 5; ++q)
            for (double N : {0.0, 3.0, 10.0}) {
                const M<double> y = resample(x, p, q, N);
                EXPECT_EQ(y.numel(), static_cast<int>(std::ceil(57.0 * p / q))) << p << "/" << q << " N " << N;
            }
    // A row gives the same samples as a column, as a row.
    const M<double> yr = resample(transpose(x), 3, 2);
    EXPECT_EQ(yr.rows(), 1);
    expectNear(yr, transpose(resample(x, 3, 2)), 0.0);
    // 2/4 is 1/2; 3/3 returns x with the filter 1.
    expectNear(resample(x, 2, 4), resample(x, 1, 2), 0.0);
    M<double> h;
    expectNear(resample(x, 3, 3, 10, 5, h), x, 0.0);
    EXPECT_EQ(h.scalar(), 1.0);
}

TEST(Resample, GivenFiltersAndHolds)
{
    const M<double> x = M<double>::fromCol({1, 2, 3, 4});
    M<double> h;
    // A given filter is used as it stands and returned.
    resample(x, 2, 1, BR(0.5, 1.0, 0.5), 5, h);
    expectNear(h, BR(0.5, 1.0, 0.5), 0.0);
    const M<double> y = resample(x, 2, 1, BR(0.5, 1.0, 0.5), 5, h);
    expectNear(y, M<double>::fromCol({1, 1.5, 2, 2.5, 3, 3.5, 4, 2}), 1e-15);   // linear interpolation
    // N <= 0 holds each sample p times.
    const M<double> held = resample(x, 3, 1, 0, 5, h);
    expectNear(h, ones(1, 3), 0.0);
    EXPECT_EQ(held.numel(), 12);
}

TEST(Resample, FactorsMustBePositiveIntegers)
{
    const M<double> x = ones(10, 1);
    for (double p : {0.0, 1.5, -2.0})
        EXPECT_EQ(errorOf([&] { resample(x, p, 2); }), "P must be a positive integer.");
    EXPECT_EQ(errorOf([&] { resample(x, 1, 0.5); }), "Q must be a positive integer.");
    EXPECT_EQ(errorOf([&] { resample(x, 0, 0); }), "P must be a positive integer.");
}
