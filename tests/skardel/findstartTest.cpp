// Start detection: the threshold a quarter of the way (in dB) from the noise peak of the last
// third up to the largest energy.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mlib/M.h"
#include "skardel/findstart.h"

using mlib::M;
using skardel::findstart;

namespace {

struct StartCase {
    const char* what;
    std::vector<double> x;
    double expected;   // NaN: no start
};

std::vector<double> withSamples(size_t n, std::initializer_list<std::pair<size_t, double>> set)
{
    std::vector<double> x(n, 0.0);
    for (auto [k, v] : set)
        x[k - 1] = v;
    return x;
}

}  // namespace

TEST(SkardelFindstart, ThresholdFromTheNoiseOfTheLastThird)
{
    const std::vector<StartCase> cases = {
        // n 3000: the noise window is 2001..3000, so sample 2000 is signal. Noise peak 1e-6
        // and peak 1 put the threshold at 10^-4.5: sample 50 (energy 1e-4) is the start. Were
        // sample 2000 (energy 1e-2) noise, the threshold would be 10^-1.5 and sample 100 the start.
        {"window of 3000 samples", withSamples(3000, {{50, 0.01}, {100, 1.0}, {2000, 0.1}, {2001, 1e-3}}), 50},
        // n 10: round(10/3) = 3, window 8..10; sample 7 (energy 1) is signal, sample 8 noise.
        {"window of 10 samples", withSamples(10, {{2, 0.2}, {7, 1.0}, {8, 0.01}}), 2},
        // Largest energy in the last third: the threshold is that energy itself.
        {"peak inside the noise window", withSamples(30, {{5, 0.5}, {25, 1.0}, {28, -1.0}}), 25},
        // 60 dB between noise and peak: the first sample 45 dB below the peak counts, before the peak.
        {"start before the peak", withSamples(300, {{10, 0.006}, {20, 1.0}, {250, 1e-3}}), 10},
        {"just below the threshold", withSamples(300, {{10, 0.0056}, {20, 1.0}, {250, 1e-3}}), 20},
        // Zeros: the noise peak becomes eps, the threshold 0, and the first sample qualifies.
        {"all zeros", std::vector<double>(12, 0.0), 1},
        // One sample has no noise window; NaN samples never reach a threshold.
        {"one sample", {1.0}, NAN},
        {"NaN only", std::vector<double>(9, NAN), NAN},
    };
    for (const StartCase& c : cases) {
        const double got = findstart(M<double>::fromCol(c.x)).scalar();
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.what << ": " << got;
        else
            EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(SkardelFindstart, RowAndColumnAlike)
{
    const std::vector<double> x = withSamples(60, {{7, 0.3}, {9, -1.0}, {50, 1e-4}});
    EXPECT_EQ(findstart(M<double>::fromRow(x)).scalar(), findstart(M<double>::fromCol(x)).scalar());
}
