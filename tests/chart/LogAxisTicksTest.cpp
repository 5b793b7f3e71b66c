// Log axis labels as acousticians read them.
#include <gtest/gtest.h>

#include "chart/LogAxisTicks.h"

namespace {

TEST(LogAxisTicks, AudioRangeIsLabelledOneTwoFive)
{
    // Three decades get 1-2-5 labels, and the range's ends 20 and 20k are labelled too.
    const LogAxisTicks t = LogAxisTicks::Make(20, 20000);
    std::vector<std::string> labels;
    for (const CString& l : t.labels)
        labels.push_back(l.str());
    EXPECT_EQ(labels, (std::vector<std::string>{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
    // ticks and labels pair by index, so tick 5 is the one labelled "1k".
    ASSERT_EQ(t.ticks.size(), 10u);
    EXPECT_EQ(t.ticks[5], 1000.0);
    // Minor ticks: 30, 40, 60..90, 300, ... up to 9000: 4 + 3 * 5 + ... counted by hand:
    // decade 10..100: 30 40 60 70 80 90 (6); 100..1000: 300 400 600 700 800 900 (6); 1k..10k: 6.
    EXPECT_EQ(t.minorTicks.size(), 18u);
}

TEST(LogAxisTicks, LabelsAcrossMagnitudes)
{
    struct Case {
        double v;
        const char* text;
    } cases[] = {{0.02, "0.02"}, {1, "1"}, {500, "500"}, {1000, "1k"}, {2500, "2.5k"}, {20000, "20k"},
                 {1e6, "1M"}, {2e6, "2M"}};
    // Thousands and millions take k and M, and a fraction is kept where the value has one, as 2.5k
    // shows.
    for (const Case& c : cases)
        EXPECT_EQ(LogAxisTicks::Label(c.v), c.text) << c.v;
}

TEST(LogAxisTicks, WideAndBadRanges)
{
    // Nine decades: decades only.
    const LogAxisTicks wide = LogAxisTicks::Make(1e-3, 1e6);
    // Across nine decades the 1-2-5 steps are dropped, leaving one tick per power of ten from 1e-3
    // to 1e6, ten in all.
    EXPECT_EQ(wide.ticks.size(), 10u);
    // A log axis cannot start at zero or below, so these ranges give no ticks at all.
    EXPECT_TRUE(LogAxisTicks::Make(0, 100).ticks.empty());
    EXPECT_TRUE(LogAxisTicks::Make(-5, 100).ticks.empty());
    EXPECT_EQ(LogAxisTicks::Make(1000, 10).ticks.size(), 7u);   // swapped ends: 10 20 50 100 200 500 1000
}

}  // namespace
