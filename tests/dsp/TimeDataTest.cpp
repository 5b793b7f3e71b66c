// Time-data processing and vertical-axis values on analytic cases.
#include <gtest/gtest.h>

#include <cmath>

#include "ReferenceTable.h"
#include "dsp/TimeData.h"
#include "mlib/mlib.h"

using namespace mlib;
using dsprefs::expectNear;

TEST(TimeDataProcessing, DcRemovalFollowsTheTimeWindow)
{
    M<double> h = zeros(1000, 1);
    for (int k = 1; k <= 1000; ++k)
        h(k) = k >= 500 ? 0.1 : std::sin(0.01 * k);
    // Rectangular (or any half) window: the mean of samples 500 to 1000 is the DC.
    for (const auto& window : {std::pair<int, bool>{0, false}, std::pair<int, bool>{5, true}}) {
        const M<double> r = TimeDataProcessing(h, 0.0, 1.0, 48000, window.first, window.second);
        ASSERT_EQ(r.rows(), 1000);
        for (int k = 500; k <= 1000; ++k)
            EXPECT_NEAR(r(k), 0.0, 1e-15);
        EXPECT_NEAR(r(100), std::sin(1.0) - 0.1, 1e-15);
    }
    // A full Hamming window: the mean of all samples.
    const M<double> r = TimeDataProcessing(h, 0.0, 1.0, 48000, 3, false);
    const double mean = sum(h).scalar() / 1000.0;
    EXPECT_NEAR(r(1000), 0.1 - mean, 1e-15);
    // An odd count: the second half starts at the middle sample.
    const M<double> odd = TimeDataProcessing(M<double>::fromCol({9, 9, 1, 2, 3}), 0.0, 1.0, 48000, 0, false);
    expectNear(odd, M<double>::fromCol({7, 7, -1, 0, 1}), 0.0);
    // Without DC removal nothing changes; a row comes back as a column.
    const M<double> row = TimeDataProcessing(transpose(h), 0.0, 0.0, 48000, 0, false);
    EXPECT_EQ(row.cols(), 1);
    expectNear(row, h, 0.0);
}

TEST(TimeDataProcessing, IntegrationAndDifferentiation)
{
    const double fs = 1000.0;
    M<double> impulse = zeros(10, 1);
    impulse(3) = fs;
    // Type 1: a unit step from the impulse on; type 2: a ramp of 1/fs per sample.
    const M<double> step = TimeDataProcessing(impulse, 1.0, 0.0, fs, 0, false);
    const M<double> ramp = TimeDataProcessing(impulse, 2.0, 0.0, fs, 0, false);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_DOUBLE_EQ(step(k), k >= 3 ? 1.0 : 0.0);
        EXPECT_NEAR(ramp(k), k >= 3 ? (k - 2) / fs : 0.0, 1e-15);
    }
    // Types 3 and 4: derivatives, returned as columns.
    const M<double> sq = M<double>::fromCol({0, 1, 4, 9, 16});
    const M<double> d1 = TimeDataProcessing(sq, 3.0, 0.0, 1.0, 0, false);
    EXPECT_EQ(d1.cols(), 1);
    expectNear(d1, M<double>::fromCol({1, 2, 4, 6, 7}), 1e-15);
    const M<double> d2 = TimeDataProcessing(sq, 4.0, 0.0, 1.0, 0, false);
    expectNear(d2, M<double>::fromCol({1, 1.5, 2, 1.5, 1}), 1e-15);
    // Types 5 and 6 leave the samples; an unknown type returns them in their own shape.
    expectNear(TimeDataProcessing(sq, 6.0, 0.0, 1.0, 0, false), sq, 0.0);
    EXPECT_EQ(TimeDataProcessing(transpose(sq), 9.0, 0.0, 1.0, 0, false).rows(), 1);
    // One sample is returned as it is, even with DC removal.
    EXPECT_EQ(TimeDataProcessing(M<double>(0.5), 1.0, 1.0, 1.0, 0, false).scalar(), 0.5);
}

TEST(Derivative, CentralDifferencesAsARow)
{
    const M<double> d = Derivative(M<double>::fromCol({0, 1, 4, 9}), 1.0);
    EXPECT_EQ(d.rows(), 1);
    expectNear(d, BR(1.0, 2.0, 4.0, 5.0), 1e-15);
    expectNear(Derivative(BR(0.0, 2.0, 8.0), 2.0), BR(1.0, 2.0, 3.0), 1e-15);
    EXPECT_TRUE(Derivative(BR(1.0, 2.0), 1.0).isempty());
}

TEST(ShiftAndComputeYAxis, AxesAndScalings)
{
    const M<double> h = M<double>::fromCol({0.5, -0.25, 0.0});
    // dB, normalised: the peak at 0 dB, a zero sample at -400 dB less the shift.
    M<double> r = ShiftAndComputeYAxis(h, 0.0, 1.0, 0.0, 0.0);
    EXPECT_NEAR(r(1), 0.0, 1e-12);
    EXPECT_NEAR(r(2), 20 * std::log10(0.5), 1e-12);
    EXPECT_NEAR(r(3), -400.0 - 20 * std::log10(0.5), 1e-9);
    // dB with a factor added.
    r = ShiftAndComputeYAxis(h, 0.0, 2.0, 10.0, 0.0);
    EXPECT_NEAR(r(1), 20 * std::log10(0.5) + 10.0, 1e-12);
    // Curves already in dB (energy-time, Schroeder) are only shifted.
    const M<double> db = M<double>::fromCol({-3.0, -10.0});
    expectNear(ShiftAndComputeYAxis(db, 0.0, 1.0, 0.0, 3.0), M<double>::fromCol({0.0, -7.0}), 0.0);
    expectNear(ShiftAndComputeYAxis(db, 0.0, 0.0, 0.0, 2.0), db, 0.0);
    // Linear: normalised by the largest magnitude, or scaled; an all-zero curve stays zero.
    expectNear(ShiftAndComputeYAxis(h, 1.0, 1.0, 0.0, 0.0), M<double>::fromCol({1.0, -0.5, 0.0}), 0.0);
    expectNear(ShiftAndComputeYAxis(h, 1.0, 2.0, 4.0, 0.0), M<double>::fromCol({2.0, -1.0, 0.0}), 0.0);
    expectNear(ShiftAndComputeYAxis(zeros(3, 1), 1.0, 1.0, 0.0, 0.0), zeros(3, 1), 0.0);
    // Squared.
    expectNear(ShiftAndComputeYAxis(h, 2.0, 1.0, 0.0, 0.0), M<double>::fromCol({1.0, 0.25, 0.0}), 1e-15);
    expectNear(ShiftAndComputeYAxis(h, 2.0, 0.0, 0.0, 0.0), M<double>::fromCol({0.25, 0.0625, 0.0}), 0.0);
}
