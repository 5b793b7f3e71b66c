// Two windows through one band filter at once give, bit for bit, what two single runs give:
// windows of equal and of different lengths, an empty one, with and without padding, and a filter
// order that takes the single runs.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "mlib/M.h"
#include "rat/ResponseBandFilter.h"

using mlib::M;

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A sixth-order band-pass (three resonances with poles at radius 0.97) and a second-order one.
ResponseBandFilter bandFilter(int order)
{
    if (order == 6) {
        const M<double> b = M<double>::fromRow({1.6e-4, 0, -4.8e-4, 0, 4.8e-4, 0, -1.6e-4});
        const M<double> a = M<double>::fromRow({1, -5.769159, 13.917042, -17.967999, 13.094545, -5.107395, 0.832972});
        return ResponseBandFilter(b, a, 1);
    }
    const M<double> b = M<double>::fromRow({0.06, 0, -0.06});
    const M<double> a = M<double>::fromRow({1, -1.85, 0.88});
    return ResponseBandFilter(b, a, 1);
}

}  // namespace

TEST(ResponseBandFilterPair, EqualsTwoSingleRunsBitForBit)
{
    std::mt19937 rng(3);
    std::normal_distribution<double> noise;
    std::vector<double> x1(5000), x2(5000);
    for (size_t k = 0; k < x1.size(); ++k) {
        x1[k] = noise(rng);
        x2[k] = noise(rng) * std::exp(-static_cast<double>(k) / 900.0);
    }
    const struct {
        long first1, last1, first2, last2, npad;
    } windows[] = {
        {1, 5000, 1, 5000, 0},     {100, 3000, 400, 3000, 480}, {400, 3000, 100, 3000, 480},
        {10, 20, 30, 4000, 100},   {50, 49, 1, 2000, 64},       {1, 2000, 7, 6, 64},
    };
    for (int order : {6, 2}) {
        const ResponseBandFilter f = bandFilter(order);
        for (const auto& w : windows) {
            SCOPED_TRACE(testing::Message() << order << ": " << w.first1 << ".." << w.last1 << ", " << w.first2
                                            << ".." << w.last2);
            double e1 = -1, e2 = -1;
            f.energyPair(x1.data(), w.first1, w.last1, x2.data(), w.first2, w.last2, 0.01, w.npad, e1, e2);
            EXPECT_TRUE(sameBits(e1, f.energy(x1.data(), w.first1, w.last1, 0.01, w.npad))) << e1;
            EXPECT_TRUE(sameBits(e2, f.energy(x2.data(), w.first2, w.last2, 0.01, w.npad))) << e2;
        }
        // Whole columns, sample by sample.
        std::vector<double> p1, p2, s1, s2;
        f.runPair(x1.data(), x2.data(), 5000, 0.01, 30, [&](double a, double b) {
            p1.push_back(a);
            p2.push_back(b);
        });
        f.run(x1.data(), 5000, 1, 0.01, 30, [&](double v) { s1.push_back(v); });
        f.run(x2.data(), 5000, 1, 0.01, 30, [&](double v) { s2.push_back(v); });
        ASSERT_EQ(p1.size(), s1.size());
        EXPECT_EQ(std::memcmp(p1.data(), s1.data(), p1.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(p2.data(), s2.data(), p2.size() * sizeof(double)), 0);
    }
}
