// Rotations and the start detection of wrapped impulse responses, including data shorter than
// the detection's windows and shifts outside the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "engine/StartDetection.h"
#include "mlib/M.h"
#include "platform/PromptService.h"

namespace {

const char* const kDelayText = "Error. The sound card delay is set longer than the length of the data.";

std::vector<float> ramp(int n)
{
    std::vector<float> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0.0f);
    return v;
}

// Noise of +-1e-3 with a decaying response whose first sample lies `fromEnd` samples before the
// end of the data.
std::vector<float> wrappedResponse(int count, int fromEnd)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1e-3f, 1e-3f);
    std::vector<float> x(static_cast<size_t>(count));
    for (float& v : x)
        v = u(rng);
    const int first = count - fromEnd;
    for (int k = 0; k < count / 2; ++k)
        x[static_cast<size_t>((first + k) % count)] += static_cast<float>(std::pow(0.97, k) * (k % 3 ? 1 : -1));
    return x;
}

}  // namespace

TEST(MovVectorLeft, RotatesOrRefuses)
{
    QueuedPrompts prompts;
    struct Case {
        int shift;
        bool ok;
        float first;
    };
    const Case cases[] = {{0, true, 0.0f},    {1, true, 1.0f},     {99, true, 99.0f},  {-10, true, 90.0f},
                          {-100, true, 0.0f}, {-110, false, 0.0f}, {100, false, 0.0f}, {150, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        prompts.clear();
        std::vector<float> v = ramp(100);
        EXPECT_EQ(MovVectorLeft(v.data(), 100, c.shift), c.ok);
        EXPECT_EQ(v[0], c.first);
        if (c.ok) {
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
            for (int i = 0; i < 100; ++i)
                EXPECT_EQ(v[static_cast<size_t>(i)], static_cast<float>((i + c.shift + 200) % 100));
        } else {
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, kDelayText);
            EXPECT_EQ(v, ramp(100));
        }
    }
    std::vector<int> ints = {1, 2, 3};
    EXPECT_TRUE(MovVectorLeft(ints.data(), 3, -1));
    EXPECT_EQ(ints, (std::vector<int>{3, 1, 2}));
}

TEST(EnergyDetect, WindowsFromTheEnd)
{
    // Windows of 4 over the last half of 32 samples: energies from the end 0.5, 2, 2, 2.
    std::vector<double> x(32, 0.0);
    for (int i = 0; i < 32; ++i)
        x[static_cast<size_t>(i)] = (i % 2 ? 2.0 : -2.0) * (i >= 28 ? 0.25 : 1.0);
    const mlib::M<double> h = mlib::M<double>::fromCol(x);
    EXPECT_EQ(EnergyDetect(h, 2.0, 32, 4), 0);     // the last window is the quietest
    EXPECT_EQ(EnergyDetect(h, 1.0, 32, 4), -4);    // nothing lies below the smallest energy

    // Loud at the end, quiet before: the first quiet window from the end.
    std::reverse(x.begin() + 16, x.end());
    EXPECT_EQ(EnergyDetect(mlib::M<double>::fromCol(x), 2.0, 32, 4), 12);

    // Shorter than a window, or a length beyond the data: only whole windows inside it.
    EXPECT_EQ(EnergyDetect(mlib::M<double>::fromCol({1.0, -1.0, 1.0}), 2.0, 3, 128), -128);
    EXPECT_EQ(EnergyDetect(mlib::M<double>::fromCol({1.0, -1.0, 1.0}), 2.0, 1000, 2), 0);
}

TEST(DetectStartAndShift, MovesTheWrappedStartToTheFront)
{
    QueuedPrompts prompts;
    for (int fromEnd : {200, 60}) {
        SCOPED_TRACE(fromEnd);
        std::vector<float> x = wrappedResponse(8192, fromEnd);
        int start = -1;
        ASSERT_TRUE(DetectStartAndShift(x.data(), 8192, start, 30.0));
        // The response now begins just after a few quiet samples at the front.
        int onset = 0;
        while (std::fabs(x[static_cast<size_t>(onset)]) < 0.01f)
            ++onset;
        EXPECT_GE(onset, 0);
        EXPECT_LE(onset, 10);
        EXPECT_EQ(start, fromEnd + onset);
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(DetectStartAndShift, ShortDataStayInside)
{
    QueuedPrompts prompts;
    for (int count : {1, 10, 100, 300, 400, 600}) {
        SCOPED_TRACE(count);
        std::vector<float> x = wrappedResponse(count, std::max(1, count / 3));
        std::vector<float> sorted = x;
        int start = -1;
        ASSERT_TRUE(DetectStartAndShift(x.data(), count, start, 30.0));
        EXPECT_GE(start, 0);
        EXPECT_LT(start, count);
        // A rotation by the samples moved to the front.
        std::rotate(sorted.begin(), sorted.begin() + (count - start) % count, sorted.end());
        EXPECT_EQ(x, sorted);
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    int start = 0;
    EXPECT_FALSE(DetectStartAndShift(nullptr, 0, start, 30.0));
}

TEST(BusyWait, WaitsAtLeastTheTime)
{
    const auto t0 = std::chrono::steady_clock::now();
    BusyWait(0);
    BusyWait(-5);
    BusyWait(3);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(3));
}
